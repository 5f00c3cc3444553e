#pragma once

#include "stage/platform/NativeView.h"
#include "stage/text/TextFormat.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

namespace stage {

namespace Events {
inline const QString SoftKeyboardActivating = QStringLiteral("softKeyboardActivating");
inline const QString SoftKeyboardActivate = QStringLiteral("softKeyboardActivate");
inline const QString SoftKeyboardDeactivate = QStringLiteral("softKeyboardDeactivate");
}

// One text input of the operating system, drawn by it above the stage in a
// rectangle of stage pixels (a NativeView), with the system's soft keyboard.
// Shells make them (NativeTextInputFactory).
//
// It raises on itself, not bubbling:
// - "change" after the user changed the text (never after setText);
// - "focusIn" and "focusOut";
// - "keyDown" and "keyUp" as KeyboardEvents for keys of a hardware keyboard
//   (a soft keyboard hands over text, not keys); preventing a keyDown's
//   default keeps that key from the input;
// - "softKeyboardActivating" (cancelable: cancelling keeps the keyboard
//   down), then "softKeyboardActivate", and "softKeyboardDeactivate".
//
// Once disposed it is gone from the screen: changes do nothing and it reads
// as empty.
class NativeTextInput : public NativeView {
public:
    enum class AutoCapitalize { None, Word, Sentence, All };
    enum class FontPosture { Normal, Italic };
    enum class FontWeight { Normal, Bold };
    enum class ReturnKeyLabel { Default, Done, Go, Next, Search };
    enum class SoftKeyboardType { Default, Contact, Email, Number, Punctuation, Url };

    struct Settings {
        AutoCapitalize autoCapitalize = AutoCapitalize::None;
        bool autoCorrect = false;
        std::uint32_t color = 0x000000;
        bool displayAsPassword = false;
        bool editable = true;
        // A family name, or "_sans", "_serif", "_typewriter" for the device's generic families.
        QString fontFamily = QStringLiteral("_sans");
        FontPosture fontPosture = FontPosture::Normal;
        // Stage pixels.
        int fontSize = 12;
        FontWeight fontWeight = FontWeight::Normal;
        // The language the keyboard should offer, as "en" or "en_GB".
        QString locale = QStringLiteral("en");
        // The most characters the user can type; 0 for no limit.
        int maxChars = 0;
        // The characters the user can type (see TextEntryRules); none for any.
        std::optional<QString> restrict;
        ReturnKeyLabel returnKeyLabel = ReturnKeyLabel::Default;
        SoftKeyboardType softKeyboardType = SoftKeyboardType::Default;
        TextAlign textAlign = TextAlign::Left;

        bool operator==(const Settings&) const = default;
    };

    explicit NativeTextInput(bool multiline);
    ~NativeTextInput() override;

    bool multiline() const { return m_multiline; }

    const Settings& settings() const { return m_settings; }
    void setAutoCapitalize(AutoCapitalize value);
    void setAutoCorrect(bool value);
    void setColor(std::uint32_t rgb);
    void setDisplayAsPassword(bool value);
    void setEditable(bool value);
    void setFontFamily(const QString& family);
    void setFontPosture(FontPosture value);
    void setFontSize(int pixels);
    void setFontWeight(FontWeight value);
    void setLocale(const QString& locale);
    void setMaxChars(int count);
    void setRestrict(const std::optional<QString>& characters);
    void setReturnKeyLabel(ReturnKeyLabel value);
    void setSoftKeyboardType(SoftKeyboardType value);
    void setTextAlign(TextAlign value);

    QString text() const;
    // Replaces the text with the caret at its end; the typing limits do not apply.
    void setText(const QString& text);
    int selectionAnchorIndex() const;
    int selectionActiveIndex() const;
    // Indices are clamped to the text; the caret goes to activeIndex.
    void selectRange(int anchorIndex, int activeIndex);
    // Gives the input the keyboard focus; does nothing while it is not shown.
    void assignFocus();
    // Takes the keyboard focus away, as the return key does on a phone; nothing without it.
    void releaseFocus();
    // Between its "focusIn" and its "focusOut".
    bool hasFocus() const { return m_hasFocus; }

    // How the input looks now, as an image of its rectangle's size (null when the rectangle is empty).
    QImage drawToImage() const;

protected:
    // What an implementation does; none of these is called once disposed.
    virtual QString currentText() const = 0;
    virtual void replaceText(const QString& text) = 0;
    virtual int anchorIndex() const = 0;
    virtual int activeIndex() const = 0;
    // Indices already clamped to the text.
    virtual void select(int anchorIndex, int activeIndex) = 0;
    // Called only while shown.
    virtual void takeFocus() = 0;
    // Called only while the input has the focus.
    virtual void dropFocus() = 0;
    virtual void applySettings() = 0;
    virtual QImage paint() const = 0;

    // The input's font with its size scaled from stage pixels (scale stage to target pixels).
    QFont font(double scale = 1) const;
    Qt::Alignment horizontalAlignment() const;
    // Dispatches a plain event of that type on the input; false when its default was prevented.
    bool raise(const QString& type, bool cancelable = false);
    // Dispatches a KeyboardEvent; false when its default was prevented.
    bool raiseKey(const QString& type, int keyCode, const QString& text);

private:
    template<class T>
    void change(T Settings::*field, const T& value);
    void changeSettings(const Settings& settings);

    const bool m_multiline;
    Settings m_settings;
    bool m_hasFocus = false;
};

} // namespace stage
