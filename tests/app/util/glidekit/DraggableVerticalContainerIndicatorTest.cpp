/*
 * Checks the scroll indicator that a view adds as its second child when its content overflows:
 * where it stands, how high it is and when it shows. The tests build a view with withIndicator,
 * fetch the bar with indicatorOf, then drag, glide, redraw or remove the view. The bar has full
 * alpha during drags and glides, fades after a glide, and is hidden at once by a redraw or by
 * removal from the stage.
 */
#include "app/util/glidekit/controls/ScrollIndicatorVertical.h"
#include "util/glidekit/ScrollerStage.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<DraggableVerticalContainer> withIndicator(double topPadding = 0, double bottomPadding = 0)
{
    return std::make_shared<DraggableVerticalContainer>(
        DraggableVerticalContainer::Settings {
            .scrollIndicatorTopPadding = topPadding, .scrollIndicatorBottomPadding = bottomPadding, .useScrollIndicator = true });
}

std::shared_ptr<ScrollIndicatorVertical> indicatorOf(const DraggableVerticalContainer& view)
{
    const stage::Container& layers = view;
    // The cast gives null when the second child is not an indicator.
    return std::dynamic_pointer_cast<ScrollIndicatorVertical>(layers.childAt(1));
}

struct IndicatorCase {
    double topPadding;
    double bottomPadding;
    double contentHeight;
    double scrollY;
    double expectedY;
    double expectedHeight;
};

class IndicatorPositionTest : public ::testing::TestWithParam<IndicatorCase> {
protected:
    ScrollerStage world;
};

// A 200-high view; the scroll position is reached by dragging 20 pixels down.
TEST_P(IndicatorPositionTest, FollowsTheScrollPositionAndShrinksPastTheEnds)
{
    const IndicatorCase c = GetParam();
    auto view = world.place(withIndicator(c.topPadding, c.bottomPadding), 480, 200, { c.contentHeight });
    auto indicator = indicatorOf(*view);
    ASSERT_TRUE(indicator);
    // The drag takes the extra 20 off again. setScrollY has to accept positions out of range here:
    // the case for 700 sets 720 where maxScroll is 600.
    view->setScrollY(c.scrollY + 20);
    world.press(240, 100);
    world.dragThroughFrames({ 120 });
    ASSERT_EQ(view->scrollY(), c.scrollY);

    EXPECT_EQ(indicator->x(), 460);
    // In range, y is the top padding plus the scrolled share of the travel: 10 + 300 / 600 x 134 =
    // 77. Past the bottom, the bar's lower edge stays at the track's end: 10 + 170 - 26 = 154.
    EXPECT_EQ(indicator->y(), c.expectedY);
    // The height is the track squared over the content height: 200 x 200 / 800 = 50, and 170 x 170
    // / 800 = 36.1 gives 36. Pixels scrolled past an end come off it, so -20 leaves 30, but never
    // less than 10.
    EXPECT_EQ(indicator->height(), c.expectedHeight);
    EXPECT_EQ(indicator->alpha(), 1);
}

INSTANTIATE_TEST_SUITE_P(Positions, IndicatorPositionTest,
    ::testing::Values(
        // Content bottom 800: 50 high, travel 150, maxScroll 600.
        IndicatorCase { 0, 0, 800, 0, 0, 50 }, IndicatorCase { 0, 0, 800, 300, 75, 50 }, IndicatorCase { 0, 0, 800, 150, 38, 50 },
        IndicatorCase { 0, 0, 800, 600, 150, 50 }, IndicatorCase { 0, 0, 800, -20, 0, 30 }, IndicatorCase { 0, 0, 800, -100, 0, 10 },
        IndicatorCase { 0, 0, 800, 620, 170, 30 }, IndicatorCase { 0, 0, 800, 700, 190, 10 },
        // Track 170 between the paddings: 36 high, travel 134.
        IndicatorCase { 10, 20, 800, 300, 77, 36 }, IndicatorCase { 10, 20, 800, -5, 10, 31 }, IndicatorCase { 10, 20, 800, 610, 154, 26 },
        // Very long content: never shorter than 10.
        IndicatorCase { 0, 0, 100000, 0, 0, 10 }));

class IndicatorTest : public ::testing::Test {
protected:
    ScrollerStage world;
};

TEST_F(IndicatorTest, ItIsMadeOnlyForOverflowingContentAndTakesNoPointerInput)
{
    auto fitting = world.place(withIndicator(), 480, 200, { 150 });
    const stage::Container& fittingLayers = *fitting;
    EXPECT_EQ(fittingLayers.numChildren(), 1);

    auto view = world.place(withIndicator(), 480, 200, { 800 });
    auto indicator = indicatorOf(*view);
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->alpha(), 0);
    EXPECT_FALSE(indicator->mouseEnabled());
    // The point lies where the bar stands, right of x 460 and in the top 50 pixels, yet the item
    // takes the hit.
    EXPECT_EQ(world.screen->hitTarget(QPointF(465, 20)), view->itemAt(0).get());
}

TEST_F(IndicatorTest, ContentThatShrinksToFitTakesTheIndicatorOff)
{
    auto view = world.place(withIndicator(), 480, 200, { 800 });
    auto indicator = indicatorOf(*view);
    // 800 x 0.1 = 80, which fits the view's 200, so the refresh takes the bar off.
    view->itemAt(0)->setScaleY(0.1);
    view->refreshView(false);
    EXPECT_EQ(view->maxScroll(), 0);
    EXPECT_EQ(indicator->parent(), nullptr);
}

TEST_F(IndicatorTest, RefreshAndRemovalHideIt)
{
    auto view = world.place(withIndicator(), 480, 200, { 800 });
    auto indicator = indicatorOf(*view);
    world.press(240, 100);
    world.dragThroughFrames({ 50 });
    ASSERT_EQ(indicator->alpha(), 1);
    view->refreshView(false);
    EXPECT_EQ(indicator->alpha(), 0);

    view->tweenScrollYTo(500);
    ASSERT_EQ(indicator->alpha(), 1);
    world.screen->removeChild(view.get());
    EXPECT_EQ(indicator->alpha(), 0);
}

TEST_F(IndicatorTest, FadesOverThreeTenthsOfASecondAfterAGlide)
{
    auto view = world.place(withIndicator(), 480, 200, { 800 });
    auto indicator = indicatorOf(*view);
    view->tweenScrollYTo(300);
    while (view->isTweening())
        world.nextFrame();
    EXPECT_EQ(indicator->alpha(), 1);
    // 1 / (0.3 x 60) per frame: 18 frames.
    world.frames(17);
    // After 17 frames 1 - 17/18 = 0.056 is left.
    EXPECT_GT(indicator->alpha(), 0);
    world.frames(1);
    // Taking 1/18 away 18 times in floating point need not end at exactly zero, hence the
    // tolerance.
    EXPECT_LE(indicator->alpha(), 1e-9);
}

} // namespace
