/*
 * Feeds pointer presses and moves to a 1300-high block in a 400-high window and checks which
 * swipes and drag starts the container announces. The fixture places the container before a test
 * body runs, and the world logs its events as strings in order of arrival, so a test can compare
 * the whole log.
 */
#include "util/glidekit/ScrollerStage.h"

#include <gtest/gtest.h>

namespace {

class SwipeTest : public ::testing::Test {
protected:
    ScrollerStage world;
    // Comes after world, since members are initialised in order of declaration and this one calls
    // world.place().
    std::shared_ptr<DraggableVerticalContainer> view
        = world.place({ .dispatchHorizontalSwipeEvents = true }, 480, 400, { 1300 });
};

struct SwipeCase {
    double dx;
    double dy;
    const char* expected; // empty: no swipe
};

class SwipeMoveTest : public SwipeTest, public ::testing::WithParamInterface<SwipeCase> { };

TEST_P(SwipeMoveTest, AHorizontalMoveOverFortyPixelsThatBeatsTheVerticalIsReported)
{
    const SwipeCase c = GetParam();
    world.press(240, 200);
    world.move(240 + c.dx, 200 + c.dy);
    // A case with a large dy may also begin a vertical drag, which is not in question here.
    world.events.removeAll(QStringLiteral("startScroll:directionUp"));
    world.events.removeAll(QStringLiteral("startScroll:directionDown"));
    EXPECT_EQ(world.events, *c.expected ? QStringList { QString::fromLatin1(c.expected) } : QStringList {});
}

// Both limits are strict: 41 counts and 40 does not; 61 against 60 counts and 60 against 60 does
// not.
INSTANTIATE_TEST_SUITE_P(Moves, SwipeMoveTest,
    ::testing::Values(SwipeCase { 41, 0, "horizontalSwipeStart:right:0" }, SwipeCase { -41, 5, "horizontalSwipeStart:left:0" },
        SwipeCase { 40, 0, "" }, SwipeCase { -40, 0, "" }, SwipeCase { 60, 60, "" }, SwipeCase { 61, -60, "horizontalSwipeStart:right:0" }));

TEST_F(SwipeTest, EveryMoveIsReportedAgainUntilAVerticalDragBegins)
{
    world.press(240, 200);
    world.move(300, 205);
    world.move(320, 208);
    // This move also begins the vertical drag, and is reported along with it.
    world.move(340, 215);
    world.move(400, 215);
    EXPECT_EQ(world.events,
        QStringList({ QStringLiteral("horizontalSwipeStart:right:0"), QStringLiteral("horizontalSwipeStart:right:0"),
            QStringLiteral("startScroll:directionDown"), QStringLiteral("horizontalSwipeStart:right:0") }));
}

TEST_F(SwipeTest, ASwipeOverAHorizontalDragChildStopsVerticalScrolling)
{
    const auto strip = view->itemAt(0);
    view->setHorizontalDragChild(strip, true);
    // Marking the strip twice counts as once: the single call with false, below, undoes it and a
    // drag from 200 to 150 scrolls by 50.
    view->setHorizontalDragChild(strip, true);
    world.press(240, 200);
    world.move(300, 230);
    world.dragThroughFrames({ 100, 0 });
    world.release(240, 0);
    world.frames(100);
    EXPECT_EQ(view->scrollY(), 0);
    // Vertical scrolling stopped in the move that reported the swipe.
    EXPECT_EQ(world.events, QStringList({ QStringLiteral("startScroll:directionDown"), QStringLiteral("horizontalSwipeStart:right:0") }));

    view->setHorizontalDragChild(strip, false);
    world.press(240, 200);
    world.dragThroughFrames({ 150 });
    EXPECT_EQ(view->scrollY(), 50);
}

TEST_F(SwipeTest, SwipesAreNotReportedWhenTurnedOff)
{
    // Lies over the fixture's container, which does report swipes, and takes the input in its
    // place.
    auto quiet = world.place(400, { 1300 });
    world.press(240, 200);
    world.move(400, 200);
    EXPECT_TRUE(world.events.isEmpty());
    EXPECT_EQ(quiet->maxScroll(), 900);
}

} // namespace
