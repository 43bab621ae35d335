/*
 * Checks that a new quote reaches a stored study and the library's tables, and that nothing else
 * moves with it. The first test needs no database: it serialises a full study, passes it through
 * studyWithPrice and compares the result line by line. The rest run on a fresh database, where
 * writeStockQuotes and writeHoldingQuotes take lists of row ID, price and date and report which
 * rows they wrote. Table contents are compared as text, one string per row with the columns joined
 * by "|".
 */
#include "library/QuoteRecords.h"
#include "QtPrinters.h"
#include "SqlHelpers.h"
#include "TempHome.h"
#include "library/LibraryDatabase.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace line = study::line;

namespace {

// A whole study with a figure on every line, so that a line changed by mistake shows.
study::StudyLines fullStudy()
{
    study::StudyLines lines;
    // Study lines count from 1 up to and including kLineCount. The filler goes in first, because
    // the named lines below overwrite theirs.
    for (int n = 1; n <= study::kLineCount; ++n)
        lines[n] = QStringLiteral("L%1").arg(n);
    lines[line::CurrentPrice] = QStringLiteral("30.00");
    lines[line::CurrentDividend] = QStringLiteral("2.00");
    lines[line::UpDownRatio] = QStringLiteral("5.0");
    lines[line::ProjectedAnnualReturn] = QStringLiteral("20.00");
    lines[line::DataSourceCode] = QStringLiteral("N");
    // 2.00 / 30.00 is .067, so the stored yield agrees with the stored price and dividend.
    lines[line::CurrentYield] = QStringLiteral(".067");
    return lines;
}

// Splits a serialised study back into lines, so that a test can name the line that differs.
study::StudyLines linesOf(const QString &text)
{
    study::StudyLines lines;
    study::splitText(text, lines);
    return lines;
}

} // namespace

// With price P, high H and low L, up/down is (H - P) / (P - L), the projected return is the yearly
// growth from P to H over five years plus the row's yield, and the current yield is the dividend
// of 2.00 / P. For 40, 80 and 20 that is 40 / 20 = 2.0, then 14.87 + 1.5 = 16.37, then .050.
TEST(QuoteRecords, ANewPriceMovesTheStudysFiguresAndNothingElse)
{
    const struct {
        const char *what;
        const char *price;
        const char *high, *low; // the row's HighPrice and LowPrice
        double yield;
        // An "N" study holds the current yield as a fraction (.050), an "M" study in percent
        // (5.000).
        const char *source;              // line 239
        bool emptyFigures;               // lines 133 and 197 empty in the stored study
        const char *upDown;              // line 133; nullptr: as stored
        std::optional<double> projected; // line 197; none: as stored
        const char *currentYield;        // nullptr: as stored
    } cases[] = {
        {"between low and high", "40", "80", "20", 1.5, "N", false, "2.0", 16.37, ".050"},
        // The ratio as the worksheet stores it where the price is not above the low.
        {"at the low price", "20", "80", "20", 1.5, "N", false, "99.9+", 33.45, ".100"},
        {"below the low price", "10", "80", "20", 0, "N", false, "99.9+", 51.57, ".200"},
        {"high equal to low", "40", "30", "30", 0, "N", false, "-1.0", -5.59, ".050"},
        {"a percent-yield study", "40", "80", "20", 1.5, "M", false, "2.0", 16.37, "5.000"},
        {"no up/down or return kept", "40", "80", "20", 1.5, "N", true, nullptr, std::nullopt, ".050"},
        // A price at or below 0 is none: nothing is measured against it.
        {"no projected high price", "40", "", "20", 1.5, "N", false, nullptr, std::nullopt, nullptr},
        {"a high price of 0", "40", "0", "20", 1.5, "N", false, nullptr, std::nullopt, nullptr},
        {"a high price below zero", "40", "-15.7", "20", 1.5, "N", false, nullptr, std::nullopt, nullptr},
        {"no low price", "40", "80", "", 1.5, "N", false, nullptr, 16.37, ".050"},
        {"a low price of 0", "40", "80", "0", 1.5, "N", false, nullptr, 16.37, ".050"},
        {"a low price below zero", "40", "80", "-6.0", 1.5, "N", false, nullptr, 16.37, ".050"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        study::StudyLines stored = fullStudy();
        stored[line::DataSourceCode] = QLatin1String(c.source);
        // A study without these two figures must not gain them from a quote, though its current
        // yield is still worked out.
        if (c.emptyFigures) {
            stored[line::UpDownRatio].clear();
            stored[line::ProjectedAnnualReturn].clear();
        }
        const study::StudyLines after = linesOf(library::studyWithPrice(
            study::serialise(stored), c.price, QString::fromLatin1(c.high), QString::fromLatin1(c.low), c.yield));
        // The price goes in as it was quoted: "40", not "40.00".
        EXPECT_EQ(after[line::CurrentPrice], c.price);
        EXPECT_EQ(after[line::UpDownRatio], c.upDown ? QString::fromLatin1(c.upDown) : stored[line::UpDownRatio]);
        if (c.projected) {
            // The line is text, so it is read back as a number. The tolerance is a few units in
            // the last place, so the text must already be rounded to the two decimals expected.
            EXPECT_DOUBLE_EQ(text::toNumber(after[line::ProjectedAnnualReturn]), *c.projected)
                << after[line::ProjectedAnnualReturn].toStdString();
        } else {
            EXPECT_EQ(after[line::ProjectedAnnualReturn], stored[line::ProjectedAnnualReturn]);
        }
        EXPECT_EQ(after[line::CurrentYield],
                  c.currentYield ? QString::fromLatin1(c.currentYield) : stored[line::CurrentYield]);
        // Every other line must come back as it was, which also shows that serialising and
        // splitting lose nothing on the way.
        for (int n = 1; n <= study::kLineCount; ++n) {
            if (n != line::CurrentPrice && n != line::UpDownRatio && n != line::ProjectedAnnualReturn &&
                n != line::CurrentYield) {
                ASSERT_EQ(after[n], stored[n]) << "line " << n;
            }
        }
    }
}

// Stocks 1 and 2 have sound studies and one holding each, 7 and 8, tied to them by SSGid. Stock 3
// carries a text that is no study.
class QuoteWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(dir.filePath("StockLibrary.rsd"), "quote-records-test");
        QSqlError error;
        ASSERT_TRUE(library::createTables(db, &error)) << error.text().toStdString();
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO Stocks (ID, StockTicker, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) VALUES "
                       "(?,?,?,?,?,?,?,?)");
        const QString whole = study::serialise(fullStudy());
        for (const QVariantList &row :
             {QVariantList{1, "ABC", "30.00", "1/2/2026", whole, "80", "20", "1.5"},
              QVariantList{2, "XYZ", "30.00", "1/2/2026", whole, "80", "20", "1.5"},
              QVariantList{3, "BAD", "30.00", "1/2/2026", "not a study", "80", "20", "1.5"}}) {
            // Values are bound by position, so each row must follow the column order of the
            // INSERT. exec() starts the positions again, which lets one prepared statement serve
            // all three rows.
            for (const QVariant &value : row)
                insert.addBindValue(value);
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
        execAll(db, {"INSERT INTO Investments (ID, StockTicker, Price, PriceDate, SSGid) VALUES (7, 'ABC', '30', "
                     "'1/2/2026', '1')",
                     "INSERT INTO Investments (ID, StockTicker, Price, PriceDate, SSGid) VALUES (8, 'XYZ', '30', "
                     "'1/2/2026', '2')"});
    }
    void TearDown() override
    {
        // The member's handle must go first: Qt warns when a connection is removed while a
        // QSqlDatabase object still uses it.
        db = QSqlDatabase();
        closeTestDatabase("quote-records-test");
    }

    QStringList rows(const char *sql) const { return rowsOf(db, QString::fromLatin1(sql)); }

    TempHome home;
    // Members are destroyed in reverse order, so the handle goes before the directory that holds
    // its file.
    QTemporaryDir dir;
    QSqlDatabase db;
};

// Row 9 does not exist: it is missing from the written IDs but does not fail the call. Row 3 takes
// its price and date although its study cannot be read.
TEST_F(QuoteWrites, StocksTakeTheirPricesAndStudiesAndARowThatIsGoneIsLeftOut)
{
    const auto result =
        library::writeStockQuotes(db, {{2, "40", "06/01/2026"}, {9, "50", "06/01/2026"}, {3, "41", "06/01/2026"}});
    ASSERT_TRUE(result.ok) << result.error.text().toStdString();
    EXPECT_EQ(result.written, (QVector<qint64>{2, 3}));
    EXPECT_EQ(rows("SELECT ID, Price, PriceDate FROM Stocks ORDER BY ID"),
              QStringList({"1|30.00|1/2/2026", "2|40|06/01/2026", "3|41|06/01/2026"}));
    const QString written = rows("SELECT SSG FROM Stocks WHERE ID=2").value(0);
    // The new study text is also handed back under the stock's ID and must equal what the table
    // now holds.
    EXPECT_EQ(result.study.value(2), written);
    EXPECT_EQ(linesOf(written)[line::CurrentPrice], "40");
    EXPECT_EQ(rows("SELECT SSG FROM Stocks WHERE ID=3"), QStringList{"not a study"})
        << "a damaged study is not rebuilt";
    // A quote for stock XYZ does not spread to the holding of the same ticker.
    EXPECT_EQ(rows("SELECT Price FROM Investments ORDER BY ID"), QStringList({"30", "30"}));
}

// Each trigger refuses the second of two quotes, when the first may already have been updated.
// Tables equal to their earlier contents show that the first update is undone as well, and the
// empty list of written IDs shows that it is not reported as done.
TEST_F(QuoteWrites, AFailureWritesNoQuoteAtAll)
{
    const QStringList before = rows("SELECT * FROM Stocks ORDER BY ID") + rows("SELECT * FROM Investments ORDER BY ID");
    execAll(db, {"CREATE TRIGGER refuse_stock BEFORE UPDATE ON Stocks WHEN NEW.ID = 2 BEGIN SELECT RAISE(ABORT, "
                 "'refused'); END",
                 "CREATE TRIGGER refuse_holding BEFORE UPDATE ON Investments WHEN NEW.ID = 8 BEGIN SELECT RAISE(ABORT, "
                 "'refused'); END"});
    const auto stocks = library::writeStockQuotes(db, {{1, "40", "06/01/2026"}, {2, "41", "06/01/2026"}});
    EXPECT_FALSE(stocks.ok);
    EXPECT_TRUE(stocks.error.text().contains("refused")) << stocks.error.text().toStdString();
    EXPECT_TRUE(stocks.written.isEmpty());
    const auto holdings = library::writeHoldingQuotes(db, {{7, "40", "06/01/2026"}, {8, "41", "06/01/2026"}});
    EXPECT_FALSE(holdings.ok);
    EXPECT_TRUE(holdings.written.isEmpty());
    EXPECT_EQ(rows("SELECT * FROM Stocks ORDER BY ID") + rows("SELECT * FROM Investments ORDER BY ID"), before);
}

// Holding 99 does not exist and is passed over without an error. The whole Stocks table is
// compared, since the quote for holding 8 must not reach stock 2, to which it refers.
TEST_F(QuoteWrites, HoldingsTakeOnlyTheirPriceAndDate)
{
    const QStringList stocks = rows("SELECT * FROM Stocks ORDER BY ID");
    const auto result = library::writeHoldingQuotes(db, {{8, "41.5", "06/01/2026"}, {99, "1", "06/01/2026"}});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.written, QVector<qint64>{8});
    EXPECT_EQ(rows("SELECT ID, Price, PriceDate FROM Investments ORDER BY ID"),
              QStringList({"7|30|1/2/2026", "8|41.5|06/01/2026"}));
    EXPECT_EQ(rows("SELECT * FROM Stocks ORDER BY ID"), stocks);
}
