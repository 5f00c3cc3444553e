/*
 * Loads small catalogue files through the same path the application uses and checks what comes
 * out, both in the parsed activities and in the queries built on them. Each test copies a fixture
 * into a temporary installation folder, points the platform there and lets ConfigurationData read
 * it. A subscription on the event bus counts the ready announcements, so a test can tell a
 * catalogue that loaded from one that was refused. The grouping test also hands the loaded
 * catalogue to DataModel, whose static queries read it from there.
 */
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "support/AppTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QStringList ids(const ActivityDataList& list)
{
    QStringList out;
    for (const auto& a : list)
        out << a->id;
    return out;
}

// Installs a fixture as the packaged catalogue and loads it the way start-up does.
class CatalogueFixture : public ::testing::Test {
protected:
    // The old target is removed first because QFile::copy refuses to overwrite, and a test may
    // load several fixtures into the one folder. A failed copy is reported but does not stop the
    // test, so the load error that follows is a consequence of it.
    std::shared_ptr<ConfigurationData> loadFixture(const QString& name)
    {
        const QString source = QDir(QStringLiteral(BUMBLEKIN_TEST_FIXTURES)).filePath(QStringLiteral("catalogue/") + name);
        const QString target = QDir(install.path()).filePath(DataModel::CONFIGURATION_FILE_PATH);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        stage::Platform::setInstallFolder(install.path());
        auto catalogue = std::make_shared<ConfigurationData>();
        catalogue->load();
        return catalogue;
    }

    AppTestEnvironment env;
    QTemporaryDir install;
    int ready = 0;
    // Declared after the counter its handler increments, so it is destroyed before that counter.
    stage::Subscription readySub = EventController::getInstance().on(ApplicationEvent::CONFIGURATION_DATA_READY, [this](stage::Event&) { ++ready; });
};
}

TEST_F(CatalogueFixture, MinimalCatalogueKeepsOrderAppletsAndMilestoneForms)
{
    const auto catalogue = loadFixture(QStringLiteral("minimal.xml"));
    ASSERT_EQ(ready, 1) << catalogue->loadError().toStdString();
    ASSERT_EQ(ids(catalogue->activities), (QStringList { "1", "2", "3", "4", "5", "6", "7" }));

    struct Case {
        int index;
        bool isApplet;
        qsizetype milestones;
        qsizetype steps;
    };
    // The index is the position in the list, not the id: index 3 is the activity with id "4".
    // Position 5 has no row.
    const Case cases[] = {
        { 0, false, 2, 3 }, // applet="false", two milestones
        { 1, false, 0, 3 }, // no milestones element
        { 2, false, 0, 3 }, // empty milestones element
        { 3, true, 1, 3 }, // applet attribute missing
        { 4, false, 1, 4 },
        { 6, true, 1, 3 }, // applet="true"
    };
    for (const Case& c : cases) {
        const auto& activity = *catalogue->activities[static_cast<size_t>(c.index)];
        SCOPED_TRACE(activity.id.toStdString());
        EXPECT_EQ(activity.isApplet, c.isApplet);
        EXPECT_EQ(activity.milestones.size(), c.milestones);
        EXPECT_EQ(activity.steps.size(), c.steps);
    }
    EXPECT_EQ(catalogue->activities[4]->steps.last(), "Let her/him rest.");
    EXPECT_TRUE(catalogue->activities[0]->learn.contains("&#174;"));
}

TEST_F(CatalogueFixture, MinimalCatalogueGroupsByAgeInFileOrder)
{
    DataModel::configurationData = loadFixture(QStringLiteral("minimal.xml"));
    const auto groups = DataModel::gatherActivitiesForAgeGroup(AgeGroup::THREE_TO_SIX_MONTHS);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 4u);
    EXPECT_EQ(ids((*groups)[0]), (QStringList { "3" }));
    EXPECT_EQ(ids((*groups)[1]), (QStringList { "4" }));
    EXPECT_TRUE((*groups)[2].empty()); // no bath time for this age group
    EXPECT_TRUE((*groups)[3].empty());

    const auto play = DataModel::getActivitiesByMomentType(MomentType::PLAY_TIME);
    // Ids 1 and 5 belong to the youngest group and 3 to the next. Asking for the older group adds
    // 3 between them, in file order, rather than after them.
    EXPECT_EQ(ids(*DataModel::getActivitiesByAgeGroupAccumulative(AgeGroup::ZERO_TO_THREE_MONTHS, play)), (QStringList { "1", "5" }));
    EXPECT_EQ(ids(*DataModel::getActivitiesByAgeGroupAccumulative(AgeGroup::THREE_TO_SIX_MONTHS, play)), (QStringList { "1", "3", "5" }));
}

TEST_F(CatalogueFixture, BrokenCataloguesAnnounceNothing)
{
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        { "malformed.xml", "not well-formed" },
        { "wrong-root.xml", "root" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto catalogue = loadFixture(QString::fromLatin1(c.file));
        EXPECT_TRUE(catalogue->activities.empty());
        EXPECT_TRUE(catalogue->loadError().contains(QLatin1String(c.error))) << catalogue->loadError().toStdString();
    }
    // The counter runs across both files, so a single announcement from either one fails here.
    EXPECT_EQ(ready, 0);
}
