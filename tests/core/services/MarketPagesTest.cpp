/*
 * Checks the functions that read single values out of market web pages by feeding them small
 * hand-built HTML fragments. Two levels of absence are kept apart for historical quotes: a page
 * without the table gives no result as a whole, while a table with unreadable cells gives a result
 * whose values are empty. Those quotes are indexed from the newest year at 0, and their prices
 * come back as text with three decimals.
 */
#include "services/MarketPages.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns an absent value into (none), so that the tables can state values and gaps alike as plain
// strings.
std::string text(const std::optional<QString> &value)
{
    return value ? value->toStdString() : "(none)";
}

// A historical-quotes table of one row a year: the year, the high and the low cells.
QByteArray quotesTable(const QList<QStringList> &rows)
{
    // The header row and the second tbody are decoys: rows are to be read from the first tbody
    // alone.
    QString body = u"<html><table><thead><tr><th>Year</th></tr></thead><tbody>\n"_s;
    for (const QStringList &row : rows)
        body += u"<tr><td class=\"first\">"_s + row.value(0) + u"</td>\r<td>"_s + row.value(1) + u"</td>\r<td>"_s +
                row.value(2) + u"</td></tr>\n"_s;
    return (body + u"</tbody></table><tbody>not this one</tbody></html>"_s).toUtf8();
}

} // namespace

TEST(MarketPages, TheHistoricalQuotesTableGivesTheNewestTenYearsFirst)
{
    QList<QStringList> rows;
    // Twelve rows, two more than are kept. The high is the year minus 1988 plus a half, so 2019
    // gives 31.500 at index 0 and 2010 gives 22.500 at index 9.
    for (int year = 2019; year >= 2008; --year)
        rows.append({QString::number(year), QString::number(year - 1988) + u".5"_s, u"20.25"_s});
    const auto years = marketpages::readHistoricalQuotes(quotesTable(rows));
    ASSERT_TRUE(years);
    EXPECT_EQ(text((*years)[0].high), "31.500");
    EXPECT_EQ(text((*years)[0].low), "20.250");
    EXPECT_EQ(text((*years)[9].high), "22.500") << "the tenth row; the eleventh and twelfth are left";
}

TEST(MarketPages, HistoricalQuotesValuesAndPlaceholders)
{
    // Spaces inside a number are dropped and the value is rounded, 12.3456 becoming 12.346. Zero,
    // a negative number, 1000000 and text count as no value.
    const struct {
        const char *high, *low;
        const char *highRead, *lowRead;
    } cases[] = {
        {"1 234.5", "12.3456", "1234.500", "12.346"},
        {"0", "0", "(none)", "(none)"},
        {"-1", "1000000", "(none)", "(none)"},
        {"", "n/a", "(none)", "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.high);
        const auto years =
            marketpages::readHistoricalQuotes(quotesTable({{u"2019"_s, QLatin1String(c.high), QLatin1String(c.low)}}));
        ASSERT_TRUE(years);
        EXPECT_EQ(text((*years)[0].high), c.highRead);
        EXPECT_EQ(text((*years)[0].low), c.lowRead);
        EXPECT_FALSE((*years)[1].high || (*years)[1].low) << "a row the table lacks";
    }
    EXPECT_FALSE(marketpages::readHistoricalQuotes("<html>No table</html>"));

    // Cells whose values are wrapped in spans, one a line.
    const auto spans = marketpages::readHistoricalQuotes(
        "<tbody><tr>\n<td class=\"first\"><span>2019</span></td>\n<td><span>31.5</span></td>\n"
        "<td><span>20</span></td>\n</tr></tbody>");
    ASSERT_TRUE(spans);
    EXPECT_EQ(text((*spans)[0].high), "31.500");
    EXPECT_EQ(text((*spans)[0].low), "20.000");
}

TEST(MarketPages, TheEarningsDate)
{
    // The date stands 46 characters after the end of its marker.
    const QByteArray marker = "<td class=\"EARNINGS_DATE-value" + QByteArray(46, ' ');
    // The date may be followed by a closing tag or wrapped in stray quotes, brackets and blanks;
    // both forms must reduce to the same label.
    const struct {
        QByteArray page;
        const char *label;
    } cases[] = {
        {marker + "Jul 23, 2021</td>  ", "Earnings: Jul 23, 2021"},
        {marker + "\"> Jul 23, 2021 !<a>", "Earnings: Jul 23, 2021"},
        {"<html>quote</html>", "No Pending Earnings Announcement"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(marketpages::earningsLabel(c.page).toStdString(), c.label);
    }
}

TEST(MarketPages, TheExchangeNamedOnThePage)
{
    // NYSE MKT must not be taken for the shorter NYSE it begins with, and the Nasdaq spellings
    // differ in case and spacing yet share row 2.
    const struct {
        const char *name;
        std::optional<int> row;
    } cases[] = {
        {"NYSE", 0}, {"NYSE MKT", 1}, {"NasdaqGS", 2}, {"NASDAQ GS", 2}, {"nasdaq", 2}, {"TSX", 3}, {"LSE", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray page = QByteArray("<div id=\"rtq_dash\"><span>Exchange</span>") + c.name + "</span></div>";
        EXPECT_EQ(marketpages::exchangeRow(page), c.row);
    }
    EXPECT_FALSE(marketpages::exchangeRow("<html>no dash</html>"));
}

TEST(MarketPages, TheAnalystsGrowthEstimateIsRaisedByTwoPercent)
{
    // The two percent is relative: 10 * 1.02 = 10.2 and -5 * 1.02 = -5.1. Adding two points would
    // give 12 and -3.
    const struct {
        const char *cell;
        std::optional<double> estimate;
    } cases[] = {
        {"<b>10.00%</b>", 10.2},
        {"<b><span class=\"is-negative\">-5.00%</span></b>", -5.1},
        {"<b>-</b>", {}},
        {"no figure", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        const QByteArray page = QByteArray("<td>EPS next 5Y</td><td class=\"snapshot\">") + c.cell + "</td>";
        const auto estimate = marketpages::analystGrowthEstimate(page);
        ASSERT_EQ(estimate.has_value(), c.estimate.has_value());
        if (estimate) {
            EXPECT_NEAR(*estimate, *c.estimate, 1e-9);
        }
    }
    EXPECT_FALSE(marketpages::analystGrowthEstimate("<html>statistics</html>"));
}
