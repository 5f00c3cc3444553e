#pragma once

#include "stage/display/Forward.h"

#include <QDateTime>

class UtilFunc {
public:
    // Whole days between two instants, either order, to the nearest day (halves up).
    static int countDays(const QDateTime& startDate, const QDateTime& endDate);
    static int countDays(double startMs, double endMs);
    // Whole days from a birthday to now as countDays counts them; 0 for a
    // birthday after now (a clock set back), never a positive age.
    static int ageInDays(double birthdayMs, double nowMs);
    // Detaches every child and every grandchild of the container; nothing deeper.
    static void removeAllChildsDeep(stage::Container& dispObj);
};
