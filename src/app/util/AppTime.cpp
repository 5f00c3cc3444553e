/*
 * Reads the app's clock and converts between instants and a fixed English date text. now builds on
 * nowMs, so both follow the run loop's clock once there is one and the system's until then.
 * toDateText writes local time to the second; fromDateText parses that layout and applies the
 * written offset, so text from another zone still gives the right instant.
 */
#include "app/util/AppTime.h"

#include "stage/core/RunLoop.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace AppTime {

double nowMs()
{
    if (stage::RunLoop::hasInstance())
        return stage::RunLoop::instance().clock().epochMs();
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(nowMs())));
}

QString toDateText(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is written apart, so hours and minutes come from the absolute offset: -12600
    // seconds gives 210 minutes, written -0330.
    const int absMinutes = std::abs(offset) / 60;
    // The C locale keeps the names in English, which the month list in fromDateText needs.
    const QLocale c = QLocale::c();
    return QStringLiteral("%1 %2 GMT%3%4%5 %6")
        .arg(c.toString(local, QStringLiteral("ddd MMM d")), c.toString(local, QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absMinutes / 60, 2, 10, QLatin1Char('0'))
        .arg(absMinutes % 60, 2, 10, QLatin1Char('0'))
        .arg(local.date().year());
}

QDateTime fromDateText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^[A-Za-z]{3} ([A-Za-z]{3}) (\d{1,2}) (\d{2}):(\d{2}):(\d{2}) GMT([+-])(\d{2})(\d{2}) (\d{4})$)"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    static const QStringList months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // indexOf gives -1 for an unknown name, so 0 means no such month; "Mar" gives 3.
    const int month = months.indexOf(m.captured(1)) + 1;
    if (month == 0)
        return {};
    const QDate date(m.captured(9).toInt(), month, m.captured(2).toInt());
    const QTime time(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    const int sign = m.captured(6) == QLatin1String("-") ? -1 : 1;
    const int offset = sign * (m.captured(7).toInt() * 3600 + m.captured(8).toInt() * 60);
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

}
