/*
 * Wraps a single-line or multi-line Qt editor as the stage's text input and translates between the
 * two. Key, focus and resize events come through one event filter set on both the editor and the
 * window; text changes come through the editor's signals. What the user types is checked against
 * the input's rules and then reported, while text set by the app is written without a change
 * event. Both paths keep m_lastText up to date, as the next edit is compared with it.
 */
#include "shell/qt/QtNativeTextInput.h"

#include "shell/qt/DeviceWindow.h"
#include "stage/platform/TextEntryRules.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QTextDocument>
#include <algorithm>

namespace {

using Settings = stage::NativeTextInput::Settings;
using AutoCapitalize = stage::NativeTextInput::AutoCapitalize;
using ReturnKeyLabel = stage::NativeTextInput::ReturnKeyLabel;
using SoftKeyboardType = stage::NativeTextInput::SoftKeyboardType;

// Hints only add up and no step takes one away: a Contact input goes without prediction even when
// auto-correct is on.
Qt::InputMethodHints hintsFor(const Settings& settings)
{
    Qt::InputMethodHints hints;
    switch (settings.softKeyboardType) {
    case SoftKeyboardType::Contact:
        // Names and numbers are not dictionary words.
        hints |= Qt::ImhNoPredictiveText;
        break;
    case SoftKeyboardType::Email:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case SoftKeyboardType::Number:
        hints |= Qt::ImhFormattedNumbersOnly;
        break;
    case SoftKeyboardType::Punctuation:
        // The keyboard's page of digits and symbols.
        hints |= Qt::ImhPreferNumbers;
        break;
    case SoftKeyboardType::Url:
        hints |= Qt::ImhUrlCharactersOnly;
        break;
    case SoftKeyboardType::Default:
        break;
    }
    switch (settings.autoCapitalize) {
    case AutoCapitalize::None:
        hints |= Qt::ImhNoAutoUppercase;
        break;
    case AutoCapitalize::All:
        hints |= Qt::ImhPreferUppercase;
        break;
    case AutoCapitalize::Word:
    case AutoCapitalize::Sentence:
        // Input methods start sentences with a capital by themselves; Qt has no word mode.
        break;
    }
    if (!settings.autoCorrect)
        hints |= Qt::ImhNoPredictiveText;
    // Comes on top of the choices above, so a password gets no prediction even with auto-correct
    // on.
    if (settings.displayAsPassword)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    return hints;
}

Qt::EnterKeyType enterKeyFor(ReturnKeyLabel label)
{
    switch (label) {
    case ReturnKeyLabel::Done:
        return Qt::EnterKeyDone;
    case ReturnKeyLabel::Go:
        return Qt::EnterKeyGo;
    case ReturnKeyLabel::Next:
        return Qt::EnterKeyNext;
    case ReturnKeyLabel::Search:
        return Qt::EnterKeySearch;
    case ReturnKeyLabel::Default:
        break;
    }
    return Qt::EnterKeyDefault;
}

} // namespace

QtNativeTextInput::QtNativeTextInput(bool multiline, DeviceWindow& window)
    : NativeTextInput(multiline)
    , m_window(&window)
{
    if (multiline) {
        m_lines = new LinesEditor(&window);
        m_lines->setFrameStyle(QFrame::NoFrame);
        // Tab leaves the input instead of typing a tab character.
        m_lines->setTabChangesFocus(true);
        // textChanged also fires when the program sets the text, so m_writing masks writeText's
        // own changes. The single-line editor's textEdited fires for user edits only and needs no
        // such check.
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_writing)
                userEdited();
        });
    } else {
        m_line = new LineEditor(&window);
        m_line->setFrame(false);
        connect(m_line, &QLineEdit::textEdited, this, [this] { userEdited(); });
    }
    // Stays hidden until applyPlacement finds the input shown.
    widget()->hide();
    widget()->installEventFilter(this);
    window.installEventFilter(this);
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] { syncSoftKeyboard(); });
    applySettings();
}

QtNativeTextInput::~QtNativeTextInput()
{
    // After release this finds no editor left and returns early.
    deleteEditor();
}

QWidget* QtNativeTextInput::widget() const
{
    if (m_line)
        return m_line;
    return m_lines;
}

bool QtNativeTextInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        applyPlacement();
        return false;
    }
    // The window's other events come through here too and pass on untouched.
    if (watched != widget())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(*static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A false from raiseKey keeps the key from the editor, for releases as for presses.
        return !raiseKey(stage::Events::KeyUp, key->key(), key->text());
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A context menu borrows the focus and gives it back; editing goes on.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            focusChanged(event->type() == QEvent::FocusIn);
        return false;
    default:
        return false;
    }
}

bool QtNativeTextInput::keyPressed(const QKeyEvent& key)
{
    // The key event goes out before Return is looked at, so a Return that is held back does not
    // end editing.
    if (!raiseKey(stage::Events::KeyDown, key.key(), key.text()))
        return true;
    const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (isReturn && !multiline()) {
        // Losing the focus sends a FocusOut through the event filter, and that is how the end of
        // editing gets reported. A multi-line input lets Return through to break the line.
        widget()->clearFocus();
        return true;
    }
    return false;
}

void QtNativeTextInput::focusChanged(bool focused)
{
    if (focused == m_focused)
        return;
    // Changed before the event goes out, so a handler that moves the focus again meets the new
    // state. The keyboard is synced last, so its events follow the focus event.
    m_focused = focused;
    raise(focused ? stage::Events::FocusIn : stage::Events::FocusOut);
    syncSoftKeyboard();
}

// Runs on focus changes and on panel changes, in whichever order they come. m_keyboardUp is what
// has been reported so far, so a call that finds nothing new raises nothing.
void QtNativeTextInput::syncSoftKeyboard()
{
    const bool wanted = m_focused && QGuiApplication::inputMethod()->isVisible();
    if (wanted == m_keyboardUp)
        return;
    if (!wanted) {
        m_keyboardUp = false;
        raise(stage::Events::SoftKeyboardDeactivate);
        return;
    }
    // When this is refused the panel is hidden and m_keyboardUp stays false, so the hiding raises
    // no Deactivate for a keyboard that was never announced.
    if (!raise(stage::Events::SoftKeyboardActivating, true)) {
        QGuiApplication::inputMethod()->hide();
        return;
    }
    m_keyboardUp = true;
    raise(stage::Events::SoftKeyboardActivate);
}

// Finds what an edit inserted, puts it to the rules and reports a change if one remains. Take
// "abcd" with "bc" replaced by "xy", giving "axyd" with the caret at 3: one character follows the
// caret, so suffix is 1, prefix stops at 1, and the inserted part is "xy".
void QtNativeTextInput::userEdited()
{
    const QString edited = currentText();
    // What the edit put in lies between the parts that stayed at both ends;
    // the caret bounds the end part, so typing "a" into "aa" is told apart.
    const qsizetype shorter = std::min(edited.size(), m_lastText.size());
    const qsizetype afterCaret = edited.size() - activeIndex();
    qsizetype suffix = 0;
    while (suffix < std::min(shorter, afterCaret) && edited[edited.size() - 1 - suffix] == m_lastText[m_lastText.size() - 1 - suffix])
        ++suffix;
    qsizetype prefix = 0;
    // Leaving out the suffix keeps the two parts from overlapping, so no character of the shorter
    // text counts twice.
    while (prefix < shorter - suffix && edited[prefix] == m_lastText[prefix])
        ++prefix;
    const QString inserted = edited.mid(prefix, edited.size() - prefix - suffix);
    // Only the inserted part is checked, along with the length of what stays, so text already
    // there is not filtered again.
    const QString admitted = stage::TextEntryRules(settings().restrict, settings().maxChars).admit(inserted, prefix + suffix);
    // If just "x" of "xy" is admitted, the text becomes "axd" with the caret at 2. An edit
    // admitted whole is not rewritten, because setting the text clears the editor's undo history.
    if (admitted != inserted)
        writeText(edited.left(prefix) + admitted + edited.right(suffix), static_cast<int>(prefix + admitted.size()));
    const QString now = currentText();
    // A refused key leaves the text as it was, and then no Change is raised.
    if (now == m_lastText)
        return;
    m_lastText = now;
    raise(stage::Events::Change);
}

// caret must lie within text. The flag has to cover the cursor moves and the text alike, as the
// editor's signals fire during these calls.
void QtNativeTextInput::writeText(const QString& text, int caret)
{
    m_writing = true;
    if (m_line) {
        m_line->setText(text);
        m_line->setCursorPosition(caret);
    } else if (m_lines) {
        m_lines->setPlainText(text);
        QTextCursor cursor = m_lines->textCursor();
        cursor.setPosition(caret);
        m_lines->setTextCursor(cursor);
    }
    m_writing = false;
}

// With the editor gone, the last known text still answers.
QString QtNativeTextInput::currentText() const
{
    if (m_line)
        return m_line->text();
    return m_lines ? m_lines->toPlainText() : m_lastText;
}

void QtNativeTextInput::replaceText(const QString& text)
{
    writeText(text, static_cast<int>(text.size()));
    // Without this the next user edit would be compared with the old text, and the app's own text
    // would count as typed.
    m_lastText = text;
}

int QtNativeTextInput::anchorIndex() const
{
    if (m_line) {
        if (!m_line->hasSelectedText())
            return m_line->cursorPosition();
        // QLineEdit tells only the two ends of a selection, so the anchor is the end the caret is
        // not at: for 2 to 5 with the caret at 2, it is 5.
        return m_line->cursorPosition() == m_line->selectionStart() ? m_line->selectionEnd() : m_line->selectionStart();
    }
    return m_lines ? m_lines->textCursor().anchor() : 0;
}

int QtNativeTextInput::activeIndex() const
{
    if (m_line)
        return m_line->cursorPosition();
    return m_lines ? m_lines->textCursor().position() : 0;
}

void QtNativeTextInput::select(int anchorIndex, int activeIndex)
{
    if (m_line) {
        // A negative length selects backwards: anchor 5 and active 2 give a start of 5 and a
        // length of -3, which leaves the caret at 2.
        if (anchorIndex == activeIndex)
            m_line->setCursorPosition(activeIndex);
        else
            m_line->setSelection(anchorIndex, activeIndex - anchorIndex);
    } else if (m_lines) {
        QTextCursor cursor = m_lines->textCursor();
        // The first call moves anchor and caret together, the second the caret alone.
        cursor.setPosition(anchorIndex);
        cursor.setPosition(activeIndex, QTextCursor::KeepAnchor);
        m_lines->setTextCursor(cursor);
    }
}

void QtNativeTextInput::takeFocus()
{
    if (QWidget* editor = widget())
        editor->setFocus(Qt::OtherFocusReason);
}

void QtNativeTextInput::dropFocus()
{
    // The window takes the keys back, so the stage hears them again.
    if (m_window)
        m_window->setFocus(Qt::OtherFocusReason);
    else if (QWidget* editor = widget())
        editor->clearFocus();
}

void QtNativeTextInput::applySettings()
{
    QWidget* editor = widget();
    if (!editor)
        return;
    const Settings& s = settings();
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, QColor::fromRgb(s.color));
    palette.setColor(QPalette::Base, Qt::white);
    editor->setPalette(palette);
    editor->setFont(font(scale()));
    editor->setLocale(QLocale(s.locale));
    if (m_line) {
        // The echo mode sets hints of its own; ours go over them.
        m_line->setEchoMode(s.displayAsPassword ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setReadOnly(!s.editable);
        m_line->setAlignment(horizontalAlignment() | Qt::AlignVCenter);
        m_line->setEnterKeyType(enterKeyFor(s.returnKeyLabel));
        m_line->setPreferredLanguage(s.locale);
    } else {
        m_lines->setReadOnly(!s.editable);
        // The option is a changed copy of the document's own, so its other settings survive.
        QTextOption option = m_lines->document()->defaultTextOption();
        option.setAlignment(horizontalAlignment());
        m_lines->document()->setDefaultTextOption(option);
        m_lines->setEnterKeyType(enterKeyFor(s.returnKeyLabel));
        m_lines->setPreferredLanguage(s.locale);
    }
    editor->setInputMethodHints(hintsFor(s));
    // An input method at work on this editor has already read the old values and must be told to
    // ask again.
    if (editor->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints | Qt::ImEnterKeyType | Qt::ImPreferredLanguage | Qt::ImFont);
}

void QtNativeTextInput::applyPlacement()
{
    QWidget* editor = widget();
    if (!editor || !m_window)
        return;
    if (!shown()) {
        editor->hide();
        return;
    }
    editor->setGeometry(m_window->toWindow(QRectF(viewPort())).toRect());
    // The font depends on the window's scale, so a resize has to set it again along with the
    // geometry.
    editor->setFont(font(scale()));
    editor->show();
    editor->raise();
}

QImage QtNativeTextInput::paint() const
{
    QWidget* editor = widget();
    if (!editor)
        return {};
    // The grab has the size of the widget in the window; scaling brings it back to the stage's
    // units, exactly as large as viewPort.
    return editor->grab()
        .toImage()
        .scaled(viewPort().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void QtNativeTextInput::release()
{
    deleteEditor();
}

double QtNativeTextInput::scale() const
{
    const double windowScale = m_window ? m_window->stageScale() : 0;
    // Falls back to 1 without a window or a usable scale, so the font is never scaled to nothing.
    return windowScale > 0 ? windowScale : 1;
}

void QtNativeTextInput::deleteEditor()
{
    // Done before the early return, so the window's filter goes even when the editor is already
    // gone.
    if (m_window)
        m_window->removeEventFilter(this);
    QWidget* editor = widget();
    if (!editor)
        return;
    // Silent from here on: no focus or text events from an input that is going.
    editor->removeEventFilter(this);
    disconnect(editor, nullptr, this, nullptr);
    editor->hide();
    // Later, as this may run inside one of the editor's own events.
    editor->deleteLater();
    // The editor lives on until the event loop deletes it, so the pointers are cleared by hand and
    // widget() is null from now on.
    m_line.clear();
    m_lines.clear();
}
