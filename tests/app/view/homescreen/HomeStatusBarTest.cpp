#include "HomeApp.h"

#include "app/events/ApplicationEvent.h"
#include "app/model/data/ApplicationData.h"
#include "stage/text/TextField.h"

#include <gtest/gtest.h>

namespace {
TEST(HomeStatusBar, TheLineGivesTheNameAndWholeWeeksWithWeekOrWeeks)
{
    const std::pair<double, QString> cases[] = {
        { 0, "Mia is 0 week old" },
        { 6.5, "Mia is 1 week old" }, // the days are rounded first
        { 7, "Mia is 1 week old" },
        { 13.4, "Mia is 1 week old" },
        { 14, "Mia is 2 weeks old" },
        { 100, "Mia is 14 weeks old" },
    };
    for (const auto& [days, line] : cases) {
        HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize(480, 800), HomeProfile { "Mia", days });
        EXPECT_EQ(app.home()->homeStatusBar()->babeNameLabel()->text(), line) << days;
    }
}

TEST(HomeStatusBar, TheNameIsShownAsTypedNotReadAsMarkup)
{
    HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize(480, 800), HomeProfile { "Léa & <Bo>", 21 });
    EXPECT_EQ(app.home()->homeStatusBar()->babeNameLabel()->text(), "Léa & <Bo> is 3 weeks old");
}

class HomeStatusBarLayout : public ::testing::TestWithParam<QSize> { };

TEST_P(HomeStatusBarLayout, TheLineKeepsItsRightEdgeAndGrowsLeftForALongerName)
{
    HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
    app.wait(HomeApp::ARRIVAL_MS);
    const double scale = app.width() / 480;
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    EXPECT_NEAR(bar.getBounds(nullptr).bottom(), app.height(), 0.01);

    const QRectF background = bar.getBounds(nullptr);
    const QRectF shortLine = bar.babeNameLabel()->getBounds(nullptr);
    EXPECT_NEAR(shortLine.right(), app.width() - 14 * scale, 0.01);
    EXPECT_NEAR(shortLine.center().y(), background.center().y(), 0.5);

    bar.setBabeNameLabelCopy(HomeStatusBar::nameAndAgeCopy("Maximiliana", 3));
    const QRectF longLine = bar.babeNameLabel()->getBounds(nullptr);
    EXPECT_NEAR(longLine.right(), app.width() - 14 * scale, 0.01);
    EXPECT_LT(longLine.left(), shortLine.left() - 50 * scale);
    EXPECT_NEAR(longLine.center().y(), background.center().y(), 0.5);
    // It still clears the heart.
    EXPECT_GT(longLine.left(), bar.achivementBtn()->getBounds(nullptr).right());
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeStatusBarLayout, ::testing::Values(QSize(480, 800), QSize(720, 1280)));

TEST(HomeStatusBar, TheHeartCountsCompletedActivitiesAndATapAsksForTheAchievementMessage)
{
    HomeApp app;
    app.wait(HomeApp::ARRIVAL_MS);
    int asked = 0;
    auto sub = EventController::getInstance().on(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE, [&](stage::Event&) { ++asked; });
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    EXPECT_EQ(bar.activitiesCountLabel()->text(), "0");
    const QRectF heart = bar.achivementBtn()->getBounds(nullptr);
    EXPECT_NEAR(heart.left(), 14, 0.01);
    app.tap(heart.center()); // on the count, which passes the tap to the heart
    EXPECT_EQ(asked, 1);
    app.tap(bar.babeNameLabel()->getBounds(nullptr).center());
    EXPECT_EQ(asked, 1);

    auto& data = *DataModel::applicationData;
    data.completedActivites = CompletedActivityList { std::make_shared<CompletedActivityData>(), std::make_shared<CompletedActivityData>() };
    EXPECT_EQ(bar.activitiesCountLabel()->text(), "0");
    ApplicationEvent saved(ApplicationEvent::ACTIVITY_DATA_SAVED);
    EventController::getInstance().dispatchEvent(saved);
    EXPECT_EQ(bar.activitiesCountLabel()->text(), "2");
}
}
