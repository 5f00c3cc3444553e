#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// Captures every message sent through Qt's logging while it lives: the debug lines of the
// app and the runtime (in their categories) and Qt's own warnings. Whatever handled
// messages before gets them again afterwards. Captures nest; the newest one captures.
class LogCapture {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message's text, in the order they came.
    QStringList lines() const;
    std::vector<Message> messages() const;
    bool contains(const QString& fragment) const;
    void clear();

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::vector<Message> m_messages;
    LogCapture* m_previousCapture;
    QtMessageHandler m_previousHandler;
};
