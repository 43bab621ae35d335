/*
 * Drives a real study window through Fetch Data with key presses and clicks, while a local HTTP
 * server gives canned replies for the quote, the statement page and the yearly highs and lows. A
 * click sends the quote and the statement page together; the two price requests follow once the
 * page has been read, with the page's year-end in their query. A test serves its replies, opens a
 * window, types a ticker, fetches, and then waits in the event loop for requests, filled cells,
 * messages or a hidden progress wheel. A reply served again under the same target replaces the one
 * before. The server's list of requests and the list of messages run on through a test, so a count
 * taken in a loop needs them cleared first, or measured against an earlier count.
 */
#include "AppState.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "FreeDataPages.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "library/SymbolsDatabase.h"
#include "services/Endpoints.h"
#include "services/PriceHistory.h"
#include "services/Reachability.h"
#include "study_window/ssWindow.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace line = study::line;
using namespace Qt::StringLiterals;
using freedatapages::PageParts;
using freedatapages::yearlySeries;

namespace {

// Served without a query, though the window asks with one such as ?f=l1jkd1&s=KO: one reply under
// the bare path answers whatever symbol is asked for.
const QString kQuotePath = u"/d/quotes.csv"_s;

// A new study window in free-data mode, every service at the fixture server, the machine online.
struct FreeDataFetch : testing::Test {
    // Members are built in this order and destroyed in reverse, so the application state stands
    // before the server and the windows and outlives them both.
    FreshApp app;
    FixtureHttpServer server;
    // Takes the server's origin, so it must stay declared after the server.
    endpoints::ScopedEndpoints local{server.origin()};
    reachability::ScopedReachability online{true};
    // Owns each window until the fixture is destroyed. Closing a window does not take it out of
    // here, so a loop that closes and reopens windows goes on adding to the list.
    std::vector<std::unique_ptr<ssWindow>> windows;

    void SetUp() override
    {
        App->Event_Open();
        App->settings().DataService = u"Free"_s;
        App->settings().FreeData = true;
        // The token holds an ampersand on purpose: it must travel as t0k%26n, or the query would
        // split into a shortened token and a stray parameter n.
        App->settings().Quandl = u"t0k&n"_s;
        // The order is price, 52-week low, 52-week high, date. Some values stand in quotation
        // marks and some do not, so the reader has to take both forms.
        server.serve(kQuotePath, {200, "45.10,\"40.00\",50.00,\"6/2/2014\""});
    }

    // GoogleTest calls this also after an ASSERT has ended a test midway, so the windows are
    // closed without a save question in that case too.
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // An empty window, or one showing the study `text`.
    ssWindow *newWindow(const QString &text = {})
    {
        // The string form would hand an empty text on as a study, so no text takes the constructor
        // without arguments.
        windows.push_back(text.isEmpty() ? std::make_unique<ssWindow>() : std::make_unique<ssWindow>(text));
        ssWindow *w = windows.back().get();
        w->show();
        QApplication::setActiveWindow(w);
        // Simulated keys and focus changes need an active window, hence the wait. It is EXPECT
        // because the ASSERT macros return without a value, which a function returning a pointer
        // cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Registers three replies for one company: the statement page, the highs and the lows. The
    // prices are keyed by their whole query, so yearEndMonth must agree with the fiscal period in
    // parts: the default parts go with 6, "Dec05" with 12. With a wrong month the window would ask
    // for a target that was not served. Tests that want one reply late or broken call this first
    // and then serve that target again.
    void serveCompany(const QString &ticker, const PageParts &parts, int yearEndMonth)
    {
        server.serve(u"/financials/"_s + ticker, {200, freedatapages::statementPage(parts).toUtf8()});
        const QString series = u"/api/v1/datasets/WIKI/"_s + ticker + u".csv"_s;
        server.serve(series + u"?"_s + primaryQuery(yearEndMonth, true), {200, yearlySeries(yearEndMonth, true)});
        server.serve(series + u"?"_s + primaryQuery(yearEndMonth, false), {200, yearlySeries(yearEndMonth, false)});
    }

    // Builds the query with the application's own pricehistory::primaryUrl, so that the served key
    // is the target the window asks for. The host and the symbol X are thrown away with the rest
    // of the URL; callers put the ticker into the path. For month 6 the year-end is 6/30/2014.
    // Full encoding keeps the token's ampersand as %26.
    static QString primaryQuery(int month, bool highs)
    {
        const statementpage::YearEnd end{2014, month, QDate(2014, month, 1).daysInMonth()};
        return pricehistory::primaryUrl(QUrl(u"http://h/"_s), u"X"_s, highs, end, u"t0k&n"_s).query(QUrl::FullyEncoded);
    }

    // Empties the field with a key press before typing, since a window opened on a sample study
    // already shows a ticker. Going through key events rather than setText lets the window react
    // as it does to a user.
    static void typeTicker(ssWindow *w, const QString &ticker)
    {
        auto *field = control<QLineEdit>(w, "efTickerSymbol");
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, ticker);
    }

    // The ASSERT here leaves this helper alone, not the test that called it. The caller runs on
    // and fails at its next wait instead.
    static void clickFetch(ssWindow *w)
    {
        auto *button = control<QPushButton>(w, "pbFreeData");
        ASSERT_TRUE(button->isVisible()) << "free data shows Fetch Data";
        clickInTheMiddle(button);
    }

    // Row 0 is the oldest year and row 9 the latest, 2005 to 2014 with the default page. The
    // columns are year, high, low, EPS, dividend, book value, sales, pretax income, tax rate and
    // cash flow, numbered 0 to 9.
    static FormList *annual(ssWindow *w) { return control<FormList>(w, "lbAnnualData"); }
    // An empty cell holds a blank.
    static bool filled(ssWindow *w, int row, int column) { return !annual(w)->cell(row, column).trimmed().isEmpty(); }
    static QString field(ssWindow *w, const char *name) { return control<QLineEdit>(w, name)->text(); }

    // Flattens the grid row by row from the top left, so that two snapshots compare in one step.
    // With one column it gives the row names alone.
    static QStringList grid(ssWindow *w, const char *name, int rows, int columns)
    {
        QStringList cells;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                cells << control<FormList>(w, name)->cell(row, column);
        }
        return cells;
    }

    // Waits until both price columns are filled for the latest year.
    bool pricesArrived(ssWindow *w)
    {
        // The highs and the lows come in separate replies, so both columns are looked at. On a
        // study that already has prices this is true at once, so tests on such a study also wait
        // for the wheel or for new requests.
        return QTest::qWaitFor([&] { return filled(w, 9, 1) && filled(w, 9, 2); }, 10000);
    }

    // Compares the whole target, query included, and returns as soon as the server has seen the
    // request, which can be before the window has its reply. An entry left from an earlier round
    // satisfies it immediately.
    bool asked(const QString &target)
    {
        return QTest::qWaitFor([&] { return server.requested.contains(target); }, 10000);
    }
};

} // namespace

// Follows one whole fetch and checks it in three places: the fields and grids on screen, the
// study's lines behind them, and the targets the server was asked for. The Graph page comes last,
// because turning to it is what the comparison of grid and study relies on.
TEST_F(FreeDataFetch, TypingATickerAndFetchingFillsTheStudyTheGridsAndTheGraph)
{
    serveCompany(u"KO"_s, {}, 6);
    ssWindow *w = newWindow();
    // Gives the support price a value before the fetch, so that the later comparison with the
    // document's section 3 has something to replace.
    control<QLineEdit>(w, "efDivSupport")->setText(u"1.25"_s);
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    ASSERT_TRUE(pricesArrived(w)) << server.requested.join(u' ').toStdString()
                                  << app.prompts.messages.join(u'|').toStdString();
    const study::StudyLines &l = w->studyLines();

    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(field(w, "efCompanyName"), u"Coca & Cola Co"_s);
    EXPECT_EQ(field(w, "efTotCap"), u"12500"_s);
    EXPECT_EQ(w->studyLines()[line::TotalCapitalization], u"12500"_s);
    EXPECT_EQ(w->studyLines()[line::FiscalYearEnd], u"Jun"_s);
    EXPECT_EQ(w->studyLines()[line::LastFiscalYear], u"2014"_s);
    EXPECT_EQ(w->studyLines()[line::ExchangeCode], u"NYSE"_s);
    EXPECT_EQ(field(w, "efFiscalYear"), u"6/30/2014"_s);
    EXPECT_EQ(field(w, "efQtrEnds"), u"3/31/2015"_s);
    EXPECT_EQ(field(w, "efCurrentPrice"), u"45.10"_s) << "the quote came too";
    EXPECT_EQ(w->studyLines()[line::TickerSymbol], u"KO"_s);
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(w->windowTitle().startsWith(u'*'));
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        // The series encode the year, so a shifted row shows up: for row 9 the year is 2014, the
        // high 100 + 14 = 114.000, the low 10 + 14 = 24.000 and the sales 1239.000.
        const int year = 2005 + row;
        EXPECT_EQ(annual(w)->cell(row, 0), QString::number(year));
        EXPECT_EQ(annual(w)->cell(row, 1), QString::number(100 + year % 100) + u".000"_s);
        EXPECT_EQ(annual(w)->cell(row, 2), QString::number(10 + year % 100) + u".000"_s);
        EXPECT_EQ(annual(w)->cell(row, 6), u"123"_s + QString::number(row) + u".000"_s);
    }
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(2, 1), u"1002.500"_s);

    // Every field, cell and line the page fills.
    EXPECT_FALSE(field(w, "efDivSupport").isEmpty());
    EXPECT_EQ(field(w, "efDivSupport"), w->document().section3().divSupport)
        << "the dividend price support is the fetched study's";
    EXPECT_EQ(field(w, "efSourceDate"), QDate::currentDate().toString(u"M/d/yyyy"_s));
    EXPECT_EQ(l[line::DataDate], field(w, "efSourceDate"));
    EXPECT_EQ(control<QComboBox>(w, "pmDataSource")->currentText(), u"Other"_s);
    EXPECT_EQ(l[line::DataSourceCode], u"Other"_s);
    EXPECT_EQ(control<QComboBox>(w, "pmExchange")->currentText(), u"NYSE"_s);
    EXPECT_EQ(l[line::StudyCompanyName], u"Coca & Cola Co"_s);
    EXPECT_EQ(l[line::QuarterEndDate], u"3/31/2015"_s);
    EXPECT_EQ(field(w, "efDividend"), u"1.32"_s) << "four times the latest quarter's";
    EXPECT_EQ(l[line::CurrentDividend], u"1.32"_s);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        // The page's figures end in the row number, so each row differs from its neighbours. Row 3
        // has EPS 1.3, book value 3.3, pretax income 53.000, tax rate 33 and cash flow 2.3; the
        // dividend is 0.33 throughout.
        const QString n = QString::number(row);
        EXPECT_EQ(annual(w)->cell(row, 3), u"1."_s + n) << "EPS";
        EXPECT_EQ(annual(w)->cell(row, 4), u"0.33"_s) << "dividend";
        EXPECT_EQ(annual(w)->cell(row, 5), u"3."_s + n) << "book value";
        EXPECT_EQ(annual(w)->cell(row, 7), u"5"_s + n + u".000"_s) << "pretax income";
        EXPECT_EQ(annual(w)->cell(row, 8), u"3"_s + n) << "tax rate";
        EXPECT_EQ(annual(w)->cell(row, 9), u"2."_s + n) << "cash flow";
    }
    FormList *quarters = control<FormList>(w, "lbQTRdata");
    // Oldest quarter first. The third value has a fraction, which shows that decimals survive the
    // way from the page to the cell.
    const QStringList quarterSales = {u"1000.000"_s, u"1001.000"_s, u"1002.500"_s, u"1003.000"_s, u"1004.000"_s};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(quarters->cell(row, 1), quarterSales[row]);
        EXPECT_EQ(quarters->cell(row, 2), u"0.4"_s + QString::number(row));
        EXPECT_EQ(quarters->cell(row, 3), u"0.33"_s);
        // The grid's five rows stand at offsets 3 to 7 of each quarterly block in the study, so
        // row 0 is offset 3. Cell and line are compared as numbers because their text may be
        // written differently.
        EXPECT_EQ(text::toNumber(l[line::QuarterSales + 3 + row]), text::toNumber(quarters->cell(row, 1)));
        EXPECT_EQ(text::toNumber(l[line::QuarterEPS + 3 + row]), text::toNumber(quarters->cell(row, 2)));
        EXPECT_EQ(text::toNumber(l[line::QuarterDividend + 3 + row]), text::toNumber(quarters->cell(row, 3)));
    }
    // Percent change from the first quarter shown to the last, the same quarter a year apart: EPS
    // goes from 0.40 to 0.44, which is 0.04 / 0.40 = 10 percent.
    EXPECT_EQ(text::toNumber(l[line::QuarterEPSChange]), 10) << l[line::QuarterEPSChange].toStdString();
    // Sales go from 1000 to 1004, which is 4 / 1000 = 0.4 percent.
    EXPECT_EQ(text::toNumber(l[line::QuarterSalesChange]), 0.4) << l[line::QuarterSalesChange].toStdString();

    // The price history asked for the ten years ending at the page's year-end, token and all; the
    // token is sent, never shown.
    const QString asked = server.requested.filter(u"/WIKI/KO.csv"_s).value(0);
    // The range starts on the year-end ten years before the last one, so it spans the fiscal years
    // 2005 to 2014, one for each grid row.
    EXPECT_TRUE(asked.contains(u"trim_start=2004-06-30&trim_end=2014-06-30"_s)) << asked.toStdString();
    EXPECT_TRUE(asked.contains(u"auth_token=t0k%26n"_s)) << asked.toStdString();
    EXPECT_TRUE(server.requested.contains(u"/d/quotes.csv?f=l1jkd1&s=KO"_s));
    EXPECT_FALSE(control<QLabel>(w, "GOOGwarning")->isVisible());

    // The tab is switched directly rather than by keys; the pending events are then run so that
    // the page has been drawn before the study and the picture are read.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageGraph);
    QApplication::processEvents();
    EXPECT_EQ(text::toNumber(w->studyLines()[line::AnnualHighPrice + 9]), 114);
    // The grid is the study's once shown on the Graph page.
    const std::pair<int, int> columnLines[] = {
        {1, line::AnnualHighPrice}, {2, line::AnnualLowPrice},  {3, line::AnnualEPS},
        {4, line::AnnualDividend},  {5, line::AnnualBookValue}, {6, line::AnnualSales},
        {7, line::AnnualNetProfit}, {8, line::AnnualTaxRate},   {9, line::AnnualCashFlow}};
    // The pairs above tie each grid column to the first of its ten study lines, and the row is the
    // offset: column 3 in row 4 is line::AnnualEPS + 4, the EPS of 2009.
    for (int row = 0; row < 10; ++row) {
        for (const auto &[column, first] : columnLines)
            EXPECT_EQ(text::toNumber(l[first + row]), text::toNumber(annual(w)->cell(row, column)))
                << "row " << row << " column " << column;
    }
    EXPECT_FALSE(w->graphPicture().isNull()) << "the graph draws the fetched years";
}

// Every way to the fetch that Fetch SSG offers with the other services fetches free data: Return
// or Enter in the ticker field (Fetch Data is the window's default button), Tab to the button where
// Fetch SSG stands otherwise and Space, and a click on a symbol in the type-ahead list.
TEST_F(FreeDataFetch, ReturnTabAndTheTypeAheadListFetchAsTheButtonDoes)
{
    // Declared first so that it is destroyed last, after the guard below has closed the database
    // file inside it.
    QTemporaryDir dir;
    // The type-ahead list reads its symbols from this database, so it gets the one symbol that the
    // last way clicks on.
    App->symbolsDb() = openTestDatabase(dir.filePath(u"StockSymbols.rsd"_s), u"free-data-symbols"_s);
    ASSERT_TRUE(symbols::createTables(App->symbolsDb(), nullptr));
    execAll(App->symbolsDb(), {u"INSERT INTO SymbolsList VALUES ('KO', 'Coca-Cola Co')"_s});
    // Runs on each way out of the test, failed ASSERTs included. Qt wants no handle on a
    // connection left when the connection is removed, so the application's handle is closed and
    // reset before closeTestDatabase is called.
    const auto closeSymbols = qScopeGuard([] {
        App->symbolsDb().close();
        App->symbolsDb() = QSqlDatabase();
        closeTestDatabase(u"free-data-symbols"_s);
    });
    serveCompany(u"KO"_s, {}, 6);
    const auto ticker = [](ssWindow *w) { return control<QLineEdit>(w, "efTickerSymbol"); };
    // Each entry pairs the text typed with the action that starts the fetch. The list entry types
    // K alone, so that the rest of the ticker has to come from the row clicked.
    const struct {
        const char *what;
        QString typed;
        std::function<void(ssWindow *)> press;
    } ways[] = {
        {"Return", u"KO"_s, [&](ssWindow *w) { QTest::keyClick(ticker(w), Qt::Key_Return); }},
        {"Enter", u"KO"_s, [&](ssWindow *w) { QTest::keyClick(ticker(w), Qt::Key_Enter); }},
        {"Tab from the data source, then Space", u"KO"_s,
         [](ssWindow *w) {
             // Focus starts on the control before the button, so the Tab key itself has to find
             // the button; setting focus on the button would not test the tab order.
             control<QComboBox>(w, "pmDataSource")->setFocus(Qt::TabFocusReason);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(w, "pbFreeData"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         }},
        {"a click on the symbol in the type-ahead list", u"K"_s,
         [](ssWindow *w) {
             auto *list = control<FormList>(w, "Matchlist");
             // These ASSERTs return from the lambda alone. If the list is missing nothing is
             // clicked, and the test then ends at its wait for the prices.
             ASSERT_TRUE(list->isVisible());
             ASSERT_EQ(list->cell(0, 0), u"KO"_s);
             // Item views take mouse events on their viewport, and visualItemRect gives viewport
             // coordinates. The click lands in the second column, the name, though the ticker
             // stands in the first.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        // Must be empty before each way, as the check below counts the statement page's requests
        // from this round.
        server.requested.clear();
        ssWindow *w = newWindow();
        typeTicker(w, way.typed);
        way.press(w);
        ASSERT_TRUE(pricesArrived(w)) << server.requested.join(u' ').toStdString();
        // Exactly one: a key that both the ticker field and the default button answer must not
        // send the fetch twice.
        EXPECT_EQ(server.requested.count(u"/financials/KO"_s), 1);
        EXPECT_EQ(field(w, "efCompanyName"), u"Coca & Cola Co"_s);
        EXPECT_EQ(w->studyLines()[line::TickerSymbol], u"KO"_s);
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        closeStudyWindowsUnsaved();
    }
}

// A null token and the setting "Blank" both count as no token. The parameter must then be missing
// altogether, not sent empty, so the test searches each request for its name.
TEST_F(FreeDataFetch, NoTokenSetSendsNone)
{
    for (const QString &token : {QString(), u"Blank"_s}) {
        SCOPED_TRACE(token.toStdString());
        App->settings().Quandl = token;
        serveCompany(u"KO"_s, {}, 6);
        ssWindow *w = newWindow();
        typeTicker(w, u"KO"_s);
        clickFetch(w);
        // serveCompany keys its price replies with the token, which these requests lack, so the
        // test waits for a price request to go out rather than for filled cells.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requested.filter(u"WIKI/KO.csv"_s).isEmpty(); }, 10000));
        for (const QString &target : server.requested)
            EXPECT_FALSE(target.contains(u"auth_token"_s)) << target.toStdString();
        server.requested.clear();
        w->close();
    }
}

// With a prefix before a colon the window asks for no statement page and no prices. The check is
// the exact number of requests, along with an annual grid that stays as it was.
TEST_F(FreeDataFetch, APrefixedTickerGetsItsQuoteAlone)
{
    // The prefix decides the quote symbol: CA:RY becomes RY.TO and AU:WES becomes WES.AX, while
    // JP: and BRK: are dropped, so JP:7203 asks for 7203.
    const struct {
        const char *ticker;
        const char *symbol;
        int requests; // an Australian ticker's share page is asked as well
    } cases[] = {{"CA:RY", "RY.TO", 1}, {"JP:7203", "7203", 1}, {"BRK:B", "B", 1}, {"AU:WES", "WES.AX", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticker);
        server.requested.clear();
        app.prompts.messages.clear();
        ssWindow *w = newWindow();
        typeTicker(w, QString::fromLatin1(c.ticker));
        // Taken after the typing and before the click, so that a difference later on can come from
        // the fetch alone.
        const QStringList cells = grid(w, "lbAnnualData", 10, 10);
        clickFetch(w);
        ASSERT_TRUE(asked(u"/d/quotes.csv?f=l1jkd1&s="_s + QString::fromLatin1(c.symbol)));
        // Leaves time for a further request that should not come; without the pause the count
        // could be read before such a request reached the server.
        QTest::qWait(100);
        EXPECT_EQ(server.requested.size(), c.requests) << server.requested.join(u' ').toStdString();
        // The study keeps the ticker as typed, prefix included; the translated symbol is used for
        // the request.
        EXPECT_EQ(w->studyLines()[line::TickerSymbol], QString::fromLatin1(c.ticker));
        EXPECT_EQ(w->studyLines()[line::DataSourceCode], u"Other"_s);
        EXPECT_EQ(grid(w, "lbAnnualData", 10, 10), cells);
        w->close();
    }
}

// The quote the user asked for with Fetch Data says why it failed, unlike one that comes by itself:
// an error status, or a quote list without a line the reader takes.
TEST_F(FreeDataFetch, AQuoteAskedForThatFailsSaysWhy)
{
    // The first reply carries a good quote under status 500, so the status alone has to make it
    // fail. The other two come with status 200 and have to fail by their content.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *reason;
    } cases[] = {
        {"HTTP 500", {500, "45.10,40.00,50.00,6/2/2014"}, "HTTP 500"},
        {"no quote for the ticker", {200, "N/A,N/A,N/A,N/A\n"}, "no usable value in the reply"},
        {"an empty list", {200, ""}, "no usable value in the reply"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        server.requested.clear();
        // Replaces the good quote that SetUp served under the same path.
        server.serve(kQuotePath, c.reply);
        ssWindow *w = newWindow();
        typeTicker(w, u"CA:RY"_s);
        clickFetch(w);
        ASSERT_TRUE(asked(u"/d/quotes.csv?f=l1jkd1&s=RY.TO"_s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
        // The message gives the address with the query values left out, so the whole text can be
        // compared, dots included.
        EXPECT_EQ(app.prompts.messages, QStringList{u"The quote could not be updated: "_s + QLatin1String(c.reason) +
                                                    u".\nThe price was not changed.\n\n"_s +
                                                    server.url(kQuotePath).toString() + u"?f=...&s=..."_s});
        // The window started empty, so a failed quote must leave the price field empty, not at 0.
        EXPECT_EQ(field(w, "efCurrentPrice"), u""_s);
        EXPECT_TRUE(control<ProgressWheel>(w, "progresswheel2")->isHidden());
        w->close();
    }
}

// Takes the two refusals in turn in one window: first online without a ticker, which asks the user
// for one, then offline with a ticker, which stays silent.
TEST_F(FreeDataFetch, AnEmptyTickerOrNoNetworkSendsNothing)
{
    ssWindow *w = newWindow();
    clickFetch(w);
    EXPECT_EQ(app.prompts.messages, QStringList{u"Enter stock ticker symbol before fetching data"_s});
    // Overrides the fixture's online state from here to the end of the test. It comes after the
    // first click so that the message about the missing ticker is not mixed with being offline.
    reachability::ScopedReachability offline(false);
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    // Nothing marks the end of a fetch that sends nothing, so a short pause gives a stray request
    // time to show up.
    QTest::qWait(100);
    EXPECT_TRUE(server.requested.isEmpty());
    // The one message is still the one from the first click.
    EXPECT_EQ(app.prompts.messages.size(), 1) << "offline says nothing";
    // The ticker goes into the study even though no request could be sent.
    EXPECT_EQ(w->studyLines()[line::TickerSymbol], u"KO"_s);
}

// An error page, with status 200 or 500, in place of any of the replies: what the window showed
// and the study held stay as they were, and the user is told.
TEST_F(FreeDataFetch, AnErrorPageInPlaceOfAReplyChangesNothingAndSaysSo)
{
    const QByteArray errorPage = "<html><body><h1>Service unavailable</h1></body></html>";
    const struct {
        const char *failing; // "statement", "highs" or "lows"
        int status;
    } cases[] = {{"statement", 200}, {"statement", 500}, {"highs", 200}, {"highs", 500}, {"lows", 200}, {"lows", 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + std::to_string(c.status));
        app.prompts.messages.clear();
        serveCompany(u"KO"_s, {}, 6);
        const QString failing = QLatin1String(c.failing);
        // The error is held back so that the quote arrives first. The snapshot in the statement
        // case depends on this order.
        const FixtureHttpServer::Reply error{c.status, errorPage, {}, 300};
        if (failing == u"statement")
            server.serve(u"/financials/KO"_s, error);
        else
            server.serve(u"/api/v1/datasets/WIKI/KO.csv?"_s + primaryQuery(6, failing == u"highs"), error);
        ssWindow *w = newWindow();
        typeTicker(w, u"KO"_s);
        clickFetch(w);
        if (failing == u"statement") {
            // The quote changes the study too, so the snapshot waits for its price. Taken earlier,
            // the quote's own lines would count as changes made by the failed page.
            ASSERT_TRUE(QTest::qWaitFor([&] { return field(w, "efCurrentPrice") == u"45.10"_s; }, 10000));
            const study::StudyLines lines = w->studyLines();
            const QStringList cells = grid(w, "lbAnnualData", 10, 10) + grid(w, "lbQTRdata", 5, 4);
            const QString name = field(w, "efCompanyName");
            // The message marks the moment the failed page has been dealt with; the pause after it
            // catches a change that would come later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
            QTest::qWait(100);
            for (int n = 0; n <= study::kLastElement; ++n)
                EXPECT_EQ(w->studyLines()[n], lines[n]) << "line " << n;
            EXPECT_EQ(grid(w, "lbAnnualData", 10, 10) + grid(w, "lbQTRdata", 5, 4), cells);
            EXPECT_EQ(field(w, "efCompanyName"), name);
            EXPECT_TRUE(server.requested.filter(u"WIKI"_s).isEmpty()) << "no prices for a page not read";
        } else {
            // Highs stand in column 1 and lows in column 2, so 3 - column names the other one: 3 -
            // 1 = 2 when the highs fail. That column must still fill, since one failed reply does
            // not spoil its partner.
            const int column = failing == u"highs" ? 1 : 2;
            ASSERT_TRUE(QTest::qWaitFor([&] { return filled(w, 9, 3 - column); }, 10000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
            for (int row = 0; row < 10; ++row)
                EXPECT_FALSE(filled(w, row, column)) << row;
        }
        // One failed reply gives one message, whichever of the three it was.
        ASSERT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
        EXPECT_TRUE(app.prompts.messages[0].contains(u"could not be"_s)) << app.prompts.messages[0].toStdString();
        EXPECT_FALSE(app.prompts.messages[0].contains(u"t0k"_s)) << "the token is never shown";
        // Cleared for the next round, as the statement cases check that no price request is in the
        // list.
        server.requested.clear();
        closeStudyWindowsUnsaved();
    }
}

// Fetch Data enters the ticker, the data source and the quarterly grid as it asks for the page, and
// its quote what the reply gave: when the page then fails, the message names each of them rather
// than that nothing changed, whichever reply comes first.
TEST_F(FreeDataFetch, AStatementPageThatFailsSaysWhatTheFetchEnteredBeforeIt)
{
    const QString enteredFirst = u"No company data was taken; the ticker, the data source"_s;
    const QByteArray quote = "45.10,\"40.00\",50.00,\"6/2/2014\"";
    const FixtureHttpServer::Reply errorPage{200, "<html><body>Not here</body></html>"};
    // The wording tells two kinds of failure apart: "could not be fetched" when the connection
    // broke, "could not be read" when a reply came that was an error status or not the page asked
    // for.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *told;
        FixtureHttpServer::Reply quoteReply;
        bool quoteTaken;
    } cases[] = {
        {"a dropped connection", {200, {}, {}, 0, true}, "The company data could not be fetched: ", {200, quote}, true},
        {"HTTP 500, the quote after it",
         {500, "busy"},
         "The company data could not be read: HTTP 500.",
         {200, quote, {}, 500},
         true},
        {"an error page", errorPage, "The company data could not be read: the reply", {200, quote}, true},
        {"an error page, the quote failing after it",
         errorPage,
         "The company data could not be read: the reply",
         {503, "down", {}, 500},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        server.serve(u"/financials/KO"_s, c.reply);
        server.serve(kQuotePath, c.quoteReply);
        // Opened on a sample study, so that there is an earlier price which a failed quote has to
        // leave in place.
        ssWindow *w = newWindow(study::decodeText(readFile(samplePath("steady-grower.ssg"))));
        typeTicker(w, u"KO"_s);
        // A copy, taken after the ticker was typed but before the click, as the state to compare
        // with.
        const study::StudyLines before = w->studyLines();
        clickFetch(w);
        // A taken quote leaves one message, the page's. A failed quote adds its own, which makes
        // two.
        const qsizetype told = c.quoteTaken ? 1 : 2;
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.messages.size() >= told; }, 10000));
        // A message too many could still be on its way, so the exact count is checked after a
        // pause.
        QTest::qWait(100);
        ASSERT_EQ(app.prompts.messages.size(), told) << app.prompts.messages.join(u'|').toStdString();
        // The quote's message comes first although the page failed before it: the page's message
        // is held until the quote has ended.
        if (!c.quoteTaken) {
            EXPECT_TRUE(app.prompts.messages[0].startsWith(u"The quote could not be updated"_s))
                << app.prompts.messages[0].toStdString();
        }
        // The page's message is the last one. Its first line gives the reason and its second what
        // had been entered.
        const QStringList statement = app.prompts.messages.last().split(u'\n');
        EXPECT_TRUE(statement.value(0).startsWith(QLatin1String(c.told))) << statement.value(0).toStdString();
        if (c.quoteTaken) {
            EXPECT_EQ(statement.value(1), enteredFirst + u", the quarterly figures shown, the current price, the "
                                                         u"52-week low, the 52-week high and the quote date were "
                                                         u"entered."_s);
            EXPECT_EQ(w->studyLines()[line::CurrentPrice], u"45.10"_s);
            EXPECT_EQ(w->studyLines()[line::FiftyTwoWeekLow], u"40.00"_s);
            EXPECT_EQ(w->studyLines()[line::FiftyTwoWeekHigh], u"50.00"_s);
        } else {
            // Without a quote the list ends at the quarterly figures, and the word "and" moves
            // forward to join them.
            EXPECT_EQ(statement.value(1), enteredFirst + u" and the quarterly figures shown were entered."_s);
            EXPECT_EQ(w->studyLines()[line::CurrentPrice], before[line::CurrentPrice]);
        }
        EXPECT_NE(w->studyLines(), before) << "the fetch entered them before it asked";
        closeStudyWindowsUnsaved();
    }
}

// Figures from outside are taken as a typed figure is: a price of 0 or below is no price, and a
// statement cell that is no finite number is refused, nothing of it stored, and named with what
// it held; every other figure of the replies is taken.
TEST_F(FreeDataFetch, APriceOfZeroIsNoneAndAFigureThatIsNoNumberIsRefusedAndNamed)
{
    // A 1 followed by 401 zeros. It reads as a plain number but lies far above the largest double,
    // about 1.8e308, and so does 1e999; neither gives a finite value.
    const QString huge = u'1' + QString(401, u'0');
    const QString enteredFirst = u"No company data was taken; the ticker, the data source"_s;
    // The array index gives the year for the first ten entries: taxRate[4] is 2005 + 4 = 2009 and
    // bookValue[2] is 2007, the years named in the expected message.
    PageParts odd;
    odd.taxRate[4] = u"inf"_s;   // line 35
    odd.bookValue[2] = u"nan"_s; // line 63
    odd.eps[0] = u"1e999"_s;     // line 71
    odd.cashFlow[1] = huge;      // line 186
    odd.eps[11] = u"inf"_s;      // line 213, the oldest of the page's quarters
    // The long value is expected as text::shownInLine gives it for messages, so the test follows
    // that helper rather than fixing its form here.
    const QString oddNamed = u"These figures of the company data are not numbers, so they were not taken and their "
                             u"cells are left empty: the EPS of 2005 (\"1e999\"), the EPS of the quarter ending "
                             u"3/31/2014 (\"inf\"), the cash flow per share of 2006 (\""_s +
                             text::shownInLine(huge, text::kShownInMessage) +
                             u"\"), the book value per share of 2007 (\"nan\"), the tax rate of 2009 (\"inf\")."_s;
    // The price is a number but not a usable one, and nothing else in the reply is a number, so
    // the whole quote counts as failed.
    const QByteArray zeroQuote = "0.00,\"N/A\",N/A,\"N/A\"";
    const QString quoteFailed = u"The quote could not be updated: no usable value in the reply.\nThe price was not "
                                u"changed."_s;
    const struct {
        const char *what;
        QByteArray quote;
        std::optional<PageParts> page; // none: an error page in its place
        QString price;                 // line 91 after the fetch; "kept" for the study's own
        // An empty list means that the fetch must end without a message. That is so for the
        // negative price: its 52-week range was usable, so the quote did not fail, though price
        // and date stay as they were.
        QStringList told;              // the first line or two of each message
        // Study lines that must be empty afterwards. line::QuarterEPS + 3 is the first quarter row
        // of the grid, where the page's oldest quarter goes.
        QList<int> emptied;
    } cases[] = {
        {"a zero price, the statement page failing",
         zeroQuote,
         std::nullopt,
         u"kept"_s,
         {quoteFailed, u"The company data could not be read: the reply is not the page asked for.\n"_s + enteredFirst +
                           u" and the quarterly figures shown were entered."_s},
         {}},
        {"a zero price, the statement page taken", zeroQuote, PageParts{}, u"kept"_s, {quoteFailed}, {}},
        {"a price below zero beside a 52-week range", "-1.5,40.00,50.00,\"6/2/2014\"", PageParts{}, u"kept"_s, {}, {}},
        {"statement cells of no finite number",
         "45.10,\"40.00\",50.00,\"6/2/2014\"",
         odd,
         u"45.10"_s,
         {oddNamed},
         {line::AnnualTaxRate + 4, line::AnnualBookValue + 2, line::AnnualEPS, line::AnnualCashFlow + 1,
          line::QuarterEPS + 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        server.requested.clear();
        // Serves a whole company even when the case has no page; the error page then replaces the
        // statement page alone.
        serveCompany(u"KO"_s, c.page.value_or(PageParts{}), 6);
        if (!c.page)
            server.serve(u"/financials/KO"_s, {200, "<html><body>Not here</body></html>"});
        server.serve(kQuotePath, {200, c.quote});
        ssWindow *w = newWindow(study::decodeText(readFile(samplePath("steady-grower.ssg"))));
        typeTicker(w, u"KO"_s);
        const study::StudyLines before = w->studyLines();
        const QString dateBefore = field(w, "efQuoteDate");
        // The sample must have a price of its own, or "kept" would compare empty with empty and
        // prove nothing.
        ASSERT_FALSE(before[line::CurrentPrice].isEmpty());
        clickFetch(w);
        // The sample study already has prices, so this wait can pass at once. The wait below for
        // the messages and the hidden wheel is what covers the end of the fetch.
        if (c.page) {
            ASSERT_TRUE(pricesArrived(w)) << app.prompts.messages.join(u'|').toStdString();
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return app.prompts.messages.size() >= c.told.size() &&
                       control<ProgressWheel>(w, "progresswheel2")->isHidden();
            },
            10000));
        QTest::qWait(100);
        const study::StudyLines &l = w->studyLines();

        ASSERT_EQ(app.prompts.messages.size(), c.told.size()) << app.prompts.messages.join(u'|').toStdString();
        for (qsizetype i = 0; i < c.told.size(); ++i)
            EXPECT_TRUE(app.prompts.messages[i].startsWith(c.told[i])) << app.prompts.messages[i].toStdString();
        const QString price = c.price == u"kept" ? before[line::CurrentPrice] : c.price;
        EXPECT_EQ(l[line::CurrentPrice], price);
        EXPECT_EQ(field(w, "efCurrentPrice"), price);
        // The zero quote has no range, so the study's low stays. The other two quotes carry 40.00,
        // which is taken even beside the price of -1.5.
        EXPECT_EQ(l[line::FiftyTwoWeekLow], c.quote == zeroQuote ? before[line::FiftyTwoWeekLow] : u"40.00"_s);
        if (c.price == u"kept") {
            EXPECT_EQ(field(w, "efQuoteDate"), dateBefore) << "no date without a price";
        }
        for (const int n : c.emptied)
            EXPECT_EQ(l[n].trimmed(), QString()) << "line " << n;
        // Searches the whole study, not just the emptied lines, so that a refused text stored in a
        // wrong place is found as well.
        for (int n = 1; n <= study::kLineCount; ++n) {
            for (const QString &refused : {u"inf"_s, u"nan"_s, u"1e999"_s, huge})
                EXPECT_NE(l[n].trimmed(), refused) << "line " << n;
        }
        // The neighbours of refused cells must be filled: the EPS of 2006 is 1.1 beside the
        // refused 2005, and the tax rate of 2010 is 35 beside the refused 2009.
        if (c.page && !c.emptied.isEmpty()) {
            EXPECT_EQ(text::toNumber(l[line::AnnualEPS + 1]), 1.1) << "the figures beside them are taken";
            EXPECT_EQ(text::toNumber(l[line::AnnualTaxRate + 5]), 35);
        }
        closeStudyWindowsUnsaved();
    }
}

// The prices failing after the statement page was taken, in a window that showed another
// study: the page's years and figures stay with no prices of another period under them, the
// quarters are named after the page's quarter end, and the message says what the study now holds.
TEST_F(FreeDataFetch, PricesThatFailAreLeftEmptyUnderTheFetchedYearsAndTheMessageSaysSo)
{
    serveCompany(u"KO"_s, {}, 6);
    // A fetch into an empty window gives the reference: its quarter names and its twenty prices
    // are what the later windows are compared with.
    ssWindow *whole = newWindow();
    typeTicker(whole, u"KO"_s);
    clickFetch(whole);
    ASSERT_TRUE(pricesArrived(whole));
    const QStringList quarterNames = grid(whole, "lbQTRdata", 5, 1);
    QStringList prices;
    for (int row = 0; row < 10; ++row)
        prices << annual(whole)->cell(row, 1) << annual(whole)->cell(row, 2);
    ASSERT_FALSE(prices.first().isEmpty());
    closeStudyWindowsUnsaved();

    // Fetched onto a study with prices of its own, twice: the fetched prices take their places.
    serveCompany(u"KO"_s, {}, 6);
    ssWindow *refreshed = newWindow(study::decodeText(readFile(samplePath("steady-grower.ssg"))));
    typeTicker(refreshed, u"KO"_s);
    // The second round fetches over prices that the first one put there, so both must end with the
    // same cells.
    for (int fetch = 0; fetch < 2; ++fetch) {
        SCOPED_TRACE(fetch);
        // Counts the price requests so far. The list is not cleared here, so each round compares
        // with the count taken just before its click.
        const auto priceRequests = [&] { return server.requested.filter(u"KO.csv"_s).size(); };
        const qsizetype before = priceRequests();
        clickFetch(refreshed);
        // The grid is full before the fetch starts, so filled cells prove nothing alone. Two more
        // price requests and a hidden wheel show that this round's highs and lows have come and
        // gone.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return priceRequests() >= before + 2 &&
                       control<ProgressWheel>(refreshed, "progresswheel2")->isHidden() && filled(refreshed, 9, 2);
            },
            10000));
        QStringList shown;
        for (int row = 0; row < 10; ++row)
            shown << annual(refreshed)->cell(row, 1) << annual(refreshed)->cell(row, 2);
        EXPECT_EQ(shown, prices);
    }
    closeStudyWindowsUnsaved();

    const struct {
        const char *name;
        FixtureHttpServer::Reply reply;
        const char *told;
    } cases[] = {
        {"HTTP 500", {500, "busy"}, "The yearly prices could not be read: HTTP 500"},
        {"a malformed reply", {200, "no prices here"}, "The yearly prices could not be read"},
        {"a dropped connection", {200, {}, {}, 0, true}, "The yearly prices could not be fetched"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.prompts.messages.clear();
        // Puts the good statement page in place; the loop after it then replaces both price
        // replies with the failing one.
        serveCompany(u"KO"_s, {}, 6);
        for (const bool highs : {true, false})
            server.serve(u"/api/v1/datasets/WIKI/KO.csv?"_s + primaryQuery(6, highs), c.reply);
        ssWindow *w = newWindow(study::decodeText(readFile(samplePath("steady-grower.ssg"))));
        // The sample ends in 2023 and the page in 2014, so the rows below must change their years,
        // and a price left from the sample would stand under a year it does not belong to.
        ASSERT_EQ(annual(w)->cell(9, 0), u"2023"_s);
        typeTicker(w, u"KO"_s);
        clickFetch(w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
        // Both price requests fail, yet the user gets one message for the pair.
        ASSERT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
        const QString &told = app.prompts.messages[0];
        EXPECT_TRUE(told.startsWith(QLatin1String(c.told))) << told.toStdString();
        EXPECT_FALSE(told.contains(u"Nothing in the study was changed"_s)) << told.toStdString();
        EXPECT_TRUE(told.contains(u"the prices not read are left empty"_s)) << told.toStdString();

        EXPECT_EQ(field(w, "efCompanyName"), u"Coca & Cola Co"_s);
        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(annual(w)->cell(row, 0), QString::number(2005 + row));
            EXPECT_FALSE(filled(w, row, 1));
            EXPECT_FALSE(filled(w, row, 2));
            EXPECT_EQ(w->studyLines()[line::AnnualHighPrice + row], QString());
            EXPECT_EQ(w->studyLines()[line::AnnualLowPrice + row], QString());
        }
        // Names left from the sample study would differ from those of the clean fetch.
        EXPECT_EQ(grid(w, "lbQTRdata", 5, 1), quarterNames);
        server.requested.clear();
        closeStudyWindowsUnsaved();
    }
}

// Fetch Data's quote and statement page are out together: the first to end, by a reply or a
// failure, leaves the wheel turning for the other, and the other's ending stops it. A failed page
// is told once the quote has ended, so that its message can name what the quote entered.
TEST_F(FreeDataFetch, TheWheelTurnsUntilTheLastRequestEnds)
{
    using Reply = FixtureHttpServer::Reply;
    const Reply quote{200, "45.10,40.00,50.00,6/2/2014"};
    // Held back well beyond the other replies, so that there is time to look at the window while
    // one request is still out.
    const Reply late500{500, "busy", {}, 1500};
    const Reply dropped{200, {}, {}, 0, true};
    // A failed quote and a failed page give a message each, so a case counts 2 when both fail and
    // 1 when the page alone does.
    const struct {
        const char *what;
        Reply quote, page;
        const char *price; // once both have ended
        qsizetype messages;
        bool pageFirst;
    } cases[] = {
        {"the quote's reply first", quote, late500, "45.10", 1, false},
        {"the quote's error status first", {500, "busy"}, late500, "", 2, false},
        {"the quote's dropped connection first", dropped, late500, "", 2, false},
        {"the page's dropped connection first", {200, quote.body, {}, 1500}, dropped, "45.10", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        server.serve(kQuotePath, c.quote);
        server.serve(u"/financials/KO"_s, c.page);
        ssWindow *w = newWindow();
        ProgressWheel *wheel = control<ProgressWheel>(w, "progresswheel2");
        typeTicker(w, u"KO"_s);
        clickFetch(w);
        if (c.pageFirst) {
            // Nothing on screen marks the page's failure yet, so the test waits for the request
            // and then a fixed time, shorter than the quote's delay.
            ASSERT_TRUE(asked(u"/financials/KO"_s));
            QTest::qWait(500);
            EXPECT_TRUE(app.prompts.messages.isEmpty()) << "the page's failure waits for the quote";
        } else {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !field(w, "efCurrentPrice").isEmpty() || !app.prompts.messages.isEmpty(); }, 10000));
            // A taken quote shows as a filled price and a failed one as a message. Their sum of 1
            // means that the quote has ended and the page has not been reported.
            EXPECT_EQ(app.prompts.messages.size() + (field(w, "efCurrentPrice").isEmpty() ? 0 : 1), 1)
                << "one has ended";
        }
        EXPECT_TRUE(wheel->isVisible()) << "the other is still awaited";
        ASSERT_TRUE(QTest::qWaitFor([&] { return wheel->isHidden(); }, 10000));
        EXPECT_EQ(field(w, "efCurrentPrice"), c.price);
        EXPECT_EQ(app.prompts.messages.size(), c.messages) << app.prompts.messages.join(u'|').toStdString();
        closeStudyWindowsUnsaved();
    }
}

// A figure typed while Fetch Data is out, its cell editor still open when a reply comes, counts as
// typed and stays; the reply fills the cells the user left alone.
TEST_F(FreeDataFetch, AFigureTypedWhileTheFetchIsOutStays)
{
    const QString highs = u"/api/v1/datasets/WIKI/KO.csv?"_s + primaryQuery(6, true);
    // The row above the typed one belongs to 2013, so the replies must put 1238.000 there for
    // sales or 113.000 for the high.
    const struct {
        const char *what;
        QString slow; // the reply that comes late, the figure typed while it is on its way
        int row, column;
        int line;
        const char *fetchedAbove; // what the replies put in the cell above
    } cases[] = {
        {"sales, typed before the statement page comes", u"/financials/KO"_s, 9, 6, line::AnnualSales + 9, "1238.000"},
        {"a high price, typed before the statement page comes", u"/financials/KO"_s, 9, 1, line::AnnualHighPrice + 9,
         "113.000"},
        {"a high price, typed before the highs come", highs, 9, 1, line::AnnualHighPrice + 9, "113.000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.requested.clear();
        serveCompany(u"KO"_s, {}, 6);
        if (c.slow == highs)
            server.serve(highs, {200, yearlySeries(6, true), {}, 1000});
        else
            server.serve(c.slow, {200, freedatapages::statementPage({}).toUtf8(), {}, 1000});
        ssWindow *w = newWindow();
        typeTicker(w, u"KO"_s);
        clickFetch(w);
        // Typing starts once the delayed request has reached the server, so the figure is sure to
        // be entered during the fetch.
        ASSERT_TRUE(asked(c.slow));
        FormList *grid = annual(w);
        // A failed ASSERT inside typeIntoOpenCell returns from that helper alone; this wrapper
        // ends the test as well. The editor is left open on purpose.
        ASSERT_NO_FATAL_FAILURE(typeIntoOpenCell(grid, c.row, c.column, u"777"_s));

        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Looks at row 8, because row 9 may hold the typed figure and would then look
                // filled before the highs had come.
                return control<ProgressWheel>(w, "progresswheel2")->isHidden() && filled(w, 8, 1) && filled(w, 8, 2);
            },
            10000))
            << app.prompts.messages.join(u'|').toStdString();
        // The reply closes the open editor and keeps its text: 777 is entered in the grid's own
        // form as 777.000, in the cell and in the study.
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->cell(c.row, c.column), u"777.000"_s);
        EXPECT_EQ(w->studyLines()[c.line], u"777.000"_s);
        EXPECT_EQ(grid->cell(c.row - 1, c.column), c.fetchedAbove);
        EXPECT_EQ(grid->cell(9, 2), u"24.000"_s) << "the lows came";
        EXPECT_EQ(grid->cell(9, 0), u"2014"_s);
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        closeStudyWindowsUnsaved();
    }
}

// A quarter's figure typed and entered with Return while the statement page is out is the study's
// when the page comes: the page fills the other quarters around it.
TEST_F(FreeDataFetch, AQuarterEnteredWhileTheFetchIsOutStays)
{
    serveCompany(u"KO"_s, {}, 6);
    server.serve(u"/financials/KO"_s, {200, freedatapages::statementPage({}).toUtf8(), {}, 1000});
    ssWindow *w = newWindow();
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    ASSERT_TRUE(asked(u"/financials/KO"_s));
    FormList *quarters = control<FormList>(w, "lbQTRdata");
    // Row 4 is the latest quarter and column 2 its EPS. The page has 0.44 there, so 0.99 cannot be
    // mistaken for a fetched value.
    ASSERT_NO_FATAL_FAILURE(typeIntoOpenCell(quarters, 4, 2, u"0.99"_s));
    // Return enters the figure and goes on to the next cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Read back from the cell, so the test does not depend on how the grid writes the figure, just
    // on the reply leaving it as it is.
    const QString entered = quarters->cell(4, 2);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return control<ProgressWheel>(w, "progresswheel2")->isHidden() && filled(w, 8, 2); }, 10000))
        << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(quarters->cell(4, 2), entered);
    EXPECT_EQ(text::toNumber(w->studyLines()[line::QuarterEPS + 3 + 4]), 0.99);
    EXPECT_EQ(quarters->cell(3, 2), u"0.43"_s) << "the page filled the quarter before";
    EXPECT_EQ(quarters->cell(4, 1), u"1004.000"_s) << "and the latest sales";
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// Yearly prices that come after the study was saved are a change of their own: closing asks.
TEST_F(FreeDataFetch, PricesArrivingAfterASaveMarkTheStudyChanged)
{
    serveCompany(u"KO"_s, {}, 6);
    const QString series = u"/api/v1/datasets/WIKI/KO.csv?"_s;
    // Both price replies are held back, which leaves room to save the study between the page and
    // the prices.
    for (const bool highs : {true, false})
        server.serve(series + primaryQuery(6, highs), {200, yearlySeries(6, highs), {}, 1500});
    ssWindow *w = newWindow();
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    // The fiscal year comes from the page, so it marks the point where the page has been taken and
    // the prices are still awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->studyLines()[line::LastFiscalYear] == u"2014"_s; }, 10000));
    // Checks that the delay was long enough; prices that came before the save would make the rest
    // of the test pass or fail for another reason.
    ASSERT_FALSE(filled(w, 8, 2)) << "the prices came before the save";
    // The file dialog takes its answer from this queue, so the name must be in it before the menu
    // item is chosen.
    app.prompts.files.enqueue(app.home.file(u"fetched.ssg"_s));
    ASSERT_TRUE(chooseMenuItem(*w, "FileSaveAs"));
    // Without this check a study that had stayed changed since the page came would pass for one
    // changed by the prices.
    ASSERT_FALSE(w->hasUnsavedChanges());

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return control<ProgressWheel>(w, "progresswheel2")->isHidden() && filled(w, 8, 2); }, 10000))
        << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(w->windowTitle().startsWith(u'*'));
}

// A field typed over while Fetch Data is out keeps what the user typed; the page fills the others.
TEST_F(FreeDataFetch, AFieldTypedWhileTheFetchIsOutStays)
{
    const std::pair<const char *, QString> fetched[] = {{"efCompanyName", u"Coca & Cola Co"_s},
                                                        {"efTotCap", u"12500"_s},
                                                        {"efFiscalYear", u"6/30/2014"_s},
                                                        {"efQtrEnds", u"3/31/2015"_s}};
    const struct {
        const char *field;
        QString typed;
    } cases[] = {{"efCompanyName", u"Typed Holdings"_s}, {"efQtrEnds", u"12/31/2014"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        serveCompany(u"KO"_s, {}, 6);
        server.serve(u"/financials/KO"_s, {200, freedatapages::statementPage({}).toUtf8(), {}, 1000});
        ssWindow *w = newWindow();
        typeTicker(w, u"KO"_s);
        clickFetch(w);
        ASSERT_TRUE(asked(u"/financials/KO"_s));
        auto *typedInto = control<QLineEdit>(w, c.field);
        // Select all and type, as a user would: the keys replace the whole text and reach the
        // field as edits, which a call to setText would not.
        typedInto->setFocus();
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, c.typed);

        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return control<ProgressWheel>(w, "progresswheel2")->isHidden() && filled(w, 8, 2); }, 10000))
            << app.prompts.messages.join(u'|').toStdString();
        // The typed field is expected to keep its text and the other three to take the page's. The
        // names are compared by content with qstrcmp, since == would compare pointers.
        for (const auto &[name, text] : fetched)
            EXPECT_EQ(field(w, name), qstrcmp(name, c.field) == 0 ? c.typed : text) << name;
        EXPECT_EQ(annual(w)->cell(9, 0), u"2014"_s) << "the grid was filled";
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        closeStudyWindowsUnsaved();
    }
}

// A fiscal year typed while Fetch Data is out stays, and the annual grid's years with it, also when
// only its month differs from the study's: a reply that moves the study on a year must not move the
// years under the year the user typed.
TEST_F(FreeDataFetch, AFiscalYearTypedWhileTheFetchIsOutKeepsTheGridsYears)
{
    // The first fetch sets the starting point, a study for the year ending 6/30/2014 with the rows
    // 2005 to 2014. The second one brings the later year.
    serveCompany(u"KO"_s, {}, 6);
    ssWindow *w = newWindow();
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    ASSERT_TRUE(pricesArrived(w)) << app.prompts.messages.join(u'|').toStdString();
    ASSERT_EQ(annual(w)->cell(9, 0), u"2014"_s);

    // The page now reports a year later; it comes after the user typed.
    server.requested.clear();
    PageParts later;
    later.fiscalPeriod = u"Jun06"_s;
    server.serve(u"/financials/KO"_s, {200, freedatapages::statementPage(later).toUtf8(), {}, 1000});
    clickFetch(w);
    ASSERT_TRUE(asked(u"/financials/KO"_s));
    auto *fiscalYear = control<QLineEdit>(w, "efFiscalYear");
    fiscalYear->setFocus();
    QTest::keyClick(fiscalYear, Qt::Key_A, Qt::ControlModifier);
    // The year is the one the study already has and the month alone differs, so comparing years
    // would not show that the user typed something.
    QTest::keyClicks(fiscalYear, u"12/31/2014"_s);

    // The wheel is the sign to wait for: the cells were filled by the first fetch and would say
    // nothing about the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<ProgressWheel>(w, "progresswheel2")->isHidden(); }, 10000));
    // Prices are asked for after a page has been read, so such a request shows that the delayed
    // page was taken and not lost.
    ASSERT_TRUE(server.requested.filter(u"/WIKI/KO.csv"_s).size() > 0) << "the page came";
    EXPECT_EQ(fiscalYear->text(), u"12/31/2014"_s);
    EXPECT_EQ(w->studyLines()[line::LastFiscalYear], u"2014"_s);
    // Had the later page moved the grid, the rows would read 2006 to 2015.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(annual(w)->cell(row, 0), QString::number(2005 + row)) << "row " << row;
}

// Runs two windows against two kinds of error text, both sent with status 200, so the body has to
// tell them apart. An unknown ticker leads to a second source and a visible warning label; the
// daily limit leads to a message and no prices.
TEST_F(FreeDataFetch, AnUnknownTickerFallsBackToUnadjustedPricesAndADailyLimitSaysHowToRegister)
{
    serveCompany(u"KO"_s, {}, 6);
    const QByteArray unknown = "{\"quandl_error\":{\"message\":\"Requested entity does not exist.\"}}";
    server.serve(u"/api/v1/datasets/WIKI/KO.csv"_s, {200, unknown});
    for (bool highs : {true, false})
        server.serve(u"/api/v1/datasets/WIKI/KO.csv?"_s + primaryQuery(6, highs), {200, unknown});
    const QString fallback = u"/api/v1/datasets/GOOG/NYSE_KO.csv?column=%1&exclude_headers=true&auth_token=t0k%26n"_s;
    // arg fills the lowest numbered marker, which is %1, and leaves the %26 of the token alone. A
    // second arg on the same string would take %26 for a marker. Column 2 answers for the highs
    // and column 3 for the lows.
    server.serve(fallback.arg(2), {200, yearlySeries(6, true)});
    server.serve(fallback.arg(3), {200, yearlySeries(6, false)});
    ssWindow *w = newWindow();
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    ASSERT_TRUE(pricesArrived(w));
    EXPECT_EQ(annual(w)->cell(9, 1), u"114.000"_s);
    // The low of 2005 is 10 + 5 = 15.000, so the fallback series fills the grid from its first row
    // to its last.
    EXPECT_EQ(annual(w)->cell(0, 2), u"15.000"_s);
    EXPECT_TRUE(control<QLabel>(w, "GOOGwarning")->isVisible());
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    closeStudyWindowsUnsaved();

    const QByteArray limit = "{\"quandl_error\":{\"message\":\"You have exceeded the Daily Limit.\"}}";
    for (bool highs : {true, false})
        server.serve(u"/api/v1/datasets/WIKI/KO.csv?"_s + primaryQuery(6, highs), {200, limit});
    w = newWindow();
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
    // The second reply of the pair could bring a second message, so the list is read after a
    // pause.
    QTest::qWait(100);
    EXPECT_EQ(app.prompts.messages, QStringList{pricehistory::dailyLimitMessage()}) << "one message for the pair";
    EXPECT_FALSE(filled(w, 9, 1));
    // The label belongs to the fallback prices, so it must stay hidden when none were taken.
    EXPECT_FALSE(control<QLabel>(w, "GOOGwarning")->isVisible());
}

// Each window slices its prices by the year-end its own statement page gave, whatever another
// window fetched meanwhile.
TEST_F(FreeDataFetch, TwoWindowsFetchingAtOnceEachKeepTheirOwnYears)
{
    PageParts june;
    PageParts december;
    december.fiscalPeriod = u"Dec05"_s;
    december.company = u"Pepper Co"_s;
    serveCompany(u"KO"_s, june, 6);
    serveCompany(u"PEP"_s, december, 12);
    // The first window's prices come last, after the second window's page has arrived.
    for (bool highs : {true, false})
        server.serve(u"/api/v1/datasets/WIKI/KO.csv?"_s + primaryQuery(6, highs),
                     {200, yearlySeries(6, highs), {}, 400});
    ssWindow *ko = newWindow();
    typeTicker(ko, u"KO"_s);
    clickFetch(ko);
    ssWindow *pep = newWindow();
    typeTicker(pep, u"PEP"_s);
    clickFetch(pep);
    // Both windows are waited for before either is checked, so each check sees the state after the
    // other's replies as well.
    ASSERT_TRUE(pricesArrived(ko));
    ASSERT_TRUE(pricesArrived(pep));
    EXPECT_EQ(field(ko, "efFiscalYear"), u"6/30/2014"_s);
    EXPECT_EQ(field(pep, "efFiscalYear"), u"12/31/2014"_s);
    // Both year-ends fall in 2014, so the rows run from 2005 to 2014 in both windows, with 114.000
    // and 24.000 in the last.
    for (ssWindow *w : {ko, pep}) {
        for (int row = 0; row < 10; ++row) {
            const int year = 2005 + row;
            EXPECT_EQ(annual(w)->cell(row, 1), QString::number(100 + year % 100) + u".000"_s) << row;
            EXPECT_EQ(annual(w)->cell(row, 2), QString::number(10 + year % 100) + u".000"_s) << row;
        }
    }
}

// A fetch answered while the Graph page is in front draws the fetched study there: the page shows
// what turning to it anew would draw.
TEST_F(FreeDataFetch, AFetchAnsweredWithTheGraphInFrontDrawsTheFetchedStudy)
{
    serveCompany(u"KO"_s, {}, 6);
    server.serve(u"/financials/KO"_s, {200, freedatapages::statementPage({}).toUtf8(), {}, 500});
    ssWindow *w = newWindow(sampleStudy("steady-grower"));
    // Turns to the Graph page once before the fetch to draw the sample study, and keeps a copy of
    // that drawing to compare with.
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
    const semilog::DisplayList before = w->graph().offScrGraph;
    ASSERT_FALSE(before.isEmpty());
    // Back to the first page, where the ticker is typed and Fetch Data is clicked.
    QTest::keyClick(w, Qt::Key_PageUp, Qt::ControlModifier);
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    // The page's reply is held back, so the Graph page is in front again by the time it comes.
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), int(ssWindow::PageGraph));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->studyLines()[line::TickerSymbol] == u"KO"_s; }, 10000));
    // The ticker is entered as the fetch starts, so the hidden wheel is what tells that the
    // replies are in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<ProgressWheel>(w, "progresswheel2")->isHidden(); }, 10000));
    QApplication::processEvents();
    const semilog::DisplayList shown = w->graph().offScrGraph;
    EXPECT_FALSE(shown == before) << "the graph of the study before is gone";

    // Leaving the page and coming back draws it anew from the study. An equal list means the
    // drawing made while the page was in front was up to date.
    QTest::keyClick(w, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(shown == w->graph().offScrGraph) << "the graph shown is the study's";
}

// The same with the Analysis page in front: its fields, labels and grids show the fetched study.
TEST_F(FreeDataFetch, AFetchAnsweredWithTheAnalysisInFrontShowsTheFetchedStudy)
{
    serveCompany(u"KO"_s, {}, 6);
    server.serve(u"/financials/KO"_s, {200, freedatapages::statementPage({}).toUtf8(), {}, 500});
    ssWindow *w = newWindow(sampleStudy("steady-grower"));
    auto *tabs = control<TabPanel>(w, "TabPanel1");
    // Reads the page's texts afresh at each call, so the same lambda gives the state before and
    // after the page is turned.
    const auto shown = [&] { return pageTexts(tabs->widget(ssWindow::PageAnalysis)); };
    typeTicker(w, u"KO"_s);
    clickFetch(w);
    // Changes the page while the reply is still held back, so that it arrives with the Analysis in
    // front.
    tabs->setCurrentIndex(ssWindow::PageAnalysis);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->studyLines()[line::TickerSymbol] == u"KO"_s; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<ProgressWheel>(w, "progresswheel2")->isHidden(); }, 10000));
    QApplication::processEvents();
    // Must be read before the page is turned, since turning to it fills it anew and would hide
    // stale texts.
    const QStringList inFront = shown();

    QTest::keyClick(w, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
    // Makes sure that the two key presses came back to the same page; otherwise the texts compared
    // would be those of a page not in front.
    ASSERT_EQ(tabs->currentIndex(), int(ssWindow::PageAnalysis));
    EXPECT_EQ(inFront, shown());
}
