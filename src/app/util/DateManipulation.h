#pragma once

#include <QDateTime>

class DateManipulation {
public:
    // Whole days between two instants, either order, to the nearest day (halves up).
    static int getDaysBetweenDates(const QDateTime& date1, const QDateTime& date2);
    // Whole weeks since the stored birthday (days rounded first, then weeks down).
    static int getBirthdayElapsedWeek();
};
