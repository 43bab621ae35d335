/*
 * Drives the library window's quote, price and company name look-ups and its timed saves against
 * an HTTP server inside the test. The fixture stores one study and one symbol and sets up a quote
 * reply, then a test starts a look-up or fires a timer by its name. Replies arrive through the
 * event loop, so tests wait for a line or a message to change before they check. The look-ups fill
 * the window's fetched or imported lines, and the two saves write those lines as new library rows.
 */
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "LibraryWindowUnreached.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "controls/FormControls.h"
#include "library_window/LibraryWindow.h"
#include "services/Endpoints.h"
#include "services/HttpChannel.h"
#include "services/Reachability.h"
#include "services/RequestLimits.h"
#include "study/StudyText.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// The library window's look-ups and idle saves: nothing in the program sends their requests or
// starts their timers, so the tests call them as the window would and fire the timers.
struct LibraryLookups : LibraryWindowFixture {
    // Members are built in order and destroyed in reverse, so the server must come before the
    // endpoints that take its origin.
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
    reachability::ScopedReachability online{true};

    // Portfolios are written before start(); the study and the symbol go in afterwards, through
    // the connections that App holds by then.
    void SetUp() override
    {
        writeLibrary({"INSERT INTO PortfolioList VALUES (5, 'Growth', '')",
                      "INSERT INTO InvestList VALUES (4, 'Retirement', '')"});
        start();
        QSqlQuery stored(App->libraryDb());
        stored.prepare("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (1, 'ABC', 'Abc Corp', ?)");
        // The ticker line inside the study text is changed to agree with the StockTicker column.
        // The row's ID 1 is what the IDlist values in the tests refer to, and later saves get 2
        // and 3.
        stored.addBindValue(
            editedStudy(sampleStudy("steady-grower"), [](study::StudyLines &l) { l[line::TickerSymbol] = u"ABC"_s; }));
        ASSERT_TRUE(stored.exec());
        execAll(App->symbolsDb(), {"DELETE FROM SymbolsList",
                                   "INSERT INTO SymbolsList VALUES ('IBM', 'International Business Machines')"});
        // The reply is set for the bare path, while the server records requests with their query.
        // Its fields are price, low, high and date.
        server.serve(u"/d/quotes.csv"_s, {200, "\"123.45\",\"100.00\",\"150.00\",\"6/5/2020\"\r\n"});
    }

    // A reference to the window's own lines, through which tests also put in values before a reply
    // or a save.
    study::StudyLines &fetched() { return LibraryWindowUnreached::fetchedLines(*window); }
    study::StudyLines *fetchData(const QString &ticker) { return LibraryWindowUnreached::fetchData(*window, ticker); }
    bool quoteTaken()
    {
        // Waiting runs the event loop, which the reply needs. A price already in the line would
        // end the wait at once.
        return QTest::qWaitFor([&] { return !fetched()[line::CurrentPrice].isEmpty(); }, 10000);
    }
    // The timer of that name fires once.
    void fire(const char *timer) { ASSERT_TRUE(QMetaObject::invokeMethod(control<QTimer>(window, timer), "timeout")); }
};

} // namespace

TEST_F(LibraryLookups, TheSocketsAndTimersArePlacedAndNothingStartsThem)
{
    const struct {
        QTimer *timer;
        const char *name;
        int period;
    } timers[] = {{control<QTimer>(window, "TimerSaveFile"), "TimerSaveFile", 3500},
                  {control<QTimer>(window, "TimerSaveFreeData"), "TimerSaveFreeData", 5000},
                  {control<QTimer>(window, "SaveTheSSG"), "SaveTheSSG", 250},
                  {control<QTimer>(window, "TimerWindows"), "TimerWindows", 3000},
                  {control<QTimer>(window, "TimerProgressWheel1"), "TimerProgressWheel1", 5700}};
    for (const auto &t : timers) {
        // Asserted, because the checks below dereference the pointer.
        ASSERT_TRUE(t.timer) << t.name;
        EXPECT_EQ(t.timer->objectName(), QLatin1String(t.name));
        EXPECT_EQ(t.timer->interval(), t.period) << t.name;
        EXPECT_FALSE(t.timer->isActive()) << t.name;
    }
    ASSERT_TRUE(control<HttpChannel>(window, "HTTPquote") && control<HttpChannel>(window, "HistoricalQuotes"));
    // Leaves time for a request sent on opening to reach the server before the list is found
    // empty.
    QTest::qWait(100);
    EXPECT_TRUE(server.requested.isEmpty());
}

TEST_F(LibraryLookups, TheListTimerRefillsTheListAndTheWheelTimerHidesTheWheel)
{
    selectSource(u"Growth"_s);
    ASSERT_TRUE(column(stockList(), 0).isEmpty());
    // Written straight to the database, so the window's list stays out of date until the timer
    // fires. ID 1 is the stored ABC.
    QSqlQuery(App->libraryDb()).exec("UPDATE PortfolioList SET IDlist = '1' WHERE ID = 5");
    fire("TimerWindows");
    EXPECT_EQ(column(stockList(), 0), QStringList{u"ABC"_s}) << "the list shows the selected portfolio anew";

    // Shown by hand first, or the check below would pass without the timer doing a thing.
    progressWheel()->show();
    fire("TimerProgressWheel1");
    EXPECT_TRUE(progressWheel()->isHidden());
}

TEST_F(LibraryLookups, AFetchAsksForTheQuoteOfAPlainTickerAndReadsItIntoItsLines)
{
    study::StudyLines *lines = fetchData(u"NEW"_s);
    // The result must be the window's own lines and not a copy; a null also stops the test here,
    // before it is dereferenced.
    ASSERT_EQ(lines, &fetched());
    EXPECT_EQ((*lines)[line::TickerSymbol], u"NEW"_s);
    EXPECT_EQ((*lines)[line::DataSourceCode], u"Other"_s);
    ASSERT_TRUE(quoteTaken());
    EXPECT_EQ(server.requested, QStringList{u"/d/quotes.csv?f=l1jkd1&s=NEW"_s});
    EXPECT_EQ(fetched()[line::CurrentPrice], u"123.45"_s);
    EXPECT_EQ(fetched()[line::FiftyTwoWeekLow], u"100.00"_s);
    EXPECT_EQ(fetched()[line::FiftyTwoWeekHigh], u"150.00"_s);
    EXPECT_EQ(fetched()[line::DataDate], u"6/5/2020"_s);
    EXPECT_TRUE(progressWheel()->isHidden());

    // The library's own quote look-up spells class shares as the service does.
    tickerField()->setText(u"BRK.B"_s);
    // Takes its ticker from the field, where fetchData is given one. The dot of BRK.B is sent as a
    // hyphen.
    LibraryWindowUnreached::updateQuote(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() == 2; }, 10000));
    EXPECT_EQ(server.requested[1], u"/d/quotes.csv?f=l1jkd1&s=BRK-B"_s);

    // A prefixed ticker has no quote here, and an empty one is refused.
    server.requested.clear();
    EXPECT_TRUE(fetchData(u"CA:RY"_s));
    EXPECT_EQ(fetched()[line::TickerSymbol], u"CA:RY"_s);
    EXPECT_TRUE(progressWheel()->isHidden());
    EXPECT_FALSE(fetchData(QString()));
    EXPECT_EQ(app.prompts.messages, QStringList{u"Enter stock ticker symbol before fetching data"_s});
    QTest::qWait(100);
    EXPECT_TRUE(server.requested.isEmpty());
}

TEST_F(LibraryLookups, AnErrorPageInPlaceOfTheQuoteChangesNoLine)
{
    // With status 200 the page can be told from a quote by its content alone; 500 covers a failure
    // the server reports.
    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        // Messages left from the first pass would end the second pass's wait at once.
        app.prompts.messages.clear();
        server.serve(u"/d/quotes.csv"_s, {status, "<html>Service unavailable</html>"});
        ASSERT_TRUE(fetchData(u"NEW"_s));
        // A failed reply must leave this price as it is, so the wait goes by the message and not
        // by quoteTaken().
        fetched()[line::CurrentPrice] = u"9.99"_s;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
        EXPECT_EQ(fetched()[line::CurrentPrice], u"9.99"_s);
        EXPECT_TRUE(fetched()[line::DataDate].isEmpty());
        EXPECT_TRUE(progressWheel()->isHidden());
    }
}

TEST_F(LibraryLookups, AStoredTickerCanBeFiledUnderTheSelectedPortfolioInstead)
{
    selectSource(u"Growth"_s);
    // Queued ahead, because the question is asked and answered inside fetchData.
    app.prompts.answers.enqueue(QMessageBox::No);
    EXPECT_TRUE(fetchData(u"ABC"_s)) << "No goes on as for any ticker";
    EXPECT_EQ(app.prompts.questions.value(0),
              u"ABC is currently in your Stock Library. Do you want to add that data file to the portfolio?"_s);
    ASSERT_TRUE(quoteTaken());

    app.prompts.answers.enqueue(QMessageBox::Yes);
    // With Yes there are no lines to return: ABC's ID goes into Growth's empty IDlist, which
    // becomes '1'.
    EXPECT_FALSE(fetchData(u"ABC"_s));
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID = 5"), QStringList{u"1"_s});

    // The whole library selected: nothing is asked.
    selectSource(u"Stock Library"_s);
    app.prompts.questions.clear();
    EXPECT_TRUE(fetchData(u"ABC"_s));
    EXPECT_TRUE(app.prompts.questions.isEmpty());
}

TEST_F(LibraryLookups, TheCompanyNameIsLookedUpInTheSymbolsList)
{
    // XYZ is not in the symbols list, and a miss must keep the name already there.
    LibraryWindowUnreached::importedLines(*window)[line::StudyCompanyName] = u"Before"_s;
    tickerField()->setText(u"XYZ"_s);
    LibraryWindowUnreached::getCompanyName(*window);
    EXPECT_EQ(LibraryWindowUnreached::importedLines(*window)[line::StudyCompanyName], u"Before"_s);
    // Lower case and only part of IBM, yet it finds that row.
    tickerField()->setText(u"ib"_s);
    LibraryWindowUnreached::getCompanyName(*window);
    EXPECT_EQ(LibraryWindowUnreached::importedLines(*window)[line::StudyCompanyName],
              u"International Business Machines"_s);
}

TEST_F(LibraryLookups, AMonthlyPriceTableArrivingOnItsSocketFillsTheYearlyPrices)
{
    QString page = u"<table><tbody>"_s;
    // Highs rise and lows fall going back in time, so each year's extremes lie in its January:
    // month 11 is 2019-1 with 111 and 39, month 23 is 2018-1 with 123 and 27.
    for (int month = 0; month < 24; ++month) {
        const int year = 2019 - month / 12;
        page += u"<tr><td>%1-%2-01</td><td>%3</td><td>%4</td></tr>"_s.arg(year)
                    .arg(12 - month % 12)
                    .arg(100 + month)
                    .arg(50 - month);
    }
    server.serve(u"/history"_s, {200, (page + u"</tbody></table>"_s).toUtf8()});
    // The last fiscal year takes offset 9 and the year before it offset 8. Offset 7 would be 2017,
    // which the table lacks, so it stays empty.
    fetched()[line::LastFiscalYear] = u"2019"_s;
    control<HttpChannel>(window, "HistoricalQuotes")->send(server.url(u"/history"_s), RequestLimits::page());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fetched()[line::AnnualHighPrice + 9].isEmpty(); }, 10000));
    EXPECT_EQ(fetched()[line::AnnualHighPrice + 9], u"111.000"_s);
    EXPECT_EQ(fetched()[line::AnnualLowPrice + 9], u"39.000"_s);
    EXPECT_EQ(fetched()[line::AnnualHighPrice + 8], u"123.000"_s);
    EXPECT_EQ(fetched()[line::AnnualLowPrice + 8], u"27.000"_s);
    EXPECT_TRUE(fetched()[line::AnnualHighPrice + 7].isEmpty());
}

TEST_F(LibraryLookups, TheIdleSavesStoreTheLinesAsANewStudyFiledUnderTheSelectedSource)
{
    selectSource(u"Growth"_s);
    // Differs from the ticker in the lines, to show that the row is stored under O'NE and the
    // field is cleared afterwards.
    tickerField()->setText(u"NEW"_s);
    study::StudyLines lines = study::StudyLines();
    lines[line::TickerSymbol] = u"O'NE"_s;
    // Pasted into a statement, this name would end it early; the row must hold it unchanged.
    lines[line::StudyCompanyName] = u"O'Neil'); DROP TABLE Stocks; --"_s;
    lines[line::CurrentPrice] = u"12.50"_s;
    LibraryWindowUnreached::importedLines(*window) = lines;
    fire("TimerSaveFreeData");
    EXPECT_EQ(rows("SELECT StockTicker, Name, Price FROM Stocks WHERE ID > 1"),
              QStringList{u"O'NE|O'Neil'); DROP TABLE Stocks; --|12.50"_s});
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID = 5"), QStringList{u"2"_s});
    EXPECT_TRUE(tickerField()->text().isEmpty());
    // SQLite refuses to begin a transaction inside another, so a successful begin shows that the
    // save ended its own. The rollback ends this trial one.
    EXPECT_TRUE(App->libraryDb().transaction()) << "no transaction was left open";
    App->libraryDb().rollback();

    // The file-timer's save prepares its lines as a save for the free data service does.
    fetched() = lines;
    fetched()[321] = u"a>b>c"_s;
    fetched()[413] = u"x"_s;
    fire("TimerSaveFile");
    // The second save adds a row as well: 1 is ABC, 2 came from the first timer and 3 from this
    // one.
    const QString text = rows("SELECT SSG FROM Stocks WHERE ID = 3").value(0);
    study::StudyLines stored;
    study::splitText(text, stored);
    EXPECT_EQ(stored[321], u"b"_s);
    EXPECT_TRUE(stored[413].isEmpty());
    EXPECT_EQ(stored[line::VersionStamp], study::versionStamp());
}
