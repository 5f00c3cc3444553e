/*
 * Checks which loop, stage or runtime is the current one as several are made and destroyed in
 * different orders. For loops and stages, the latest made of those still living serves. For
 * runtimes, the settings follow the same rule, falling back to those made outside any runtime. The
 * remaining tests cover objects that outlive what they were made in: a loop after its runtime, and
 * a timer after its loop or once a newer loop has taken over.
 */
#include "stage/core/Runtime.h"

#include "stage/core/RunLoop.h"
#include "stage/core/Timer.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

using namespace stage;

namespace {

// Which of three things, made in the order 0, 1, 2, ends first, second and third.
using EndOrder = std::array<int, 3>;
// All six permutations, so the current object goes first, in the middle and last.
const EndOrder kEndOrders[] = { { 0, 1, 2 }, { 2, 1, 0 }, { 1, 0, 2 }, { 1, 2, 0 }, { 0, 2, 1 }, { 2, 0, 1 } };

// The latest made of those still living, or -1.
template <typename T>
int latestLiving(const std::array<std::unique_ptr<T>, 3>& made)
{
    // The index is the order of making, so searching downwards finds the latest first.
    for (int i = 2; i >= 0; --i)
        if (made[i])
            return i;
    return -1;
}

std::string shown(const EndOrder& order)
{
    return std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
}

} // namespace

TEST(Runtime, LoopsEndInAnyOrderAndTheLatestLivingOneServes)
{
    for (const EndOrder& order : kEndOrders) {
        ManualClock clock;
        std::array<std::unique_ptr<RunLoop>, 3> loops;
        for (auto& loop : loops)
            loop = std::make_unique<RunLoop>(clock);
        // For the order 2, 0, 1: once 2 goes, 1 serves; it still serves when 0 goes; when 1 goes,
        // none is left.
        for (int gone : order) {
            loops[gone].reset();
            const int serving = latestLiving(loops);
            if (serving < 0)
                EXPECT_FALSE(RunLoop::hasInstance()) << shown(order);
            else
                EXPECT_EQ(&RunLoop::instance(), loops[serving].get()) << shown(order);
        }
    }
}

TEST(Runtime, StagesEndInAnyOrderAndTheLatestLivingOneServes)
{
    for (const EndOrder& order : kEndOrders) {
        ManualClock clock;
        // Declared before the stages, so it is destroyed after them; they are built on it.
        RunLoop loop(clock);
        std::array<std::unique_ptr<Stage>, 3> stages;
        for (auto& stage : stages)
            stage = std::make_unique<Stage>(loop, QSize(480, 800));
        for (int gone : order) {
            stages[gone].reset();
            const int serving = latestLiving(stages);
            EXPECT_EQ(Stage::instance(), serving < 0 ? nullptr : stages[serving].get()) << shown(order);
        }
    }
}

TEST(Runtime, RuntimesEndInAnyOrderAndEachKeepsWhatWasSetInIt)
{
    // Set outside the three runtimes, this value must reappear when the last of them has ended.
    Platform::setInstallFolder(QStringLiteral("/test"));
    for (const EndOrder& order : kEndOrders) {
        std::array<std::unique_ptr<Runtime>, 3> runtimes;
        for (int i = 0; i < 3; ++i) {
            runtimes[i] = std::make_unique<Runtime>();
            // A new runtime starts with its own empty setting, even though the one before it has
            // already set a folder.
            EXPECT_EQ(Platform::installFolder(), "");
            Platform::setInstallFolder(QStringLiteral("/runtime%1").arg(i));
        }
        for (int gone : order) {
            runtimes[gone].reset();
            const int serving = latestLiving(runtimes);
            EXPECT_EQ(Platform::installFolder(), serving < 0 ? "/test" : QStringLiteral("/runtime%1").arg(serving)) << shown(order);
        }
    }
}

TEST(Runtime, ALoopMayOutliveTheRuntimeItWasMadeIn)
{
    ManualClock clock;
    auto runtime = std::make_unique<Runtime>();
    RunLoop loop(clock);
    runtime.reset();
    // Ending the runtime takes away its current loop, yet the loop object itself still runs calls
    // made on it directly.
    EXPECT_FALSE(RunLoop::hasInstance());
    int calls = 0;
    loop.callLater(10, [&] { ++calls; });
    loop.advance(20);
    EXPECT_EQ(calls, 1);
}

TEST(Runtime, ATimerStopsOnTheLoopItWaitsOnWhicheverLoopServes)
{
    ManualClock clock;
    auto first = std::make_unique<RunLoop>(clock);
    Timer timer(10, 1);
    int ticks = 0;
    auto tick = timer.on(Events::TimerTick, [&](Event&) { ++ticks; });
    // Started while the first loop is the only one, so the timer's call waits there.
    timer.start();
    // The later loop serves now; its first call has the same number as the timer's.
    RunLoop second(clock);
    int calls = 0;
    second.callLater(10, [&] { ++calls; });
    // Must cancel on the first loop. Sent to the serving loop instead, the shared call number
    // would cancel the wrong call, leaving one tick and no calls.
    timer.stop();
    first->advance(20);
    second.advance(20);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(calls, 1);
}

TEST(Runtime, ATimerWhoseLoopIsGoneStopsWithoutIt)
{
    ManualClock clock;
    auto loop = std::make_unique<RunLoop>(clock);
    Timer timer(10);
    timer.start();
    // The timer is still running here, so stop must end it without reaching for the destroyed
    // loop.
    loop.reset();
    timer.stop();
    EXPECT_FALSE(timer.running());
}
