#include "services/LibraryQuotes.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Row {
    QString date, high, low;
};

QString table(const QList<Row> &rows, const QString &before = {})
{
    QString page = u"<html><table><TBODY>"_s + before;
    for (const Row &r : rows)
        page +=
            u"<tr><td>"_s + r.date + u"</td><td>"_s + r.high + u"</td><td>"_s + r.low + u"</td><td>1,000</td></tr>"_s;
    return page + u"</tbody></table></html>"_s;
}

// `count` months back from December `year`, newest first: each month's high is 100 + its year's
// last two digits plus its month, its low 10 + the same.
QList<Row> months(int year, int count)
{
    QList<Row> rows;
    QDate month(year, 12, 1);
    for (int i = 0; i < count; ++i, month = month.addMonths(-1)) {
        const int base = month.year() % 100 + month.month();
        rows.append({month.toString(u"MMM d, yyyy"_s), QString::number(100 + base), QString::number(10 + base)});
    }
    return rows;
}

} // namespace

TEST(LibraryQuotes, TheQuoteOfTheTickerTypedInTheLibrary)
{
    const QUrl base(u"https://quotes.example/d/quotes.csv"_s);
    const struct {
        const char *ticker;
        const char *query;
    } cases[] = {{"BRK.B", "f=l1jkd1&s=BRK-B"},   {"BRKB", "f=l1jkd1&s=BRK-B"}, {"RCI.A.TO", "f=l1jkd1&s=RCI-A.TO"},
                 {"CA:RY", "f=l1jkd1&s=CA%3ARY"}, {"", "f=l1jkd1&s="},          {"A&B", "f=l1jkd1&s=A%26B"}};
    for (const auto &c : cases)
        EXPECT_EQ(libraryquotes::quoteUrl(base, QString::fromLatin1(c.ticker)).query(QUrl::FullyEncoded), c.query)
            << c.ticker;
}

// Twelve price months a year, latest fiscal year first, after the rows that are no price month.
TEST(LibraryQuotes, MonthlyRowsMakeTheTenYearsHighsAndLows)
{
    // Six months of 2020, the year after the last fiscal year, then 2019 back, with two dividends.
    QList<Row> rows = months(2020, 6) + months(2019, 120);
    rows.insert(8, {u"Aug 14, 2019"_s, u"0.45 Dividend"_s, QString()});
    rows.insert(30, {u"Jun 1, 2017"_s, u"2:1 Stock Split"_s, QString()});
    const auto years = libraryquotes::monthlyYears(table(rows), u"2019"_s);
    ASSERT_TRUE(years);
    for (int j = 0; j < 10; ++j) {
        const int yy = 19 - j;
        SCOPED_TRACE(yy);
        EXPECT_EQ(years->highs[9 - j], QString::number(100 + yy + 12) + u".000"_s);
        EXPECT_EQ(years->lows[9 - j], QString::number(10 + yy + 1) + u".000"_s);
    }
}

TEST(LibraryQuotes, MissingMonthsZeroesAndWhatIsNoPriceTakeNothingAway)
{
    QList<Row> rows = months(2019, 18);
    rows[2].low = u"0"_s;     // a month without a low does not pull the year's low to 0
    rows[3].high = u"2020"_s; // a price that reads like the next year is still a price
    rows[4].low = u"-5"_s;    // nor does a price below 0
    rows[5].low = u"1e-5"_s;  // nor one that is no number, read as its first digits
    rows[6].high = u"1e9"_s;
    const auto years = libraryquotes::monthlyYears(table(rows, u"\n  "_s), u"2019"_s);
    ASSERT_TRUE(years);
    EXPECT_EQ(years->highs[9], u"2020.000"_s);
    EXPECT_EQ(years->lows[9], u"30.000"_s) << "December to January, the text before the first row no month";
    EXPECT_EQ(years->highs[8], u"130.000"_s) << "six months of 2018 are what that year has";
    EXPECT_EQ(years->lows[8], u"35.000"_s);
    for (int row = 0; row < 8; ++row)
        EXPECT_FALSE(years->highs[row] || years->lows[row]) << row;

    const auto zeroes = libraryquotes::monthlyYears(table({{u"Dec 1, 2019"_s, u"0"_s, u"0"_s}}), u"2019"_s);
    ASSERT_TRUE(zeroes);
    EXPECT_FALSE(zeroes->highs[9] || zeroes->lows[9]);
}

TEST(LibraryQuotes, NoTableOrNoLastFiscalYearWritesNothing)
{
    EXPECT_FALSE(libraryquotes::monthlyYears(u"<html>Not found</html>"_s, u"2019"_s));
    for (const QString &year : {QString(), u"19"_s, u"n/a"_s})
        EXPECT_FALSE(libraryquotes::monthlyYears(table(months(2019, 12)), year)) << year.toStdString();
}
