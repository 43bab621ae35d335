#include "services/StatementPage.h"
#include "FreeDataPages.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/ShownText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using statementpage::Figures;
namespace annual = statementpage::annual;
namespace quarterly = statementpage::quarterly;
using namespace freedatapages;

namespace {

QStringList column(const Figures &f, int col)
{
    QStringList values;
    for (const auto &row : f.annualRows)
        values << row[col].value_or(u"(none)"_s);
    return values;
}

} // namespace

TEST(StatementPage, AWholePageFillsTheCompanyFieldsAndBothGrids)
{
    const std::optional<Figures> f = statementpage::read(statementPage());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->exchangeItem, 0);
    EXPECT_EQ(f->companyName, u"Coca & Cola Co"_s) << "a character reference is text, not markup";
    EXPECT_EQ(f->marketCap, u"12500"_s);

    // The header Jun05 names the first of the ten years.
    EXPECT_EQ(column(*f, annual::FiscalYear), QStringList({u"2005"_s, u"2006"_s, u"2007"_s, u"2008"_s, u"2009"_s,
                                                           u"2010"_s, u"2011"_s, u"2012"_s, u"2013"_s, u"2014"_s}));
    EXPECT_EQ(f->monthText, u"Jun"_s);
    EXPECT_EQ(f->yearEnd.year, 2014);
    EXPECT_EQ(f->fiscalYearField, u"6/30/2014"_s);
    EXPECT_EQ(f->yearEnd.isoDate(), u"2014-06-30"_s);
    EXPECT_EQ(f->yearEnd.isoDate(10), u"2004-06-30"_s);
    EXPECT_EQ(f->quarterEnd, u"3/31/2015"_s);
    EXPECT_FALSE(f->preliminary);

    EXPECT_EQ(column(*f, annual::Eps), numbered(u"1."_s, 10)) << "the eleventh column is not a year";
    EXPECT_EQ(column(*f, annual::CashFlow), numbered(u"2."_s, 10));
    EXPECT_EQ(column(*f, annual::BookValue), numbered(u"3."_s, 10));
    EXPECT_EQ(column(*f, annual::Sales)[0], u"1230.000"_s) << "thousands separators go";
    EXPECT_EQ(column(*f, annual::Sales)[9], u"1239.000"_s);
    EXPECT_EQ(column(*f, annual::NetProfit)[3], u"53.000"_s) << "the pretax row";
    EXPECT_EQ(column(*f, annual::TaxRate)[9], u"39"_s);
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(f->quarterRows[m][quarterly::Earnings], u"0.4"_s + QString::number(m));
        EXPECT_EQ(f->quarterRows[m][quarterly::Dividend], u"0.33"_s);
    }
    EXPECT_EQ(f->quarterRows[2][quarterly::Sales], u"1002.500"_s);
    EXPECT_EQ(f->currentDividend, u"1.32"_s);
}

TEST(StatementPage, FiguresAreWrittenAsTheStudyHoldsThem)
{
    const struct {
        const char *marketCap;
        const char *millions; // "" when none is taken
    } caps[] = {
        {"12.5 B", "12500"}, {"850.3 M", "850.3"}, {"0.75 B", "750"}, {"42", "42"}, {"n/a", ""},
    };
    for (const auto &c : caps) {
        PageParts parts;
        parts.marketCap = QString::fromLatin1(c.marketCap);
        const auto f = statementpage::read(statementPage(parts));
        ASSERT_TRUE(f) << c.marketCap;
        EXPECT_EQ(f->marketCap, QString::fromLatin1(c.millions)) << c.marketCap;
    }

    PageParts parts;
    parts.revenue = QStringList(10, u"1,234.5"_s);
    parts.revenue[0] = u"--"_s;
    parts.dividends = QStringList(16, u"--"_s);
    const auto f = statementpage::read(statementPage(parts));
    ASSERT_TRUE(f);
    EXPECT_EQ(column(*f, annual::Sales)[9], u"1234.500"_s);
    EXPECT_EQ(column(*f, annual::Sales)[0], QString()) << "no figure is no zero";
    EXPECT_EQ(column(*f, annual::Dividend)[4], u"0.00"_s);
    EXPECT_EQ(f->quarterRows[4][quarterly::Dividend], u"0.00"_s);
    EXPECT_EQ(f->currentDividend, u".00"_s) << "four times 0, as the mask writes it";
}

TEST(StatementPage, TheExchangeItemIsChosenOnlyForTheFourItKnows)
{
    const struct {
        const char *exchange;
        std::optional<int> item;
    } cases[] = {{"NYSE", 0}, {"AMEX", 1}, {"NAS", 2}, {"tse", 3}, {"OTC", std::nullopt}, {"NASDAQ", std::nullopt}};
    for (const auto &c : cases) {
        PageParts parts;
        parts.exchange = QString::fromLatin1(c.exchange);
        const auto f = statementpage::read(statementPage(parts));
        ASSERT_TRUE(f) << c.exchange;
        EXPECT_EQ(f->exchangeItem, c.item) << c.exchange;
    }
}

TEST(StatementPage, TheFiscalYearEndAndTheLatestQuarterComeFromTheirHeaders)
{
    const struct {
        const char *period;
        const char *quarter;
        bool preliminary;
        const char *fiscalYear;
        const char *first;
        const char *quarterEnd;
    } cases[] = {
        {"Jun05", "Mar15", false, "6/30/2014", "2004-06-30", "3/31/2015"},
        {"Dec06", "Sep15", false, "12/31/2015", "2005-12-31", "9/30/2015"},
        // February ends on the 28th, in leap years too.
        {"Feb07", "Nov15", false, "2/28/2016", "2006-02-28", "11/30/2015"},
        {"Sep05", "Jun14", true, "9/30/2014", "2004-09-30", "6/30/2014"},
        // A quarter header that names no month takes the year-end's month.
        {"Oct05", "Q3-14", false, "10/31/2014", "2004-10-31", "10/31/2014"},
    };
    for (const auto &c : cases) {
        PageParts parts;
        parts.fiscalPeriod = QString::fromLatin1(c.period);
        parts.quarter = QString::fromLatin1(c.quarter);
        parts.preliminary = c.preliminary;
        const auto f = statementpage::read(statementPage(parts));
        ASSERT_TRUE(f) << c.period;
        EXPECT_EQ(f->fiscalYearField, QString::fromLatin1(c.fiscalYear)) << c.period;
        EXPECT_EQ(f->yearEnd.isoDate(10), QString::fromLatin1(c.first)) << c.period;
        EXPECT_EQ(f->quarterEnd, QString::fromLatin1(c.quarterEnd)) << c.period;
        EXPECT_EQ(f->preliminary, c.preliminary) << c.period;
    }
}

// An error page, or a page the service has changed, fills nothing rather than cutting at offsets
// from a marker that is not there.
TEST(StatementPage, APageWithoutAMarkerOrWithAnUnreadableHeaderGivesNothing)
{
    const QString whole = statementPage();
    for (const char *marker : {"currency_symbol", "Market Cap<", ">Fiscal Period", "eps without NRI ($)<",
                               "Free Cashflow per Share ($)<", "Dividends Per Share<", "Book Value Per Share ($)<",
                               "Income Statement", "Revenue<", "isttm", "Pre-Tax Income<", "Tax Rate %<", "</font>"}) {
        QString page = whole;
        page.replace(QString::fromLatin1(marker), u"~"_s);
        EXPECT_FALSE(statementpage::read(page)) << marker;
    }
    for (const char *period : {"Xyz05", "Jun", "June"}) {
        PageParts parts;
        parts.fiscalPeriod = QString::fromLatin1(period);
        EXPECT_FALSE(statementpage::read(statementPage(parts))) << period;
    }
    EXPECT_FALSE(statementpage::read(u"<html><body>Service unavailable</body></html>"_s));
    EXPECT_FALSE(statementpage::read(QString()));
}

TEST(StatementPage, TheTickerIsOnePathSegment)
{
    const QUrl base(u"https://host/financials/"_s);
    EXPECT_EQ(statementpage::pageUrl(base, u"KO"_s).toString(), u"https://host/financials/KO"_s);
    EXPECT_EQ(statementpage::pageUrl(base, u"A/../B?x"_s).toString(QUrl::FullyEncoded),
              u"https://host/financials/A%2F..%2FB%3Fx"_s);
}

TEST(StatementPage, AFigureBrokenOverLinesNeverBreaksTheStudyItGoesInto)
{
    for (const QString &broken : {u"1.\r\n0"_s, u"1.\n0"_s, u"1.\r0"_s}) {
        SCOPED_TRACE(broken.toStdString());
        QString page = statementPage();
        page.replace(u"<td><div>1.0</div>"_s, u"<td><div>"_s + broken + u"</div>"_s);
        const auto f = statementpage::read(page);
        ASSERT_TRUE(f);
        study::AnnualCells cells;
        for (int row = 0; row < 10; ++row) {
            for (int col = 1; col < annual::Columns; ++col)
                cells[row][col] = f->annualRows[row][col].value_or(QString());
        }
        cells[9][0] = u"2014"_s;
        study::StudyLines lines;
        study::annualToLines(cells, lines);
        EXPECT_TRUE(study::isWholeStudyText(study::serialise(lines)))
            << "the first EPS: " << f->annualRows[0][annual::Eps].value_or(QString()).toStdString();
    }
}

// A cell holding text that is no finite number is refused as a typed one is: its figure is left
// empty, never stored as written for every later step to read as 0, and named with what it held.
TEST(StatementPage, AFigureThatIsNoFiniteNumberIsLeftEmptyAndNamed)
{
    const QString huge = u'1' + QString(401, u'0');
    PageParts parts;
    parts.marketCap = u"inf B"_s;
    parts.eps[0] = u"1e999"_s;
    parts.eps[11] = u"nan"_s; // the oldest quarter
    parts.cashFlow[1] = huge;
    parts.bookValue[2] = u"nan"_s;
    parts.revenue[5] = u"1e5"_s;
    parts.quarterSales[4] = u"N/A"_s;
    parts.pretax[3] = u"abc"_s;
    parts.taxRate[4] = u"inf"_s;
    parts.dividends[15] = u"-inf"_s; // the latest quarter's: the current dividend is none
    parts.bookValue[9] = u"1,234.5"_s;
    const auto f = statementpage::read(statementPage(parts));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->refused, QStringList({
                              u"the market capitalization (\"inf B\")"_s,
                              u"the EPS of 2005 (\"1e999\")"_s,
                              u"the EPS of the quarter ending 3/31/2014 (\"nan\")"_s,
                              u"the cash flow per share of 2006 (\""_s + text::shownInLine(huge, 40) + u"\")"_s,
                              u"the dividend of the quarter ending 3/31/2015 (\"-inf\")"_s,
                              u"the book value per share of 2007 (\"nan\")"_s,
                              u"the sales of 2010 (\"1e5\")"_s,
                              u"the sales of the quarter ending 3/31/2015 (\"N/A\")"_s,
                              u"the pretax income of 2008 (\"abc\")"_s,
                              u"the tax rate of 2009 (\"inf\")"_s,
                          }));
    EXPECT_EQ(f->marketCap, QString());
    EXPECT_EQ(f->annualRows[0][annual::Eps], QString());
    EXPECT_EQ(f->annualRows[1][annual::CashFlow], QString());
    EXPECT_EQ(f->annualRows[2][annual::BookValue], QString());
    EXPECT_EQ(f->annualRows[5][annual::Sales], QString());
    EXPECT_EQ(f->annualRows[3][annual::NetProfit], QString());
    EXPECT_EQ(f->annualRows[4][annual::TaxRate], QString());
    EXPECT_EQ(f->quarterRows[0][quarterly::Earnings], QString());
    EXPECT_EQ(f->quarterRows[4][quarterly::Sales], QString());
    EXPECT_EQ(f->quarterRows[4][quarterly::Dividend], QString());
    EXPECT_EQ(f->currentDividend, QString());
    // The figures beside them are taken, as plain number text.
    EXPECT_EQ(f->annualRows[1][annual::Eps], u"1.1"_s);
    EXPECT_EQ(f->annualRows[4][annual::CashFlow], u"2.4"_s);
    EXPECT_EQ(f->annualRows[9][annual::BookValue], u"1234.5"_s) << "read as 1 if stored as written";
    EXPECT_EQ(f->quarterRows[1][quarterly::Earnings], u"0.41"_s);

    EXPECT_EQ(statementpage::read(statementPage())->refused, QStringList()) << "a page of numbers refuses none";
}
