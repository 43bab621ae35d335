#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <cstddef>

// Every outside service the program talks to, and the fixed values its requests carry. The
// program reads only the built-in table; tests point it elsewhere with `ScopedEndpoints`.
namespace endpoints {

enum class Service {
    Naic,          // the BetterInvesting study-file service
    RorivOdaviru,  // the RorivOdaviru data feed
    Vexo,          // the maker's own study data service
    Quotes,        // the batch quote service
    UpdateFeed,    // the maker's update feed, on its web site
    Downloads,     // the maker's download host, named by the update feed
    QuotePage,     // the quick quote window's quote page
    Screener,      // the stock screener page of the feed test window
    StockPage,     // the study window's quote page: price, 52-week range, description
    CompanyPage,   // the company page of the study toolbar's Update Quote
    CompanyRecord, // the company record service: description, chief executive, web site
    Commentary,    // the research service's commentary feeds, for the feed reader
    // The Australian share data: the share pages, the daily price history, the company summary.
    AustralianShares,
    AustralianPriceHistory,
    CompanySummary,
    StatementPage, // the free financial-statement pages
    PriceHistory,  // the daily price-history service
    ZacksPages,    // the second statement service's pages
    Count
};

struct Endpoint {
    bool https = true; // the service offers HTTPS, so it is used
    QString host;
    int port = -1; // -1: the scheme's default
    QString path;  // the path every request to the service starts with

    QString scheme() const;
    // Scheme, host and port: "https://host".
    QUrl origin() const;
    // The origin followed by the path: "https://host/ssgfile".
    QUrl base() const;
};

// One row per service, indexed by `Service`.
using Services = std::array<Endpoint, std::size_t(Service::Count)>;
Services builtInServices();

// The sites the web window loads pages of: its first page, its chart page and the research
// sites of its News and Data menus. Each is a host alone; the pages' paths are the window's.
enum class WebSite {
    MakerSite,
    BigCharts,
    YahooFinance,
    YahooScreener,
    BusinessWeek,
    BusinessWeekResearch,
    MarketWatch,
    Investors,
    SmartMoney,
    MsnMoney,
    Cnbc,
    ClearStation,
    DailyMarkets,
    ValueLine,
    InvestorGuide,
    Investopedia,
    StockSelector,
    Bloomberg,
    CnnMoney,
    MorningstarQuotes,
    MorningstarQuicktake,
    MorningstarScreener,
    Nasdaq,
    Barchart,
    Forbes,
    Reuters,
    Schaeffers,
    SeekingAlpha,
    Stockpickr,
    TheStreet,
    MotleyFool,
    MotleyFoolCaps,
    MotleyFoolQuotes,
    UsaToday,
    WallStreetSource,
    Zacks,
    SecEdgar,
    MagicFormula,
    Finviz,
    PiotroskiScreen,
    StockTrak,
    RorivOdaviruSite,
    BetterInvesting,
    Wikinvest,
    ManifestInvesting,
    Count
};
using WebSites = std::array<Endpoint, std::size_t(WebSite::Count)>;
WebSites builtInWebSites();

struct Table {
    Services services = builtInServices();
    QString naicKey;   // the NAIC keyed form's access key
    QString suffixKey; // the RorivOdaviru form's and the NAIC suffix form's access key
    QByteArray userAgent;
    WebSites webSites = builtInWebSites();

    const Endpoint &operator[](Service service) const { return services[std::size_t(service)]; }
    const Endpoint &operator[](WebSite site) const { return webSites[std::size_t(site)]; }
};

// The table built into the program.
const Table &builtIn();
// The table in force: the built-in one unless a test replaced it.
const Table &table();
const Endpoint &endpoint(Service service);
const Endpoint &endpoint(WebSite site);

// While one lives, `table()` is `replacement`; the table before it comes back when it goes.
class ScopedEndpoints {
public:
    explicit ScopedEndpoints(const Table &replacement);
    // Every service at `server` (scheme, host and port), each keeping its own path.
    explicit ScopedEndpoints(const QUrl &server);
    ~ScopedEndpoints();
    ScopedEndpoints(const ScopedEndpoints &) = delete;
    ScopedEndpoints &operator=(const ScopedEndpoints &) = delete;

private:
    const Table *m_previous;
    Table m_table;
};

} // namespace endpoints
