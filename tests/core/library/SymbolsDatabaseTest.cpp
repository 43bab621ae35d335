/*
 * Checks how the shipped text lists are cut into records and how fill stores them. symbolRows,
 * industryRows and vexoRows each parse one list by its own rules, and fill writes the three lists
 * and the version in one transaction, into tables that createTables must have made before. The
 * flag of symbolRows and fill tells a rebuild from a first creation.
 */
#include "library/SymbolsDatabase.h"
#include "SqlHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symbols;

// "#" parts the records and a tab their fields. The first piece is the version, and the piece
// after the last "#" is dropped, so LAST never appears. Of the four between, creation skips the
// empty one and keeps three. Symbols become upper case, apostrophes are doubled and a third field
// is ignored.
TEST(ShippedLists, SymbolRecords)
{
    const QString text = QStringLiteral("v7#abc\tO'Neil Co##MSFT\tMicrosoft\textra#NOTAB#LAST\tNever stored");
    const auto created = symbolRows(text, false);
    ASSERT_EQ(created.size(), 3);
    EXPECT_EQ(created[0].StockSymbol, "ABC");
    EXPECT_EQ(created[0].CompanyName, "O''Neil Co");
    EXPECT_EQ(created[1].CompanyName, "Microsoft");
    EXPECT_EQ(created[2].StockSymbol, "NOTAB");
    EXPECT_EQ(created[2].CompanyName, "");
    // A rebuild keeps the empty record between two "#".
    EXPECT_EQ(symbolRows(text, true).size(), 4);
    EXPECT_EQ(versionRecord(text), "v7");
    EXPECT_TRUE(symbolRows(QString(), true).isEmpty());
}

// Industries are parted by "\r" alone: the newline stays in the name, and the empty piece at the
// end still makes a record. The VEXO list skips its empty record and, unlike the symbol list,
// keeps a last record that no "#" closes. A missing field is stored empty.
TEST(ShippedLists, IndustryAndMakersRecords)
{
    const auto industries = industryRows(QStringLiteral("1\tAirlines\r2\tBanks\n\r"));
    ASSERT_EQ(industries.size(), 3);
    EXPECT_EQ(industries[1].Industry, "Banks\n");
    EXPECT_EQ(industries[2].ID, "");

    const auto vexo = vexoRows(QStringLiteral("aapl\tApple\tTech\tHardware\tignored##KO\tCoca'Cola\tStaples"));
    ASSERT_EQ(vexo.size(), 2);
    EXPECT_EQ(vexo[0].StockSymbol, "AAPL");
    EXPECT_EQ(vexo[0].Industry, "Hardware");
    EXPECT_EQ(vexo[1].CompanyName, "Coca''Cola");
    EXPECT_EQ(vexo[1].Industry, "");
}

class SymbolsDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(dir.filePath("StockSymbols.rsd"), "symbols-test");
        // The closing "#" of the symbol list matters: without it MSFT would be the last piece and
        // be dropped.
        lists = {QStringLiteral("2026.1#abc\tO'Neil Co#MSFT\tMicrosoft#"), QStringLiteral("1\tAirlines\r2\tBanks"),
                 QStringLiteral("AAPL\tApple\tTechnology\tHardware#")};
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        closeTestDatabase("symbols-test");
    }
    QTemporaryDir dir;
    QSqlDatabase db;
    ShippedLists lists;
};

TEST_F(SymbolsDatabaseTest, CreationFillsEveryListAndTheVersionLast)
{
    QSqlError error;
    ASSERT_TRUE(createTables(db, &error));
    ASSERT_TRUE(fill(db, lists, false, &error)) << error.text().toStdString();
    EXPECT_EQ(storedVersion(db), QStringLiteral("2026.1"));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM SymbolsList"), QStringList({"ABC|O''Neil Co", "MSFT|Microsoft"}));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM Industries"), QStringList({"1|Airlines", "2|Banks"}));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM VEXOSymbolsList"), QStringList({"AAPL|Apple|Technology|Hardware"}));
}

// Leftovers would show: Industries would count 4 instead of 2, and the VEXO table would not be
// empty. The "##" makes an empty record, which a rebuild stores as a row of two empty columns,
// "|".
TEST_F(SymbolsDatabaseTest, RebuildReplacesEveryList)
{
    QSqlError error;
    ASSERT_TRUE(createTables(db, &error));
    ASSERT_TRUE(fill(db, lists, false, &error));
    lists.stockSymbols = QStringLiteral("2027.1#KO\tCoca-Cola##");
    lists.vexoTickers.clear();
    ASSERT_TRUE(fill(db, lists, true, &error)) << error.text().toStdString();
    EXPECT_EQ(storedVersion(db), QStringLiteral("2027.1"));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM SymbolsList"), QStringList({"KO|Coca-Cola", "|"}));
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Industries"), QStringList({"2"}));
    EXPECT_TRUE(rowsOf(db, "SELECT * FROM VEXOSymbolsList").isEmpty());
}

TEST_F(SymbolsDatabaseTest, FailedListLeavesNoVersionSoTheNextStartBuildsAgain)
{
    QSqlError error;
    ASSERT_TRUE(createTables(db, &error));
    // A trigger stands in for a write that fails halfway through the industry list.
    execAll(db, {"CREATE TRIGGER failing BEFORE INSERT ON Industries WHEN NEW.ID = '2' BEGIN SELECT RAISE(ABORT, 'disk "
                 "full'); END"});
    EXPECT_FALSE(fill(db, lists, false, &error));
    EXPECT_TRUE(error.isValid());
    EXPECT_EQ(storedVersion(db), std::nullopt);
    // Industry 1 was inserted before the trigger refused industry 2, so a count of 0 means that it
    // was rolled back.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Industries"), QStringList({"0"}));
    // The whole build is one transaction: the symbols inserted before the failure are gone too.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SymbolsList"), QStringList({"0"}));

    execAll(db, {"DROP TRIGGER failing"});
    // The tables outlive the failed fill, so the rebuild needs no second createTables.
    ASSERT_TRUE(fill(db, lists, true, &error)) << error.text().toStdString();
    EXPECT_EQ(storedVersion(db), QStringLiteral("2026.1"));
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SymbolsList"), QStringList({"2"}));
}
