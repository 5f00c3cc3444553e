#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Every object of the display tree dump, depth first.
void collect(const QJsonObject& node, std::vector<QJsonObject>& out)
{
    out.push_back(node);
    for (const auto& child : node.value(QStringLiteral("children")).toArray())
        collect(child.toObject(), out);
}

struct HeadlessRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

HeadlessRun runHeadless(const QStringList& arguments, const QByteArray& script)
{
    QProcess program;
    program.start(QStringLiteral(BUMBLEKIN_EXECUTABLE), QStringList { QStringLiteral("--headless") } + arguments + QStringList { "--script", "-" });
    program.write(script);
    program.closeWriteChannel();
    HeadlessRun run;
    if (!program.waitForFinished(60000))
        return run;
    run.exitCode = program.exitCode();
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}
}

// A start after the profile was saved goes from the splash straight to the
// home screen, whose status line names the baby with her age in weeks.
TEST(SecondStart, OpensTheHomeScreenWithTheBabysNameInTheStatusLine)
{
    QTemporaryDir storage;
    {
        stage::Platform::setStorageFolder(storage.path());
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        DataModel::applicationData = std::make_shared<ApplicationData>();
        DataModel::applicationData->load();
        DataModel::applicationData->firstRun = false;
        DataModel::applicationData->saveSettings("Sam", "Mia", "female", "10", 1, 2026); // 1 November 2026
        DataModel::applicationData.reset();
        DataModel::reset();
        stage::Platform::reset();
    }

    const QString tree = QDir(storage.path()).filePath("tree.json");
    const QString shot = QDir(storage.path()).filePath("home.png");
    const HeadlessRun run = runHeadless({ "--storage", storage.path(), "--now", "2026-12-23T09:30:00" },
        QStringLiteral("wait 2600\ntree %1\nshot %2\nexit\n").arg(tree, shot).toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("analytics screenview Tracking Initialized")) << run.output.toStdString();

    QFile dump(tree);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QJsonDocument document = QJsonDocument::fromJson(dump.readAll());
    std::vector<QJsonObject> objects;
    collect(document.object(), objects);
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
