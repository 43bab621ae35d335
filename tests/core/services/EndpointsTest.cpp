/*
 * Checks the table of service addresses that requests are built from, and its temporary
 * replacement. The table in use is shared state: table() and endpoint() read whichever one is in
 * force, while builtIn() keeps giving the original. A ScopedEndpoints object puts another table in
 * force for its lifetime, and its end brings back the one before it, so overrides nest. The first
 * two tests rely on no override being alive.
 */
#include "services/Endpoints.h"
#include "services/QuoteRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using endpoints::Service;

TEST(Endpoints, TheBuiltInTableAsksEveryServiceOverHttpsWithItsOwnPath)
{
    // The rows are looked up by service, so their order here does not matter.
    const struct {
        Service service;
        const char *base;
    } cases[] = {
        {Service::Naic, "https://ssg.betterinvesting.org/ssgfile"},
        {Service::RorivOdaviru, "https://feed.rorivodaviru.com/datafeed/download.aspx"},
        {Service::Vexo, "https://studies.quolmsoftware.com/sa32/"},
        {Service::Quotes, "https://quotes.quolmsoftware.com/d/quotes.csv"},
        {Service::UpdateFeed, "https://www.quolm.com/updates/update3.xml"},
        {Service::Downloads, "https://downloads.quolm.com/"},
        {Service::QuotePage, "https://finance.yahoo.com/q"},
        {Service::Screener, "https://www.zacks.com/stock/screener/stock-screener.php"},
        {Service::StockPage, "https://finviz.com/quote.ashx"},
        {Service::CompanyPage, "https://www.marketwatch.com/investing/stock/"},
        {Service::CompanyRecord, "https://api.iextrading.com/1.0/stock/"},
        {Service::Commentary, "https://www.zacks.com/commentary/"},
        {Service::AustralianShares, "https://www.theaustralian.com.au/shares/"},
        {Service::AustralianPriceHistory, "https://ichart.finance.yahoo.com/table.csv"},
        {Service::CompanySummary, "https://www.google.com/finance"},
        {Service::StatementPage, "https://www.gurufocus.com/financials/"},
        {Service::PriceHistory, "https://www.quandl.com/api/v1/datasets/"},
        {Service::ZacksPages, "https://www.zacks.com/stock/quote/"},
    };
    // Every row of the table, each service at its own place in it.
    const endpoints::Services &rows = endpoints::table().services;
    // The row number is cast to a Service, so the enumerators must follow the order of the table.
    // A new row without an expected address stops the test at the lookup.
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "service " << n);
        const auto expected =
            std::find_if(std::begin(cases), std::end(cases), [n](const auto &c) { return c.service == Service(n); });
        ASSERT_NE(expected, std::end(cases)) << "a service without its expected address";
        const endpoints::Endpoint &endpoint = rows[n];
        // Compares addresses, not values: endpoint() has to hand out the row of the table itself.
        EXPECT_EQ(&endpoints::endpoint(Service(n)), &endpoint);
        EXPECT_TRUE(endpoint.https);
        EXPECT_EQ(endpoint.base().toString(), expected->base);
        EXPECT_EQ(endpoint.origin().toString() + endpoint.path, expected->base);
    }
}

TEST(Endpoints, TheBuiltInValuesTheRequestsCarry)
{
    const endpoints::Table &table = endpoints::table();
    EXPECT_EQ(table.naicKey, "PT47kmd");
    EXPECT_EQ(table.suffixKey, "mq4wbRHN");
    // Only the beginning and the mention of Qt are checked, so the version after the slash may
    // change.
    EXPECT_TRUE(table.userAgent.startsWith("Merivane/")) << table.userAgent.toStdString();
    EXPECT_TRUE(table.userAgent.contains("Qt")) << "it names the HTTP component";
}

TEST(Endpoints, AnOverridePointsEveryServiceAtOneServerUntilItGoes)
{
    // Taken before the override as a copy, to be compared once the override has ended.
    const QUrl before = endpoints::endpoint(Service::Quotes).base();
    {
        // The inner block ends this object's life; the checks after it need the built-in table
        // back.
        const endpoints::ScopedEndpoints local(QUrl("http://127.0.0.1:8080"));
        const endpoints::Services &rows = endpoints::table().services;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "service " << n);
            // Scheme, host and port all change, here from HTTPS to plain HTTP on port 8080, while
            // the path stays that of the built-in row.
            EXPECT_EQ(rows[n].origin().toString(), "http://127.0.0.1:8080");
            EXPECT_EQ(rows[n].path, endpoints::builtIn().services[n].path);
        }
        // A real request address shows the override reaching the quote builder: the new origin,
        // the kept path and then the query.
        EXPECT_EQ(quotes::batchQuoteUrl(endpoints::endpoint(Service::Quotes).base(), {"T"}).toString(),
                  "http://127.0.0.1:8080/d/quotes.csv?f=sl1d1&s=T&r");
        EXPECT_EQ(endpoints::table().naicKey, "PT47kmd") << "the keys stay";
        {
            // A copy of the table now in force, so the inner override keeps the local addresses
            // and differs only in the suffix key.
            endpoints::Table other = endpoints::table();
            other.suffixKey = QStringLiteral("test-key");
            const endpoints::ScopedEndpoints inner(other);
            EXPECT_EQ(endpoints::table().suffixKey, "test-key");
        }
        // The end of the inner override restores the outer one, not the built-in table: the key is
        // back, yet the addresses still point at the local server.
        EXPECT_EQ(endpoints::table().suffixKey, "mq4wbRHN");
        EXPECT_EQ(endpoints::endpoint(Service::Vexo).origin().toString(), "http://127.0.0.1:8080");
    }
    EXPECT_EQ(endpoints::endpoint(Service::Quotes).base(), before);
    // The very same table object is in force again, not an equal copy.
    EXPECT_EQ(&endpoints::table(), &endpoints::builtIn());
}
