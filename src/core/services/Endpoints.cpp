#include "services/Endpoints.h"

#include "app/Version.h"

#include <iterator>
#include <utility>

namespace endpoints {

namespace {

const Table *g_current = nullptr; // nullptr: the built-in table

} // namespace

const Table &builtIn()
{
    // Every service here answers over HTTPS, so none of them is asked over plain HTTP.
    static const Table kTable{
        {true, QStringLiteral("ssg.betterinvesting.org"), -1, QStringLiteral("/ssgfile")},
        {true, QStringLiteral("feed.rorivodaviru.com"), -1, QStringLiteral("/datafeed/download.aspx")},
        {true, QStringLiteral("studies.quolmsoftware.com"), -1, QStringLiteral("/sa32/")},
        {true, QStringLiteral("quotes.quolmsoftware.com"), -1, QStringLiteral("/d/quotes.csv")},
        {true, QStringLiteral("www.quolm.com"), -1, QStringLiteral("/updates/update3.xml")},
        {true, QStringLiteral("downloads.quolm.com"), -1, QStringLiteral("/")},
        {true, QStringLiteral("finance.yahoo.com"), -1, QStringLiteral("/q")},
        {true, QStringLiteral("www.zacks.com"), -1, QStringLiteral("/stock/screener/stock-screener.php")},
        {true, QStringLiteral("finviz.com"), -1, QStringLiteral("/quote.ashx")},
        {true, QStringLiteral("www.marketwatch.com"), -1, QStringLiteral("/investing/stock/")},
        {true, QStringLiteral("api.iextrading.com"), -1, QStringLiteral("/1.0/stock/")},
        {true, QStringLiteral("www.zacks.com"), -1, QStringLiteral("/commentary/")},
        {true, QStringLiteral("www.theaustralian.com.au"), -1, QStringLiteral("/shares/")},
        {true, QStringLiteral("ichart.finance.yahoo.com"), -1, QStringLiteral("/table.csv")},
        {true, QStringLiteral("www.google.com"), -1, QStringLiteral("/finance")},
        QStringLiteral("PT47kmd"),
        QStringLiteral("mq4wbRHN"),
        QByteArray("Merivane/") + version::text + " (Qt Network)",
        {true, QStringLiteral("www.gurufocus.com"), -1, QStringLiteral("/financials/")},
        {true, QStringLiteral("www.quandl.com"), -1, QStringLiteral("/api/v1/datasets/")},
        {true, QStringLiteral("www.zacks.com"), -1, QStringLiteral("/stock/quote/")},
    };
    return kTable;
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
    url.setPort(port);
    return url;
}

QUrl Endpoint::base() const
{
    QUrl url = origin();
    url.setPath(path);
    return url;
}

const Endpoint &Table::operator[](Service service) const
{
    switch (service) {
    case Service::Naic:
        return naic;
    case Service::RorivOdaviru:
        return rorivOdaviru;
    case Service::Vexo:
        return vexo;
    case Service::Quotes:
        return quotes;
    case Service::UpdateFeed:
        return updateFeed;
    case Service::Downloads:
        return downloads;
    case Service::QuotePage:
        return quotePage;
    case Service::Screener:
        return screener;
    case Service::StockPage:
        return stockPage;
    case Service::CompanyPage:
        return companyPage;
    case Service::CompanyRecord:
        return companyRecord;
    case Service::Commentary:
        return commentary;
    case Service::AustralianShares:
        return australianShares;
    case Service::AustralianPriceHistory:
        return australianPriceHistory;
    case Service::CompanySummary:
        return companySummary;
    case Service::StatementPage:
        return statementPage;
    case Service::PriceHistory:
        return priceHistory;
    case Service::ZacksPages:
        break;
    }
    return zacksPages;
}

const Table &table()
{
    return g_current ? *g_current : builtIn();
}

const Endpoint &endpoint(Service service)
{
    return table()[service];
}

ScopedEndpoints::ScopedEndpoints(const Table &replacement) : m_previous(g_current), m_table(replacement)
{
    g_current = &m_table;
}

ScopedEndpoints::ScopedEndpoints(const QUrl &server) : m_previous(g_current), m_table(table())
{
    for (Endpoint *service :
         {&m_table.naic, &m_table.rorivOdaviru, &m_table.vexo, &m_table.quotes, &m_table.updateFeed, &m_table.downloads,
          &m_table.quotePage, &m_table.screener, &m_table.stockPage, &m_table.companyPage, &m_table.companyRecord,
          &m_table.commentary, &m_table.australianShares, &m_table.australianPriceHistory, &m_table.companySummary,
          &m_table.statementPage, &m_table.priceHistory, &m_table.zacksPages}) {
        service->https = server.scheme() == QLatin1String("https");
        service->host = server.host();
        service->port = server.port();
    }
    for (Endpoint &site : m_table.webSites)
        site = {server.scheme() == QLatin1String("https"), server.host(), server.port(), site.path};
    g_current = &m_table;
}

ScopedEndpoints::~ScopedEndpoints()
{
    g_current = m_previous;
}

} // namespace endpoints
