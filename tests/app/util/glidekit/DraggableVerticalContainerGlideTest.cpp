/*
 * Checks the timed glide that brings a view to a scroll position. tweenScrollYTo starts it, frames
 * move it along a fourth-power ease-out in whole pixels, and it ends with one tweenComplete. A
 * redraw, a size change or dispose finishes it early at its target, while taking the view off the
 * stage only holds it. The last test lets a simulated drag start the glide and expects the same
 * distance and time at three frame rates.
 */
#include "util/glidekit/ScrollerStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct FrameRateCase {
    double fps;
    int glideFrames;
};

class GlideLengthTest : public ::testing::TestWithParam<FrameRateCase> { };

TEST_P(GlideLengthTest, AGlideLastsOneAndAQuarterSecondsOfFrames)
{
    const FrameRateCase c = GetParam();
    ScrollerStage world(c.fps);
    auto view = world.place(400, { 1300 });
    view->tweenScrollYTo(900);
    EXPECT_EQ(view->tweenTotalCount(), c.glideFrames);
}

// 1.25 x 30 = 37.5 rounds up to 38; 1.25 x 25 = 31.25 rounds down.
INSTANTIATE_TEST_SUITE_P(FrameRates, GlideLengthTest,
    ::testing::Values(FrameRateCase { 60, 75 }, FrameRateCase { 24, 30 }, FrameRateCase { 30, 38 }, FrameRateCase { 25, 31 }));

class GlideTest : public ::testing::Test {
protected:
    ScrollerStage world;
    // Declared after world because members are initialised in that order and this one is placed on
    // that stage.
    std::shared_ptr<DraggableVerticalContainer> view = world.place(400, { 1300 });
};

TEST_F(GlideTest, TheGlideEasesOutInWholePixels)
{
    view->tweenScrollYTo(600);
    std::vector<double> positions;
    // The limit of 200 keeps a glide that never ends from hanging the test.
    while (view->isTweening() && positions.size() < 200) {
        world.nextFrame();
        positions.push_back(view->scrollY());
    }
    // The first tick stays at the start; the fourth-power ease-out then covers
    // 1 - (1 - 15/75)^4 of the way after 15 more ticks.
    ASSERT_GE(positions.size(), 16u);
    EXPECT_EQ(positions[0], 0);
    // 600 x (1 - 0.4096) = 354.24; adding 0.5 and taking the floor rounds it to 354.
    EXPECT_EQ(positions[15], std::floor(600 * (1 - std::pow(0.8, 4)) + 0.5));
    EXPECT_EQ(positions[1], 31); // 600 x (1 - (74/75)^4) = 31.4
    for (std::size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GE(positions[i], positions[i - 1]);
        EXPECT_EQ(positions[i], std::floor(positions[i]));
    }
    // With 12 of the 75 ticks left, 600 x 0.16^4 = 0.39 pixels remain, and rounding already gives
    // 600.
    EXPECT_EQ(positions.back(), 600);
    // Rounding lets it arrive before the last of its 75 frames.
    EXPECT_LE(positions.size(), 76u);
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionUp"), QStringLiteral("tweenComplete") }));
}

TEST_F(GlideTest, ARedrawDuringAGlideJumpsToItsTargetAndCompletesOnce)
{
    view->tweenScrollYTo(700);
    world.frames(10);
    ASSERT_LT(view->scrollY(), 700);
    view->validateNow();
    EXPECT_EQ(view->scrollY(), 700);
    EXPECT_FALSE(view->isTweening());
    // The second redraw and the later frames must find no glide left, or tweenComplete would be
    // sent twice.
    view->validateNow();
    world.frames(100);
    EXPECT_EQ(view->scrollY(), 700);
    EXPECT_EQ(world.events.count(QStringLiteral("tweenComplete")), 1);
}

TEST_F(GlideTest, ASizeChangeDuringAGlideCompletesItAtTheNextFrame)
{
    view->tweenScrollYTo(700);
    world.frames(3);
    view->setHeight(500);
    world.nextFrame();
    EXPECT_EQ(view->scrollY(), 700);
    EXPECT_EQ(view->maxScroll(), 800);
    EXPECT_EQ(world.events.count(QStringLiteral("tweenComplete")), 1);
}

TEST_F(GlideTest, TweenScrollYToClampsAndNamesTheDirection)
{
    view->setScrollY(500);
    view->tweenScrollYTo(-300);
    world.frames(100);
    EXPECT_EQ(view->scrollY(), 0);
    view->tweenScrollYTo(5000);
    world.frames(100);
    EXPECT_EQ(view->scrollY(), 900);
    // Already at 900, so there is no distance to cover: no glide starts and no event is added.
    view->tweenScrollYTo(900);
    EXPECT_FALSE(view->isTweening());
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionDown"), QStringLiteral("tweenComplete"),
                                QStringLiteral("startScroll:directionUp"), QStringLiteral("tweenComplete") }));
}

TEST_F(GlideTest, TweenScrollYToDuringAGlideAddsWhatWasStillToTravel)
{
    view->tweenScrollYTo(400);
    world.frames(5);
    const double left = 400 - view->scrollY();
    ASSERT_GT(left, 0);
    view->tweenScrollYTo(100);
    world.frames(100);
    // After 5 frames the view stands at 79, so 321 pixels were left and the new end is 100 + 321 =
    // 421.
    EXPECT_EQ(view->scrollY(), 100 + left);
    EXPECT_EQ(world.events.count(QStringLiteral("tweenComplete")), 1);
}

TEST_F(GlideTest, TweenScrollYToDoesNothingWhenTheContentFits)
{
    auto small = world.place(400, { 100 });
    small->tweenScrollYTo(50);
    world.frames(100);
    EXPECT_EQ(small->scrollY(), 0);
    EXPECT_TRUE(world.events.isEmpty());
}

TEST_F(GlideTest, RemovalHoldsTheGlideUntilARedrawCompletesIt)
{
    view->tweenScrollYTo(800);
    world.frames(4);
    const double held = view->scrollY();
    world.screen->removeChild(view.get());
    world.frames(20);
    EXPECT_EQ(view->scrollY(), held);
    EXPECT_TRUE(view->isTweening());
    // Finishing does not need the stage: the view is still off it when the redraw jumps to the
    // target.
    view->refreshView(false);
    EXPECT_EQ(view->scrollY(), 800);
    EXPECT_EQ(world.events.count(QStringLiteral("tweenComplete")), 1);
}

TEST_F(GlideTest, DisposeCompletesTheGlideAndStopsListeningForPresses)
{
    view->tweenScrollYTo(800);
    world.frames(4);
    view->dispose();
    EXPECT_EQ(view->scrollY(), 800);
    EXPECT_EQ(world.events.count(QStringLiteral("tweenComplete")), 1);

    world.press(240, 300);
    world.dragThroughFrames({ 400, 500 });
    world.release(240, 500);
    world.frames(100);
    EXPECT_EQ(view->scrollY(), 800);
    EXPECT_FALSE(view->isDragging());
}

class SameDragAtEveryFrameRateTest : public ::testing::TestWithParam<double> { };

// The finger moves up at 0.6 px/ms (whole pixels at each of these frame rates)
// and lets go exactly one sampling interval after the last sample.
TEST_P(SameDragAtEveryFrameRateTest, GivesTheSameGlideInTheSameTime)
{
    const double fps = GetParam();
    ScrollerStage world(fps);
    // maxScroll is 4000 - 800 = 3200, so neither the drag nor the glide of 180 meets an end that
    // would cut it short.
    auto view = world.place(800, { 4000 });
    world.press(240, 700);
    const double pressedAt = world.now();
    int dragFrames = 0;
    while (dragFrames < 6) {
        const double nextFrameAt = world.loop.nextDueTime();
        world.move(240, 700 - 0.6 * (nextFrameAt - pressedAt));
        // At 60 frames a second a frame's move is 10 pixels, so the first is not yet a drag, while
        // at 24 it is 25. Counting drag frames instead of all frames keeps the speed samples in
        // step.
        if (view->isDragging())
            ++dragFrames;
        world.nextFrame();
    }
    // A scroll position, not a time.
    const double releasedAt = view->scrollY();
    // The next (odd) frame would take the next sample: release at its time, before it runs.
    world.clock.setNowMs(world.loop.nextDueTime());
    // The release is given at the press point, yet the expected glide is still 180 upward: its
    // speed comes from the drag's samples, not from this position.
    world.release(240, 700);

    const double glideStart = world.now();
    // NAN marks a value not read yet. If the glide ended before half a second it would stay so and
    // fail the EXPECT_NEAR below.
    double atHalfASecond = NAN;
    while (view->isTweening()) {
        world.nextFrame();
        // The 1e-6 absorbs rounding in summed frame times; without it the frame at 500 ms could be
        // passed over and the next one read.
        if (std::isnan(atHalfASecond) && world.now() - glideStart >= 500 - 1e-6)
            atHalfASecond = view->scrollY() - releasedAt;
    }
    const double glideTime = world.now() - glideStart;

    // 0.6 px/ms projected over 300 ms.
    EXPECT_EQ(view->scrollY() - releasedAt, 180);
    // Its frames span 1.25 s (to the nearest frame), and rounding to whole pixels may end it early.
    EXPECT_NEAR(view->tweenTotalCount() * world.framePeriod(), 1250, world.framePeriod() / 2 + 1e-6);
    EXPECT_LE(glideTime, view->tweenTotalCount() * world.framePeriod() + 1e-6);
    // 0.4 of the way through its time, a fourth-power ease-out has covered 87% of its distance.
    EXPECT_NEAR(atHalfASecond, 180 * (1 - std::pow(0.6, 4)), 1.5);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SameDragAtEveryFrameRateTest, ::testing::Values(24.0, 30.0, 60.0));

} // namespace
