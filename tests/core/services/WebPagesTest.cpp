/*
 * Checks how menu captions, tickers and typed text become web addresses. A menu and a caption pick
 * an entry, the ticker is encoded into it, and a caption without an address gives an empty
 * optional. The rows of a menu are compared with the captions that can be looked up, so a row
 * without an entry is noticed. Typed addresses and a company's own site follow separate rules, and
 * the last test points the sites at a local server.
 */
#include "services/WebPages.h"
#include "QtPrinters.h"

#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>

using webpages::Menu;

namespace {

// The address is compared fully encoded, because the default form of toString() shows some escapes
// decoded and could hide whether a space was escaped. An empty optional becomes "(none)", so the
// tables state a refusal in the same column as an address.
QString page(Menu menu, const char *caption, const QString &ticker)
{
    const std::optional<QUrl> url = webpages::researchPage(menu, QLatin1String(caption), ticker);
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("(none)");
}

} // namespace

TEST(WebPages, ResearchPagesOfATicker)
{
    const struct {
        // The menu is part of the key: "Motley Fool" stands in both menus, as a search page in
        // News and as a quote summary on another host in Data.
        Menu menu;
        // Captions are matched with their letter case: "CNBC" finds its entry and "cnbc" finds
        // none.
        const char *caption;
        const char *address;
    } cases[] = {
        {Menu::News, "Yahoo! News", "https://finance.yahoo.com/q?s=KO"},
        {Menu::News, "Business Week", "https://www.businessweek.com/"},
        {Menu::News, "MarketWatch News", "https://www.marketwatch.com/tools/quotes/news.asp?symb=KO"},
        {Menu::News, "Marketwrap Video", "https://www.investors.com/MediaCenter/?MediaID=734&t=V"},
        {Menu::News, "SmartMoney News", "https://www.smartmoney.com/eqsnaps/index.cfm?story=snapshot&symbol=KO"},
        {Menu::News, "MSN MoneyCentral", "https://moneycentral.msn.com/scripts/webquote.dll?ipage=qd&Symbol=KO"},
        {Menu::News, "CNBC", "https://www.cnbc.com/"},
        {Menu::News, "ClearStation", "https://clearstation.etrade.com/cgi-bin/details?Symbol=KO"},
        {Menu::News, "Investors.com", "https://www.investors.com"},
        {Menu::News, "Investor Guide", "https://www.investorguide.com"},
        {Menu::News, "411 Stocks", "https://www.stockselector.com/quote.asp?symbol=KO"},
        {Menu::News, "Bloomberg", "https://www.bloomberg.com/apps/quote?ticker=KO"},
        {Menu::News, "CNN Money", "https://money.cnn.com"},
        {Menu::News, "Market Indices", "https://money.cnn.com/data/markets/dow/"},
        {Menu::News, "Morningstar", "https://quotes.morningstar.com/Quote.html?pgid=hetopquote&ticker=KO"},
        {Menu::News, "NASDAQ", "https://www.nasdaq.com/asp/SummaryQuote_new.asp?symbol=KO"},
        {Menu::News, "Forbes Video", "https://www.forbes.com/video"},
        {Menu::News, "Reuters Stocks", "https://www.reuters.com/finance"},
        {Menu::News, "Seeking Alpha", "https://seekingalpha.com"},
        {Menu::News, "Stockpickr.com", "https://www.stockpickr.com/symbol/?&s=KO"},
        {Menu::News, "TheStreet.com", "https://www.thestreet.com/quote/KO.html"},
        {Menu::News, "Motley Fool", "https://www.fool.com/search/search.htm?query=KO"},
        {Menu::News, "USAToday Money", "https://www.usatoday.com/money/default.htm"},
        {Menu::News, "Value Line Dow 30", "https://www.valueline.com/dow30/index.aspx"},
        {Menu::Data, "5yr EPS Estimates",
         "https://moneycentral.msn.com/investor/invsub/analyst/earnest.asp?Page=EarningsGrowthRates&Symbol=KO"},
        {Menu::Data, "Businessweek Snapshot",
         "https://investing.businessweek.com/research/stocks/snapshot/snapshot.asp?bridgesymbol=KO"},
        {Menu::Data, "Yahoo EPS Estimates", "https://finance.yahoo.com/q/ae?s=KO"},
        {Menu::Data, "Zack's Estimates", "https://www.zacks.com/research/report.php?t=KO&&type=estimates&x=7&y=6"},
        {Menu::Data, "Income Statement", "https://finance.yahoo.com/q/is?s=KO&&annual"},
        {Menu::Data, "Earnings Transcripts", "https://seekingalpha.com/symbol/KO/transcripts"},
        {Menu::Data, "Competitors", "https://www.smartmoney.com/eqsnaps/index.cfm?story=competition&symbol=KO"},
        {Menu::Data, "Morningstar Snapshot",
         "https://quicktake.morningstar.com/stocknet/Snapshot.aspx?Country=USA&stocktab=snapshot&Symbol=KO"},
        {Menu::Data, "MSN EPS Estimates", "https://moneycentral.msn.com/investor/invsub/analyst/earnest.asp?Symbol=KO"},
        {Menu::Data, "New Highs List", "https://www.barchart.com/high.asp"},
        {Menu::Data, "Press Releases",
         "https://www.smartmoney.com/eqsnaps/index.cfm?story=news&symbol=KO&&type=ticker&&SearchBox=KO&&page=pr"},
        {Menu::Data, "Company Profile", "https://www.marketwatch.com/investing/stock/KO"},
        {Menu::Data, "MSN Research Wizard",
         "https://moneycentral.msn.com/investor/research/wizards/srwfund.asp?Symbol=KO"},
        {Menu::Data, "MSN Stock Rating", "https://moneycentral.msn.com/investor/srs/srsmain.asp?symbol=KO"},
        {Menu::Data, "Reuter Ratios", "https://www.reuters.com/stocks/ratios.asp?rpc=66&symbol=KO"},
        {Menu::Data, "SEC Filings",
         "https://www.sec.gov/cgi-bin/browse-idea?company=&match=&filenum=&State=&Country=&SIC=&owner=exclude&Find="
         "Find+Companies&action=getcompany&CIK=KO"},
        {Menu::Data, "Stock Ownership",
         "https://moneycentral.msn.com/investor/invsub/ownership/ownership.asp?Symbol=KO"},
        {Menu::Data, "MorningStar Screen", "https://screen.morningstar.com/StockSelector.html"},
        {Menu::Data, "Yahoo Screening", "https://screener.finance.yahoo.com/stocks.html"},
        {Menu::Data, "Finviz Screening", "https://finviz.com/screener.ashx"},
        {Menu::Data, "Stock Trak",
         "https://www.stocktrak.com/quotes/?Submit=Get+Quotes&client=stocktrak&tab=Detail&sym=KO"},
        {Menu::Data, "Take Stock Lite",
         "https://www.rorivodaviru.com/Default.aspx?TabId=158&language=en-US&ts_state=2&ticker=KO"},
        {Menu::Data, "Motley Fool", "https://quotes.fool.com/summary.aspx?s=KO"},
        {Menu::Data, "RorivOdaviru Links",
         "https://www.rorivodaviru.com/Administration/RorivOdaviruResearch/tabid/155/Default.aspx?ticker=KO"},
        {Menu::Data, "Wikinvest", "https://www.wikinvest.com/wiki/KO"},
        {Menu::Data, "Quolm Software", "https://www.quolm.com"},
        {Menu::Data, "Manifest Investing PAR", "https://www.manifestinvesting.com/dashimport/?symbol_1=KO"},
        // Rows that name no entry, and the two entries built elsewhere or not at all.
        {Menu::News, "", "(none)"},
        {Menu::News, "cnbc", "(none)"},
        {Menu::Data, "Quarterly Economics", "(none)"},
        {Menu::Data, "Company Website", "(none)"},
        {Menu::Data, "StkCntrl Community", "(none)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(page(c.menu, c.caption, "KO"), c.address) << c.caption;
}

// Whatever the ticker field holds stays inside the one query value or path segment it stands in.
TEST(WebPages, TheTickerCannotChangeTheHostOrThePath)
{
    const struct {
        // Encoding turns "A&x=1 #" into "A%26x%3D1%20%23", so the ampersand starts no new
        // parameter and the hash no fragment. A slash becomes %2F and opens no new path segment.
        // "BRK.B" passes unchanged, as a dot needs no escape.
        const char *ticker;
        const char *news; // MarketWatch News: a query value
        // Since dots are not escaped, a segment that is just "." or ".." would be removed when the
        // URL is resolved, and the path would change. Those two tickers therefore give no page
        // here, while the query value keeps them. An empty ticker is not refused and shows as a
        // double slash.
        const char *data; // Earnings Transcripts: a path segment
    } cases[] = {
        {"", "https://www.marketwatch.com/tools/quotes/news.asp?symb=", "https://seekingalpha.com/symbol//transcripts"},
        {"BRK.B", "https://www.marketwatch.com/tools/quotes/news.asp?symb=BRK.B",
         "https://seekingalpha.com/symbol/BRK.B/transcripts"},
        {"A&x=1 #", "https://www.marketwatch.com/tools/quotes/news.asp?symb=A%26x%3D1%20%23",
         "https://seekingalpha.com/symbol/A%26x%3D1%20%23/transcripts"},
        {"../../x?y", "https://www.marketwatch.com/tools/quotes/news.asp?symb=..%2F..%2Fx%3Fy",
         "https://seekingalpha.com/symbol/..%2F..%2Fx%3Fy/transcripts"},
        {"@evil.example/", "https://www.marketwatch.com/tools/quotes/news.asp?symb=%40evil.example%2F",
         "https://seekingalpha.com/symbol/%40evil.example%2F/transcripts"},
        {"..", "https://www.marketwatch.com/tools/quotes/news.asp?symb=..", "(none)"},
        {".", "https://www.marketwatch.com/tools/quotes/news.asp?symb=.", "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticker);
        EXPECT_EQ(page(Menu::News, "MarketWatch News", QString::fromUtf8(c.ticker)), c.news);
        EXPECT_EQ(page(Menu::Data, "Earnings Transcripts", QString::fromUtf8(c.ticker)), c.data);
    }
    // This entry holds the ticker in two places, and both need the encoded form.
    EXPECT_EQ(
        page(Menu::Data, "Press Releases", "A B"),
        "https://www.smartmoney.com/eqsnaps/index.cfm?story=news&symbol=A%20B&&type=ticker&&SearchBox=A%20B&&page=pr");
    // bigCharts() returns a plain QUrl and has no way to refuse: its ticker is a query value, and
    // an empty one just leaves symb= without text.
    EXPECT_EQ(webpages::bigCharts("KO").toString(QUrl::FullyEncoded),
              "https://bigcharts.marketwatch.com/advchart/frames/frames.asp?symb=KO&insttype=&time=8&freq=1");
    EXPECT_EQ(webpages::bigCharts("").toString(QUrl::FullyEncoded),
              "https://bigcharts.marketwatch.com/advchart/frames/frames.asp?symb=&insttype=&time=8&freq=1");
    EXPECT_EQ(webpages::bigCharts("X&time=1").host(), "bigcharts.marketwatch.com");
    // queryItemValue() gives the first match, and symb stands before time. A raw ampersand in
    // "X&time=1" would put time=1 ahead of the fixed time=8, and this would read 1.
    EXPECT_EQ(QUrlQuery(webpages::bigCharts("X&time=1")).queryItemValue("time"), "8");
}

TEST(WebPages, EveryRowOfTheMenusHasAnEntry)
{
    for (const Menu menu : {Menu::News, Menu::Data}) {
        // rows() is the menu as listed, blank rows included; captions() holds what can be looked
        // up. A row has to have a caption, but a caption without a row passes.
        const QStringList rows = webpages::rows(menu);
        const QStringList captions = webpages::captions(menu);
        // This has to stop the test, because first() must not be called on an empty list.
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(rows.first().isEmpty()) << "the blank row comes first";
        for (const QString &row : rows.mid(1)) {
            if (!row.isEmpty()) {
                EXPECT_TRUE(captions.contains(row)) << row.toStdString();
            }
        }
        // A set drops duplicates, so equal sizes mean that no caption occurs twice and a lookup by
        // caption has one answer.
        EXPECT_EQ(QSet<QString>(captions.begin(), captions.end()).size(), captions.size()) << "captions are distinct";
        for (const QString &caption : captions) {
            // The company's site is left out because its address differs from company to company
            // and goes through companyWebsite(); researchPage() gives none for it.
            if (caption != QLatin1String(webpages::kCompanyWebsite)) {
                EXPECT_TRUE(webpages::researchPage(menu, caption, "KO")) << caption.toStdString();
            }
        }
    }
    EXPECT_EQ(webpages::rows(Menu::Data).last(), "Quolm Software");
    EXPECT_FALSE(webpages::captions(Menu::Data).contains("StkCntrl Community")) << "it needs a password in its address";
}

TEST(WebPages, TypedAddressesAndTheCompanySite)
{
    const struct {
        const char *typed;
        const char *loaded; // nullptr: nothing
    } typed[] = {
        {"example.com", "http://example.com"},
        {"HTTPS://x", "HTTPS://x"},
        {"HTTP://Example.com/a", "HTTP://Example.com/a"},
        {"https://a.example/b?c=d", "https://a.example/b?c=d"},
        {"Enter URLs Here", "http://Enter URLs Here"},
        {"file:///etc/passwd", "http://file:///etc/passwd"},
        {"  ", "http://  "},
        {" ", nullptr},
        {"", nullptr},
    };
    for (const auto &c : typed) {
        const std::optional<QString> loaded = webpages::typedAddress(QString::fromUtf8(c.typed));
        // The expected pointer may be null and must not reach the string comparison, so both sides
        // fall back to "(none)".
        EXPECT_EQ(loaded.value_or("(none)"), c.loaded ? c.loaded : "(none)") << c.typed;
    }

    const struct {
        const char *website;
        const char *loaded;
    } sites[] = {
        {"https://www.coca-cola.com/", "https://www.coca-cola.com/"},
        {"www.coca-cola.com", "http://www.coca-cola.com"},
        {"www.example.com:8080/about", "http://www.example.com:8080/about"},
        {" http://example.com ", "http://example.com"},
        {"", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:ir@example.com", nullptr},
    };
    for (const auto &c : sites) {
        const std::optional<QUrl> loaded = webpages::companyWebsite(QString::fromUtf8(c.website));
        EXPECT_EQ(loaded ? loaded->toString() : "(none)", c.loaded ? c.loaded : "(none)") << c.website;
    }
}

TEST(WebPages, ATestServerTakesEverySite)
{
    // A named object lasts to the end of the test, so it is still there for the addresses built in
    // the loops below.
    const endpoints::ScopedEndpoints local(QUrl("http://127.0.0.1:8123"));
    EXPECT_EQ(webpages::blog().toString(), "http://127.0.0.1:8123/blog");
    EXPECT_EQ(page(Menu::Data, "Quolm Software", "KO"), "http://127.0.0.1:8123");
    for (const Menu menu : {Menu::News, Menu::Data}) {
        for (const QString &caption : webpages::captions(menu)) {
            if (const std::optional<QUrl> url = webpages::researchPage(menu, caption, "KO")) {
                // authority() includes the port, so an address with the right host but without
                // port 8123 fails as well.
                EXPECT_EQ(url->authority(), "127.0.0.1:8123") << caption.toStdString();
            }
        }
    }
}
