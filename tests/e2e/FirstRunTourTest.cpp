#include "HeadlessProgram.h"
#include "support/SavedUserData.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The shipped tour is a new user's first run: the splash, the profile form
// filled in and saved, then the home screen, every step as a picture.
TEST(FirstRunTour, GoesFromTheSplashThroughTheProfileFormToTheHomeScreen)
{
    QTemporaryDir folder;
    const HeadlessRun run = runHeadless({ "--tour", folder.path() });
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QDir pictures(folder.path());
    for (const char* name : { "01-splash.png", "02-profile-form.png", "03-month-picker.png", "04-profile-filled.png",
             "05-welcome.png", "06-home-activity-count.png", "07-home-moment.png", "08-menu.png",
             "09-next-moment-count.png" })
        EXPECT_EQ(QImage(pictures.filePath(name)).size(), QSize(480, 800)) << name;

    const SavedUserData saved(pictures.filePath("storage"));
    ASSERT_TRUE(saved.readable());
    EXPECT_EQ(saved.profile("firstRun"), "false");
    EXPECT_EQ(saved.profile("parentName"), "Sam");
    EXPECT_EQ(saved.profile("babyName"), "Mia");
    EXPECT_EQ(saved.profile("babyGender"), "female");

    QStringList classes, statusLines;
    for (const QJsonObject& o : treeObjects(pictures.filePath("06-home-activity-count.json"))) {
        classes << o.value("class").toString();
        if (o.value("name").toString() == "babeNameLabel")
            statusLines << o.value("text").toString();
    }
    EXPECT_TRUE(classes.contains("HomeScreen"));
    EXPECT_FALSE(classes.contains("SettingsScreen"));
    // Born on 5 March, the tour's morning is 23 December.
    EXPECT_EQ(statusLines, QStringList { "Mia is 41 weeks old" });

    // The welcome is answered before the home pictures, so they show home and the menu, not the dialog.
    const auto texts = [&](const char* tree) {
        QStringList shown;
        for (const QJsonObject& o : treeObjects(pictures.filePath(tree)))
            shown << o.value("text").toString();
        return shown;
    };
    EXPECT_TRUE(texts("05-welcome.json").contains("See the Tutorial"));
    EXPECT_FALSE(texts("06-home-activity-count.json").contains("See the Tutorial"));
    const QStringList menu = texts("08-menu.json");
    EXPECT_FALSE(menu.contains("See the Tutorial"));
    for (const char* item : { "Home", "Settings", "About", "Memories" })
        EXPECT_TRUE(menu.contains(item)) << item;
}
