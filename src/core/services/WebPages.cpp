/*
 * Turns a menu caption and a ticker, or an address held as plain text, into the address to load.
 * Two constant tables pair captions with a site and a path; researchPage picks the table by menu,
 * finds the caption and hands its entry to pageOf, which puts the encoded ticker into the path and
 * joins that to the site's origin. blog and bigCharts build their addresses without the tables,
 * while typedAddress and companyWebsite work on text that names its own host. Where a function
 * returns an optional, an empty one means there is nothing to load.
 */
#include "services/WebPages.h"

#include <QRegularExpression>

namespace webpages {

namespace {

using endpoints::WebSite;

// "{}" marks where the ticker goes; an empty path is the host alone.
struct Entry {
    const char *caption;
    // The host is looked up through the endpoints when the page is asked for, so entries can share
    // a site and none spells out a host.
    WebSite site;
    // Written already percent-encoded and often with a query, so pageOf joins it to the origin as
    // bytes; set as a URL path, its question mark would be encoded.
    const char *path;
};

// In the order they are tried, so the first of two equal captions would win.
const Entry kNews[] = {
    {"Yahoo! News", WebSite::YahooFinance, "/q?s={}"},
    {"Business Week", WebSite::BusinessWeek, "/"},
    {"MarketWatch News", WebSite::MarketWatch, "/tools/quotes/news.asp?symb={}"},
    {"Marketwrap Video", WebSite::Investors, "/MediaCenter/?MediaID=734&t=V"},
    {"SmartMoney News", WebSite::SmartMoney, "/eqsnaps/index.cfm?story=snapshot&symbol={}"},
    {"MSN MoneyCentral", WebSite::MsnMoney, "/scripts/webquote.dll?ipage=qd&Symbol={}"},
    {"CNBC", WebSite::Cnbc, "/"},
    {"ClearStation", WebSite::ClearStation, "/cgi-bin/details?Symbol={}"},
    {"Daily Markets", WebSite::DailyMarkets, "/"},
    {"Economic Calendar", WebSite::ValueLine, "/news/calendar.html"},
    {"Investors.com", WebSite::Investors, ""},
    {"Investors CANSLIM", WebSite::Investors, "/StockResearch/ScreenCenter/default.aspx?screen=1216"},
    {"Investor Guide", WebSite::InvestorGuide, ""},
    {"Investopedia", WebSite::Investopedia, "/"},
    {"411 Stocks", WebSite::StockSelector, "/quote.asp?symbol={}"},
    {"Bloomberg", WebSite::Bloomberg, "/apps/quote?ticker={}"},
    {"CNN Money", WebSite::CnnMoney, ""},
    {"Market Indices", WebSite::CnnMoney, "/data/markets/dow/"},
    {"Morningstar", WebSite::MorningstarQuotes, "/Quote.html?pgid=hetopquote&ticker={}"},
    {"NASDAQ", WebSite::Nasdaq, "/asp/SummaryQuote_new.asp?symbol={}"},
    {"Barchart.com", WebSite::Barchart, ""},
    {"Forbes", WebSite::Forbes, ""},
    {"Forbes Video", WebSite::Forbes, "/video"},
    {"Quarterly Economics", WebSite::ValueLine, "/news/vlvquarterly.html"},
    {"Reuters Stocks", WebSite::Reuters, "/finance"},
    {"Schaeffer's Research", WebSite::Schaeffers, ""},
    {"Seeking Alpha", WebSite::SeekingAlpha, ""},
    {"Stockpickr.com", WebSite::Stockpickr, "/symbol/?&s={}"},
    {"TheStreet.com", WebSite::TheStreet, "/quote/{}.html"},
    {"Motley Fool", WebSite::MotleyFool, "/search/search.htm?query={}"},
    {"USAToday Money", WebSite::UsaToday, "/money/default.htm"},
    {"Value Line Dow 30", WebSite::ValueLine, "/dow30/index.aspx"},
    {"Wall Street Source", WebSite::WallStreetSource, ""},
};

// The community entry is left out: its address would carry the user's name and password.
const Entry kData[] = {
    {"5yr EPS Estimates", WebSite::MsnMoney, "/investor/invsub/analyst/earnest.asp?Page=EarningsGrowthRates&Symbol={}"},
    {"Businessweek Snapshot", WebSite::BusinessWeekResearch, "/research/stocks/snapshot/snapshot.asp?bridgesymbol={}"},
    {"Yahoo EPS Estimates", WebSite::YahooFinance, "/q/ae?s={}"},
    {"Zack's Estimates", WebSite::Zacks, "/research/report.php?t={}&&type=estimates&x=7&y=6"},
    {"Income Statement", WebSite::YahooFinance, "/q/is?s={}&&annual"},
    {"Earnings Transcripts", WebSite::SeekingAlpha, "/symbol/{}/transcripts"},
    {"Competitors", WebSite::SmartMoney, "/eqsnaps/index.cfm?story=competition&symbol={}"},
    {"Morningstar Snapshot", WebSite::MorningstarQuicktake,
     "/stocknet/Snapshot.aspx?Country=USA&stocktab=snapshot&Symbol={}"},
    {"Motley Fool caps", WebSite::MotleyFoolCaps, ""},
    {"MSN EPS Estimates", WebSite::MsnMoney, "/investor/invsub/analyst/earnest.asp?Symbol={}"},
    {"New Highs List", WebSite::Barchart, "/high.asp"},
    {"New Lows List", WebSite::Barchart, "/low.asp"},
    {"Percent Advances", WebSite::Barchart, "/padvance.asp"},
    {"Percent Declines", WebSite::Barchart, "/pdecline.asp"},
    {"Press Releases", WebSite::SmartMoney,
     "/eqsnaps/index.cfm?story=news&symbol={}&&type=ticker&&SearchBox={}&&page=pr"},
    {"Company Profile", WebSite::MarketWatch, "/investing/stock/{}"},
    {"MSN Research Wizard", WebSite::MsnMoney, "/investor/research/wizards/srwfund.asp?Symbol={}"},
    {"MSN Stock Rating", WebSite::MsnMoney, "/investor/srs/srsmain.asp?symbol={}"},
    {"Reuter Ratios", WebSite::Reuters, "/stocks/ratios.asp?rpc=66&symbol={}"},
    {"SEC Filings", WebSite::SecEdgar,
     "/cgi-bin/browse-idea?company=&match=&filenum=&State=&Country=&SIC=&owner=exclude&Find=Find+Companies&action="
     "getcompany&CIK={}"},
    {"Stock Ownership", WebSite::MsnMoney, "/investor/invsub/ownership/ownership.asp?Symbol={}"},
    {"MagicFormula Screen", WebSite::MagicFormula, ""},
    {"MorningStar Screen", WebSite::MorningstarScreener, "/StockSelector.html"},
    {"Yahoo Screening", WebSite::YahooScreener, "/stocks.html"},
    {"Finviz Screening", WebSite::Finviz, "/screener.ashx"},
    {"Piotroski Screening", WebSite::PiotroskiScreen, "/articles/quantitative-tools/the-piotroski-score/"},
    {"Stock Trak", WebSite::StockTrak, "/quotes/?Submit=Get+Quotes&client=stocktrak&tab=Detail&sym={}"},
    {"Take Stock Lite", WebSite::RorivOdaviruSite, "/Default.aspx?TabId=158&language=en-US&ts_state=2&ticker={}"},
    {"Motley Fool", WebSite::MotleyFoolQuotes, "/summary.aspx?s={}"},
    {"What's Hot", WebSite::Barchart, "/whotupd.asp"},
    {"Better Investing", WebSite::BetterInvesting, ""},
    {"RorivOdaviru", WebSite::RorivOdaviruSite, ""},
    {"RorivOdaviru Links", WebSite::RorivOdaviruSite,
     "/Administration/RorivOdaviruResearch/tabid/155/Default.aspx?ticker={}"},
    {"Wikinvest", WebSite::Wikinvest, "/wiki/{}"},
    {"Quolm Software", WebSite::MakerSite, ""},
    {"Manifest Investing PAR", WebSite::ManifestInvesting, "/dashimport/?symbol_1={}"},
};

// Taking the array by reference lets the compiler deduce N, so the same code serves both tables
// though their lengths differ.
template <std::size_t N>
QStringList captionsOf(const Entry (&entries)[N])
{
    QStringList list;
    for (const Entry &entry : entries)
        list.append(QLatin1String(entry.caption));
    return list;
}

// Every character but the unreserved ones encoded, so the ticker cannot end the path segment or
// query value it stands in, nor start another.
QByteArray encoded(const QString &ticker)
{
    // "BRK/B" becomes "BRK%2FB" and "A&B" becomes "A%26B", while "BRK.B" stays as it is because
    // the dot is unreserved.
    return QUrl::toPercentEncoding(ticker);
}

std::optional<QUrl> pageOf(const Entry &entry, const QString &ticker)
{
    // Replaces each "{}" in the path, as the Press Releases entry needs with its two; a path
    // without one ignores the ticker.
    const QByteArray path = QByteArray(entry.path).replace("{}", encoded(ticker));
    const QByteArray origin = endpoints::endpoint(entry.site).origin().toEncoded();
    // The bytes are encoded by now, so they are parsed as encoded; encoding them again would turn
    // "%2F" into "%252F". Strict mode makes a malformed address invalid instead of repairing it,
    // and the validity check below then refuses it.
    const QUrl url = QUrl::fromEncoded(origin + path, QUrl::StrictMode);
    // "." and ".." stay unencoded and would climb the path.
    for (const QString &segment : url.path(QUrl::FullyEncoded).split(u'/')) {
        // With the ticker "..", "/wiki/{}" becomes "/wiki/.." and is refused. Asking for the fully
        // encoded path keeps "%2F" from counting as a separator. The query is not part of the
        // path, so the same ticker in "/q?s={}" passes.
        if (segment == u"." || segment == u"..")
            return std::nullopt;
    }
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

QUrl blog()
{
    // The origin supplies scheme and host, and setPath then puts the fixed path on this local
    // copy.
    QUrl url = endpoints::endpoint(WebSite::MakerSite).origin();
    url.setPath(QStringLiteral("/blog"));
    return url;
}

QUrl bigCharts(const QString &ticker)
{
    const QByteArray origin = endpoints::endpoint(WebSite::BigCharts).origin().toEncoded();
    // The ticker stands in the query here, where dots cannot climb the path, so pageOf's segment
    // check has no counterpart.
    return QUrl::fromEncoded(origin + "/advchart/frames/frames.asp?symb=" + encoded(ticker) +
                             "&insttype=&time=8&freq=1");
}

std::optional<QString> typedAddress(const QString &text)
{
    // Compares with exactly one blank and does not trim, so two blanks count as text and get the
    // prefix.
    if (text.isEmpty() || text == u" ")
        return std::nullopt;
    if (text.startsWith(u"http://", Qt::CaseInsensitive) || text.startsWith(u"https://", Qt::CaseInsensitive))
        return text;
    // The result is text that has not been checked as a URL; whoever loads it has to parse it.
    return QStringLiteral("http://") + text;
}

std::optional<QUrl> companyWebsite(const QString &website)
{
    const QString text = website.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // "www.example.com" names no scheme, "mailto:x" and "file:/x" do.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const bool named = scheme.match(text).hasMatch();
    const QUrl url(named ? text : QStringLiteral("http://") + text);
    const QString kind = url.scheme().toLower();
    // The host test is needed besides the validity test, since an address can parse well and still
    // name no host, as "mailto:x" does.
    if (!url.isValid() || url.host().isEmpty() || (kind != u"http" && kind != u"https"))
        return std::nullopt;
    return url;
}

QStringList rows(Menu menu)
{
    // Written out by hand as a selection from kNews. A row's text is also the key researchPage
    // looks up, so a caption changed in the table has to be changed here too, or the row finds no
    // page.
    if (menu == Menu::News)
        return {QString(),
                QStringLiteral("CNBC"),
                QStringLiteral("CNN Money"),
                QStringLiteral("Forbes"),
                QStringLiteral("Forbes Video"),
                QStringLiteral("Investor Guide"),
                QStringLiteral("Investors.com"),
                QStringLiteral("Investopedia"),
                QStringLiteral("MarketWatch News"),
                QStringLiteral("Market Indices"),
                QStringLiteral("NASDAQ"),
                QStringLiteral("Reuters Stocks"),
                QStringLiteral("Seeking Alpha"),
                QStringLiteral("USAToday Money"),
                QStringLiteral("Value Line Dow 30")};
    // The texts must match captions in kData in the same way; the second empty text is the
    // separator before the last row.
    return {QString(), QStringLiteral("Motley Fool"), QStringLiteral("Finviz Screening"), QString(),
            QStringLiteral("Quolm Software")};
}

QStringList captions(Menu menu)
{
    QStringList list = menu == Menu::News ? captionsOf(kNews) : captionsOf(kData);
    // This caption has no row in kData, because its address comes from the study and not from a
    // template; researchPage therefore finds nothing for it.
    if (menu == Menu::Data)
        list.append(QLatin1String(kCompanyWebsite));
    return list;
}

std::optional<QUrl> researchPage(Menu menu, const QString &caption, const QString &ticker)
{
    // A generic lambda, so that each table arrives as an array with its own length and can be
    // looped over directly.
    const auto find = [&](const auto &entries) -> std::optional<QUrl> {
        for (const Entry &entry : entries) {
            // The search ends at the first matching caption even when pageOf refuses the ticker;
            // no later entry is tried.
            if (caption == QLatin1String(entry.caption))
                return pageOf(entry, ticker);
        }
        return std::nullopt;
    };
    // The menu has to be known because a caption can stand in both tables: "Motley Fool" leads to
    // a search page under News and to a quote summary under Data.
    return menu == Menu::News ? find(kNews) : find(kData);
}

} // namespace webpages
