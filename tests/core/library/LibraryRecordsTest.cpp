/*
 * Checks that changes to a library are whole or do not happen: saving, updating, filing, renaming
 * and deleting studies, portfolios and holdings, and copying studies between library files. Most
 * tests follow one path: fill a fresh SQLite library, take a checksum of its rows, make something
 * change or fail, run the operation, then compare the checksum and see that no transaction stays
 * open. Saves are also checked against what the caller read earlier, so a row changed in between
 * is refused. Triggers that raise an error stand in for a full disk. IDs are a shared concern,
 * since SQLite may hand a deleted row's ID to the next one.
 */
#include "SqlHelpers.h"
#include "TempHome.h"
#include "library/IdList.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryLists.h"
#include "library/LibraryTransfer.h"
#include "library/PortfolioRecords.h"
#include "library/QuoteRecords.h"
#include "library/StudyRecords.h"
#include "library/Transaction.h"
#include "study/StudyText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace line = study::line;
using library::SaveOutcome;
using namespace Qt::StringLiterals;

namespace {

// Gives a study's text with four of its lines filled in. The functions that store a text take the
// ticker, name, date and price columns from these lines, so the date and the default price return
// in many expected rows.
QString studyText(const QString &ticker, const QString &name, const QString &price = QStringLiteral("12.50"))
{
    study::StudyLines lines;
    lines[line::TickerSymbol] = ticker;
    lines[line::StudyCompanyName] = name;
    lines[line::DataDate] = QStringLiteral("12/05/2025");
    lines[line::CurrentPrice] = price;
    return study::serialise(lines);
}

// A full set of columns whose study text agrees with them. The quote date is left empty, which a
// save treats in its own way. The doubled quote in the description is part of the text and must
// come back doubled, since values are stored as they are.
library::StudyColumns columnsFor(const QString &ticker, const QString &name)
{
    library::StudyColumns c;
    c.ticker = ticker;
    c.name = name;
    c.updateDate = QStringLiteral("12/05/2025");
    c.price = QStringLiteral("12.50");
    c.ssg = studyText(ticker, name);
    c.projection = QStringLiteral("2");
    c.description = QStringLiteral("the firm''s plan");
    c.notes = QStringLiteral("watch");
    c.highPrice = QStringLiteral("30.00");
    c.lowPrice = QStringLiteral("15.00");
    c.yield = QStringLiteral("1.5");
    return c;
}

// Everything a library holds, for before-and-after comparisons.
QByteArray checksum(const QSqlDatabase &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The ORDER BY is cut from the query for Version; the other tables are read in ID order, so
    // equal rows give an equal digest. Rows alone are hashed, not the schema, which lets tests add
    // or drop a failing trigger without changing the result.
    for (const char *table :
         {"Stocks", "PortfolioList", "ListOrder", "Investments", "InvestList", "iListOrder", "Version"})
        hash.addData(rowsOf(db, QStringLiteral("SELECT * FROM %1 ORDER BY ID")
                                    .arg(table)
                                    .replace(QStringLiteral("Version ORDER BY ID"), QStringLiteral("Version")))
                         .join(u'\n')
                         .toUtf8());
    return hash.result().toHex();
}

// The library starts with its tables and no rows. Tests that need a second connection to it or
// another file next to it build the path from dir.
class LibraryRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(dir.filePath("StockLibrary.rsd"), "records-test");
        QSqlError error;
        ASSERT_TRUE(library::createTables(db, &error)) << error.text().toStdString();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        closeTestDatabase("records-test");
    }
    // Stores a study named after its ticker, such as "NWI Corp", and gives its row ID. A failure
    // is recorded but does not stop the calling test.
    qint64 addStudy(const QString &ticker)
    {
        const auto result = library::insertStudyText(db, studyText(ticker, ticker + QStringLiteral(" Corp")));
        EXPECT_TRUE(result.ok);
        return result.id;
    }
    // A second statement of the library's transaction is made to fail, as a full disk would.
    void failWritesTo(const QString &table, const QString &when = QStringLiteral("INSERT"))
    {
        // RAISE(ABORT) undoes the failing statement but leaves the transaction open with its
        // earlier changes, so a clean result shows that the library code rolled back. The trigger
        // has one fixed name: drop it before making another.
        execAll(db,
                {QStringLiteral("CREATE TRIGGER failing BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                     .arg(when, table)});
    }
    // No transaction stays open: a new one can begin.
    void expectNoOpenTransaction()
    {
        // SQLite refuses to begin a transaction inside another, so beginning one shows that none
        // was open. It is rolled back at once to leave the connection as it was.
        ASSERT_TRUE(db.transaction()) << "a transaction was left open";
        db.rollback();
    }

    QTemporaryDir dir;
    QSqlDatabase db;
};

} // namespace

// Portfolios and investment portfolios write their lists differently. A portfolio add drops empty
// entries and repeats, so "5,7," and 12 give "5,7,12"; a holding add just appends, so "3,13," and
// 30 give "3,13,,30". Removing the last of several leaves a trailing comma, as in "3,13,". IDs
// match as whole numbers: taking 1 out of "11,12" changes nothing.
TEST(IdList, ListFormsOfPortfoliosAndInvestmentPortfolios)
{
    struct Case {
        const char *before;
        char edit; // '+' portfolio add, 'h' holding add, '-' remove
        qint64 id;
        const char *after;
    } cases[] = {
        {"3,13,23", '-', 23, "3,13,"},  {"3,13,23", '-', 3, "13,23"},
        {"3,13,23", '-', 13, "3,23"},   {"3,13,", 'h', 30, "3,13,,30"},
        {"3,13,,30", '-', 30, "3,13,"}, {"", 'h', 12, "12"},
        {"12", 'h', 15, "12,15"},       {"7", '-', 7, ""},
        {"5,7,", '+', 12, "5,7,12"},    {"", '+', 5, "5"},
        {"11,12", '+', 1, "11,12,1"},   {"11,12", '-', 1, "11,12"},
        {"5,7", '+', 7, "5,7"},         {"5,7,9", '-', 9, "5,7,"},
        {"5,,7", '-', 8, "5,7"},
    };
    for (const auto &c : cases) {
        const QString before = QString::fromLatin1(c.before);
        // The edit sign picks one of the three functions; anything but '+' and 'h' is a removal.
        const QString after = c.edit == '+'   ? idlist::addToPortfolio(before, c.id)
                              : c.edit == 'h' ? idlist::addToInvestments(before, c.id)
                                              : idlist::remove(before, c.id);
        EXPECT_EQ(after, QString::fromLatin1(c.after)) << c.before << ' ' << c.edit << c.id;
    }
    // The digit 3 occurs in both entries, but neither is the ID 3.
    EXPECT_FALSE(idlist::holds("13,23", 3));
    EXPECT_TRUE(idlist::holds("3,13,", 13));
}

TEST(StudyRecords, EscapingDoublesEveryQuote)
{
    // A text that is already doubled is doubled again: two quotes become four. Escaping twice
    // therefore changes the data.
    const std::pair<QString, QString> escapes[] = {{QStringLiteral("It's"), QStringLiteral("It''s")},
                                                   {QStringLiteral("''"), QStringLiteral("''''")},
                                                   {QStringLiteral("plain"), QStringLiteral("plain")}};
    for (const auto &[text, escaped] : escapes)
        EXPECT_EQ(library::EscapeSQLData(text), escaped);
}

TEST_F(LibraryRecords, ATransactionCommitsOnlyWhenEveryStatementSucceeded)
{
    // Round 0 has no failure; in rounds 1 to 3 that statement goes to a table that does not exist,
    // so the failure comes first, in the middle and last.
    for (int failing = 0; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        const QByteArray before = checksum(db);
        // Kept outside the block so it can be judged after the transaction object is gone and its
        // destructor has run.
        bool committed = false;
        {
            library::Transaction transaction(db);
            QSqlQuery query(db);
            for (int n = 1; n <= 3; ++n) {
                const QString sql = n == failing ? QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")
                                                 : QStringLiteral("INSERT INTO Version VALUES ('%1')").arg(n);
                if (!transaction.exec(query, sql))
                    break;
            }
            // After a failure nothing more runs inside the transaction.
            EXPECT_EQ(transaction.exec(query, "INSERT INTO Version VALUES ('late')"), failing == 0);
            // After a failed statement the commit must refuse, and the error of that statement
            // must still be there to show.
            committed = transaction.commit();
            EXPECT_EQ(transaction.error().isValid(), failing != 0);
        }
        EXPECT_EQ(committed, failing == 0);
        // Rows written before the failure must be gone too: in round 3 two inserts had already
        // succeeded.
        if (failing) {
            EXPECT_EQ(checksum(db), before);
        }
        expectNoOpenTransaction();
        execAll(db, {"DELETE FROM Version"});
    }
    {
        // Leaves the block without commit(), so undoing the insert is up to the destructor.
        library::Transaction abandoned(db);
        QSqlQuery query(db);
        ASSERT_TRUE(abandoned.exec(query, "INSERT INTO Version VALUES ('kept?')"));
    }
    EXPECT_TRUE(rowsOf(db, "SELECT * FROM Version").isEmpty()) << "an uncommitted transaction is rolled back";
    expectNoOpenTransaction();
}

TEST_F(LibraryRecords, SavingUpdatesTheRowOrInsertsOne)
{
    // Without an ID the save inserts, and with one it updates that row. On insert an empty quote
    // date is filled from the study's date, so PriceDate reads 12/05/2025 below, and the website
    // stays NULL.
    const auto c = columnsFor("NWI", "Northwind");
    const auto inserted = library::saveStudy(db, std::nullopt, c);
    ASSERT_EQ(inserted.outcome, SaveOutcome::Inserted);
    EXPECT_EQ(rowsOf(db, "SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, Projection, Description, Notes, "
                         "HighPrice, LowPrice, Yield, website FROM Stocks"),
              QStringList{QString::number(inserted.id) +
                          "|NWI|Northwind|12/05/2025|12.50|12/05/2025|2|the firm''s plan|watch|30.00|15.00|1.5|NULL"});

    // Sets two columns to values the next save does not have, so the test can tell "left alone"
    // from "written with the same value".
    execAll(db, {"UPDATE Stocks SET website='https://northwind.example', PriceDate='11/30/2025'"});
    auto changed = c;
    changed.price = "13.00";
    changed.notes = "sold half";
    ASSERT_EQ(library::saveStudy(db, inserted.id, changed).outcome, SaveOutcome::Updated);
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*), Price, PriceDate, Notes, website FROM Stocks"),
              QStringList{"1|13.00|11/30/2025|sold half|https://northwind.example"})
        << "an empty quote date and the study window's website leave the stored ones";

    // A quote date that is given does replace the stored one.
    changed.quoteDate = "12/12/2025";
    ASSERT_EQ(library::saveStudy(db, inserted.id, changed).outcome, SaveOutcome::Updated);
    EXPECT_EQ(rowsOf(db, "SELECT PriceDate FROM Stocks"), QStringList{"12/12/2025"});
    EXPECT_EQ(rowsOf(db, "SELECT SSG FROM Stocks"), QStringList{c.ssg});
}

TEST_F(LibraryRecords, SavingARowThatIsGoneWritesNothing)
{
    // The ID was valid once. Saving to it must not turn into an insert, which would bring a
    // deleted study back.
    const qint64 id = addStudy("NWI");
    execAll(db, {QStringLiteral("DELETE FROM Stocks WHERE ID=%1").arg(id)});
    const QByteArray before = checksum(db);
    EXPECT_EQ(library::saveStudy(db, id, columnsFor("NWI", "Northwind")).outcome, SaveOutcome::RowMissing);
    EXPECT_EQ(checksum(db), before);
    expectNoOpenTransaction();
}

// A save from a window writes only while the row holds what the window read or last wrote.
TEST_F(LibraryRecords, ASaveWritesOnlyIntoTheRowAsItWasRead)
{
    // The window's edit differs from the stored study in its notes alone, so an accepted save is
    // recognised by them.
    const auto c = columnsFor("NWI", "Northwind");
    auto typed = c;
    typed.notes = QStringLiteral("typed in the window");
    struct Case {
        const char *meanwhile;
        std::function<void(qint64)> change;
        SaveOutcome outcome;
    };
    // Each change happens between the moment the window read the row and its save. Changes to the
    // text, ticker, price, notes or projection give RowChanged, whichever connection made them. A
    // missing row gives RowMissing, and so does a different study under the same ID.
    const Case cases[] = {
        {"nothing", [](qint64) {}, SaveOutcome::Updated},
        {"another window's save",
         [&](qint64 id) {
             auto other = c;
             other.ssg = studyText("NWI", "Northwind", "50.00");
             library::saveStudy(db, id, other);
         },
         SaveOutcome::RowChanged},
        {"a save under a corrected ticker",
         [&](qint64 id) { library::saveStudy(db, id, columnsFor("NWX", "Northwind")); }, SaveOutcome::RowChanged},
        {"a new price",
         [&](qint64 id) {
             ASSERT_TRUE(library::writeStockQuotes(db, {{id, "51.00", "12/31/2025"}}).ok);
         },
         SaveOutcome::RowChanged},
        {"its notes",
         [&](qint64 id) { execAll(db, {QStringLiteral("UPDATE Stocks SET Notes='x' WHERE ID=%1").arg(id)}); },
         SaveOutcome::RowChanged},
        {"its notes by another connection",
         [&](qint64 id) {
             // A connection of its own to the same file, as a second program would have. It is
             // closed within the case, so its name is free for the next writer's round.
             QSqlDatabase other = openTestDatabase(dir.filePath("StockLibrary.rsd"), "records-other");
             execAll(other, {QStringLiteral("UPDATE Stocks SET Notes='x' WHERE ID=%1").arg(id)});
             other = QSqlDatabase();
             closeTestDatabase("records-other");
         },
         SaveOutcome::RowChanged},
        {"its projection",
         [&](qint64 id) { execAll(db, {QStringLiteral("UPDATE Stocks SET Projection='3' WHERE ID=%1").arg(id)}); },
         SaveOutcome::RowChanged},
        {"a deletion", [&](qint64 id) { ASSERT_TRUE(library::deleteStudy(db, id, library::HoldingChoice::Delete).ok); },
         SaveOutcome::RowMissing},
        {"a deletion and another study given the ID",
         [&](qint64 id) {
             ASSERT_TRUE(library::deleteStudy(db, id, library::HoldingChoice::Delete).ok);
             // With the table empty SQLite gives the ID out again, which the assertion confirms.
             // The ID alone would lead the save into the new company's row; what the row holds
             // must tell the two apart.
             ASSERT_EQ(library::saveStudy(db, std::nullopt, columnsFor("", "New Company")).id, id);
         },
         SaveOutcome::RowMissing},
    };
    // Also by a window's writer, its statements kept from the cases before, and by one that wrote
    // the row itself and knows what it left there.
    library::StudyRowWriter kept;
    // kept chooses the long-lived writer. wroteRow has that writer insert the row as well, so it
    // may rely on what it remembers, and such memory must not hide a change made by others.
    struct Writer {
        const char *what;
        bool kept, wroteRow;
    };
    const Writer writers[] = {{"a single save", false, false},
                              {"a kept writer", true, false},
                              {"a kept writer that wrote the row", true, true}};
    for (const Case &k : cases)
        for (const Writer &writer : writers) {
            SCOPED_TRACE(k.meanwhile);
            SCOPED_TRACE(writer.what);
            // Every round starts from an empty table, so one row decides the outcome and the ID
            // can be reused.
            execAll(db, {"DELETE FROM Stocks"});
            const qint64 id =
                (writer.wroteRow ? kept.save(db, std::nullopt, c) : library::saveStudy(db, std::nullopt, c)).id;
            // What the window believes the row holds, derived from the columns it saved. The next
            // line confirms that the text really reads back so.
            const library::StoredStudy held = library::storedAs(c);
            ASSERT_EQ(library::readStudy(db, id)->ssg, held.ssg);
            k.change(id);
            // Taken after the change: this is the state a refused save must leave in place and
            // report.
            const auto asFound = library::readStudy(db, id);
            const QByteArray before = checksum(db);

            // Passing held makes the save conditional. The argument before it would name a holding
            // to update and is empty here.
            const auto result = writer.kept ? kept.save(db, id, typed, std::nullopt, &held)
                                            : library::saveStudy(db, id, typed, std::nullopt, &held);
            EXPECT_EQ(result.outcome, k.outcome);
            expectNoOpenTransaction();
            if (k.outcome == SaveOutcome::Updated) {
                EXPECT_EQ(library::readStudy(db, id)->notes, typed.notes);
                continue;
            }
            EXPECT_EQ(checksum(db), before) << "nothing written";
            // The row's present content comes back just for RowChanged, so that the caller can
            // show it or save over it knowingly. For a missing row there is nothing to give.
            EXPECT_EQ(result.found.has_value(), k.outcome == SaveOutcome::RowChanged);
            if (result.found) {
                EXPECT_EQ(result.found->ssg, asFound->ssg);
                EXPECT_EQ(result.found->notes, asFound->notes);
            }
        }
}

// A window keeps its writer while the library connection is closed and opened on another file: its
// saves write into that file's row, and a write that fails there is still a failure.
TEST_F(LibraryRecords, AKeptRowWriterFollowsTheConnectionToAnotherLibrary)
{
    library::StudyRowWriter writer;
    const auto c = columnsFor("NWI", "Northwind");
    // The first save and the update below both run in the first file, so the writer has used its
    // statements there before the connection moves.
    const qint64 id = writer.save(db, std::nullopt, c).id;
    auto typed = c;
    typed.notes = QStringLiteral("first");
    typed.quoteDate = QStringLiteral("12/12/2025");
    const library::StoredStudy held = library::storedAs(c);
    ASSERT_EQ(writer.save(db, id, typed, std::nullopt, &held).outcome, SaveOutcome::Updated);

    // The same connection object is closed and pointed at another file, so the writer sees no new
    // connection from the outside.
    db.close();
    db.setDatabaseName(dir.filePath("Other.rsd"));
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(library::createTables(db, nullptr));
    const qint64 other = library::saveStudy(db, std::nullopt, columnsFor("ZZZ", "Another Company")).id;
    auto again = columnsFor("ZZZ", "Another Company");
    again.notes = QStringLiteral("second");
    again.quoteDate = QStringLiteral("12/13/2025");
    // The conditional save needs what the second file's row holds; the first file's values would
    // be refused as a different study.
    const library::StoredStudy otherHeld = library::storedAs(columnsFor("ZZZ", "Another Company"));
    ASSERT_EQ(writer.save(db, other, again, std::nullopt, &otherHeld).outcome, SaveOutcome::Updated);
    EXPECT_EQ(rowsOf(db, "SELECT StockTicker, Notes, PriceDate FROM Stocks"), QStringList{"ZZZ|second|12/13/2025"});

    failWritesTo("Stocks", "UPDATE");
    const QByteArray before = checksum(db);
    // Equals what the row holds after the last save, so the comparison passes and the trigger is
    // what stops the write.
    const library::StoredStudy written = library::storedAs(again);
    const auto failed = writer.save(db, other, typed, std::nullopt, &written);
    // A refused statement must be reported as Failed with its error, not taken for a row that
    // changed or went missing.
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    EXPECT_TRUE(failed.error.isValid());
    EXPECT_EQ(checksum(db), before);
    expectNoOpenTransaction();
}

// A save hands the list its row only where that row is exactly what reading it back gives, over
// the sample studies and texts a read could give back changed.
TEST_F(LibraryRecords, ASavedRowIsListedExactlyAsItReadsBack)
{
    // Collects the studies to save: the sample files, an empty one, one full of "NA", and one
    // whose texts look like numbers.
    QVector<library::StudyColumns> studies;
    const QStringList files =
        QDir(QStringLiteral(MERIVANE_TEST_DATA)).entryList({QStringLiteral("*.ssg")}, QDir::Files, QDir::Name);
    // With no sample files the loops below would pass without checking them.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const auto read = study::readStudyFile(QStringLiteral(MERIVANE_TEST_DATA "/") + file);
        ASSERT_TRUE(read.ok) << file.toStdString();
        study::StudyLines lines;
        study::splitText(read.text, lines);
        library::StudyColumns c;
        c.ticker = lines[line::TickerSymbol];
        c.name = lines[line::StudyCompanyName];
        c.updateDate = lines[line::DataDate];
        c.price = lines[line::CurrentPrice];
        c.quoteDate = QStringLiteral("12/14/2025");
        c.ssg = read.text;
        studies.append(c);
    }
    library::StudyColumns empty;
    empty.quoteDate = QStringLiteral("1/2/2026");
    studies.append(empty);
    // "NA" stands in every line a list figure or price is taken from, so the figures must treat it
    // the same way whether computed on saving or on reading.
    study::StudyLines na;
    for (int number :
         {int(line::TickerSymbol), int(line::CurrentPrice), int(line::EstimatedEPSGrowth), int(line::UpDownRatio),
          int(line::ProjectedAnnualReturn), int(line::AnalystEPSGrowth), int(line::CurrentYield)})
        na[number] = QStringLiteral("NA");
    na[line::DataSourceCode] = QStringLiteral("M");
    auto notAvailable = columnsFor("NA", "N/A Holdings");
    notAvailable.price = notAvailable.updateDate = QStringLiteral("NA");
    notAvailable.quoteDate = QStringLiteral("NA");
    notAvailable.ssg = study::serialise(na);
    studies.append(notAvailable);
    // Texts such as "0012" or "12.50e0" survive in a text column, but a column of numeric type
    // would turn them into 12 and 12.5.
    auto numbers = columnsFor("1234", "5678");
    numbers.updateDate = QStringLiteral("20251205");
    numbers.price = QStringLiteral("12.50e0");
    numbers.quoteDate = QStringLiteral("0012");
    studies.append(numbers);

    const QStringList searches = {QString(), "n", "NW", "0", "zzz", "%"};
    struct Library {
        const char *what;
        QStringList before, after; // statements before and after the library's tables are made
        // Tells whether a save may hand its row over. In the last library the date and price
        // columns are of numeric type, so a stored text can read back changed, and the writer must
        // leave the row to be read.
        bool listed;
    };
    const Library libraries[] = {
        {"UTF-8", {}, {}, true},
        {"UTF-16", {"PRAGMA encoding = 'UTF-16le'"}, {}, true},
        // As the program's first libraries made it, and one of another making.
        {"dates and prices as numbers",
         {},
         {"DROP TABLE Stocks",
          "CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate "
          "date, Price double, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
          "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)"},
         false},
    };
    // Each library is a file of its own, opened through the fixture's connection.
    for (const Library &library : libraries) {
        SCOPED_TRACE(library.what);
        db.close();
        db.setDatabaseName(dir.filePath(QString::fromUtf8(library.what) + ".rsd"));
        ASSERT_TRUE(db.open());
        // The encoding has to be chosen before the first table exists, while the table with typed
        // columns can only replace Stocks after it was made; hence the two lists of statements.
        execAll(db, library.before);
        ASSERT_TRUE(library::createTables(db, nullptr));
        execAll(db, library.after);
        library::StudyRowWriter writer;
        library::StockRowReader reader;
        // Checks one save. If no row is to be handed over, its absence is all that is tested;
        // otherwise the row is compared, text by text, with a fresh read of the same ID.
        const auto expectAsRead = [&](const library::SaveResult &saved, bool listed) {
            ASSERT_TRUE(saved.outcome == SaveOutcome::Inserted || saved.outcome == SaveOutcome::Updated);
            ASSERT_EQ(saved.listed.has_value(), listed);
            if (!listed)
                return;
            const auto read = reader.read(db, saved.id, QString());
            ASSERT_TRUE(read);
            const library::StockRow &row = *saved.listed;
            EXPECT_EQ(row.id, read->id);
            const std::pair<const QString &, const QString &> texts[] = {{row.ticker, read->ticker},
                                                                         {row.name, read->name},
                                                                         {row.updateDate, read->updateDate},
                                                                         {row.price, read->price},
                                                                         {row.priceDate, read->priceDate},
                                                                         {row.upDown, read->upDown},
                                                                         {row.projReturn, read->projReturn},
                                                                         {row.epsGrowth, read->epsGrowth},
                                                                         {row.analystGrowth, read->analystGrowth},
                                                                         {row.yield, read->yield}};
            for (const auto &[listedText, readText] : texts)
                EXPECT_EQ(listedText, readText);
            // The sort key has to agree as well, or the row would take a different place in the
            // list than after a reload.
            const library::TextSortKey &a = row.tickerKey, &b = read->tickerKey;
            EXPECT_TRUE(a.packed == b.packed && a.plain == b.plain && a.whole == b.whole && a.made == b.made);
            // A row can look right and still be found wrongly, so the search on the handed row is
            // held against the query for each text.
            for (const QString &search : searches)
                EXPECT_EQ(library::RowSearch(search).matches(row.ticker, row.name),
                          reader.read(db, saved.id, search).has_value())
                    << search.toStdString();
        };
        for (const library::StudyColumns &c : studies) {
            SCOPED_TRACE(c.ticker.toStdString());
            const auto inserted = writer.save(db, std::nullopt, c);
            expectAsRead(inserted, library.listed);
            auto typed = c;
            typed.notes = QStringLiteral("typed");
            const library::StoredStudy held = library::storedAs(c);
            // The same study with new notes: the update path must give the row as exactly as the
            // insert did.
            expectAsRead(writer.save(db, inserted.id, typed, std::nullopt, &held), library.listed);
            // Without a quote date the row keeps its own, even none.
            typed.quoteDate.clear();
            for (const char *kept : {"'3/4/2025'", "NULL"}) {
                // Sets the stored price date behind the writer's back. With no quote date in the
                // save, the listed row must show this one, so it cannot come from what the writer
                // remembers.
                execAll(db, {QStringLiteral("UPDATE Stocks SET PriceDate=%1 WHERE ID=%2").arg(kept).arg(inserted.id)});
                // Taken before the notes change, since it must describe the row as it stands now.
                // The new notes then make the save a real change.
                const library::StoredStudy written = library::storedAs(typed);
                typed.notes = QString::fromUtf8(kept);
                expectAsRead(writer.save(db, inserted.id, typed, std::nullopt, &written), library.listed);
            }
        }
        // A name or a figure that is no proper UTF-16 is stored changed.
        auto broken = columnsFor("BRK", QStringLiteral("Broken ") + QChar(0xD800));
        // The lone surrogate in the name has no proper encoding, so what is stored differs from
        // what was saved; the writer must give no row even in the libraries where it otherwise
        // would.
        broken.quoteDate = QStringLiteral("12/14/2025");
        expectAsRead(writer.save(db, std::nullopt, broken), false);
        study::StudyLines brokenLines;
        // Now the name is fine and the broken half sits in the ratio, which the list takes out of
        // the study text.
        brokenLines[line::UpDownRatio] = QStringLiteral("3.5") + QChar(0xDC00);
        broken.name = QStringLiteral("Broken Figures");
        broken.ssg = study::serialise(brokenLines);
        expectAsRead(writer.save(db, std::nullopt, broken), false);
    }
}

// The batch update writes a study's text and data date, nothing else, and only into the row as it
// was read when the study's turn began; the batch's own writer, its statements kept, judges each
// row as the single write does.
TEST_F(LibraryRecords, AServiceUpdateWritesOnlyIntoTheRowAsItWasRead)
{
    const auto c = columnsFor("NWI", "Northwind");
    // The merged text has another name and price than the row. If the update also wrote the Name
    // or Price column, the comparison below would show it.
    const QString merged = studyText("NWI", "Northwind Instruments", "61.00");
    struct Case {
        const char *meanwhile;
        std::function<void(qint64)> change;
        SaveOutcome outcome;
    };
    // Here the question is whether it is still the same study with the same text. Case and blanks
    // around the ticker do not matter, nor does a new name, and the update goes through. A changed
    // text is refused, and a different study under the ID counts as missing.
    const Case cases[] = {
        {"nothing", [](qint64) {}, SaveOutcome::Updated},
        {"the ticker retyped in another case with blanks",
         [&](qint64 id) { execAll(db, {u"UPDATE Stocks SET StockTicker = ' nwi ' WHERE ID = %1"_s.arg(id)}); },
         SaveOutcome::Updated},
        {"a new name",
         [&](qint64 id) { execAll(db, {u"UPDATE Stocks SET Name = 'NWI Corp' WHERE ID = %1"_s.arg(id)}); },
         SaveOutcome::Updated},
        {"a window's save",
         [&](qint64 id) {
             auto other = c;
             other.ssg = studyText("NWI", "Northwind", "50.00");
             library::saveStudy(db, id, other);
         },
         SaveOutcome::RowChanged},
        {"a new price",
         [&](qint64 id) {
             ASSERT_TRUE(library::writeStockQuotes(db, {{id, "51.00", "12/31/2025"}}).ok);
         },
         SaveOutcome::RowChanged},
        {"a deletion", [&](qint64 id) { ASSERT_TRUE(library::deleteStudy(db, id, library::HoldingChoice::Delete).ok); },
         SaveOutcome::RowMissing},
        {"a deletion and another study given the ID",
         [&](qint64 id) {
             ASSERT_TRUE(library::deleteStudy(db, id, library::HoldingChoice::Delete).ok);
             // The freed ID goes to another company, which must not receive this study's text.
             ASSERT_EQ(library::saveStudy(db, std::nullopt, columnsFor("ZZZ", "Another Company")).id, id);
         },
         SaveOutcome::RowMissing},
        {"a refused write", [&](qint64) { failWritesTo("Stocks", "UPDATE"); }, SaveOutcome::Failed},
    };
    // Both ways of writing run through the same cases and must judge alike.
    const struct {
        const char *name;
        std::function<library::SaveResult(qint64, const library::StoredStudy &)> write;
    } writers[] = {
        {"the single write",
         [&](qint64 id, const library::StoredStudy &read) {
             return library::writeServiceUpdate(db, id, read, merged, QStringLiteral("6/30/2026"));
         }},
        {"the batch's writer",
         [&](qint64 id, const library::StoredStudy &read) {
             return library::ServiceUpdateRows(db).write(id, read, merged, QStringLiteral("6/30/2026"));
         }},
    };
    // The six texts a stored study is made of, joined so that the two ways of reading can be
    // compared in one step.
    const auto texts = [](const library::StoredStudy &s) {
        return QStringList{s.ssg, s.description, s.notes, s.projection, s.ticker, s.name};
    };
    // An older library leaves the user's columns NULL, which a read gives as null texts.
    const QString nullColumns = u"UPDATE Stocks SET Description = NULL, Notes = NULL, Projection = NULL"_s;
    for (const auto &writer : writers) {
        for (const bool withNulls : {false, true}) {
            for (const Case &k : cases) {
                SCOPED_TRACE(writer.name);
                SCOPED_TRACE(withNulls ? "NULL columns" : "every column set");
                SCOPED_TRACE(k.meanwhile);
                // The case of the refused write leaves its trigger behind, which would stop later
                // rounds from preparing their row.
                execAll(db, {"DROP TRIGGER IF EXISTS failing", "DELETE FROM Stocks"});
                const qint64 id = library::saveStudy(db, std::nullopt, c).id;
                if (withNulls)
                    execAll(db, {nullColumns});
                // This is the read at the start of the study's turn; the change that follows
                // happens after it.
                const library::StoredStudy read = *library::readStudy(db, id);
                EXPECT_EQ(texts(*library::ServiceUpdateRows(db).read(id)), texts(read));
                k.change(id);
                // Read after the change, so that a renamed ticker or company counts as given and
                // any later difference must come from the update.
                const QStringList others =
                    rowsOf(db, QStringLiteral(
                                   "SELECT ID, StockTicker, Name, Price, PriceDate, Projection, Description, Notes, "
                                   "HighPrice, LowPrice, Yield FROM Stocks"));
                const QByteArray before = checksum(db);

                const auto result = writer.write(id, read);
                EXPECT_EQ(result.outcome, k.outcome);
                expectNoOpenTransaction();
                if (k.outcome == SaveOutcome::Updated) {
                    // The service's date and text have arrived, and the next check covers the
                    // remaining columns.
                    EXPECT_EQ(rowsOf(db, "SELECT UpdateDate, SSG FROM Stocks"), QStringList{"6/30/2026|" + merged});
                    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT ID, StockTicker, Name, Price, PriceDate, Projection, "
                                                        "Description, Notes, HighPrice, LowPrice, Yield FROM Stocks")),
                              others)
                        << "no other column is written";
                    continue;
                }
                EXPECT_EQ(checksum(db), before) << "nothing written";
                // A refusal over the row's state carries no database error; that is kept for
                // writes which the database itself rejected.
                EXPECT_EQ(result.error.isValid(), k.outcome == SaveOutcome::Failed);
            }
        }
    }
    execAll(db, {"DROP TRIGGER IF EXISTS failing"});
}

// No writer stores a text larger than any study, which Export could not write nor Import Database
// take again; the study's size is its UTF-8, which accents make larger than its characters.
TEST_F(LibraryRecords, NoWriterStoresATextLargerThanAnyStudy)
{
    const auto c = columnsFor("NWI", "Northwind");
    study::StudyLines lines;
    study::splitText(c.ssg, lines);
    // The bytes still to be added to go one past the limit. An é takes two bytes in UTF-8 and an n
    // one: with 7 bytes to fill, three é and one n would do it.
    const qint64 extra = study::kLargestStudy + 1 - study::writtenSize(lines);
    lines[line::StudyNotes] = QString(extra / 2, u'\u00e9') + QString(extra % 2, u'n');
    const QString overSsg = study::serialise(lines);
    // Makes sure the filling worked out before any writer is judged by it.
    ASSERT_EQ(overSsg.toUtf8().size(), study::kLargestStudy + 1);
    // For notes and description the text alone is over the limit, while the study itself stays
    // small.
    const QString overText(study::kLargestStudy + 1, u'n');
    const qint64 id = library::saveStudy(db, std::nullopt, c).id;
    const library::StoredStudy read = *library::readStudy(db, id);
    // Gives the usual columns with one of them replaced; the pointer to member names which.
    const auto with = [&](QString library::StudyColumns::*column, const QString &text) {
        auto changed = c;
        changed.*column = text;
        return changed;
    };
    // Each way of storing a text appears once: insert, plain update, conditional save, a window's
    // writer, the single service update and the batch's.
    const struct {
        const char *what;
        std::function<library::SaveResult()> write;
    } writes[] = {
        {"a new row", [&] { return library::saveStudy(db, std::nullopt, with(&library::StudyColumns::ssg, overSsg)); }},
        {"the row's study", [&] { return library::saveStudy(db, id, with(&library::StudyColumns::ssg, overSsg)); }},
        {"its notes",
         [&] {
             return library::saveStudy(db, id, with(&library::StudyColumns::notes, overText), std::nullopt, &read);
         }},
        {"its description",
         [&] { return library::StudyRowWriter().save(db, id, with(&library::StudyColumns::description, overText)); }},
        {"a service update", [&] { return library::writeServiceUpdate(db, id, read, overSsg, u"6/30/2026"_s); }},
        {"the batch's", [&] { return library::ServiceUpdateRows(db).write(id, read, overSsg, u"6/30/2026"_s); }},
    };
    const QByteArray before = checksum(db);
    for (const auto &w : writes) {
        // The result must also say how large the text was, counted in bytes, so the user can be
        // told.
        const library::SaveResult result = w.write();
        EXPECT_EQ(result.outcome, SaveOutcome::TooLarge) << w.what;
        EXPECT_EQ(result.bytes, study::kLargestStudy + 1) << w.what;
        EXPECT_EQ(checksum(db), before) << w.what;
        expectNoOpenTransaction();
    }

    // At the bound it is stored.
    lines[line::StudyNotes] = QString((extra - 1) / 2, u'\u00e9') + QString((extra - 1) % 2, u'n');
    // One byte fewer than above, again made of é and n, so exactly the limit.
    const QString atBound = study::serialise(lines);
    ASSERT_EQ(library::saveStudy(db, id, with(&library::StudyColumns::ssg, atBound)).outcome, SaveOutcome::Updated);
    // length() of a text counts characters, so the cast to BLOB is needed to count the stored
    // bytes.
    EXPECT_EQ(rowsOf(db, "SELECT length(CAST(SSG AS BLOB)) FROM Stocks"),
              QStringList{QString::number(study::kLargestStudy)});
}

// The batch finds most rows already holding what the service sends; such a write changes nothing,
// yet a row changed meanwhile, by this connection or another, must still be refused.
TEST_F(LibraryRecords, ABatchWriteOfWhatTheRowHoldsIsRefusedOnlyWhenTheRowChanged)
{
    const auto c = columnsFor("NWI", "Northwind");
    QSqlDatabase other = openTestDatabase(dir.filePath("StockLibrary.rsd"), "records-other");
    // The same study with another price in its text, used for the saves that come in between.
    auto saved = c;
    saved.ssg = studyText("NWI", "Northwind", "50.00");
    // writes tells whether the database should be touched at all. With the same text and the row's
    // own date 12/05/2025 there is nothing to write; a new date alone is reason enough.
    const struct {
        const char *meanwhile;
        std::function<void(qint64)> change;
        const char *date; // the date the service gives
        SaveOutcome outcome;
        bool writes;
    } cases[] = {
        {"nothing", [](qint64) {}, "12/05/2025", SaveOutcome::Updated, false},
        {"nothing, with a new date", [](qint64) {}, "6/30/2026", SaveOutcome::Updated, true},
        {"a window's save", [&](qint64 id) { library::saveStudy(db, id, saved); }, "12/05/2025",
         SaveOutcome::RowChanged, false},
        {"another copy's save", [&](qint64 id) { library::saveStudy(other, id, saved); }, "12/05/2025",
         SaveOutcome::RowChanged, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.meanwhile);
        execAll(db, {"DELETE FROM Stocks"});
        const qint64 id = library::saveStudy(db, std::nullopt, c).id;
        // One object does both the read and the write, as in a batch, with the change made between
        // the two.
        library::ServiceUpdateRows rows(db);
        const library::StoredStudy read = *rows.read(id);
        k.change(id);
        const QByteArray before = checksum(db);
        // total_changes() counts the rows this connection has changed since it was opened, even
        // when the new values equal the old. It is read after the case's change, so a later
        // difference can come only from the write under test.
        const auto changesBefore = rowsOf(db, "SELECT total_changes()");

        const auto result = rows.write(id, read, c.ssg, QString::fromLatin1(k.date));
        EXPECT_EQ(result.outcome, k.outcome);
        expectNoOpenTransaction();
        // Updated with an unmoved count means the row was found as expected and no UPDATE was run
        // on it.
        EXPECT_EQ(rowsOf(db, "SELECT total_changes()") != changesBefore, k.writes);
        if (k.outcome == SaveOutcome::Updated)
            EXPECT_EQ(rowsOf(db, "SELECT UpdateDate, SSG FROM Stocks"), QStringList{k.date + ("|" + c.ssg)});
        else
            EXPECT_EQ(checksum(db), before) << "nothing written";
    }
    other = QSqlDatabase();
    closeTestDatabase("records-other");
}

// Two copies of the program on one library, each with the study open: the second to save is told
// and writes only once it takes the row as it now stands.
TEST_F(LibraryRecords, TwoConnectionsSavingOneStudyOverwriteNothingSilently)
{
    auto c = columnsFor("BRM", "Blue Ridge");
    const qint64 id = library::saveStudy(db, std::nullopt, c).id;
    QSqlDatabase other = openTestDatabase(dir.filePath("StockLibrary.rsd"), "records-other");
    // Both copies read before either saves, so each believes in the original row.
    const library::StoredStudy readHere = *library::readStudy(db, id);
    const library::StoredStudy readThere = *library::readStudy(other, id);

    // One copy changes the price and the other the notes. The edits do not overlap, but a save
    // writes whole rows, so the second would undo the first.
    auto here = c;
    here.price = QStringLiteral("50.00");
    here.ssg = studyText("BRM", "Blue Ridge", "50.00");
    auto there = c;
    there.notes = QStringLiteral("prepared by Ann");
    ASSERT_EQ(library::saveStudy(db, id, here, std::nullopt, &readHere).outcome, SaveOutcome::Updated);

    const QByteArray before = checksum(db);
    // The second copy still expects the original row and must be refused, with the first copy's
    // text handed back.
    const auto refused = library::saveStudy(other, id, there, std::nullopt, &readThere);
    EXPECT_EQ(refused.outcome, SaveOutcome::RowChanged);
    EXPECT_EQ(checksum(db), before);
    ASSERT_TRUE(refused.found);
    EXPECT_EQ(refused.found->ssg, here.ssg) << "what the other copy now finds";

    // Overwriting what it was shown, it writes; then the first copy is told in turn.
    EXPECT_EQ(library::saveStudy(other, id, there, std::nullopt, &*refused.found).outcome, SaveOutcome::Updated);
    // What the first copy last wrote. It no longer matches, since the second copy has saved over
    // it.
    const library::StoredStudy lastWritten = library::storedAs(here);
    EXPECT_EQ(library::saveStudy(db, id, here, std::nullopt, &lastWritten).outcome, SaveOutcome::RowChanged);
    // The price is back at the second copy's 12.50: overwriting was accepted knowingly, not
    // merged.
    EXPECT_EQ(rowsOf(db, "SELECT Price, Notes FROM Stocks"), QStringList{"12.50|prepared by Ann"});
    other = QSqlDatabase();
    closeTestDatabase("records-other");
}

TEST_F(LibraryRecords, SavingFromAHoldingUpdatesItsPriceInTheSameTransaction)
{
    // The holding starts from the study's price with 0 shares. The save is given the holding's ID,
    // so both rows must show the new price and date while the shares stay as they were.
    const qint64 stock = addStudy("NWI");
    const auto portfolio = library::newPortfolio(db, library::PortfolioKind::Investments);
    const auto holding = library::addHolding(db, portfolio.id, stock);
    ASSERT_TRUE(holding.ok);
    auto c = columnsFor("NWI", "Northwind");
    c.price = "14.25";
    c.quoteDate = "12/20/2025";
    ASSERT_EQ(library::saveStudy(db, stock, c, holding.id).outcome, SaveOutcome::Updated);
    EXPECT_EQ(rowsOf(db, "SELECT Price, PriceDate, Shares FROM Investments"), QStringList{"14.25|12/20/2025|0"});

    // A holding that cannot be written takes the study's update back with it.
    failWritesTo("Investments", "UPDATE");
    // The trigger stops updates of Investments, not of Stocks, so the study's own update can
    // succeed and must then be undone.
    const QByteArray before = checksum(db);
    c.price = "99.00";
    const auto failed = library::saveStudy(db, stock, c, holding.id);
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    // The trigger's message reaches the caller, which shows that the first error is kept through
    // the rollback.
    EXPECT_TRUE(failed.error.text().contains("disk full")) << failed.error.text().toStdString();
    EXPECT_EQ(checksum(db), before);
    expectNoOpenTransaction();
}

TEST_F(LibraryRecords, AFailedInsertLeavesNoRowAndNoOpenTransaction)
{
    // Both ways of adding a study are tried against the same trigger, and neither may leave a row
    // or a transaction behind.
    failWritesTo("Stocks");
    const auto result = library::saveStudy(db, std::nullopt, columnsFor("NWI", "Northwind"));
    EXPECT_EQ(result.outcome, SaveOutcome::Failed);
    EXPECT_TRUE(rowsOf(db, "SELECT * FROM Stocks").isEmpty());
    EXPECT_FALSE(library::insertStudyText(db, studyText("X", "Y")).ok);
    expectNoOpenTransaction();
}

// Line ends of "\n" are kept in the stored text, yet the columns are still found, unlike the
// list's figures, which need "\r\n". An empty text is stored too, with empty columns. The
// projection stays NULL, as a study file does not give one here.
TEST_F(LibraryRecords, AStudyFileIsStoredAsReadWithItsColumnsFromItsLines)
{
    struct Case {
        QString text;
        QString columns;
    } cases[] = {
        {QString(), "|||||NULL"},
        {studyText("NWI", "Northwind").replace("\r\n", "\n"), "NWI|Northwind|12/05/2025|12.50|12/05/2025|NULL"},
        {studyText("", "No Ticker"), "|No Ticker|12/05/2025|12.50|12/05/2025|NULL"},
    };
    for (const auto &c : cases) {
        execAll(db, {"DELETE FROM Stocks"});
        const auto result = library::insertStudyText(db, c.text);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(rowsOf(db, "SELECT StockTicker, Name, UpdateDate, Price, PriceDate, Projection FROM Stocks"),
                  QStringList{c.columns});
        // The text must come back as it went in, whatever was read out of it for the columns.
        EXPECT_EQ(library::readStudy(db, result.id)->ssg, c.text);
    }
    // An ID without a row gives no study, as opposed to an empty one.
    EXPECT_FALSE(library::readStudy(db, 999));
}

TEST_F(LibraryRecords, DeletingAStudyLeavesItsIdNowhere)
{
    // KEEP goes in first, so GONE has the highest ID, the one SQLite gives out again after the
    // deletion.
    const qint64 keep = addStudy("KEEP");
    const qint64 gone = addStudy("GONE");
    const auto first = library::newPortfolio(db, library::PortfolioKind::Portfolio);
    const auto second = library::newPortfolio(db, library::PortfolioKind::Portfolio);
    for (qint64 portfolio : {first.id, second.id}) {
        library::addStockToPortfolio(db, portfolio, keep);
        library::addStockToPortfolio(db, portfolio, gone);
    }
    // Both studies are held in an investment portfolio as well. Its list names the holdings by
    // their own IDs, not by those of the studies.
    const auto invest = library::newPortfolio(db, library::PortfolioKind::Investments);
    const auto kept = library::addHolding(db, invest.id, keep);
    const auto held = library::addHolding(db, invest.id, gone);

    // Before deleting, a caller can ask which holdings would be affected and in which portfolio
    // each one is.
    const auto holdings = library::holdingsOf(db, gone);
    ASSERT_EQ(holdings.size(), 1);
    EXPECT_EQ(holdings[0].id, held.id);
    EXPECT_EQ(holdings[0].ticker, "GONE");
    EXPECT_EQ(holdings[0].portfolioName, "Untitled");

    ASSERT_TRUE(library::deleteStudy(db, gone, library::HoldingChoice::Delete).ok);
    // The removed ID stood last in both lists, which leaves the comma after the one before it.
    EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM PortfolioList"),
              QStringList({QString::number(keep) + ",", QString::number(keep) + ","}));
    // The holding has gone from its portfolio's list as well as from Investments.
    EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM InvestList"), QStringList{QString::number(kept.id) + ","});
    EXPECT_EQ(rowsOf(db, "SELECT ID FROM Investments"), QStringList{QString::number(kept.id)});

    // SQLite gives the next row the deleted one's ID; it joins no portfolio.
    const qint64 next = addStudy("NEW");
    // The reuse is asserted, since without it the check below would prove nothing.
    EXPECT_EQ(next, gone);
    for (qint64 portfolio : {first.id, second.id})
        EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT IDlist FROM PortfolioList WHERE ID=%1").arg(portfolio)),
                  QStringList{QString::number(keep) + ","});
}

TEST_F(LibraryRecords, DeletingAStudyCanKeepItsHoldingsDetached)
{
    const qint64 stock = addStudy("NWI");
    const auto invest = library::newPortfolio(db, library::PortfolioKind::Investments);
    const auto held = library::addHolding(db, invest.id, stock);
    // Detaching empties the link to the study and leaves the rest: the holding keeps its ticker
    // and its place in the portfolio.
    ASSERT_TRUE(library::deleteStudy(db, stock, library::HoldingChoice::Detach).ok);
    EXPECT_EQ(rowsOf(db, "SELECT ID, StockTicker, SSGid FROM Investments"),
              QStringList{QString::number(held.id) + "|NWI|"});
    EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM InvestList"), QStringList{QString::number(held.id)});
    // The new study may well get the deleted one's ID, and a link left behind would make the
    // holding look like its own.
    EXPECT_TRUE(library::holdingsOf(db, addStudy("NEW")).isEmpty());
}

TEST_F(LibraryRecords, AFailedDeletionChangesNothing)
{
    const qint64 stock = addStudy("NWI");
    const auto portfolio = library::newPortfolio(db, library::PortfolioKind::Portfolio);
    library::addStockToPortfolio(db, portfolio.id, stock);
    // The study is in a portfolio, so deleting it has to update that list, and this is where it
    // fails. The study's row must then be there as before.
    failWritesTo("PortfolioList", "UPDATE");
    const QByteArray before = checksum(db);
    const auto result = library::deleteStudy(db, stock, library::HoldingChoice::Delete);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(checksum(db), before);
    expectNoOpenTransaction();
}

// Deleting several rows at once: a failure at the last one leaves the first ones too.
TEST_F(LibraryRecords, SeveralDeletionsGoTogetherOrNotAtAll)
{
    const qint64 a = addStudy("AAA");
    const qint64 b = addStudy("BBB");
    const qint64 c = addStudy("CCC");
    const auto portfolio = library::newPortfolio(db, library::PortfolioKind::Portfolio);
    // Three of each kind, in the order a, b, c. The cases below remove a and c, so a removal has
    // succeeded before the last one fails and b has to stay.
    for (qint64 id : {a, b, c})
        library::addStockToPortfolio(db, portfolio.id, id);
    const auto invest = library::newPortfolio(db, library::PortfolioKind::Investments);
    const auto ha = library::addHolding(db, invest.id, a);
    const auto hb = library::addHolding(db, invest.id, b);
    const auto hc = library::addHolding(db, invest.id, c);

    // Each case runs twice: first with a trigger in the way, then without it.
    struct Case {
        const char *what;
        std::function<bool()> run;
        QString failingRow; // the statement made to fail at the last row named
        QStringList after;  // what the query shows after a successful run
        QString query;
    };
    // In this order each case leaves the next its rows.
    const Case cases[] = {
        {"holdings",
         [&] {
             // The trigger fires for hc alone, so ha has already been deleted when the failure
             // comes.
             return library::removeHoldings(db, invest.id, {ha.id, hc.id}).ok;
         },
         QStringLiteral("BEFORE DELETE ON Investments WHEN old.ID=%1").arg(hc.id),
         {QString::number(hb.id)},
         "SELECT ID FROM Investments"},
        {"portfolio members",
         [&] {
             // Both members are in one list, so here any update of PortfolioList fails.
             return library::removeStocksFromPortfolio(db, portfolio.id, {a, c}).ok;
         },
         QStringLiteral("BEFORE UPDATE ON PortfolioList"),
         {QString::number(b) + ","},
         "SELECT IDlist FROM PortfolioList"},
        {"studies",
         [&] {
             // By now neither study is in the portfolio or held, so the deletion of the rows in
             // Stocks is what the trigger stops.
             return library::deleteStudies(db, {a, c}, library::HoldingChoice::Delete).ok;
         },
         QStringLiteral("BEFORE DELETE ON Stocks WHEN old.ID=%1").arg(c),
         {"BBB"},
         "SELECT StockTicker FROM Stocks"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        const QByteArray before = checksum(db);
        execAll(db, {QStringLiteral("CREATE TRIGGER failing %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                         .arg(test.failingRow)});
        EXPECT_FALSE(test.run());
        // The first removal must have been taken back together with the failed one.
        EXPECT_EQ(checksum(db), before);
        expectNoOpenTransaction();
        execAll(db, {"DROP TRIGGER failing"});
        const QByteArray others = checksum(db);
        // The same call with the same arguments now goes through, so the failure above was due to
        // the trigger and nothing else.
        ASSERT_TRUE(test.run());
        EXPECT_EQ(rowsOf(db, test.query), test.after);
        EXPECT_NE(checksum(db), others);
    }
}

TEST_F(LibraryRecords, NewPortfoliosComeAfterTheLastOneOfTheirKind)
{
    using library::PortfolioKind;
    // Both kinds follow the same rules but have their own pair of tables, one for the portfolios
    // and one for their places.
    for (PortfolioKind kind : {PortfolioKind::Portfolio, PortfolioKind::Investments}) {
        const QString list = kind == PortfolioKind::Portfolio ? "PortfolioList" : "InvestList";
        const QString order = kind == PortfolioKind::Portfolio ? "ListOrder" : "iListOrder";
        // This portfolio has no order row, so it does not count towards the places, and the first
        // new one gets place 1.
        execAll(db, {"INSERT INTO " + list + " VALUES (7, 'Older', '')"}); // a row from before the order tables
        const auto first = library::newPortfolio(db, kind);
        const auto second = library::newPortfolio(db, kind);
        const auto third = library::newPortfolio(db, kind);
        EXPECT_EQ(rowsOf(db, "SELECT ID, PortfolioName, SortOrder FROM " + order + " ORDER BY SortOrder"),
                  QStringList({QString::number(first.id) + "|Untitled|1", QString::number(second.id) + "|Untitled|2",
                               QString::number(third.id) + "|Untitled|3"}));
        // The third is deleted without its order row and the second's order row is gone: the count
        // plus one would repeat place 3; the next takes place 4 and replaces the stale order row
        // that carries its reused ID.
        execAll(db, {QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(list).arg(third.id),
                     QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(order).arg(second.id)});
        // The order rows left are places 1 and 3. The new place is one more than the highest,
        // which gives 4.
        const auto fourth = library::newPortfolio(db, kind);
        ASSERT_TRUE(fourth.ok) << fourth.error.text().toStdString();
        // With the third gone from the list table its ID is free again, and so the new portfolio
        // meets the stale order row.
        EXPECT_EQ(fourth.id, third.id);
        EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT SortOrder FROM %1 WHERE ID=%2").arg(order).arg(fourth.id)),
                  QStringList{"4"});
        // The new portfolio starts without members, even though its ID belonged to another one
        // before.
        EXPECT_EQ(
            rowsOf(db, QStringLiteral("SELECT PortfolioName, IDlist FROM %1 WHERE ID=%2").arg(list).arg(fourth.id)),
            QStringList{"Untitled|"});
    }
}

TEST_F(LibraryRecords, PortfolioMembersAreAddedAndTakenOutWhole)
{
    const auto portfolio = library::newPortfolio(db, library::PortfolioKind::Portfolio);
    const QString id = QString::number(portfolio.id);
    // In "11,12" the digit 1 occurs twice but the ID 1 does not. It is not removed, it can be
    // added, and taking out 12 then leaves "11,1".
    execAll(db, {"UPDATE PortfolioList SET IDlist='11,12' WHERE ID=" + id});
    EXPECT_FALSE(library::removeStockFromPortfolio(db, portfolio.id, 1).changed);
    EXPECT_TRUE(library::addStockToPortfolio(db, portfolio.id, 1).changed);
    // Adding a member twice is reported as no change, so the caller has nothing to refresh.
    EXPECT_FALSE(library::addStockToPortfolio(db, portfolio.id, 12).changed);
    EXPECT_TRUE(library::removeStockFromPortfolio(db, portfolio.id, 12).changed);
    EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM PortfolioList"), QStringList{"11,1"});

    // A portfolio that is gone is left alone, and so is everything else.
    const QByteArray before = checksum(db);
    // A missing portfolio is no error: ok stays true, and changed says that nothing was filed.
    const auto missing = library::addStockToPortfolio(db, 999, 5);
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.changed);
    EXPECT_EQ(checksum(db), before);
}

TEST_F(LibraryRecords, HoldingsComeAndGoWithTheirInvestmentPortfolio)
{
    const qint64 stock = addStudy("NWI");
    const auto invest = library::newPortfolio(db, library::PortfolioKind::Investments);
    const auto other = library::newPortfolio(db, library::PortfolioKind::Investments);
    bool found = false;
    // found tells whether the study exists. Without it the holding is still made, with empty texts
    // and the ID it was asked for, as the 404 row below shows.
    const auto a = library::addHolding(db, invest.id, stock, &found);
    EXPECT_TRUE(found);
    const auto b = library::addHolding(db, invest.id, 404, &found);
    EXPECT_FALSE(found);
    const auto c = library::addHolding(db, other.id, stock);
    // A new holding copies ticker, name, price and price date from the study and starts with 0
    // shares and no cost.
    EXPECT_EQ(
        rowsOf(db, "SELECT StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid FROM Investments ORDER BY ID"),
        QStringList({"NWI|NWI Corp|0|NULL|12.50|12/05/2025|" + QString::number(stock), "||0|NULL|||404",
                     "NWI|NWI Corp|0|NULL|12.50|12/05/2025|" + QString::number(stock)}));
    // The holding and the list entry belong together: with no portfolio to list it, no row is made
    // either.
    EXPECT_FALSE(library::addHolding(db, 999, stock).changed) << "no holding without its portfolio";
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Investments"), QStringList{"3"});

    ASSERT_TRUE(library::removeHolding(db, invest.id, a.id).changed);
    // The list held the IDs of a and b; with a taken out, b stands alone without a comma.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT IDlist FROM InvestList WHERE ID=%1").arg(invest.id)),
              QStringList{QString::number(b.id)});
    // Deleting the portfolio takes its remaining holding and its order row with it. The other
    // portfolio's holding of the same study stays, and so does the study.
    ASSERT_TRUE(library::deleteInvestmentPortfolio(db, invest.id).changed);
    EXPECT_EQ(rowsOf(db, "SELECT ID FROM Investments"), QStringList{QString::number(c.id)});
    EXPECT_EQ(rowsOf(db, "SELECT ID FROM InvestList"), QStringList{QString::number(other.id)});
    EXPECT_EQ(rowsOf(db, "SELECT ID FROM iListOrder"), QStringList{QString::number(other.id)});
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Stocks"), QStringList{"1"});
}

TEST_F(LibraryRecords, AFetchedStudyIsFiledWhereTheSourceTagSaysInOneTransaction)
{
    const auto portfolio = library::newPortfolio(db, library::PortfolioKind::Portfolio);
    const auto invest = library::newPortfolio(db, library::PortfolioKind::Investments);
    // The list ends in a comma, as a removal leaves it, and filing must not turn that into an
    // empty entry.
    execAll(db, {QStringLiteral("UPDATE PortfolioList SET IDlist='7,' WHERE ID=%1").arg(portfolio.id)});
    const QString portfolioTag = QString::number(portfolio.id);
    // Portfolios and investment portfolios are numbered separately, so the "i" at the end is what
    // tells them apart.
    const QString investTag = QString::number(invest.id) + u'i';
    const QString text = studyText("NWI", "Northwind");
    const struct {
        const char *what;
        QString tag;
        bool filed;
    } cases[] = {
        {"the library alone", "", false},
        {"a portfolio", portfolioTag, true},
        {"an investment portfolio", investTag, true},
        {"a portfolio that is gone", "999", false},
        {"an investment portfolio that is gone", "999i", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Kept for the tags that lead nowhere, where both kinds of list must stay as they are.
        const QStringList lists =
            rowsOf(db, "SELECT IDlist FROM PortfolioList UNION ALL SELECT IDlist FROM InvestList");
        const auto result = library::insertStudyInto(db, text, c.tag);
        // The study is stored in each case, even when its portfolio is gone; changed says whether
        // it was also filed.
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.changed, c.filed);
        EXPECT_EQ(library::readStudy(db, result.id)->ssg, text);
        const QString id = QString::number(result.id);
        if (c.tag == portfolioTag) {
            EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM PortfolioList"), QStringList{"7," + id});
        } else if (c.tag == investTag) {
            // Filing under an investment portfolio makes a holding of 0 shares. The portfolio
            // lists the holding's ID 1, not the study's.
            EXPECT_EQ(rowsOf(db, "SELECT StockTicker, Name, Shares, Price, PriceDate, SSGid, ID FROM Investments"),
                      QStringList{"NWI|Northwind|0|12.50|12/05/2025|" + id + "|1"});
            EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM InvestList"), QStringList{"1"});
        } else {
            EXPECT_EQ(rowsOf(db, "SELECT IDlist FROM PortfolioList UNION ALL SELECT IDlist FROM InvestList"), lists);
        }
    }

    // A failing statement after the study's row takes the row back with it.
    const struct {
        // Names the statement that files the study, which comes after its row was inserted: an
        // update of the list, or the insert of a holding.
        const char *table, *when;
        QString tag;
    } failures[] = {{"PortfolioList", "UPDATE", portfolioTag}, {"Investments", "INSERT", investTag}};
    for (const auto &[table, when, tag] : failures) {
        SCOPED_TRACE(table);
        // Both rounds use the same trigger name, so the one from the round before has to go first.
        execAll(db, {"DROP TRIGGER IF EXISTS failing"});
        failWritesTo(table, when);
        const QByteArray before = checksum(db);
        const auto failed = library::insertStudyInto(db, text, tag);
        EXPECT_FALSE(failed.ok);
        EXPECT_FALSE(failed.changed);
        EXPECT_TRUE(failed.error.isValid());
        EXPECT_EQ(checksum(db), before);
        expectNoOpenTransaction();
    }
}

TEST_F(LibraryRecords, AStoredStudyIsFoundByItsTickerInAnyCase)
{
    EXPECT_FALSE(library::storedStudyOf(db, "NWI"));
    addStudy("MSFT");
    // Stored before the upper-case NWI and must win for every spelling, even where the later row
    // matches exactly.
    const qint64 first = addStudy("nwi");
    addStudy("NWI");
    addStudy("O'B");
    EXPECT_EQ(library::storedStudyOf(db, "NWI"), first);
    EXPECT_EQ(library::storedStudyOf(db, "Nwi"), first);
    // The quote in the ticker is data and must not end the SQL text.
    EXPECT_TRUE(library::storedStudyOf(db, "O'B"));
    EXPECT_FALSE(library::storedStudyOf(db, "NW"));
    // The ticker must match as a whole, so neither a beginning, nor a wildcard, nor an empty text
    // finds a study.
    EXPECT_FALSE(library::storedStudyOf(db, "%"));
    EXPECT_FALSE(library::storedStudyOf(db, ""));
}

TEST_F(LibraryRecords, RenamingChangesBothRowsOfTheTaggedPortfolioOnly)
{
    // Both kinds use the ID 5, so a rename that ignores the "i" in the tag would change the wrong
    // pair.
    execAll(db, {"INSERT INTO PortfolioList VALUES (5, 'Core', '')", "INSERT INTO ListOrder VALUES (5, 'Core', 1)",
                 "INSERT INTO InvestList VALUES (5, 'Held', '')", "INSERT INTO iListOrder VALUES (5, 'Held', 1)"});
    struct Case {
        const char *tag;
        QString name;
        QStringList names; // PortfolioList, ListOrder, InvestList, iListOrder
    } cases[] = {
        {"5", "O'Neil's picks", {"O'Neil's picks", "O'Neil's picks", "Held", "Held"}},
        {"5i", "", {"O'Neil's picks", "O'Neil's picks", "", ""}},
        {"", "Stock Library", {"O'Neil's picks", "O'Neil's picks", "", ""}},
        {"77", "Nobody", {"O'Neil's picks", "O'Neil's picks", "", ""}},
    };
    // The cases build on each other: each expects the names left by the one before. An empty tag
    // means the library itself and 77 belongs to no portfolio; both succeed and change nothing.
    for (const auto &c : cases) {
        EXPECT_TRUE(library::renamePortfolio(db, c.tag, c.name).ok) << c.tag;
        QStringList names;
        for (const char *table : {"PortfolioList", "ListOrder", "InvestList", "iListOrder"})
            names += rowsOf(db, QStringLiteral("SELECT PortfolioName FROM %1").arg(table));
        EXPECT_EQ(names, c.names) << c.tag;
    }
    // The name is kept in two tables. This fails the write to the order table, and the portfolio's
    // own name must then stay as well.
    failWritesTo("ListOrder", "UPDATE");
    const auto failed = library::renamePortfolio(db, "5", "Half done");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(rowsOf(db, "SELECT PortfolioName FROM PortfolioList"), QStringList{"O'Neil's picks"});
}

TEST_F(LibraryRecords, ManyStudiesReadInOneQueryGiveEachPlaceOnlyTheLinesAsked)
{
    const qint64 aaa = addStudy("AAA");
    auto beta = columnsFor("BBB", u"Soci\u00e9t\u00e9 B\u00e9ta"_s);
    beta.ssg.replace(QStringLiteral("\r\n"), QStringLiteral("\r")); // an older program's line ends
    const qint64 bbb = library::saveStudy(db, std::nullopt, beta).id;
    const std::array<int, 3> asked = {line::CurrentPrice, line::StudyCompanyName, 300};
    // Collects what the callback gets, keyed by place in the asked list. A map is used so that the
    // order of the calls does not matter, and a place given twice is caught.
    const auto read = [&](const QSqlDatabase &from, const QVector<qint64> &ids) {
        QMap<qsizetype, QString> seen;
        const bool ok = library::readStudyLines(from, ids, asked, [&](qsizetype place, const study::LineViews &lines) {
            EXPECT_FALSE(seen.contains(place));
            seen[place] = QStringList{lines[line::CurrentPrice].toString(), lines[line::StudyCompanyName].toString(),
                                      lines[300].toString(), lines[line::TickerSymbol].toString()}
                              .join(u'|');
        });
        EXPECT_TRUE(ok);
        return seen;
    };
    // A place whose ID has no row is never given; an ID twice is read twice; lines not asked stay empty.
    const QMap<qsizetype, QString> expected = {{0, u"12.50|Soci\u00e9t\u00e9 B\u00e9ta||"_s},
                                               {2, u"12.50|AAA Corp||"_s},
                                               {3, u"12.50|Soci\u00e9t\u00e9 B\u00e9ta||"_s}};
    // 999 has no row, so place 1 is missing while the later places keep their numbers. BBB is
    // asked twice and fills places 0 and 3.
    EXPECT_EQ(read(db, {bbb, 999, aaa, bbb}), expected);
    EXPECT_TRUE(read(db, {}).isEmpty());

    // A library kept in UTF-16 reads the same.
    for (const char *encoding : {"UTF-16le", "UTF-16be"}) {
        QSqlDatabase other = openTestDatabase(dir.filePath(QStringLiteral("%1.rsd").arg(encoding)), "records-utf16");
        execAll(other, {QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(encoding))});
        ASSERT_TRUE(library::createTables(other, nullptr));
        for (const char *ticker : {"AAA", "BBB"}) {
            // The second library is filled in the order AAA, BBB, so the IDs 2 and 1 below ask for
            // the same studies as before and the expected map holds again.
            auto c =
                columnsFor(ticker, ticker == QLatin1String("AAA") ? u"AAA Corp"_s : u"Soci\u00e9t\u00e9 B\u00e9ta"_s);
            ASSERT_EQ(library::saveStudy(other, std::nullopt, c).outcome, SaveOutcome::Inserted);
        }
        EXPECT_EQ(read(other, {2, 999, 1, 2}), expected) << encoding;
        other = QSqlDatabase();
        closeTestDatabase("records-utf16");
    }
}

TEST_F(LibraryRecords, ExportedStudiesImportByteForByte)
{
    // Four studies are made and three exported, so BBB must not turn up in the file.
    QList<qint64> ids;
    for (const char *ticker : {"AAA", "BBB", "CCC", "DDD"}) {
        auto c = columnsFor(ticker, QStringLiteral("%1 Corp").arg(ticker));
        // Bare "\n" line ends and a leading é: an export or import that tidied the line ends or
        // changed the encoding would show in the bytes.
        c.ssg.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).prepend(u'é');
        ids.append(library::saveStudy(db, std::nullopt, c).id);
    }
    // One of the three has a website and the others have NULL, and both must travel.
    execAll(db, {"UPDATE Stocks SET website='https://ccc.example' WHERE StockTicker='CCC'"});
    const QString file = dir.filePath("out.rsd");
    // The order asked for is not the stored order. The exported rows are numbered from 1 in the
    // order asked: DDD, AAA, CCC.
    const auto exported = library::exportStudies(db, file, {ids[3], ids[0], ids[2]});
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    EXPECT_EQ(exported.rows, 3);

    QSqlDatabase out = openTestDatabase(file, "records-out");
    QStringList tables = out.tables();
    tables.sort();
    // The file has no order tables and no Version table, which a full library does have.
    EXPECT_EQ(tables, QStringList({"InvestList", "Investments", "PortfolioList", "Stocks"}));
    EXPECT_EQ(rowsOf(out, "SELECT ID, StockTicker FROM Stocks"), QStringList({"1|DDD", "2|AAA", "3|CCC"}));
    EXPECT_EQ(columnsOf(out, "Stocks")[3], "UpdateDate|date");
    out = QSqlDatabase();
    closeTestDatabase("records-out");

    QTemporaryDir other;
    QSqlDatabase empty = openTestDatabase(other.filePath("empty.rsd"), "records-empty");
    ASSERT_TRUE(library::createTables(empty, nullptr));
    const auto imported = library::importStudies(empty, file);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();
    EXPECT_EQ(imported.rows, 3);
    // hex() compares stored bytes and not how they print, and quote() tells a NULL website from an
    // empty one. The IDs are left out because the copies are numbered anew.
    const QString hexed = "SELECT hex(StockTicker)||hex(Name)||hex(UpdateDate)||hex(Price)||hex(PriceDate)||hex(SSG)||"
                          "hex(Projection)||hex(Description)||hex(Notes)||hex(HighPrice)||hex(LowPrice)||hex(Yield)||"
                          "quote(website) FROM Stocks WHERE StockTicker IN ('AAA','CCC','DDD') ORDER BY StockTicker";
    EXPECT_EQ(rowsOf(empty, hexed), rowsOf(db, hexed));
    // The exported date column is declared as a date, so this checks that the date still arrives
    // as text.
    EXPECT_EQ(rowsOf(empty, "SELECT typeof(UpdateDate), typeof(SSG) FROM Stocks LIMIT 1"), QStringList{"text|text"});
    empty = QSqlDatabase();
    closeTestDatabase("records-empty");
}

TEST_F(LibraryRecords, AnExportWritesWhatARowByRowCopyThroughQtWrote)
{
    // Rows of every kind a library holds: a saved study, empty and NULL columns, numbers and a
    // BLOB in text columns, a deleted ID, an ID asked twice.
    const qint64 saved = library::saveStudy(db, std::nullopt, columnsFor("SAV", u"O'Neil \u00c9nergie"_s)).id;
    execAll(db,
            {"INSERT INTO Stocks (ID, StockTicker) VALUES (50, 'NUL')",
             "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, Yield, "
             "Notes, website) VALUES (51, 'NUM', '', 20250102, 98.4, '1/2/2025', 'x', 12, -0.5, X'00FF7A', "
             "'https://num.example')",
             "INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (52, 'GONE', 'y')", "DELETE FROM Stocks WHERE ID=52"});
    // 51 is asked twice and 52 no longer exists, so five IDs give four rows.
    const QVector<qint64> ids = {51, 52, saved, 50, 51};

    // The reference: each row read and written through Qt's values, as the export once copied.
    const QString reference = dir.filePath("reference.rsd");
    {
        QSqlDatabase out = openTestDatabase(reference, "records-reference");
        execAll(out, library::exportTableStatements());
        // The ID is not among the copied columns; the new file gives its own, in the order of
        // writing.
        const QString columns = "StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, Description, Notes, "
                                "HighPrice, LowPrice, Yield, website";
        QSqlQuery read(db);
        read.prepare(QStringLiteral("SELECT %1 FROM Stocks WHERE ID=?").arg(columns));
        QSqlQuery write(out);
        write.prepare(QStringLiteral("INSERT INTO Stocks (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(columns));
        for (qint64 id : ids) {
            read.bindValue(0, id);
            ASSERT_TRUE(read.exec());
            // A study that no longer exists is passed over, without leaving a gap in the new IDs.
            if (!read.next())
                continue;
            for (int column = 0; column < 13; ++column)
                write.bindValue(column, read.value(column));
            ASSERT_TRUE(write.exec()) << write.lastError().text().toStdString();
        }
        // Ends the open SELECT, so it holds no lock on the library while the real export runs.
        read.finish();
        out = QSqlDatabase();
        closeTestDatabase("records-reference");
    }
    const QString file = dir.filePath("out.rsd");
    const auto exported = library::exportStudies(db, file, ids);
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    EXPECT_EQ(exported.rows, 4);

    // Puts a whole file into one list of texts: its schema, its encoding and its rows. quote()
    // writes numbers, texts, BLOBs and NULL differently, so a value stored with another type is
    // noticed too.
    const auto everything = [](const QString &path) {
        QSqlDatabase out = openTestDatabase(path, "records-compared");
        QStringList all = rowsOf(out, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
        all += rowsOf(out, "PRAGMA encoding");
        QStringList quoted;
        for (const QString &column : columnsOf(out, "Stocks"))
            quoted.append(QStringLiteral("quote(%1)").arg(column.section(u'|', 0, 0)));
        all += rowsOf(out, QStringLiteral("SELECT %1 FROM Stocks ORDER BY ID").arg(quoted.join(u',')));
        for (const char *table : {"PortfolioList", "Investments", "InvestList"})
            all += rowsOf(out, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        out = QSqlDatabase();
        closeTestDatabase("records-compared");
        return all;
    };
    const QStringList written = everything(file);
    EXPECT_EQ(written, everything(reference));
    EXPECT_EQ(written.filter(u"'NUM'"_s).size(), 2) << written.join(u'\n').toStdString();

    // A library kept in UTF-16 exports its texts the same.
    QSqlDatabase wide = openTestDatabase(dir.filePath("wide.rsd"), "records-wide");
    execAll(wide, {"PRAGMA encoding = 'UTF-16le'"});
    ASSERT_TRUE(library::createTables(wide, nullptr));
    // The same study as in the first library. The assertion fixes its ID, because the export below
    // asks for 1.
    ASSERT_EQ(library::saveStudy(wide, std::nullopt, columnsFor("SAV", u"O'Neil \u00c9nergie"_s)).id, 1);
    const auto fromWide = library::exportStudies(wide, dir.filePath("wide-out.rsd"), {1});
    ASSERT_TRUE(fromWide.ok) << fromWide.message.toStdString();
    wide = QSqlDatabase();
    closeTestDatabase("records-wide");
    const QStringList wideWritten = everything(dir.filePath("wide-out.rsd"));
    ASSERT_EQ(written.filter(u"'SAV'"_s).size(), 1);
    // The study was the second row written there and is the only one here, so the ID in front is
    // cut off. The other tables are empty, which makes the last entry the study's row.
    EXPECT_EQ(wideWritten.last().section(u'|', 1), written.filter(u"'SAV'"_s).constFirst().section(u'|', 1))
        << "the same columns but the ID";
}

TEST_F(LibraryRecords, ImportRefusesWhatIsNoLibraryAndChangesNothing)
{
    // One study of the user's own, so that "changes nothing" is tested on a library that has
    // something to lose.
    addStudy("KEEP");
    const QString text = dir.filePath("notes.rsd");
    writeFile(text, "This is a text file, not a library.\n");
    // Builds a database file from the given statements and closes it again, so the import finds it
    // unused.
    auto makeFile = [&](const QString &name, const QStringList &statements) {
        const QString path = dir.filePath(name);
        QSqlDatabase made = openTestDatabase(path, "records-made");
        execAll(made, statements);
        made = QSqlDatabase();
        closeTestDatabase("records-made");
        return path;
    };
    const QString noStocks =
        makeFile("nostocks.rsd", {"CREATE TABLE PortfolioList (ID integer, PortfolioName varchar, IDlist varchar)"});
    // The ID column is loosened to text so that it can take a value which is SQL. The good row
    // comes first: even that must not be imported.
    const QString badIds =
        makeFile("badids.rsd",
                 {QString(library::exportTableStatements()[0]).replace("ID integer NOT NULL PRIMARY KEY", "ID varchar"),
                  "INSERT INTO Stocks (ID, StockTicker) VALUES (1, 'OK')",
                  "INSERT INTO Stocks (ID, StockTicker) VALUES ('1; DROP TABLE Stocks', 'BAD')"});
    // Its ID no key, two studies share one: a row read by its ID need not be the row checked.
    const QString sharedIds =
        makeFile("sharedids.rsd",
                 {QString(library::exportTableStatements()[0]).replace("ID integer NOT NULL PRIMARY KEY", "ID integer"),
                  "INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (7, 'BIG', 'x'), (7, 'FIT', 'y')"});
    const QByteArray before = checksum(db);
    for (const QString &path : {text, noStocks, badIds, sharedIds, dir.filePath("missing.rsd")}) {
        const auto result = library::importStudies(db, path);
        EXPECT_FALSE(result.ok) << path.toStdString();
        // Each refusal starts with the same words for the user, whatever the reason was.
        EXPECT_TRUE(result.message.startsWith("Unable to import database")) << result.message.toStdString();
        EXPECT_EQ(checksum(db), before) << path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.rsd"))) << "a read-only import creates no file";
    // The file that was no library is itself unchanged by the attempt.
    EXPECT_EQ(readFile(text), "This is a text file, not a library.\n");
    expectNoOpenTransaction();
}

// A library written by another program may delete studies but keep their IDs in the portfolio
// lists and the holdings: a study stored or imported later must not take over what they left.
TEST_F(LibraryRecords, ANewStudyTakesOverNoIdLeftBehindInAPortfolioOrAHolding)
{
    const QString other = dir.filePath("other.rsd");
    {
        QSqlDatabase made = openTestDatabase(other, "records-other-file");
        execAll(made, {library::exportTableStatements()[0]});
        QSqlQuery insert(made);
        insert.prepare("INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (1, 'IMP', ?)");
        insert.addBindValue(studyText("IMP", "Imported Corp"));
        ASSERT_TRUE(insert.exec());
        // The query refers to the connection too, so it is emptied before the connection is
        // closed.
        insert = QSqlQuery();
        made = QSqlDatabase();
        closeTestDatabase("records-other-file");
    }
    // The two ways in which a study gets a new ID. Both must follow the same rule.
    const struct {
        const char *how;
        std::function<qint64()> add; // the new study's ID
    } ways[] = {
        {"stored", [&] { return addStudy("NEW"); }},
        {"imported",
         [&] {
             EXPECT_EQ(library::importStudies(db, other).rows, 1);
             return rowsOf(db, "SELECT max(ID) FROM Stocks").value(0).toLongLong();
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        execAll(db, {"DELETE FROM Stocks", "DELETE FROM PortfolioList", "DELETE FROM Investments",
                     "DELETE FROM InvestList"});
        // Next to one living study come two leftovers: the portfolio lists the ID after it, and a
        // holding points to the one after that. If KEEP has ID 1, the list is "1,2" and the
        // holding refers to 3, so the next study needs at least 4.
        const qint64 kept = addStudy("KEEP");
        execAll(db,
                {QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', '%1,%2')")
                     .arg(kept)
                     .arg(kept + 1),
                 QStringLiteral("INSERT INTO Investments (ID, StockTicker, Name, Shares, SSGid) VALUES "
                                "(1, 'GONE', 'Gone Corp', '100', '%1')")
                     .arg(kept + 2),
                 QStringLiteral("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'Retirement', '1')")});

        const qint64 next = way.add();
        // Above the highest ID in use anywhere, not just above the highest one in Stocks.
        EXPECT_GT(next, kept + 2);
        QStringList tickers;
        // The ID left in the list still leads to no study, so the new one has not joined the
        // portfolio by accident.
        for (const library::StockRow &row : library::portfolioStockRows(db, 1, QString()))
            tickers.append(row.ticker);
        EXPECT_EQ(tickers, QStringList{"KEEP"});
        EXPECT_TRUE(library::holdingsOf(db, next).isEmpty());
    }
}

// A library written elsewhere may hold IDs that are not whole numbers, which text sorts above: a new
// study still takes an ID no other row has, and is found again by it.
TEST_F(LibraryRecords, ANewStudyTakesAnIdOfItsOwnWhateverIdsTheOthersHold)
{
    QStringList statements = {"DROP TABLE Stocks"};
    // Rebuilds Stocks from the library's own statement with the ID column stripped of type and
    // key, so it takes any value as given.
    for (const QString &statement : library::creatingStatements()) {
        if (statement.startsWith("CREATE TABLE Stocks"))
            statements.append(QString(statement).replace("ID integer NOT NULL PRIMARY KEY", "ID"));
    }
    statements += {"INSERT INTO Stocks (ID, StockTicker) VALUES (5, 'FIVE')",
                   "INSERT INTO Stocks (ID, StockTicker) VALUES ('abc', 'TEXT')",
                   "INSERT INTO Stocks (ID, StockTicker) VALUES (NULL, 'NONE')",
                   "INSERT INTO Stocks (ID, StockTicker) VALUES (6.5, 'HALF')"};
    execAll(db, statements);

    const qint64 id = addStudy("NEW");
    // The highest whole part among the numbers is 6. SQLite sorts text above numbers, so a plain
    // maximum would give 'abc'; and without a key it numbers no rows itself, so the ID has to come
    // from the library code.
    EXPECT_GT(id, 6);
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT StockTicker FROM Stocks WHERE ID = %1").arg(id)), QStringList{"NEW"});
}

TEST_F(LibraryRecords, ALibraryFromBeforeTheWebsiteColumnImports)
{
    const QString path = dir.filePath("older.rsd");
    QSqlDatabase older = openTestDatabase(path, "records-older");
    // Tables as an older program made them, without the website column, so the import cannot ask
    // for it by name.
    execAll(older, olderLibraryTables());
    QSqlQuery insert(older);
    insert.prepare("INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (4, 'OLD', ?)");
    insert.addBindValue(studyText("OLD", "Old Corp"));
    ASSERT_TRUE(insert.exec());
    insert = QSqlQuery();
    older = QSqlDatabase();
    closeTestDatabase("records-older");
    const auto result = library::importStudies(db, path);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The study had ID 4 there and gets the next free one here. The missing website is stored as
    // NULL.
    EXPECT_EQ(rowsOf(db, "SELECT ID, StockTicker, website FROM Stocks"), QStringList{"1|OLD|NULL"});
    EXPECT_EQ(rowsOf(db, "SELECT SSG FROM Stocks"), QStringList{studyText("OLD", "Old Corp")});
}

TEST_F(LibraryRecords, AnImportCutShortLeavesTheLibraryAsItWas)
{
    addStudy("KEEP");
    QTemporaryDir other;
    QSqlDatabase source = openTestDatabase(other.filePath("five.rsd"), "records-source");
    ASSERT_TRUE(library::createTables(source, nullptr));
    // Five rows, so a failure can be placed at each one in turn.
    for (int n = 1; n <= 5; ++n)
        ASSERT_TRUE(library::insertStudyText(source, studyText(QStringLiteral("T%1").arg(n), "Five")).ok);
    source = QSqlDatabase();
    closeTestDatabase("records-source");

    for (int failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(failing);
        // The n-th row copied fails, as if the program stopped there.
        execAll(db,
                {QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON Stocks WHEN (SELECT COUNT(*) FROM Stocks) >= %1 "
                                "BEGIN SELECT RAISE(ABORT, 'stopped'); END")
                     .arg(failing)});
        // The library already holds KEEP. With failing at 1 the very first copied row is stopped;
        // at 5 four rows go in and the fifth fails, and those four must go again.
        const QByteArray before = checksum(db);
        const auto result = library::importStudies(db, other.filePath("five.rsd"));
        EXPECT_FALSE(result.ok);
        // The reason the database gave is passed on in the message.
        EXPECT_TRUE(result.message.contains("stopped")) << result.message.toStdString();
        EXPECT_EQ(checksum(db), before);
        expectNoOpenTransaction();
        execAll(db, {"DROP TRIGGER cut"});
    }
    // With the trigger gone the same file imports whole: five studies beside KEEP, so the failed
    // attempts left nothing in the way.
    const auto whole = library::importStudies(db, other.filePath("five.rsd"));
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Stocks"), QStringList{"6"});
}

TEST_F(LibraryRecords, AnExportThatFailsKeepsTheFileThatWasThere)
{
    const qint64 id = addStudy("NWI");
    const QString file = dir.filePath("kept.rsd");
    writeFile(file, "an older export");
    // The folder does not exist, so the export fails before it can write anything, and it has to
    // say why.
    const auto intoMissingFolder = library::exportStudies(db, dir.filePath("no/such/folder/x.rsd"), {id});
    EXPECT_FALSE(intoMissingFolder.ok);
    EXPECT_FALSE(intoMissingFolder.message.isEmpty());
    // Takes the table away under its name, so reading the studies fails while the target folder
    // can be written.
    execAll(db, {"ALTER TABLE Stocks RENAME TO Gone"});
    const auto failed = library::exportStudies(db, file, {id});
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(readFile(file), "an older export");
    // Hidden files are listed as well, because an unfinished export has a name that starts with a
    // dot. None may remain.
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, QStringList({"StockLibrary.rsd", "kept.rsd"}));
}

TEST_F(LibraryRecords, AnExportFromADamagedLibraryKeepsEveryStudyItCanRead)
{
    // Studies long enough to run on over pages of their own; the chain of CCC's is broken.
    for (const char *letter : {"a", "b", "c", "d"})
        execAll(db, {QStringLiteral("INSERT INTO Stocks (StockTicker, SSG) VALUES ('%1', "
                                    "replace(hex(zeroblob(6000)), '0', '%2'))")
                         .arg(QString::fromLatin1(letter).toUpper().repeated(3), QLatin1String(letter))});
    // hex(zeroblob(6000)) is 12,000 zeros, each replaced by the study's letter, so a study fills
    // several pages and its pages can be recognised by their content.
    const QString path = dir.filePath("StockLibrary.rsd");
    // The file is edited as raw bytes, so the connection is closed first and nothing of it stays
    // in a cache.
    db = QSqlDatabase();
    closeTestDatabase("records-test");
    QByteArray bytes = readFile(path);
    const qsizetype page = 4096;
    // Goes through the file page by page, leaving out the first. A page SQLite uses to continue a
    // long value starts with four bytes naming the next such page, and the value follows from
    // there.
    for (qsizetype at = page; at + page <= bytes.size(); at += page) {
        if (bytes.mid(at + 4, 96) == QByteArray(96, 'c')) {
            // The page now points to one that does not exist. CCC's text breaks off at this place,
            // and the other studies are untouched.
            bytes.replace(at, 4, QByteArray(4, '\xff'));
            break;
        }
    }
    writeFile(path, bytes);
    // Opened under the fixture's own connection name, so TearDown closes it as usual.
    db = openTestDatabase(path, "records-test");
    const QString before = fileChecksum(path);

    const QString file = dir.filePath("rescued.rsd");
    const auto exported = library::exportStudies(db, file, {4, 3, 2, 1});
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    // The export counts as done although one study is missing; the caller learns of the loss from
    // leftOut and the message.
    EXPECT_EQ(exported.rows, 3);
    EXPECT_EQ(exported.leftOut, 1);
    EXPECT_TRUE(exported.message.startsWith("3 of 4 studies exported. 1 could not be read"))
        << exported.message.toStdString();
    QSqlDatabase out = openTestDatabase(file, "records-out");
    // The three readable studies are numbered 1 to 3 in the order asked, with no gap for CCC, and
    // their texts have the full length.
    EXPECT_EQ(rowsOf(out, "SELECT ID, StockTicker, length(SSG) FROM Stocks"),
              QStringList({"1|DDD|12000", "2|BBB|12000", "3|AAA|12000"}));
    out = QSqlDatabase();
    closeTestDatabase("records-out");
    EXPECT_EQ(fileChecksum(path), before) << "the damaged library is only read";
}

TEST_F(LibraryRecords, AnExportClearsWhatKilledExportsInItsFolderLeftBehind)
{
    const qint64 id = addStudy("NWI");
    const QString target = dir.filePath("out.rsd");
    // The target exists already, so this export also has to replace a file.
    writeFile(target, "an older export");
    // Parts of exports to this name and to others.
    const QStringList stale = {".out.rsd.0f3c2a9e-1b2d-4c5e-8f90-a1b2c3d4e5f6.part",
                               ".out.rsd.0f3c2a9e-1b2d-4c5e-8f90-a1b2c3d4e5f6.part-journal",
                               ".out.rsd.77777777-8888-4999-aaaa-bbbbbbbbbbbb.part",
                               ".other.rsd.0f3c2a9e-1b2d-4c5e-8f90-a1b2c3d4e5f6.part",
                               ".Club export.rsd.12345678-9abc-4def-8123-456789abcdef.part-journal"};
    // Beside them, files that only look alike: the user's own files.
    const QStringList kept = {"out.rsd.part", ".out.rsd.notes", ".out.rsd.draft.part",
                              ".out.rsd.0f3c2a9e-1b2d-4c5e-8f90-a1b2c3d4e5f6.part.bak",
                              "x.out.rsd.0f3c2a9e-1b2d-4c5e-8f90-a1b2c3d4e5f6.part"};
    // Each file holds its own name, so the check further down can tell that a kept file was not
    // rewritten.
    for (const QString &name : stale + kept)
        writeFile(dir.filePath(name), name.toUtf8());

    const auto result = library::exportStudies(db, target, {id});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // A leftover part is a dot, the export's name, a UUID and ".part", with "-journal" allowed
    // after it. The kept names each miss one of these: no dot in front, no UUID, or something
    // added before or after.
    QStringList expected = kept + QStringList{"StockLibrary.rsd", "out.rsd"};
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected) << "the stale parts and this export's own part are gone";
    for (const QString &name : kept)
        EXPECT_EQ(readFile(dir.filePath(name)), name.toUtf8()) << name.toStdString();
    // Clearing the folder must not cost the export itself, so the new file is opened and read.
    QSqlDatabase out = openTestDatabase(target, "records-out");
    EXPECT_EQ(rowsOf(out, "SELECT StockTicker FROM Stocks"), QStringList{"NWI"});
    out = QSqlDatabase();
    closeTestDatabase("records-out");
}
