#include "HeadlessProgram.h"
#include "StoredProfile.h"
#include "support/SavedUserData.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One whole run of an activity, as a parent makes it: from the home screen's
// bubble through the list, the description and the steps to a photo, then the
// memory typed and the milestone ticked on the completion screen, and Play
// Another saving it all and going home.
TEST(ActivityRun, FromTheHomeBubbleToASavedMemoryWithItsPhoto)
{
    QTemporaryDir storage;
    ASSERT_TRUE(storeProfile(storage.path(), 2, 5, 2026)); // 5 March 2026: 6-12 months
    const QDir folder(storage.path());
    const QString script = QStringLiteral(R"(
        # Home: the morning's moment, its bubble showing its count.
        wait 4500
        tap 240 330
        wait 700
        # The list's first activity, its description, its steps.
        tap-name titleField
        wait 700
        tap-name ButtonPlay
        wait 700
        # The steps scrolled to their end, where the photo area is: the camera, and once it runs, a photo.
        drag 240 600 240 200 300
        wait 1500
        tap 100 540
        wait 4600
        tap-name takePicBtn
        wait 700
        shot %1
        focus 0
        type Our first <b>giggle</b>
        blur
        tap-name checkbox
        shot %2
        tap-name playActivityBtn
        wait 1100
        tree %3
        exit
    )")
                               .arg(folder.filePath("complete.png"), folder.filePath("memory.png"), folder.filePath("home.json"));
    const HeadlessRun run = runHeadless({ "--storage", storage.path(), "--now", "2026-12-23T09:30:00" }, script.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    // What was tracked on the way, in order.
    EXPECT_EQ(reported(run, "analytics event "),
        (QStringList { "Reach for It | Play", "Generic Activity | Activity Photo", "Generic Activity | Activity Possible Milestone",
            "Reach for It | Play Another", "Generic Activity | Activity Describe Memory" }));

    // One memory: the text as typed, the milestone, the photo pair in the activity's folder.
    const SavedUserData saved(folder.path());
    ASSERT_TRUE(saved.readable());
    ASSERT_EQ(saved.memories.size(), 1u);
    const pugi::xml_node memory = saved.memories[0];
    const auto text = [&](const char* child) { return SavedUserData::text(memory, child); };
    EXPECT_EQ(text("comment"), "Our first <b>giggle</b>");
    EXPECT_EQ(text("title"), "<p class=\"activityDescHeading\">Reach for It</p>");
    EXPECT_EQ(SavedUserData::milestones(memory).value(0), "Swings arms at a toy");
    const QString id = QString::fromUtf8(memory.attribute("id").value());
    const QString session = QString::fromUtf8(memory.attribute("sessionId").value());
    const QDir media(folder.filePath("media/activities/activity" + id));
    const auto sameFile = [](const QString& a, const QString& b) {
        const QString file = QFileInfo(a).canonicalFilePath();
        return !file.isEmpty() && file == QFileInfo(b).canonicalFilePath();
    };
    EXPECT_TRUE(QFileInfo(text("image")).isAbsolute());
    EXPECT_TRUE(sameFile(text("image"), media.filePath("image" + session + ".jpg"))) << text("image").toStdString();
    EXPECT_TRUE(sameFile(text("thumbnail"), media.filePath("thumbnail" + session + ".jpg"))) << text("thumbnail").toStdString();
    QImageReader photo(text("image"));
    QImageReader thumbnail(text("thumbnail"));
    EXPECT_EQ(photo.format(), "jpeg");
    EXPECT_EQ(photo.size(), QSize(480, 800));
    EXPECT_EQ(thumbnail.format(), "jpeg");
    EXPECT_EQ(thumbnail.size(), QSize(133, 221));
    EXPECT_EQ(media.entryList(QDir::Files), (QStringList { "image" + session + ".jpg", "thumbnail" + session + ".jpg" }));

    // Home again, its heart counting the memory.
    QStringList classes, counts;
    for (const QJsonObject& o : treeObjects(folder.filePath("home.json"))) {
        classes << o.value("class").toString();
        if (o.value("name").toString() == "activitiesCountLabel")
            counts << o.value("text").toString();
    }
    EXPECT_TRUE(classes.contains("HomeScreen"));
    for (const char* gone : { "ActivityList", "ActivityDescriptionScreen", "ActivityStepScreen", "ActivityCompleteScreen" })
        EXPECT_FALSE(classes.contains(gone)) << gone;
    EXPECT_EQ(counts, QStringList { "1" });
    EXPECT_EQ(QImage(folder.filePath("memory.png")).size(), QSize(480, 800));
}
