/*
 * Checks how the container lays out, scrolls and paints its content, and when it tells that its
 * window moved. The layout tests fill a container on the stage, call refreshView() to stack the
 * items anew, and read back item positions, scrollY() or maxScroll(). Two tests render the stage
 * into an image and sample pixels, since clipping and opacity show only there.
 */
#include "util/glidekit/ScrollerStage.h"

#include "stage/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

class ViewTest : public ::testing::Test {
protected:
    ScrollerStage world;
};

TEST_F(ViewTest, RefreshStacksTheItemsWithTheGapBelowTheTopOffset)
{
    auto view = std::make_shared<DraggableVerticalContainer>(
        DraggableVerticalContainer::Settings { .verticalGap = 5, .itemYOffsetTop = 40, .itemYOffsetBottom = 30 });
    world.place(view, 480, 400, { 100, 250, 75 });
    // The first item starts at the top offset; the second at 40 + 100 + 5 = 145, the third at 145
    // + 250 + 5 = 400.
    EXPECT_EQ(view->itemAt(0)->y(), 40);
    EXPECT_EQ(view->itemAt(1)->y(), 145);
    EXPECT_EQ(view->itemAt(2)->y(), 400);
    // Bottom 475 in a 400-high view, plus the extra range below.
    EXPECT_EQ(view->maxScroll(), 105);

    // A new order moves nothing until the refresh. The 75-high item now leads, so the next starts
    // at 40 + 75 + 5 = 120.
    view->setItemIndex(view->itemAt(2).get(), 0);
    view->refreshView(true);
    EXPECT_EQ(view->itemAt(1)->y(), 120);
}

TEST_F(ViewTest, ANestedControlStacksByItsLogicalHeight)
{
    auto view = world.place(400, { 100 });
    auto inner = std::make_shared<DraggableVerticalContainer>();
    // The set height, 250, counts and not the 900 of the child inside, so the item after it starts
    // at 100 + 250.
    inner->setHeight(250);
    inner->addChild(ScrollerStage::block(900));
    view->addItem(inner);
    view->addItem(ScrollerStage::block(100));
    view->refreshView(true);
    EXPECT_EQ(view->itemAt(2)->y(), 350);
}

// Content drawn from below its own origin (a column whose first part is set in
// from its top): the scroll reaches the end of the drawing, not y plus height.
TEST_F(ViewTest, TheLastItemScrollsToWhereItsDrawingEnds)
{
    auto view = world.place(400, {});
    auto column = std::make_shared<stage::Sprite>();
    auto part = column->addChild(ScrollerStage::block(1300));
    part->setY(30);
    view->addItem(column);
    view->refreshView(true);
    EXPECT_EQ(view->maxScroll(), 1330 - 400);
    view->setScrollY(view->maxScroll());
    // In stage coordinates the part ends at 30 + 1300 - 930 = 400, the foot of the window.
    EXPECT_EQ(part->getBounds(nullptr).bottom(), 400);
}

struct RefreshCase {
    double scrollBefore;
    double contentAfter;
    bool reset;
    double scrollAfter;
};

class RefreshViewTest : public ViewTest, public ::testing::WithParamInterface<RefreshCase> { };

TEST_P(RefreshViewTest, KeepsOrResetsTheScrollPosition)
{
    const RefreshCase c = GetParam();
    auto view = world.place(400, { 1300 });
    view->setScrollY(c.scrollBefore);
    // Scaling changes the block's height without replacing the item: 600 / 1300 makes it 600 high.
    view->itemAt(0)->setScaleY(c.contentAfter / 1300);
    view->refreshView(c.reset);
    EXPECT_EQ(view->scrollY(), c.scrollAfter);
    EXPECT_EQ(view->itemContainer()->scrollRect(), QRectF(0, c.scrollAfter, 480, 400));
}

// Without a reset the position is kept as far as the content allows: 600 high leaves a range of
// 200, and 300 fits the window, so 0. A pull past the top, -30, is not corrected.
INSTANTIATE_TEST_SUITE_P(Cases, RefreshViewTest,
    ::testing::Values(RefreshCase { 300, 1300, true, 0 }, RefreshCase { 300, 1300, false, 300 }, RefreshCase { 300, 600, false, 200 },
        RefreshCase { 300, 300, false, 0 }, RefreshCase { -30, 1300, false, -30 }));

TEST_F(ViewTest, TheWindowShowsTheScrolledContentOnScreen)
{
    auto view = std::make_shared<DraggableVerticalContainer>();
    world.screen->addChild(view);
    view->setWidth(480);
    view->setHeight(300);
    view->addItem(ScrollerStage::block(200, 0xFF0000));
    view->addItem(ScrollerStage::block(400, 0x0000FF));
    view->refreshView(true);
    view->setScrollY(250);

    stage::Renderer renderer;
    QImage frame;
    renderer.renderIfDirty(*world.screen, frame);
    // Scrolled by 250, the red block (0 to 200) is gone, and both samples, at content 260 and 540,
    // fall in the blue one (200 to 600).
    EXPECT_EQ(frame.pixelColor(240, 10), QColor(0, 0, 255));
    EXPECT_EQ(frame.pixelColor(240, 290), QColor(0, 0, 255));
    // Below the view: the stage, not the rest of the content.
    EXPECT_EQ(frame.pixelColor(240, 310), QColor(255, 255, 255));
}

TEST_F(ViewTest, TheBackgroundFillsTheViewInItsColourAndOpacity)
{
    auto view = world.place({ .backgroundColor = 0x005691, .backgroundOpacity = 0.5 }, 300, 200, {});
    stage::Renderer renderer;
    QImage frame;
    renderer.renderIfDirty(*world.screen, frame);
    const QColor inside = frame.pixelColor(150, 100);
    // Half opacity over the white stage gives the mean of the two colours; the tolerance of 2
    // absorbs rounding.
    EXPECT_NEAR(inside.red(), (0x00 + 255) / 2, 2);
    EXPECT_NEAR(inside.green(), (0x56 + 255) / 2, 2);
    EXPECT_NEAR(inside.blue(), (0x91 + 255) / 2, 2);
    EXPECT_EQ(frame.pixelColor(310, 100), QColor(255, 255, 255));
    EXPECT_EQ(view->maxScroll(), 0);
}

} // namespace

// Screens that show only what is in view follow the window by this event.
TEST_F(ViewTest, EveryMoveOfTheWindowIsToldOnceAndOnlyAMove)
{
    auto view = world.place(400, { 1300 });
    std::vector<double> told;
    auto listening = view->on<ScrollEvent>(ScrollEvent::SCROLL, [&](ScrollEvent&) { told.push_back(view->scrollY()); });
    view->setScrollY(100);
    // Neither the same position again nor a refresh that keeps it is a move, so the log stays at
    // one entry.
    view->setScrollY(100);
    view->refreshView(false);
    EXPECT_EQ(told, std::vector<double> { 100 });
    view->refreshView(true);
    EXPECT_EQ(told, (std::vector<double> { 100, 0 }));

    // A drag moves it on its frames, and the glide after it on its own.
    told.clear();
    world.press(240, 380);
    world.dragThroughFrames({ 360, 340, 300, 260 });
    world.release(240, 260);
    world.frames(90);
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.back(), view->scrollY());
    // Two equal neighbours would mean an event sent without a move.
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_NE(told[i], told[i - 1]);
}
