/*
 * Reads a script line by line and plays it on the shell. run strips the comment, splits off the
 * command name and calls the method handlerFor finds for it. Handlers check their arguments first,
 * then act on the stage, the text inputs or the web views, or write a file. Script time passes
 * only where a handler advances the run loop, so commands without a wait or a frame between them
 * happen at the same instant. A handler reports failure by throwing, and run turns that into a
 * result with the line number and stops.
 */
#include "shell/headless/ScriptRunner.h"

#include "shell/headless/HeadlessShell.h"
#include "shell/headless/HeadlessWebView.h"
#include "shell/headless/HeadlessWebViews.h"
#include "shell/headless/TreeDump.h"
#include "stage/display/VisibleObjects.h"
#include "stage/display/Stage.h"
#include "stage/text/TextField.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

namespace {

// A command that cannot be carried out; the runner adds the line number.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A # starts a comment only at the start of the line or after white space. "wait 5 # pause"
// becomes "wait 5 ", while "tap-name item#2" is kept whole.
QString withoutComment(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('#') && (i == 0 || line[i - 1].isSpace()))
            return line.left(i);
    }
    return line;
}

// Returns exactly count finite numbers or throws, so callers may index the result without checking
// its size.
std::vector<double> numbers(const QString& command, const QString& arguments, const QString& usage, int count)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = arguments.split(blanks, Qt::SkipEmptyParts);
    std::vector<double> values;
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            break;
        values.push_back(value);
    }
    // Both counts are needed. For "X Y", the text "1 2 x" gives two values but three parts, and "1
    // x" gives two parts but one value.
    if (parts.size() != count || static_cast<int>(values.size()) != count)
        throw ScriptError(QStringLiteral("%1 expects %2, got '%3'").arg(command, usage, arguments));
    return values;
}

double duration(const QString& command, const QString& arguments, double value)
{
    if (value < 0)
        throw ScriptError(QStringLiteral("%1 needs a duration of 0 ms or more, got '%2'").arg(command, arguments));
    // Without a bound, one line could keep the run going for ever.
    if (value > ScriptRunner::MAX_DURATION_MS)
        throw ScriptError(QStringLiteral("%1 needs a duration of at most an hour (%2 ms), got '%3'")
                              .arg(command)
                              .arg(static_cast<qint64>(ScriptRunner::MAX_DURATION_MS))
                              .arg(arguments));
    return value;
}

// The text comes back unchanged, with its inner blanks, so names, labels and paths may contain
// spaces without quotes.
QString requiredText(const QString& command, const QString& arguments, const QString& usage)
{
    if (arguments.isEmpty())
        throw ScriptError(QStringLiteral("%1 expects %2").arg(command, usage));
    return arguments;
}

void noArguments(const QString& command, const QString& arguments)
{
    if (!arguments.isEmpty())
        throw ScriptError(QStringLiteral("%1 takes no arguments, got '%2'").arg(command, arguments));
}

// Creates the folder if needed, then writes through a QSaveFile: the data goes to a temporary file
// that replaces the target only on commit. When write returns false, commit is not reached and a
// file already at path keeps its contents. A relative path counts from the current directory of
// the process.
void writeFile(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw ScriptError(QStringLiteral("cannot create the folder of '%1'").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        throw ScriptError(QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
}

} // namespace

ScriptRunner::ScriptRunner(HeadlessShell& shell)
    : m_shell(shell)
{
}

// Returns null for a name that is not in the table, and names must match in case. "exit" is not
// listed because run handles it itself; a new command needs an entry here.
ScriptRunner::Handler ScriptRunner::handlerFor(const QString& name)
{
    static const std::vector<std::pair<QString, Handler>> handlers {
        { QStringLiteral("wait"), &ScriptRunner::wait },
        { QStringLiteral("press"), &ScriptRunner::press },
        { QStringLiteral("move"), &ScriptRunner::move },
        { QStringLiteral("release"), &ScriptRunner::release },
        { QStringLiteral("tap"), &ScriptRunner::tap },
        { QStringLiteral("drag"), &ScriptRunner::drag },
        { QStringLiteral("tap-name"), &ScriptRunner::tapName },
        { QStringLiteral("tap-text"), &ScriptRunner::tapText },
        { QStringLiteral("focus"), &ScriptRunner::focus },
        { QStringLiteral("type"), &ScriptRunner::type },
        { QStringLiteral("blur"), &ScriptRunner::blur },
        { QStringLiteral("key"), &ScriptRunner::key },
        { QStringLiteral("activate"), &ScriptRunner::activate },
        { QStringLiteral("navigate"), &ScriptRunner::navigate },
        { QStringLiteral("frame"), &ScriptRunner::frame },
        { QStringLiteral("shot"), &ScriptRunner::shot },
        { QStringLiteral("tree"), &ScriptRunner::tree },
    };
    for (const auto& [command, handler] : handlers) {
        if (command == name)
            return handler;
    }
    return nullptr;
}

ScriptRunner::Result ScriptRunner::run(std::istream& script)
{
    static const QRegularExpression firstBlank(QStringLiteral("\\s"));
    int lineNumber = 0;
    std::string raw;
    // A script that ends without "exit" simply runs out of lines, which counts as success.
    while (std::getline(script, raw)) {
        ++lineNumber;
        // Trimming also removes the carriage return that getline leaves on lines with Windows
        // endings.
        const QString line = withoutComment(QString::fromUtf8(raw)).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype blank = line.indexOf(firstBlank);
        // Without a blank the index is -1, and left(-1) gives the whole line as the name. "tap  10
        // 20" gives "tap" and "10 20", since the extra blank is trimmed from the arguments.
        const Command command { line.left(blank), blank < 0 ? QString() : line.mid(blank + 1).trimmed() };
        try {
            if (command.name == QLatin1String("exit")) {
                // Checked inside the try, so "exit now" fails with its line number instead of
                // ending the run well.
                noArguments(command.name, command.arguments);
                break;
            }
            const Handler handler = handlerFor(command.name);
            if (!handler)
                throw ScriptError(QStringLiteral("unknown command '%1'").arg(command.name));
            (this->*handler)(command);
        } catch (const ScriptError& error) {
            // This catch must stay before the one for std::exception, which would also match a
            // ScriptError and add "failed" to a message that is already complete.
            return { 1, lineNumber, QStringLiteral("line %1: %2").arg(lineNumber).arg(QString::fromStdString(error.what())) };
        } catch (const std::exception& error) {
            // The app failed while handling the command's input.
            return { 1, lineNumber,
                QStringLiteral("line %1: %2 failed: %3").arg(lineNumber).arg(command.name, QString::fromStdString(error.what())) };
        }
        // Asked after each command that succeeds, so the lines after the one that made the app
        // quit are not run. The result is then the same as for "exit".
        if (m_shell.stage().quitRequested())
            break;
    }
    return {};
}

// Advances the run loop just far enough for its frame count to change. The wait is taken from the
// loop's next due time, not from the frame rate, and is held at 0 or more in case that time has
// already passed.
void ScriptRunner::advanceOneFrame()
{
    stage::RunLoop& loop = m_shell.runLoop();
    const auto frame = loop.frameCount();
    // A frame passes even where nothing asks for one.
    loop.requestFrame();
    // Two rounds at most: the first may stop a rounding error short of the tick.
    while (loop.frameCount() == frame)
        loop.advance(std::max(0.0, loop.nextDueTime() - loop.now()));
}

// The loop is advanced by the whole time in one call. "wait 0" is allowed.
void ScriptRunner::wait(const Command& command)
{
    const double ms = numbers(command.name, command.arguments, QStringLiteral("MS"), 1)[0];
    m_shell.runLoop().advance(duration(command.name, command.arguments, ms));
}

// Leaves the pointer down: the script has to send its own release, and a wait between the two
// makes a long press. The point is passed on as given, without a check against the screen size.
void ScriptRunner::press(const Command& command)
{
    const auto xy = numbers(command.name, command.arguments, QStringLiteral("X Y"), 2);
    m_shell.stage().pointerPress({ xy[0], xy[1] });
}

void ScriptRunner::move(const Command& command)
{
    const auto xy = numbers(command.name, command.arguments, QStringLiteral("X Y"), 2);
    m_shell.stage().pointerMove({ xy[0], xy[1] });
}

void ScriptRunner::release(const Command& command)
{
    const auto xy = numbers(command.name, command.arguments, QStringLiteral("X Y"), 2);
    m_shell.stage().pointerRelease({ xy[0], xy[1] });
}

// The press and the release are one frame apart, so the app gets a frame with the pointer down. An
// exception thrown during the press or that frame skips the release.
void ScriptRunner::tapAt(QPointF point)
{
    m_shell.stage().pointerPress(point);
    advanceOneFrame();
    m_shell.stage().pointerRelease(point);
}

void ScriptRunner::tap(const Command& command)
{
    const auto xy = numbers(command.name, command.arguments, QStringLiteral("X Y"), 2);
    tapAt({ xy[0], xy[1] });
}

// Presses at the first point, moves in a straight line with one frame before each move, and
// releases at the second point. The time taken is a whole number of frames, so it can differ
// slightly from the MS asked for.
void ScriptRunner::drag(const Command& command)
{
    const auto v = numbers(command.name, command.arguments, QStringLiteral("X1 Y1 X2 Y2 MS"), 5);
    const QPointF from(v[0], v[1]);
    const QPointF to(v[2], v[3]);
    const double ms = duration(command.name, command.arguments, v[4]);
    // At 60 frames per second, 500 ms gives 30 steps. A drag of 0 ms still gets one step, which
    // also keeps the division below from being by zero.
    const int steps = std::max(1, static_cast<int>(std::lround(ms * m_shell.runLoop().frameRate() / 1000.0)));
    stage::Stage& stage = m_shell.stage();
    stage.pointerPress(from);
    for (int step = 1; step <= steps; ++step) {
        advanceOneFrame();
        // Each position is worked out from the start point, so rounding errors do not add up. From
        // x 0 to x 300 in 30 steps, step 1 is at 10 and step 30 at 300.
        stage.pointerMove(from + (to - from) * (static_cast<double>(step) / steps));
    }
    stage.pointerRelease(to);
}

// Taps the topmost object with exactly this name. Objects whose visible bounds are empty are
// passed over, so one of the same name that cannot be seen does not get in the way.
void ScriptRunner::tapName(const Command& command)
{
    const QString name = requiredText(command.name, command.arguments, QStringLiteral("NAME"));
    const stage::Stage& stage = m_shell.stage();
    const auto* target = stage::VisibleObjects::topMost(stage, [&](const stage::DisplayObject& object) {
        return object.name() == name && !stage::VisibleObjects::visibleBounds(object, stage).isEmpty();
    });
    if (!target)
        throw ScriptError(QStringLiteral("no object named '%1' is on screen").arg(name));
    // The point is fixed before the press, so the release lands in the same place even if the
    // object moves during the frame between.
    tapAt(stage::VisibleObjects::visibleBounds(*target, stage).center());
}

void ScriptRunner::tapText(const Command& command)
{
    const QString wanted = requiredText(command.name, command.arguments, QStringLiteral("TEXT"));
    const stage::Stage& stage = m_shell.stage();
    const auto* target = stage::VisibleObjects::topMost(stage, [&](const stage::DisplayObject& object) {
        const auto* field = dynamic_cast<const stage::TextField*>(&object);
        // The field's text is trimmed because the command's argument already was. The rest must
        // match in full and in case: "Play" does not find "Play again".
        return field && field->text().trimmed() == wanted && !stage::VisibleObjects::visibleBounds(object, stage).isEmpty();
    });
    if (!target)
        throw ScriptError(QStringLiteral("no text field showing '%1' is on screen").arg(wanted));
    tapAt(stage::VisibleObjects::visibleBounds(*target, stage).center());
}

// N counts the inputs on screen from 0, in the order onScreen gives them. It is worked out anew
// for each command, so the same number can mean another input once inputs appear, hide or move.
void ScriptRunner::focus(const Command& command)
{
    const double index = numbers(command.name, command.arguments, QStringLiteral("N"), 1)[0];
    const auto inputs = m_shell.textInputs().onScreen();
    // Turns away "-1" and "1.5", which are valid numbers but not positions in the list.
    if (index < 0 || index != std::floor(index))
        throw ScriptError(QStringLiteral("focus expects an input number from 0, got '%1'").arg(command.arguments));
    if (inputs.empty())
        throw ScriptError(QStringLiteral("focus %1: no native text input is on screen").arg(command.arguments));
    // Compared as doubles before the cast below, because converting a huge number such as 1e30 to
    // an integer type would be undefined.
    if (index >= static_cast<double>(inputs.size()))
        throw ScriptError(QStringLiteral("focus %1: only %2 native text inputs are on screen").arg(command.arguments).arg(inputs.size()));
    m_shell.textInputs().focus(*inputs[static_cast<std::size_t>(index)]);
}

// The text has lost its outer blanks and any comment by now: "type a #1" types just "a". Some
// input must have focus first, from the script's focus command or otherwise through the registry.
void ScriptRunner::type(const Command& command)
{
    const QString typed = requiredText(command.name, command.arguments, QStringLiteral("TEXT"));
    HeadlessTextInput* input = m_shell.textInputs().focused();
    if (!input)
        throw ScriptError(QStringLiteral("type: no native text input has focus"));
    input->type(typed);
}

// Succeeds even when no input has focus.
void ScriptRunner::blur(const Command& command)
{
    noArguments(command.name, command.arguments);
    m_shell.textInputs().blur();
}

void ScriptRunner::key(const Command& command)
{
    // The keys a phone's keyboard or a desktop's has for moving about the app.
    static const QHash<QString, int> keys {
        { QStringLiteral("back"), Qt::Key_Back },
        { QStringLiteral("tab"), Qt::Key_Tab },
        { QStringLiteral("shift-tab"), Qt::Key_Backtab },
        { QStringLiteral("enter"), Qt::Key_Return },
        { QStringLiteral("space"), Qt::Key_Space },
        { QStringLiteral("left"), Qt::Key_Left },
        { QStringLiteral("right"), Qt::Key_Right },
    };
    // A missing key name is not in the table either, so it gets the same message as an unknown
    // one.
    const auto found = keys.constFind(command.arguments);
    if (found == keys.constEnd())
        throw ScriptError(QStringLiteral("key expects back, tab, shift-tab, enter, space, left or right, got '%1'").arg(command.arguments));
    // Space is the one key here that also carries a character; the others go out with empty text.
    const QString text = *found == Qt::Key_Space ? QStringLiteral(" ") : QString();
    m_shell.stage().keyDown(*found, text);
    // The key comes up in the same instant, with no frame between as there is in a tap.
    m_shell.stage().keyUp(*found, text);
}

void ScriptRunner::activate(const Command& command)
{
    noArguments(command.name, command.arguments);
    m_shell.stage().activate();
}

void ScriptRunner::navigate(const Command& command)
{
    // Strict mode does not repair a malformed address, so a typing error in the script is reported
    // instead of being loaded in a corrected form.
    const QUrl url(requiredText(command.name, command.arguments, QStringLiteral("URL")), QUrl::StrictMode);
    if (!url.isValid())
        throw ScriptError(QStringLiteral("navigate: '%1' is not a URL").arg(command.arguments));
    // Looked up for each command, so after the latest view is hidden, navigate goes to the one
    // shown before it, if there is one.
    HeadlessWebView* view = m_shell.webViews().shown();
    if (!view)
        throw ScriptError(QStringLiteral("navigate: no web view is shown"));
    view->loadUrl(url);
}

// Lets one frame pass and then has the shell bring its picture up to date. The picture is not used
// here, but the shell keeps it, so a shot straight after can reuse it if nothing has changed.
void ScriptRunner::frame(const Command& command)
{
    noArguments(command.name, command.arguments);
    advanceOneFrame();
    m_shell.frame();
}

// Saves what is on screen now without moving the clock, so a change that needs a frame to take
// effect has to be given one first. The format is PNG whatever the file is called.
void ScriptRunner::shot(const Command& command)
{
    const QString path = requiredText(command.name, command.arguments, QStringLiteral("FILE.png"));
    const QImage picture = m_shell.screenPicture();
    writeFile(path, [&](QIODevice& device) { return picture.save(&device, "PNG"); });
}

void ScriptRunner::tree(const Command& command)
{
    const QString path = requiredText(command.name, command.arguments, QStringLiteral("FILE.json"));
    const QByteArray json = TreeDump::toJson(m_shell.stage());
    // A short write counts as a failure, so a cut-off tree does not replace an earlier file.
    writeFile(path, [&](QIODevice& device) { return device.write(json) == json.size(); });
}

} // namespace headless
