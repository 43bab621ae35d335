/*
 * Runs the library window's Update Data batch against a local server or a study folder and
 * compares what the library then stores. A test opens a library of numbered studies, ticks some,
 * presses the toolbar button and waits on the event loop until no batch runs. Each stored study is
 * then compared with a merge built here from the old text and the fetched one, and the messages
 * shown are compared with the wording expected. Tests with several cases store the rows afresh
 * before each, because the library, the ticks, the request log and the messages outlast a case.
 * Replies given to the server stay until another is given for the same address.
 */
#include "FiguresOfNoNumber.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "library_window/BatchUpdate.h"
#include "library_window/LibraryWindow.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "services/RequestLimits.h"
#include "study/ServiceLines.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace line = study::line;

namespace {

// The number is padded to two digits, so 3 gives T03 and 21 gives T21, and the tickers sort as
// their IDs do.
QString tickerOf(int n)
{
    return QStringLiteral("T%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A stored study as the user left it: their own lines hold what a careless write would spoil.
QString storedStudy(const QString &ticker)
{
    return editedStudy(sampleStudy("steady-grower"), [&](study::StudyLines &lines) {
        lines[line::TickerSymbol] = ticker;
        lines[line::DataDate] = QStringLiteral("1/31/2025");
        // The spaces around the number must survive too: a write that trimmed or reformatted the
        // line would no longer match.
        lines[line::SelectedLowPrice] = QStringLiteral(" 41.5 ");
        lines[line::PreparedBy] = QStringLiteral("Ann O'Neil");
        lines[line::StudyNotes] = QStringLiteral("keep \u00e9\u4e2d\t'quoted' \"twice\"");
        lines[line::ProjectedAnnualReturn] = QStringLiteral("12.3");
    });
}

// The service's study of the ticker: new figures in its lines, and in the user's lines too,
// which the update must not take.
QString freshStudy(const QString &ticker)
{
    return editedStudy(sampleStudy("steady-grower"), [&](study::StudyLines &lines) {
        lines[line::TickerSymbol] = ticker;
        // The batch also copies this date into the row's UpdateDate column, so the tests tell
        // updated rows from the others by 6/30/2026 against 1/31/2025.
        lines[line::DataDate] = QStringLiteral("6/30/2026");
        lines[line::CurrentPrice] = QStringLiteral("77.70");
        lines[line::AnnualSales] = QStringLiteral("999.9");
        lines[line::StudySector] = QStringLiteral("Industrials");
        lines[line::SelectedLowPrice] = QStringLiteral("1.0");
        lines[line::PreparedBy] = QStringLiteral("the service");
        lines[line::StudyNotes] = QStringLiteral("service notes");
    });
}

// The stored study with the service's lines of the fresh one, built line by line here.
QString expectedMerge(const QString &stored, const QString &fresh)
{
    // Lines count from 1, and the last one gets its CR+LF as well. Which lines are the service's
    // is asked of the same function the program offers, so this checks the merging, not the
    // division itself; the count of kept lines in the first test pins that down.
    QString text;
    for (int n = 1; n <= study::kLineCount; ++n)
        text += (study::isServiceLine(n) ? study::crLfLine(fresh, n) : study::crLfLine(stored, n)).toString() +
                QStringLiteral("\r\n");
    return text;
}

// SSG and UpdateDate are left out, being the two columns the batch writes. A test reads this
// before and after a batch and expects equal lists, and the order by ID makes the two comparable.
const QString kOtherColumns =
    QStringLiteral("SELECT ID, StockTicker, Name, Price, PriceDate, Projection, Description, Notes, HighPrice, "
                   "LowPrice, Yield FROM Stocks ORDER BY ID");

// A library of studies T01, T02 ... with the service's replies ready at the fixture server.
struct UpdateData : LibraryWindowFixture {
    // Rows 1 to `count` as the user left them, whatever they hold now.
    static void store(QSqlDatabase &db, int count)
    {
        // The database is a parameter because the rows go into a library not yet opened, into the
        // open one, and into a second file. INSERT OR REPLACE puts back a row that a case deleted
        // as well as one it changed. Columns not named here return to their defaults.
        QSqlQuery insert(db);
        insert.prepare("INSERT OR REPLACE INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, "
                       "Projection, Description, Notes) VALUES (?, ?, ?, '1/31/2025', '40.00', '2/1/2025', ?, '1', "
                       "'the firm''s plan', 'own notes')");
        for (int n = 1; n <= count; ++n) {
            // Values bind in the order of the question marks: ID, ticker, name, study. The dates,
            // the price and the texts are the same for each row.
            insert.addBindValue(n);
            insert.addBindValue(tickerOf(n));
            insert.addBindValue(QStringLiteral("Company %1").arg(n));
            insert.addBindValue(storedStudy(tickerOf(n)));
            ASSERT_TRUE(insert.exec());
        }
    }

    // Rows 1 to `count` stored afresh, the list refilled and rows 1 to `ticked` ticked.
    void restore(int count, int ticked)
    {
        // The rows are written behind the window's back, so the list must be refilled before its
        // rows are ticked. The logs are emptied last, so that they hold only what the coming batch
        // does. Replies at the server are left alone: a case that needs another one serves it
        // itself.
        store(App->libraryDb(), count);
        window->UpdateLibraryList();
        for (int n = 1; n <= ticked; ++n)
            tick(stockList(), tickerOf(n));
        server.requested.clear();
        app.prompts.messages.clear();
    }

    void open(int count)
    {
        // The library has to be on disk before the window starts, since the start opens it. The
        // service is chosen afterwards, when the settings exist, and nothing is ticked yet.
        writeLibrary([count](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            store(db, count);
        });
        start();
        App->settings().DataService = QStringLiteral("Vexo");
        for (int n = 1; n <= count; ++n)
            server.serve(target(n), {200, freshStudy(tickerOf(n)).toUtf8(), {}});
    }

    // The same text serves as the address a reply is stored under and as the entry expected in the
    // server's log of requests.
    static QString target(int n) { return QStringLiteral("/sa32/%1.ssg").arg(tickerOf(n)); }

    static QString storedSsg(int n)
    {
        // A deleted row gives an empty list, whose value(0) is an empty string, so such a study
        // counts neither as updated nor as untouched.
        return rows(QStringLiteral("SELECT SSG FROM Stocks WHERE ID=%1").arg(n)).value(0);
    }

    bool updated(int n) const
    {
        // Both texts are built anew from the ticker, so this holds only for studies stored and
        // served without further edits. Tests that change a price or a figure compare with their
        // own merge.
        return storedSsg(n) == expectedMerge(storedStudy(tickerOf(n)), freshStudy(tickerOf(n)));
    }
    // Compares the study's text alone; the date column and the others are checked apart from this.
    bool untouched(int n) const { return storedSsg(n) == storedStudy(tickerOf(n)); }

    // Null as soon as no batch runs, so a test asserts it before it looks at the dialog.
    QProgressDialog *progress() const { return window->runningBatch() ? window->runningBatch()->progress() : nullptr; }

    void pressUpdateData()
    {
        // A press on a disabled button would start nothing, and waiting for the end would then
        // succeed at once. The assertion makes that visible. A test that presses while the button
        // is off calls the toolbar helper directly.
        ASSERT_TRUE(libraryForm::toolbar(window)->item(QStringLiteral("UpdateData"))->isEnabled());
        pressLibraryToolbar(QStringLiteral("UpdateData"));
    }

    void waitForTheEnd() const
    {
        // The wait runs the event loop, which the batch needs for its replies. It returns at once
        // when no batch was started, and gives up after 15 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->runningBatch(); }, 15000)) << "the batch never ended";
    }

    // What the window shows when no batch runs.
    void expectIdle() const
    {
        EXPECT_FALSE(progressWheel()->isVisible());
        EXPECT_FALSE(workingNote()->isVisible());
        EXPECT_TRUE(fetchButton()->isEnabled());
        EXPECT_TRUE(tickerField()->isEnabled());
        // A progress dialog is a window of its own, so all top-level windows are looked through.
        // One that exists but is hidden is allowed.
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog *>(top) && top->isVisible()) << "a progress dialog stays";
    }

    // The server must stay declared before the endpoints: members are built in this order, and the
    // endpoints take the server's origin. They also go first at the end, while the server still
    // stands.
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
};

} // namespace

TEST_F(UpdateData, AStudyKeepsTheUsersLinesByteForByteAndTakesTheServices)
{
    open(3);
    tick(stockList(), "T01");
    tick(stockList(), "T03");
    clickListRow(stockList(), "T02"); // selected, not ticked: no part of it
    // Read after the last preparation and before the press, so any difference later is the batch's
    // doing.
    const QStringList others = rows(kOtherColumns);

    pressUpdateData();
    waitForTheEnd();
    // The exact list shows one request for each ticked study, in the order of the rows, and none
    // for the selected one between them.
    EXPECT_EQ(server.requested, QStringList({target(1), target(3)}));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        const QString ssg = storedSsg(n);
        const QString stored = storedStudy(tickerOf(n));
        const QString fresh = freshStudy(tickerOf(n));
        int kept = 0;
        // Going line by line names the line that differs, which a comparison of the whole texts
        // would not. The whole comparison after the loop still adds something: it catches text
        // beyond the last line.
        for (int i = 1; i <= study::kLineCount; ++i) {
            if (study::isServiceLine(i)) {
                EXPECT_EQ(study::crLfLine(ssg, i), study::crLfLine(fresh, i)) << "line " << i;
            } else {
                EXPECT_EQ(study::crLfLine(ssg, i), study::crLfLine(stored, i)) << "line " << i;
                ++kept;
            }
        }
        // Pins how many lines belong to the user: of 537, 156 are kept and 381 come from the
        // service. Moving a line from one side to the other changes this count even when the merge
        // itself is right.
        EXPECT_EQ(kept, 156);
        EXPECT_EQ(ssg, expectedMerge(stored, fresh)) << "537 lines, each ended by CR+LF, and nothing more";
    }
    EXPECT_TRUE(untouched(2));
    EXPECT_EQ(rows("SELECT UpdateDate FROM Stocks ORDER BY ID"), QStringList({"6/30/2026", "1/31/2025", "6/30/2026"}));
    EXPECT_EQ(rows(kOtherColumns), others) << "the ticker, name, price and the user's columns stay";

    // The list shows the new data dates and keeps its selection.
    EXPECT_EQ(rowOf(stockList(), "T01").text(StockList::StudyDate), "6/30/2026");
    EXPECT_EQ(rowOf(stockList(), "T02").text(StockList::StudyDate), "1/31/2025");
    EXPECT_TRUE(rowOf(stockList(), "T02").isSelected());
    EXPECT_TRUE(rowOf(stockList(), "T02").isCurrent());
    expectIdle();
}

// Whatever stops the batch at a study, the studies before it stay updated, that study and those
// after it stay as they were, nothing more is asked, and the message names the ticker.
TEST_F(UpdateData, AStudyThatCannotBeHadStopsTheBatchNamingItsTicker)
{
    const QByteArray study2 = freshStudy(tickerOf(2)).toUtf8();
    const struct {
        const char *what;
        // What the server answers for T02. T01 and T03 keep the good replies given at opening, so
        // a batch that wrongly went on would update T03 and be noticed.
        FixtureHttpServer::Reply reply;
        bool refuseWrite;
        // The beginnings of the messages expected, in order; what follows a beginning is not
        // compared. The refusal is 23 characters of text and 512 spaces, 535 in all, and must be
        // told apart from the 534 characters that are merely no study.
        QStringList messages;
    } cases[] = {
        {"a 534-character reply",
         {200, QByteArray(534, 'x'), {}},
         false,
         {"Update Data stopped at T02: the data service's reply is not a study file. The studies before it were "
          "updated; T02 and those after it are unchanged."}},
        {"a 535-character refusal",
         {200, "Password Does Not Match" + QByteArray(512, ' '), {}},
         false,
         {"Update Data stopped at T02: the data service refused it. The studies before it were updated; T02 and "
          "those after it are unchanged.\n\nNAIC password does not match username\nCheck preferences settings"}},
        {"another ticker's study",
         {200, freshStudy(tickerOf(3)).toUtf8(), {}},
         false,
         {"Update Data stopped at T02: the data service's reply is a study of T03, not of T02. The studies before it "
          "were updated; T02 and those after it are unchanged."}},
        {"a study whose price is a word",
         {200,
          editedStudy(QString::fromUtf8(study2), [](study::StudyLines &lines) { lines[line::CurrentPrice] = "S91"; })
              .toUtf8(),
          {}},
         false,
         {"Update Data stopped at T02: the data service's reply is a study whose price is not a number. The studies "
          "before it were updated; T02 and those after it are unchanged."}},
        {"a study sent with HTTP 500",
         {500, study2, {}},
         false,
         {"The data service could not be used for T02: HTTP 500.\nUpdate Data stopped there: the studies before it "
          "were updated; T02 and those after it are unchanged.\n\n"}},
        {"a server error page",
         {503, "<html><h1>Service Unavailable</h1></html>", {}},
         false,
         {"The data service could not be used for T02: HTTP 503.\nUpdate Data stopped there: the studies before it "
          "were updated; T02 and those after it are unchanged.\n\n"}},
        {"a dropped connection",
         {200, study2, {}, 0, true},
         false,
         {"The data service could not be used for T02: connection closed by the server.\nUpdate Data stopped there: "
          "the studies before it were updated; T02 and those after it are unchanged.\n\n"}},
        {"a server silent mid-body",
         {200, study2.left(100), {}, 0, false, study2.size(), 0, FixtureHttpServer::Ending::Silent},
         false,
         {"The data service could not be used for T02: timed out.\nUpdate Data stopped there: the studies before it "
          "were updated; T02 and those after it are unchanged.\n\n"}},
        {"the library refuses its write",
         {200, study2, {}},
         true,
         {"Database Error: ", "Update Data stopped at T02: the library could not store its study. The studies before "
                              "it were updated; T02 and those after it are unchanged."}},
    };
    open(3);
    // Shortens the request limits until the test ends. Both lie well under the 15 seconds
    // waitForTheEnd allows, so the batch gives up on the server that falls silent before the test
    // gives up on the batch.
    const ScopedRequestTimeouts quick(5000, 1500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execAll(App->libraryDb(), {"DROP TRIGGER IF EXISTS refuse"});
        restore(3, 3);
        // The trigger fires on an UPDATE of row 2 only. T01 is therefore written, and the batch
        // fails at storing T02 although its reply was good. That case shows two messages, the
        // database's own and then the batch's.
        if (c.refuseWrite)
            execAll(App->libraryDb(), {"CREATE TRIGGER refuse BEFORE UPDATE ON Stocks WHEN NEW.ID = 2 BEGIN SELECT "
                                       "RAISE(ABORT, 'refused'); END"});
        // Replaces the reply of the case before.
        server.serve(target(2), c.reply);
        const QStringList others = rows(kOtherColumns);

        pressUpdateData();
        waitForTheEnd();
        // Qt asks once more over a connection dropped before the reply; T03 is never asked.
        QStringList asked = server.requested;
        // Keeps the first of equal requests and their order, so T01, T02, T02 becomes T01, T02.
        asked.removeDuplicates();
        EXPECT_EQ(asked, QStringList({target(1), target(2)}));
        EXPECT_TRUE(updated(1));
        EXPECT_TRUE(untouched(2));
        EXPECT_TRUE(untouched(3));
        EXPECT_EQ(rows("SELECT UpdateDate FROM Stocks ORDER BY ID"),
                  QStringList({"6/30/2026", "1/31/2025", "1/31/2025"}));
        EXPECT_EQ(rows(kOtherColumns), others);
        // The number must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(app.prompts.messages.size(), c.messages.size()) << app.prompts.messages.join(u'|').toStdString();
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(app.prompts.messages[i].startsWith(c.messages[i])) << app.prompts.messages[i].toStdString();
        expectIdle();
    }
    execAll(App->libraryDb(), {"DROP TRIGGER IF EXISTS refuse"});
}

TEST_F(UpdateData, TwentyOneTickedStudiesSayWorkingTwentyDoNot)
{
    open(21);
    // Two runs on either side of the bound: the note stays hidden for 20 ticked studies and shows
    // for 21. The library holds 21 both times, so only the ticks differ.
    for (const int ticked : {20, 21}) {
        SCOPED_TRACE(ticked);
        restore(21, ticked);
        // The first reply comes late enough to see the batch under way.
        server.serve(target(1), {200, freshStudy(tickerOf(1)).toUtf8(), {}, 300});

        pressUpdateData();
        // The dialog must be there as soon as the press returns, before any reply. Its label is
        // filled on the event loop, which is why the next check waits for it.
        ASSERT_TRUE(progress());
        EXPECT_TRUE(progress()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return progress()->labelText() == QStringLiteral("1 of %1: T01").arg(ticked);
        })) << progress()->labelText().toStdString();
        EXPECT_TRUE(progressWheel()->isVisible());
        EXPECT_EQ(workingNote()->isVisible(), ticked == 21);
        // The text is the same whether the note shows or not; only its visibility depends on the
        // number of studies.
        EXPECT_EQ(workingNote()->text(), "Working, please wait...");
        waitForTheEnd();
        // The rows were stored with the old date before this run, so the count is the number
        // written now. With 20 ticked, T21 must be missing from it.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE UpdateDate='6/30/2026'"),
                  QStringList{QString::number(ticked)});
        EXPECT_TRUE(app.prompts.messages.isEmpty());
        expectIdle();
    }
}

// The batch waits for its replies on the event loop: the window answers, but Update Data and the
// fetch stay off, whatever is ticked; Cancel ends it at once.
TEST_F(UpdateData, WhileABatchWaitsTheWindowAnswersAndCancelLeavesTheRestUntouched)
{
    open(4);
    // Three seconds in which T02's reply is awaited; all the checks down to the Cancel have to fit
    // into them.
    server.serve(target(2), {200, freshStudy(tickerOf(2)).toUtf8(), {}, 3000});
    for (int n = 1; n <= 3; ++n)
        tick(stockList(), tickerOf(n));
    QAction *updateData = libraryForm::toolbar(window)->item(QStringLiteral("UpdateData"));

    pressUpdateData();
    // The second request is the sign that T01 is finished: studies are fetched one at a time, and
    // T01 is already stored when T02 is asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() == 2; }, 5000));
    EXPECT_TRUE(updated(1));
    // A row shows its new date as soon as its study is written, its tick kept.
    EXPECT_EQ(rowOf(stockList(), "T01").text(StockList::StudyDate), "6/30/2026");
    EXPECT_EQ(rowOf(stockList(), "T01").checkState(), Qt::Checked);
    EXPECT_EQ(rowOf(stockList(), "T02").text(StockList::StudyDate), "1/31/2025");
    ASSERT_TRUE(progress());
    EXPECT_EQ(progress()->labelText(), "2 of 3: T02");
    EXPECT_FALSE(updateData->isEnabled());
    EXPECT_FALSE(fetchButton()->isEnabled());
    EXPECT_FALSE(tickerField()->isEnabled());
    tick(stockList(), "T04");
    EXPECT_FALSE(updateData->isEnabled()) << "a tick does not give it back";
    clickListRow(stockList(), "T04");
    EXPECT_TRUE(rowOf(stockList(), "T04").isCurrent());
    // Pressed without the helper that insists on an enabled button, because here the press must do
    // nothing.
    pressLibraryToolbar(QStringLiteral("UpdateData"));
    EXPECT_EQ(server.requested.size(), 2) << "no second batch";

    QPushButton *cancel = progress()->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    waitForTheEnd();
    // Longer than the 3 seconds the reply is held back, so it has had its time to come. T02
    // untouched and no request for T03 afterwards mean that the cancelled batch does not take it
    // up.
    QTest::qWait(3500); // the late reply is heard by no one
    EXPECT_EQ(server.requested, QStringList({target(1), target(2)}));
    EXPECT_TRUE(updated(1));
    for (int n : {2, 3, 4})
        EXPECT_TRUE(untouched(n)) << n;
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(rowOf(stockList(), "T04").isSelected());
    tick(stockList(), "T03");
    EXPECT_TRUE(updateData->isEnabled());
    expectIdle();
}

// Another library opened in Preferences while a reply is awaited stops the batch there: what was
// written stays in the library left, nothing reaches the new one, and one sentence says so.
TEST_F(UpdateData, OpeningAnotherLibraryStopsTheBatchWithOneSentence)
{
    open(3);
    // Noted now, because after the change of preferences the application's database is the other
    // file.
    const QString firstFile = App->libraryDb().databaseName();
    // The other library holds studies of the same IDs and tickers.
    const QString otherFile = app.home.file("Elsewhere/Other.rsd");
    QDir().mkpath(QFileInfo(otherFile).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(otherFile, "update-other-make");
        execAll(db, olderLibraryTables());
        store(db, 3);
        // The handle has to be let go before the connection is closed, since Qt regards a
        // connection as in use while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        closeTestDatabase("update-other-make");
    }
    server.serve(target(2), {200, freshStudy(tickerOf(2)).toUtf8(), {}, 1500});
    for (int n = 1; n <= 3; ++n)
        tick(stockList(), tickerOf(n));

    pressUpdateData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() == 2; }, 5000));
    // The library changes while T02's reply is awaited: T01 is written, T02 is asked for, T03 is
    // not. That is the 1 of 3 in the message.
    applyPreferences(otherFile);
    ASSERT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(otherFile));
    waitForTheEnd();
    // Outlasts the 1.5 seconds by which the reply is late, so that a write it caused would be seen
    // by the checks that follow.
    QTest::qWait(2000); // the late reply is heard by no one
    EXPECT_EQ(app.prompts.messages,
              QStringList{"Update Data stopped because another library was opened: in the library it left, 1 of the "
                          "3 ticked studies was updated and the others are unchanged."});
    EXPECT_EQ(server.requested, QStringList({target(1), target(2)}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(untouched(n)) << "the new library's " << n;
    EXPECT_EQ(stockList()->model()->rowCount(), 3);
    expectIdle();

    // The library left behind is read through a connection of its own, as the application now has
    // the other one open. It must hold T01 merged and the other two as they were.
    QSqlDatabase first = openTestDatabase(firstFile, "update-first-read");
    EXPECT_EQ(rowsOf(first, "SELECT SSG FROM Stocks ORDER BY ID"),
              QStringList({expectedMerge(storedStudy(tickerOf(1)), freshStudy(tickerOf(1))), storedStudy(tickerOf(2)),
                           storedStudy(tickerOf(3))}));
    first = QSqlDatabase();
    closeTestDatabase("update-first-read");
}

// Studies changed or deleted while the batch ran are named in its last message, the first twenty
// of them, the rest counted, so that the box fits the screen.
TEST_F(UpdateData, ALongListOfStudiesLeftIsCut)
{
    open(25);
    // The half second leaves time to delete the rows while the batch awaits its first reply.
    server.serve(target(1), {200, freshStudy(tickerOf(1)).toUtf8(), {}, 500});
    for (int n = 1; n <= 25; ++n)
        tick(stockList(), tickerOf(n));

    pressUpdateData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() == 1; }, 5000));
    // Leaves 24 ticked studies without a row, T02 to T25. T01 stays, and its reply is still
    // written.
    execAll(App->libraryDb(), {"DELETE FROM Stocks WHERE ID > 1"});
    waitForTheEnd();
    EXPECT_TRUE(updated(1));
    QStringList listed;
    // The twenty studies named are T02 to T21. The remaining four, T22 to T25, appear only as a
    // number.
    for (int n = 2; n <= 21; ++n)
        listed.append(tickerOf(n));
    EXPECT_EQ(app.prompts.messages,
              QStringList{"These studies changed or left the library while Update Data ran, so they were not "
                          "updated:\n\n" +
                          listed.join(", ") + QString::fromUtf8(" \u2026 and 4 more")});
    expectIdle();
}

// A study saved or deleted elsewhere while its reply is awaited is left as it now is; the batch
// goes on and says which studies it left.
TEST_F(UpdateData, AStudyChangedOrDeletedWhileItsReplyWaitsIsNotWritten)
{
    const struct {
        const char *what;
        // Run as SQL on the open library while T02's reply is on its way. The first adds one
        // character to the study and alters the notes, so a batch that wrote its merge anyway
        // would lose the character.
        const char *meanwhile;
        QStringList left;
    } cases[] = {
        {"saved elsewhere",
         "UPDATE Stocks SET SSG = SSG || 'x', Notes = 'new notes' WHERE ID = 2",
         {"2|T02|new notes"}},
        {"deleted", "DELETE FROM Stocks WHERE ID = 2", {}},
    };
    open(3);
    // Given once for both cases, as restoring the rows does not change the server's replies.
    server.serve(target(2), {200, freshStudy(tickerOf(2)).toUtf8(), {}, 500});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        restore(3, 3);

        pressUpdateData();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() == 2; }, 5000));
        execAll(App->libraryDb(), {QString::fromLatin1(c.meanwhile)});
        // Taken after the outside change, so it is the state the batch must leave. For the deleted
        // study it is an empty list, and the batch must not bring the row back.
        const QStringList left = rows("SELECT ID, StockTicker, Name, UpdateDate, SSG, Notes FROM Stocks WHERE ID=2");
        waitForTheEnd();
        EXPECT_TRUE(updated(1));
        // Unlike a failed fetch, a study that changed meanwhile does not stop the batch: T03 comes
        // after it and is still updated.
        EXPECT_TRUE(updated(3));
        EXPECT_EQ(rows("SELECT ID, StockTicker, Name, UpdateDate, SSG, Notes FROM Stocks WHERE ID=2"), left);
        EXPECT_EQ(rows("SELECT ID, StockTicker, Notes FROM Stocks WHERE ID=2"), c.left);
        EXPECT_EQ(app.prompts.messages, QStringList{"These studies changed or left the library while Update Data "
                                                    "ran, so they were not updated:\n\nT02"});
        expectIdle();
    }
}

// The login is checked before anything is asked: without it the NAIC batch does not start, and
// the RorivOdaviru one starts after the message, asking with the empty password.
TEST_F(UpdateData, TheLoginCheckComesFirst)
{
    const struct {
        const char *service;
        bool runs;
    } cases[] = {{"NAIC", false}, {"RorivOdaviru", true}};
    open(1);
    // Both addresses answer with a good study. A batch that started in spite of the missing login
    // would thus update T01 and fail the checks, not stop for want of a reply.
    server.serve("/datafeed/download.aspx", {200, freshStudy(tickerOf(1)).toUtf8(), {}});
    server.serve("/ssgfile", {200, freshStudy(tickerOf(1)).toUtf8(), {}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.service);
        App->settings().DataService = QString::fromLatin1(c.service);
        // Both pairs of login settings get the same values, so whichever a service reads, it finds
        // an address and no password.
        App->settings().email = App->settings().email2 = QStringLiteral("ann@example.com");
        App->settings().password = App->settings().password2 = QString();
        restore(1, 1);

        pressUpdateData();
        EXPECT_EQ(app.prompts.messages,
                  QStringList{"You must enter your Data Service account information in Preferences"});
        // The message appears either way; what differs is whether a batch is under way after it.
        // Where none is, the wait below returns at once.
        EXPECT_EQ(window->runningBatch() != nullptr, c.runs);
        EXPECT_EQ(progressWheel()->isVisible(), c.runs);
        waitForTheEnd();
        EXPECT_EQ(updated(1), c.runs);
        if (c.runs) {
            ASSERT_EQ(server.requested.size(), 1);
            // The address is percent-encoded, its @ sent as %40, and the empty password is still
            // sent as a parameter. The reply was served under the path alone, so the query does
            // not matter for finding it.
            EXPECT_TRUE(server.requested[0].startsWith("/datafeed/download.aspx?username=ann%40example.com&password=&"))
                << server.requested[0].toStdString();
        } else {
            EXPECT_TRUE(server.requested.isEmpty());
        }
        expectIdle();
    }
}

// The study folder serves the batch file by file, in the first-letter layout when asked; a missing
// file stops it there.
TEST_F(UpdateData, TheStudyFolderServesTheBatchUntilAFileIsMissing)
{
    open(3);
    QTemporaryDir folder;
    // In the first-letter layout a study lies in a folder named after its ticker's first letter,
    // here T/T01.ssg.
    ASSERT_TRUE(QDir(folder.path()).mkpath("T"));
    QFile file(folder.filePath("T/T01.ssg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // LF line ends are stored as CR+LF.
    file.write(freshStudy(tickerOf(1)).replace("\r\n", "\n").toUtf8());
    // Closing writes out what is still buffered, so the batch reads the whole study.
    file.close();
    App->settings().DataService = QStringLiteral("folder");
    // The setting holds the folder's path as Base64 of its UTF-8 bytes, not as plain text.
    App->settings().ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());
    // This value asks for the first-letter layout. The tests that set False put their files
    // directly in the folder.
    App->settings().AAII = QStringLiteral("AAII");
    for (int n = 1; n <= 3; ++n)
        tick(stockList(), tickerOf(n));

    pressUpdateData();
    waitForTheEnd();
    // The server has all three studies ready, so an empty log shows that a missing file is not
    // made good from the service.
    EXPECT_TRUE(server.requested.isEmpty());
    EXPECT_TRUE(updated(1));
    EXPECT_TRUE(untouched(2));
    EXPECT_TRUE(untouched(3));
    EXPECT_EQ(app.prompts.messages,
              QStringList{"Update Data stopped at T02: the study folder holds no study file for it. The studies "
                          "before it were updated; T02 and those after it are unchanged."});
    expectIdle();

    // A file that holds another stock's study names both.
    QFile other(folder.filePath("T/T02.ssg"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(freshStudy(tickerOf(3)).toUtf8());
    other.close();
    // Puts T01 back to its old text and ticks the rows again. The second batch passes T01, whose
    // file is still there, and now meets a file at T02 where before it met none.
    restore(3, 3);
    app.prompts.messages.clear();
    pressUpdateData();
    waitForTheEnd();
    EXPECT_TRUE(untouched(2));
    EXPECT_EQ(app.prompts.messages,
              QStringList{"Update Data stopped at T02: its file in the study folder is a study of T03, not of T02. "
                          "The studies before it were updated; T02 and those after it are unchanged."});
    expectIdle();
}

// A price of 0 or below is no price, from the service or the study folder alike: the study keeps
// the one it had and takes the rest, and the last message names each price not taken.
TEST_F(UpdateData, AFetchedPriceOfZeroOrBelowLeavesTheStudyItsOwnAndIsNamed)
{
    const struct {
        const char *fetched;
        // Each row belongs to the ticker one higher than its index. T01 and T02 keep the 41.75
        // they had, while T03 takes the 77.70 fetched and so shows that good prices still arrive.
        const char *stored; // line 91 after the batch
    } prices[] = {{"0", "41.75"}, {"-4.10", "41.75"}, {"77.70", "77.70"}};
    const auto fresh = [&](int n) {
        return editedStudy(freshStudy(tickerOf(n)),
                           [&](study::StudyLines &lines) { lines[line::CurrentPrice] = prices[n - 1].fetched; });
    };
    QTemporaryDir folder;
    for (int n = 1; n <= 3; ++n) {
        QFile file(QDir(folder.path()).filePath(tickerOf(n) + QStringLiteral(".ssg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the end of each round, before any batch
        // reads it. There is no folder for the first letter here, matching the layout set below.
        file.write(fresh(n).toUtf8());
    }
    open(3);
    for (const bool fromFolder : {false, true}) {
        SCOPED_TRACE(fromFolder ? "the study folder" : "the data service");
        App->settings().DataService = QLatin1String(fromFolder ? "folder" : "Vexo");
        App->settings().ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());
        App->settings().AAII = QStringLiteral("False");
        restore(3, 3);
        // Gives each study a known price of its own, after the rows are restored and before the
        // batch starts, so that it counts as the study's old price and not as a change made
        // meanwhile.
        QSqlQuery priced(App->libraryDb());
        priced.prepare("UPDATE Stocks SET SSG=? WHERE ID=?");
        for (int n = 1; n <= 3; ++n) {
            server.serve(target(n), {200, fresh(n).toUtf8(), {}});
            priced.addBindValue(editedStudy(storedStudy(tickerOf(n)),
                                            [](study::StudyLines &lines) { lines[line::CurrentPrice] = "41.75"; }));
            priced.addBindValue(n);
            ASSERT_TRUE(priced.exec());
        }
        const QStringList others = rows(kOtherColumns);

        pressUpdateData();
        waitForTheEnd();
        // The same replies are served in both rounds, so the empty log of the second shows that
        // the studies came from the folder.
        EXPECT_EQ(server.requested.size(), fromFolder ? 0 : 3);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(prices[n - 1].fetched);
            const QString ssg = storedSsg(n);
            EXPECT_EQ(study::crLfLine(ssg, line::CurrentPrice), QLatin1String(prices[n - 1].stored));
            // The plain merge would take the fetched price even where the batch refuses it. The
            // price line is therefore emptied on both sides, and the remaining lines must agree
            // exactly.
            EXPECT_EQ(editedStudy(ssg, [](study::StudyLines &lines) { lines[line::CurrentPrice].clear(); }),
                      editedStudy(expectedMerge(storedStudy(tickerOf(n)), fresh(n)),
                                  [](study::StudyLines &lines) { lines[line::CurrentPrice].clear(); }))
                << "every other line as a study with a price would take it";
        }
        // A refused price does not hold back the rest: T01 and T02 get the new date like T03.
        EXPECT_EQ(rows("SELECT UpdateDate FROM Stocks ORDER BY ID"),
                  QStringList({"6/30/2026", "6/30/2026", "6/30/2026"}));
        EXPECT_EQ(rows(kOtherColumns), others);
        EXPECT_EQ(app.prompts.messages,
                  QStringList{"These prices of the studies fetched are not numbers above 0, so they were not taken "
                              "and the studies keep the prices they had: T01 (\"0\"), T02 (\"-4.10\")."});
        expectIdle();
    }
}

// A figure of no finite number is no figure, from the service or the study folder alike: the study
// takes the rest and leaves that line empty, the last message names each figure not taken, and the
// study shows the growth and score of its real figures.
TEST_F(UpdateData, AFetchedFigureOfNoNumberIsLeftEmptyAndNamed)
{
    const std::vector<FiguresOfNoNumber> &cases = figuresOfNoNumber();
    const int count = int(cases.size());
    // Case n - 1 supplies the figures for ticker n, so T01 carries the first case. The same
    // pairing is used for the files, the expected message and the checks.
    const auto fresh = [&](int n) { return withFiguresOf(freshStudy(tickerOf(n)), cases[size_t(n - 1)]); };
    QTemporaryDir folder;
    for (int n = 1; n <= count; ++n) {
        QFile file(QDir(folder.path()).filePath(tickerOf(n) + QStringLiteral(".ssg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fresh(n).toUtf8());
    }
    open(count);
    QStringList named;
    for (int n = 1; n <= count; ++n)
        named.append(::named(cases[size_t(n - 1)], tickerOf(n)));
    for (const bool fromFolder : {false, true}) {
        SCOPED_TRACE(fromFolder ? "the study folder" : "the data service");
        App->settings().DataService = QLatin1String(fromFolder ? "folder" : "Vexo");
        App->settings().ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());
        App->settings().AAII = QStringLiteral("False");
        restore(count, count);
        // Replaces the good replies given at opening. It is needed for the round with the service,
        // and in the folder's round it goes unused.
        for (int n = 1; n <= count; ++n)
            server.serve(target(n), {200, fresh(n).toUtf8(), {}});
        const QStringList others = rows(kOtherColumns);

        pressUpdateData();
        waitForTheEnd();
        EXPECT_EQ(server.requested.size(), fromFolder ? 0 : count);
        EXPECT_EQ(app.prompts.messages,
                  QStringList{QStringLiteral("These figures of the studies fetched are not numbers, so they were not "
                                             "taken and the studies were updated without them: ") +
                              named.join(QStringLiteral(", ")) + u'.'});
        EXPECT_EQ(rows(kOtherColumns), others);
        for (int n = 1; n <= count; ++n) {
            const FiguresOfNoNumber &c = cases[size_t(n - 1)];
            SCOPED_TRACE(c.what);
            // The refused lines must end up empty, not keep the user's old figure; in this a
            // figure differs from a price, which falls back to the one stored.
            EXPECT_EQ(storedSsg(n),
                      expectedMerge(storedStudy(tickerOf(n)), withoutFiguresOf(freshStudy(tickerOf(n)), c)));
            // Opens the study as now stored, to see that its window copes with the empty lines.
            doubleClick(stockList(), tickerOf(n));
            ASSERT_EQ(studyWindows().size(), 1);
            expectNoFiguresShown(*studyWindows()[0], c);
            // Closed before the next study opens, since each round expects exactly one study
            // window. Nothing is saved, so the stored text stays as the batch wrote it.
            closeStudyWindowsUnsaved();
        }
        expectIdle();
    }
}

// The service's lines never make a stored study larger than any study, which could be neither
// exported nor imported again: the batch stops at it, and it and those after it stay as they were.
TEST_F(UpdateData, AStudyTheServiceWouldMakeLargerThanAnyStudyStopsTheBatch)
{
    open(2);
    // A company name of 1000 characters makes the merged study longer than the stored one, by far
    // more than the few bytes left free below.
    server.serve(target(1),
                 {200,
                  editedStudy(freshStudy(tickerOf(1)),
                              [](study::StudyLines &lines) { lines[line::StudyCompanyName] = QString(1000, u'N'); })
                      .toUtf8(),
                  {}});
    restore(2, 2);
    // T01 within a few bytes of the bound.
    study::StudyLines lines;
    study::splitText(storedStudy(tickerOf(1)), lines);
    // Each n adds one byte, so the notes are filled until the study is 10 bytes short of the
    // bound: with 16,777,216 allowed it takes 16,777,206. The size is measured as written, because
    // the notes also hold characters of several bytes.
    lines[line::StudyNotes] += QString(study::kLargestStudy - 10 - study::writtenSize(lines), u'n');
    const QString nearBound = study::serialise(lines);
    QSqlQuery stored(App->libraryDb());
    stored.prepare("UPDATE Stocks SET SSG=? WHERE ID=1");
    stored.addBindValue(nearBound);
    // Stored after the rows are restored, which would otherwise put the ordinary study back over
    // it.
    ASSERT_TRUE(stored.exec());
    const QStringList others = rows(kOtherColumns);

    pressUpdateData();
    waitForTheEnd();
    // The study must come back exactly as it was, neither cut to fit nor partly merged.
    EXPECT_EQ(storedSsg(1), nearBound);
    EXPECT_TRUE(untouched(2));
    EXPECT_EQ(rows(kOtherColumns), others);
    ASSERT_EQ(app.prompts.messages.size(), 1);
    // The size is compared only as far as its first digits, as the exact figure depends on the
    // sample study. The bound at the message's end is compared in full.
    EXPECT_TRUE(app.prompts.messages[0].startsWith(
        "Update Data stopped at T01: with the service's lines its study would be too large to store. The studies "
        "before it were updated; T01 and those after it are unchanged.\n\nIt holds 16,7"))
        << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[0].endsWith(", and a study holds at most 16,777,216 bytes (16 MB)."))
        << app.prompts.messages[0].toStdString();
    expectIdle();
}
