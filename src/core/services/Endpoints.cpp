/*
 * Resolves a service or web site to the scheme, host, port and path its requests start with.
 * Look-ups go through table(), which gives the table of the current ScopedEndpoints or, without
 * one, the table builtIn() makes on first use. Replacements nest: each object remembers the
 * pointer it found in `g_current` and puts it back at its end, so they have to end in the reverse
 * order of their creation.
 */
#include "services/Endpoints.h"

#include "app/Version.h"

#include <iterator>
#include <utility>

namespace endpoints {

namespace {

// Not owned here: it points into a living ScopedEndpoints, so a reference got from table() or
// endpoint() during a replacement must not outlive it. Nothing synchronizes the pointer, so it may
// change only while no other thread looks up an endpoint.
const Table *g_current = nullptr; // nullptr: the built-in table

} // namespace

const Table &builtIn()
{
    // The values follow the order of Table's members: services, the two access keys, then the user
    // agent. Both keys are QString, so swapping them would still compile. `webSites` is not given
    // and takes its default, builtInWebSites().
    static const Table kTable{
        builtInServices(),
        QStringLiteral("PT47kmd"),
        QStringLiteral("mq4wbRHN"),
        QByteArray("Merivane/") + version::text + " (Qt Network)",
    };
    return kTable;
}

Services builtInServices()
{
    // Every service here answers over HTTPS, so none of them is asked over plain HTTP.
    const auto service = [](const char *host, const char *path) {
        return Endpoint{true, QLatin1String(host), -1, QLatin1String(path)};
    };
    const std::pair<Service, Endpoint> rows[] = {
        {Service::Naic, service("ssg.betterinvesting.org", "/ssgfile")},
        {Service::RorivOdaviru, service("feed.rorivodaviru.com", "/datafeed/download.aspx")},
        {Service::Vexo, service("studies.quolmsoftware.com", "/sa32/")},
        {Service::Quotes, service("quotes.quolmsoftware.com", "/d/quotes.csv")},
        {Service::UpdateFeed, service("www.quolm.com", "/updates/update3.xml")},
        {Service::Downloads, service("downloads.quolm.com", "/")},
        {Service::QuotePage, service("finance.yahoo.com", "/q")},
        {Service::Screener, service("www.zacks.com", "/stock/screener/stock-screener.php")},
        {Service::StockPage, service("finviz.com", "/quote.ashx")},
        {Service::CompanyPage, service("www.marketwatch.com", "/investing/stock/")},
        {Service::CompanyRecord, service("api.iextrading.com", "/1.0/stock/")},
        {Service::Commentary, service("www.zacks.com", "/commentary/")},
        {Service::AustralianShares, service("www.theaustralian.com.au", "/shares/")},
        {Service::AustralianPriceHistory, service("ichart.finance.yahoo.com", "/table.csv")},
        {Service::CompanySummary, service("www.google.com", "/finance")},
        {Service::StatementPage, service("www.gurufocus.com", "/financials/")},
        {Service::PriceHistory, service("www.quandl.com", "/api/v1/datasets/")},
        {Service::ZacksPages, service("www.zacks.com", "/stock/quote/")},
    };
    // A service added to the enum without a row here stops the build. Only the number is compared,
    // so a service entered twice could hide a missing one, whose endpoint would have an empty
    // host.
    static_assert(std::size(rows) == std::size_t(Service::Count));
    Services services;
    for (const auto &[which, row] : rows)
        services[std::size_t(which)] = row;
    return services;
}

WebSites builtInWebSites()
{
    // Every site is asked over HTTPS; the hosts alone, as the window adds each page's path.
    const auto site = [](const char *host) { return Endpoint{true, QLatin1String(host), -1, QString()}; };
    WebSites sites;
    const std::pair<WebSite, const char *> hosts[] = {
        {WebSite::MakerSite, "www.quolm.com"},
        {WebSite::BigCharts, "bigcharts.marketwatch.com"},
        {WebSite::YahooFinance, "finance.yahoo.com"},
        {WebSite::YahooScreener, "screener.finance.yahoo.com"},
        {WebSite::BusinessWeek, "www.businessweek.com"},
        {WebSite::BusinessWeekResearch, "investing.businessweek.com"},
        {WebSite::MarketWatch, "www.marketwatch.com"},
        {WebSite::Investors, "www.investors.com"},
        {WebSite::SmartMoney, "www.smartmoney.com"},
        {WebSite::MsnMoney, "moneycentral.msn.com"},
        {WebSite::Cnbc, "www.cnbc.com"},
        {WebSite::ClearStation, "clearstation.etrade.com"},
        {WebSite::DailyMarkets, "www.dailymarkets.com"},
        {WebSite::ValueLine, "www.valueline.com"},
        {WebSite::InvestorGuide, "www.investorguide.com"},
        {WebSite::Investopedia, "www.investopedia.com"},
        {WebSite::StockSelector, "www.stockselector.com"},
        {WebSite::Bloomberg, "www.bloomberg.com"},
        {WebSite::CnnMoney, "money.cnn.com"},
        {WebSite::MorningstarQuotes, "quotes.morningstar.com"},
        {WebSite::MorningstarQuicktake, "quicktake.morningstar.com"},
        {WebSite::MorningstarScreener, "screen.morningstar.com"},
        {WebSite::Nasdaq, "www.nasdaq.com"},
        {WebSite::Barchart, "www.barchart.com"},
        {WebSite::Forbes, "www.forbes.com"},
        {WebSite::Reuters, "www.reuters.com"},
        {WebSite::Schaeffers, "www.schaeffersresearch.com"},
        {WebSite::SeekingAlpha, "seekingalpha.com"},
        {WebSite::Stockpickr, "www.stockpickr.com"},
        {WebSite::TheStreet, "www.thestreet.com"},
        {WebSite::MotleyFool, "www.fool.com"},
        {WebSite::MotleyFoolCaps, "caps.fool.com"},
        {WebSite::MotleyFoolQuotes, "quotes.fool.com"},
        {WebSite::UsaToday, "www.usatoday.com"},
        {WebSite::WallStreetSource, "www.wallstreetsource.com"},
        {WebSite::Zacks, "www.zacks.com"},
        {WebSite::SecEdgar, "www.sec.gov"},
        {WebSite::MagicFormula, "www.magicformulainvesting.com"},
        {WebSite::Finviz, "finviz.com"},
        {WebSite::PiotroskiScreen, "www.grahaminvestor.com"},
        {WebSite::StockTrak, "www.stocktrak.com"},
        {WebSite::RorivOdaviruSite, "www.rorivodaviru.com"},
        {WebSite::BetterInvesting, "www.betterinvesting.org"},
        {WebSite::Wikinvest, "www.wikinvest.com"},
        {WebSite::ManifestInvesting, "www.manifestinvesting.com"},
    };
    // The same count check as for the services: a new site needs its host in the list above.
    static_assert(std::size(hosts) == std::size_t(WebSite::Count));
    for (const auto &[which, host] : hosts)
        sites[std::size_t(which)] = site(host);
    return sites;
}

const Endpoint &endpoint(WebSite site)
{
    return table()[site];
}

QString Endpoint::scheme() const
{
    return https ? QStringLiteral("https") : QStringLiteral("http");
}

QUrl Endpoint::origin() const
{
    QUrl url;
    url.setScheme(scheme());
    url.setHost(host);
    // A port of -1 leaves the address without one, while 8080 adds ":8080" after the host.
    url.setPort(port);
    return url;
}

QUrl Endpoint::base() const
{
    QUrl url = origin();
    url.setPath(path);
    return url;
}

const Table &table()
{
    // Decided anew at each call, so code that looks up its endpoint per request follows a
    // replacement at once.
    return g_current ? *g_current : builtIn();
}

const Endpoint &endpoint(Service service)
{
    return table()[service];
}

ScopedEndpoints::ScopedEndpoints(const Table &replacement) : m_previous(g_current), m_table(replacement)
{
    // Points at the object's own copy, so the caller's `replacement` may go away while this object
    // lives. The object itself has to stay where it is, which is why it cannot be copied.
    g_current = &m_table;
}

// `m_table` starts as a copy of the table in force, so inside another replacement it keeps that
// one's paths, keys and user agent. `g_current` changes only after the copy is made and adapted.
ScopedEndpoints::ScopedEndpoints(const QUrl &server) : m_previous(g_current), m_table(table())
{
    for (Endpoint &service : m_table.services) {
        // A scheme other than "https" means plain HTTP. With a server at port 8080, the service
        // with path "/ssgfile" is asked at that port under the same path.
        service.https = server.scheme() == QLatin1String("https");
        service.host = server.host();
        service.port = server.port();
    }
    for (Endpoint &site : m_table.webSites)
        site = {server.scheme() == QLatin1String("https"), server.host(), server.port(), site.path};
    g_current = &m_table;
}

ScopedEndpoints::~ScopedEndpoints()
{
    // Brings back the outer replacement, or nullptr and with it the built-in table.
    g_current = m_previous;
}

} // namespace endpoints
