/*
 * Checks how ScriptRunner reports a script that fails: exit code, line number and message. The
 * parameterised suite puts a bad line between two taps and expects only the first tap to happen.
 * The tests after it cover odd but valid text and an exception thrown by a listener in the middle
 * of a command.
 */
#include "ScriptFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace stage;

struct ErrorCase {
    const char* script;
    int line;
    const char* error;
};

class ScriptRunnerError : public testing::TestWithParam<ErrorCase> { };

TEST_P(ScriptRunnerError, NamesTheLineAndStopsThere)
{
    ScriptFixture f;
    int taps = 0;
    auto sub = f.stage().on(Events::Tap, [&](Event&) { ++taps; });

    // Every script taps once before the bad line and once after it.
    const auto result = f.run(std::string("tap 1 1\n") + GetParam().script + "\ntap 1 1\n");

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.line, GetParam().line);
    EXPECT_EQ(result.error, QString::fromUtf8(GetParam().error));
    // No tap would mean the script was refused before it ran, and two would mean it carried on
    // past the error.
    EXPECT_EQ(taps, 1);
}

INSTANTIATE_TEST_SUITE_P(BadLines, ScriptRunnerError,
    testing::Values(
        ErrorCase { "jump 3", 2, "line 2: unknown command 'jump'" },
        ErrorCase { "\n# a comment\n   \nTAP 1 1", 5, "line 5: unknown command 'TAP'" },
        ErrorCase { "wait", 2, "line 2: wait expects MS, got ''" },
        ErrorCase { "wait soon", 2, "line 2: wait expects MS, got 'soon'" },
        ErrorCase { "wait -5", 2, "line 2: wait needs a duration of 0 ms or more, got '-5'" },
        ErrorCase { "tap 10", 2, "line 2: tap expects X Y, got '10'" },
        ErrorCase { "press 1 2 3", 2, "line 2: press expects X Y, got '1 2 3'" },
        ErrorCase { "move 1 nan", 2, "line 2: move expects X Y, got '1 nan'" },
        ErrorCase { "drag 1 2 3 4", 2, "line 2: drag expects X1 Y1 X2 Y2 MS, got '1 2 3 4'" },
        ErrorCase { "drag 1 2 3 4 -1", 2, "line 2: drag needs a duration of 0 ms or more, got '1 2 3 4 -1'" },
        ErrorCase { "wait 3600001", 2, "line 2: wait needs a duration of at most an hour (3600000 ms), got '3600001'" },
        ErrorCase { "wait 3000444444444444444444444444444444444444444", 2,
            "line 2: wait needs a duration of at most an hour (3600000 ms), got '3000444444444444444444444444444444444444444'" },
        ErrorCase { "drag 1 2 3 4 1e300", 2, "line 2: drag needs a duration of at most an hour (3600000 ms), got '1 2 3 4 1e300'" },
        ErrorCase { "tap-name", 2, "line 2: tap-name expects NAME" },
        ErrorCase { "tap-text   # nothing", 2, "line 2: tap-text expects TEXT" },
        ErrorCase { "key home", 2, "line 2: key expects back, tab, shift-tab, enter, space, left or right, got 'home'" },
        ErrorCase { "blur now", 2, "line 2: blur takes no arguments, got 'now'" },
        ErrorCase { "exit 0", 2, "line 2: exit takes no arguments, got '0'" },
        ErrorCase { "shot", 2, "line 2: shot expects FILE.png" },
        ErrorCase { "navigate", 2, "line 2: navigate expects URL" },
        ErrorCase { "navigate https://example.com/", 2, "line 2: navigate: no web view is shown" },
        ErrorCase { "navigate http://[::1", 2, "line 2: navigate: 'http://[::1' is not a URL" },
        ErrorCase { "tree /proc/no/such/folder/tree.json", 2, "line 2: cannot create the folder of '/proc/no/such/folder/tree.json'" }));

TEST(ScriptRunner, CommentsBlankLinesAndWindowsLineEndsAreFine)
{
    ScriptFixture f;
    // Indentation, the tab, the trailing comment and the carriage returns must not end up in the
    // numbers: the two waits add up to 100 + 50 = 150 ms.
    const auto result = f.run("# set up\r\n\r\n  wait 100 # settle\r\nwait 50\t\r\n");
    EXPECT_EQ(result.exitCode, 0) << result.error.toStdString();
    EXPECT_EQ(f.shell.clock().nowMs(), 150);
}

TEST(ScriptRunner, AFailureInTheAppIsReportedOnTheLineThatCausedIt)
{
    ScriptFixture f;
    // The runner must catch this and turn it into a result; it must not escape from run.
    auto sub = f.stage().on(Events::Tap, [](Event&) { throw std::runtime_error("the bubble broke"); });
    // The first wait ends at 10 ms. The tap presses there and releases at the next frame tick,
    // 1000 / 60 or about 16.67 ms, where the listener throws. The last wait would have moved the
    // clock on by another 10 ms.
    const auto result = f.run("wait 10\ntap 3 4\nwait 10\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, QStringLiteral("line 2: tap failed: the bubble broke"));
    // The press came before the failing release; nothing after it ran.
    EXPECT_NEAR(f.shell.clock().nowMs(), 1000.0 / 60, 1e-9);
}
