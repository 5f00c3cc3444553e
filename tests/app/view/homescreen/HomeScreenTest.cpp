/*
 * Builds a whole app through HomeApp, moves its clock by hand and plays presses, swipes and taps
 * on it, then checks the home screen's page order, slides, bubble turns, dots and reactions to a
 * saved profile. HomeApp gathers swipe events in `swipes` and screen requests in `requests` as
 * text; a test clears a list when the next check should see new entries alone. Waits are in
 * milliseconds, and results depend on them: a slide is over within 350, and a page that has come
 * to rest pauses 1000, turns in 400, shows its back for 2500 and turns back in 400. Tests that
 * swipe or tap first wait at least 600 for the screen to arrive.
 */
#include "HomeApp.h"

#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "app/view/homescreen/CarouselStepsIndicator.h"
#include "app/view/menu/Menu.h"
#include "stage/text/TextField.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// These ids are also text on screen: the hour test compares the page title with the id itself.
const QString PLAY = MomentType::PLAY_TIME;
const QString FRESH = MomentType::FRESH_AIR;
const QString BATH = MomentType::BATH_TIME;
const QString QUIET = MomentType::QUIET_TIME;
const QString ALL = MomentType::ANY_TIME;

const QDate DAY(2026, 12, 23);

// One moment of the day and the five page ids expected at that moment, first page first.
struct HourCase {
    QTime time;
    QStringList order;
};

// Googletest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const HourCase& c, std::ostream* os)
{
    *os << c.time.toString().toStdString();
}

class HomeHourTest : public ::testing::TestWithParam<HourCase> { };

// The expected lists come from the model in a fixed order, and the id's place in that order picks
// the list, whichever page it is on. At 12:00 the first page is FRESH, which is at index 1 of the
// defaults, so page 0 must hold the list at index 1.
TEST_P(HomeHourTest, TheMomentOfTheHourComesFirstAndEachPageGetsItsMomentsList)
{
    // The clock starts BUILT_AT_MS early so that it reads the case's time when the screen is
    // built. The cast comes before the minus sign so that the negation is done on a signed 64-bit
    // number.
    const HourCase& c = GetParam();
    // The hour is read when the screen is built, as the splash ends.
    HomeApp app(QDateTime(DAY, c.time).addMSecs(-static_cast<qint64>(HomeApp::BUILT_AT_MS)));
    HomeScreen* home = app.home();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->momentIdArray(), c.order);

    const auto gathered = DataModel::gatherActivitiesForAgeGroup(AgeGroup::ZERO_TO_THREE_MONTHS);
    const QStringList defaults { PLAY, FRESH, BATH, QUIET };
    ASSERT_EQ(home->momentViewRef().size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        // indexOf gives -1 for an id it doesn't find, which the cast would turn into a huge index.
        // The first four ids of each case are all in the defaults, so that can't happen here.
        const ActivityDataList& expected = (*gathered)[static_cast<std::size_t>(defaults.indexOf(c.order[i]))];
        // Two empty lists would compare equal and prove nothing, so each group must have
        // activities.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(home->data()[i], expected) << i;
        EXPECT_EQ(home->momentViewRef()[i]->id(), c.order[i]);
        EXPECT_EQ(home->momentViewRef()[i]->data(), expected) << i;
    }
    // The last page stands for all activities and so carries no list of its own.
    EXPECT_EQ(home->momentViewRef()[4]->id(), ALL);
    EXPECT_FALSE(home->momentViewRef()[4]->data());

    auto title = home->currentAsset()->find<stage::TextField>(u"momentTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), c.order[0]);
}

// Each change of hour is tested on both sides: 8, 12, 14, 16 and 18 o'clock belong to the band
// they open. The band's moment moves to the front and the others keep the order play, fresh air,
// bath, quiet. At 16:00 BATH leaves third place for first, which gives BATH, PLAY, FRESH, QUIET.
INSTANTIATE_TEST_SUITE_P(EveryBoundary, HomeHourTest,
    ::testing::Values(HourCase { QTime(0, 0), { QUIET, PLAY, FRESH, BATH, ALL } },
        HourCase { QTime(7, 59, 59), { QUIET, PLAY, FRESH, BATH, ALL } },
        HourCase { QTime(8, 0), { PLAY, FRESH, BATH, QUIET, ALL } },
        HourCase { QTime(11, 59), { PLAY, FRESH, BATH, QUIET, ALL } },
        HourCase { QTime(12, 0), { FRESH, PLAY, BATH, QUIET, ALL } },
        HourCase { QTime(13, 59), { FRESH, PLAY, BATH, QUIET, ALL } },
        HourCase { QTime(14, 0), { PLAY, FRESH, BATH, QUIET, ALL } },
        HourCase { QTime(15, 59), { PLAY, FRESH, BATH, QUIET, ALL } },
        HourCase { QTime(16, 0), { BATH, PLAY, FRESH, QUIET, ALL } },
        HourCase { QTime(17, 59), { BATH, PLAY, FRESH, QUIET, ALL } },
        HourCase { QTime(18, 0), { QUIET, PLAY, FRESH, BATH, ALL } },
        HourCase { QTime(23, 59), { QUIET, PLAY, FRESH, BATH, ALL } }));

// The marker sits in the dot of the page on screen.
int markedDot(const HomeScreen& home)
{
    // The answer is read from the display tree, by asking which dot is the marker's parent, so it
    // tells where the marker really hangs and not what an index claims.
    const auto& steps = home.carouselStepsIndicator()->steps();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (home.carouselStepsIndicator()->stepOnAsset()->parent() == steps[i].get())
            return static_cast<int>(i);
    // No dot holds the marker. Tests that expect 0 or more then fail with a clear number.
    return -1;
}

class HomeSwipeTest : public ::testing::TestWithParam<QSize> { };

// The limit is not scaled with the screen: 200 is refused and 201 accepted at width 480 and
// equally at width 720, where a design pixel is 1.5 screen pixels.
TEST_P(HomeSwipeTest, OnlyReleasesMoreThanTwoHundredScreenPixelsAwaySlideThePages)
{
    HomeApp app(QDateTime(DAY, QTime(9, 30)), GetParam());
    HomeScreen* home = app.home();
    app.wait(600);

    app.swipe(-200);
    EXPECT_TRUE(app.swipes.isEmpty());
    EXPECT_FALSE(home->isSwipping());

    // The start is logged on release, before the clock moves. The number in the text is the page
    // the slide leads to, not the one it leaves.
    app.swipe(-201);
    EXPECT_EQ(app.swipes, QStringList { "start left 1" });
    EXPECT_TRUE(home->isSwipping());
    // Half-way through the slide the old page is already left of 0 and the new one still right of
    // it, exactly one page width apart. The marker stays on the old dot until the slide ends.
    app.wait(150);
    const auto& views = home->momentViewRef();
    EXPECT_LT(views[0]->x(), 0);
    EXPECT_GT(views[1]->x(), 0);
    EXPECT_NEAR(views[1]->x() - views[0]->x(), views[0]->width(), 0.01);
    EXPECT_EQ(markedDot(*home), 0);
    // 350 ms have now passed since the release, so the end is logged and the new page rests at 0.
    app.wait(200);
    EXPECT_EQ(app.swipes, (QStringList { "start left 1", "end left 1" }));
    EXPECT_FALSE(home->isSwipping());
    EXPECT_EQ(home->currentAsset(), views[1]);
    EXPECT_EQ(views[1]->x(), 0);
    EXPECT_EQ(markedDot(*home), 1);
    // The page that left is off the display but keeps what it built.
    ASSERT_EQ(views[1]->parent()->numChildren(), 1);
    EXPECT_FALSE(views[0]->parent());
    EXPECT_GT(views[0]->numChildren(), 0);

    // The way back has the same limit, with the sign turned round.
    app.swipes.clear();
    app.swipe(200);
    EXPECT_TRUE(app.swipes.isEmpty());
    app.swipe(201);
    app.wait(350);
    EXPECT_EQ(app.swipes, (QStringList { "start right 0", "end right 0" }));
    EXPECT_EQ(home->assetIndex(), 0);
    EXPECT_EQ(home->currentAsset(), views[0]);
    EXPECT_EQ(markedDot(*home), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeSwipeTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)));

// A refused swipe is dropped, not kept for later, so it leaves no entry in the log.
TEST(HomeCarousel, RefusesSwipesPastEitherEndAndDuringASlide)
{
    HomeApp app;
    HomeScreen* home = app.home();
    app.wait(600);
    app.swipe(300);
    EXPECT_TRUE(app.swipes.isEmpty());

    app.swipe(-300);
    app.wait(100);
    app.swipe(-300); // still sliding
    // 100 and 250 make the 350 ms of a single slide. Had the second swipe been queued, another
    // start would be logged and the index would move on.
    app.wait(250);
    EXPECT_EQ(app.swipes, (QStringList { "start left 1", "end left 1" }));
    EXPECT_EQ(home->assetIndex(), 1);

    // Each slide must finish before the next swipe, or that swipe would be refused and the page
    // count would fall behind.
    for (int page = 2; page <= 4; ++page) {
        app.swipe(-300);
        app.wait(350);
    }
    EXPECT_EQ(home->assetIndex(), 4);
    EXPECT_EQ(markedDot(*home), 4);
    app.swipes.clear();
    app.swipe(-300);
    app.wait(350);
    EXPECT_TRUE(app.swipes.isEmpty());
    EXPECT_EQ(home->currentAsset()->id(), ALL);
}

// The taps follow the bubble's timetable, counted from the start: at 600 the front shows, at 1300
// the turn that began at 1000 is under way, at 1500 the back rests, and at 4500 the static bubble
// has replaced it. The same point is tapped each time, so the answer depends on the face alone.
TEST(HomeCarousel, BubbleTapsOpenNothingUntilTheFirstTurnShowsTheBackFace)
{
    HomeApp app;
    app.wait(600);
    app.tap(app.bubbleCentre()); // the card's front
    app.wait(700);               // mid-turn
    app.tap(app.bubbleCentre());
    EXPECT_TRUE(app.requests.isEmpty());

    app.wait(200); // the back face rests
    app.tap(app.bubbleCentre());
    EXPECT_EQ(app.requests, QStringList { "activity_list play time" });
    app.wait(3000); // turned back: the static bubble
    ASSERT_TRUE(app.home()->currentAsset()->bubble()->parent());
    app.tap(app.bubbleCentre());
    EXPECT_EQ(app.requests, (QStringList { "activity_list play time", "activity_list play time" }));
}

// At 17:00 the order is BATH, PLAY, FRESH, QUIET, ALL, so one swipe to the left brings play time.
// Starting from another hour than the morning shows that a tap follows the page's id and not its
// position.
TEST(HomeCarousel, BubbleTapsOpenThePagesMomentOrAllActivitiesOnTheFifth)
{
    HomeApp app(QDateTime(DAY, QTime(17, 0)));
    app.wait(600);
    app.swipe(-300);
    // The slide, then 1500 for the pause of 1000 and the turn of 400, which leaves the back face
    // resting when the tap comes.
    app.wait(350 + 1500);
    app.tap(app.bubbleCentre());
    EXPECT_EQ(app.requests, QStringList { "activity_list play time" });

    for (int page = 2; page <= 4; ++page) {
        app.swipe(-300);
        app.wait(350);
    }
    app.wait(1500);
    app.requests.clear();
    app.tap(app.bubbleCentre());
    EXPECT_EQ(app.requests, QStringList { "activity_all" });
}

TEST(HomeCarousel, ASwipeThatStartsAndEndsOnTheBackFaceOpensNoList)
{
    HomeApp app;
    app.wait(600 + 900); // the back face rests, one target from edge to edge
    const QPointF centre = app.bubbleCentre();
    // The two points are 220 pixels apart, enough for a swipe, yet both lie on the same back face.
    // Press and release on one object could also pass for a tap, and that must not open a list.
    app.surface().pointerPress(centre + QPointF(110, 0));
    app.surface().pointerRelease(centre - QPointF(110, 0));
    EXPECT_EQ(app.swipes, QStringList { "start left 1" });
    EXPECT_TRUE(app.requests.isEmpty());
}

// The top bar lies under the finger at the start and the end of a swipe: the
// swipe changes the moment, and the bar, tapped by nobody, stays folded.
TEST(HomeCarousel, ASwipeAcrossTheTopBarChangesTheMomentWithoutOpeningTheMenu)
{
    HomeApp app;
    app.wait(600);
    const auto& menu = app.app.viewController()->menu();
    ASSERT_TRUE(menu);
    // Half of the bar's 70 design pixels, which is right for a screen at scale 1.
    const double barMiddle = 35;
    // Makes sure that both ends of the gesture really lie on the menu, or the test would pass for
    // the wrong reason. The hit object may be a part deep inside the menu, so the loop climbs its
    // parents until it meets the menu or runs out.
    for (const double x : { app.width() - 20, app.width() - 320 }) {
        const stage::DisplayObject* under = app.surface().hitTarget({ x, barMiddle });
        while (under && under != menu.get())
            under = under->parent();
        ASSERT_TRUE(under) << "the bar is not under " << x;
    }
    auto& surface = app.surface();
    // The finger goes 30 pixels in each of ten frames, 300 in all, so the last move ends at the
    // release point, 320 from the right edge.
    surface.pointerPress({ app.width() - 20, barMiddle });
    for (int step = 1; step <= 10; ++step) {
        app.wait(1000.0 / 60);
        surface.pointerMove({ app.width() - 20 - 30 * step, barMiddle });
    }
    surface.pointerRelease({ app.width() - 320, barMiddle });
    EXPECT_EQ(app.swipes, QStringList { "start left 1" });
    EXPECT_FALSE(menu->isExpanded());
    // The menu is checked at the release and again later, so that a delayed opening is caught too.
    // By now the slide is over as well.
    app.wait(600);
    EXPECT_FALSE(menu->isExpanded());
    EXPECT_EQ(app.home()->assetIndex(), 1);

    // A tap on the bar still opens it.
    app.tap({ app.width() / 2, barMiddle });
    EXPECT_TRUE(menu->isExpanded());
}

TEST(HomeCarousel, ASwipeCancelsTheFlipOfThePageLeavingAndThePageArrivingFlipsASecondLater)
{
    HomeApp app;
    const auto& views = app.home()->momentViewRef();
    app.wait(600); // the first flip is due 400 ms later
    app.swipe(-300);
    // Slide and 900 ms of rest end 100 ms before the new page's turn is due. The next 550 go past
    // that and the 400 ms turn. The long wait after them shows that the first page's cancelled
    // turn doesn't come late.
    app.wait(300 + 900);
    EXPECT_FALSE(views[1]->isBubbleFlipped());
    app.wait(550);
    EXPECT_TRUE(views[1]->isBubbleFlipped());
    EXPECT_EQ(views[1]->bubbleBack()->parent(), views[1].get());
    app.wait(5000);
    EXPECT_FALSE(views[0]->isBubbleFlipped());
}

// 4600 ms cover the whole first cycle, which ends at about 4300. Coming back must start a new one:
// static bubble, back face, static bubble. At rest one face is on the page and the other has no
// parent, which the paired checks confirm.
TEST(HomeCarousel, APageShownAgainTurnsOverAgainAndEndsOnTheStaticBubble)
{
    HomeApp app;
    const auto view = app.home()->momentViewRef()[0];
    app.wait(600 + 4000);
    ASSERT_EQ(view->bubble()->parent(), view.get());
    app.swipe(-300);
    app.wait(350);
    app.swipe(300);
    app.wait(350);
    ASSERT_EQ(app.home()->currentAsset(), view);
    EXPECT_EQ(view->bubble()->parent(), view.get());
    app.wait(1450);
    EXPECT_EQ(view->bubbleBack()->parent(), view.get());
    EXPECT_FALSE(view->bubble()->parent());
    app.wait(3000);
    EXPECT_EQ(view->bubble()->parent(), view.get());
    EXPECT_FALSE(view->bubbleBack()->parent());
}

// Pages that have been shown listen for a profile save, and each sends one request and no more.
// Two pages have been shown, hence two requests; the second save finds neither asking again. The
// status line isn't limited in this way and follows both saves.
TEST(HomeCarousel, AProfileSaveMakesEachShownPageAskForANewHomeScreenOnce)
{
    HomeApp app;
    app.wait(600);
    app.swipe(-300);
    app.wait(350); // two of the five pages have been on the display
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Noa", "male", "10", 1, 2026));
    EXPECT_EQ(app.requests, (QStringList { "home_screen", "home_screen" }));
    EXPECT_TRUE(app.home()->homeStatusBar()->babeNameLabel()->text().startsWith("Noa is "));

    app.requests.clear();
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Ivy", "female", "10", 1, 2026));
    EXPECT_TRUE(app.requests.isEmpty());
    EXPECT_TRUE(app.home()->homeStatusBar()->babeNameLabel()->text().startsWith("Ivy is "));
}

TEST(HomeCarousel, TheFifthPageCountsEveryActivityOfEveryAgeGroup)
{
    HomeApp app;
    auto sum = [](const QString& age) {
        int count = 0;
        for (const ActivityDataList& list : *DataModel::gatherActivitiesForAgeGroup(age))
            count += static_cast<int>(list.size());
        return count;
    };
    ASSERT_EQ(DataModel::ageGroup, AgeGroup::ZERO_TO_THREE_MONTHS);
    const int total = sum(AgeGroup::ZERO_TO_THREE_MONTHS) + sum(AgeGroup::THREE_TO_SIX_MONTHS) + sum(AgeGroup::SIX_TO_TWELVE_MONTHS);
    // Without this, a page that counted the current age group alone could still match the total.
    EXPECT_GT(total, sum(AgeGroup::ZERO_TO_THREE_MONTHS));
    EXPECT_EQ(app.home()->momentViewRef()[4]->activityCount(), total);
}

// The last wait runs past the moment when the first turn was due, so a timer left behind by the
// disposed screen would go off within the test.
TEST(HomeCarousel, DisposingStopsSwipesAndTakesEverythingOff)
{
    HomeApp app;
    HomeScreen* home = app.home();
    app.wait(600);
    home->dispose();
    EXPECT_EQ(home->numChildren(), 0);
    app.swipe(-300);
    app.wait(2000);
    EXPECT_TRUE(app.swipes.isEmpty());
}
}

namespace {
// A profile saved from another screen brings a second home screen. While it
// slides in, the first one waits in the queue off the display: the newcomer's
// swipes must not move the first one's pages or dots.
TEST(HomeCarousel, AHiddenHomeScreenIgnoresTheSwipesOfAnother)
{
    HomeApp app;
    // A bare ScreenBase will do, as the test needs nothing more than another screen in front of
    // the first home screen.
    app.app.viewController()->setScreenFactory(DataModel::ABOUT_SCREEN, [](const std::any&) { return std::make_shared<ScreenBase>(DataModel::ABOUT_SCREEN); });
    app.wait(600);
    // A plain pointer that owns nothing. It is read while the queue still holds the screen and is
    // not followed after the newcomer has arrived.
    HomeScreen* first = app.home();
    ViewEvent about(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ABOUT_SCREEN));
    EventController::getInstance().dispatchEvent(about);
    app.wait(600);
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Noa", "male", "10", 1, 2026));
    // 50 ms bring up the second screen but leave its slide running. With the 350 below that makes
    // 400, still moving, and the final 200 bring it to the 600 of a full arrival.
    app.wait(50);
    HomeScreen* second = app.home();
    ASSERT_NE(second, first);
    ASSERT_EQ(app.app.viewController()->screenQueue().front().get(), first);
    app.swipe(-300);
    app.wait(350);
    // If the slide were over, the first screen would have left the queue and the checks on it
    // would mean nothing.
    ASSERT_TRUE(app.app.viewController()->isMoving());
    EXPECT_EQ(markedDot(*second), 1);
    EXPECT_EQ(first->assetIndex(), 0);
    EXPECT_EQ(markedDot(*first), 0);

    // Once the newcomer has arrived, it is the only home screen.
    app.wait(200);
    ASSERT_EQ(app.app.viewController()->screenQueue().size(), 1u);
    EXPECT_EQ(app.home(), second);
}
}

namespace {
class HomeDotsTest : public ::testing::TestWithParam<QSize> { };

TEST_P(HomeDotsTest, FiveDotsFiveDesignPixelsApartCentredEightyAboveTheBottom)
{
    HomeApp app(QDateTime(DAY, QTime(9, 30)), GetParam());
    app.wait(HomeApp::ARRIVAL_MS + 100);
    // The design is 480 wide, so 720 gives 1.5: the gap of 5 becomes 7.5 and the 80 at the bottom
    // becomes 120.
    const double scale = app.width() / 480;
    const CarouselStepsIndicator& dots = *app.home()->carouselStepsIndicator();
    ASSERT_EQ(dots.steps().size(), 5u);
    // The gap is measured from the right edge of one dot to the left edge of the next, so it
    // doesn't depend on the dots' width.
    for (std::size_t i = 1; i < 5; ++i) {
        const auto& previous = dots.steps()[i - 1];
        EXPECT_NEAR(dots.steps()[i]->x(), previous->x() + previous->width() + 5 * scale, 1e-9) << i;
    }
    EXPECT_EQ(dots.steps()[0]->x(), 0);
    // The row is placed on whole pixels, rounded down, so exact equality can be asked for here.
    EXPECT_EQ(dots.x(), std::floor(app.width() / 2 - dots.width() / 2));
    EXPECT_EQ(dots.y(), std::floor(app.height() - dots.height() - 80 * scale));
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeDotsTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)));

TEST(HomeCarousel, ASwipeEndNamingNoDotLeavesTheMarkerAndSaysSo)
{
    HomeApp app;
    app.wait(600);
    app.swipe(-300);
    app.wait(350);
    ASSERT_EQ(markedDot(*app.home()), 1);
    // One past the last of the five dots, and one below the first. The event is sent by hand
    // because a swipe on the pages stays within 0 to 4.
    for (const int index : { 5, -1 }) {
        // A new capture for each index, so that the message for 5 can't answer for -1. The text
        // must match to the character, with its trailing blank.
        LogCapture log;
        SwipeEvent end(SwipeEvent::HORIZONTAL_SWIPE_END, true, false, QStringLiteral("left"), index);
        EventController::getInstance().dispatchEvent(end);
        EXPECT_EQ(markedDot(*app.home()), 1) << index;
        EXPECT_TRUE(log.lines().contains("Array of of bound: CarouselStepsIndicator object line 68 ")) << index;
    }
}
}

namespace {
// The page leaves at 1500, with its back showing, before its own turn back is due. On return it
// must go through the whole cycle: 350 for the slide, 1000 pause, 400 turn, 2500 rest, 400 turn
// back and 100 to spare.
TEST(HomeCarousel, APageSwipedAwayOnItsBackFaceTurnsBackWhenShownAgain)
{
    HomeApp app;
    const auto view = app.home()->momentViewRef()[0];
    app.wait(600 + 900);
    ASSERT_EQ(view->bubbleBack()->parent(), view.get());
    app.swipe(-300);
    app.wait(350);
    app.swipe(300);
    app.wait(350 + 1000 + 400 + 2500 + 400 + 100);
    EXPECT_EQ(view->bubble()->parent(), view.get());
    EXPECT_FALSE(view->bubbleBack()->parent());
}
}
