/*
 * Walks a table of screen ids, requests each with the data its screen needs, and checks the class
 * and id of the screen that comes up. Every row gets an app of its own with a one-entry catalogue,
 * so no row depends on the navigation left by another. After each request the test waits for the
 * slide to end before it looks at the current screen.
 */
#include "app/model/data/activity/CompletedActivityData.h"
#include "view/activity/ActivityApp.h"

#include <QVariantMap>
#include <gtest/gtest.h>

// Every id of the navigation's table opens its own screen, built from what the request carries.
TEST(ScreenTableTest, EachIdOpensItsScreen)
{
    const struct {
        QString id;
        // A function rather than a ready value, because the activity rows take their data from the
        // app of their own pass, which does not exist while the table is built.
        std::function<std::any(ActivityApp&)> data;
        QString screen;
    } table[] = {
        { DataModel::HOME_SCREEN, [](ActivityApp&) { return std::any(); }, "HomeScreen" },
        { DataModel::MEMORIES_SCREEN, [](ActivityApp&) { return std::any(); }, "MemoriesScreen" },
        { DataModel::MEMORY_IMAGE_VIEWER_SCREEN,
            [](ActivityApp&) {
                // std::any is read back by its exact type, so what goes in is the shared pointer
                // itself and not a copy of the memory.
                auto memory = std::make_shared<CompletedActivityData>();
                memory->title = QStringLiteral("Tummy Time");
                return std::any(memory);
            },
            "MemoryImageViewerScreen" },
        { DataModel::ABOUT_SCREEN, [](ActivityApp&) { return std::any(); }, "AboutScreen" },
        { DataModel::LEARN_ABOUT_NURTOLA_SCREEN, [](ActivityApp&) { return std::any(); }, "LearnAboutNurtolaScreen" },
        { DataModel::SETTINGS_SCREEN, [](ActivityApp&) { return std::any(); }, "SettingsScreen" },
        { DataModel::ACTIVITY_ALL, [](ActivityApp&) { return std::any(); }, "ActivityAllScreen" },
        { DataModel::ACTIVITY_LIST, [](ActivityApp&) { return std::any(QVariantMap { { "momentType", "play time" } }); }, "ActivityList" },
        { DataModel::ACTIVITY_DESCRIPTION, [](ActivityApp& a) { return std::any(a.activity("1")); }, "ActivityDescriptionScreen" },
        { DataModel::ACTIVITY_STEPS, [](ActivityApp& a) { return std::any(a.activity("1")); }, "ActivityStepScreen" },
        { DataModel::ACTIVITY_COMPLETE, [](ActivityApp& a) { return std::any(a.activity("1")); }, "ActivityCompleteScreen" },
        { DataModel::ACTIVITY_FUNNY_FACE, [](ActivityApp& a) { return std::any(a.activity("1")); }, "ActivityFunnyFaceScreen" },
        { DataModel::WEB_SCREEN, [](ActivityApp&) { return std::any(DataModel::APP_LANDING_PAGE()); }, "WebScreen" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id.toStdString());
        ActivityApp a(49, QSize(480, 800), std::vector<CatalogueEntry> { { .id = QStringLiteral("1") } });
        // The home screen is shown at the start: it comes forward from another screen.
        if (row.id == DataModel::HOME_SCREEN) {
            a.request(DataModel::ABOUT_SCREEN, {});
            // A request made while a screen still slides is dropped, so the detour has to finish
            // before the home screen is asked for.
            a.wait(ActivityApp::SLIDE_MS);
        }
        a.request(row.id, row.data(a));
        a.wait(ActivityApp::SLIDE_MS);
        const auto& shown = a.app.viewController()->currentScreen();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->className(), row.screen);
        // The web screen is the one row whose screen carries no id.
        EXPECT_EQ(shown->id(), row.id == DataModel::WEB_SCREEN ? QString() : row.id);
    }
}
