/*
 * Tests the bottom bar of the activity screens by itself, without the app's root view, on several
 * screen shapes. The fixture sets the global size and scale that the layout depends on, and
 * listens for the bar's two events. The bar is empty until it is put on the stage, so each test
 * chooses when to show it. Taps go to the place the buttons share, and the recorded event types
 * then tell which button answered.
 */
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"
#include "support/ScreenShapes.h"

#include <gtest/gtest.h>

namespace {
// The bar alone on a stage of each shape, with what it reports on itself and on the bus written down.
class ActivitiesBottomNavigationTest : public ::testing::TestWithParam<QSize> {
protected:
    ActivitiesBottomNavigationTest()
        : app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam())
    {
        // These are globals, set by hand for each shape before the bar goes on the stage and lays
        // itself out. The smaller ratio wins: 720x1280 gives min(1.5, 1.6) = 1.5, while 600x800
        // gives min(1.25, 1) = 1.
        Main::deviceSize = QRectF(QPointF(), GetParam());
        Main::appScale = std::min(GetParam().width() / 480.0, GetParam().height() / 800.0);
        for (const QString& type : { ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_PLAY, ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE }) {
            subs.push_back(bar->on(type, [this, type](stage::Event&) { heard << type; }));
            subs.push_back(EventController::getInstance().on(type, [this, type](stage::Event&) { onBus << type; }));
        }
    }
    void show() { app.shell.stage().addChild(bar); }
    void tapButtons()
    {
        // Play's bounds serve for every button, as they all stand in one place. They can be read
        // even while Play is hidden, and the tap goes to whichever shown button is on top.
        const QPointF place = bar->playButton()->getBounds(nullptr).center();
        app.shell.stage().pointerPress(place);
        app.shell.stage().pointerRelease(place);
    }

    AppHarness app;
    std::shared_ptr<ActivitiesBottomNavigation> bar = std::make_shared<ActivitiesBottomNavigation>();
    QStringList heard;
    QStringList onBus;
    // Declared last, so it is destroyed first, ahead of the lists that the listeners write to.
    std::vector<stage::Subscription> subs;
};
}

TEST_P(ActivitiesBottomNavigationTest, BuildsOnTheDisplayAlongTheBottomWithTheButtonsInOnePlaceOverItsTopEdge)
{
    // Nothing is built before the bar reaches the stage, so the buttons are still null here.
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_FALSE(bar->playButton());
    show();
    const double scale = Main::appScale;
    const QSizeF screen = GetParam();
    const QRectF strip = bar->bar()->getBounds(nullptr);
    EXPECT_NEAR(strip.bottom(), screen.height(), 0.01);
    EXPECT_NEAR(strip.height(), 70 * scale, 0.01);
    // The strip reaches both edges of the screen.
    EXPECT_LE(strip.left(), 0);
    EXPECT_GE(strip.right(), screen.width());

    const QRectF play = bar->playButton()->getBounds(nullptr);
    EXPECT_NEAR(play.center().x(), screen.width() / 2, 0.01);
    // The button rises 8 scaled units above the strip. At 720x1280 the scale is 1.5: the strip is
    // 105 high with its top at 1175, and the button starts at 1163.
    EXPECT_NEAR(play.top(), strip.top() - 8 * scale, 0.01);
    for (const auto& other : { bar->doneButton(), bar->nextButton() })
        EXPECT_EQ(other->getBounds(nullptr).topLeft(), play.topLeft()) << other->name().toStdString();
    // Bottom to top: the bar, Play, Done, Next.
    EXPECT_LT(bar->childIndex(bar->bar().get()), bar->childIndex(bar->playButton().get()));
    // The order matters because the buttons cover each other: the highest one still shown takes
    // the tap.
    EXPECT_LT(bar->childIndex(bar->playButton().get()), bar->childIndex(bar->doneButton().get()));
    EXPECT_LT(bar->childIndex(bar->doneButton().get()), bar->childIndex(bar->nextButton().get()));
}

TEST_P(ActivitiesBottomNavigationTest, TheTopmostShownButtonReportsOnTheBarOnly)
{
    // The words in the first field name the buttons to hide, and an empty one hides none. Next
    // reports the same event as Done, so Play is heard only when both of the others are hidden.
    struct Case {
        const char* hidden;
        QString heard;
    };
    // Hidden before the bar is built (as a screen hides them) or after, alike.
    const Case cases[] = {
        { "", ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE }, // Next, on top
        { "next", ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE },
        { "next done", ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_PLAY },
        { "done play", ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE }, // the steps of an applet
    };
    for (bool beforeBuilt : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.hidden) + (beforeBuilt ? " before built" : " after built"));
            // The bar of the previous case has to leave the stage, or it would lie there along
            // with the new one.
            if (bar->parent())
                app.shell.stage().removeChild(bar.get());
            subs.clear();
            bar = std::make_shared<ActivitiesBottomNavigation>();
            for (const QString& type : { ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_PLAY, ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE })
                subs.push_back(bar->on(type, [this, type](stage::Event&) { heard << type; }));
            heard.clear();
            if (!beforeBuilt)
                show();
            const QString hidden = QString::fromLatin1(c.hidden);
            if (hidden.contains("play"))
                bar->hidePlayButton();
            if (hidden.contains("done"))
                bar->hideDoneButton();
            if (hidden.contains("next"))
                bar->hideNextButton();
            // Here the hide calls came while the buttons did not exist yet, so the bar must
            // remember them and apply them as it builds.
            if (beforeBuilt)
                show();
            EXPECT_EQ(bar->playButton()->visible(), !hidden.contains("play"));
            EXPECT_EQ(bar->doneButton()->visible(), !hidden.contains("done"));
            EXPECT_EQ(bar->nextButton()->visible(), !hidden.contains("next"));
            tapButtons();
            EXPECT_EQ(heard, QStringList { c.heard });
        }
    }
    EXPECT_TRUE(onBus.isEmpty());
}

TEST_P(ActivitiesBottomNavigationTest, DisposedItReportsNothingAndBuildsNothingAgain)
{
    show();
    // Measured first, because disposing takes the buttons away and leaves nothing to measure.
    const QPointF place = bar->playButton()->getBounds(nullptr).center();
    bar->dispose();
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_FALSE(bar->playButton());
    app.shell.stage().pointerPress(place);
    app.shell.stage().pointerRelease(place);
    // Going on the stage is what builds a fresh bar, so it is taken off and put back to show that
    // a disposed one stays empty.
    app.shell.stage().removeChild(bar.get());
    app.shell.stage().addChild(bar);
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_TRUE(heard.isEmpty());
}

// The scales are 1, 1.5, 1 and 2.25. At 600x800 the height sets the scale, so the screen is wider
// than 480 scaled units and the strip has to stretch beyond that to reach both edges.
INSTANTIATE_TEST_SUITE_P(Shapes, ActivitiesBottomNavigationTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(600, 800), QSize(1080, 2400)), shapeName);
