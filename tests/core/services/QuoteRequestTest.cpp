#include "services/QuoteRequest.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(QuoteRequest, TickersBecomeTheServicesSymbols)
{
    const struct {
        QStringList tickers;
        const char *list;
    } cases[] = {
        {{"AU:BHP"}, "BHP.AX"},
        {{"CA:RCI.B"}, "RCI-B.TO"},
        {{"CA:RCI.A", "GB:VOD"}, "RCI-A.TO+VOD.L"},
        {{"BRK.B", "BRKB", "BRK.A", "BRKA"}, "BRK-B+BRK-B+BRK-A+BRK-A"},
        {{"AU:BHP", "HK:0005"}, "BHP.AX+0005"},
        {{"T"}, "T"},
        {{"", "T", ""}, "T+"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quotes::tickerList(c.tickers), c.list) << c.tickers.join(u',').toStdString();
}

TEST(QuoteRequest, EverySymbolIsEncodedInTheQuery)
{
    const QUrl endpoint("http://127.0.0.1:8080/d/quotes.csv");
    EXPECT_EQ(quotes::batchQuoteUrl(endpoint, {"BRK.B", "AU:BHP", "T"}).toEncoded(),
              "http://127.0.0.1:8080/d/quotes.csv?f=sl1d1&s=BRK-B+BHP.AX+T&r");
    EXPECT_EQ(quotes::batchQuoteUrl(endpoint, {}).query(QUrl::FullyEncoded), "f=sl1d1&s=&r");
    // A ticker carrying the query's own delimiters cannot add keys or symbols.
    const QUrl odd = quotes::batchQuoteUrl(endpoint, {"A&x=1", "B+C", "D E#"});
    EXPECT_EQ(odd.query(QUrl::FullyEncoded), "f=sl1d1&s=A%26x%3D1+B%2BC+D%20E%23&r");
    EXPECT_TRUE(odd.fragment().isEmpty());
}
