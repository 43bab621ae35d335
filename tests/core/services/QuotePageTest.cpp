/*
 * Checks how a quote request address is built and how price and range are read from the page. The
 * price decides whether a quote counts as found; a range that cannot be read is left empty without
 * affecting the price. Both come back as the page's own text, so 1,234.50 keeps its comma.
 */
#include "services/QuotePage.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(QuotePage, TheTickerIsSentEncoded)
{
    // Left unencoded, the & would start a second parameter and the # a fragment, cutting the
    // ticker short.
    const QUrl base("https://finance.yahoo.com/q");
    EXPECT_EQ(quotepage::quoteUrl(base, "IBM").toString(QUrl::FullyEncoded), "https://finance.yahoo.com/q?s=IBM");
    EXPECT_EQ(quotepage::quoteUrl(base, "").toString(QUrl::FullyEncoded), "https://finance.yahoo.com/q?s=");
    EXPECT_EQ(quotepage::quoteUrl(base, "BRK.B&x=1 #").toString(QUrl::FullyEncoded),
              "https://finance.yahoo.com/q?s=BRK.B%26x%3D1%20%23");
}

TEST(QuotePage, OnlyANumberBetweenThePriceMarkersIsAPrice)
{
    // The range cell's text begins 44 characters after the start of "52wk Range".
    const QByteArray row = "<tr><th scope=\"row\">52wk Range:</th><td class=\"yfnc_tabledata1\">";
    // Holds the fixture to that offset, so text appended to row starts exactly where the range is
    // read.
    ASSERT_EQ(row.indexOf("52wk Range") + 44, row.size());
    // The range may have up to 20 characters before its closing tag: 20 digits pass and 21 do not.
    const struct {
        QByteArray page;
        bool found;
        const char *price;
        const char *range;
    } cases[] = {
        {"<big><b>12.34</b></big>", true, "12.34", ""},
        {"x<BIG><B>1,234.50</B></BIG>" + row + "10.50 - 20.75</td>", true, "1,234.50", "10.50 - 20.75"},
        {"<big><b>12.34</b></big>" + row + "123456789012345678901</td>", true, "12.34", ""},
        {"<big><b>12.34</b></big>" + row + "12345678901234567890</td>", true, "12.34", "12345678901234567890"},
        {"<big><b>12.34</b></big>" + row + "10.50", true, "12.34", ""},
        {"<big><b>12.34</b></big>" + row.left(row.size() - 3), true, "12.34", ""},
        {"<big><b>12.34", false, "", ""},
        {"12.34</b></big>", false, "", ""},
        {"</b></big><big><b>12.34", false, "", ""},
        {"<big><b>N/A</b></big>", false, "", ""},
        {"<big><b><script>x</script></b></big>", false, "", ""},
        {"<big><b></b></big>", false, "", ""},
        {"<big><b>0.00</b></big>", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        const quotepage::Quote quote = quotepage::parsePage(c.page);
        EXPECT_EQ(quote.found, c.found);
        EXPECT_EQ(quote.price, c.price);
        EXPECT_EQ(quote.range, c.range);
    }
}
