/*
 * Tests how a stock library in SQLite is created, extended, opened, checked for damage and
 * repaired. LibraryDatabaseTest gives a test a new database file in a temporary folder, and
 * LibraryRepairTest adds a second database with the symbol list. The tests fill tables by plain
 * SQL, call the library function and read rows, columns or the stored schema back as strings.
 * Where data must survive, a snapshot taken before the call is compared with the state after it.
 */
#include "library/LibraryDatabase.h"
#include "ReadOnlyFolder.h"
#include "SqlHelpers.h"
#include "TempHome.h"
#include "library/LibraryRepair.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A library as an early version made it: no website column, no Version or order tables.
const QStringList kOldLibrary =
    olderLibraryTables() +
    QStringList{
        "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (4, 'NWI', 'Northwind Instruments Inc')",
        "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (9, 'BRM', 'Blue Ridge Materials Corp')",
        "INSERT INTO PortfolioList VALUES (2, 'Core', '4,9')",
    };

class LibraryDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { db = openTestDatabase(dir.filePath("lib.rsd"), "library-test"); }
    void TearDown() override
    {
        // Qt wants no QSqlDatabase copy left on a connection when it is removed, so the member is
        // emptied before the close.
        db = QSqlDatabase();
        closeTestDatabase("library-test");
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

} // namespace

TEST_F(LibraryDatabaseTest, NewLibraryHasTheSevenEmptyTables)
{
    QSqlError error;
    ASSERT_TRUE(library::createTables(db, &error)) << error.text().toStdString();
    QStringList tables = db.tables();
    tables.sort();
    EXPECT_EQ(tables, QStringList({"InvestList", "Investments", "ListOrder", "PortfolioList", "Stocks", "Version",
                                   "iListOrder"}));
    EXPECT_EQ(library::countStocks(db), 0);
    EXPECT_EQ(columnsOf(db, "Stocks").size(), 14);
    EXPECT_EQ(columnsOf(db, "Stocks").last().toLower(), "website|varchar");
}

TEST_F(LibraryDatabaseTest, OlderLibraryIsExtendedKeepingEveryRowAndId)
{
    execAll(db, kOldLibrary);
    QSqlError error;
    ASSERT_TRUE(library::addMissingWebsiteColumn(db, &error));
    ASSERT_TRUE(library::addMissingOrderTables(db, &error));

    EXPECT_EQ(columnsOf(db, "Stocks").last().toLower(), "website|varchar");
    EXPECT_EQ(columnsOf(db, "Stocks").first().toLower(), "id|integer");
    // The IDs 4 and 9 must stay, as PortfolioList names its stocks by them in the text 4,9; a
    // renumbered row would drop out of its list.
    EXPECT_EQ(rowsOf(db, "SELECT ID, StockTicker, website FROM Stocks ORDER BY ID"),
              QStringList({"4|NWI|NULL", "9|BRM|NULL"}));
    EXPECT_EQ(rowsOf(db, "SELECT * FROM PortfolioList"), QStringList({"2|Core|4,9"}));
    for (const char *table : {"Version", "ListOrder", "iListOrder"}) {
        EXPECT_TRUE(library::hasTable(db, table)) << table;
        EXPECT_TRUE(rowsOf(db, QStringLiteral("SELECT * FROM ") + table).isEmpty()) << table;
    }

    // A second pass finds everything in place and changes nothing.
    const QStringList schema = rowsOf(db, "SELECT sql FROM sqlite_master ORDER BY name");
    ASSERT_TRUE(library::addMissingWebsiteColumn(db, &error));
    ASSERT_TRUE(library::addMissingOrderTables(db, &error));
    // sqlite_master holds the CREATE text of the tables, so an equal list means none was added or
    // altered.
    EXPECT_EQ(rowsOf(db, "SELECT sql FROM sqlite_master ORDER BY name"), schema);
}

TEST_F(LibraryDatabaseTest, OrderTablesAlreadyPresentWithoutVersionAreKept)
{
    execAll(db, kOldLibrary);
    // ListOrder is there but Version and iListOrder are not, so one table says nothing about the
    // others and each must be looked for by itself.
    execAll(db, {"CREATE TABLE ListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)",
                 "INSERT INTO ListOrder VALUES (2, 'Core', 1)"});
    QSqlError error;
    ASSERT_TRUE(library::addMissingOrderTables(db, &error)) << error.text().toStdString();
    EXPECT_EQ(rowsOf(db, "SELECT * FROM ListOrder"), QStringList({"2|Core|1"}));
    EXPECT_TRUE(library::hasTable(db, "iListOrder"));
}

TEST_F(LibraryDatabaseTest, FieldAndTableLookupsIgnoreLetterCase)
{
    execAll(db, kOldLibrary);
    // SQLite ignores letter case in names: adding website beside WebSite would fail as a duplicate
    // column, so the look-up must treat them as one.
    execAll(db, {"ALTER TABLE Stocks ADD WebSite varchar", "CREATE TABLE VERSION (VersionNum varchar)"});
    EXPECT_TRUE(library::checkForField(db, "Stocks", "website"));
    EXPECT_FALSE(library::checkForField(db, "Stocks", "websites"));
    EXPECT_FALSE(library::checkForField(db, "NoSuchTable", "ID"));
    EXPECT_TRUE(library::hasTable(db, "version"));
}

TEST_F(LibraryDatabaseTest, ConnectRefusesAFileThatIsNotADatabase)
{
    const QString path = dir.filePath("notes.rsd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite puts off reading a file it opens, so the lack of its header is noticed only once
    // connect makes it read.
    file.write(QByteArray(4096, 'x'));
    file.close();
    QSqlDatabase other;
    QSqlError error;
    EXPECT_FALSE(library::connect(other, "not-a-db", path, &error));
    EXPECT_TRUE(error.isValid());
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("not-a-db");
}

TEST_F(LibraryDatabaseTest, AWalLibraryInAFolderThatTakesNoFileIsReadFromItsOwnFile)
{
    // In an SQLite file URI an unescaped ? starts the parameters and a # the fragment, so a path
    // handed over that way must be escaped to reach this file.
    const QString folder = dir.filePath("Shared Libraries #1");
    const QString path = folder + "/club library?.rsd";
    QDir().mkpath(folder);
    {
        QSqlDatabase made = openTestDatabase(path, "library-wal");
        // WAL mode is recorded in the file and outlives the connection, so a later reader normally
        // needs -wal and -shm files beside it, which a read-only folder cannot take.
        execAll(made, QStringList{"PRAGMA journal_mode = WAL"} + kOldLibrary);
        made = QSqlDatabase();
        closeTestDatabase("library-wal");
    }
    ASSERT_FALSE(QFileInfo::exists(path + "-wal")) << "the last connection folded its log into the file";
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const QString checksum = fileChecksum(path);

    // In the first round there is no log, so the file holds everything and can be read alone. In
    // the second a log lies beside it and the file alone could miss changes, so connect must
    // refuse even with true as its last argument.
    for (const bool withLog : {false, true}) {
        if (withLog)
            writeFile(path + "-wal", QByteArray(4096, '\x01')); // pages the file does not hold
        // The log has to be written before the folder is closed to new files. The guard ends with
        // each round, as the next round writes there again.
        ReadOnlyFolder readOnly(folder);
        ASSERT_TRUE(readOnly.denied());
        QSqlDatabase library;
        QSqlError error;
        EXPECT_FALSE(library::connect(library, "library-ro", path, &error));
        if (!withLog) {
            EXPECT_TRUE(library::isReadOnlyFailure(error)) << error.text().toStdString();
        }
        const bool opened = library::connect(library, "library-ro", path, &error, true);
        EXPECT_EQ(opened, !withLog) << error.text().toStdString();
        if (opened) {
            EXPECT_EQ(rowsOf(library, "SELECT StockTicker FROM Stocks ORDER BY ID"), QStringList({"NWI", "BRM"}));
            EXPECT_EQ(library::pathOf(library), path);
            EXPECT_EQ(library::fileOf(library), QFileInfo(path).canonicalFilePath());
            QSqlQuery write(library);
            EXPECT_FALSE(write.exec("DELETE FROM Stocks"));
        }
        library = QSqlDatabase();
        QSqlDatabase::removeDatabase("library-ro");
    }
    QFile::remove(path + "-wal");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(fileChecksum(path), checksum);
}

// The check on a thread of its own, as start-up runs it, finds what the check on the connection finds.
TEST_F(LibraryDatabaseTest, DamageIsWhatTheQuickCheckFinds)
{
    execAll(db, library::creatingStatements());
    // 1500 zero bytes in hex make 3000 characters a row, some 120,000 in all, so the file runs
    // well past the part overwritten below.
    for (int i = 0; i < 40; ++i)
        execAll(db, {"INSERT INTO Stocks (StockTicker, SSG) VALUES ('T', replace(hex(zeroblob(1500)), '0', 'x'))"});
    EXPECT_FALSE(library::damage(db));
    EXPECT_FALSE(library::DamageCheck(db).take(db));
    // The connection is closed before the bytes change, so that the new one reads them from the
    // file and not from pages cached earlier.
    db = QSqlDatabase();
    closeTestDatabase("library-test");
    QByteArray bytes = readFile(dir.filePath("lib.rsd"));
    // The 4096 bytes from offset 16384 are replaced in place. The file keeps its length and the
    // header at its start, so it still opens and the damage is left for the check to find.
    bytes.replace(4 * 4096, 4096, QByteArray(4096, '\x5a'));
    writeFile(dir.filePath("lib.rsd"), bytes);
    db = openTestDatabase(dir.filePath("lib.rsd"), "library-test");
    const std::optional<QString> found = library::damage(db);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->isEmpty());
    EXPECT_EQ(library::DamageCheck(db).take(db), found);
    // Whoever waits for the answer hears once that it is ready.
    std::atomic_int heard = 0;
    // The callback may run on the check's thread, hence the atomic count, which is declared before
    // the check so that it outlives it.
    library::DamageCheck told(db, [&heard] { ++heard; });
    EXPECT_EQ(told.take(db), found);
    EXPECT_EQ(heard, 1);
}

namespace {

// The layout a library export writes: UpdateDate and PriceDate declared date.
const QStringList kExportedLibrary = {
    "create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate date, "
    "Price varchar, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
    "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)",
    "create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
    "create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
    "Cost varchar, Price varchar, PriceDate date, SSGid varchar)",
    "create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
    "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, SSG) VALUES (3, 'KSW', 'Kestrel Software Ltd', "
    "'6/30/2023', 'line1')",
    "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate) VALUES (7, 'NWI', 'Northwind Instruments Inc', "
    "'3/31/2024')",
    "INSERT INTO Investments VALUES (5, 'KSW', 'Kestrel Software Ltd', '100', '12.5', '14', '7/1/2024', '3')",
    "INSERT INTO InvestList VALUES (1, 'IRA', '5')",
};

const QStringList kSymbols = {
    "CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)",
    "INSERT INTO SymbolsList VALUES ('brk.a', 'Berkshire')",
};

} // namespace

class LibraryRepairTest : public LibraryDatabaseTest {
protected:
    void SetUp() override
    {
        LibraryDatabaseTest::SetUp();
        symbolsDb = openTestDatabase(dir.filePath("sym.rsd"), "repair-symbols");
        execAll(symbolsDb, kSymbols);
    }
    void TearDown() override
    {
        symbolsDb = QSqlDatabase();
        closeTestDatabase("repair-symbols");
        LibraryDatabaseTest::TearDown();
    }
    QSqlDatabase symbolsDb;
};

TEST_F(LibraryRepairTest, AddsOnlyTheMissingShareClassOnce)
{
    execAll(db, library::creatingStatements());
    // The lower-case brk.a counts as the A share, so the first run adds BRK.B alone; the second
    // finds both and adds nothing.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(library::repair(symbolsDb, db).step, library::RepairStep::Done);
    EXPECT_EQ(rowsOf(symbolsDb, "SELECT * FROM SymbolsList"),
              QStringList({"brk.a|Berkshire", "BRK.B|Berkshire Hathaway, Inc."}));
}

TEST_F(LibraryRepairTest, ExportedLayoutBecomesAllTextKeepingRowsAndIds)
{
    execAll(db, kExportedLibrary);
    // A column declared date has numeric affinity in SQLite, but 6/30/2023 is no number and is
    // stored as text, so turning the column to varchar must leave the rows equal.
    const QStringList stocks = rowsOf(db, "SELECT * FROM Stocks ORDER BY ID");
    const QStringList holdings = rowsOf(db, "SELECT * FROM Investments ORDER BY ID");

    EXPECT_EQ(library::repair(symbolsDb, db).step, library::RepairStep::Done);

    EXPECT_EQ(columnsOf(db, "Stocks").at(3).toLower(), "updatedate|varchar");
    EXPECT_EQ(columnsOf(db, "Investments").at(6).toLower(), "pricedate|varchar");
    EXPECT_EQ(rowsOf(db, "SELECT * FROM Stocks ORDER BY ID"), stocks);
    EXPECT_EQ(rowsOf(db, "SELECT * FROM Investments ORDER BY ID"), holdings);
    EXPECT_FALSE(library::hasTable(db, "temp_table"));
}

TEST_F(LibraryRepairTest, FailedConversionLeavesTheLibraryUnchanged)
{
    execAll(db, kExportedLibrary);
    // The conversion uses the name temp_table itself, so one already there makes it fail. The
    // snapshots are taken after this table is made, so it has to survive too.
    execAll(db, {"CREATE TABLE temp_table (leftover varchar)"});
    const QStringList schema = rowsOf(db, "SELECT sql FROM sqlite_master ORDER BY name");
    const QStringList stocks = rowsOf(db, "SELECT * FROM Stocks ORDER BY ID");

    const auto result = library::repair(symbolsDb, db);
    EXPECT_EQ(result.step, library::RepairStep::ConversionFailed);
    EXPECT_TRUE(result.error.isValid());
    // An equal schema shows the date columns still as declared and no half-converted table left
    // behind.
    EXPECT_EQ(rowsOf(db, "SELECT sql FROM sqlite_master ORDER BY name"), schema);
    EXPECT_EQ(rowsOf(db, "SELECT * FROM Stocks ORDER BY ID"), stocks);
}
