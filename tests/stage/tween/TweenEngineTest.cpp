/*
 * Drives the shared tween engine through delayed calls, the various kill functions and the end of
 * a loop or runtime. Delays are in seconds and loop times in milliseconds. The fixture tests use
 * one loop for the whole test; the plain tests create their loops in inner scopes, so that they
 * can end a loop while work is still pending on it. CancelsItsCallsWhenGone then checks that
 * callbacks being destroyed may call the engine again.
 */
#include "stage/tween/TweenEngine.h"

#include "TweenLoop.h"
#include "stage/core/Runtime.h"
#include "stage/display/Sprite.h"
#include "stage/tween/Timeline.h"
#include "stage/tween/Tween.h"

using namespace stage;

namespace {

class TweenEngineTest : public TweenLoop {
protected:
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

} // namespace

TEST_F(TweenEngineTest, ADelayedCallRunsOnceAtItsTimeToTheMillisecond)
{
    int runs = 0;
    const auto call = TweenEngine::delayedCall(2.5, [&] { ++runs; });
    // One millisecond before 2.5 s the call must still be pending; at 2500 it must have run.
    advanceTo(2499);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(TweenEngine::isPending(call));
    advanceTo(2500);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(TweenEngine::isPending(call));
    advanceTo(10000);
    EXPECT_EQ(runs, 1);
}

TEST_F(TweenEngineTest, KillingOnlyDelayedCallsCancelsThemAndLetsTweensRunOn)
{
    bool flipped = false;
    bool slid = false;
    TweenEngine::delayedCall(1, [&] { flipped = true; });
    Tween::to(sprite, 0.3, { { "x", 100 } }, Ease::quadInOut, { .onComplete = [&] { slid = true; } });
    advanceTo(100);
    // With tweens switched off in the options, the delayed call is dropped without being run, and
    // the tween goes on to its end and its onComplete.
    TweenEngine::killAll({ .tweens = false });
    advanceTo(2000);
    EXPECT_FALSE(flipped);
    EXPECT_TRUE(slid);
    EXPECT_EQ(sprite->x(), 100);
}

TEST_F(TweenEngineTest, KillAllStopsEverythingWithoutCompleting)
{
    int completions = 0;
    Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onComplete = [&] { ++completions; } });
    auto line = Timeline::create({ .onComplete = [&] { ++completions; } });
    line->to(sprite, 1, { { "y", 100 } }, Ease::linear, 0);
    line->play();
    TweenEngine::delayedCall(0.5, [&] { ++completions; });
    advanceTo(300);
    TweenEngine::killAll();
    // Taken right after the kill: the sprite has to stay where it was stopped, neither jumping to
    // the end nor moving on.
    const QPointF at = sprite->position();
    advanceTo(3000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(sprite->position(), at);
    EXPECT_FALSE(line->isPlaying());
    EXPECT_EQ(TweenEngine::playingCount(), 0);
}

TEST_F(TweenEngineTest, KillAllWithCompleteFinishesTweensAndRunsCallsNow)
{
    std::vector<QString> done;
    Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onComplete = [&] { done.push_back("tween"); } });
    TweenEngine::delayedCall(5, [&] { done.push_back("call"); });
    auto line = Timeline::create({ .onComplete = [&] { done.push_back("timeline"); } });
    line->to(sprite, 1, { { "y", 100 } }, Ease::linear, 0);
    line->play();
    advanceTo(100);
    // Timelines spared: the timeline plays on.
    TweenEngine::killAll({ .complete = true, .timelines = false });
    // The call was due at 5 s but runs inside killAll, as does the tween's onComplete. The later
    // check of the same list shows that neither runs a second time.
    EXPECT_EQ(done, (std::vector<QString> { "tween", "call" }));
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_TRUE(line->isPlaying());
    advanceTo(10000);
    EXPECT_EQ(done, (std::vector<QString> { "tween", "call", "timeline" }));
}

TEST_F(TweenEngineTest, KillTweensOfStopsOnlyThatTargetsTweens)
{
    auto other = std::make_shared<Sprite>();
    auto value = std::make_shared<double>(0);
    // A target that is not a display object: a property name with a getter and a setter for a
    // plain double. The test keeps value until its end, so the raw pointers captured here stay
    // valid.
    const TweenTarget plain(value, { { "v", [v = value.get()] { return *v; }, [v = value.get()](double x) { *v = x; } } });
    Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear);
    Tween::to(sprite, 1, { { "alpha", 0 } }, Ease::linear);
    Tween::to(other, 1, { { "x", 100 } }, Ease::linear);
    Tween::to(plain, 1, { { "v", 100 } }, Ease::linear);
    advanceTo(500);
    // Tweens are matched by the address of their target, so a pointer to const is enough. Both
    // tweens of the sprite, x and alpha, have to stop.
    const Sprite* asSprite = sprite.get();
    TweenEngine::killTweensOf(asSprite);
    TweenEngine::killTweensOf(value.get());
    advanceTo(2000);
    EXPECT_LT(sprite->x(), 100);
    EXPECT_GT(sprite->alpha(), 0);
    EXPECT_LT(*value, 100);
    EXPECT_EQ(other->x(), 100);
}

TEST_F(TweenEngineTest, DelayedCallsAreCancelledByHandleOrByOwner)
{
    int a = 0, b = 0, c = 0;
    // Serves purely as an address that ties the calls together; its value has no meaning.
    const int owner = 0;
    const auto first = TweenEngine::delayedCall(1, [&] { ++a; }, &owner);
    TweenEngine::delayedCall(1, [&] { ++b; }, &owner);
    const auto third = TweenEngine::delayedCall(1, [&] { ++c; });
    // The third call has no owner, so just its handle can cancel it. The other two go together
    // through the owner's address.
    TweenEngine::killDelayedCallsTo(third);
    TweenEngine::killDelayedCallsTo(&owner);
    EXPECT_FALSE(TweenEngine::isPending(first));
    advanceTo(2000);
    EXPECT_EQ(a + b + c, 0);
}

TEST_F(TweenEngineTest, ADelayedCallCanScheduleAnotherAndKillAllInsideOneIsSafe)
{
    int runs = 0;
    // The first call runs at 0.1 and schedules another for 0.2. The killAll at 0.15 comes in
    // between, from inside a running call, so runs stays at 1.
    TweenEngine::delayedCall(0.1, [&] {
        ++runs;
        TweenEngine::delayedCall(0.1, [&] { ++runs; });
    });
    TweenEngine::delayedCall(0.15, [&] { TweenEngine::killAll(); });
    advanceTo(1000);
    EXPECT_EQ(runs, 1);
}

TEST(TweenEngine, WhatWasLeftOnALoopThatIsGoneIsForgotten)
{
    bool touched = false;
    {
        ManualClock clock;
        RunLoop loop(clock, 60);
        auto sprite = std::make_shared<Sprite>();
        Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onComplete = [&] { touched = true; } });
        TweenEngine::delayedCall(1, [&] { touched = true; });
        loop.advance(100);
        EXPECT_EQ(TweenEngine::playingCount(), 1);
    }
    // A second loop takes the place of the one that ended. Work of the old loop must not show up
    // in its count, nor be completed by a killAll that asks for completion.
    ManualClock clock;
    RunLoop loop(clock, 60);
    EXPECT_EQ(TweenEngine::playingCount(), 0);
    TweenEngine::killAll({ .complete = true });
    loop.advance(5000);
    EXPECT_FALSE(touched);
    // The engine has to be usable again after forgetting the old work, so a fresh tween must reach
    // its end.
    auto sprite = std::make_shared<Sprite>();
    Tween::to(sprite, 0.1, { { "x", 10 } }, Ease::linear);
    loop.advance(200);
    EXPECT_EQ(sprite->x(), 10);
}

namespace {
// Calls back into the engine when it goes, as a screen that cancels its delayed calls does.
struct CancelsItsCallsWhenGone {
    explicit CancelsItsCallsWhenGone(int& gone)
        : gone(gone)
    {
    }
    ~CancelsItsCallsWhenGone()
    {
        TweenEngine::killDelayedCallsTo(this);
        ++gone;
    }
    int& gone;
};

// A tween and a delayed call left on a loop, each holding one of those.
void leaveWorkHoldingCancellers(int& gone)
{
    // The local pointers end with this function, so the two lambdas are what keeps the objects
    // alive afterwards.
    auto sprite = std::make_shared<Sprite>();
    auto first = std::make_shared<CancelsItsCallsWhenGone>(gone);
    auto second = std::make_shared<CancelsItsCallsWhenGone>(gone);
    Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onComplete = [first] {} });
    TweenEngine::delayedCall(1, [second] {});
}
}

TEST(TweenEngine, WhatIsForgottenMayCallBackIntoTheEngineAsItGoes)
{
    // Declared outside the inner scope because the objects may be destroyed, and counted, after
    // the first loop has ended.
    int gone = 0;
    {
        ManualClock clock;
        RunLoop loop(clock, 60);
        leaveWorkHoldingCancellers(gone);
        loop.advance(100);
    }
    ManualClock clock;
    RunLoop loop(clock, 60);
    EXPECT_EQ(TweenEngine::playingCount(), 0);
    // Both objects must be gone once the engine has been used on the new loop. The test does not
    // fix the exact moment at which they go.
    EXPECT_EQ(gone, 2);
}

TEST(TweenEngine, AnEndingRuntimeLetsGoOfItsWorkWhileItsLoopLivesOn)
{
    ManualClock clock;
    auto runtime = std::make_unique<Runtime>();
    RunLoop loop(clock, 60);
    auto sprite = std::make_shared<Sprite>();
    int gone = 0;
    int calls = 0;
    {
        auto first = std::make_shared<CancelsItsCallsWhenGone>(gone);
        auto second = std::make_shared<CancelsItsCallsWhenGone>(gone);
        Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onComplete = [first] { } });
        TweenEngine::delayedCall(0.5, [second, &calls] { ++calls; });
    }
    loop.advance(100);
    // Ending the runtime has to release the callbacks at once, although the loop they were
    // scheduled on still exists and is advanced again below.
    runtime.reset();
    EXPECT_EQ(gone, 2);
    const double x = sprite->x();
    loop.advance(2000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sprite->x(), x);
}

TEST(TweenEngineDeathTest, TheAppMayEndWhileATweenHoldsSuchAnObject)
{
    // The threadsafe style starts the test program anew for the child process instead of going on
    // in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop ends first, which leaves the tween and the call in the engine when std::exit
    // destroys static objects. std::exit does not unwind the stack, so gone is still there for
    // destructors that run then. An exit code of 0 shows that the process did not crash on the way
    // out.
    EXPECT_EXIT(
        {
            int gone = 0;
            {
                ManualClock clock;
                RunLoop loop(clock, 60);
                leaveWorkHoldingCancellers(gone);
                loop.advance(100);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Cancelling by owner drops a lambda, which destroys the object it held, whose destructor cancels
// another call. The pending calls thus change while the engine is still working through them.
TEST(TweenEngine, CancellingACallWhoseHolderCancelsAgainAsItGoesIsSafe)
{
    ManualClock clock;
    RunLoop loop(clock, 60);
    int gone = 0;
    int owner = 0;
    int ran = 0;
    for (int i = 0; i < 3; ++i) {
        // The pointer ends with each pass of the loop, so the first call is the sole holder, while
        // the second is merely tied to the object's address.
        auto held = std::make_shared<CancelsItsCallsWhenGone>(gone);
        TweenEngine::delayedCall(1, [held] {}, &owner);
        // Scheduled right after, so that it is the next one when the first is let go.
        TweenEngine::delayedCall(2, [&ran] { ++ran; }, held.get());
    }
    TweenEngine::killDelayedCallsTo(&owner);
    EXPECT_EQ(gone, 3);
    loop.advance(3000);
    // The calls due at 2 s were cancelled by the destructors, so advancing past that time must not
    // run them.
    EXPECT_EQ(ran, 0);
}
