#include "stage/core/RunLoop.h"
#include "stage/core/Timer.h"

#include <QStringList>
#include <chrono>
#include <cmath>
#include <map>
#include <gtest/gtest.h>
#include <thread>

using namespace stage;

TEST(RunLoop, CallsRunInDueOrderThenSchedulingOrder)
{
    ManualClock clock;
    RunLoop loop(clock, 60);
    std::vector<int> order;
    loop.callLater(30, [&] { order.push_back(3); });
    loop.callLater(10, [&] { order.push_back(1); });
    loop.callLater(10, [&] { order.push_back(2); });
    loop.advance(29);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    loop.advance(1);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
}

TEST(RunLoop, CancelledCallNeverRuns)
{
    ManualClock clock;
    RunLoop loop(clock);
    bool ran = false;
    const auto id = loop.callLater(5, [&] { ran = true; });
    loop.cancel(id);
    loop.advance(100);
    EXPECT_FALSE(ran);
}

TEST(RunLoop, FramesTickAtTheFrameRateAndCallsSeeTheirOwnTime)
{
    ManualClock clock;
    RunLoop loop(clock, 24);
    int frames = 0;
    auto sub = loop.onFrame([&] { ++frames; });
    double seen = -1;
    loop.callLater(100, [&] { seen = loop.now(); });
    loop.advance(1000);
    EXPECT_EQ(frames, 24);
    EXPECT_DOUBLE_EQ(seen, 100);
    sub.reset();
    loop.advance(1000);
    EXPECT_EQ(frames, 24);
}

TEST(RunLoop, PostedWorkFromAnotherThreadRunsOnTheLoop)
{
    ManualClock clock;
    RunLoop loop(clock);
    int value = 0;
    std::thread worker([&] { loop.post([&] { value = 7; }); });
    worker.join();
    EXPECT_EQ(value, 0);
    loop.advance(0);
    EXPECT_EQ(value, 7);
}

// On a manual clock work in flight on other threads takes no time: advancing
// waits for it, also for work a frame starts, and then runs what it posted.
TEST(RunLoop, AManualClockWaitsForBackgroundWorkBeforeEachStep)
{
    ManualClock clock;
    RunLoop loop(clock, 60);
    std::vector<std::thread> workers;
    QStringList seen;
    const auto startWork = [&](const QString& name) {
        std::shared_ptr<RunLoop::BackgroundWork> work = loop.beginBackgroundWork();
        workers.emplace_back([&loop, &seen, name, work]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            loop.post([&loop, &seen, name] { seen << QStringLiteral("%1 at %2").arg(name).arg(loop.now()); });
            work.reset();
        });
    };
    startWork(QStringLiteral("first"));
    loop.advance(0);
    EXPECT_EQ(seen, QStringList { "first at 0" });

    loop.callLater(10, [&] { startWork(QStringLiteral("second")); });
    loop.callLater(12, [&] { seen << QStringLiteral("call at %1").arg(loop.now()); });
    loop.advance(20);
    EXPECT_EQ(seen, (QStringList { "first at 0", "second at 10", "call at 12" }));
    for (auto& worker : workers)
        worker.join();
}

TEST(Timer, TicksRepeatCountTimesThenCompletes)
{
    ManualClock clock;
    RunLoop loop(clock);
    Timer timer(100, 3);
    std::vector<QString> events;
    auto a = timer.on(Events::TimerTick, [&](Event&) { events.push_back(QString("timer %1").arg(timer.currentCount())); });
    auto b = timer.on(Events::TimerComplete, [&](Event&) { events.push_back("complete"); });
    timer.start();
    loop.advance(1000);
    EXPECT_EQ(events, (std::vector<QString> { "timer 1", "timer 2", "timer 3", "complete" }));
    EXPECT_FALSE(timer.running());
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST(Timer, StopInsideTickEndsIt)
{
    ManualClock clock;
    RunLoop loop(clock);
    Timer timer(10);
    int ticks = 0;
    auto a = timer.on(Events::TimerTick, [&](Event&) {
        if (++ticks == 2)
            timer.stop();
    });
    timer.start();
    loop.advance(200);
    EXPECT_EQ(ticks, 2);
}

TEST(Timer, ListenerMayDropTheTimer)
{
    ManualClock clock;
    RunLoop loop(clock);
    auto timer = std::make_unique<Timer>(10, 1);
    Subscription sub = timer->on(Events::TimerTick, [&](Event&) {
        sub.reset();
        timer.reset();
    });
    timer->start();
    loop.advance(20);
    EXPECT_FALSE(timer);
}

// An idle loop sleeps: nothing is due, however long it waits, until something asks for frames.
TEST(RunLoopFrames, AnIdleLoopHasNothingDueAndTicksNoFrame)
{
    ManualClock clock;
    RunLoop loop(clock, 60);
    auto follower = loop.onFrame([] { }, RunLoop::Ticking::Follow);
    auto painter = loop.onAfterFrame([] { });
    EXPECT_TRUE(std::isinf(loop.nextDueTime()));
    loop.advance(10000);
    EXPECT_EQ(loop.frameCount(), 0u);
    EXPECT_EQ(clock.nowMs(), 10000);
    loop.callLater(500, [] { });
    EXPECT_EQ(loop.nextDueTime(), 10500);
}

struct FrameReason {
    const char* name;
    // Starts asking for frames; what it returns stops it when destroyed.
    std::function<Subscription(RunLoop&)> start;
};

void PrintTo(const FrameReason& reason, std::ostream* os)
{
    *os << reason.name;
}

class RunLoopFrameReasonTest : public ::testing::TestWithParam<FrameReason> { };

// While a reason lasts every frame ticks, on the grid of the frame rate that
// began with the loop; once it ends the loop sleeps again.
TEST_P(RunLoopFrameReasonTest, FramesTickOnTheGridWhileItLastsAndStopAfter)
{
    ManualClock clock;
    RunLoop loop(clock, 50);
    std::vector<double> ticks;
    auto follower = loop.onFrame([&] { ticks.push_back(clock.nowMs()); }, RunLoop::Ticking::Follow);
    loop.advance(1010);
    ASSERT_TRUE(ticks.empty());

    Subscription reason = GetParam().start(loop);
    EXPECT_EQ(loop.nextDueTime(), 1020);
    loop.advance(70);
    EXPECT_EQ(ticks, (std::vector<double> { 1020, 1040, 1060, 1080 }));
    reason.reset();
    loop.advance(1000);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_TRUE(std::isinf(loop.nextDueTime()));
}

INSTANTIATE_TEST_SUITE_P(Reasons, RunLoopFrameReasonTest,
    ::testing::Values(FrameReason { "hold", [](RunLoop& loop) { return loop.holdFrames(); } },
        FrameReason { "listener", [](RunLoop& loop) { return loop.onFrame([] { }); } }),
    [](const auto& info) { return std::string(info.param.name); });

// A change asks for one frame: the next on the grid, even when it comes exactly at
// a frame time; what the frame's own listeners change is painted by that frame.
TEST(RunLoopFrames, ARequestedFrameTicksOnceAtTheNextFrameTime)
{
    ManualClock clock;
    RunLoop loop(clock, 50);
    std::vector<double> ticks;
    int paints = 0;
    auto changes = loop.onFrame([&] {
        ticks.push_back(clock.nowMs());
        loop.requestFrame();
    }, RunLoop::Ticking::Follow);
    auto painter = loop.onAfterFrame([&] { ++paints; });
    loop.callLater(1005, [&] { loop.requestFrame(); });
    loop.callLater(1060, [&] { loop.requestFrame(); });
    loop.advance(2000);
    EXPECT_EQ(ticks, (std::vector<double> { 1020, 1060 }));
    EXPECT_EQ(paints, 2);

    // A change while painting needs a frame of its own.
    auto repaint = loop.onAfterFrame([&] {
        if (ticks.size() < 4)
            loop.requestFrame();
    });
    loop.requestFrame();
    loop.advance(1000);
    EXPECT_EQ(ticks, (std::vector<double> { 1020, 1060, 2020, 2040 }));
}

// The frames a sleeping loop ticks fall exactly where those of a loop that
// never sleeps fall, each seeing the same time, and calls keep their own time.
TEST(RunLoopFrames, FramesAfterASleepSeeTheTimesOfAnAlwaysTickingLoop)
{
    const auto run = [](bool alwaysTicking) {
        ManualClock clock;
        RunLoop loop(clock, 60);
        Subscription always = alwaysTicking ? loop.holdFrames() : Subscription();
        std::map<int, double> seen;
        std::vector<std::unique_ptr<Subscription>> plays;
        for (const double at : { 250.0, 1000.0, 2500.0, 7777.7 }) {
            loop.callLater(at, [&, at] {
                seen[static_cast<int>(at)] = clock.nowMs();
                // Three frames of a play started here.
                auto count = std::make_shared<int>(0);
                auto play = std::make_unique<Subscription>();
                Subscription* handle = play.get();
                *play = loop.onFrame([&, count, handle, at] {
                    seen[static_cast<int>(at) * 10 + ++*count] = clock.nowMs();
                    if (*count == 3)
                        handle->reset();
                });
                plays.push_back(std::move(play));
            });
        }
        loop.advance(10000);
        return seen;
    };
    const auto sleeping = run(false);
    const auto ticking = run(true);
    ASSERT_EQ(sleeping.size(), 16u);
    ASSERT_EQ(ticking.size(), 16u);
    for (const auto& [key, time] : ticking)
        EXPECT_NEAR(sleeping.at(key), time, 1e-6) << key;
    // A call on a frame time runs before that frame, which already ticks what it started.
    EXPECT_EQ(sleeping.at(1000), 1000);
    EXPECT_EQ(sleeping.at(10001), 1000);
    EXPECT_NEAR(sleeping.at(77771), 467 * 1000.0 / 60, 1e-9);
}

// A loop on a real clock runs the frame that falls due when its shell wakes for it,
// and a shell hears of everything that makes work due sooner, but never during a turn.
TEST(RunLoopFrames, ASteadyClockLoopRunsTheFrameItWokeFor)
{
    SteadyClock clock;
    RunLoop loop(clock, 60);
    int wakes = 0;
    loop.setWakeHandler([&] { ++wakes; });
    loop.requestFrame();
    EXPECT_EQ(wakes, 1);
    loop.requestFrame();
    EXPECT_EQ(wakes, 1);
    const double due = loop.nextDueTime();
    EXPECT_LE(due - loop.now(), 1000.0 / 60 + 1e-6);
    while (loop.now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    loop.runDue();
    EXPECT_EQ(loop.frameCount(), 1u);
    EXPECT_TRUE(std::isinf(loop.nextDueTime()));

    loop.callLater(1000, [&] { loop.requestFrame(); });
    EXPECT_EQ(wakes, 2);
    auto hold = loop.holdFrames();
    EXPECT_EQ(wakes, 3);
    std::thread worker([&] { loop.post([] { }); });
    worker.join();
    EXPECT_EQ(wakes, 4);
    const double postedDue = loop.nextDueTime();
    EXPECT_LE(postedDue, loop.now());
    loop.setWakeHandler(nullptr);
}

TEST(RunLoopFrames, NothingWakesTheShellDuringATurn)
{
    ManualClock clock;
    RunLoop loop(clock, 60);
    int wakes = 0;
    loop.setWakeHandler([&] { ++wakes; });
    Subscription hold;
    loop.callLater(10, [&] {
        loop.callLater(5, [] { });
        loop.requestFrame();
        hold = loop.holdFrames();
    });
    EXPECT_EQ(wakes, 1);
    loop.advance(90);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(loop.frameCount(), 5u);
}
