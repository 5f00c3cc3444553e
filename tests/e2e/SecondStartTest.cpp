#include "HeadlessProgram.h"
#include "StoredProfile.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A start after the profile was saved goes from the splash straight to the
// home screen, whose status line names the baby with her age in weeks.
TEST(SecondStart, OpensTheHomeScreenWithTheBabysNameInTheStatusLine)
{
    QTemporaryDir storage;
    ASSERT_TRUE(storeProfile(storage.path(), 10, 1, 2026)); // 1 November 2026

    const QString tree = QDir(storage.path()).filePath("tree.json");
    const QString shot = QDir(storage.path()).filePath("home.png");
    const HeadlessRun run = runHeadless({ "--storage", storage.path(), "--now", "2026-12-23T09:30:00" },
        QStringLiteral("wait 2600\ntree %1\nshot %2\nexit\n").arg(tree, shot).toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("analytics screenview Tracking Initialized")) << run.output.toStdString();

    const std::vector<QJsonObject> objects = treeObjects(tree);
    ASSERT_FALSE(objects.empty());
    QStringList classes, labels;
    for (const QJsonObject& o : objects) {
        classes << o.value("class").toString();
        if (o.value("name").toString() == "babeNameLabel")
            labels << o.value("text").toString();
    }
    EXPECT_TRUE(classes.contains("HomeScreen"));
    EXPECT_FALSE(classes.contains("SplashScreen"));
    EXPECT_FALSE(classes.contains("SettingsScreen"));
    // 52 days old.
    EXPECT_EQ(labels, QStringList { "Mia is 7 weeks old" });
    EXPECT_EQ(QImage(shot).size(), QSize(480, 800));
}
