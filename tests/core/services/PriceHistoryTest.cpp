/*
 * Checks how yearly price highs and lows are requested and worked out: the addresses, telling an
 * error answer from price data, and the reduction of daily lines to ten fiscal years. A series is
 * text with one line of date and price per day, newest first, and the newest year goes to row 9. A
 * year runs from its year-end line back to, but not including, the previous year-end line, and it
 * gets a value only if both lines are present.
 */
#include "services/PriceHistory.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using pricehistory::Answer;
using statementpage::YearEnd;

namespace {

// Daily lines, newest first, for every weekday from `last` back to `first`.
QByteArray weekdays(QDate first, QDate last, double (*value)(QDate))
{
    QByteArray body;
    for (QDate day = last; day >= first; day = day.addDays(-1)) {
        if (day.dayOfWeek() <= 5)
            body += day.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(value(day), 'f', 2) + '\n';
    }
    return body;
}

std::array<std::optional<double>, 10> highs(const QByteArray &body, YearEnd end)
{
    // The last argument picks the extreme: true for the high, false for the low.
    return pricehistory::yearlyExtremes(body, end, true);
}

std::array<std::optional<double>, 10> lows(const QByteArray &body, YearEnd end)
{
    return pricehistory::yearlyExtremes(body, end, false);
}

} // namespace

TEST(PriceHistory, TheRequestsNameTheTenYearsAndATokenOnlyWhenOneIsSet)
{
    const QUrl base(u"https://prices.example/api/v1/datasets/"_s);
    // The primary range starts ten years before the year end, at 2004-06-30, the day that closes
    // the year before the first one wanted. High and low differ in the column, 9 and 10 there, 2
    // and 3 in the fallback.
    const YearEnd june{2014, 6, 30};
    EXPECT_EQ(pricehistory::primaryUrl(base, u"KO"_s, true, june, u"s3cr&t"_s).toString(QUrl::FullyEncoded),
              u"https://prices.example/api/v1/datasets/WIKI/KO.csv?trim_start=2004-06-30&trim_end=2014-06-30"
              "&column=9&exclude_headers=true&auth_token=s3cr%26t"_s);
    // The word Blank means no token just as an empty string does, so auth_token must be missing
    // for both.
    for (const QString &none : {QString(), u"Blank"_s}) {
        EXPECT_EQ(pricehistory::primaryUrl(base, u"KO"_s, false, june, none).toString(),
                  u"https://prices.example/api/v1/datasets/WIKI/KO.csv?trim_start=2004-06-30&trim_end=2014-06-30"
                  "&column=10&exclude_headers=true"_s)
            << none.toStdString();
    }
    EXPECT_EQ(pricehistory::fallbackUrl(base, u"NYSE"_s, u"KO"_s, true, {}).toString(),
              u"https://prices.example/api/v1/datasets/GOOG/NYSE_KO.csv?column=2&exclude_headers=true"_s);
    EXPECT_EQ(pricehistory::fallbackUrl(base, u"NYSE"_s, u"B/../X"_s, false, u"t"_s).toString(QUrl::FullyEncoded),
              u"https://prices.example/api/v1/datasets/GOOG/NYSE_B%2F..%2FX.csv?column=3&exclude_headers=true"
              "&auth_token=t"_s)
        << "a ticker stays one path segment";
}

TEST(PriceHistory, TheServicesOwnAnswersAreToldFromASeries)
{
    // Matching ignores case. The fourth body holds both phrases, and the unknown code wins over
    // the daily limit. An empty body counts as a series.
    const struct {
        const char *body;
        Answer answer;
    } cases[] = {
        {"2014-06-30,41.2\n", Answer::Series},
        {"{\"error\":\"Requested entity does not exist.\"}", Answer::UnknownCode},
        {"{\"error\":\"You have exceeded the Daily Limit.\"}", Answer::DailyLimit},
        {"Daily limit; requested entity does not exist", Answer::UnknownCode},
        {"", Answer::Series},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pricehistory::answer(c.body), c.answer) << c.body;
    EXPECT_TRUE(pricehistory::dailyLimitMessage().contains(u"Register for free at https://"_s));
}

// A fiscal year's value rises through it: each year's high is its year-end's value and its low the
// first day after the year before.
TEST(PriceHistory, TenYearsFromTheirYearEndsNewestInRowNine)
{
    const YearEnd june{2014, 6, 30};
    // Fiscal year times 1000 plus the days since the previous 30 June: 2013-07-01 gives 2014001
    // and 2014-06-30 gives 2014365. A day counted in the wrong year shows up as a wrong thousand.
    const auto value = [](QDate day) {
        const int fiscalYear = day.month() > 6 ? day.year() + 1 : day.year();
        return fiscalYear * 1000.0 + QDate(fiscalYear - 1, 6, 30).daysTo(day);
    };
    // Runs on to 2014-07-15. Those last days belong to fiscal 2015 and, having higher values,
    // would spoil row 9 if they were not cut off.
    const QByteArray body = weekdays(QDate(2004, 6, 30), QDate(2014, 7, 15), value);
    const auto high = highs(body, june);
    const auto low = lows(body, june);
    for (int row = 0; row < 10; ++row) {
        const int year = 2005 + row;
        SCOPED_TRACE(year);
        QDate end(year, 6, 30);
        // A year end on a weekend falls back to Friday, and a first day on a weekend moves on to
        // Monday. For fiscal 2013 that is 2013-06-28, value 2013363, and 2012-07-02, value
        // 2013002.
        while (end.dayOfWeek() > 5)
            end = end.addDays(-1);
        QDate start(year - 1, 7, 1);
        while (start.dayOfWeek() > 5)
            start = start.addDays(1);
        EXPECT_EQ(high[row], value(end));
        EXPECT_EQ(low[row], value(start));
    }
}

// A day whose price is 0, below it or no finite number is a day without a price.
TEST(PriceHistory, ADayWithoutAPriceAboveZeroIsLeftOut)
{
    const YearEnd june{2014, 6, 30};
    QByteArray body = weekdays(QDate(2013, 6, 28), QDate(2014, 6, 30), [](QDate) { return 20.0; });
    // Five weekdays lose their price; the last two numbers are too large for a double. The other
    // days are 20, so a bad value taken as a price would move the low or the high.
    body.replace("2014-06-27,20.00", "2014-06-27,0.00");
    body.replace("2014-06-26,20.00", "2014-06-26,-3");
    body.replace("2014-06-25,20.00", "2014-06-25,inf");
    body.replace("2014-06-24,20.00", "2014-06-24,1e999");
    body.replace("2014-06-23,20.00", "2014-06-23," + QByteArray(402, '9'));
    EXPECT_EQ(lows(body, june)[9], 20.0);
    EXPECT_EQ(highs(body, june)[9], 20.0);
}

TEST(PriceHistory, AYearEndOnAWeekendIsTheFridayBefore)
{
    const struct {
        YearEnd end;
        const char *body;
        // In the first case row 9 sees 50 and 20. The 70 on 2014-10-31 closes the year before and
        // goes to row 8, whose low is 5, because the 1 on 2013-10-31 is a bound and not part of
        // that year.
        std::optional<double> high9, low9, high8, low8;
    } cases[] = {
        // 2015-10-31 is a Saturday: the Friday's line is the year's last, the Monday after is not in it.
        {{2015, 10, 31},
         "2015-11-02,99\n2015-10-30,50\n2015-06-01,20\n2014-10-31,70\n2014-05-01,5\n2013-10-31,1\n",
         50,
         20,
         70,
         5},
        // 2015-05-31 is a Sunday: 2015-05-29, two days back; 2014-05-31 a Saturday.
        {{2015, 5, 31}, "2015-05-29,40\n2014-08-01,30\n2014-05-30,10\n", 40, 30, std::nullopt, std::nullopt},
        // A day without a price is no price of 0; a year with no price has none.
        {{2015, 12, 31}, "2015-12-31,12\n2015-06-01,\n2015-03-01,9\n2014-12-31,8\n2013-12-31,7\n", 12, 9, 8, 8},
        {{2015, 12, 31}, "2015-12-31,\n2014-12-31,8\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        // Bounds the series lacks: nothing is sliced.
        {{2015, 12, 31}, "2015-12-20,5\n2014-12-20,4\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {{2015, 12, 31}, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto high = highs(c.body, c.end);
        const auto low = lows(c.body, c.end);
        EXPECT_EQ(high[9], c.high9);
        EXPECT_EQ(low[9], c.low9);
        EXPECT_EQ(high[8], c.high8);
        EXPECT_EQ(low[8], c.low8);
        // No body holds the bounds of a year older than row 8, so these rows stay empty.
        for (int row = 0; row < 8; ++row)
            EXPECT_FALSE(high[row] || low[row]) << row;
    }
}

TEST(PriceHistory, ABoundIsADateAtTheStartOfALine)
{
    // "2015-12-31" inside another line's value is not that day's line.
    const QByteArray body = "2016-01-04,2015-12-31\n2015-12-31,12\n2015-01-02,3\n2014-12-31,8\n";
    EXPECT_EQ(highs(body, {2015, 12, 31})[9], 12);
    EXPECT_EQ(lows(body, {2015, 12, 31})[9], 3);
}
