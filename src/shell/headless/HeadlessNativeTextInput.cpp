/*
 * Models a phone's text input in memory: text, selection, focus and keyboard are plain fields, and
 * the script's commands change them and raise the matching events. Focus asked for by the app goes
 * through the registry, which knows the one focused input, while focus() and blur() here change
 * this input's own state. Being shown decides whether the input is registered, and so whether a
 * script can reach it.
 */
#include "shell/headless/HeadlessNativeTextInput.h"

#include "shell/headless/HeadlessTextInputs.h"
#include "stage/events/Event.h"
#include "stage/platform/TextEntryRules.h"

#include <QColor>
#include <QPainter>
#include <algorithm>

namespace headless {

namespace {
constexpr QChar passwordBullet(0x2022);
// The inner margin a phone's text input keeps at its sides.
constexpr int sideMargin = 2;
}

HeadlessNativeTextInput::HeadlessNativeTextInput(bool multiline, HeadlessTextInputs& registry)
    : NativeTextInput(multiline)
    , m_registry(registry)
{
}

HeadlessNativeTextInput::~HeadlessNativeTextInput() = default;

QRectF HeadlessNativeTextInput::screenBounds() const
{
    return shown() ? QRectF(viewPort()) : QRectF();
}

void HeadlessNativeTextInput::focus()
{
    if (m_focused)
        return;
    m_focused = true;
    raise(stage::Events::FocusIn);
    // A FocusIn listener may have blurred the input again, so the flag is checked once more before
    // the keyboard is offered. If a listener cancels the activating event, the input keeps its
    // focus without a keyboard.
    if (!m_focused || !raise(stage::Events::SoftKeyboardActivating, true))
        return;
    m_keyboardUp = true;
    raise(stage::Events::SoftKeyboardActivate);
}

void HeadlessNativeTextInput::blur()
{
    if (!m_focused)
        return;
    // Cleared before the event, so a listener that calls blur() again returns at once.
    m_focused = false;
    raise(stage::Events::FocusOut);
    // The flag is down before listeners run, and nothing is raised if the keyboard never came up.
    if (std::exchange(m_keyboardUp, false))
        raise(stage::Events::SoftKeyboardDeactivate);
}

void HeadlessNativeTextInput::type(const QString& text)
{
    if (!m_focused || !settings().editable)
        return;
    // A selection made backwards has its anchor after its active end. With "hello", anchor 4 and
    // active 1, the range is 1 to 4; typing an admitted "a" gives "hao" with the caret at 2.
    const int start = std::min(m_anchor, m_active);
    const int end = std::max(m_anchor, m_active);
    // The length passed is that of the text that stays, 5 - 3 = 2 in that case, so the replaced
    // characters make room under maxChars.
    const QString admitted = stage::TextEntryRules(settings().restrict, settings().maxChars)
                                 .admit(text, m_text.size() - (end - start));
    const QString before = m_text;
    m_text.replace(start, end - start, admitted);
    m_anchor = m_active = start + static_cast<int>(admitted.size());
    // Typing the selected text over itself moves the caret but raises no event.
    if (m_text != before)
        raise(stage::Events::Change);
}

void HeadlessNativeTextInput::replaceText(const QString& text)
{
    // Raises no Change event, unlike typing, and leaves the caret at the end with nothing
    // selected.
    m_text = text;
    m_anchor = m_active = static_cast<int>(text.size());
}

void HeadlessNativeTextInput::select(int anchorIndex, int activeIndex)
{
    m_anchor = anchorIndex;
    m_active = activeIndex;
}

void HeadlessNativeTextInput::takeFocus()
{
    m_registry.focus(*this);
}

void HeadlessNativeTextInput::dropFocus()
{
    // Another input may hold the focus by now, and it must not lose it.
    if (m_registry.focused() == this)
        m_registry.blur();
}

void HeadlessNativeTextInput::applySettings()
{
    // Typing and painting read the settings when they happen.
}

void HeadlessNativeTextInput::applyPlacement()
{
    if (shown()) {
        // Placement can change many times while shown; the input is registered only the first
        // time.
        if (!m_registration)
            m_registration = m_registry.add(*this);
        return;
    }
    // Blurred while still registered, so the focus is given up before scripts lose sight of the
    // input.
    if (m_registry.focused() == this)
        m_registry.blur();
    m_registration.reset();
}

QImage HeadlessNativeTextInput::paint() const
{
    QImage image(viewPort().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(settings().color));
    // One bullet for each UTF-16 unit of the text, so the picture shows its length but not its
    // content.
    const QString shownText = settings().displayAsPassword ? QString(m_text.size(), passwordBullet) : m_text;
    const int lineFlags = multiline() ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawText(image.rect().adjusted(sideMargin, 0, -sideMargin, 0), int(horizontalAlignment()) | lineFlags, shownText);
    return image;
}

void HeadlessNativeTextInput::release()
{
    // Gone without a word, as an input taken off the screen is.
    m_registration.reset();
    // Set directly because blur() would raise events; a later blur() then finds nothing to do.
    m_focused = false;
    m_keyboardUp = false;
}

} // namespace headless
