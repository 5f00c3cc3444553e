/*
 * Checks how the menu opens, folds up by itself and turns button taps into screen requests. The
 * menu stands on a bare stage, where taps are given as stage points, and the requests it sends
 * over the shared EventController are collected as strings. Its movie clip shows the state: frame
 * 1 and y 0 when folded, frame 2 and y 80 when open. Positions are only compared after a wait that
 * lets the movement end.
 */
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/menu/Menu.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
// The menu alone on the stage, with the bus requests it sends written down.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the menu is built, so the plain numbers in the tests (a 70-pixel bar, an
        // 80-pixel drop) hold without scaling.
        Main::appScale = 1;
        Main::deviceSize = QRectF(0, 0, 480, 800);
        menu = app.shell.stage().addChild(std::make_shared<Menu>());
        for (const QString& type : { ViewEvent::SHOW_NEXT_SCREEN, ViewEvent::SHOW_PREVIOUS_SCREEN }) {
            subs.push_back(EventController::getInstance().on<ViewEvent>(type, [this, type](ViewEvent& e) {
                // The screen's id is added only if the event carries one: a menu button gives
                // "previous_screen home_screen", the back button just "previous_screen".
                const auto* data = std::any_cast<ScreenEventData>(&e.data);
                requests << type + (data ? " " + data->id : QString());
            }));
        }
    }
    void tap(QPointF at)
    {
        app.shell.stage().pointerPress(at);
        app.shell.stage().pointerRelease(at);
    }
    // Relies on the order of the menu's children: the movie clip first, the bar's items second.
    stage::MovieClip& asset() { return *std::dynamic_pointer_cast<stage::MovieClip>(menu->childAt(0)); }
    // The logos, then the back button once shown.
    stage::Container& barItems() { return *std::dynamic_pointer_cast<stage::Container>(menu->childAt(1)); }
    double logoTop() { return barItems().childAt(0)->localToGlobal(QPointF()).y(); }

    AppHarness app;
    std::shared_ptr<Menu> menu;
    QStringList requests;
    // Declared last and so destroyed first, before the list that the handlers write to.
    std::vector<stage::Subscription> subs;
};
}

TEST_F(MenuTest, TapExpandsAndTheMenuFoldsUpThreeSecondsLater)
{
    EXPECT_EQ(asset().currentFrame(), 1);
    // The middle of the bar: half of 480 across, half of 70 down.
    tap(QPointF(240, 35));
    EXPECT_TRUE(menu->isExpanded());
    EXPECT_EQ(asset().currentFrame(), 2);
    app.wait(600);
    EXPECT_DOUBLE_EQ(asset().y(), 80);
    EXPECT_DOUBLE_EQ(logoTop(), 15 + 80); // the logos ride on the bar, below the buttons
    EXPECT_DOUBLE_EQ(asset().childByName(u"homeButton")->alpha(), 1);
    // 600 + 2300 = 2900 ms after the tap, just short of the three seconds; the next 200 ms go past
    // them.
    app.wait(2300);
    EXPECT_TRUE(menu->isExpanded());
    app.wait(200);
    EXPECT_FALSE(menu->isExpanded());
    // The expanded flag drops as the folding starts, but the bar needs this time to get back to
    // the top.
    app.wait(600);
    EXPECT_DOUBLE_EQ(asset().y(), 0);
    EXPECT_DOUBLE_EQ(logoTop(), 15);
    EXPECT_EQ(asset().currentFrame(), 1);
    EXPECT_DOUBLE_EQ(asset().childByName(u"homeButton")->alpha(), 0);
    // Opening and folding alone ask for no screen.
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(MenuTest, AButtonFoldsTheMenuOnceAndSendsItsRequest)
{
    struct Case {
        const char* button;
        QString request;
    };
    const Case cases[] = {
        { "homeButton", "previous_screen home_screen" },
        { "settingsButton", "next_screen settings_screen" },
        { "aboutButton", "next_screen about_screen" },
        { "memoriesButton", "next_screen memories_screen" },
    };
    for (const Case& c : cases) {
        requests.clear();
        tap(QPointF(240, 35));
        app.wait(600);
        // Read after the wait, because the buttons travel down with the clip and their place is
        // final only then.
        const QPointF button = asset().childByName(QString(c.button))->getBounds(nullptr).center();
        tap(button);
        EXPECT_FALSE(menu->isExpanded()) << c.button;
        // Compares the whole list, so a request sent twice fails as well.
        EXPECT_EQ(requests, QStringList { c.request }) << c.button;
        // Also brings the bar back to the top for the next round, whose first tap expects it
        // there.
        app.wait(3500); // the stopped timer does not fold it again, and nothing re-expands it
        EXPECT_FALSE(menu->isExpanded()) << c.button;
        EXPECT_EQ(asset().currentFrame(), 1) << c.button;
    }
}

TEST_F(MenuTest, MemoriesIsTrackedBeforeTheScreenIsRequested)
{
    QStringList order;
    LogCapture debug;
    // The handler runs while the request is being sent, so it sees whether the tracking line was
    // already in the log at that moment.
    auto sub = EventController::getInstance().on(ViewEvent::SHOW_NEXT_SCREEN, [&](stage::Event&) {
        order << (debug.contains("category = Memories action = Check Memories Timeline") ? "tracked, then requested" : "requested first");
    });
    tap(QPointF(240, 35));
    app.wait(600);
    tap(asset().childByName(u"memoriesButton")->getBounds(nullptr).center());
    EXPECT_EQ(order, QStringList { "tracked, then requested" });
}

TEST_F(MenuTest, BackButtonGoesBackWithoutOpeningTheMenu)
{
    menu->hideBackButton(); // before the first show: nothing
    menu->showBackButton();
    // The button is looked up as the last of the bar's items, after the logos.
    auto back = barItems().childAt(barItems().numChildren() - 1);
    EXPECT_EQ(back->className(), "BackButonAsset");
    EXPECT_FALSE(barItems().childAt(0)->visible()); // the logos give way
    // The button lies on the bar, where a tap would otherwise expand the menu.
    tap(back->getBounds(nullptr).center());
    EXPECT_EQ(requests, QStringList { "previous_screen" });
    EXPECT_FALSE(menu->isExpanded());
    EXPECT_DOUBLE_EQ(back->x(), 20);
    EXPECT_DOUBLE_EQ(back->getBounds(nullptr).center().y(), 35); // on the middle of the 70-pixel bar

    // Expanded, it has come down with the bar and still goes back.
    tap(QPointF(240, 35));
    app.wait(600);
    ASSERT_TRUE(menu->isExpanded());
    EXPECT_DOUBLE_EQ(back->getBounds(nullptr).center().y(), 35 + 80);
    tap(back->getBounds(nullptr).center());
    EXPECT_EQ(requests, (QStringList { "previous_screen", "previous_screen" }));
    menu->hideBackButton();
    EXPECT_FALSE(back->visible());
    EXPECT_TRUE(barItems().childAt(0)->visible());
}
