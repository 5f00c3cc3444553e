/*
 * Drives a scrolling view with simulated presses, moves and frames, and checks when a drag starts,
 * how the content follows and what callers may do with the layers. A test places a view on the
 * ScrollerStage, feeds it finger positions frame by frame, then reads the scroll position, the
 * dragging flag and the events gathered in world.events. Finger and scroll run opposite ways:
 * moving the finger up raises scrollY. The dragging flag outlives the release and is cleared by
 * the next press.
 */
#include "util/glidekit/ScrollerStage.h"

#include "stage/events/PointerEvent.h"

#include <gtest/gtest.h>

namespace {

class DragTest : public ::testing::Test {
protected:
    ScrollerStage world;
};

TEST_F(DragTest, ContentThatFitsNeverDragsAndTapsReachIt)
{
    auto view = world.place(400, { 150, 150 });
    EXPECT_EQ(view->maxScroll(), 0);
    int taps = 0;
    auto tapListener = view->itemAt(1)->on(stage::Events::Tap, [&](stage::Event&) { ++taps; });

    world.press(240, 200);
    world.dragThroughFrames({ 150, 60, 10 });
    world.release(240, 200);
    world.frames(10);

    EXPECT_EQ(view->scrollY(), 0);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(world.events.isEmpty());
    // The finger went far and came back: the runtime counts that press as a drag, not a tap.
    EXPECT_EQ(taps, 0);
    // A press whose finger stays within the tap slop taps.
    world.press(240, 200);
    world.dragThroughFrames({ 195 });
    world.release(240, 195);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(taps, 1);
}

struct ThresholdCase {
    double moveBy;
    bool drags;
    // Read only when drags is true; otherwise the test expects no event.
    const char* startScroll;
};

class DragThresholdTest : public DragTest, public ::testing::WithParamInterface<ThresholdCase> { };

TEST_P(DragThresholdTest, AVerticalMoveMustExceedTenPixels)
{
    const ThresholdCase c = GetParam();
    auto view = world.place(400, { 1300 });
    view->setScrollY(300);
    world.press(240, 200);
    world.move(240, 200 + c.moveBy);
    world.nextFrame();

    EXPECT_EQ(view->isDragging(), c.drags);
    // A move of 11 down from 300 gives 289: once the threshold is passed the whole move counts,
    // not just the part beyond it.
    EXPECT_EQ(view->scrollY(), c.drags ? 300 - c.moveBy : 300);
    EXPECT_EQ(world.events, c.drags ? QStringList { QString::fromLatin1(c.startScroll) } : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(Moves, DragThresholdTest,
    ::testing::Values(ThresholdCase { 10, false, "" }, ThresholdCase { -10, false, "" }, ThresholdCase { 11, true, "startScroll:directionDown" },
        ThresholdCase { -11, true, "startScroll:directionUp" }));

TEST_F(DragTest, TheContentFollowsTheFingerPastEitherEnd)
{
    auto view = world.place(400, { 1300 });
    world.press(240, 300);
    world.dragThroughFrames({ 340, 380 });
    // The finger is 80 below the press, so 0 - 80. A drag is not held to the range 0 to 900.
    EXPECT_EQ(view->scrollY(), -80);
    world.dragThroughFrames({ -700 });
    // 300 - (-700) = 1000, which is 100 past the maxScroll of 900.
    EXPECT_EQ(view->scrollY(), 1000);
    // The window moves; the content layer and its items stay put.
    EXPECT_EQ(view->itemContainer()->y(), 0);
    EXPECT_EQ(view->itemAt(0)->y(), 0);
    EXPECT_EQ(view->itemContainer()->scrollRect(), QRectF(0, 1000, 480, 400));
}

TEST_F(DragTest, TheReleaseEndingADragStillFlagsItForTapHandlers)
{
    auto view = world.place(400, { 1300 });
    bool draggingSeenByTap = false;
    int taps = 0;
    auto tapListener = view->itemAt(0)->on(stage::Events::Tap, [&](stage::Event&) {
        ++taps;
        draggingSeenByTap = view->isDragging();
    });
    // Past the container's 10 pixels but within the runtime's tap slop (10⅔ on this screen):
    // the release taps, and the tap handler learns that a drag has begun.
    world.press(240, 300);
    world.dragThroughFrames({ 289.5 });
    world.release(240, 289.5);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(draggingSeenByTap);
    EXPECT_TRUE(view->isDragging());
    // A longer drag is no tap at all.
    world.frames(100);
    world.press(240, 300);
    world.dragThroughFrames({ 250, 200 });
    world.release(240, 200);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(view->isDragging());

    world.frames(100);
    world.press(240, 300);
    // The press clears the flag before the release comes, so the tap handler run by that release
    // reads false.
    EXPECT_FALSE(view->isDragging());
    world.release(240, 300);
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(draggingSeenByTap);
}

TEST_F(DragTest, TheBackgroundTakesPressesWhereThereIsNoContentEvenWhenTransparent)
{
    auto view = world.place({ .verticalGap = 1, .backgroundOpacity = 0 }, 480, 400, { 1300 });
    // A narrow column of content, so most of the view is bare background.
    view->itemAt(0)->setScaleX(0.25);
    // Scaled to a quarter, the item does not reach x 400, so the hit has to come from the view
    // itself, although its background is fully transparent.
    EXPECT_EQ(world.screen->hitTarget(QPointF(400, 200)), view.get());

    world.press(400, 200);
    world.dragThroughFrames({ 150 });
    EXPECT_EQ(view->scrollY(), 50);
}

TEST_F(DragTest, StopVerticalScrollingForgetsThePress)
{
    auto view = world.place(400, { 1300 });
    world.press(240, 300);
    world.dragThroughFrames({ 250 });
    ASSERT_EQ(view->scrollY(), 50);
    view->stopVerticalScrolling();
    // The finger is still down, but its press is forgotten: these moves neither scroll nor start a
    // new drag, and the release adds no tweenComplete.
    world.dragThroughFrames({ 100, 0 });
    world.release(240, 0);
    world.frames(100);
    EXPECT_EQ(view->scrollY(), 50);
    EXPECT_EQ(world.events, QStringList { QStringLiteral("startScroll:directionUp") });
}

TEST_F(DragTest, ContentOperationsActOnTheContentLayer)
{
    auto view = world.place(400, { 100, 200 });
    auto extra = ScrollerStage::block(50);
    extra->setName(QStringLiteral("extra"));
    view->addItemAt(extra, 0);
    EXPECT_EQ(view->item<stage::Sprite>(u"extra"), extra);
    EXPECT_EQ(view->itemIndex(extra.get()), 0);
    EXPECT_EQ(view->numItems(), 3);
    EXPECT_EQ(extra->parent(), view->itemContainer().get());
    EXPECT_TRUE(view->contentContains(extra.get()));

    // The order is now 100, 200, extra, so removeItemAt(0) takes the 100-high item and the
    // 200-high one is left at the end.
    view->setItemIndex(extra.get(), 2);
    EXPECT_EQ(view->itemAt(2), extra);
    EXPECT_EQ(view->removeItemAt(0)->parent(), nullptr);
    EXPECT_EQ(view->removeItem(extra.get()), extra);
    EXPECT_EQ(view->numItems(), 1);

    // The layers themselves cannot be taken off or moved into the content.
    EXPECT_EQ(view->removeItem(view->itemContainer().get()), nullptr);
    // A refusal is reported as a null pointer and leaves the layer under its old parent.
    EXPECT_EQ(view->addItem(view->itemContainer()), nullptr);
    EXPECT_EQ(view->itemContainer()->parent(), view.get());
}

TEST_F(DragTest, TheIndicatorCannotBeMovedIntoTheContent)
{
    auto view = world.place({ .useScrollIndicator = true }, 480, 400, { 1300 });
    // numItems and itemAt look inside the content layer. The view's own children, content layer
    // first and indicator second, are read through the Container base.
    const stage::Container& layers = *view;
    ASSERT_EQ(layers.numChildren(), 2);
    const auto indicator = layers.childAt(1);
    EXPECT_EQ(view->addItem(indicator), nullptr);
    EXPECT_EQ(view->removeItem(indicator.get()), nullptr);
    EXPECT_EQ(indicator->parent(), view.get());
    EXPECT_EQ(layers.childAt(0), view->itemContainer());
}

} // namespace
