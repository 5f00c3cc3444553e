#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace headless {

// The command line of a headless run: `bumblekin --headless [options]`.
struct HeadlessOptions {
    // A bad command line; what() is a message for the person who typed it.
    class Error : public std::runtime_error {
    public:
        explicit Error(const QString& message)
            : std::runtime_error(message.toStdString())
        {
        }
    };

    QString storageDir = defaultStorageDir();
    QSize size { 480, 800 };
    // The local date and time at start; none means the real clock's.
    std::optional<QDateTime> now;
    int cameras = 2;
    double fps = 60;
    // "-" is standard input; empty means there is nothing to run.
    QString scriptPath;

    // $XDG_DATA_HOME/bumblekin (~/.local/share/bumblekin when it is unset).
    static QString defaultStorageDir();
    // Parses the arguments after the program name. "--headless" itself is
    // accepted (it is what chose this shell); options take "--name value" or
    // "--name=value". Throws Error on anything it does not understand.
    static HeadlessOptions parse(const QStringList& arguments);
    static HeadlessOptions parse(int argc, const char* const* argv);
};

} // namespace headless
