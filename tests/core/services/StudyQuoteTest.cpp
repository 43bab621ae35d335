#include "services/StudyQuote.h"

#include <gtest/gtest.h>

using namespace studyquote;

namespace {

// A quote page with the values where the page puts them: the price 122 characters after the
// first character of "Current stock price", the range 73 after "52W Range" and the description
// 31 after "fullview-profile", each ended by a tag.
QByteArray quotePage(const QString &price, const QString &range, const QString &description)
{
    QString page = QStringLiteral("<html><head><title>NWI</title></head><body>");
    if (!price.isNull())
        page += QStringLiteral("Current stock price") + QString(103, u'.') + price + QStringLiteral("</b>");
    if (!range.isNull())
        page += QStringLiteral("<td>52W Range") + QString(64, u'.') + range + QStringLiteral("</td>");
    if (!description.isNull())
        page += QStringLiteral("<td class=\"fullview-profile\">") + QString(13, u'.') + description +
                QStringLiteral("</td>");
    return (page + QStringLiteral("</body></html>")).toUtf8();
}

// A company page: the description two characters after "description__text", the quote time
// eleven after "quoteTime" and the price after `price" content="$`.
QByteArray companyPage(const QString &description, const QString &time, const QString &price)
{
    QString page = QStringLiteral("<html><head>");
    if (!price.isNull())
        page += QStringLiteral("<meta name=\"price\" content=\"") + price + QStringLiteral("\">");
    page += QStringLiteral("</head><body>");
    if (!time.isNull())
        page += QStringLiteral("<span class=\"quoteTime\">") + QString(9, u' ') + time + QStringLiteral("</span>");
    if (!description.isNull())
        page += QStringLiteral("<p class=\"description__text\">") + description + QStringLiteral("</p>");
    return (page + QStringLiteral("</body></html>")).toUtf8();
}

const QDate kTuesday(2021, 3, 9);

} // namespace

TEST(StudyQuote, RequestsCarryTheirTickerEncoded)
{
    const QUrl csv("http://127.0.0.1:8080/d/quotes.csv");
    EXPECT_EQ(csvQuoteUrl(csv, "BRK.B").toEncoded(), "http://127.0.0.1:8080/d/quotes.csv?f=l1jkd1&s=BRK.B");
    EXPECT_EQ(csvQuoteUrl(csv, "A&x=1#").query(QUrl::FullyEncoded), "f=l1jkd1&s=A%26x%3D1%23");
    const QUrl page("https://finviz.com/quote.ashx");
    EXPECT_EQ(quotePageUrl(page, "BRK.B").toEncoded(), "https://finviz.com/quote.ashx?t=brk.b");
    EXPECT_EQ(quotePageUrl(page, "A B&t=x").query(QUrl::FullyEncoded), "t=a%20b%26t%3Dx");
    const QUrl company("https://www.marketwatch.com/investing/stock/");
    EXPECT_EQ(companyPageUrl(company, "BRK.B").toEncoded(), "https://www.marketwatch.com/investing/stock/BRK.B");
    EXPECT_EQ(companyPageUrl(company, "../x?y#z").toEncoded(),
              "https://www.marketwatch.com/investing/stock/..%2Fx%3Fy%23z");
    EXPECT_EQ(companyRecordUrl(QUrl("https://api.iextrading.com/1.0/stock/"), "KO").toEncoded(),
              "https://api.iextrading.com/1.0/stock/KO/company");
}

TEST(StudyQuote, OnlyANumberBecomesAPrice)
{
    const struct {
        const char *text;
        std::optional<QString> price;
    } cases[] = {
        {"0.45", ".45"},
        {"7.5", "7.50"},
        {" 12.5 ", "12.50"},
        {"1,234.50", "1234.50"},
        {"$3", "3.00"},
        {"-2", std::nullopt},
        {"", std::nullopt},
        {"N/A", std::nullopt},
        {"12.5x", std::nullopt},
        {"1.2.3", std::nullopt},
        // A price of 0 or below is none; a text that is no finite number is no price.
        {"0", std::nullopt},
        {"0.00", std::nullopt},
        {"-0.01", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(priceText(QString::fromLatin1(c.text)), c.price) << c.text;
    EXPECT_EQ(priceText(u'1' + QString(401, u'0')), std::nullopt) << "past a double's range";
}

TEST(StudyQuote, AQuoteIsDatedTheLastWeekday)
{
    const struct {
        QDate today;
        const char *date;
    } cases[] = {
        {QDate(2015, 3, 1), "2/27/2015"},  // a Sunday
        {QDate(2016, 3, 6), "3/4/2016"},   // a Sunday after a leap day's week
        {QDate(2016, 2, 28), "2/26/2016"}, // Sunday
        {QDate(2016, 3, 1), "3/1/2016"},   // a Tuesday keeps its date
        {QDate(2022, 1, 1), "12/31/2021"}, // a Saturday
        {QDate(2022, 1, 2), "12/31/2021"}, // a Sunday
        {QDate(2021, 3, 5), "3/5/2021"},   // a Friday
    };
    for (const auto &c : cases)
        EXPECT_EQ(lastWeekday(c.today), c.date) << c.today.toString(Qt::ISODate).toStdString();
}

TEST(StudyQuote, TheQuotePageGivesPriceRangeDateAndDescription)
{
    const Values values = read(Asked::QuotePage, quotePage("1234.5", "95.10 - 101.50", "Smith &amp; Sons"), kTuesday);
    EXPECT_EQ(values.price, "1234.50");
    EXPECT_EQ(values.yearLow, "95.10");
    EXPECT_EQ(values.yearHigh, "101.50");
    EXPECT_EQ(values.quoteDate, "3/9/2021");
    EXPECT_EQ(values.description, "Smith & Sons");

    // Each value the page lacks, or holds as no number, is left out alone.
    const struct {
        const char *what;
        QByteArray page;
        bool price, range, description;
    } cases[] = {
        {"no price", quotePage({}, "1 - 2", "d"), false, true, true},
        {"a price that is no number", quotePage("-", "1 - 2", "d"), false, true, true},
        {"no range", quotePage("3", {}, "d"), true, false, true},
        {"a range without a dash", quotePage("3", "12", "d"), true, false, true},
        {"no description", quotePage("3", "1 - 2", {}), true, true, false},
        {"an error page", "<html>Error: not found</html>", false, false, false},
        {"the CSV line", "\"12.50\",10,14,\"3/5/2021\"\n", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Values v = readQuotePage(c.page, kTuesday);
        EXPECT_EQ(v.price.has_value(), c.price);
        EXPECT_EQ(v.quoteDate.has_value(), c.price) << "the date stamps a price";
        EXPECT_EQ(v.yearLow.has_value(), c.range);
        EXPECT_EQ(v.yearHigh.has_value(), c.range);
        EXPECT_EQ(v.description.has_value(), c.description);
    }
}

TEST(StudyQuote, TheCsvLineGivesPriceRangeAndDate)
{
    const struct {
        const char *reply;
        std::optional<QString> price, low, high, date;
    } cases[] = {
        {"12.5,10.25,14,3/5/2021\r\n", "12.50", "10.25", "14.00", "3/5/2021"},
        {"\"1,234.50\",\"1,000\",\"1,300.5\",\"03/05/2021\"\n", "1234.50", "1000.00", "1300.50", "3/5/2021"},
        {"N/A,N/A,N/A,N/A\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"12.5,N/A,14,N/A", "12.50", std::nullopt, "14.00", std::nullopt},
        {"0.00,\"N/A\",N/A,\"N/A\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"0,0,14,3/5/2021", std::nullopt, std::nullopt, "14.00", std::nullopt},
        {"12.5,10,14", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        const Values v = read(Asked::CsvQuote, c.reply, kTuesday);
        EXPECT_EQ(v.price, c.price);
        EXPECT_EQ(v.yearLow, c.low);
        EXPECT_EQ(v.yearHigh, c.high);
        EXPECT_EQ(v.quoteDate, c.date);
        EXPECT_EQ(v.description, std::nullopt);
    }
    // A page answering the CSV request is no quote.
    const Values page = read(Asked::CsvQuote, quotePage("3", "1 - 2", "d"), kTuesday);
    EXPECT_FALSE(page.price || page.yearLow || page.yearHigh || page.quoteDate || page.description);
}

TEST(StudyQuote, TheCompanyPageGivesDescriptionQuoteDateAndPrice)
{
    const Values values = read(Asked::CompanyPage,
                               companyPage("Smith &amp; Sons&#8217; <b>tools</b> &#x2019;&quot;AT&amp;T&quot;",
                                           "Mar 5, 2021 4:00 p.m.", "$1,234.50"),
                               kTuesday);
    EXPECT_EQ(values.description, "Smith & Sons' <b>tools</b> '\"AT&T\"");
    EXPECT_EQ(values.quoteDate, "3/5/2021");
    EXPECT_EQ(values.price, "1234.50");
    EXPECT_EQ(values.yearLow, std::nullopt);
    EXPECT_EQ(values.yearHigh, std::nullopt);

    const struct {
        const char *time;
        std::optional<QString> date;
    } times[] = {
        {"Mar 15, 2021 4:00 p.m.", "3/15/2021"},  {"dec 31, 1999 9:30 a.m.", "12/31/1999"},
        {"Xyz 5, 2021 4:00 p.m.", std::nullopt}, // no month
        {"Feb 30, 2021 4:00 p.m.", std::nullopt}, {"Mar 5 2021", std::nullopt},
    };
    for (const auto &c : times)
        EXPECT_EQ(readCompanyPage(companyPage("d", c.time, "$1")).quoteDate, c.date) << c.time;

    const struct {
        const char *price;
        std::optional<QString> shown;
    } prices[] = {{"$0.45", "0.45"},   {"12", "12"},         {"$n/a", std::nullopt}, {"", std::nullopt},
                  {"0", std::nullopt}, {"-3", std::nullopt}, {"inf", std::nullopt}};
    for (const auto &c : prices)
        EXPECT_EQ(readCompanyPage(companyPage("d", "Mar 5, 2021", c.price)).price, c.shown) << c.price;

    // Without "</p>" the description ends with its window; without its markers nothing is read.
    const QString longText(3000, u'w');
    QByteArray open = companyPage(longText, {}, {});
    open.replace("</p>", "");
    EXPECT_EQ(readCompanyPage(open).description, QString(2800, u'w'));
    const Values none = readCompanyPage("<html>Error</html>");
    EXPECT_FALSE(none.price || none.quoteDate || none.description);
}

TEST(StudyQuote, OutsideTextIsPlainTextAndOneLineWhereALineTakesIt)
{
    const struct {
        const char *html;
        const char *text;
    } cases[] = {
        {"Smith &amp; Sons", "Smith & Sons"},
        {"&lt;script&gt;alert(1)&lt;/script&gt;", "<script>alert(1)</script>"},
        {"it&#039;s &#39;x&#x27;", "it's 'x'"},
        {"a &unknown; b &amp c", "a &unknown; b &amp c"},
        {"&#0; &#xD800; &#99999999;", "&#0; &#xD800; &#99999999;"},
        {"  padded\r\n", "padded"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainText(QString::fromLatin1(c.html)), c.text) << c.html;
    EXPECT_EQ(oneLine("Tools\r\nand\tdies\n"), "Tools and dies");
}

TEST(StudyQuote, TheCompanyRecordAndTheSectorPage)
{
    EXPECT_EQ(companyRecordDescription("Unknown Symbol"), std::nullopt);
    EXPECT_EQ(
        companyRecordDescription(R"({"description":"Makes tools.","CEO":"Ann Lee","website":"https://x.example"})"),
        "Makes tools.\nCEO: Ann Lee\nWeb Site: https://x.example");
    EXPECT_EQ(companyRecordDescription(R"({"description":"Makes tools.","CEO":null,"website":"w"})"), std::nullopt);
    EXPECT_EQ(companyRecordDescription("[1,2]"), std::nullopt);
    const QByteArray record = R"({"description":"D","CEO":"C","website":"W","price":"12.50"})";
    const Values read = studyquote::read(Asked::CompanyRecord, record, QDate(2024, 3, 5));
    EXPECT_EQ(read.description, "D\nCEO: C\nWeb Site: W");
    EXPECT_FALSE(read.price || read.yearLow || read.yearHigh || read.quoteDate) << "a record gives no quote";
    EXPECT_TRUE(studyquote::read(Asked::CompanyRecord, "Unknown Symbol", QDate(2024, 3, 5)).holdsNone());

    const QString description = QStringLiteral("<td>Description:</td>") + QString(15, u'.') +
                                QStringLiteral("The firm''s tools &amp; dies</td>");
    const QString sector =
        QStringLiteral("<td>Sector:</td>") + QString(15, u'.') + QStringLiteral("Industrials\r\n</td>");
    const SectorPage moved = readSectorPage((QStringLiteral("Document Moved") + description + sector).toUtf8());
    EXPECT_EQ(moved.description, "The firm's tools & dies");
    EXPECT_EQ(moved.sector, "Industrials");
    const SectorPage plain = readSectorPage((description + sector).toUtf8());
    EXPECT_EQ(plain.description, std::nullopt) << "only a moved document's";
    EXPECT_EQ(plain.sector, "Industrials");
    EXPECT_EQ(readSectorPage("Document Moved").sector, std::nullopt);
}
