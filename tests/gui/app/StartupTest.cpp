#include "AppState.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "library/LibraryDatabase.h"
#include "library_window/LibraryWindow.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList tablesOf(const QString &path)
{
    QSqlDatabase db = openTestDatabase(path, "startup-inspect");
    QStringList tables = db.tables();
    tables.sort();
    db = QSqlDatabase();
    closeTestDatabase("startup-inspect");
    return tables;
}

QStringList rowsIn(const QString &path, const QString &sql)
{
    QSqlDatabase db = openTestDatabase(path, "startup-inspect");
    const QStringList rows = rowsOf(db, sql);
    db = QSqlDatabase();
    closeTestDatabase("startup-inspect");
    return rows;
}

void makeDatabase(const QString &path, const QStringList &statements)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = openTestDatabase(path, "startup-make");
    execAll(db, statements);
    db = QSqlDatabase();
    closeTestDatabase("startup-make");
}

QStringList listed(QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(list->topLevelItem(i)->text(0));
    return rows;
}

} // namespace

TEST(Startup, FirstRunCreatesBothDatabasesAndOpensTheLibraryWindow)
{
    FreshApp app;
    App->Event_Open();

    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(App->eColor, kDefaultEpsColor);
    EXPECT_EQ(App->pColor, kDefaultPretaxColor);
    EXPECT_EQ(App->dblocation, "Default");
    EXPECT_EQ(App->CARcolor, 0u);
    EXPECT_EQ(App->winwidth, 0);

    EXPECT_EQ(QFileInfo(paths::defaultLibraryFile()).absolutePath(), app.home.file("Documents"));
    EXPECT_EQ(tablesOf(paths::defaultLibraryFile()),
              QStringList({"InvestList", "Investments", "ListOrder", "PortfolioList", "Stocks", "Version", "iListOrder"}));
    EXPECT_EQ(App->NumberofStocks, 0);

    const QString symbolsFile = app.home.file(".local/share/Merivane 4/StockSymbols.rsd");
    ASSERT_TRUE(QFileInfo::exists(symbolsFile));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT * FROM Version"), QStringList({"2026.1"}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT * FROM SymbolsList"),
              QStringList({"ABC|O''Neil Co", "MSFT|Microsoft Corporation", "BRK.A|Berkshire Hathaway, Inc."}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM VEXOSymbolsList"), QStringList({"2"}));
    EXPECT_EQ(rowsIn(symbolsFile, "SELECT COUNT(*) FROM Industries"), QStringList({"2"}));

    ASSERT_TRUE(App->L);
    EXPECT_TRUE(App->L->isVisible());
    EXPECT_EQ(App->L->libraryList->List(App->L->libraryList->SelectedIndex()), "Stock Library");
    EXPECT_TRUE(App->quitOnLastWindowClosed());
    EXPECT_FALSE(App->quitRequested());
}

TEST(Startup, SecondRunOnlyConnectsTheSymbolsDatabase)
{
    FreshApp app;
    App->Event_Open();
    const QString symbolsFile = paths::symbolsDatabaseFile();
    makeDatabase(symbolsFile, {"INSERT INTO SymbolsList VALUES ('MINE', 'Kept')"});
    resetApplicationState();

    App->Event_Open();
    EXPECT_TRUE(rowsIn(symbolsFile, "SELECT * FROM SymbolsList WHERE StockSymbol='MINE'").size() == 1);
}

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

TEST(Startup, OlderLibraryIsExtendedAndListed)
{
    FreshApp app;
    makeDatabase(paths::defaultLibraryFile(),
                 olderLibraryTables() + QStringList{"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (3, 'NWI', 'Northwind Instruments Inc')",
                  "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (8, 'KSW', 'Kestrel Software Ltd')",
                  "INSERT INTO PortfolioList VALUES (5, 'Growth', '8,,3,')"});
    App->Event_Open();

    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(App->NumberofStocks, 2);
    EXPECT_TRUE(App->CheckForField("Stocks", "WEBSITE"));
    EXPECT_EQ(rowsIn(paths::defaultLibraryFile(), "SELECT ID, StockTicker FROM Stocks ORDER BY ID"), QStringList({"3|NWI", "8|KSW"}));
    EXPECT_EQ(tablesOf(paths::defaultLibraryFile()).size(), 7);

    ASSERT_TRUE(App->L);
    EXPECT_EQ(listed(App->L->StockLibrary), QStringList({"KSW", "NWI"})); // in ticker order
    ASSERT_EQ(App->L->libraryList->ListCount(), 2);
    App->L->libraryList->setSelectedIndex(1);
    EXPECT_EQ(listed(App->L->StockLibrary), QStringList({"KSW", "NWI"}));
}

TEST(Startup, StoredLibraryLocation)
{
    struct Case {
        const char *what;
        QString file;        // the library the settings name, relative to home
        bool exists;
        QString message;     // expected message, empty for none
        QString usedFile;    // where the library ends up, relative to home
    } cases[] = {
        {"chosen file used", "Libraries/Club.rsd", true, "", "Libraries/Club.rsd"},
        {"chosen place without a file gets a new library", "Libraries/New.rsd", false, "", "Libraries/New.rsd"},
        {"reference leading nowhere", "Gone/Away/Lib.rsd", false, "Database not found, using default location", "Documents/StockLibrary.rsd"},
    };
    for (const auto &c : cases) {
        FreshApp app;
        const QString chosen = app.home.file(c.file);
        if (c.exists)
            makeDatabase(chosen, library::creatingStatements() + QStringList{"INSERT INTO Stocks (StockTicker) VALUES ('CLUB')"});
        else if (c.usedFile == c.file)
            QDir().mkpath(QFileInfo(chosen).absolutePath());
        QStringList lines(24);
        lines[19] = paths::fileReference(chosen);
        writeFile(paths::settingsFile(), lines.join("\r\n").toUtf8());

        App->Event_Open();
        EXPECT_EQ(app.prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        EXPECT_EQ(QFileInfo(App->StocksDB.databaseName()), QFileInfo(app.home.file(c.usedFile))) << c.what;
        EXPECT_EQ(App->dblocation, paths::fileReference(chosen)) << c.what;
        EXPECT_EQ(App->NumberofStocks, c.exists ? 1 : 0) << c.what;
        EXPECT_TRUE(App->L) << c.what;
    }
}

TEST(Startup, FileWithoutStocksTableIsNotALibrary)
{
    FreshApp app;
    const QString other = app.home.file("Other/photos.rsd");
    makeDatabase(other, {"CREATE TABLE Pictures (ID integer)"});
    QStringList lines(24);
    lines[19] = paths::fileReference(other);
    writeFile(paths::settingsFile(), lines.join("\r\n").toUtf8());

    App->Event_Open();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Database Error: ")) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[0].contains("not a stock library"));
    EXPECT_EQ(QFileInfo(App->StocksDB.databaseName()), QFileInfo(paths::defaultLibraryFile()));
    EXPECT_EQ(tablesOf(other), QStringList({"Pictures"}));
    EXPECT_TRUE(App->L);
}

TEST(Startup, DamagedLibraryFileIsReportedAndTheProgramQuits)
{
    FreshApp app;
    writeFile(paths::defaultLibraryFile(), QByteArray(8192, '\x07'));
    App->Event_Open();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Database Error: "));
    EXPECT_TRUE(App->quitRequested());
    EXPECT_FALSE(App->L);
}

TEST(Startup, UnreadableSettingsFileIsReportedAndDefaultsKept)
{
    FreshApp app;
    writeFile(paths::settingsFile(), QByteArray(2 * 1024 * 1024, 'x'));
    writeFile(paths::windowSizeFile(), "1000\r\n700\r\n");
    App->Event_Open();
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains("MRV3 prefs"));
    EXPECT_TRUE(App->email.isEmpty());
    EXPECT_EQ(App->dblocation, "Default");
    EXPECT_EQ(App->winwidth, 1000);
    EXPECT_EQ(App->winheight, 700);
    EXPECT_TRUE(App->L);
}

TEST(Startup, PausesEightyTicksBeforeReadingTheSettings)
{
    FreshApp app;
    App->setStartupPauseTicks(80);
    QElapsedTimer timer;
    timer.start();
    App->Event_Open();
    App->setStartupPauseTicks(0);
    EXPECT_GE(timer.elapsed(), 1333);
}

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
    MemorySecretStore *keyring = store.get();
    App->setSecretStore(std::move(store));

    App->Event_Open();
    EXPECT_EQ(App->secret(secrets::kPassword2), "rv-pass");
    EXPECT_EQ(App->secret(secrets::kQuandl), "token-xyz");

    QString error;
    ASSERT_TRUE(App->writeSettingsFile(&error)) << error.toStdString();
    const QByteArray written = readFile(paths::settingsFile());
    for (const char *secret : {"naic-pass", "rv-pass", "token-xyz"})
        EXPECT_FALSE(written.contains(secret)) << secret;
    EXPECT_TRUE(written.contains("rv-user"));
    EXPECT_EQ(keyring->read(secrets::kPassword), QString("naic-pass"));
    EXPECT_EQ(keyring->read(secrets::kPassword2), QString("rv-pass"));
    EXPECT_EQ(keyring->read(secrets::kQuandl), QString("token-xyz"));
}

TEST(Secrets, AskedOfTheKeyringOnlyWhenFirstNeeded)
{
    FreshApp app;
    class CountingStore : public MemorySecretStore {
    public:
        int reads = 0;
        std::optional<QString> read(const QString &key) override
        {
            ++reads;
            return MemorySecretStore::read(key);
        }
    };
    auto store = std::make_unique<CountingStore>();
    CountingStore *keyring = store.get();
    keyring->write(secrets::kPassword2, "from-keyring");
    App->setSecretStore(std::move(store));

    App->Event_Open();
    EXPECT_EQ(keyring->reads, 0);
    EXPECT_EQ(App->secret(secrets::kPassword2), "from-keyring");
    EXPECT_EQ(App->secret(secrets::kPassword2), "from-keyring");
    EXPECT_EQ(keyring->reads, 1);
}

TEST(LibraryWindowClose, CompactsAndRemembersItsSize)
{
    FreshApp app;
    App->Event_Open();
    ASSERT_TRUE(App->L);
    App->L->resize(1010, 720);
    App->L->close();
    EXPECT_EQ(readFile(paths::windowSizeFile()), QByteArray("1010\r\n720\r\n"));
    EXPECT_TRUE(App->quitRequested());
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST(DatabaseErrorBox, ShowsCodeAndMessageThenRollsBackOnlyWhenAsked)
{
    FreshApp app;
    App->Event_Open();
    for (const bool rollback : {false, true}) {
        ASSERT_TRUE(App->StocksDB.transaction());
        QSqlQuery insert(App->StocksDB);
        ASSERT_TRUE(insert.exec("INSERT INTO Stocks (StockTicker) VALUES ('TMP')"));
        QSqlQuery failing(App->StocksDB);
        ASSERT_FALSE(failing.exec("INSERT INTO NoSuchTable VALUES (1)"));
        App->DisplayDatabaseError(failing.lastError(), rollback);
        App->StocksDB.commit();
        EXPECT_EQ(library::countStocks(App->StocksDB), rollback ? 0 : 1) << rollback;
        if (!rollback)
            execAll(App->StocksDB, {"DELETE FROM Stocks"});
    }
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[0].startsWith("Database Error: 1\n\n")) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[0].contains("no such table"));
}
