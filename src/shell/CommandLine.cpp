/*
 * Turns the arguments into one CommandLine that main() can act on without looking at them again.
 * The headless options declare and check most of the switches, and four more are added here for
 * help, version, headless and tour. Parsing goes from names to combinations to values: help and
 * version return early, then options that do not fit together are refused, and only then are the
 * values read. A mistake comes back as a Refuse action with its message, whether it was found here
 * or thrown as an Error by the options.
 */
#include "CommandLine.h"

#include "BuildSettings.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption HelpOption { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Shows these options and ends.") };
const QCommandLineOption VersionOption { { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Shows the version and ends.") };
const QCommandLineOption HeadlessOption { QStringLiteral("headless"), QStringLiteral("Runs on the headless driver instead of in a window.") };
const QCommandLineOption TourOption { QStringLiteral("tour"),
    QStringLiteral("Headless: the shipped tour on a fresh storage folder of its own, a picture of each screen into DIR."), QStringLiteral("DIR") };

// What only the headless driver understands.
const QStringList HeadlessOnly { QStringLiteral("now"), QStringLiteral("script"), QStringLiteral("cameras"), QStringLiteral("tour") };

CommandLine refusal(const QString& message)
{
    CommandLine command;
    command.action = CommandLine::Action::Refuse;
    command.text = message + QStringLiteral(" (bumblekin --help lists the options)");
    return command;
}

QString helpText(const QCommandLineParser& parser)
{
    // Without a Qt application the parser cannot know the program's name.
    return parser.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("bumblekin"));
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Bumblekin: activities for parents of babies, in a window, or with --headless on the scripted driver."));
    CommandLine command;
    try {
        headless::HeadlessOptions::parseInto(parser, arguments, { HelpOption, VersionOption, HeadlessOption, TourOption });
        // Help is answered before any value is read, so "--help --size abc" still shows the help.
        // An unknown option has already thrown by now.
        if (parser.isSet(HelpOption)) {
            command.action = Action::Help;
            command.text = helpText(parser);
            return command;
        }
        if (parser.isSet(VersionOption)) {
            command.action = Action::Version;
            command.text = QStringLiteral("bumblekin %1\n").arg(QLatin1String(BuildSettings::VERSION));
            return command;
        }
        const bool headless = parser.isSet(HeadlessOption);
        // Without --headless the first of these names that is set is refused, in list order:
        // "--cameras 1 --now X" complains about --now. The tour is in the list, so past this loop
        // --tour implies headless.
        for (const QString& name : HeadlessOnly)
            if (!headless && parser.isSet(name))
                return refusal(QStringLiteral("--%1 needs --headless; the window takes only --storage, --size and --fps").arg(name));
        // HeadlessTour::prepare() sets the script path itself and would silently replace the
        // caller's.
        if (parser.isSet(TourOption) && parser.isSet(QStringLiteral("script")))
            return refusal(QStringLiteral("--tour runs the shipped tour script, so it takes no --script"));
        command.options = headless::HeadlessOptions::readFrom(parser);
        if (parser.isSet(TourOption)) {
            command.tourFolder = parser.value(TourOption);
            // An empty argument, as in --tour '', counts as a value for the parser, so it has to
            // be caught here.
            if (command.tourFolder->isEmpty())
                return refusal(QStringLiteral("--tour expects a folder, got ''"));
        }
        command.action = headless ? Action::Headless : Action::Window;
        // The folder's name alone does not tell whether the caller chose it. The tour needs to
        // know, because it makes and clears a folder only when none was given.
        command.storageGiven = parser.isSet(QStringLiteral("storage"));
        return command;
    } catch (const headless::HeadlessOptions::Error& e) {
        return refusal(QString::fromUtf8(e.what()));
    }
}
