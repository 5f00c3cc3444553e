#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

class QCommandLineOption;
class QCommandLineParser;

namespace headless {

// The options of a run: `bumblekin --headless [options]`; the window takes
// the storage folder, the size and the frame rate from the same options.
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

    // The private storage folder when none is given, for both shells:
    // $XDG_DATA_HOME/bumblekin (~/.local/share/bumblekin when it is unset).
    static QString defaultStorageDir();

    // Declares the caller's options and these on parser and parses the
    // arguments after the program name with it ("--name value" or
    // "--name=value"); read the caller's options from the parser after.
    // Throws Error on an unknown option, a missing value or a stray argument.
    static void parseInto(QCommandLineParser& parser, const QStringList& arguments, const QList<QCommandLineOption>& callerOptions);
    // The options' values from a parser that parseInto has filled. Throws
    // Error on a value that does not fit its option.
    static HeadlessOptions readFrom(const QCommandLineParser& parser);

    // Both steps for the headless options alone; "--headless" itself is
    // accepted (it is what chose this shell).
    static HeadlessOptions parse(const QStringList& arguments);
    static HeadlessOptions parse(int argc, const char* const* argv);
    // The arguments after the program name, as text.
    static QStringList argumentsOf(int argc, const char* const* argv);
};

} // namespace headless
