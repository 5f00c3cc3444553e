#pragma once

#include "shell/headless/HeadlessTextInput.h"
#include "stage/core/Subscription.h"
#include "stage/platform/NativeTextInput.h"

namespace headless {

class HeadlessTextInputs;

// The native text input of scripted runs: a model of an input on a phone
// with its soft keyboard. While shown it is in the shell's registry, so a
// script can reach it:
// - `focus N` raises "focusIn", then "softKeyboardActivating" and, unless
//   that was cancelled, "softKeyboardActivate";
// - `type TEXT` puts the text in at the caret (in place of the selection),
//   keeping to maxChars and restrict, and raises one "change" when the text
//   changed; a soft keyboard hands over text, so no key events are raised;
// - `blur` raises "focusOut" and, when the keyboard was up,
//   "softKeyboardDeactivate". It stands for the keyboard's return key too,
//   which ends editing on a phone.
// Hiding a focused input takes its focus away the same way.
class HeadlessNativeTextInput final : public stage::NativeTextInput, public HeadlessTextInput {
public:
    // The registry is borrowed and must outlive the input.
    HeadlessNativeTextInput(bool multiline, HeadlessTextInputs& registry);
    ~HeadlessNativeTextInput() override;

    bool softKeyboardUp() const { return m_keyboardUp; }

    QRectF screenBounds() const override;
    QImage picture() const override { return drawToImage(); }
    void focus() override;
    void type(const QString& text) override;
    void blur() override;

protected:
    QString currentText() const override { return m_text; }
    void replaceText(const QString& text) override;
    int anchorIndex() const override { return m_anchor; }
    int activeIndex() const override { return m_active; }
    void select(int anchorIndex, int activeIndex) override;
    void takeFocus() override;
    void dropFocus() override;
    void applySettings() override;
    void applyPlacement() override;
    QImage paint() const override;
    void release() override;

private:
    HeadlessTextInputs& m_registry;
    stage::Subscription m_registration;
    QString m_text;
    int m_anchor = 0;
    int m_active = 0;
    bool m_focused = false;
    bool m_keyboardUp = false;
};

} // namespace headless
