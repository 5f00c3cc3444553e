/*
 * Answers questions about the activity catalogue and the child's age, and keeps two milestone
 * flags in the key-value store. Activities come from configurationData and are filtered by age
 * group or moment type; the grouped list for an age group is built on first use and kept until
 * reset. applyAgeRule turns a birthday into ageGroup, which activitiesForMoment reads, so it has
 * to run before that list can fit the child.
 */
#include "app/model/DataModel.h"

#include "BuildSettings.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "app/util/AppLog.h"
#include "app/util/UtilFunc.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"

#include <QRandomGenerator>
#include <cmath>

namespace {
bool readFlag(const QString& key)
{
    const auto value = stage::Platform::keyValueStore(DataModel::SHARED_OBJECT_DATA).value(key);
    // A key that was never written reads as false, and so does any text other than exactly "true".
    return value && *value == QLatin1String("true");
}

void writeFlag(const QString& key, bool value)
{
    stage::Platform::keyValueStore(DataModel::SHARED_OBJECT_DATA).setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}
}

QString DataModel::FACEBOOK_APP_ID()
{
    return BuildSettings::FACEBOOK_APP_ID.value();
}

QString DataModel::APP_LANDING_PAGE()
{
    return BuildSettings::LANDING_PAGE_URL.value();
}

QString DataModel::PRIVACY_POLICY_URL()
{
    return BuildSettings::PRIVACY_POLICY_URL.value();
}

const ActivityDataList& DataModel::catalogue()
{
    // An empty list that lives as long as the program, so a reference can be returned even before
    // the configuration is loaded.
    static const ActivityDataList none;
    return configurationData ? configurationData->activities : none;
}

std::shared_ptr<const ActivityGroups> DataModel::gatherActivitiesForAgeGroup(const QString& group)
{
    std::shared_ptr<const ActivityGroups>* cache = nullptr;
    if (group == AgeGroup::ZERO_TO_THREE_MONTHS)
        cache = &zeroToThreeMonthsActivities;
    else if (group == AgeGroup::THREE_TO_SIX_MONTHS)
        cache = &threeToSixMonthsActivities;
    else if (group == AgeGroup::SIX_TO_TWELVE_MONTHS)
        cache = &sixToTwelveMonthsActivities;
    if (!cache) {
        stage::Log::debug(appLog(), QStringLiteral("Unknown age group"));
        return nullptr;
    }
    // A filled cache is returned without looking at the catalogue again, so the configuration
    // should be in place before the first call, and a changed one shows only after reset.
    if (*cache)
        return *cache;
    const ActivityDataList ofGroup = getActivitiesByAgeGroup(group);
    auto groups = std::make_shared<ActivityGroups>();
    // Each moment type gets an entry, even an empty one, so a position in the result stands for
    // the same moment in every age group.
    for (const QString& moment : MomentType::groupOrder())
        groups->push_back(getActivitiesByMomentType(moment, ofGroup));
    *cache = groups;
    return groups;
}

ActivityDataList DataModel::getActivitiesByMomentType(const QString& momentType, std::optional<ActivityDataView> filteredData)
{
    ActivityDataList result;
    // Without a filter the whole catalogue is searched; with one, only its entries, which lets the
    // two filters be chained. Catalogue order is kept.
    for (const auto& activity : filteredData.value_or(catalogue()))
        if (activity->momentType == momentType)
            result.push_back(activity);
    return result;
}

ActivityDataList DataModel::getActivitiesByAgeGroup(const QString& age, std::optional<ActivityDataView> filteredData)
{
    ActivityDataList result;
    for (const auto& activity : filteredData.value_or(catalogue()))
        if (activity->ageGroup == age)
            result.push_back(activity);
    return result;
}

std::optional<ActivityDataList> DataModel::getActivitiesByAgeGroupAccumulative(const QString& age, std::optional<ActivityDataView> filteredData)
{
    // Unlike the two filters above, this one does not fall back to the catalogue: no input gives
    // no result.
    if (!filteredData)
        return std::nullopt;
    ActivityDataList result;
    for (const auto& activity : *filteredData) {
        // Older groups include the younger ones: three to six months also passes zero to three,
        // and six to twelve passes everything. An unknown age passes nothing.
        bool passes = false;
        if (age == AgeGroup::SIX_TO_TWELVE_MONTHS)
            passes = true;
        else if (age == AgeGroup::THREE_TO_SIX_MONTHS)
            passes = activity->ageGroup == AgeGroup::THREE_TO_SIX_MONTHS || activity->ageGroup == AgeGroup::ZERO_TO_THREE_MONTHS;
        else if (age == AgeGroup::ZERO_TO_THREE_MONTHS)
            passes = activity->ageGroup == AgeGroup::ZERO_TO_THREE_MONTHS;
        if (passes)
            result.push_back(activity);
    }
    return result;
}

ActivityDataList DataModel::activitiesForMoment(const QString& momentType)
{
    return getActivitiesByAgeGroupAccumulative(ageGroup, getActivitiesByMomentType(momentType)).value_or(ActivityDataList());
}

void DataModel::applyAgeRule(double birthdayMs, double nowMs)
{
    daysOld = UtilFunc::ageInDays(birthdayMs, nowMs);
    // A month counts as 30 days: 60 days give 2 and the first group, 90 give 3 and the second, 180
    // give 6 and the last.
    monthsOld = daysOld / 30;
    if (monthsOld <= 2)
        ageGroup = AgeGroup::ZERO_TO_THREE_MONTHS;
    else if (monthsOld <= 5)
        ageGroup = AgeGroup::THREE_TO_SIX_MONTHS;
    else
        ageGroup = AgeGroup::SIX_TO_TWELVE_MONTHS;
}

QString DataModel::newSessionId()
{
    const double r = QRandomGenerator::global()->generateDouble();
    // generateDouble stays below 1, so the number runs from 0 to 999999999 and is not padded: 0.5
    // gives 500000000.
    return QString::number(static_cast<qint64>(std::floor(r * 1000000000.0)));
}

bool DataModel::reachedThreeMonths()
{
    return readFlag(QStringLiteral("reachedThreeMonths"));
}

void DataModel::setReachedThreeMonths(bool value)
{
    writeFlag(QStringLiteral("reachedThreeMonths"), value);
}

bool DataModel::reachedSixMonths()
{
    return readFlag(QStringLiteral("reachedSixMonths"));
}

void DataModel::setReachedSixMonths(bool value)
{
    writeFlag(QStringLiteral("reachedSixMonths"), value);
}

void DataModel::reset()
{
    // Drops the cached groups and the age, but leaves configurationData and the stored milestone
    // flags alone.
    zeroToThreeMonthsActivities.reset();
    threeToSixMonthsActivities.reset();
    sixToTwelveMonthsActivities.reset();
    resetAge();
}

void DataModel::resetAge()
{
    // The same group that applyAgeRule gives for an age of 0 days, so the three values agree.
    ageGroup = AgeGroup::ZERO_TO_THREE_MONTHS;
    daysOld = 0;
    monthsOld = 0;
}
