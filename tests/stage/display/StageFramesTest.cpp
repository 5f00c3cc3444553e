#include "stage/core/RunLoop.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"
#include "stage/tween/Ease.h"
#include "stage/tween/Tween.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace stage;

namespace {

// A stage on a loop of its own, 10 frames a second, with a sprite on it and
// its first paint done: the loop sleeps.
struct SleepingStage {
    SleepingStage()
    {
        stage.addChild(sprite);
        loop.advance(1000);
    }
    std::uint64_t framesDuring(double ms)
    {
        const auto before = loop.frameCount();
        loop.advance(ms);
        return loop.frameCount() - before;
    }

    ManualClock clock;
    RunLoop loop { clock, 10 };
    Stage stage { loop, QSize(480, 800) };
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

struct FrameNeed {
    const char* name;
    // Starts needing frames; calling what it returns ends the need.
    std::function<std::function<void()>(SleepingStage&)> start;
};

void PrintTo(const FrameNeed& need, std::ostream* os)
{
    *os << need.name;
}

class StageFrameNeedTest : public ::testing::TestWithParam<FrameNeed> { };

} // namespace

TEST(StageFrames, TheFirstPaintIsOneFrameAndThenTheLoopSleeps)
{
    ManualClock clock;
    RunLoop loop(clock, 10);
    Stage stage(loop, QSize(480, 800));
    EXPECT_EQ(loop.nextDueTime(), 100);
    loop.advance(10000);
    EXPECT_EQ(loop.frameCount(), 1u);
    EXPECT_TRUE(std::isinf(loop.nextDueTime()));
}

// However many changes come between two frames, they ask for the next one only.
TEST(StageFrames, ChangesAskForTheNextFrameOnly)
{
    SleepingStage s;
    s.clock.setNowMs(1030);
    s.sprite->setX(5);
    s.sprite->setAlpha(0.5);
    s.stage.markDirty();
    EXPECT_EQ(s.loop.nextDueTime(), 1100);
    EXPECT_EQ(s.framesDuring(2000), 1u);
    EXPECT_TRUE(s.stage.needsRender());
}

TEST_P(StageFrameNeedTest, FramesTickWhileItLastsAndTheLoopSleepsAfter)
{
    SleepingStage s;
    const auto end = GetParam().start(s);
    EXPECT_EQ(s.framesDuring(500), 5u);
    end();
    EXPECT_EQ(s.framesDuring(3000), 0u);
    EXPECT_TRUE(std::isinf(s.loop.nextDueTime()));
}

INSTANTIATE_TEST_SUITE_P(Needs, StageFrameNeedTest,
    ::testing::Values(
        FrameNeed { "enterFrameListener",
            [](SleepingStage& s) {
                auto listening = std::make_shared<Subscription>(s.sprite->on(Events::EnterFrame, [](Event&) { }));
                return [listening] { listening->reset(); };
            } },
        FrameNeed { "pressReleased",
            [](SleepingStage& s) {
                s.stage.pointerPress({ 10, 10 });
                return [&s] { s.stage.pointerRelease({ 10, 10 }); };
            } },
        FrameNeed { "dragCancelled",
            [](SleepingStage& s) {
                s.stage.pointerPress({ 10, 10 });
                s.stage.pointerMove({ 10, 200 });
                return [&s] { s.stage.pointerCancel(); };
            } },
        FrameNeed { "tweenKilled",
            [](SleepingStage& s) {
                auto tween = Tween::to(s.sprite, 10, { { "x", 100 } }, Ease::linear);
                return [tween] { tween->kill(); };
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// A tween ticks every frame up to its end, which the last frame paints, and no more.
TEST(StageFrames, ATweenTicksToItsEndAndNoFurther)
{
    SleepingStage s;
    Tween::to(s.sprite, 0.5, { { "x", 100 } }, Ease::linear);
    EXPECT_EQ(s.framesDuring(500), 5u);
    EXPECT_EQ(s.sprite->x(), 100);
    EXPECT_EQ(s.framesDuring(3000), 0u);
}
