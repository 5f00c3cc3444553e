/*
 * Guards a text input's public calls and passes them on: setters go through changeSettings to
 * applySettings, while text, selection, focus and drawing go to methods that do the actual work.
 * After disposal the setters do nothing and the getters give empty or zero results. Events come
 * back through raise and raiseKey, and raise also keeps m_hasFocus, on which releaseFocus depends.
 */
#include "stage/platform/NativeTextInput.h"

#include "stage/events/KeyboardEvent.h"
#include "stage/text/FontResolver.h"

#include <algorithm>

namespace stage {

NativeTextInput::NativeTextInput(bool multiline)
    : m_multiline(multiline)
{
}

NativeTextInput::~NativeTextInput() = default;

void NativeTextInput::changeSettings(const Settings& settings)
{
    if (disposed() || settings == m_settings)
        return;
    // applySettings takes no arguments, so the new settings must be stored before it is called.
    m_settings = settings;
    applySettings();
}

// Copies the settings, replaces the one field and lets changeSettings compare the whole: setting
// font size 24 when it is 24 already applies nothing. T is deduced from both arguments, so a
// setter's parameter must have exactly its field's type. To change several fields, one
// changeSettings call applies them once instead of once per field.
template<class T>
void NativeTextInput::change(T Settings::*field, const T& value)
{
    Settings changed = m_settings;
    changed.*field = value;
    changeSettings(changed);
}

void NativeTextInput::setAutoCapitalize(AutoCapitalize value)
{
    change(&Settings::autoCapitalize, value);
}

void NativeTextInput::setAutoCorrect(bool value)
{
    change(&Settings::autoCorrect, value);
}

void NativeTextInput::setColor(std::uint32_t value)
{
    change(&Settings::color, value);
}

void NativeTextInput::setDisplayAsPassword(bool value)
{
    change(&Settings::displayAsPassword, value);
}

void NativeTextInput::setEditable(bool value)
{
    change(&Settings::editable, value);
}

void NativeTextInput::setFontFamily(const QString& value)
{
    change(&Settings::fontFamily, value);
}

void NativeTextInput::setFontPosture(FontPosture value)
{
    change(&Settings::fontPosture, value);
}

void NativeTextInput::setFontSize(int value)
{
    change(&Settings::fontSize, value);
}

void NativeTextInput::setFontWeight(FontWeight value)
{
    change(&Settings::fontWeight, value);
}

void NativeTextInput::setLocale(const QString& value)
{
    change(&Settings::locale, value);
}

void NativeTextInput::setMaxChars(int value)
{
    change(&Settings::maxChars, value);
}

void NativeTextInput::setRestrict(const std::optional<QString>& value)
{
    change(&Settings::restrict, value);
}

void NativeTextInput::setReturnKeyLabel(ReturnKeyLabel value)
{
    change(&Settings::returnKeyLabel, value);
}

void NativeTextInput::setSoftKeyboardType(SoftKeyboardType value)
{
    change(&Settings::softKeyboardType, value);
}

void NativeTextInput::setTextAlign(TextAlign value)
{
    change(&Settings::textAlign, value);
}

QString NativeTextInput::text() const
{
    return disposed() ? QString() : currentText();
}

void NativeTextInput::setText(const QString& text)
{
    if (!disposed())
        replaceText(text);
}

int NativeTextInput::selectionAnchorIndex() const
{
    return disposed() ? 0 : anchorIndex();
}

int NativeTextInput::selectionActiveIndex() const
{
    return disposed() ? 0 : activeIndex();
}

void NativeTextInput::selectRange(int anchorIndex, int activeIndex)
{
    if (disposed())
        return;
    // In "hello", with length 5, the range -2 to 9 becomes 0 to 5. The ends are limited separately
    // and not swapped, so an anchor after the active end, as in 4 to 1, keeps its direction.
    // Positions count UTF-16 units, so a character outside the basic plane takes two.
    const int length = static_cast<int>(currentText().size());
    select(std::clamp(anchorIndex, 0, length), std::clamp(activeIndex, 0, length));
}

void NativeTextInput::assignFocus()
{
    if (shown())
        takeFocus();
}

void NativeTextInput::releaseFocus()
{
    // m_hasFocus follows the focus events passed to raise, so without a FocusIn before it this
    // does nothing.
    if (m_hasFocus && !disposed())
        dropFocus();
}

QImage NativeTextInput::drawToImage() const
{
    // An empty view port has no pixels to paint; callers get a null image and must expect it.
    if (disposed() || viewPort().isEmpty())
        return {};
    return paint();
}

QFont NativeTextInput::font(double scale) const
{
    TextFormat format;
    format.font = m_settings.fontFamily;
    // The scale changes only the size: 12 at scale 2 asks for 24.
    format.size = m_settings.fontSize * scale;
    format.bold = m_settings.fontWeight == FontWeight::Bold;
    format.italic = m_settings.fontPosture == FontPosture::Italic;
    return FontResolver::font(format, 1, QFont::PreferDefaultHinting);
}

Qt::Alignment NativeTextInput::horizontalAlignment() const
{
    switch (m_settings.textAlign) {
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Justify:
        return Qt::AlignJustify;
    // Left leaves the switch for the return below, which also serves as the fallback. Having no
    // default lets the compiler warn when a new TextAlign value is not handled.
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

bool NativeTextInput::raise(const QString& type, bool cancelable)
{
    // Updated before the event is dispatched, so a listener that calls releaseFocus during FocusIn
    // already finds the focus recorded. Other event types leave the flag as it is.
    if (type == Events::FocusIn || type == Events::FocusOut)
        m_hasFocus = type == Events::FocusIn;
    Event event(type, false, cancelable);
    return dispatchEvent(event);
}

bool NativeTextInput::raiseKey(const QString& type, int keyCode, const QString& text)
{
    KeyboardEvent event(type, keyCode, text);
    return dispatchEvent(event);
}

} // namespace stage
