/*
 * Feeds the Australian share readers with pages and price files held in memory and compares what
 * they return, so the tests ask no server. Most share-page tests change one thing in a
 * sharepages::Page, render it with sharepages::sharePage and pass the bytes to readSharePage,
 * which gives either a whole record or nothing. Inside a record each field is optional by itself,
 * so a missing or unreadable figure does not cost the others. The remaining tests cover the
 * request addresses, the redirect rule, the yearly highs and lows taken from a price file, and the
 * summary text.
 */
#include "services/AustralianShares.h"
#include "AustralianSharePages.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using australia::YearEnd;

namespace {

// Turns an absent value into "(none)", so that it cannot be mistaken for an empty string and both
// sides of a comparison print as plain text when a check fails.
std::string shown(const std::optional<QString> &value)
{
    return value ? value->toStdString() : "(none)";
}

} // namespace

TEST(AustralianShares, TheSharePageGivesTheCompanyItsYearEndAndItsYearColumns)
{
    sharepages::Page page;
    // The name goes into the page with its ampersand written as a character reference, and the
    // reader has to resolve it.
    page.companyName = u"Wesfarmers &amp; Sons Limited"_s;
    const auto read = australia::readSharePage(sharepages::sharePage(page));
    ASSERT_TRUE(read);
    EXPECT_EQ(shown(read->companyName), "Wesfarmers & Sons Limited");
    // This and the figures below are not set here: they come from the defaults of
    // sharepages::Page, so a change to those defaults must be carried over to these expectations.
    EXPECT_EQ(shown(read->totalCapitalization), "54321.5");
    EXPECT_EQ(shown(read->commonShares), "1133.8");
    EXPECT_EQ(shown(read->sector), "Consumer Services");
    EXPECT_EQ(shown(read->industry), "Retailing");
    // The description is plain text, so the line break, the angle brackets and the ampersand are
    // ordinary characters in it.
    EXPECT_EQ(shown(read->description), "Runs shops\n<script>x</script> & more.");
    EXPECT_EQ(shown(read->dividend), "2.22") << "the first two amounts of the history";
    EXPECT_EQ(read->yearEnd.year, 2019);
    EXPECT_EQ(read->yearEnd.month, 6);
    EXPECT_EQ(read->yearEnd.day, 30);
    // An ASSERT, because the indexing below would run past the end of a shorter list. The columns
    // keep the page's order, with index 4 the last of the five.
    ASSERT_EQ(read->years.size(), 5);
    EXPECT_EQ(shown(read->years[0].sales), "60000.5");
    EXPECT_EQ(shown(read->years[4].sales), "64000.5");
    EXPECT_EQ(shown(read->years[4].netProfit), "2400");
    EXPECT_EQ(shown(read->years[4].eps), "212.4");
    EXPECT_EQ(shown(read->years[4].taxRate), "30.00");
}

TEST(AustralianShares, FiguresAreTakenOnlyAsNumbers)
{
    // The tax rate is the tax as a percentage of the pretax profit, with the tax's sign dropped
    // and two decimals: a tax of -30 on 200 gives 15.00. A lone "-" means no figure: it leaves
    // sales absent, counts as zero tax (".00") and is not reported. Text such as "n/a" or "1e999"
    // is refused and named. A pretax figure of zero or below gives no rate, since a percentage of
    // it would mean nothing.
    const struct {
        const char *what;
        const char *sales, *pretax, *tax;
        const char *salesRead, *taxRate;
        QStringList refused = {}; // named, with what the page held
    } cases[] = {
        {"plain", "1,234.5", "100", "30", "1234.5", "30.00"},
        {"a loss in parentheses", "(12.5)", "100", "(30)", "-12.5", "30.00"},
        {"a tax with a minus sign", "12", "200", "-30", "12", "15.00"},
        {"no figure", "-", "100", "-", "(none)", ".00"},
        {"not a number",
         "n/a",
         "100",
         "x",
         "(none)",
         "(none)",
         {u"the sales of 2019 (\"n/a\")"_s, u"the tax of 2019 (\"x\")"_s}},
        {"no finite number",
         "inf",
         "1e999",
         "30",
         "(none)",
         "(none)",
         {u"the sales of 2019 (\"inf\")"_s, u"the profit before tax of 2019 (\"1e999\")"_s}},
        {"a pretax loss", "12", "(100)", "30", "12", "(none)"},
        {"a pretax loss with a minus sign", "12", "-100", "30", "12", "(none)"},
        {"no pretax profit", "12", "0", "30", "12", "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sharepages::Page page;
        // One column replaces the default ones. Its header supplies the 2019 named in the refusal
        // messages, and the fixed "5" and "1" are good figures, so a refusal can only come from
        // the three columns under test.
        page.years = {{"2019A", QLatin1String(c.sales), "5", QLatin1String(c.pretax), QLatin1String(c.tax), "1"}};
        const auto read = australia::readSharePage(sharepages::sharePage(page));
        // Refused figures still leave a readable page, even when both sales and tax are bad.
        ASSERT_TRUE(read);
        ASSERT_EQ(read->years.size(), 1);
        EXPECT_EQ(shown(read->years[0].sales), c.salesRead);
        EXPECT_EQ(shown(read->years[0].taxRate), c.taxRate);
        // The lists are compared whole, so the order of the refusals counts, and so does an empty
        // list for the rows that refuse nothing.
        EXPECT_EQ(read->refused, c.refused);
    }
}

TEST(AustralianShares, YearEndsAndTablesOfEveryWidth)
{
    // The month is read in either case, as "jun" shows. February ends on day 28 even though the
    // year here is 2020, a leap year; yearlyPrices below is given the same day.
    const struct {
        const char *month;
        int columns;
        int monthNumber, day;
    } cases[] = {{"DEC", 5, 12, 31}, {"jun", 1, 6, 30}, {"FEB", 10, 2, 28}, {"SEP", 12, 9, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        sharepages::Page page;
        page.month = QLatin1String(c.month);
        page.years.clear();
        // The headers count up to 2020 and only the last one ends in F. Twelve columns give 2009A
        // to 2020F, with sales of 100 to 111.
        for (int n = 0; n < c.columns; ++n)
            page.years.append({QString::number(2020 - c.columns + 1 + n) + (n == c.columns - 1 ? u"F"_s : u"A"_s),
                               QString::number(100 + n), "1", "10", "3", "1"});
        const auto read = australia::readSharePage(sharepages::sharePage(page));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->yearEnd.year, 2020) << "the year alone, without its A or F";
        EXPECT_EQ(read->yearEnd.month, c.monthNumber);
        EXPECT_EQ(read->yearEnd.day, c.day);
        ASSERT_EQ(read->years.size(), std::min(c.columns, 10)) << "the latest ten columns at most";
        // With twelve columns this expects 111, which shows that the two oldest columns are
        // dropped and not the two newest.
        EXPECT_EQ(shown(read->years.last().sales), QString::number(100 + c.columns - 1).toStdString());
    }
}

TEST(AustralianShares, APageWithoutAFinancialsTableIsNoSharePage)
{
    // Each case starts from the complete default page and alters a single thing, so that one
    // change alone must account for the page being turned down. The change takes the page by
    // reference, otherwise it would edit a copy.
    const auto edited = [](auto change) {
        sharepages::Page page;
        change(page);
        return sharepages::sharePage(page);
    };
    const struct {
        const char *what;
        QByteArray page;
    } cases[] = {
        {"an error page", "<html><body>Service Unavailable</body></html>"},
        {"an empty page", ""},
        {"an unknown month", edited([](sharepages::Page &p) { p.month = u"XUN"_s; })},
        {"no year in the header", edited([](sharepages::Page &p) { p.years.last().header = u"n/a"_s; })},
        {"no year columns", edited([](sharepages::Page &p) { p.years.clear(); })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing at all is returned, rather than a record with empty fields: without a month, a
        // year or a year column there is no year-end to hang the figures on.
        EXPECT_FALSE(australia::readSharePage(c.page));
    }
}

TEST(AustralianShares, AFieldWhoseMarkerIsMissingHasNoValue)
{
    // The page is decoded for the text replacement and encoded as UTF-8 again for the reader.
    QString page = QString::fromUtf8(sharepages::sharePage({}));
    // One marker for each of the seven optional fields checked below. Every occurrence is
    // replaced, so the reader cannot find a second one further down the page.
    for (const char *marker : {"companyname", "Market Cap", "Equiv. Shares",
                               "Sector:", "Industry:", "company-description", "Dividend History"})
        page.replace(QLatin1String(marker), u"Gone"_s);
    const auto read = australia::readSharePage(page.toUtf8());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->companyName || read->totalCapitalization || read->commonShares || read->sector ||
                 read->industry || read->description || read->dividend);
    // The year columns are found without any of these markers, so they survive.
    EXPECT_EQ(read->years.size(), 5);
}

TEST(AustralianShares, TheDividendAddsTheAmountsTheHistoryHolds)
{
    // Only the first two amounts count: $1.00 and $0.75 make 1.75 and the later $1.10 is left out.
    // A single amount stands alone, and a history without amounts gives no value instead of zero.
    const struct {
        const char *history;
        const char *dividend;
    } cases[] = {
        {"<td>Final</td><td>$1.00</td><td>Interim</td><td>$0.75</td><td>Final</td><td>$1.10</td>", "1.75"},
        {"<td>Final</td><td>$1.00</td><td>none since</td>", "1.00"},
        {"<td>none paid</td>", "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.history);
        sharepages::Page page;
        page.dividendHistory = QLatin1String(c.history);
        const auto read = australia::readSharePage(sharepages::sharePage(page));
        ASSERT_TRUE(read);
        EXPECT_EQ(shown(read->dividend), c.dividend);
    }
}

TEST(AustralianShares, TheRedirectIsTakenOnlyFromARedirectsLocation)
{
    // The address that was asked is the base for relative locations: "/shares/wes-wesfarmers"
    // keeps its scheme and host and replaces the whole path.
    const QUrl asked(u"https://shares.example/shares/WES"_s);
    // A target needs both a redirect status and a usable Location header, whose name is matched in
    // any case. Another host is accepted over HTTPS, while file and plain HTTP addresses are
    // turned down.
    const struct {
        const char *what;
        int status;
        australia::Headers headers;
        const char *target;
    } cases[] = {
        {"a relative location",
         302,
         {{"Server", "x"}, {"location", "/shares/wes-wesfarmers"}},
         "https://shares.example/shares/wes-wesfarmers"},
        {"another host", 301, {{"Location", "https://www.example/s/WES"}}, "https://www.example/s/WES"},
        {"a page, not a redirect", 200, {{"Location", "/elsewhere"}}, ""},
        {"no location", 302, {{"Server", "x"}, {"Date", "y"}, {"Content-Type", "text/html"}, {"X", "z"}}, ""},
        {"an empty location", 302, {{"Location", ""}}, ""},
        {"a file", 302, {{"Location", "file:///etc/passwd"}}, ""},
        {"down to plain HTTP", 302, {{"Location", "http://shares.example/shares/WES"}}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto target = australia::redirectTarget(asked, c.status, c.headers);
        // An absent target is compared as an empty string, which is how the table writes "no
        // redirect".
        EXPECT_EQ(target ? target->toString().toStdString() : std::string(), c.target);
    }
}

TEST(AustralianShares, TheRequestsAddresses)
{
    const QUrl shares(u"https://shares.example/shares/"_s);
    EXPECT_EQ(australia::sharePageUrl(shares, u"AU:WES"_s).toString(), "https://shares.example/shares/WES");
    // The space and the slash are escaped, so the symbol stays one path segment. toEncoded is used
    // because toString would show the space decoded.
    EXPECT_EQ(australia::sharePageUrl(shares, u"AU:A B/C"_s).toEncoded(), "https://shares.example/shares/A%20B%2FC");

    const QUrl history(u"https://prices.example/table.csv"_s);
    // Months count from zero in a and d. For a year-end of 30 June 2019, d=05 is June and a=6 is
    // July, so the range starts on 1 July 2008. The start year is the end year less 11 in each
    // row, and December wraps round to a=00. The query is compared as text, so leading zeros count
    // too.
    const struct {
        YearEnd end;
        const char *query;
    } cases[] = {
        {{2019, 6, 30}, "s=WES.AX&a=6&b=01&c=2008&d=05&e=30&f=2019&g=d&ignore=.csv"},
        {{2019, 12, 31}, "s=WES.AX&a=00&b=01&c=2008&d=11&e=31&f=2019&g=d&ignore=.csv"},
        {{2020, 10, 31}, "s=WES.AX&a=10&b=01&c=2009&d=9&e=31&f=2020&g=d&ignore=.csv"},
        {{2020, 1, 31}, "s=WES.AX&a=1&b=01&c=2009&d=00&e=31&f=2020&g=d&ignore=.csv"},
        {{2020, 2, 28}, "s=WES.AX&a=2&b=01&c=2009&d=01&e=28&f=2020&g=d&ignore=.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(australia::priceHistoryUrl(history, u"AU:WES"_s, c.end).query(QUrl::FullyEncoded), c.query);
    }

    const QUrl summary(u"https://summary.example/finance"_s);
    EXPECT_EQ(australia::companySummaryUrl(summary, u"AU:WES"_s)->toString(QUrl::FullyEncoded),
              "https://summary.example/finance?q=asx%3AWES");
    // The country prefix is accepted in lower case as well. The ampersand must be escaped, or it
    // would end the q parameter and begin another.
    EXPECT_EQ(australia::companySummaryUrl(summary, u"au:A&B"_s)->toString(QUrl::FullyEncoded),
              "https://summary.example/finance?q=asx%3AA%26B");
    // Only symbols with the Australian prefix have a summary address; another country's prefix or
    // none gives no address.
    EXPECT_FALSE(australia::companySummaryUrl(summary, u"CA:RY"_s));
    EXPECT_FALSE(australia::companySummaryUrl(summary, u"WES"_s));
}

// The prices file's adjusted closes, newest first, a heading line on top.
TEST(AustralianShares, EachFiscalYearTakesItsHighestAndLowestClose)
{
    // One year-end falls inside the calendar year and one at its end, so grouping prices by
    // calendar year alone would fail the first.
    for (const YearEnd end : {YearEnd{2019, 6, 30}, YearEnd{2019, 12, 31}}) {
        SCOPED_TRACE(end.month);
        const QByteArray file = sharepages::priceHistory(end);
        const auto years = australia::yearlyPrices(file, end);
        // Index 0 is the year that ends on the given date, and index i the one that ends i years
        // earlier.
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(years[size_t(i)]);
            EXPECT_EQ(years[size_t(i)]->high, sharepages::yearHigh(end.year - i));
            EXPECT_EQ(years[size_t(i)]->low, sharepages::yearLow(end.year - i));
        }
    }
}

TEST(AustralianShares, AYearEndOnAWeekendOrInALeapYearAndYearsWithoutPrices)
{
    // 30 June 2018 was a Saturday, 29 February 2020 a leap day after a year-end of 28 February.
    const QByteArray file = "Date,Open,High,Low,Close,Volume,Adj Close\n"
                            "2020-03-02,1,1,1,1,1,70.5\n"
                            "2020-02-29,1,1,1,1,1,99.0\n"
                            "2020-02-28,1,1,1,1,1,10.0\n"
                            "2019-03-01,1,1,1,1,1,11.0\n"
                            "2019-02-28,1,1,1,1,1,12.25\n"
                            "2017-02-28,1,1,1,1,1,13.0\n"
                            "not a line\n";
    // Index 0 covers 1 March 2019 to 28 February 2020, so it holds 11.0 and 10.0 from the last
    // column. The rows of 2 March and 29 February 2020 come after the year-end and are left out;
    // 12.25 on 28 February 2019 is the last day of index 1. Results carry three decimals, and the
    // line that is no price row is skipped.
    const auto years = australia::yearlyPrices(file, {2020, 2, 28});
    ASSERT_TRUE(years[0]);
    EXPECT_EQ(years[0]->high, "11.000") << "the leap day belongs to the next year";
    EXPECT_EQ(years[0]->low, "10.000");
    ASSERT_TRUE(years[1]);
    EXPECT_EQ(years[1]->high, "12.250") << "one price is both high and low";
    EXPECT_EQ(years[1]->low, "12.250");
    EXPECT_FALSE(years[2]) << "a year without a price";
    ASSERT_TRUE(years[3]) << "the years before it are still read";
    EXPECT_EQ(years[3]->high, "13.000");

    // There is no heading line here, so the first line must be read as a price.
    const QByteArray weekend = "2018-07-02,1,1,1,1,1,5\n2018-06-29,1,1,1,1,1,4\n2018-06-28,1,1,1,1,1,3\n";
    // The year-end itself needs no row. The price of 2 July 2018 falls after 30 June and goes to
    // index 0, the two June prices to index 1.
    const auto june = australia::yearlyPrices(weekend, {2019, 6, 30});
    ASSERT_TRUE(june[0]);
    EXPECT_EQ(june[0]->high, "5.000");
    ASSERT_TRUE(june[1]) << "Friday's price ends the year that ends on Saturday";
    EXPECT_EQ(june[1]->low, "3.000");
    EXPECT_EQ(june[1]->high, "4.000");

    // Data without price rows, or no data, leaves every year empty.
    for (const QByteArray &page : {QByteArray("<html>Daily Limit</html>"), QByteArray()}) {
        for (const auto &year : australia::yearlyPrices(page, {2019, 6, 30}))
            EXPECT_FALSE(year);
    }
}

TEST(AustralianShares, TheCompanySummary)
{
    // The summary is the text up to the next tag, so the link's "more" is left out. Its doubled
    // apostrophe becomes one and the reference is resolved.
    const struct {
        QByteArray page;
        const char *summary;
    } cases[] = {
        {"<div id=\"companySummary\">Wesfarmers'' shops &amp; mines.<a>more</a></div>", "Wesfarmers' shops & mines."},
        {"<div id=\"companySummary\">" + QByteArray(900, 'w') + "</div>", ""},
        {"<html>no summary</html>", "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        const auto summary = australia::companySummary(c.page);
        // The row of 900 letters has its expected text built here instead of in the table.
        if (QByteArray(c.summary).isEmpty()) {
            ASSERT_TRUE(summary);
            EXPECT_EQ(*summary, QString(800, u'w')) << "cut at 800 characters";
        } else {
            EXPECT_EQ(shown(summary), c.summary);
        }
    }
}

TEST(AustralianShares, ACloseThatIsNoNumberAboveZeroIsNoPrice)
{
    // Zero or a negative number would become the year's low and infinity its high. "1e999" is too
    // large for a double, so it has no finite value either.
    for (const char *odd : {"nan", "inf", "-inf", "NaN", "0", "-5", "1e999"}) {
        SCOPED_TRACE(odd);
        // The odd close heads the file and two good ones follow it, so the year must still come
        // out as 4.000 and 3.000.
        const QByteArray file = QByteArray("2019-06-28,1,1,1,1,1,") + odd +
                                "\n2019-06-27,1,1,1,1,1,4\n"
                                "2019-06-26,1,1,1,1,1,3\n";
        const auto years = australia::yearlyPrices(file, {2019, 6, 30});
        ASSERT_TRUE(years[0]);
        EXPECT_EQ(years[0]->high, "4.000");
        EXPECT_EQ(years[0]->low, "3.000");
    }
}
