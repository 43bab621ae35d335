#include "services/QuoteReply.h"

#include <gtest/gtest.h>

namespace {

QStringList read(const char *reply)
{
    QStringList out;
    for (const quotes::Quote &quote : quotes::parseReply(QByteArray(reply)))
        out.append(quote.symbol + u'|' + quote.price + u'|' + quote.date);
    return out;
}

} // namespace

TEST(QuoteReply, ReadsEachFinishedLineWithItsDateInFull)
{
    const struct {
        const char *reply;
        QStringList quotes;
    } cases[] = {
        {"\"CBA.AX\",45.20,\"6/1/2017\"\r\n", {"CBA.AX|45.20|06/01/2017"}},
        {"A,1,12/5/2017\r\nB,2,1/15/2017\r\nC,3,10/10/2017\r\n",
         {"A|1|12/05/2017", "B|2|01/15/2017", "C|3|10/10/2017"}},
        {"A,1,12/5/2017\rB,2,1/15/2017\r", {"A|1|12/05/2017", "B|2|01/15/2017"}},
        {"A,1,12/5/2017\nB,2,1/15/2017\n", {"A|1|12/05/2017", "B|2|01/15/2017"}},
        {"A,1.5,6/1/2017,more,fields\r\n", {"A|1.5|06/01/2017"}},
        // A reply cut off in its last line keeps only the lines it finished.
        {"T,17.1,6/1/2017", {}},
        {"A,1,6/1/2017\r\nB,2.5", {"A|1|06/01/2017"}},
        // Symbols the service does not know, and what is no price or no date.
        {"XYZ,N/A,N/A\r\nQ,0.00,6/1/2017\r\nR,-3,6/1/2017\r\nS,12,13/1/2017\r\nU,12,6/1/17\r\nV,12\r\n,12,6/1/2017\r\n",
         {}},
        // Prices that are no finite number, or that every later step would read as another one.
        {"A,inf,6/1/2017\nB,nan,6/1/2017\nC,1e999,6/1/2017\nD,1e5,6/1/2017\nE,0,6/1/2017\n", {}},
        {"", {}},
        {"<html>Not here</html>\n", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.reply), c.quotes) << c.reply;
    EXPECT_EQ(read(("A," + QByteArray(402, '9') + ",6/1/2017\n").constData()), QStringList())
        << "past a double's range";
}

// A price that is no number above 0 is named with what the line gave; "N/A" is the service having none.
TEST(QuoteReply, EachPriceRefusedIsNamed)
{
    QStringList refused;
    const auto quotes =
        quotes::parseReply("A,inf,6/1/2017\r\nB,N/A,N/A\r\nC,0.00,6/1/2017\r\nD,12,6/1/2017\r\nE,1e5,6/1/2017\r\n"
                           "F,-2,6/1/2017",
                           &refused);
    ASSERT_EQ(quotes.size(), 1);
    EXPECT_EQ(quotes[0].symbol, "D");
    EXPECT_EQ(refused, QStringList({"A (\"inf\")", "C (\"0.00\")", "E (\"1e5\")"})) << "F's line is not finished";
}

TEST(QuoteReply, ASymbolAnswersTheTickerItWasSentFor)
{
    const struct {
        const char *symbol;
        const char *ticker;
        bool answers;
    } cases[] = {
        {"BHP.AX", "AU:BHP", true},
        {"BHP.AX", "BHP", false},
        {"BHP", "AU:BHP", false},
        {"BRK-B", "BRK.B", true},
        {"BRK-B", "BRKB", true},
        {"BRK-A", "BRK.B", false},
        {"RCI-B.TO", "CA:RCI.B", true},
        {"VOD.L", "GB:VOD", true},
        {"0005", "HK:0005", true},
        {"t", "T", true},
        {"T", "TT", false},
        {"", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quotes::answers(c.symbol, c.ticker), c.answers) << c.symbol << " " << c.ticker;
}
