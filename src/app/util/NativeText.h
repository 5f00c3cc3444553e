#pragma once

#include "stage/display/Forward.h"
#include "stage/display/Sprite.h"
#include "stage/platform/NativeTextInput.h"
#include "stage/text/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>

// One native text input of the platform wrapped as a view object: placed by
// x and y, given a width, a number of lines and an optional border, its height
// following from its font. The native input is drawn by the system above
// the whole display, so the wrapper can freeze it into a still picture of
// itself while the app draws something over it.
//
// The wrapper's x and y are taken as screen coordinates: it works only in a
// parent that sits at the screen's origin. It lays itself out (height, the
// native input's rectangle, the border) only while it is on the display; the
// native input goes on the screen when the wrapper is first added.
class NativeText : public stage::Sprite {
public:
    using NativeTextInput = stage::NativeTextInput;

    // The native input is multi-line when numberOfLines is above 1; extraHeight
    // (stage pixels) adds to each line of the native input's rectangle.
    explicit NativeText(unsigned numberOfLines = 1, double extraHeight = 0);
    ~NativeText() override;

    // Passed straight to the native input.
    void setAutoCapitalize(NativeTextInput::AutoCapitalize value);
    void setAutoCorrect(bool value);
    void setColor(std::uint32_t rgb);
    void setDisplayAsPassword(bool value);
    void setEditable(bool value);
    void setFontFamily(const QString& family);
    void setFontPosture(NativeTextInput::FontPosture value);
    // Lays the wrapper out again too.
    void setFontSize(unsigned pixels);
    void setFontWeight(NativeTextInput::FontWeight value);
    void setLocale(const QString& locale);
    void setMaxChars(int count);
    void setRestrict(const std::optional<QString>& characters);
    void setReturnKeyLabel(NativeTextInput::ReturnKeyLabel value);
    void setSoftKeyboardType(NativeTextInput::SoftKeyboardType value);
    QString text() const;
    void setText(const QString& text);
    void setTextAlign(stage::TextAlign value);
    int selectionActiveIndex() const;
    int selectionAnchorIndex() const;
    bool multiline() const;
    NativeTextInput& nativeInput() const { return *_nativeInput; }
    void assignFocus();
    void selectRange(int anchorIndex, int activeIndex);

    unsigned numberOfLines() const { return m_numberOfLines; }

    // Writing any of these lays the wrapper out again.
    unsigned borderThickness() const { return _borderThickness; }
    void setBorderThickness(unsigned pixels);
    std::uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(std::uint32_t rgb);
    unsigned borderCornerSize() const { return _borderCornerSize; }
    void setBorderCornerSize(unsigned pixels);

    // The width as last set, cut to a whole number.
    double width() const override { return _width; }
    void setWidth(double width) override;
    // Follows from the font, the number of lines and the border.
    double height() const override { return _height; }
    // Has no effect: the height is not the caller's to choose.
    void setHeight(double height) override;
    // Moving the wrapper moves the native input with it.
    void setX(double x) override;
    void setY(double y) override;
    void setPosition(double x, double y) override;
    // Shows or hides the wrapper and the native input together.
    void setVisible(bool visible) override;

    // A listener for one of the native input's event types ("change",
    // "focusIn", "focusOut", "keyDown", "keyUp", "softKeyboardActivate",
    // "softKeyboardActivating", "softKeyboardDeactivate") is attached to the
    // native input, so the event's target is the input; any other goes to the
    // wrapper. Ending the subscription removes it from where it went.
    using stage::Sprite::on;
    [[nodiscard]] stage::Subscription on(
        const QString& type, Handler handler, stage::ListenerPhase phase = stage::ListenerPhase::TargetAndBubbling) override;

    // Covers the native input with a still picture of it and hides the input.
    void freeze();
    // Takes the picture away and shows the native input again; nothing when not frozen.
    void unfreeze();
    bool frozen() const { return m_snapshot != nullptr; }
    // Takes the native input off the screen for good.
    void dispose();

protected:
    // Puts the native input on the screen and lays the wrapper out.
    void onAddedToStage() override;

private:
    static bool isNativeInputEvent(const QString& type);
    void layout();
    double fontHeight() const;
    void drawBorder(stage::Graphics& graphics) const;
    void showNativeInputIfLive();

    const unsigned m_numberOfLines;
    const double _extraHeight;
    unsigned _width = 0;
    unsigned _height = 0;
    unsigned _borderThickness = 0;
    std::uint32_t _borderColor = 0x000000;
    unsigned _borderCornerSize = 0;
    std::shared_ptr<NativeTextInput> _nativeInput; // owned
    // Lays out "QQQ" in the native input's font; never on the display.
    std::shared_ptr<stage::TextField> m_fontSample;
    mutable std::optional<double> m_fontHeight;
    std::shared_ptr<stage::Bitmap> m_snapshot;
};
