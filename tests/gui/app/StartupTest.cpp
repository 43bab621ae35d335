/*
 * Starts the application on a home folder prepared for each case and checks what it opens,
 * creates, says and leaves on disk, then does the same for keyring secrets, for closing the
 * library window and for the database error box. The usual order is a FreshApp, then files written
 * under its home, then App->Event_Open(), which reads them. Answers to questions must be queued in
 * app.prompts before that call, and resetApplicationState() allows another start on the same home.
 * The database helpers use connections of their own, apart from the application's, and close them
 * before they return.
 */
#include "AppState.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "ReadOnlyFolder.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "library/LibraryDatabase.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Returns the names sorted, so that a whole list can be compared. The sort is case-sensitive and
// puts capitals first, which is why iListOrder comes after Version in the expected lists.
QStringList tablesOf(const QString &path)
{
    QSqlDatabase db = openTestDatabase(path, "startup-inspect");
    QStringList tables = db.tables();
    tables.sort();
    // The handle is emptied before the connection is closed by name, because Qt expects no
    // QSqlDatabase copy to be left when a connection is removed. The result was copied into tables
    // beforehand.
    db = QSqlDatabase();
    closeTestDatabase("startup-inspect");
    return tables;
}

// Each row comes back as one string with its columns joined by '|', such as "3|NWI". It shares its
// connection name with tablesOf, so neither may be called while the other has the connection open.
QStringList rowsIn(const QString &path, const QString &sql)
{
    QSqlDatabase db = openTestDatabase(path, "startup-inspect");
    const QStringList rows = rowsOf(db, sql);
    db = QSqlDatabase();
    closeTestDatabase("startup-inspect");
    return rows;
}

// SQLite creates a missing file but not a missing folder, so the folder is made first. A database
// that already exists is kept and the statements run on it, which is how a test adds a row between
// two starts.
void makeDatabase(const QString &path, const QStringList &statements)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = openTestDatabase(path, "startup-make");
    execAll(db, statements);
    db = QSqlDatabase();
    closeTestDatabase("startup-make");
}

// Reads the first column of the model from top to bottom, so the result shows the order of the
// rows as well as their number.
QStringList listed(QTreeView *list)
{
    QStringList rows;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        rows.append(list->model()->index(i, 0).data().toString());
    return rows;
}

} // namespace

TEST(Startup, FirstRunCreatesBothDatabasesAndOpensTheLibraryWindow)
{
    FreshApp app;
    App->Event_Open();

    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(App->settings().eColor, kDefaultEpsColor);
    EXPECT_EQ(App->settings().pColor, kDefaultPretaxColor);
    EXPECT_EQ(App->settings().dblocation, "Default");
    EXPECT_EQ(App->settings().CARcolor, 0u);
    // There is no window-size file on a first run, and a width of 0 is how the application reports
    // that.
    EXPECT_EQ(App->rememberedWindowSize().width, 0);

    EXPECT_EQ(QFileInfo(paths::defaultLibraryFile()).absolutePath(), app.home.file("Documents"));
    EXPECT_EQ(tablesOf(paths::defaultLibraryFile()), QStringList({"InvestList", "Investments", "ListOrder",
                                                                  "PortfolioList", "Stocks", "Version", "iListOrder"}));
    EXPECT_EQ(App->stockCount(), 0);

    const QString symbolsFile = app.home.file(".local/share/Merivane 4/StockSymbols.rsd");
    ASSERT_TRUE(QFileInfo::exists(symbolsFile));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT * FROM Version"), QStringList({"2026.1"}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT * FROM SymbolsList"),
              QStringList({"ABC|O''Neil Co", "MSFT|Microsoft Corporation", "BRK.A|Berkshire Hathaway, Inc."}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM VEXOSymbolsList"), QStringList({"2"}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM Industries"), QStringList({"2"}));

    ASSERT_TRUE(App->libraryWindow());
    EXPECT_TRUE(App->libraryWindow()->isVisible());
    EXPECT_EQ(libraryForm::sourceList(App->libraryWindow())
                  ->List(libraryForm::sourceList(App->libraryWindow())->SelectedIndex()),
              "Stock Library");
    EXPECT_TRUE(App->quitOnLastWindowClosed());
    EXPECT_FALSE(App->quitRequested());
}

// The symbols database of the first start already has the shipped version. The row added between
// the starts survives only if the second start leaves the lists alone instead of building them
// again.
TEST(Startup, SecondRunOnlyConnectsTheSymbolsDatabase)
{
    FreshApp app;
    App->Event_Open();
    const QString symbolsFile = paths::symbolsDatabaseFile();
    makeDatabase(symbolsFile, {"INSERT INTO SymbolsList VALUES ('MINE', 'Kept')"});
    // Clears the application but not the home folder, so the next Event_Open() finds the files of
    // the first start, as a second run would.
    resetApplicationState();

    App->Event_Open();
    EXPECT_TRUE(rowsIn(symbolsFile, "SELECT * FROM SymbolsList WHERE StockSymbol='MINE'").size() == 1);
}

// The stored version 2020.1 differs from the shipped 2026.1, so the lists are replaced: the OLD
// row is gone, and VEXOSymbolsList, which this file never had, now exists with its 2 rows.
TEST(Startup, ChangedShippedVersionRebuildsTheSymbolLists)
{
    FreshApp app;
    const QString symbolsFile = paths::symbolsDatabaseFile();
    makeDatabase(symbolsFile, {"CREATE TABLE Version (VersionNum varchar)", "INSERT INTO Version VALUES ('2020.1')",
                               "CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)",
                               "INSERT INTO SymbolsList VALUES ('OLD', 'Gone Inc')"});
    App->Event_Open();
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT * FROM Version"), QStringList({"2026.1"}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM SymbolsList WHERE StockSymbol='OLD'"), QStringList({"0"}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM VEXOSymbolsList"), QStringList({"2"}));
}

// The start must bring an older library up to date in place and without a message. The missing
// column and tables are added, giving 7 tables in all, while the studies keep their IDs 3 and 8.
TEST(Startup, OlderLibraryIsExtendedAndListed)
{
    FreshApp app;
    makeDatabase(
        paths::defaultLibraryFile(),
        olderLibraryTables() +
            QStringList{"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (3, 'NWI', 'Northwind Instruments Inc')",
                        "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (8, 'KSW', 'Kestrel Software Ltd')",
                        "INSERT INTO PortfolioList VALUES (5, 'Growth', '8,,3,')"});
    App->Event_Open();

    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(App->stockCount(), 2);
    EXPECT_TRUE(App->CheckForField("Stocks", "WEBSITE"));
    EXPECT_EQ(rowsIn(paths::defaultLibraryFile(), "SELECT ID, StockTicker FROM Stocks ORDER BY ID"),
              QStringList({"3|NWI", "8|KSW"}));
    EXPECT_EQ(tablesOf(paths::defaultLibraryFile()).size(), 7);

    ASSERT_TRUE(App->libraryWindow());
    EXPECT_EQ(listed(libraryForm::stockList(App->libraryWindow())), QStringList({"KSW", "NWI"})); // in ticker order
    ASSERT_EQ(libraryForm::sourceList(App->libraryWindow())->ListCount(), 2);
    // The portfolio's list is "8,,3,", with an empty entry and a comma at the end. Both must be
    // passed over, leaving studies 8 and 3, which appear as KSW and NWI.
    libraryForm::sourceList(App->libraryWindow())->setSelectedIndex(1);
    EXPECT_EQ(listed(libraryForm::stockList(App->libraryWindow())), QStringList({"KSW", "NWI"}));
}

// The repair nothing in the program runs, on the databases the program opened: the symbols get the
// Berkshire share class they lack, a library an export wrote is rebuilt in the library's own
// layout, and a failure of either is told with its file.
TEST(Startup, TheRepairNothingRunsRebuildsAnExportedLibraryAndTellsItsFailures)
{
    FreshApp app;
    // The date columns are declared as date here, and that is what tells this layout from the
    // library's own. The first statement is used again below as exported[0], so the Stocks table
    // has to stay first.
    const QStringList exported = {
        "CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate date, "
        "Price varchar, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
        "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)",
        "CREATE TABLE PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
        "CREATE TABLE Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares "
        "varchar, Cost varchar, Price varchar, PriceDate date, SSGid varchar)",
        "CREATE TABLE InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
        "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate) VALUES (3, 'NWI', 'Northwind Instruments Inc', "
        "'3/31/2024')",
        "INSERT INTO Investments VALUES (5, 'NWI', 'Northwind Instruments Inc', '100', '12.5', '14', '7/1/2024', '3')"};
    makeDatabase(paths::defaultLibraryFile(), exported);
    App->Event_Open();
    ASSERT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    // Asks SQLite for the declared type of a column: "date" means the exported layout and
    // "varchar" the library's own. A column that does not exist gives an empty list, which fails
    // either comparison.
    const auto typeOf = [](const char *table, const char *column) {
        return rowsOf(App->libraryDb(), QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name='%2'")
                                            .arg(QLatin1String(table), QLatin1String(column)));
    };
    // The start itself must leave the exported layout as it is; otherwise the change seen after
    // UpdateSymbols() would prove nothing.
    ASSERT_EQ(typeOf("Stocks", "UpdateDate"), QStringList{"date"});

    // LIKE ignores the case of ASCII letters in SQLite, so the pattern covers both spellings. With
    // brk.b present in small letters, the repair must add BRK.A only and must not add a second B
    // share.
    execAll(App->symbolsDb(), {"DELETE FROM SymbolsList WHERE StockSymbol LIKE 'BRK.%'",
                               "INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES ('brk.b', 'Berkshire')"});
    App->UpdateSymbols();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(rowsOf(App->symbolsDb(),
                     "SELECT StockSymbol, CompanyName FROM SymbolsList WHERE StockSymbol LIKE 'BRK.%' ORDER BY 1"),
              QStringList({"BRK.A|Berkshire Hathaway, Inc.", "brk.b|Berkshire"}));
    EXPECT_EQ(typeOf("Stocks", "UpdateDate"), QStringList{"varchar"});
    EXPECT_EQ(typeOf("Investments", "PriceDate"), QStringList{"varchar"});
    EXPECT_EQ(rowsOf(App->libraryDb(), "SELECT ID, StockTicker, UpdateDate FROM Stocks"),
              QStringList{"3|NWI|3/31/2024"});
    // The rebuilt table keeps the investment's ID 5 and its reference to study 3, so the links
    // between the tables survive the copying.
    EXPECT_EQ(rowsOf(App->libraryDb(), "SELECT ID, SSGid FROM Investments"), QStringList{"5|3"});

    // A conversion that fails is told, naming the library, and leaves it as it was.
    execAll(App->libraryDb(),
            {"ALTER TABLE Stocks RENAME TO Converted", exported[0], "INSERT INTO Stocks SELECT * FROM Converted",
             "DROP TABLE Converted", "CREATE TABLE temp_table (leftover varchar)"});
    // Stocks was put back into the exported layout by renaming, creating and copying it, and the
    // leftover temp_table is what makes the conversion fail this time.
    App->UpdateSymbols();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Database Error: ")) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[0].endsWith(QDir::toNativeSeparators(paths::defaultLibraryFile())))
        << app.prompts.messages[0].toStdString();
    EXPECT_EQ(typeOf("Stocks", "UpdateDate"), QStringList{"date"});

    // A symbol list that takes no row is told, naming the symbols database, and the library waits.
    execAll(App->libraryDb(), {"DROP TABLE temp_table"});
    // BRK.A is removed so that the repair has a row to insert, and the trigger refuses it. With
    // temp_table gone the library could be converted again, so the type still being date at the
    // end shows that the conversion was not reached.
    execAll(App->symbolsDb(), {"DELETE FROM SymbolsList WHERE StockSymbol = 'BRK.A'",
                               "CREATE TRIGGER refused BEFORE INSERT ON SymbolsList BEGIN SELECT RAISE(ABORT, "
                               "'refused'); END"});
    App->UpdateSymbols();
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[1].contains("refused")) << app.prompts.messages[1].toStdString();
    EXPECT_TRUE(app.prompts.messages[1].endsWith(QDir::toNativeSeparators(paths::symbolsDatabaseFile())))
        << app.prompts.messages[1].toStdString();
    EXPECT_EQ(typeOf("Stocks", "UpdateDate"), QStringList{"date"});
}

TEST(Startup, StoredLibraryLocation)
{
    struct Case {
        const char *what;
        QString file; // the library the settings name, relative to home
        bool exists;
        // Looked at only when the file itself is missing; it separates a vanished file in an
        // existing folder from a path that leads nowhere.
        bool folderExists;
        QString message;  // expected message, empty for none
        QString usedFile; // where the library ends up, relative to home
    } cases[] = {
        {"chosen file used", "Libraries/Club.rsd", true, true, "", "Libraries/Club.rsd"},
        {"chosen file gone: not made again, empty", "Libraries/New.rsd", false, true,
         "Database not found, using default location", "Documents/StockLibrary.rsd"},
        {"reference leading nowhere", "Gone/Away/Lib.rsd", false, false, "Database not found, using default location",
         "Documents/StockLibrary.rsd"},
    };
    for (const auto &c : cases) {
        FreshApp app;
        const QString chosen = app.home.file(c.file);
        if (c.exists)
            makeDatabase(chosen, library::creatingStatements() +
                                     QStringList{"INSERT INTO Stocks (StockTicker) VALUES ('CLUB')"});
        else if (c.folderExists)
            QDir().mkpath(QFileInfo(chosen).absolutePath());
        // The settings are 24 lines joined by CR LF. Index 19, counted from 0, holds the library's
        // reference, and the rest stay empty.
        QStringList lines(24);
        lines[19] = paths::fileReference(chosen);
        writeFile(paths::settingsFile(), lines.join("\r\n").toUtf8());

        App->Event_Open();
        EXPECT_EQ(app.prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        EXPECT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(app.home.file(c.usedFile))) << c.what;
        // Opening the default library instead does not replace the stored choice, so a file that
        // comes back can be found at the next start.
        EXPECT_EQ(App->settings().dblocation, paths::fileReference(chosen)) << c.what;
        // The 1 is the CLUB row put into the chosen library, and the 0 shows that a new and empty
        // default library is in use.
        EXPECT_EQ(App->stockCount(), c.exists ? 1 : 0) << c.what;
        EXPECT_TRUE(App->libraryWindow()) << c.what;
        EXPECT_EQ(QFileInfo::exists(chosen), c.exists) << c.what;
    }
}

TEST(Startup, ChosenFileThatIsNoLibraryIsReportedAndTheDefaultOpens)
{
    struct Case {
        const char *what;
        // Puts something other than a stock library at the chosen path. The text in says is the
        // part of the message that must give the reason for that case.
        std::function<void(const QString &)> make;
        QString says;
    } cases[] = {
        {"a folder", [](const QString &path) { QDir().mkpath(path); }, "folder"},
        {"a text file",
         [](const QString &path) { writeFile(path, QByteArray("Ticker,Name\r\nNWI,Northwind\r\n").repeated(200)); },
         "file is not a database"},
        {"another program's database",
         [](const QString &path) { makeDatabase(path, {"CREATE TABLE Pictures (ID integer)"}); }, "no Stocks table"},
        {"a database whose Stocks table is another program's",
         [](const QString &path) {
             // The table has the right name but foreign columns, so a check for the name Stocks
             // alone would accept this file.
             makeDatabase(path,
                          {"CREATE TABLE Stocks (ID integer, foo varchar)", "INSERT INTO Stocks VALUES (1, 'bar')"});
         },
         "not a stock library"},
    };
    for (const auto &c : cases) {
        FreshApp app;
        const QString chosen = app.home.file("Other/photos.rsd");
        QDir().mkpath(app.home.file("Other"));
        c.make(chosen);
        // One case makes a folder, which has no bytes to compare, so only ordinary files are read
        // here and again after the start.
        const QByteArray before = QFileInfo(chosen).isFile() ? readFile(chosen) : QByteArray();
        QStringList lines(24);
        lines[19] = paths::fileReference(chosen);
        writeFile(paths::settingsFile(), lines.join("\r\n").toUtf8());

        App->Event_Open();
        ASSERT_EQ(app.prompts.messages.size(), 1) << c.what;
        const QString message = app.prompts.messages[0];
        EXPECT_TRUE(message.startsWith("Database Error: ")) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.says)) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(chosen))) << c.what;
        EXPECT_TRUE(message.contains("default library")) << c.what;
        EXPECT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(paths::defaultLibraryFile())) << c.what;
        EXPECT_TRUE(App->libraryWindow()) << c.what;
        EXPECT_FALSE(App->quitRequested()) << c.what;
        EXPECT_EQ(App->settings().dblocation, paths::fileReference(chosen))
            << c.what << ": the choice stays for the user to change";
        if (QFileInfo(chosen).isFile()) {
            EXPECT_EQ(readFile(chosen), before) << c.what << ": left as it was";
        }
    }
}

// The 8192 equal bytes contain no SQLite header. As this is the default library itself there is
// nothing to fall back on, so the start gives one message, asks to quit and makes no library
// window.
TEST(Startup, DamagedLibraryFileIsReportedAndTheProgramQuits)
{
    FreshApp app;
    writeFile(paths::defaultLibraryFile(), QByteArray(8192, '\x07'));
    App->Event_Open();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Database Error: "));
    EXPECT_TRUE(app.prompts.messages[0].contains(QDir::toNativeSeparators(paths::defaultLibraryFile())))
        << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(App->quitRequested());
    EXPECT_FALSE(App->libraryWindow());

    // With no event loop running the request is only recorded: a later modal loop still waits.
    QEventLoop dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.exit(7); });
    // A thread that has already been told to quit makes exec() return -1 at once. Getting 7 back
    // shows that the loop really ran until the timer ended it.
    EXPECT_EQ(dialog.exec(), 7);
}

TEST(Startup, DamagedSymbolsDatabaseIsKeptAsideAndBuiltAgain)
{
    FreshApp app;
    // Without a library the start would also say that the default one was not found, because a
    // symbols database is a sign of an earlier run. That second message would break the count of
    // one below.
    makeDatabase(paths::defaultLibraryFile(), library::creatingStatements()); // as the earlier run left it
    const QString symbolsFile = paths::symbolsDatabaseFile();
    const QByteArray damaged[] = {QByteArray(4096, '\x07'), QByteArray("not a database at all\n").repeated(300)};
    // The first damaged file gets the plain name and the second a number, so that one kept file
    // does not replace another. The check after the loop reads the first again to prove it.
    const char *keptAs[] = {"StockSymbols damaged.rsd", "StockSymbols damaged 2.rsd"};
    for (int run = 0; run < 2; ++run) {
        resetApplicationState();
        app.prompts.messages.clear();
        // In the second turn this overwrites the database that the first turn built again, so each
        // turn starts from a damaged file of a different kind.
        writeFile(symbolsFile, damaged[run]);
        App->Event_Open();

        ASSERT_EQ(app.prompts.messages.size(), 1) << run << ": " << app.prompts.messages.join(u'|').toStdString();
        const QString aside = QFileInfo(symbolsFile).absolutePath() + u'/' + keptAs[run];
        EXPECT_TRUE(app.prompts.messages[0].contains(QDir::toNativeSeparators(symbolsFile))) << run;
        EXPECT_TRUE(app.prompts.messages[0].contains(QDir::toNativeSeparators(aside)))
            << app.prompts.messages[0].toStdString();
        EXPECT_EQ(readFile(aside), damaged[run]) << "the damaged file is kept";
        EXPECT_EQ(rowsIn(symbolsFile, "SELECT * FROM Version"), QStringList({"2026.1"}));
        EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM SymbolsList"), QStringList({"3"}));
        EXPECT_FALSE(App->quitRequested());
        EXPECT_TRUE(App->libraryWindow());
    }
    EXPECT_EQ(readFile(QFileInfo(symbolsFile).absolutePath() + "/StockSymbols damaged.rsd"), damaged[0]);

    // Built again, it opens without a word at the next start.
    resetApplicationState();
    app.prompts.messages.clear();
    App->Event_Open();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// An older library would normally be extended at the start, but this one cannot be written. It
// must still open and list its study, with a single message that gives both the state and the
// consequence.
TEST(Startup, ReadOnlyOlderLibraryOpensForReading)
{
    FreshApp app;
    const QString file = paths::defaultLibraryFile();
    makeDatabase(
        file,
        olderLibraryTables() +
            QStringList{"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (3, 'NWI', 'Northwind Instruments Inc')"});
    // A write version above 2 in the header makes SQLite open the file for reading only, for
    // every user, root too.
    QByteArray bytes = readFile(file);
    // Offset 18 of the SQLite header is the write version. The read version in the byte after it
    // is left alone, so the file can still be read.
    bytes[18] = 3;
    writeFile(file, bytes);

    App->Event_Open();
    ASSERT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(app.prompts.messages[0].contains("read-only")) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[0].contains("cannot be extended"));
    EXPECT_TRUE(app.prompts.messages[0].contains(QDir::toNativeSeparators(file)));
    EXPECT_FALSE(App->quitRequested());
    EXPECT_TRUE(App->libraryReadOnly());
    EXPECT_EQ(App->stockCount(), 1);
    ASSERT_TRUE(App->libraryWindow());
    EXPECT_EQ(listed(libraryForm::stockList(App->libraryWindow())), QStringList({"NWI"}));

    // Closing does not try to compact it; the file stays as it was.
    App->libraryWindow()->close();
    // The count is still 1, so closing added no complaint about a compaction that could not be
    // done.
    EXPECT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(readFile(file), bytes);
}

namespace {

// A library of `count` studies, each long enough to fill pages of its own.
void makeLibrary(const QString &path, int count, const QStringList &first = {})
{
    QStringList statements = first + library::creatingStatements();
    // Study i gets the ticker T followed by i and 3000 equal letters as its text. The letter moves
    // on with i % 26, so study 1 has b and study 26 has a.
    for (int i = 1; i <= count; ++i)
        statements.append(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('T%1', 'Company %1', "
                                         "'%2')")
                              .arg(i)
                              .arg(QString(3000, QChar(u'a' + i % 26))));
    makeDatabase(path, statements);
}

// A library whose fifth page is noise: SQLite opens it, its quick check finds the damage.
void makeDamagedLibrary(const QString &path)
{
    makeLibrary(path, 100);
    QByteArray bytes = readFile(path);
    QRandomGenerator random(5);
    // With pages of 4096 bytes this covers offsets 16,384 to 20,479. The first page, with the
    // header and the schema, stays whole, so the file can still be opened. The fixed seed makes
    // the damage the same on every run.
    for (qsizetype i = 4 * 4096; i < 5 * 4096; ++i)
        bytes[i] = char(random.bounded(256));
    writeFile(path, bytes);
}

// Every ordinary file under the folders, with its checksum.
QMap<QString, QString> filesIn(const QString &home, const QStringList &folders)
{
    // The map is ordered by path, so two snapshots can be compared entry by entry. A journal or
    // -wal file that SQLite left behind would show as an extra entry.
    QMap<QString, QString> files;
    for (const QString &folder : folders) {
        const QDir dir(home + u'/' + folder);
        // QDir::Files without QDir::System leaves out pipes, so the checksum never tries to read
        // one. A folder that does not exist yields no names, which lets the cases do without some
        // of the folders.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            files.insert(folder + u'/' + name, fileChecksum(dir.filePath(name)));
    }
    return files;
}

// Turns a snapshot into one line per file with the first 12 characters of its checksum, so that a
// failed comparison prints something readable.
QString shown(const QMap<QString, QString> &files)
{
    QStringList lines;
    for (auto it = files.begin(); it != files.end(); ++it)
        lines.append(it.key() + u' ' + it.value().left(12));
    return lines.join(u'\n');
}

} // namespace

// Each case prepares the libraries, takes a snapshot, adds a lock or a write restriction if it
// needs one, and starts. It then checks the one text shown, the library in use, the number of
// studies and whether the files are as they were.
TEST(Startup, LibraryLocationsAndStates)
{
    const QString defaultLibrary = "Documents/StockLibrary.rsd";
    struct Case {
        const char *what;
        QString chosen;                       // the settings' library, empty for the default
        std::function<void(TempHome &)> make; // the libraries as they are found
        QString unwritable;                   // a folder that takes no new file, a file no change, or empty
        QString answer;                       // to the question a damaged library asks
        QStringList says;                     // in the one message or question shown
        QString inUse;                        // the library file in use afterwards
        bool readOnly;                        // opened for reading only
        // A negative value leaves the number unchecked, as for the damaged libraries, where the
        // noise may have hit any of the studies.
        qint64 stocks;                        // studies listed
        bool agreed;                          // the files may change: empty, or the user said yes
    };
    // Makes a default library of 2 studies before the case's own set-up, so that finding 2 studies
    // afterwards shows the fallback opened that library and not a new, empty one. The function is
    // captured by value because the returned lambda outlives this call.
    const auto withDefault = [defaultLibrary](std::function<void(TempHome &)> more) {
        return [defaultLibrary, more](TempHome &home) {
            makeLibrary(home.file(defaultLibrary), 2);
            more(home);
        };
    };
    const auto damaged = [defaultLibrary](TempHome &home) { makeDamagedLibrary(home.file(defaultLibrary)); };
    const Case cases[] = {
        {"a chosen library whose file has gone",
         "Other/moved-away.rsd",
         withDefault([](TempHome &home) { QDir().mkpath(home.file("Other")); }),
         "",
         "",
         {"Database not found, using default location"},
         defaultLibrary,
         false,
         2,
         false},
        {"a chosen place in a folder that takes no file",
         "Locked/newlib.rsd",
         withDefault([](TempHome &home) { QDir().mkpath(home.file("Locked")); }),
         "Locked",
         "",
         {"Database not found, using default location"},
         defaultLibrary,
         false,
         2,
         false},
        {"a WAL library in a read-only folder",
         "",
         [defaultLibrary](TempHome &home) { makeLibrary(home.file(defaultLibrary), 3, {"PRAGMA journal_mode = WAL"}); },
         "Documents",
         "",
         {"read-only", "reading only", "StockLibrary.rsd"},
         defaultLibrary,
         true,
         3,
         false},
        {"a read-only library file in a folder that takes files",
         "",
         [defaultLibrary](TempHome &home) { makeLibrary(home.file(defaultLibrary), 2); },
         defaultLibrary,
         "",
         {"read-only", "reading only", "StockLibrary.rsd"},
         defaultLibrary,
         true,
         2,
         false},
        {"a damaged library kept for reading",
         "",
         damaged,
         "",
         "Read Only",
         {"damaged", "Export Database...", "StockLibrary.rsd", "reading only"},
         defaultLibrary,
         true,
         -1,
         false},
        {"a damaged library the user lets change",
         "",
         damaged,
         "",
         "Allow Changes",
         {"damaged"},
         defaultLibrary,
         false,
         -1,
         true},
        {"an empty default library file",
         "",
         [defaultLibrary](TempHome &home) { writeFile(home.file(defaultLibrary), QByteArray()); },
         "",
         "",
         {},
         defaultLibrary,
         false,
         0,
         true},
        {"a chosen library another program holds locked",
         "Other/busy.rsd",
         withDefault([](TempHome &home) { makeLibrary(home.file("Other/busy.rsd"), 1); }),
         "",
         "",
         {"Database Error: 5", "database is locked", "Another program is using this library", "default library"},
         defaultLibrary,
         false,
         2,
         false},
        {"a chosen pipe",
         "Other/pipe.rsd",
         withDefault([](TempHome &home) {
             QDir().mkpath(home.file("Other"));
             ASSERT_EQ(mkfifo(QFile::encodeName(home.file("Other/pipe.rsd")).constData(), 0600), 0);
         }),
         "",
         "",
         {"not an ordinary file", "default library"},
         defaultLibrary,
         false,
         2,
         false},
    };
    for (const auto &c : cases) {
        FreshApp app;
        c.make(app.home);
        if (!c.chosen.isEmpty()) {
            QStringList lines(24);
            lines[19] = paths::fileReference(app.home.file(c.chosen));
            writeFile(paths::settingsFile(), lines.join("\r\n").toUtf8());
        }
        const QStringList folders = {"Documents", "Other", "Locked"};
        // Taken when the set-up is complete, so a difference found after the start can only have
        // come from what happened since.
        const QMap<QString, QString> before = filesIn(app.home.path(), folders);
        // The wording of a case's name steers the set-up: "damaged" adds this check and "locked"
        // adds the second connection below. A case renamed without its word would quietly skip
        // that step.
        if (QString(c.what).contains("damaged")) {
            QSqlDatabase check = openTestDatabase(app.home.file(defaultLibrary), "startup-check");
            ASSERT_TRUE(library::damage(check)) << "the fixture is damaged";
            check = QSqlDatabase();
            closeTestDatabase("startup-check");
        }
        // Another program's connection, holding the file with a write lock.
        std::optional<QSqlDatabase> holder;
        if (QString(c.what).contains("locked")) {
            holder = openTestDatabase(app.home.file(c.chosen), "startup-holder");
            // An exclusive transaction keeps readers out as well as writers, so the start cannot
            // even look into the file and gets SQLite's code 5, busy.
            execAll(*holder, {"PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE"});
        }
        // Declared after app, so they are destroyed before it at the end of each turn, while the
        // home folder they refer to still exists.
        std::optional<ReadOnlyFolder> readOnlyFolder;
        std::optional<ReadOnlyFile> readOnlyFile;
        if (!c.unwritable.isEmpty()) {
            const QString place = app.home.file(c.unwritable);
            // The guard is chosen by what the place turns out to be, a folder or a file. Where the
            // place still takes writes, the case is recorded as failed and left out, because its
            // result would mean nothing.
            const bool denied = QFileInfo(place).isDir() ? readOnlyFolder.emplace(place).denied()
                                                         : readOnlyFile.emplace(place).denied();
            if (!denied) {
                ADD_FAILURE() << c.what << ": " << c.unwritable.toStdString() << " could not be made read-only here";
                continue;
            }
        }
        if (!c.answer.isEmpty())
            app.prompts.choices.enqueue(c.answer);

        App->Event_Open();
        // Known once the library's damage check is answered, which the window's start does not wait for.
        const bool readOnlyLibrary = App->libraryReadOnly();

        // A damaged library asks a question and the other cases show a message, so the two lists
        // are joined: exactly one text may appear in both together.
        const QStringList shownTexts = app.prompts.messages + app.prompts.questions;
        if (c.says.isEmpty()) {
            EXPECT_TRUE(shownTexts.isEmpty()) << c.what << ": " << shownTexts.join(u'|').toStdString();
        } else {
            ASSERT_EQ(shownTexts.size(), 1) << c.what << ": " << shownTexts.join(u'|').toStdString();
            for (const QString &part : c.says)
                EXPECT_TRUE(shownTexts[0].contains(part)) << c.what << ": no \"" << part.toStdString() << "\" in\n"
                                                          << shownTexts[0].toStdString();
        }
        // A question must be asked in exactly those cases that have an answer queued for it.
        EXPECT_EQ(app.prompts.questions.isEmpty(), c.answer.isEmpty()) << c.what;
        EXPECT_FALSE(App->quitRequested()) << c.what;
        ASSERT_TRUE(App->libraryWindow()) << c.what;
        EXPECT_EQ(QFileInfo(library::pathOf(App->libraryDb())), QFileInfo(app.home.file(c.inUse))) << c.what;
        EXPECT_EQ(readOnlyLibrary, c.readOnly) << c.what;
        if (c.stocks >= 0) {
            EXPECT_EQ(App->stockCount(), c.stocks) << c.what;
            EXPECT_EQ(listed(libraryForm::stockList(App->libraryWindow())).size(), c.stocks) << c.what;
        }
        if (!c.agreed) {
            EXPECT_EQ(shown(filesIn(app.home.path(), folders)), shown(before)) << c.what << ": no file written";
        }
        if (c.readOnly) {
            // Closing does not compact it either.
            App->libraryWindow()->close();
            EXPECT_EQ(shown(filesIn(app.home.path(), folders)), shown(before)) << c.what << ": closed";
        }
        if (holder) {
            *holder = QSqlDatabase();
            closeTestDatabase("startup-holder");
        }
    }
}

// The command reaches a damaged library before the application has dealt with the result of its
// check. It must bring up the question first, and as the answer is Read Only, the new portfolio is
// not written.
TEST(Startup, AWriteBeforeTheDamageCheckIsAnsweredWaitsForTheUsersAnswer)
{
    FreshApp app;
    const QString file = paths::defaultLibraryFile();
    makeDamagedLibrary(file);
    const QByteArray before = readFile(file);
    app.prompts.choices.enqueue("Read Only");

    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    // No event has been handled since the window showed: the check's answer has not been heard.
    chooseMenuItem(*App->libraryWindow(), "NewPortfolio");

    ASSERT_EQ(app.prompts.questions.size(), 1) << app.prompts.questions.join(u'|').toStdString();
    EXPECT_TRUE(app.prompts.questions[0].contains("damaged")) << app.prompts.questions[0].toStdString();
    EXPECT_TRUE(App->libraryReadOnly());
    EXPECT_EQ(readFile(file), before) << "nothing is written into the file the user keeps for reading";
}

// SQLite takes a file of no bytes as a new database without tables, so the start fills it with the
// same seven tables as on a first run instead of calling it damaged.
TEST(Startup, AnEmptyDefaultLibraryFileBecomesTheLibrary)
{
    FreshApp app;
    writeFile(paths::defaultLibraryFile(), QByteArray());
    App->Event_Open();
    EXPECT_EQ(tablesOf(paths::defaultLibraryFile()), QStringList({"InvestList", "Investments", "ListOrder",
                                                                  "PortfolioList", "Stocks", "Version", "iListOrder"}));
}

// Made again as at the first run, but said, since the user's studies seem gone.
TEST(Startup, AMissingDefaultLibraryAfterAnEarlierRunIsMadeAgainAndSaid)
{
    struct Case {
        const char *what;
        std::function<void()> earlierRun; // what the program left of one
    } cases[] = {
        {"a whole earlier run, its library moved away",
         [] {
             App->Event_Open();
             App->libraryWindow()->close();
             resetApplicationState();
             ASSERT_TRUE(QFile::rename(paths::defaultLibraryFile(), paths::defaultLibraryFile() + ".moved"));
         }},
        {"the settings file", [] { writeFile(paths::settingsFile(), QStringList(24).join("\r\n").toUtf8()); }},
        {"the window-size file", [] { writeFile(paths::windowSizeFile(), "1000\r\n700\r\n"); }},
        {"the symbols database alone",
         [] {
             // A full start makes the files, and those that would also point to an earlier run are
             // then removed, so the symbols database is the only trace left.
             App->Event_Open();
             resetApplicationState();
             for (const QString &file : {paths::defaultLibraryFile(), paths::settingsFile(), paths::windowSizeFile()})
                 QFile::remove(file);
             ASSERT_TRUE(QFileInfo::exists(paths::symbolsDatabaseFile()));
         }},
    };
    for (const auto &c : cases) {
        FreshApp app;
        c.earlierRun();
        // Drops whatever the earlier run itself had to say, so the single message counted below
        // belongs to the start being checked.
        app.prompts.messages.clear();

        App->Event_Open();
        ASSERT_EQ(app.prompts.messages.size(), 1) << c.what << ": " << app.prompts.messages.join(u'|').toStdString();
        const QString message = app.prompts.messages[0];
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(paths::defaultLibraryFile()))) << message.toStdString();
        EXPECT_TRUE(message.contains("not found")) << message.toStdString();
        EXPECT_TRUE(message.contains("new, empty")) << message.toStdString();
        EXPECT_EQ(tablesOf(paths::defaultLibraryFile()).size(), 7) << c.what;
        EXPECT_EQ(App->stockCount(), 0) << c.what;
        EXPECT_TRUE(App->libraryWindow()) << c.what;
        EXPECT_FALSE(App->quitRequested()) << c.what;
    }
}

// The first list is read in spans of IDs on several threads; IDs that are no whole distinct numbers
// must not hide a study the one-pass reading lists.
TEST(Startup, TheFirstListShowsEveryStudyWhateverItsIDs)
{
    struct Case {
        const char *what;
        QString declared; // the ID column as the Stocks table declares it
        // Ten values written straight into the SQL, which is why the texts carry their own quotes.
        // The last case includes both ends of the 64-bit range: the distance between them,
        // 18,446,744,073,709,551,615, does not fit a signed 64-bit number, so dividing it into
        // spans needs care.
        QStringList ids;  // of the ten studies, as SQL
    } cases[] = {
        {"shared IDs", "ID integer", {"1", "1", "2", "2", "3", "3", "4", "4", "5", "5"}},
        {"missing IDs", "ID integer", {"NULL", "NULL", "NULL", "NULL", "NULL", "1", "2", "3", "4", "5"}},
        {"a text ID", "ID integer", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "'abc'"}},
        {"only text IDs", "ID varchar", {"'abc'", "'b'", "'c'", "'d'", "'e'", "'f'", "'g'", "'h'", "'i'", "'j'"}},
        {"extreme and fractional IDs",
         "ID",
         {"-9223372036854775808", "9223372036854775807", "1.5", "2.5", "1e300", "-1e300", "0", "7", "8", "9"}},
    };
    for (const auto &c : cases) {
        FreshApp app;
        QStringList statements = library::creatingStatements();
        // Takes the primary key away from Stocks, since with it no ID could be repeated, missing
        // or a text. The replacement needs the exact wording of the library's own statement; if
        // that changes, nothing is replaced here and the table keeps its key.
        for (QString &statement : statements)
            statement.replace("Stocks (ID integer NOT NULL PRIMARY KEY,", "Stocks (" + c.declared + ",");
        QStringList tickers;
        // Study i has the ticker T followed by i, so the ten tickers T0 to T9 are already in
        // ticker order and can be compared directly with the list shown.
        for (int i = 0; i < c.ids.size(); ++i) {
            tickers.append(QStringLiteral("T%1").arg(i));
            statements.append(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name) VALUES (%1, 'T%2', 'Firm %2')")
                                  .arg(c.ids[i])
                                  .arg(i));
        }
        makeDatabase(paths::defaultLibraryFile(), statements);

        App->Event_Open();
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << c.what << ": " << app.prompts.messages.join(u'|').toStdString();
        ASSERT_TRUE(App->libraryWindow()) << c.what;
        EXPECT_EQ(App->stockCount(), 10) << c.what;
        EXPECT_EQ(listed(libraryForm::stockList(App->libraryWindow())), tickers) << c.what;
    }
}

TEST(Startup, UnreadableSettingsFileIsReportedAndDefaultsKept)
{
    FreshApp app;
    // A settings file alone counts as a sign of an earlier run, so without this library the start
    // would also say that the default one is missing, and there would be two messages.
    makeDatabase(paths::defaultLibraryFile(), library::creatingStatements());
    writeFile(paths::settingsFile(), QByteArray(2 * 1024 * 1024, 'x'));
    writeFile(paths::windowSizeFile(), "1000\r\n700\r\n");
    App->Event_Open();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains("MRV3 prefs"));
    EXPECT_TRUE(App->settings().email.isEmpty());
    EXPECT_EQ(App->settings().dblocation, "Default");
    // The size is kept in a file of its own, so it is still read when the settings cannot be.
    EXPECT_EQ(App->rememberedWindowSize().width, 1000);
    EXPECT_EQ(App->rememberedWindowSize().height, 700);
    EXPECT_TRUE(App->libraryWindow());
}

// The pause sleeps: it neither handles events nor keeps the processor busy.
TEST(Startup, PausesEightyTicksBeforeReadingTheSettings)
{
    FreshApp app;
    App->setStartupPauseTicks(80);
    bool handled = false;
    // A timer of 0 fires as soon as events are handled. It must still be waiting after the start
    // and fire in processEvents(), which shows that the pause ran no event loop.
    QTimer::singleShot(0, App, [&handled] { handled = true; });
    // Adds user and system time in milliseconds. RUSAGE_THREAD counts the calling thread only, so
    // work done on other threads during the pause does not spoil the measurement.
    const auto processorTime = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    };
    // Remembers the connections that were open already. After the start these and the
    // application's own two are taken off the list, and whatever remains was left behind.
    const QStringList connections = QSqlDatabase::connectionNames();
    QElapsedTimer timer;
    timer.start();
    const qint64 busyBefore = processorTime();
    App->Event_Open();
    const qint64 busy = processorTime() - busyBefore;
    App->setStartupPauseTicks(0);
    // 80 ticks of a sixtieth of a second are 1333 milliseconds, rounded down.
    EXPECT_GE(timer.elapsed(), 1333);
    // 1333 / 3 is 444 in whole numbers. That leaves room for the work of the start itself, while a
    // pause that kept the processor busy would use about the full 1333.
    EXPECT_LT(busy, 1333 / 3) << "milliseconds of processor time during the pause";
    // What the pause prepared on the side leaves no connection of its own.
    QStringList opened = QSqlDatabase::connectionNames();
    for (const QString &name : {QStringLiteral("StocksDB"), QStringLiteral("SymbolsDB")})
        opened.removeAll(name);
    for (const QString &name : connections)
        opened.removeAll(name);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    EXPECT_FALSE(handled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled);
}

// The secret as a caller that needs it gets it, when the store answers at once.
QString secretNow(const QString &key)
{
    // This text stays if the callback has not run by the time secret() returns, so an unanswered
    // request cannot be taken for an empty secret.
    QString value = QStringLiteral("(not answered)");
    // Declared after value and therefore destroyed before it. A callback is dropped together with
    // its caller, so a late answer cannot write into a variable that no longer exists.
    QObject caller;
    App->secret(key, &caller, [&value](const QString &secret) { value = secret; });
    return value;
}

// The older settings keep three secrets as plain text, at indexes 1, 16 and 22. They must be
// usable right after the start; the next save moves them to the keyring and leaves the user name
// in the file.
TEST(Secrets, OlderSettingsSecretsMoveToTheKeyringOnTheNextSave)
{
    FreshApp app;
    QStringList lines(24);
    lines[0] = "naic-user";
    lines[1] = "naic-pass";
    lines[5] = "NAIC";
    lines[15] = "rv-user";
    lines[16] = "rv-pass";
    lines[22] = "token-xyz";
    writeFile(paths::settingsFile(), lines.join("\r\n").toUtf8());
    auto store = std::make_unique<MemorySecretStore>();
    // The application takes ownership in setSecretStore(), so a plain pointer is kept for looking
    // into the store afterwards. It is valid only while the application holds that store.
    MemorySecretStore *keyring = store.get();
    App->setSecretStore(std::move(store));

    App->Event_Open();
    EXPECT_EQ(secretNow(secrets::kPassword2), "rv-pass");
    EXPECT_EQ(secretNow(secrets::kQuandl), "token-xyz");

    QString error;
    ASSERT_TRUE(App->writeSettingsFile(&error)) << error.toStdString();
    const QByteArray written = readFile(paths::settingsFile());
    // Searches the whole file for each secret, so one written at a different place would be found
    // too.
    for (const char *secret : {"naic-pass", "rv-pass", "token-xyz"})
        EXPECT_FALSE(written.contains(secret)) << secret;
    EXPECT_TRUE(written.contains("rv-user"));
    EXPECT_EQ(keyring->stored(secrets::kPassword), QString("naic-pass"));
    EXPECT_EQ(keyring->stored(secrets::kPassword2), QString("rv-pass"));
    EXPECT_EQ(keyring->stored(secrets::kQuandl), QString("token-xyz"));
}

TEST(Secrets, AskedOfTheKeyringOnlyWhenFirstNeeded)
{
    FreshApp app;
    // Counts the reads and passes them on to the store in memory, so requests are answered as
    // usual while the test sees how often the keyring was asked.
    class CountingStore : public MemorySecretStore {
    public:
        int reads = 0;
        void read(const QString &key, ReadDone done) override
        {
            ++reads;
            MemorySecretStore::read(key, std::move(done));
        }
    };
    auto store = std::make_unique<CountingStore>();
    CountingStore *keyring = store.get();
    keyring->write(secrets::kPassword2, "from-keyring", [](bool) {});
    App->setSecretStore(std::move(store));

    App->Event_Open();
    EXPECT_EQ(keyring->reads, 0);
    EXPECT_EQ(secretNow(secrets::kPassword2), "from-keyring");
    EXPECT_EQ(secretNow(secrets::kPassword2), "from-keyring");
    // Two requests but one read: the first answer is remembered, and the second is served from it.
    EXPECT_EQ(keyring->reads, 1);

    // A save leaves a secret nobody asked for as the keyring holds it.
    QString error;
    ASSERT_TRUE(App->writeSettingsFile(&error)) << error.toStdString();
    EXPECT_EQ(keyring->stored(secrets::kPassword2), QString("from-keyring"));
    // There is no entry at all, which is different from an empty one: the save did not write an
    // empty secret under a key that was never asked for.
    EXPECT_EQ(keyring->stored(secrets::kQuandl), std::nullopt);
}

namespace {

// A keyring that answers only when the test says so, as one waiting for the user to unlock it.
class SlowKeyring : public SecretStore {
public:
    // Holds the callbacks unanswered, in the order they came. A test answers by calling the second
    // part of a pair, or the stored write callback with true or false, at the moment it chooses.
    QList<std::pair<QString, ReadDone>> reads;
    QList<WriteDone> writes;
    void read(const QString &key, ReadDone done) override { reads.append({key, std::move(done)}); }
    void write(const QString &, const QString &, WriteDone done) override { writes.append(std::move(done)); }
};

} // namespace

// Follows one secret through a keyring that does not answer: two callers share a question, one of
// them goes away, the wait runs out, and the real answer comes too late to count. The session then
// goes on with a secret of its own, which a save must not put into the settings file.
TEST(Secrets, NeverWaitedForAndALateAnswerIsIgnored)
{
    FreshApp app;
    auto store = std::make_unique<SlowKeyring>();
    SlowKeyring *keyring = store.get();
    App->setSecretStore(std::move(store));
    // With a wait of 0 the application gives up the next time events are handled, not inside
    // secret(), so nothing has been heard yet when the call returns.
    App->setKeyringWait(0);
    App->Event_Open();

    QStringList heard;
    QObject caller;
    App->secret(secrets::kPassword2, &caller, [&heard](const QString &secret) { heard.append("first:" + secret); });
    auto *gone = new QObject;
    App->secret(secrets::kPassword2, gone, [&heard](const QString &secret) { heard.append("gone:" + secret); });
    // This caller goes while its question is still open. Its callback must be dropped with it, so
    // no entry starting with "gone:" appears later.
    delete gone;
    EXPECT_TRUE(heard.isEmpty()) << "the caller goes on without waiting";
    ASSERT_EQ(keyring->reads.size(), 1) << "one question for both callers";

    // The wait gives up: the session goes on without a keyring.
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard, QStringList({"first:"}));
    EXPECT_FALSE(App->keyringAvailable());

    // The keyring answers after all: nobody hears it, and the session's secret stands.
    App->setSecret(secrets::kPassword2, "typed-this-session");
    keyring->reads[0].second(QString("late-answer"));
    EXPECT_EQ(heard, QStringList({"first:"}));
    EXPECT_EQ(secretNow(secrets::kPassword2), "typed-this-session");

    // Saving does not wait for the keyring either.
    QString error;
    ASSERT_TRUE(App->writeSettingsFile(&error)) << error.toStdString();
    EXPECT_FALSE(readFile(paths::settingsFile()).contains("typed-this-session"));
    // Makes sure there is a write to refuse; with an empty list the loop below would do nothing
    // and the last check would prove little.
    ASSERT_FALSE(keyring->writes.isEmpty());
    for (const auto &done : keyring->writes)
        done(false);
    EXPECT_EQ(secretNow(secrets::kPassword2), "typed-this-session") << "kept for the session";
}

TEST(Secrets, AnAnswerWithinTheWaitReachesEveryCaller)
{
    FreshApp app;
    auto store = std::make_unique<SlowKeyring>();
    SlowKeyring *keyring = store.get();
    App->setSecretStore(std::move(store));
    // An hour, 3,600,000 milliseconds, so the wait cannot run out while the test is running.
    App->setKeyringWait(60 * 60 * 1000);

    QStringList heard;
    QObject caller;
    App->secret(secrets::kQuandl, &caller, [&heard](const QString &secret) { heard.append(secret); });
    App->secret(secrets::kQuandl, &caller, [&heard](const QString &secret) { heard.append(secret); });
    ASSERT_EQ(keyring->reads.size(), 1);
    // One answer to the single question must reach both waiting callers. Later requests use the
    // remembered value, so the number of reads stays at 1.
    keyring->reads[0].second(QString("token-abc"));
    EXPECT_EQ(heard, QStringList({"token-abc", "token-abc"}));
    EXPECT_TRUE(App->keyringAvailable());
    EXPECT_EQ(secretNow(secrets::kQuandl), "token-abc");
    EXPECT_EQ(keyring->reads.size(), 1);
}

TEST(LibraryWindowClose, CompactsAndRemembersItsSize)
{
    FreshApp app;
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    // The size remembered is the content's, under the menu bar and toolbar, as the study window's.
    App->libraryWindow()->resize(QSize(1010, 720) + App->libraryWindow()->size() - App->libraryWindow()->contentSize());
    App->libraryWindow()->close();
    // The window was resized to 1010 x 720 plus the difference between window and content, so the
    // content itself has that size. The file holds width and height, each ended by CR LF.
    EXPECT_EQ(readFile(paths::windowSizeFile()), QByteArray("1010\r\n720\r\n"));
    EXPECT_TRUE(App->quitRequested());
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    // Checks the file through a connection of the test's own, after the application has closed its
    // window and compacted the library.
    QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "closed-library-check");
    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), QStringList{"ok"});
    db = QSqlDatabase();
    closeTestDatabase("closed-library-check");
}

TEST(LibraryWindowClose, AFailedCompactionIsSaidAndTheCloseGoesOn)
{
    FreshApp app;
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    execAll(App->libraryDb(), {"INSERT INTO Stocks (StockTicker, Name) VALUES ('ABC', 'Abc Corp')"});
    // SQLite refuses to compact while a statement still reads.
    QSqlQuery reading(App->libraryDb());
    // next() leaves the statement standing on a row, so it stays active until finish(). SQLite
    // cannot run VACUUM while another statement on the same connection is in progress.
    ASSERT_TRUE(reading.exec("SELECT * FROM Stocks") && reading.next());
    App->libraryWindow()->resize(QSize(1000, 700) + App->libraryWindow()->size() - App->libraryWindow()->contentSize());
    App->libraryWindow()->close();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Could not Compress Stock Library "))
        << app.prompts.messages[0].toStdString();
    // The size is written although the compaction failed, so the one failure does not hold back
    // the rest of the close.
    EXPECT_EQ(readFile(paths::windowSizeFile()), QByteArray("1000\r\n700\r\n"));
    EXPECT_TRUE(App->quitRequested());
    reading.finish();
    EXPECT_EQ(rowsOf(App->libraryDb(), "SELECT StockTicker FROM Stocks"), QStringList{"ABC"});
}

TEST(LibraryWindowClose, ASizeThatCannotBeWrittenIsSaidAndTheProgramStillEnds)
{
    FreshApp app;
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    execAll(App->libraryDb(), {"INSERT INTO Stocks (StockTicker, Name) VALUES ('ABC', 'Abc Corp')"});
    // Makes a folder where the window-size file should be. Writing the file then fails whatever
    // rights the user running the test has.
    ASSERT_TRUE(QDir().mkpath(paths::windowSizeFile()));
    App->libraryWindow()->close();
    EXPECT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(App->quitRequested());
    EXPECT_EQ(rowsOf(App->libraryDb(), "SELECT StockTicker FROM Stocks"), QStringList{"ABC"});
    EXPECT_EQ(rowsOf(App->libraryDb(), "PRAGMA integrity_check"), QStringList{"ok"});
}

TEST(LibraryWindowClose, RemembersOnlyASizeTheScreenCanShow)
{
    // The test screen is 1400 x 1000; a content side of 0 stands for all the screen leaves it
    // once the window's frame, and for the height its bars, have their room.
    struct Case {
        const char *file;
        QSize content;
    } cases[] = {
        {"99999999\r\n99999999\r\n", {0, 0}},
        {"32767\r\n32767\r\n", {0, 0}},
        {"4294967396\r\n700\r\n", {0, 700}},
    };
    // The third width, 4294967396, is 2^32 + 100 and would turn into a believable 100 if it were
    // cut to 32 bits. It must count as too large, while the height of 700 in the same file is
    // still used.
    for (const auto &c : cases) {
        FreshApp app;
        writeFile(paths::windowSizeFile(), c.file);
        App->Event_Open();
        ASSERT_TRUE(App->libraryWindow());
        // The menu bar and toolbar lie inside the window and the frame outside it, so the two are
        // measured separately and both are taken off the height.
        const QSize bars = App->libraryWindow()->size() - App->libraryWindow()->contentSize();
        const QSize frame = App->libraryWindow()->frameGeometry().size() - App->libraryWindow()->size();
        // A side of 0 becomes what the screen leaves. With bars 60 high and no frame, for example,
        // the height would be 1000 - 0 - 60 = 940.
        const QSize content(c.content.width() > 0 ? c.content.width() : 1400 - frame.width(),
                            c.content.height() > 0 ? c.content.height() : 1000 - frame.height() - bars.height());
        EXPECT_EQ(App->libraryWindow()->contentSize(), content) << c.file;
        EXPECT_LE(App->libraryWindow()->frameGeometry().height(), 1000) << c.file;
        App->libraryWindow()->close();
        // The size actually used replaces the impossible one in the file, so the next start reads
        // a size that fits.
        EXPECT_EQ(readFile(paths::windowSizeFile()),
                  QStringLiteral("%1\r\n%2\r\n").arg(content.width()).arg(content.height()).toLatin1())
            << c.file;
    }
}

TEST(LibraryWindowClose, AsksAboutEachChangedStudyFirstAndCancelKeepsEverything)
{
    FreshApp app;
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    MenuBar *bar = MenuBar::of(App->libraryWindow());
    bar->prepare();
    bar->item(QStringLiteral("FileNew"))->trigger();
    bar->item(QStringLiteral("FileNew"))->trigger();
    // A QPointer turns null when its window is deleted, which is how the end of the test can tell
    // that both windows are really gone and not just hidden.
    QList<QPointer<ssWindow>> studies;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *w = qobject_cast<ssWindow *>(top))
            studies.append(w);
    }
    ASSERT_EQ(studies.size(), 2);
    for (ssWindow *w : studies) {
        w->activateWindow();
        // Typing goes through the focused field as a user's would, so the window notices the edit
        // by its usual way and counts itself as changed.
        control<QLineEdit>(w, "efCompanyName")->setFocus();
        QTest::keyClicks(control<QLineEdit>(w, "efCompanyName"), "Typed Co");
        ASSERT_TRUE(w->hasUnsavedChanges());
    }

    app.prompts.answers.enqueue(QMessageBox::Cancel);
    EXPECT_FALSE(App->libraryWindow()->close());
    // One question for two changed studies: Cancel at the first stops the asking, and neither
    // window is closed.
    EXPECT_EQ(app.prompts.questions.size(), 1);
    EXPECT_TRUE(App->libraryWindow()->isVisible());
    EXPECT_FALSE(App->quitRequested());
    for (ssWindow *w : studies) {
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), "Typed Co");
    }

    // Each asks in turn; the program ends once both let go.
    app.prompts.answers.enqueue(QMessageBox::No);
    app.prompts.answers.enqueue(QMessageBox::No);
    EXPECT_TRUE(App->libraryWindow()->close());
    // The count goes on from the cancelled attempt: 1 question then and 2 now make 3.
    EXPECT_EQ(app.prompts.questions.size(), 3);
    EXPECT_TRUE(App->quitRequested());
    // The closed windows are deleted by deferred deletion, so the pending events are delivered
    // here before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &w : studies)
        EXPECT_FALSE(w);
}

TEST(DatabaseErrorBox, ShowsCodeAndMessageThenRollsBackOnlyWhenAsked)
{
    FreshApp app;
    App->Event_Open();
    for (const bool rollback : {false, true}) {
        ASSERT_TRUE(App->libraryDb().transaction());
        QSqlQuery insert(App->libraryDb());
        ASSERT_TRUE(insert.exec("INSERT INTO Stocks (StockTicker) VALUES ('TMP')"));
        QSqlQuery failing(App->libraryDb());
        ASSERT_FALSE(failing.exec("INSERT INTO NoSuchTable VALUES (1)"));
        App->DisplayDatabaseError(failing.lastError(), rollback);
        // Ends the transaction if the error box left it open. Without a rollback this keeps the
        // inserted study and the count is 1; after a rollback there is nothing left to commit and
        // the count is 0.
        App->libraryDb().commit();
        EXPECT_EQ(library::countStocks(App->libraryDb()), rollback ? 0 : 1) << rollback;
        // Removes the study kept by the first turn, so the 0 expected in the second turn can only
        // come from the rollback.
        if (!rollback)
            execAll(App->libraryDb(), {"DELETE FROM Stocks"});
    }
    ASSERT_EQ(app.prompts.messages.size(), 2);
    // The native code comes first, followed by an empty line; 1 is SQLite's general error, which
    // it gives for an unknown table.
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Database Error: 1\n\n")) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[0].contains("no such table"));

    // Each box names the file it concerns.
    app.prompts.messages.clear();
    // Built by hand with "10" as its native code and no driver text. Both boxes get the same
    // error, so the file name is what has to tell them apart.
    const QSqlError error(QString(), QStringLiteral("disk I/O error"), QSqlError::StatementError, QStringLiteral("10"));
    App->DisplayDatabaseError(error, false);
    App->DisplaySymbolsDatabaseError(error, false);
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[0].contains(QDir::toNativeSeparators(paths::defaultLibraryFile())));
    EXPECT_TRUE(app.prompts.messages[1].contains(QDir::toNativeSeparators(paths::symbolsDatabaseFile())));
}
