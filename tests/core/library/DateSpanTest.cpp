#include "library/DateSpan.h"

#include <QLocale>
#include <gtest/gtest.h>

using library::DateSpan;

namespace {

// 2026-12-12 is a Saturday.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, 1).addDays(day - 1), QTime(hour, minute), Qt::UTC);
}

} // namespace

TEST(DateSpanTest, WholeDaysAndWeekdays)
{
    const struct {
        const char *what;
        QDateTime start;
        QDateTime end;
        int totalDays;
        int workDays;
    } cases[] = {
        {"equal start and end", at(7, 10), at(7, 10), 0, 0},
        {"Saturday to Saturday a week on", at(12, 0), at(19, 0), 7, 5},
        // The days looked at are Friday and Saturday: the end's Monday is not.
        {"Friday 10:00 to Monday 09:00", at(11, 10), at(14, 9), 2, 1},
        {"a day and 23 hours", at(14, 0), at(15, 23), 1, 1},
        {"end 12 hours before start", at(14, 12), at(14, 0), 0, 0},
        {"end 36 hours before start", at(15, 12), at(14, 0), -1, 0},
        {"Monday to Monday two weeks on", at(7, 8), at(21, 8), 14, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const DateSpan span{c.start, c.end};
        EXPECT_EQ(span.totalDays(), c.totalDays);
        EXPECT_EQ(span.workDays(), c.workDays);
    }
}

// As the study list measures a study's age: its date at the current time of day, up to now.
TEST(DateSpanTest, AStudyDatedDaysAgoIsThatManyDaysOld)
{
    const QDateTime now = at(14, 16, 30);
    for (int age : {0, 1, 120, 121}) {
        const DateSpan span{QDateTime(now.date().addDays(-age), now.time(), Qt::UTC), now};
        EXPECT_EQ(span.totalDays(), age);
    }
}

TEST(DateSpanTest, TheDiagnosticCountsWholeDatesAtOneTimeOfDay)
{
    // Friday 23:00 to Monday 01:00 counts as Friday to Monday, three whole days.
    const library::DateCount count = library::dateCount(DateSpan{at(11, 23), at(14, 1)}, QTime(12, 0));
    EXPECT_EQ(count.span.start, at(11, 12));
    EXPECT_EQ(count.span.end, at(14, 12));
    EXPECT_EQ(count.days, 3);
    EXPECT_EQ(count.workDays, 1);
    const QLocale locale;
    EXPECT_EQ(library::dateCountText(count, 0.5).toStdString(),
              ("The total number of dates between " + locale.toString(QDate(2026, 12, 11), QLocale::ShortFormat) +
               " and " + locale.toString(QDate(2026, 12, 14), QLocale::ShortFormat) +
               " is 3. The number of workdays in between is 1 and the time taken to calculate was 0.5 seconds.")
                  .toStdString());
}
