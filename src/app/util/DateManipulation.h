#pragma once

#include <QDateTime>

class DateManipulation {
public:
    // Whole days between two instants, either order, to the nearest day (halves up).
    static int getDaysBetweenDates(const QDateTime& date1, const QDateTime& date2);
    // Whole weeks since the stored birthday (days rounded first, then weeks down).
    static int getBirthdayElapsedWeek();
    // Local midnight of a day given by year, month index (0 for January) and
    // day of the month. A day beyond its month's end runs on into the next
    // month, as calendars carry it: 30 February is 2 March (1 March in a leap year).
    static QDateTime startOfDay(int year, int monthIndex, int day);
};
