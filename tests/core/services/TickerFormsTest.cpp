#include "services/TickerForms.h"
#include "services/QuoteRequest.h"

#include <gtest/gtest.h>

using namespace tickerforms;

TEST(TickerForms, TickersAndQuoteSymbolsConvertBothWays)
{
    // A ticker, its quote symbol, and the ticker that symbol comes back as.
    const struct {
        const char *ticker;
        const char *symbol;
        const char *back;
    } cases[] = {
        {"AU:WES", "WES.AX", "AU:WES"},
        {"au:wes", "wes.AX", "AU:wes"},
        {"AUX:ABC", "ABC.AX", "AU:ABC"}, // only the first two characters are the code
        {"AU:X:Y", "X.AX", "AU:X"},
        {"AU:", ".AX", "AU:"},
        {"GB:VOD", "VOD.L", "GB:VOD"},
        {"NL:INGA", "INGA.AS", "NL:INGA"},
        {"BE:KBC", "KBC.BG", "BE:KBC"},
        {"ES:SAN", "SAN.MS", "ES:SAN"},
        {"SE:VOLV", "VOLV.ST", "SE:VOLV"},
        {"CA:RCI-B", "RCI-B.TO", "CA:RCI-B"},
        {"JP:7203", "7203", "7203"}, // a code without a suffix
        {"KO", "KO", "KO"},
        {"TOTO", "TOTO", "TOTO"}, // no "." however it ends
        {"BRK.B", "BRK.B", "BRK.B"},
        {"BRK.A", "BRK.A", "BRK.A"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toQuoteSymbol(c.ticker), c.symbol) << c.ticker;
        EXPECT_EQ(fromQuoteSymbol(c.symbol), c.back) << c.symbol;
    }
    // Symbols only the service writes.
    const struct {
        const char *symbol;
        const char *ticker;
    } replies[] = {
        {"XYZ.V", "XYZ"},     // a suffix of no listed exchange is dropped
        {"ABC.DE", "DE:ABC"}, // the ending test comes before the class-share one
        {"BRK.AX", "AU:BRK"},
        {"AB.CD", "AB"},
    };
    for (const auto &c : replies)
        EXPECT_EQ(fromQuoteSymbol(c.symbol), c.ticker) << c.symbol;
}

TEST(TickerForms, ClassSharesTakeTheServicesSpellingAndOnlyBerkshireComesBack)
{
    const struct {
        const char *study;
        const char *quote;
        const char *back;
    } cases[] = {
        {"BRK.A", "BRK-A", "BRK.A"},
        {"BRKA", "BRK-A", "BRK.A"}, // not back to BRKA
        {"BRK.B+BRKB", "BRK-B+BRK-B", "BRK.B+BRK.B"},
        {"RCI.B.TO", "RCI-B.TO", "RCI-B.TO"},
        {"RCI.A.TO+KO", "RCI-A.TO+KO", "RCI-A.TO+KO"},
        {"brk.b", "BRK-B", "BRK.B"},
        {"KO", "KO", "KO"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(classShareToQuoteForm(c.study), c.quote) << c.study;
        EXPECT_EQ(quoteFormToClassShare(c.quote), c.back) << c.quote;
    }
}

TEST(TickerForms, ABatchListConvertsEachTickerThenEscapesItsColons)
{
    EXPECT_EQ(quotes::tickerList({"AU:WES", "JP:7203", "CA:RY"}), "WES.AX+7203+RY.TO");
    EXPECT_EQ(quotes::tickerList({"CA:RCI.B"}), "RCI-B.TO");
    EXPECT_EQ(escapeColon("AU:WES+X:Y"), "AU%3AWES+X%3AY");
    EXPECT_EQ(escapeColon(""), "");
    EXPECT_EQ(toAsxQuery("AU:WES"), "asx%3AWES");
    EXPECT_EQ(toAsxQuery("AU:X:Y"), "asx%3AX");
    // A query value: what would end it or start another is encoded.
    EXPECT_EQ(toAsxQuery("AU:A&B C"), "asx%3AA%26B%20C");
}
