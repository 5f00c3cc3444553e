/*
 * Declares, parses and checks the options that the window and the headless driver share.
 * parseInto() settles which options are present and refuses unknown or stray arguments; readFrom()
 * then converts the values, so it needs a parser that has been through parseInto(). The two are
 * separate so that a caller can add options of its own and act on them before any value is
 * checked. Mistakes are thrown as Error, with a message that names the option concerned.
 */
#include "shell/headless/HeadlessOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace headless {

namespace {

const QString NowFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Built on first use and shared afterwards. A value name, such as DIR, is also what marks an
// option as taking a value in requireValues().
const QList<QCommandLineOption>& declaredOptions()
{
    static const QList<QCommandLineOption> options {
        { QStringLiteral("storage"), QStringLiteral("The app's private storage folder (default: $XDG_DATA_HOME/bumblekin)."), QStringLiteral("DIR") },
        { QStringLiteral("size"), QStringLiteral("The full-screen size in device pixels, either orientation (default: 480x800)."), QStringLiteral("WxH") },
        { QStringLiteral("fps"), QStringLiteral("The stage frame rate (default: 60)."), QStringLiteral("N") },
        { QStringLiteral("now"), QStringLiteral("Headless: the local date and time at start; time then moves only by the script."), QStringLiteral("YYYY-MM-DDTHH:MM:SS") },
        { QStringLiteral("cameras"), QStringLiteral("Headless: how many synthetic cameras the device has (default: 2)."), QStringLiteral("N") },
        { QStringLiteral("script"), QStringLiteral("Headless: the commands to run ('-' for standard input)."), QStringLiteral("FILE") },
    };
    return options;
}

HeadlessOptions::Error badValue(const QString& option, const QString& expected, const QString& value)
{
    // All three texts are filled in by one arg() call, so a "%1" typed by the user is shown as it
    // is and not replaced.
    return HeadlessOptions::Error(QStringLiteral("--%1 expects %2, got '%3'").arg(option, expected, value));
}

QSize parseSize(const QString& value)
{
    // At most five digits a side keeps each number within 99999, so toInt() cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const auto match = pattern.match(value);
    const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    // A default QSize is empty, and so is one with a side of 0, so this one check refuses both
    // "big" and "0x800".
    if (size.isEmpty())
        throw badValue(QStringLiteral("size"), QStringLiteral("WxH"), value);
    return size;
}

QDateTime parseNow(const QString& value)
{
    // Strict: the format must match in full and the time must exist locally
    // (a time skipped by a daylight-saving change does not).
    const QDateTime now = QDateTime::fromString(value, NowFormat);
    // Writing the time back and comparing catches input that was read but adjusted. Where clocks
    // jump from 02:00 to 03:00, a 02:30 that was moved to another time no longer matches what was
    // typed.
    if (!now.isValid() || now.toString(NowFormat) != value)
        throw badValue(QStringLiteral("now"), QStringLiteral("YYYY-MM-DDTHH:MM:SS"), value);
    return now;
}

int parseCameras(const QString& value)
{
    bool ok = false;
    const int count = value.toInt(&ok);
    // Words and numbers too large for an int leave ok false. Zero is allowed and means a device
    // without a camera.
    if (!ok || count < 0)
        throw badValue(QStringLiteral("cameras"), QStringLiteral("a count of 0 or more"), value);
    return count;
}

double parseFps(const QString& value)
{
    bool ok = false;
    const double fps = value.toDouble(&ok);
    if (!ok || !(fps > 0) || fps > 1000)
        throw badValue(QStringLiteral("fps"), QStringLiteral("a frame rate above 0 and at most 1000"), value);
    return fps;
}

QString nonEmpty(const QString& option, const QString& expected, const QString& value)
{
    if (value.isEmpty())
        throw badValue(option, expected, value);
    return value;
}

// "--storage --size 480x800" lacks a folder rather than naming one "--size";
// the parser would take the next option as the value.
void requireValues(const QList<QCommandLineOption>& options, const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // An argument with '=' brings its own value, so the one after it does not matter.
        if (!argument.startsWith(QLatin1String("--")) || argument.contains(QLatin1Char('=')))
            continue;
        const bool takesValue = std::any_of(options.begin(), options.end(), [&](const QCommandLineOption& option) {
            // Drops the two dashes, since names are declared without them: "--size" is looked up
            // as "size".
            return !option.valueName().isEmpty() && option.names().contains(argument.mid(2));
        });
        // Only a double dash counts as the next option. "--script -" therefore passes, and
        // "--cameras -1" gets as far as parseCameras(), which refuses it with a better message.
        if (takesValue && (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))))
            throw HeadlessOptions::Error(QStringLiteral("%1 needs a value").arg(argument));
    }
}

// The argument as it was typed that the parser found no option for.
QString typedAs(const QString& unknownName, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        // The parser reports a bare name, so the value and dashes are taken off before comparing.
        // For "--bogus=3" the name is "--bogus", which matches "bogus" and is returned with its
        // dashes.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (name.startsWith(QLatin1Char('-')) && QString(name).remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1) == unknownName)
            return name;
    }
    return QStringLiteral("--") + unknownName;
}

} // namespace

QString HeadlessOptions::defaultStorageDir()
{
    // The generic location does not include the application's name, so the result is the same
    // before and after a Qt application has been named.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bumblekin");
}

void HeadlessOptions::parseInto(QCommandLineParser& parser, const QStringList& arguments, const QList<QCommandLineOption>& callerOptions)
{
    // The caller's options join the list so that requireValues() checks them as well, for example
    // a --tour without its folder.
    const QList<QCommandLineOption> options = callerOptions + declaredOptions();
    // Makes "-size" mean --size; by default the parser would read it as the four short options s,
    // i, z and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    requireValues(options, arguments);
    // The parser's own messages are replaced by ones that name the argument as typed.
    if (!parser.parse(QStringList { QStringLiteral("bumblekin") } + arguments) && parser.unknownOptionNames().isEmpty())
        throw Error(parser.errorText());
    // Checked before the stray arguments: in "--bogus 3" the 3 is left over only because --bogus
    // is unknown, so the option is the mistake to name.
    if (!parser.unknownOptionNames().isEmpty())
        throw Error(QStringLiteral("unknown option '%1'").arg(typedAs(parser.unknownOptionNames().first(), arguments)));
    if (!parser.positionalArguments().isEmpty())
        throw Error(QStringLiteral("unknown option '%1'").arg(parser.positionalArguments().first()));
}

HeadlessOptions HeadlessOptions::readFrom(const QCommandLineParser& parser)
{
    // An option that was not given keeps the default this object starts with. For one given twice
    // the parser returns the last value, so "--fps 30 --fps 50" runs at 50.
    HeadlessOptions options;
    if (parser.isSet(QStringLiteral("storage")))
        options.storageDir = nonEmpty(QStringLiteral("storage"), QStringLiteral("a folder"), parser.value(QStringLiteral("storage")));
    if (parser.isSet(QStringLiteral("size")))
        options.size = parseSize(parser.value(QStringLiteral("size")));
    if (parser.isSet(QStringLiteral("now")))
        options.now = parseNow(parser.value(QStringLiteral("now")));
    if (parser.isSet(QStringLiteral("cameras")))
        options.cameras = parseCameras(parser.value(QStringLiteral("cameras")));
    if (parser.isSet(QStringLiteral("fps")))
        options.fps = parseFps(parser.value(QStringLiteral("fps")));
    if (parser.isSet(QStringLiteral("script")))
        options.scriptPath = nonEmpty(QStringLiteral("script"), QStringLiteral("a file or '-'"), parser.value(QStringLiteral("script")));
    return options;
}

HeadlessOptions HeadlessOptions::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Declared only so that the parser accepts --headless; whether it was given makes no
    // difference to the result.
    parseInto(parser, arguments, { QCommandLineOption(QStringLiteral("headless")) });
    return readFrom(parser);
}

HeadlessOptions HeadlessOptions::parse(int argc, const char* const* argv)
{
    return parse(argumentsOf(argc, argv));
}

QStringList HeadlessOptions::argumentsOf(int argc, const char* const* argv)
{
    QStringList arguments;
    // Starts at 1 to leave out the program's name, which parseInto() puts back as a fixed word
    // because the parser skips its first entry.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace headless
