#pragma once

#include "shell/qt/InputMethodEditor.h"
#include "stage/platform/NativeTextInput.h"

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>

class DeviceWindow;
class QKeyEvent;

// The device's native text input: a QLineEdit (a QPlainTextEdit when
// multi-line) over the device window, where the stage's rectangle shows,
// kept there and its font scaled with the stage as the window resizes.
//
// The return key of a single-line input ends editing, as "done" does on a
// phone. The soft keyboard events follow the platform's input panel
// (QInputMethod) while the input has focus; a desktop shows none. A
// multi-line input cannot hide its text as a password.
class QtNativeTextInput final : public QObject, public stage::NativeTextInput {
public:
    // The window is borrowed; the widget is its child and goes with it.
    QtNativeTextInput(bool multiline, DeviceWindow& window);
    ~QtNativeTextInput() override;

    // The editing widget; null once disposed or once the window is gone.
    QWidget* widget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString currentText() const override;
    void replaceText(const QString& text) override;
    int anchorIndex() const override;
    int activeIndex() const override;
    void select(int anchorIndex, int activeIndex) override;
    void takeFocus() override;
    void dropFocus() override;
    void applySettings() override;
    void applyPlacement() override;
    QImage paint() const override;
    void release() override;

private:
    using LineEditor = InputMethodEditor<QLineEdit>;
    using LinesEditor = InputMethodEditor<QPlainTextEdit>;

    void writeText(const QString& text, int caret);
    void userEdited();
    // True when the key is kept from the editor.
    bool keyPressed(const QKeyEvent& key);
    void focusChanged(bool focused);
    void syncSoftKeyboard();
    double scale() const;
    void deleteEditor();

    QPointer<DeviceWindow> m_window;
    // One of the two, by the input's kind; the window owns it.
    QPointer<LineEditor> m_line;
    QPointer<LinesEditor> m_lines;
    // The text as the app last saw it, to tell what an edit put in.
    QString m_lastText;
    bool m_writing = false;
    bool m_focused = false;
    bool m_keyboardUp = false;
};
