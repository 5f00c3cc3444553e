#include "stage/core/RunLoop.h"
#include "stage/core/Timer.h"

#include <QStringList>
#include <chrono>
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
