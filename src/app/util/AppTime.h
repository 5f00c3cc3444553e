#pragma once

#include <QDateTime>

// The app's notion of "now": the run loop's clock, so headless runs and tests
// control the date and time.
namespace AppTime {
double nowMs();
QDateTime now();
// Local date and time to the second with its zone offset, in a form that
// fromDateText reads back to the same instant: "Wed Dec 23 02:57:17 GMT+0100 2026".
QString toDateText(const QDateTime& time);
// An invalid QDateTime when the text is not in that form.
QDateTime fromDateText(const QString& text);
}
