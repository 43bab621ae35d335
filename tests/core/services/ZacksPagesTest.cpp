/*
 * Feeds small built pages to the readers of income statement, balance sheet, cash flow and quote
 * pages, and checks the texts they return. The helpers put values at set distances from marker
 * words, where the readers expect them. Yearly and quarterly values run latest first. The share
 * counts from readBalance() go as one text into readCashFlow(), so the balance sheet has to be
 * read first. A page without its markers is refused whole, while a bad cell empties just the
 * figures made from it.
 */
#include "services/ZacksPages.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zackspages::Five;

namespace {

// The offset counts from the first character of the marker, not from its end: at("Sales", 17, x)
// adds 12 dots and puts x at position 17. An offset below the marker's length adds no dots, and
// the text then starts later than asked.
QString at(const QString &marker, int offset, const QString &text)
{
    return marker + QString(offset - marker.size(), u'.') + text;
}

// The closing tag ends the row, so a list of fewer than five values gives a short row and not one
// that runs on into the next.
QString cells(const QStringList &values, bool spans)
{
    QString row;
    for (const QString &value : values)
        row += spans ? u"<td><span>"_s + value + u"</span></td>"_s : u"<td>"_s + value + u"</td>"_s;
    return row + u"</tr>"_s;
}

// The yearly part comes first, the quarterly part after the tab marker. "Sales" and "Diluted Net
// EPS" occur in both at different distances, 17 and 13 for "Sales", so the two parts cannot be
// read with the same offsets. The yearly EPS row has four cells, which leaves the fifth year
// without one.
QString incomePage(const QString &yearEnd, const QStringList &pretax)
{
    return u"<html>Start Income Statement"_s + QString(40, u' ') + at(u"center"_s, 21, yearEnd + u"</th>"_s) +
           at(u"Sales"_s, 17, cells({u"1,234"_s, u"1,100"_s, u"1,000"_s, u"900"_s, u"800"_s}, false)) +
           at(u"Net Income"_s, 25, cells({u"120"_s, u"-15.5"_s, u"100"_s, u"90"_s, u"80"_s}, true)) +
           at(u"Pretax Income"_s, 28, cells(pretax, true)) +
           at(u"Income Taxes"_s, 20, cells({u"35"_s, u"10"_s, u"10"_s, u"9"_s, u"8"_s}, false)) +
           at(u"Diluted Net EPS"_s, 30, cells({u"2.10"_s, u"1.9"_s, u"1.8"_s, u"1.7"_s}, true)) +
           u"End Earnings Per Share Data"_s + u"<div>Quarterly Income Statement Tab</div>"_s +
           at(u"Start Income Statement"_s, 106, u"<th >\t6/30/15\n</th><th >3/31/15</th></tr>"_s) +
           at(u"Sales"_s, 13, cells({u"310"_s, u"300"_s, u"290"_s, u"280"_s, u"270"_s}, false)) +
           at(u"Diluted Net EPS"_s, 23, cells({u".55"_s, u".5"_s, u".45"_s, u".4"_s, u".35"_s}, true)) + u"</html>"_s;
}

} // namespace

TEST(ZacksPages, TheIncomeStatementGivesFiveYearsAndFiveQuartersLatestFirst)
{
    // The tax rate is the Income Taxes row over this pretax row in percent: 35 / 100 gives 35.0
    // and 10 / 50 gives 20.0.
    const auto income = zackspages::readIncome(incomePage(u"9/30/15"_s, {u"100"_s, u"0"_s, u"50"_s, u"45"_s, u"40"_s}));
    ASSERT_TRUE(income);
    EXPECT_EQ(income->fiscalYearField, u"9/30/15"_s);
    EXPECT_EQ(income->year, 2015);
    EXPECT_EQ(income->monthField, u"9"_s);
    // Yearly sales lose their thousands comma and get three decimals, whereas the quarterly sales
    // below keep the page's own text.
    EXPECT_EQ(income->sales, (Five{u"1234.000"_s, u"1100.000"_s, u"1000.000"_s, u"900.000"_s, u"800.000"_s}));
    EXPECT_EQ(income->netIncome[1], text::format(-15.5, u"#.000"));
    EXPECT_EQ(income->taxRate, (Five{u"35.0"_s, u".0"_s, u"20.0"_s, u"20.0"_s, u"20.0"_s}))
        << "a pretax income of 0 is a rate of 0, the other years unaffected";
    EXPECT_EQ(income->eps[0], u"2.10"_s);
    EXPECT_EQ(income->eps[4], text::format(0, u"#.00")) << "a missing cell reads 0";
    EXPECT_EQ(income->quarterEnd, u"6/30/15"_s);
    EXPECT_EQ(income->quarterSales, (Five{u"310"_s, u"300"_s, u"290"_s, u"280"_s, u"270"_s}));
    EXPECT_EQ(income->quarterEps[4], u".35"_s);

    // A year written with four digits is that year, not the first two digits of it.
    const auto fourDigits = zackspages::readIncome(incomePage(u"12/31/2015"_s, QStringList(5, u"1"_s)));
    ASSERT_TRUE(fourDigits);
    EXPECT_EQ(fourDigits->year, 2015);
    EXPECT_EQ(fourDigits->monthField, u"12"_s);

    const QString whole = incomePage(u"9/30/15"_s, QStringList(5, u"1"_s));
    for (const char *marker : {"Start Income Statement", "End Earnings Per Share Data", "center", "Net Income",
                               "Pretax Income", "Income Taxes", "Diluted Net EPS", "Quarterly Income Statement Tab"}) {
        QString page = whole;
        // All occurrences are replaced, so a marker used in both parts vanishes from both. The
        // reader then has to refuse the page and not return a partly filled statement.
        page.replace(QString::fromLatin1(marker), u"~"_s);
        EXPECT_FALSE(zackspages::readIncome(page)) << marker;
    }
    EXPECT_FALSE(zackspages::readIncome(incomePage(u"n/a"_s, QStringList(5, u"1"_s))));
}

TEST(ZacksPages, TheCashFlowIsPerShareOfTheBalanceSheetsCount)
{
    const QString balancePage = at(u"Book Value Per Share"_s, 28, cells({u"10.5"_s, u"9"_s}, false)) +
                                at(u"Shares Outstanding"_s, 26, cells({u"617"_s, u"1,234"_s, u"0"_s}, false));
    const auto balance = zackspages::readBalance(balancePage);
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->bookValue[0], u"10.50"_s);
    // The counts are joined latest first, without commas and each followed by a star.
    // readCashFlow() takes this text and divides year by year.
    EXPECT_EQ(balance->shares, u"617*1234*0*"_s);
    EXPECT_FALSE(zackspages::readBalance(u"<html>Not found</html>"_s));

    // In the latest year 1234 / 617 gives a dividend of 2.00 and -617 / 617 a cash flow of -1.00.
    // The year before has 1,234 shares, so both figures are 617 / 1234, or .50.
    const QString cashPage = at(u"Payment of Dividends"_s, 54, cells({u"-1,234"_s, u"-617"_s, u"-5"_s}, false)) +
                             at(u"Net Change In Cash"_s, 51, cells({u"-617"_s, u"617"_s, u"10"_s}, true));
    const auto cash = zackspages::readCashFlow(cashPage, balance->shares);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->dividend[0], u"2.00"_s) << "dividends paid are written without sign";
    EXPECT_EQ(cash->cashFlow[0], u"-1.00"_s);
    EXPECT_EQ(cash->dividend[1], u".50"_s);
    EXPECT_EQ(cash->cashFlow[1], u".50"_s);
    const QString zero = text::format(0, u"#.00");
    EXPECT_EQ(cash->dividend[2], zero) << "a count of 0 is no division";
    EXPECT_EQ(cash->dividend[3], zero) << "nor is a year without a count";
    const auto noShares = zackspages::readCashFlow(cashPage, QString());
    ASSERT_TRUE(noShares);
    // Without counts there is no division, yet the change of -617 still shows in the expected
    // pattern: 0 is formatted with a minus in front.
    EXPECT_EQ(noShares->cashFlow[0], text::format(0, u"-#.00"));
    EXPECT_FALSE(zackspages::readCashFlow(u"<html></html>"_s, balance->shares));
}

TEST(ZacksPages, TheQuotePageGivesTheCompanyFields)
{
    const auto page = [](const QString &exchange, const QString &cap) {
        return u"<html>"_s + at(u"Delayed quote from"_s, 19, exchange + u")"_s) +
               at(u"<header>"_s, 21, u"Coca &amp; Cola Co: KO</h1>"_s) + at(u"Dividend"_s, 44, u"1.32 (3.1%)"_s) +
               at(u"Market Cap"_s, 46, cap + u"</span>"_s) + at(u"Beta"_s, 40, u"0.62</span>"_s) +
               at(u"Exp EPS Growth"_s, 55, u"7.5%"_s) +
               at(u"Industry</td>"_s, 40, u"<a href='/beverages'>Beverages</a>"_s) + u"</html>"_s;
    };
    const auto quote = zackspages::readQuote(page(u"NSDQ"_s, u"0.75 B"_s));
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->exchangeItem, 2);
    EXPECT_EQ(quote->companyName, u"Coca & Cola Co"_s);
    EXPECT_EQ(quote->dividend, u"1.32"_s);
    // The market value is given in millions: 0.75 B becomes 750.00, and 850.5 M further down stays
    // 850.50.
    EXPECT_EQ(quote->marketCap, u"750.00"_s);
    EXPECT_EQ(quote->beta, u"0.62"_s);
    EXPECT_EQ(quote->growthEstimate, u"7.5"_s);
    EXPECT_EQ(quote->industry, u"Beverages"_s);

    const struct {
        const char *exchange;
        // An exchange other than the four listed leaves the item empty but does not refuse the
        // page, so the loop can read the quote for "OTC" too.
        std::optional<int> item;
    } exchanges[] = {{"NYSE", 0}, {"AMEX", 1}, {"NSDQ", 2}, {"TSE", 3}, {"OTC", std::nullopt}};
    for (const auto &c : exchanges)
        EXPECT_EQ(zackspages::readQuote(page(QString::fromLatin1(c.exchange), u"1 B"_s))->exchangeItem, c.item)
            << c.exchange;
    EXPECT_EQ(zackspages::readQuote(page(u"NYSE"_s, u"850.5 M"_s))->marketCap, u"850.50"_s);
    EXPECT_FALSE(zackspages::readQuote(u"<html>Error 500</html>"_s));
}

TEST(ZacksPages, TheCashFlowPageOfATicker)
{
    EXPECT_EQ(zackspages::cashFlowUrl(QUrl(u"https://host/stock/quote/"_s), u"KO"_s).toString(),
              u"https://host/stock/quote/KO/cash-flow-statements"_s);
}

TEST(ZacksPages, AQuarterCellOrDateBrokenOverLinesNeverBreaksTheStudy)
{
    QString page = incomePage(u"9/30/15"_s, QStringList(5, u"1"_s));
    // Quarterly sales are passed on as page text, so a carriage return inside a cell could travel
    // into the study and split one of its lines.
    page.replace(u"<td>310</td>"_s, u"<td>3\r10</td>"_s);
    page.replace(u"6/30/15\n"_s, u"6/30\r/15"_s);
    const auto income = zackspages::readIncome(page);
    ASSERT_TRUE(income);
    EXPECT_FALSE(income->quarterEnd.contains(u'\r')) << "the quarter end goes into one line of the study";
    study::QuarterValues values;
    // The order is turned round here: the income has the latest quarter at index 0, the study
    // values have it at index 4. Column 0 takes the sales.
    for (int k = 0; k < 5; ++k)
        values[size_t(4 - k)][0] = income->quarterSales[k];
    study::StudyLines lines;
    study::quarterlyToLines(values, lines);
    EXPECT_TRUE(study::isWholeStudyText(study::serialise(lines)));
}

// A cell holding text that is no finite number is refused, never read as 0: the figures made from it
// are left empty and the cell is named with what it held; an empty cell still reads 0.
TEST(ZacksPages, ACellThatIsNoFiniteNumberIsLeftEmptyAndNamed)
{
    QString page = incomePage(u"9/30/15"_s, {u"100"_s, u"inf"_s, u"50"_s, u"45"_s, u"40"_s});
    // 1e999 is written like a number but lies beyond the range of a double, so it has to be
    // refused just as "inf" is.
    page.replace(u"<td>1,100</td>"_s, u"<td>1e999</td>"_s);
    // The closing tag in the pattern keeps ".55" from matching, so one cell changes.
    page.replace(u"<td><span>.5</span>"_s, u"<td><span>nan</span>"_s);
    const auto income = zackspages::readIncome(page);
    ASSERT_TRUE(income);
    EXPECT_EQ(income->sales[1], QString());
    EXPECT_EQ(income->taxRate[1], QString()) << "no rate from a pretax income that is no number";
    EXPECT_EQ(income->taxRate[2], u"20.0"_s);
    EXPECT_EQ(income->quarterEps[1], QString());
    EXPECT_EQ(income->eps[4], text::format(0, u"#.00"));
    EXPECT_EQ(income->refused,
              QStringList({u"the sales of 2014 (\"1e999\")"_s, u"the pretax income of 2014 (\"inf\")"_s,
                           u"the EPS of the quarter 1 back (\"nan\")"_s}));

    // These are 402 nines, far above the largest double of about 1.8e308, so the count is not
    // finite.
    const QString huge = u'9' + QString(401, u'9');
    const auto balance =
        zackspages::readBalance(at(u"Book Value Per Share"_s, 28, cells({u"10.5"_s, u"N/A"_s}, false)) +
                                at(u"Shares Outstanding"_s, 26, cells({u"617"_s, huge, u"10"_s}, false)));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->bookValue[1], QString());
    // The huge share count is not named here. It is carried along in the shares text and named by
    // readCashFlow(), which needs it.
    EXPECT_EQ(balance->refused, QStringList{u"the book value per share of the year 1 back (\"N/A\")"_s});
    const auto cash =
        zackspages::readCashFlow(at(u"Payment of Dividends"_s, 54, cells({u"-1,234"_s, u"-617"_s, u"-inf"_s}, false)) +
                                     at(u"Net Change In Cash"_s, 51, cells({u"-617"_s, u"617"_s, u"10"_s}, true)),
                                 balance->shares);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->dividend[0], u"2.00"_s);
    EXPECT_EQ(cash->dividend[1], QString()) << "no count that is no number";
    EXPECT_EQ(cash->cashFlow[1], QString());
    EXPECT_EQ(cash->dividend[2], QString());
    EXPECT_EQ(cash->cashFlow[2], u"1.00"_s);
    // The bad count empties both figures of its year but is named once. The bad dividend empties
    // just its own figure, since 10 / 10 still gives a cash flow of 1.00.
    ASSERT_EQ(cash->refused.size(), 2);
    EXPECT_TRUE(cash->refused[0].startsWith(u"the shares outstanding of the year 1 back (\"999"_s));
    EXPECT_EQ(cash->refused[1], u"the dividends paid of the year 2 back (\"-inf\")"_s);
}
