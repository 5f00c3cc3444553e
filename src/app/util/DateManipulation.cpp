/*
 * Turns dates into day counts, week counts and local midnights; the age in weeks is 0 while no
 * user data or birthday is there.
 */
#include "app/util/DateManipulation.h"

#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppTime.h"
#include "app/util/UtilFunc.h"

int DateManipulation::getDaysBetweenDates(const QDateTime& date1, const QDateTime& date2)
{
    return UtilFunc::countDays(date1, date2);
}

int DateManipulation::getBirthdayElapsedWeek()
{
    const auto& data = DataModel::applicationData;
    if (!data || !data->birthday)
        return 0;
    return UtilFunc::ageInDays(static_cast<double>(data->birthday->toMSecsSinceEpoch()), AppTime::nowMs()) / 7;
}

QDateTime DateManipulation::startOfDay(int year, int monthIndex, int day)
{
    // Counting on from the first of the month carries the overflow: index 1 with day 30 is 1
    // February plus 29 days.
    const QDate first = QDate(year, 1, 1).addMonths(monthIndex);
    return first.addDays(day - 1).startOfDay();
}
