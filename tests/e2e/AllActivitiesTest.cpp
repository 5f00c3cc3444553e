/*
 * Checks that the activity tabs list exactly the catalogue's titles for their age group. A
 * scripted headless run pages to the fifth home bubble, opens it and dumps the display tree on two
 * tabs; the titles in each dump are then compared with those parsed from the shipped
 * configuration.
 */
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/util/StringUtils.h"

#include "HeadlessProgram.h"
#include "StoredProfile.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The titles of the shipped catalogue's activities of one age group.
QSet<QString> titlesOf(const QString& ageGroup)
{
    QFile file(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(DataModel::CONFIGURATION_FILE_PATH));
    file.open(QIODevice::ReadOnly);
    ConfigurationData catalogue;
    catalogue.parse(file.readAll());
    QSet<QString> titles;
    // Tags are stripped because the titles are compared with the text the entries show.
    for (const auto& activity : catalogue.activities)
        if (activity->ageGroup == ageGroup)
            titles.insert(StringUtils::stripTags(activity->title));
    return titles;
}

// The titles on the entries a tree dump shows.
QSet<QString> entryTitles(const QString& tree)
{
    QSet<QString> titles;
    std::vector<QJsonObject> entries;
    // First gathers the objects belonging to the entries, then picks their titles, so a title
    // field elsewhere on the screen does not count.
    for (const QJsonObject& o : treeObjects(tree))
        if (o.value("class").toString() == "AllActivityBubbleAsset")
            collect(o, entries);
    for (const QJsonObject& o : entries)
        if (o.value("name").toString() == "titleField")
            titles.insert(o.value("text").toString());
    return titles;
}
}

// From the home screen's fifth bubble: the baby's tab lists the activities of
// her age group, and the "6-12 Months" tab exactly those of that group.
TEST(AllActivities, TheFifthHomeBubbleOpensTheBabysTabAndEachTabShowsOnlyItsGroup)
{
    QTemporaryDir storage;
    // The month counts from zero, so 10 is November. On 23 December the baby is 52 days old, which
    // puts her in the 0-3 months group.
    ASSERT_TRUE(storeProfile(storage.path(), 10, 1, 2026)); // 1 November 2026

    const QDir folder(storage.path());
    QString script = QStringLiteral("wait 2600\n");
    // Four leftward drags lead from the first bubble to the fifth, each with time to settle before
    // the next.
    for (int page = 1; page <= 4; ++page)
        script += QStringLiteral("drag 420 420 120 420 300\nwait 1500\n");
    script += QStringLiteral("wait 1500\ntap 240 360\nwait 600\ntree %1\ntap-text 6-12 Months\nwait 600\ntree %2\nshot %3\nexit\n")
                  .arg(folder.filePath("baby.json"), folder.filePath("older.json"), folder.filePath("older.png"));
    const HeadlessRun run = runHeadless({ "--storage", storage.path(), "--now", "2026-12-23T09:30:00" }, script.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("analytics screenview")) << run.output.toStdString();

    const QSet<QString> youngest = titlesOf("0-3 months"), oldest = titlesOf("6-12 months");
    // Two empty sets would compare equal, so an empty group must stop the test here.
    ASSERT_FALSE(youngest.isEmpty());
    ASSERT_FALSE(oldest.isEmpty());
    // As sets, the titles are compared without regard to order or repeats, but one missing or
    // extra title fails.
    EXPECT_EQ(entryTitles(folder.filePath("baby.json")), youngest);
    EXPECT_EQ(entryTitles(folder.filePath("older.json")), oldest);
    EXPECT_EQ(QImage(folder.filePath("older.png")).size(), QSize(480, 800));
}
