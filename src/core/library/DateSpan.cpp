/*
 * Measures the span between two date-times in days and counts the weekdays in it, then puts both
 * into a sentence. The real-number length from days() is the base: totalDays() cuts it to an int,
 * and the weekday count steps through that many days from the start.
 */
#include "library/DateSpan.h"

#include <QLocale>

#include <cmath>

namespace library {

namespace {

constexpr qint64 kDaySeconds = 86400;

// The weekdays among the first whole(n) days from `from`, one day of 86400 seconds at a time.
int weekdaysFrom(const QDateTime &from, double n)
{
    int count = 0;
    QDateTime day = from;
    // A length of 2.9 gives two steps and a negative one none. From Friday noon to Monday noon is
    // 3 days: Friday, Saturday and Sunday are looked at, and 1 is counted.
    for (int k = 1; k <= n; ++k) {
        if (day.date().dayOfWeek() <= 5)
            ++count;
        day = day.addSecs(kDaySeconds);
    }
    return count;
}

} // namespace

double DateSpan::days() const
{
    return double(start.secsTo(end)) / double(kDaySeconds);
}

int DateSpan::totalDays() const
{
    return int(std::trunc(days()));
}

int DateSpan::workDays() const
{
    return weekdaysFrom(start, days());
}

DateCount dateCount(const DateSpan &span, const QTime &now)
{
    DateCount count;
    count.span = span;
    // Changed in the copy, so the caller's span keeps its own times.
    count.span.start.setTime(now);
    count.span.end.setTime(now);
    count.days = count.span.days();
    count.workDays = weekdaysFrom(count.span.start, count.days);
    return count;
}

QString dateCountText(const DateCount &count, double seconds)
{
    const QLocale locale;
    return QStringLiteral("The total number of dates between ") +
           locale.toString(count.span.start.date(), QLocale::ShortFormat) + QStringLiteral(" and ") +
           locale.toString(count.span.end.date(), QLocale::ShortFormat) + QStringLiteral(" is ") +
           QString::number(count.days) + QStringLiteral(". The number of workdays in between is ") +
           QString::number(count.workDays) + QStringLiteral(" and the time taken to calculate was ") +
           QString::number(seconds) + QStringLiteral(" seconds.");
}

} // namespace library
