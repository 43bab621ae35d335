#pragma once

#include <QDateTime>
#include <QString>

// The span between two points in time, counted in whole days of 86400 seconds (times of day count
// as well as dates) and in the weekdays among those days. The library's study-date colour uses
// calendar days instead (studyDateTint); nothing in the program reads the weekday count.
namespace library {

struct DateSpan {
    QDateTime start;
    QDateTime end;

    // end - start in days, as a real number: 1.5 for a day and a half.
    double days() const;
    // The whole days, truncated toward zero: -1.5 days gives -1.
    int totalDays() const;
    // The weekdays among the whole days counted from the start's day on; the end's day is never
    // looked at, Saturdays and Sundays never count, and a span that runs backwards has none.
    int workDays() const;
};

// The diagnostic count: both dates at the time of day `now`, the span in days and its weekdays.
struct DateCount {
    DateSpan span;
    double days = 0;
    int workDays = 0;
};
DateCount dateCount(const DateSpan &span, const QTime &now);
// The sentence that reports a count and the `seconds` it took.
QString dateCountText(const DateCount &count, double seconds);

} // namespace library
