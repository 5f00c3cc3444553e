/*
 * Runs short scripts on a fixture's shell and checks the events, times and frames that come out.
 * PointerLog notes pointer events as they reach the stage, together with the frame count, which
 * separates commands that take no time from those that wait for frames. Time in the loop moves
 * only as the script asks, so results can be compared with worked-out numbers. The last tests
 * cover keys, activation and the ways a script can end early without an error.
 */
#include "ScriptFixture.h"

#include "stage/core/Timer.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/events/PointerEvent.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

// One recorded event. The text joins the target's name and the event type, as in "top:press", and
// the difference between two frame values is the number of frames that passed between the events.
struct Heard {
    QString what;
    QPointF where;
    std::uint64_t frame;
};

// Records every pointer event that reaches the stage, with its target's name.
struct PointerLog {
    // Listens on the stage alone: events on its children arrive there too, with target() still
    // naming the object that was hit. The listeners hold the address of this log and of the stage,
    // so a log must stay where it was built, and the tests declare it after the fixture.
    explicit PointerLog(Stage& stage, QStringList types = { Events::Press, Events::Move, Events::Release, Events::Tap })
    {
        for (const QString& type : types) {
            subscriptions.push_back(stage.on<PointerEvent>(type, [this, &stage](PointerEvent& e) {
                const auto* target = dynamic_cast<DisplayObject*>(e.target());
                // The bare stage has an empty name in these tests, so its own events read
                // ":press", ":move" and so on.
                heard.push_back({ target->name() + QLatin1Char(':') + e.type(), e.stagePosition(), stage.runLoop().frameCount() });
            }));
        }
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto& h : heard)
            list.append(h.what);
        return list;
    }
    std::vector<Heard> heard;
    std::vector<Subscription> subscriptions;
};

} // namespace

TEST(ScriptRunnerInput, TapReachesTheTopObjectWithOneFrameBetweenPressAndRelease)
{
    ScriptFixture f;
    ScriptFixture::box(f.stage(), QStringLiteral("bottom"), { 0, 0, 100, 100 });
    // The boxes overlap between 50 and 100 on both axes. The point 75, 75 lies in both and goes to
    // the one added last, while 25, 25 lies only in the bottom one.
    ScriptFixture::box(f.stage(), QStringLiteral("top"), { 50, 50, 100, 100 });
    PointerLog log(f.stage());

    ASSERT_EQ(f.run("tap 75 75\ntap 25 25\n").exitCode, 0);

    EXPECT_EQ(log.names(), (QStringList { "top:press", "top:release", "top:tap", "bottom:press", "bottom:release", "bottom:tap" }));
    EXPECT_EQ(log.heard[1].frame, log.heard[0].frame + 1);
    EXPECT_EQ(log.heard[0].where, QPointF(75, 75));
    EXPECT_EQ(log.heard[1].where, QPointF(75, 75));
}

TEST(ScriptRunnerInput, PressMoveAndReleaseAreSeparateAndTakeNoTime)
{
    ScriptFixture f;
    ScriptFixture::box(f.stage(), QStringLiteral("a"), { 0, 0, 100, 100 });
    // The boxes meet at x = 100, so the move to 150.5 goes to b, the object under the pointer, and
    // not to a, where the press began.
    ScriptFixture::box(f.stage(), QStringLiteral("b"), { 100, 0, 100, 100 });
    PointerLog log(f.stage());

    ASSERT_EQ(f.run("press 10 10\nmove 150.5 20\nrelease 150.5 20\n").exitCode, 0);

    // Pressed on one object and released on another: no tap.
    EXPECT_EQ(log.names(), (QStringList { "a:press", "b:move", "b:release" }));
    EXPECT_EQ(log.heard[1].where, QPointF(150.5, 20));
    EXPECT_EQ(f.shell.clock().nowMs(), 0);
}

// One drag command, with its end points and the number of move events it should cause at the given
// frame rate.
struct DragCase {
    double fps;
    const char* script;
    QPointF from;
    QPointF to;
    int moves;
};

class ScriptRunnerDrag : public testing::TestWithParam<DragCase> { };

TEST_P(ScriptRunnerDrag, MovesOncePerFrameInEvenStepsToTheEndPoint)
{
    const DragCase c = GetParam();
    ScriptFixture f({ 400, 400 }, c.fps);
    // Over the bare stage the release also makes a tap; only the drag itself matters here.
    PointerLog log(f.stage(), { Events::Press, Events::Move, Events::Release });

    ASSERT_EQ(f.run(c.script).exitCode, 0);

    // The two extra events are the press and the release. This is an ASSERT because the loop below
    // indexes the list up to the last move.
    ASSERT_EQ(static_cast<int>(log.heard.size()), c.moves + 2);
    EXPECT_EQ(log.heard.front().what, QStringLiteral(":press"));
    EXPECT_EQ(log.heard.front().where, c.from);
    for (int i = 1; i <= c.moves; ++i) {
        const Heard& move = log.heard[i];
        EXPECT_EQ(move.what, QStringLiteral(":move"));
        // The first move comes one frame after the press, not in the same frame, and each later
        // move one frame after the one before.
        EXPECT_EQ(move.frame, log.heard.front().frame + i) << "move " << i;
        // In the first case the drag covers 100 by 300 in 6 moves, so move 3 is expected at 60,
        // 170.
        const QPointF expected = c.from + (c.to - c.from) * (double(i) / c.moves);
        EXPECT_NEAR(move.where.x(), expected.x(), 1e-9);
        EXPECT_NEAR(move.where.y(), expected.y(), 1e-9);
    }
    EXPECT_EQ(log.heard[c.moves].where, c.to);
    EXPECT_EQ(log.heard.back().what, QStringLiteral(":release"));
    EXPECT_EQ(log.heard.back().where, c.to);
    // Counted from time 0, including any wait before the drag. In the last case the drag starts at
    // 5 ms, but its 3 moves fall on the first three ticks, so it ends at 50 ms and not at 55.
    EXPECT_NEAR(f.shell.clock().nowMs(), c.moves * 1000.0 / c.fps, 1e-9);
}

// The number of moves is the duration in frames: 100 ms at 60 fps and 250 ms at 24 fps both give
// 6, and 50 ms at 60 fps gives 3. A duration of 0 still makes one move, which jumps to the end
// point.
INSTANTIATE_TEST_SUITE_P(Durations, ScriptRunnerDrag,
    testing::Values(
        DragCase { 60, "drag 10 20 110 320 100", { 10, 20 }, { 110, 320 }, 6 },
        DragCase { 24, "drag 300 50 0 50 250", { 300, 50 }, { 0, 50 }, 6 },
        DragCase { 60, "drag 5 5 6 6 0", { 5, 5 }, { 6, 6 }, 1 },
        // Starting between frames: the first move still waits for the next tick.
        DragCase { 60, "wait 5\ndrag 0 0 0 90 50", { 0, 0 }, { 0, 90 }, 3 }),
    [](const testing::TestParamInfo<DragCase>& info) { return "case" + std::to_string(info.index); });

TEST(ScriptRunnerInput, DragMovesAfterEveryFrameTickAndNeverTwiceInOne)
{
    ScriptFixture f;
    std::vector<int> movesPerFrame;
    // Each tick adds a zero and each move raises the last entry, so a frame without a move would
    // show as 0 and a double move as 2. A move ahead of the first tick would find no entry to
    // raise, so the order of tick and move matters.
    auto frames = f.shell.runLoop().onFrame([&] { movesPerFrame.push_back(0); });
    auto moves = f.stage().on<PointerEvent>(Events::Move, [&](PointerEvent&) { ++movesPerFrame.back(); });

    ASSERT_EQ(f.run("drag 0 0 100 0 200").exitCode, 0);

    // 200 ms at 60 fps are 12 frames.
    EXPECT_EQ(movesPerFrame, std::vector<int>(12, 1));
}

TEST(ScriptRunnerInput, WaitRunsTimersExactlyWhenDue)
{
    ScriptFixture f;
    std::vector<double> calls;
    f.shell.runLoop().callLater(250, [&] { calls.push_back(f.shell.runLoop().now()); });
    // Ticks every 100 ms and stops after 3 ticks.
    Timer timer(100, 3);
    std::vector<double> ticks;
    auto sub = timer.on(Events::TimerTick, [&](Event&) { ticks.push_back(f.shell.runLoop().now()); });
    timer.start();

    // Ends 1 ms before the delayed call is due, to show that it does not run early.
    ASSERT_EQ(f.run("wait 249").exitCode, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ticks, (std::vector<double> { 100, 200 }));

    // A new run continues on the same clock: 249 + 1 reaches the call at exactly 250. The long
    // wait then gives the timer room for more than its third tick, which must not come.
    ASSERT_EQ(f.run("wait 1\nwait 1000").exitCode, 0);
    EXPECT_EQ(calls, (std::vector<double> { 250 }));
    EXPECT_EQ(ticks, (std::vector<double> { 100, 200, 300 }));
    EXPECT_EQ(f.shell.clock().nowMs(), 1250);
}

TEST(ScriptRunnerInput, KeyBackGoesDownAndUpToTheStage)
{
    ScriptFixture f;
    QStringList heard;
    auto down = f.stage().on<KeyboardEvent>(Events::KeyDown, [&](KeyboardEvent& e) { heard << QStringLiteral("down %1").arg(e.keyCode()); });
    auto up = f.stage().on<KeyboardEvent>(Events::KeyUp, [&](KeyboardEvent& e) { heard << QStringLiteral("up %1").arg(e.keyCode()); });

    ASSERT_EQ(f.run("key back").exitCode, 0);

    // Exactly one down and one up, in that order, from a single key command.
    EXPECT_EQ(heard, (QStringList { QStringLiteral("down %1").arg(Qt::Key_Back), QStringLiteral("up %1").arg(Qt::Key_Back) }));
}

TEST(ScriptRunnerInput, ActivateTellsTheStage)
{
    ScriptFixture f;
    int activations = 0;
    auto sub = f.stage().on(Events::Activate, [&](Event&) { ++activations; });
    // The last line has no line end and must still run, and repeated activations are not merged
    // into one.
    ASSERT_EQ(f.run("activate\nactivate").exitCode, 0);
    EXPECT_EQ(activations, 2);
}

TEST(ScriptRunnerInput, ExitEndsTheScriptWithoutError)
{
    ScriptFixture f;
    int taps = 0;
    auto sub = f.stage().on(Events::Tap, [&](Event&) { ++taps; });
    // The tap after exit must not run, and stopping this way still counts as success.
    EXPECT_EQ(f.run("tap 5 5\nexit\ntap 5 5\n").exitCode, 0);
    EXPECT_EQ(taps, 1);
}

TEST(ScriptRunnerInput, TheAppQuittingEndsTheScriptWithoutError)
{
    ScriptFixture f;
    int taps = 0;
    auto sub = f.stage().on(Events::Tap, [&](Event&) {
        ++taps;
        // The request is made while the tap command is still being carried out; the runner then
        // stops before the next line.
        f.stage().requestQuit();
    });
    // Quitting gives exit code 0, unlike an exception thrown from a listener, which gives 1.
    EXPECT_EQ(f.run("tap 5 5\ntap 5 5\n").exitCode, 0);
    EXPECT_EQ(taps, 1);
}
