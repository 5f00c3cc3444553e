#include "stage/core/RunLoop.h"
#include "stage/core/Timer.h"

#include <gtest/gtest.h>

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
