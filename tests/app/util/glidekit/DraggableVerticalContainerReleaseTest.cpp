#include "util/glidekit/ScrollerStage.h"

#include <gtest/gtest.h>

namespace {

// At 25 frames per second the frames fall every 40 ms, so a release can come a
// whole number of milliseconds after the last speed sample with no frame between.
class ReleaseTest : public ::testing::Test {
protected:
    ScrollerStage world { 25 };

    // A 400-high view over 1300 pixels of content: maxScroll 900.
    std::shared_ptr<DraggableVerticalContainer> tallView() { return world.place(400, { 1300 }); }

    void runOutTheGlide() { world.frames(200); }
};

TEST_F(ReleaseTest, TwoPixelsPerMillisecondDownwardFromSevenHundredGlidesToOneHundred)
{
    auto view = tallView();
    ASSERT_EQ(view->maxScroll(), 900);
    view->setScrollY(700);
    world.press(240, 400);
    // Samples on drag frames 1, 3 and 5; the last one sees the finger 40 pixels lower.
    world.dragThroughFrames({ 340, 340, 360, 400, 400 });
    ASSERT_EQ(view->scrollY(), 700);
    world.waitMs(20);
    world.release(240, 400);

    EXPECT_TRUE(view->isTweening());
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), 100);
    EXPECT_FALSE(view->isTweening());
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionUp"), QStringLiteral("tweenComplete") }));
}

struct FlingCase {
    double startScrollY;
    std::vector<double> fingerYs; // pressed at 400; released 20 ms after the last frame
    double releasedAt;
    double expectedEnd;
};

class FlingPastAnEndTest : public ReleaseTest, public ::testing::WithParamInterface<FlingCase> { };

TEST_P(FlingPastAnEndTest, GlidesExactlyToThatEnd)
{
    const FlingCase c = GetParam();
    auto view = tallView();
    view->setScrollY(c.startScrollY);
    world.press(240, 400);
    world.dragThroughFrames(c.fingerYs);
    ASSERT_EQ(view->scrollY(), c.releasedAt);
    world.waitMs(20);
    world.release(240, 400);
    EXPECT_TRUE(view->isTweening());
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), c.expectedEnd);
    EXPECT_EQ(world.events.count(QStringLiteral("tweenComplete")), 1);
}

// Fast flings both ways, and slow ones from just short of (or past) an end.
INSTANTIATE_TEST_SUITE_P(Ends, FlingPastAnEndTest,
    ::testing::Values(FlingCase { 600, { 380, 300, 200 }, 800, 900 }, FlingCase { 300, { 420, 500, 600 }, 100, 0 },
        FlingCase { 880, { 388, 386, 384 }, 896, 900 }, FlingCase { 10, { 412, 414, 416 }, -6, 0 }));

TEST_F(ReleaseTest, ReleasingAfterASlowPullPastTheTopGlidesBackToZero)
{
    auto view = tallView();
    world.press(240, 300);
    // Creeps down to 50 pixels past the top, one pixel a frame, then waits.
    world.dragThroughFrames({ 312 });
    for (int y = 313; y <= 350; ++y)
        world.dragThroughFrames({ double(y) });
    world.frames(10);
    ASSERT_EQ(view->scrollY(), -50);
    world.release(240, 350);
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), 0);
    EXPECT_EQ(world.events.last(), QStringLiteral("tweenComplete"));
}

TEST_F(ReleaseTest, AFingerHeldStillMakesNoGlideAndTheDragStillCompletes)
{
    auto view = world.place({ .useScrollIndicator = true }, 480, 400, { 1300 });
    view->setScrollY(100);
    world.press(240, 400);
    // A fast move, then the finger rests: the latest speed sample (frame 3)
    // still holds the move, but the trail shows the stop.
    world.dragThroughFrames({ 380, 300, 300, 300 });
    ASSERT_EQ(view->scrollY(), 200);
    world.release(240, 300);

    EXPECT_FALSE(view->isTweening());
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionUp"), QStringLiteral("tweenComplete") }));
    const stage::Container& layers = *view;
    const auto indicator = layers.childAt(1);
    EXPECT_EQ(indicator->alpha(), 1);
    world.nextFrame();
    EXPECT_LT(indicator->alpha(), 1);
    EXPECT_GT(indicator->alpha(), 0);
    world.frames(20);
    EXPECT_LE(indicator->alpha(), 0);
    EXPECT_EQ(view->scrollY(), 200);
}

struct ShortGlideCase {
    double lastStep; // finger movement over the last sampling interval, 30 ms before the release
    bool glides;
    double end;
};

class ShortGlideTest : public ReleaseTest, public ::testing::WithParamInterface<ShortGlideCase> { };

TEST_P(ShortGlideTest, AGlideShorterThanTenPixelsAwayFromTheEndsIsNotMade)
{
    const ShortGlideCase c = GetParam();
    auto view = tallView();
    // Chosen so that the release comes at 520 whatever the last step.
    view->setScrollY(500 + c.lastStep);
    world.press(240, 400);
    world.dragThroughFrames({ 380, 380, 380 + c.lastStep });
    ASSERT_NEAR(view->scrollY(), 520, 1e-9);
    world.waitMs(30);
    world.release(240, 380 + c.lastStep);

    EXPECT_EQ(view->isTweening(), c.glides);
    runOutTheGlide();
    EXPECT_NEAR(view->scrollY(), c.end, 1e-9);
    EXPECT_EQ(world.events.last(), QStringLiteral("tweenComplete"));
}

// A step of 0.9 pixels in 30 ms projects 9 pixels of glide; 1 pixel projects 10.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortGlideTest,
    ::testing::Values(ShortGlideCase { 0.9, false, 520 }, ShortGlideCase { -0.9, false, 520 }, ShortGlideCase { 1, true, 510 },
        ShortGlideCase { -1, true, 530 }));

TEST_F(ReleaseTest, ATapLeavesTheContentWhereItIs)
{
    auto view = tallView();
    view->setScrollY(250);
    world.press(240, 400);
    world.frames(3);
    world.release(240, 404);
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), 250);
    EXPECT_FALSE(view->isDragging());
    // No drag began, so nothing completes.
    EXPECT_TRUE(world.events.isEmpty());
}

TEST_F(ReleaseTest, AReleaseInTheMillisecondOfTheLastSampleCountsItsMovementAsOneFrame)
{
    auto view = tallView();
    view->setScrollY(500);
    world.press(240, 400);
    // The third frame samples 40 pixels downward; the release comes at once.
    world.dragThroughFrames({ 380, 380, 420 });
    ASSERT_EQ(view->scrollY(), 480);
    world.release(240, 420);
    runOutTheGlide();
    // 40 pixels over one 40 ms frame: 1 px/ms, projected 300 pixels.
    EXPECT_EQ(view->scrollY(), 180);
}

TEST_F(ReleaseTest, APressDuringAGlideHoldsTheContentAndAReleaseWithoutDragStaysThere)
{
    auto view = tallView();
    view->tweenScrollYTo(800);
    world.frames(5);
    const double held = view->scrollY();
    ASSERT_GT(held, 0);
    world.press(240, 400);
    world.frames(5);
    EXPECT_EQ(view->scrollY(), held);
    world.release(240, 400);
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), held);
    EXPECT_FALSE(view->isTweening());
}

// The system takes the press away mid-drag: the drag ends there, without the
// fling a release at that speed would give, and the content stops following the pointer.
TEST_F(ReleaseTest, ACancelledDragStopsWhereItIsWithoutAFling)
{
    auto view = tallView();
    view->setScrollY(500);
    world.press(240, 400);
    world.dragThroughFrames({ 380, 340, 300 });
    ASSERT_EQ(view->scrollY(), 600);
    world.screen->pointerCancel();
    EXPECT_FALSE(view->isTweening());
    world.move(240, 100);
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), 600);
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionUp"), QStringLiteral("tweenComplete") }));
    // Nothing runs on: no frame is asked for by a drag that has ended.
    EXPECT_FALSE(view->hasEventListener(stage::Events::EnterFrame));
}

TEST_F(ReleaseTest, ACancelledPullPastTheTopGoesBackToIt)
{
    auto view = tallView();
    world.press(240, 300);
    world.dragThroughFrames({ 330, 360 });
    ASSERT_EQ(view->scrollY(), -60);
    world.screen->pointerCancel();
    runOutTheGlide();
    EXPECT_EQ(view->scrollY(), 0);
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionDown"), QStringLiteral("tweenComplete") }));
}

} // namespace
