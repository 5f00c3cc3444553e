/*
 * Checks tweens by making them on sprites, moving a manual clock forward and reading the
 * properties back. The fixture gives each test its own clock and run loop, and time passes only
 * inside advanceTo. Expected values come from the frame grid, so a check half a millisecond after
 * a frame reads what that frame drew. Tests that go far past a tween's end look for callbacks or
 * values that come too late.
 */
#include "stage/tween/Tween.h"

#include "TweenLoop.h"
#include "stage/display/Sprite.h"
#include "stage/tween/TweenEngine.h"
#include "support/LogCapture.h"

#include <vector>

using namespace stage;

namespace {

class TweenTest : public TweenLoop {
protected:
    // The tests rely on a new sprite having x 0 and alpha 1. This is its only lasting owner, so
    // resetting it destroys the sprite.
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

struct EasedAtHalfTime {
    const char* name;
    Ease::Function ease;
    // The x at half time on the way from 0 to 100.
    double expected;
};

} // namespace

TEST_F(TweenTest, ValueFollowsTheEaseOfTheElapsedTime)
{
    // Half time is a progress of 0.5: quadIn gives 0.5 * 0.5 = 0.25, so 25, and quadOut gives 1 -
    // 0.25, so 75.
    const EasedAtHalfTime cases[] = {
        { "linear", Ease::linear, 50 },
        { "quadOut", Ease::quadOut, 75 },
        { "quadIn", Ease::quadIn, 25 },
        { "quadInOut", Ease::quadInOut, 50 },
    };
    // A tween does not keep its target alive, so the sprites need an owner here until the last
    // check.
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& c : cases) {
        sprites.push_back(std::make_shared<Sprite>());
        Tween::to(sprites.back(), 0.5, { { "x", 100 } }, c.ease);
    }
    advanceTo(250.5);
    for (std::size_t i = 0; i < sprites.size(); ++i)
        EXPECT_NEAR(sprites[i]->x(), cases[i].expected, 1e-9) << cases[i].name;
    advanceTo(520);
    for (std::size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(sprites[i]->x(), 100) << cases[i].name;
}

TEST_F(TweenTest, TimingDoesNotDependOnTheFrameRate)
{
    for (const double fps : { 24.0, 60.0 }) {
        loop.setFrameRate(fps);
        sprite->setY(0);
        const double start = clock.nowMs();
        Tween::to(sprite, 1, { { "y", 100 } }, Ease::linear);
        // Overwritten by every frame, so it ends up as the time of the last one drawn. A hundred
        // units in 1000 ms is one unit per 10 ms, hence the division below.
        double seenAt = 0;
        auto frames = loop.onFrame([&] { seenAt = clock.nowMs(); });
        advanceTo(start + 300);
        // The frame listener runs after the engine's, so both saw the same clock time.
        EXPECT_NEAR(sprite->y(), (seenAt - start) / 10, 1e-9) << fps;
        // Lets this tween finish before the next round puts y back to 0.
        advanceTo(start + 1100);
    }
}

TEST_F(TweenTest, ATweenCountsFromTheMomentItIsMadeNotFromTheNextFrame)
{
    advanceTo(5);
    Tween::to(sprite, 0.1, { { "x", 100 } }, Ease::linear);
    advanceTo(17); // the frame at 16.67 ms
    // The frame comes 11.67 ms after the tween was made, out of 100 ms, so x is 11.67. Counting
    // from the frame would give 0.
    EXPECT_NEAR(sprite->x(), (1000.0 / 60 - 5) / 100 * 100, 1e-9);
}

TEST_F(TweenTest, BackOutOvershootsTheTargetAndEndsExactlyOnIt)
{
    sprite->setScale(0.8);
    // The end value alone would hide an overshoot, so the peak is taken over all updates. The way
    // is only 0.2 long, so passing 1.01 means overshooting by more than 5 percent of it.
    double highest = 0;
    Tween::to(sprite, 0.5, { { "scaleX", 1 }, { "scaleY", 1 } }, Ease::backOut,
        { .onUpdate = [&] { highest = std::max(highest, sprite->scaleX()); } });
    advanceTo(600);
    EXPECT_GT(highest, 1.01);
    EXPECT_EQ(sprite->scaleX(), 1.0);
    EXPECT_EQ(sprite->scaleY(), 1.0);
}

TEST_F(TweenTest, AnyEaseStartsAndEndsExactlyOnTheGivenValues)
{
    // Gives 0.001 at the start and 0.999 at the end. Used as it is, it would put x at 10.01 and
    // 19.99, so the exact checks need the ends handled apart from the ease.
    const auto rough = [](double t) { return 0.001 + t * 0.998; };
    // Paused, so that only seek, which takes seconds, moves it.
    auto tween = Tween::fromTo(sprite, 0.5, { { "x", 10 } }, { { "x", 20 } }, rough, { .paused = true });
    tween->seek(0.25);
    EXPECT_NEAR(sprite->x(), 15, 1e-9);
    tween->seek(0);
    EXPECT_EQ(sprite->x(), 10);
    tween->seek(0.5);
    EXPECT_EQ(sprite->x(), 20);
}

TEST_F(TweenTest, DelayHoldsTheStartAndToReadsItsStartValuesWhenItStarts)
{
    int starts = 0;
    Tween::to(sprite, 0.5, { { "x", 100 } }, Ease::linear, { .delay = 0.25, .onStart = [&] { ++starts; } });
    advanceTo(240);
    EXPECT_EQ(sprite->x(), 0);
    EXPECT_EQ(starts, 0);
    // Moved by someone else during the delay: the tween goes on from there.
    sprite->setX(50);
    // The tween starts at 250 ms and is halfway at 500 ms: from 50 to 100 that is 75. A start
    // value read when the tween was made would give 50.
    advanceTo(500.5);
    EXPECT_NEAR(sprite->x(), 75, 1e-9);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompleteRunsOnceAfterTheLastValue)
{
    // Updates in a row are noted once, but an update after completion would add a fourth entry.
    std::vector<QString> calls;
    double valueAtComplete = -1;
    auto tween = Tween::to(sprite, 0.2, { { "alpha", 0 } }, Ease::quadOut,
        { .onStart = [&] { calls.push_back("start"); },
            .onUpdate = [&] { if (calls.empty() || calls.back() != "update") calls.push_back("update"); },
            .onComplete = [&] {
                calls.push_back("complete");
                // Read inside the callback to show that the final value is already on the sprite
                // by then.
                valueAtComplete = sprite->alpha();
            } });
    advanceTo(2000);
    EXPECT_EQ(calls, (std::vector<QString> { "start", "update", "complete" }));
    EXPECT_EQ(valueAtComplete, 0.0);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(tween->progress(), 1.0);
    EXPECT_EQ(TweenEngine::playingCount(), 0);
}

TEST_F(TweenTest, FromAndFromToPutTheirStartValuesOnAtOnce)
{
    sprite->setAlpha(0.6);
    Tween::from(sprite, 0.5, { { "alpha", 0 } }, Ease::linear, { .delay = 1 });
    EXPECT_EQ(sprite->alpha(), 0.0);
    auto other = std::make_shared<Sprite>();
    Tween::fromTo(other, 0.5, { { "x", -40 } }, { { "x", 40 } }, Ease::linear);
    EXPECT_EQ(other->x(), -40);
    // The delay ends at 1000 ms, so 1250 ms is halfway from 0 back to the 0.6 the sprite had when
    // the tween was made.
    advanceTo(1250.5);
    EXPECT_NEAR(sprite->alpha(), 0.3, 1e-9);
    EXPECT_EQ(other->x(), 40);
    advanceTo(1600);
    EXPECT_EQ(sprite->alpha(), 0.6);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting)
{
    bool completed = false;
    auto tween = Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onComplete = [&] { completed = true; } });
    advanceTo(500.5);
    const double x = sprite->x();
    tween->kill();
    advanceTo(3000);
    EXPECT_EQ(sprite->x(), x);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenEngine::playingCount(), 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsOnCompleteOnce)
{
    int completed = 0;
    auto tween = Tween::to(sprite, 1, { { "x", 100 } }, Ease::quadOut, { .onComplete = [&] { ++completed; } });
    advanceTo(100);
    tween->complete();
    EXPECT_EQ(sprite->x(), 100);
    // No time has passed since complete(), so the callback ran within that call. Going on past the
    // tween's own end at 1000 ms must not run it again.
    EXPECT_EQ(completed, 1);
    advanceTo(3000);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PausedTimeDoesNotCount)
{
    auto tween = Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear);
    advanceTo(200.5);
    tween->pause();
    const double pausedAt = sprite->x();
    advanceTo(5000);
    EXPECT_EQ(sprite->x(), pausedAt);
    tween->resume();
    advanceTo(5000 + 300.5);
    // 0.3 s more of the tween, give or take the frame that drew it.
    EXPECT_NEAR(sprite->x(), pausedAt + 30, 100.0 / 60);
    // Had the 4.8 s pause counted, x would be 100 by now.
    EXPECT_LT(sprite->x(), 100);
    // About 0.8 s was left at 5000 ms, so the tween ends near 5800 ms.
    advanceTo(6000);
    EXPECT_EQ(sprite->x(), 100);
}

TEST_F(TweenTest, APausedTweenWaitsForPlay)
{
    auto tween = Tween::to(sprite, 0.1, { { "x", 10 } }, Ease::linear, { .paused = true });
    advanceTo(1000);
    EXPECT_EQ(sprite->x(), 0);
    tween->play();
    advanceTo(1200);
    EXPECT_EQ(sprite->x(), 10);
}

TEST_F(TweenTest, ANewTweenTakesItsPropertiesOverFromARunningOne)
{
    bool firstCompleted = false;
    bool secondCompleted = false;
    Tween::to(sprite, 1, { { "x", 100 }, { "y", 100 } }, Ease::linear, { .onComplete = [&] { firstCompleted = true; } });
    auto other = std::make_shared<Sprite>();
    Tween::to(other, 1, { { "alpha", 0 } }, Ease::linear, { .onComplete = [&] { secondCompleted = true; } });
    advanceTo(500);
    Tween::to(sprite, 0.25, { { "x", 0 } }, Ease::linear);
    // Ends at 750 ms. If the older tween still held alpha, it would bring it to 0 by 1000 ms.
    Tween::to(other, 0.25, { { "alpha", 1 } }, Ease::linear);
    advanceTo(2000);
    // The first keeps y and completes; the second lost its only property and never completes.
    EXPECT_EQ(sprite->x(), 0);
    EXPECT_EQ(sprite->y(), 100);
    EXPECT_TRUE(firstCompleted);
    EXPECT_EQ(other->alpha(), 1.0);
    EXPECT_FALSE(secondCompleted);
}

TEST_F(TweenTest, AZeroLengthTweenAppliesAtTheNextFrameAndCompletes)
{
    bool completed = false;
    Tween::to(sprite, 0, { { "alpha", 0.25 } }, Ease::linear, { .onComplete = [&] { completed = true; } });
    // Even with no length, nothing is applied inside the call that makes the tween.
    EXPECT_EQ(sprite->alpha(), 1.0);
    advanceTo(17);
    EXPECT_EQ(sprite->alpha(), 0.25);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, UnknownPropertiesAreReportedAndTheOthersStillAnimate)
{
    // Must exist before the tween is made, since the report is expected during that call.
    LogCapture log;
    Tween::to(sprite, 0.1, { { "wobble", 3 }, { "x", 10 } }, Ease::linear);
    EXPECT_TRUE(log.contains("wobble"));
    advanceTo(200);
    EXPECT_EQ(sprite->x(), 10);
}

TEST_F(TweenTest, ATweenOfAnObjectThatGoesAwayEndsQuietly)
{
    bool completed = false;
    bool updatedAfterwards = false;
    std::weak_ptr<Sprite> watch = sprite;
    // Each update records whether the sprite was already gone, so one late update is enough to
    // leave the flag true.
    auto tween = Tween::to(sprite, 1, { { "x", 100 } }, Ease::linear, { .onUpdate = [&] { updatedAfterwards = watch.expired(); }, .onComplete = [&] { completed = true; } });
    advanceTo(300);
    sprite.reset();
    ASSERT_TRUE(watch.expired()) << "the tween must not keep its target alive";
    advanceTo(2000);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfterwards);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(TweenEngine::playingCount(), 0);
}

TEST_F(TweenTest, PropertiesOfAnyObjectThroughGetterAndSetter)
{
    auto volume = std::make_shared<double>(1.0);
    // The getter and setter hold raw pointers: a captured shared_ptr would keep the owner alive
    // and it could never expire.
    const TweenTarget target(volume, { { "volume", [v = volume.get()] { return *v; }, [v = volume.get()](double x) { *v = x; } } });
    Tween::to(target, 0.5, { { "volume", 0 } }, Ease::linear);
    advanceTo(250.5);
    EXPECT_NEAR(*volume, 0.5, 1e-9);
    // Owner gone: the tween stops without calling the setter again.
    std::weak_ptr<double> watch = volume;
    volume.reset();
    advanceTo(1000);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(TweenEngine::playingCount(), 0);
}
