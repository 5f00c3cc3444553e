/*
 * Counts days between millisecond times, with the QDateTime form reduced to the same arithmetic,
 * and empties display containers two levels down.
 */
#include "app/util/UtilFunc.h"

#include "stage/display/Container.h"

#include <cmath>

int UtilFunc::countDays(double startMs, double endMs)
{
    // 36 hours is 1.5 days and counts as 2; 35 hours counts as 1.
    return static_cast<int>(std::floor(std::abs(endMs - startMs) / 86400000.0 + 0.5));
}

int UtilFunc::ageInDays(double birthdayMs, double nowMs)
{
    return birthdayMs <= nowMs ? countDays(birthdayMs, nowMs) : 0;
}

int UtilFunc::countDays(const QDateTime& startDate, const QDateTime& endDate)
{
    return countDays(static_cast<double>(startDate.toMSecsSinceEpoch()), static_cast<double>(endDate.toMSecsSinceEpoch()));
}

void UtilFunc::removeAllChildsDeep(stage::Container& dispObj)
{
    // Index 0 is taken each time because the remaining children move down.
    while (dispObj.numChildren() > 0) {
        auto child = dispObj.removeChildAt(0);
        if (auto* container = dynamic_cast<stage::Container*>(child.get()))
            while (container->numChildren() > 0)
                container->removeChildAt(0);
    }
}
