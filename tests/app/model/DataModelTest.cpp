/*
 * Checks the static state and queries of DataModel: the age rule, the grouping and filtering of
 * activities, the stage flags and the session id. The fixture puts a hand-built catalogue of seven
 * activities into DataModel::configurationData, so the expected ids can be read off its list
 * without parsing a file. The flag test goes through the platform's key-value store and opens
 * further stores on the same folder to see what reached the disk. Because DataModel is static,
 * values set by one test outlive it unless they are reset.
 */
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"
#include "support/AppTestEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
// Fills just the fields the queries filter on, and the id by which results are recognised.
std::shared_ptr<ActivityData> activity(const QString& id, const QString& moment, const QString& age)
{
    auto a = std::make_shared<ActivityData>();
    a->id = id;
    a->momentType = moment;
    a->ageGroup = age;
    return a;
}

QStringList ids(const ActivityDataList& list)
{
    QStringList out;
    for (const auto& a : list)
        out << a->id;
    return out;
}

class DataModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto catalogue = std::make_shared<ConfigurationData>();
        catalogue->activities = {
            activity("1", MomentType::PLAY_TIME, AgeGroup::ZERO_TO_THREE_MONTHS),
            activity("2", MomentType::PLAY_TIME, AgeGroup::THREE_TO_SIX_MONTHS),
            activity("3", MomentType::FRESH_AIR, AgeGroup::THREE_TO_SIX_MONTHS),
            activity("4", MomentType::PLAY_TIME, AgeGroup::ZERO_TO_THREE_MONTHS),
            activity("5", MomentType::PLAY_TIME, AgeGroup::SIX_TO_TWELVE_MONTHS),
            activity("6", MomentType::QUIET_TIME, AgeGroup::THREE_TO_SIX_MONTHS),
            activity("7", MomentType::PLAY_TIME, AgeGroup::THREE_TO_SIX_MONTHS),
        };
        DataModel::configurationData = catalogue;
    }
    AppTestEnvironment env;
};
}

TEST(DataModelAgeRule, FollowsTheDayAndMonthBoundaries)
{
    struct Case {
        double days;
        int daysOld;
        int monthsOld;
        const char* group;
    };
    // The rows fit months of 30 whole days, rounded down: 179 / 30 gives 5, 180 / 30 gives 6 and
    // 400 / 30 gives 13. The group changes at 90 and 180 days, so each boundary is tested on both
    // sides.
    const Case cases[] = {
        { 0, 0, 0, "0-3 months" },
        { 89, 89, 2, "0-3 months" },
        { 89.0 + 13.0 / 24.0, 90, 3, "3-6 months" }, // 89 days 13 hours rounds to 90
        { 90, 90, 3, "3-6 months" },
        { 179, 179, 5, "3-6 months" },
        { 180, 180, 6, "6-12 months" },
        { 400, 400, 13, "6-12 months" },
        { -90, 0, 0, "0-3 months" }, // a birthday in the future (a clock set back) is no age yet
        { -0.4, 0, 0, "0-3 months" },
    };
    // A fixed time in milliseconds keeps the result independent of the clock. Each birthday is
    // derived from it at 86400000 ms a day, and negative days put the birthday after now.
    const double now = 1.8e12;
    for (const Case& c : cases) {
        DataModel::applyAgeRule(now - c.days * 86400000.0, now);
        EXPECT_EQ(DataModel::daysOld, c.daysOld) << c.days;
        EXPECT_EQ(DataModel::monthsOld, c.monthsOld) << c.days;
        EXPECT_EQ(DataModel::ageGroup, QString(c.group)) << c.days;
    }
    // This test runs without the fixture, so it clears the static age values itself.
    DataModel::reset();
}

TEST_F(DataModelTest, GatherSplitsByMomentInCatalogueOrderAndCaches)
{
    const auto groups = DataModel::gatherActivitiesForAgeGroup(AgeGroup::THREE_TO_SIX_MONTHS);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 4u);
    EXPECT_EQ(ids((*groups)[0]), (QStringList { "2", "7" }));
    EXPECT_EQ(ids((*groups)[1]), (QStringList { "3" }));
    EXPECT_TRUE((*groups)[2].empty()); // no bath time: an empty list, not a missing one
    EXPECT_EQ(ids((*groups)[3]), (QStringList { "6" }));
    // Compares addresses, not contents: the second call must return the very same object. The
    // first result is still held here, so its address cannot have been reused by a new one.
    EXPECT_EQ(DataModel::gatherActivitiesForAgeGroup(AgeGroup::THREE_TO_SIX_MONTHS).get(), groups.get());
}

TEST_F(DataModelTest, UnknownAgeGroupGivesNothingAndSaysSo)
{
    LogCapture log;
    EXPECT_FALSE(DataModel::gatherActivitiesForAgeGroup("2-4 months"));
    EXPECT_TRUE(log.contains("Unknown age group"));
    // The two queries answer an unknown group differently: gathering gives a null pointer, while
    // the accumulative filter gives an empty list that can be dereferenced.
    EXPECT_EQ(DataModel::getActivitiesByAgeGroupAccumulative("2-4 months", DataModel::getActivitiesByMomentType(MomentType::PLAY_TIME))->size(), 0u);
}

TEST_F(DataModelTest, AccumulativeFilterKeepsCatalogueOrderAcrossAgeGroups)
{
    const ActivityDataList play = DataModel::getActivitiesByMomentType(MomentType::PLAY_TIME);
    EXPECT_EQ(ids(*DataModel::getActivitiesByAgeGroupAccumulative(AgeGroup::ZERO_TO_THREE_MONTHS, play)), (QStringList { "1", "4" }));
    EXPECT_EQ(ids(*DataModel::getActivitiesByAgeGroupAccumulative(AgeGroup::THREE_TO_SIX_MONTHS, play)), (QStringList { "1", "2", "4", "7" }));
    // The play activities alternate between age groups in the catalogue. Joining the groups one
    // after another would give 1, 4, 2, 7, 5 instead of the order expected here.
    EXPECT_EQ(ids(*DataModel::getActivitiesByAgeGroupAccumulative(AgeGroup::SIX_TO_TWELVE_MONTHS, play)), (QStringList { "1", "2", "4", "5", "7" }));
    EXPECT_FALSE(DataModel::getActivitiesByAgeGroupAccumulative(AgeGroup::SIX_TO_TWELVE_MONTHS)); // no list given: none
}

TEST_F(DataModelTest, StageFlagsReadTrueOnlyForExactlyTrue)
{
    auto& store = stage::Platform::keyValueStore(DataModel::SHARED_OBJECT_DATA);
    EXPECT_FALSE(DataModel::reachedThreeMonths());
    // The comparison is case-sensitive, so a stored "TRUE" counts as false, just as a missing key
    // does.
    store.setValue("reachedThreeMonths", "TRUE");
    EXPECT_FALSE(DataModel::reachedThreeMonths());
    DataModel::setReachedThreeMonths(true);
    EXPECT_TRUE(DataModel::reachedThreeMonths());
    // Written at once: a fresh store on the same folder sees it.
    stage::KeyValueStore reopened(stage::Platform::storageFolder(), DataModel::SHARED_OBJECT_DATA);
    EXPECT_EQ(reopened.value("reachedThreeMonths").value_or(""), QString("true"));
    DataModel::setReachedSixMonths(false);
    EXPECT_EQ(reopened.value("reachedSixMonths"), std::nullopt); // the reopened copy was read before
    // A third store, opened after the write, reads the file anew. It also shows that false is
    // stored as text rather than by leaving the key out.
    EXPECT_EQ(stage::KeyValueStore(stage::Platform::storageFolder(), DataModel::SHARED_OBJECT_DATA).value("reachedSixMonths").value_or(""), QString("false"));
}

TEST(DataModelSessionId, IsDecimalBelowOneBillion)
{
    for (int i = 0; i < 200; ++i) {
        const QString id = DataModel::newSessionId();
        bool ok = false;
        const qlonglong value = id.toLongLong(&ok);
        ASSERT_TRUE(ok) << id.toStdString();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 1000000000);
        // Printing the parsed number must give the id back: "007" would parse as 7, print as "7"
        // and fail.
        EXPECT_EQ(QString::number(value), id); // no sign, no leading zeros
    }
}
