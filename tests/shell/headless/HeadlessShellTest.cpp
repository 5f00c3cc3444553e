/*
 * Builds a HeadlessShell from options and checks what they set up: the clock, the stage, the
 * stream for hand-offs, the cameras and the script to run. Time is moved by advancing the run loop
 * or by wait lines in a script, so the tests need not sleep. The stage, run loop and camera
 * provider are also reached through static accessors, so the tests keep one shell alive at a time.
 */
#include "shell/headless/HeadlessShell.h"

#include "stage/display/Stage.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/Cameras.h"

#include <QTemporaryDir>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using headless::HeadlessOptions;
using headless::HeadlessShell;

namespace {

// Sets the process time zone for one test and puts the old one back.
class TimeZone {
public:
    // Whether TZ was set is stored apart from its value, because an empty TZ and an unset one are
    // different states to restore.
    explicit TimeZone(const char* tz)
        : m_saved(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        // Makes the C library read TZ again; changing the environment alone does not promise that.
        tzset();
    }
    ~TimeZone()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        // Needed here as well, or later tests could go on with this zone.
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_had;
};

HeadlessOptions withScript(const QString& path)
{
    HeadlessOptions options;
    options.scriptPath = path;
    return options;
}

} // namespace

TEST(HeadlessShell, TheClockStartsAtTheGivenLocalTimeAndMovesOnlyWithTheScript)
{
    // In this POSIX notation the offset is what is added to local time to reach UTC, hence the
    // minus sign for a zone that is ahead. It is set before parse and stays set while the shell is
    // built, since --now is a local time.
    TimeZone zone("UTC-2"); // two hours ahead of UTC, with no daylight saving
    const HeadlessOptions options = HeadlessOptions::parse(QStringList { "--now", "2024-03-05T07:30:00" });
    HeadlessShell shell(options);
    // 05:30 UTC.
    EXPECT_EQ(shell.clock().epochMs(), 1709616600000.0);
    shell.runLoop().advance(1500);
    EXPECT_EQ(shell.clock().epochMs(), 1709616601500.0);
}

TEST(HeadlessShell, WithoutNowTheClockStartsAtTheRealTime)
{
    // The exact start cannot be known, so clock readings on both sides of the construction bound
    // it.
    const double before = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    // The braces matter: with parentheses this line would declare a function instead of a shell.
    HeadlessShell shell { HeadlessOptions() };
    const double after = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    EXPECT_GE(shell.clock().epochMs(), before);
    EXPECT_LE(shell.clock().epochMs(), after);
}

TEST(HeadlessShell, TheStageHasTheScreenSizeAndFrameRateOfTheOptions)
{
    const HeadlessOptions options = HeadlessOptions::parse(QStringList { "--size", "1280x720", "--fps", "24" });
    HeadlessShell shell(options);
    EXPECT_EQ(shell.stage().fullScreenSize(), QSize(1280, 720));
    EXPECT_EQ(&shell.stage(), stage::Stage::instance());
    EXPECT_EQ(&shell.runLoop(), &stage::RunLoop::instance());
    // The result needs a name. A temporary would be destroyed at the end of this statement, before
    // the loop advances.
    const auto ticking = shell.runLoop().holdFrames();
    shell.runLoop().advance(1000);
    EXPECT_EQ(shell.runLoop().frameCount(), 24u);
}

TEST(HeadlessShell, HandOffsGoToTheGivenStream)
{
    std::ostringstream out;
    HeadlessShell shell(HeadlessOptions(), out);
    shell.output().openUrl(QStringLiteral("tel:0800123456"));
    EXPECT_EQ(out.str(), "open-url tel:0800123456\n");
}

TEST(HeadlessShell, RunsTheScriptFileAndReportsItsErrorWithTheFileName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.txt"));
    std::ofstream(path.toStdString()) << "wait 100\n\nbounce\n";
    HeadlessShell shell(withScript(path));
    std::ostringstream errors;
    EXPECT_EQ(shell.runScript(errors), 1);
    EXPECT_EQ(errors.str(), path.toStdString() + ": line 3: unknown command 'bounce'\n");
    // The wait before the bad line did run, so its 100 ms stay on the clock.
    EXPECT_EQ(shell.clock().nowMs(), 100);
}

TEST(HeadlessShell, AGoodScriptExitsWithZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.txt"));
    std::ofstream(path.toStdString()) << "wait 40\n";
    HeadlessShell shell(withScript(path));
    std::ostringstream errors;
    EXPECT_EQ(shell.runScript(errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(shell.clock().nowMs(), 40);
}

TEST(HeadlessShell, NoScriptRunsNothing)
{
    HeadlessShell shell { HeadlessOptions() };
    std::ostringstream errors;
    // An empty script path is not an error: the result is 0, and no frame runs.
    EXPECT_EQ(shell.runScript(errors), 0);
    EXPECT_EQ(shell.runLoop().frameCount(), 0u);
}

TEST(HeadlessShell, AMissingScriptIsAnError)
{
    HeadlessShell shell(withScript(QStringLiteral("/no/such/script.txt")));
    std::ostringstream errors;
    EXPECT_EQ(shell.runScript(errors), 1);
    // The path stands inside this message, whereas an error in a script line has the path put in
    // front.
    EXPECT_EQ(errors.str(), "cannot read the script '/no/such/script.txt'\n");
}

TEST(HeadlessShell, TheDeviceHasTheOptionsCountOfSyntheticCamerasWhileTheShellLives)
{
    for (int count : { 0, 1, 2, 3 }) {
        {
            HeadlessShell shell(HeadlessOptions::parse(QStringList { "--cameras", QString::number(count) }));
            const auto provider = stage::Cameras::provider();
            EXPECT_EQ(provider->count(), count);
            auto camera = provider->cameraNamed("0");
            // With a count of 0 the name "0" must find nothing, and with a higher count it must
            // find a camera. An ASSERT guards the calls on the pointer below.
            ASSERT_EQ(camera != nullptr, count > 0);
            if (!camera)
                continue;
            // The cameras run on the shell's loop.
            camera->start();
            shell.runLoop().advance(100);
            EXPECT_FALSE(camera->latestFrame().isNull());
            camera->stop();
        }
        // The inner block has ended and destroyed the shell, after which the provider reports no
        // cameras.
        EXPECT_EQ(stage::Cameras::provider()->count(), 0);
    }
}
