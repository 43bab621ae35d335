/*
 * Drives the study window's Fetch Data button against a local HTTP server and checks what reaches
 * the form fields, the annual grid, the study's lines and the user prompts. A fetch runs as a
 * chain: the share page is asked first, its redirect is followed, and the price history comes
 * last, with the progress wheel showing while it runs. The fixture holds the server, the scoped
 * endpoints and the current window. Tests set the replies before clicking, then wait on the
 * server's request list, the wheel or a filled cell, because the replies arrive through the event
 * loop.
 */
#include "AppState.h"
#include "AustralianSharePages.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "TempHome.h"
#include "app/Application.h"
#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "services/RequestLimits.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QComboBox>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// The server answers this path with a redirect to kMovedTo, so one share page fetch leaves two
// entries in the request list.
const QString kSharePage = u"/shares/WES"_s;
const QString kMovedTo = u"/shares/wes-wesfarmers-limited"_s;

// A study of WES opened from a file with the free-data fetch chosen in Preferences, against the
// fixture server standing in for every service.
struct AustralianShareData : testing::Test {
    FreshApp app;
    // Declared before the scoped endpoints because their initializer calls server.origin().
    // Members are destroyed in reverse order, so the endpoints are restored while the server still
    // exists.
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
    reachability::ScopedReachability online{true};
    const QString study = editedStudy(sampleStudy("steady-grower"), [](study::StudyLines &l) {
        l[line::TickerSymbol] = u"AU:WES"_s;
        l[line::StudyCompanyName] = u"Wesfarmers"_s;
    });
    // Closing the study windows leaves this pointer stale, so a test that closes them has to
    // assign it from open() again before it calls a helper such as cell() or field().
    ssWindow *w = nullptr;

    void SetUp() override
    {
        App->Event_Open();
        App->settings().FreeData = true;
        // The redirect is found by its name among other headers.
        FixtureHttpServer::Reply moved = FixtureHttpServer::redirect(kMovedTo.toLatin1(), 302);
        moved.headers.prepend({"X-Served-By", "shares"});
        server.serve(kSharePage, moved);
        // A quote the free-data fetch may ask for as well.
        server.serve(u"/d/quotes.csv"_s, {200, "54.30,40.00,60.00,3/5/2021\n"});
        // Callers check the result because open() gives null when no window shows the file. A
        // fatal failure here keeps the test body from running with a null window.
        w = open(study, u"Documents/WES.ssg"_s);
        ASSERT_TRUE(w);
    }

    // Runs before the fixture's members are destroyed, so the windows are closed while the server
    // and the endpoints are still in place.
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // Opens the study the way the desktop hands a file to the application, with a file-open event,
    // then finds the window by its path. Returns null if no window took the file.
    ssWindow *open(const QString &text, const QString &name)
    {
        const QString path = app.home.file(name);
        writeFile(path, text.toUtf8());
        QFileOpenEvent event(path);
        QCoreApplication::sendEvent(App, &event);
        QApplication::processEvents();
        for (ssWindow *shown : studyWindows()) {
            if (shown->studyFile() == path)
                return shown;
        }
        return nullptr;
    }

    // The study again, in a new window that is active, for a case that types into it.
    void reopenActive()
    {
        // The old window goes first, since open() picks a window by path and the new one shows the
        // same file.
        closeStudyWindowsUnsaved();
        w = open(study, u"Documents/WES.ssg"_s);
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        // Typing needs an active window. A failed assertion returns from this helper alone, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    ProgressWheel *wheel() const { return control<ProgressWheel>(w, "progresswheel2"); }
    QString field(const char *name) const { return control<QLineEdit>(w, name)->text(); }
    QString cell(int row, int column) const { return control<FormList>(w, "lbAnnualData")->cell(row, column); }

    void clickFetchData()
    {
        // The button's tab is brought to the front first, so that the button is showing when the
        // click is sent.
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageCompanyData);
        clickInTheMiddle(control<QPushButton>(w, "pbFreeData"));
    }

    // Clicks Fetch Data and waits for the chain to end, however it ends.
    bool fetched()
    {
        clickFetchData();
        // Checked straight after the click, before the event loop runs again: a hidden wheel is
        // also the state before a fetch, so the wait below means something only once the wheel has
        // been seen.
        EXPECT_TRUE(wheel()->isVisible());
        return QTest::qWaitFor([&] { return !server.requested.isEmpty() && wheel()->isHidden(); }, 10000);
    }

    // What the chain asked, leaving out the free-data fetch's quote.
    QStringList chainRequests() const
    {
        QStringList asked = server.requested;
        // The quote request is not a step of the chain, so it is taken out before the order of
        // requests is compared. This works on a copy; the server's own list stays whole.
        asked.removeIf([](const QString &target) { return target.startsWith(u"/d/quotes.csv"_s); });
        return asked;
    }
};

} // namespace

// The share page's five years and the price history's ten, for a June and a December year-end.
TEST_F(AustralianShareData, TheChainFillsTheCompanyFiveYearsOfFiguresAndTenYearsOfPrices)
{
    // Months in the history query count from zero: d=05 with e=30 is 30 June, and d=11 with e=31
    // is 31 December. The range must end on the company's own year-end, which is why the two cases
    // expect different queries.
    const struct {
        const char *month;
        australia::YearEnd end;
        const char *history;
        const char *fiscalYear;
    } cases[] = {
        {"JUN", {2019, 6, 30}, "/table.csv?s=WES.AX&a=6&b=01&c=2008&d=05&e=30&f=2019&g=d&ignore=.csv", "6/30/2019"},
        {"DEC", {2019, 12, 31}, "/table.csv?s=WES.AX&a=00&b=01&c=2008&d=11&e=31&f=2019&g=d&ignore=.csv", "12/31/2019"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        // A fresh window for each year-end, so that figures filled in by the June case cannot
        // satisfy the December one.
        closeStudyWindowsUnsaved();
        w = open(study, u"Documents/WES.ssg"_s);
        ASSERT_TRUE(w);
        // Requests from the previous case would otherwise show up in chainRequests() and meet the
        // non-empty condition in fetched() too early.
        server.requested.clear();
        // Copied before the fetch, together with olderRows, to prove afterwards that the first
        // five rows kept their sales, profit, tax rate and EPS.
        const study::StudyLines before = w->studyLines();
        QStringList olderRows;
        for (int row = 0; row < 5; ++row)
            olderRows << cell(row, 3) + cell(row, 6) + cell(row, 7) + cell(row, 8);
        sharepages::Page page;
        page.month = QLatin1String(c.month);
        server.serve(kMovedTo, {200, sharepages::sharePage(page)});
        server.serve(u"/table.csv"_s, {200, sharepages::priceHistory(c.end)});

        ASSERT_TRUE(fetched());
        // Compares order as well as content: the share page, the address it moved to, then the
        // prices.
        EXPECT_EQ(chainRequests(), QStringList({kSharePage, kMovedTo, QLatin1String(c.history)}));
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

        EXPECT_EQ(field("efCompanyName"), u"Wesfarmers Limited"_s);
        EXPECT_TRUE(w->windowTitle().startsWith(u'*')) << w->windowTitle().toStdString();
        EXPECT_EQ(field("efTotCap"), u"54321.5"_s);
        EXPECT_EQ(field("efCommonIssued"), u"1133.8"_s);
        EXPECT_EQ(field("efSector"), u"Consumer Services"_s);
        EXPECT_EQ(field("efIndustry"), u"Retailing"_s);
        EXPECT_EQ(field("efDividend"), u"2.22"_s);
        EXPECT_EQ(field("efFiscalYear"), QLatin1String(c.fiscalYear));
        // The angle brackets and the ampersand must arrive as plain characters, not as markup, and
        // the line break must survive.
        EXPECT_EQ(control<QPlainTextEdit>(w, "efDescription")->toPlainText(),
                  u"Runs shops\n<script>x</script> & more."_s);
        EXPECT_EQ(control<QComboBox>(w, "pmDataSource")->currentText(), u"Other"_s);

        const study::StudyLines &l = w->studyLines();
        EXPECT_EQ(l[line::StudyCompanyName], u"Wesfarmers Limited"_s);
        EXPECT_EQ(l[line::TotalCapitalization], u"54321.5"_s);
        EXPECT_EQ(l[line::CommonSharesIssued], u"1133.8"_s);
        EXPECT_EQ(l[line::StudySector], u"Consumer Services"_s);
        EXPECT_EQ(l[line::StudyIndustry], u"Retailing"_s);
        EXPECT_EQ(l[line::CurrentDividend], u"2.22"_s);
        EXPECT_EQ(l[line::LastFiscalYear], u"2019"_s);
        EXPECT_EQ(l[line::FiscalYearEnd], QLatin1String(c.fiscalYear));
        EXPECT_TRUE(w->hasUnsavedChanges());

        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE(row);
            // Row 0 is 2010 and row 9 is 2019, the fiscal year in both cases.
            const int year = 2010 + row;
            EXPECT_EQ(cell(row, 0), QString::number(year));
            EXPECT_EQ(cell(row, 1), sharepages::yearHigh(year));
            EXPECT_EQ(cell(row, 2), sharepages::yearLow(year));
            EXPECT_EQ(l[line::AnnualHighPrice + row], sharepages::yearHigh(year));
            EXPECT_EQ(l[line::AnnualLowPrice + row], sharepages::yearLow(year));
            // Rows 0 to 4, 2010 to 2014, get prices but no company figures, so they are compared
            // with what was there before the fetch.
            if (row < 5) {
                EXPECT_EQ(cell(row, 3) + cell(row, 6) + cell(row, 7) + cell(row, 8), olderRows[row])
                    << "a year the page does not show keeps its figures";
                EXPECT_EQ(l[line::AnnualSales + row], before[line::AnnualSales + row]);
                continue;
            }
            // Counts from the share page's first year: row 5 is 2015 with n = 0 and sales of
            // 60000.5, row 9 is 2019 with n = 4 and sales of 64000.5.
            const int n = row - 5;
            EXPECT_EQ(cell(row, 6), text::format(60000.5 + 1000 * n, u"-#.000"));
            EXPECT_EQ(cell(row, 7), text::format(2000 + 100 * n, u"-#.000"));
            EXPECT_EQ(cell(row, 8), u"30.000"_s);
            EXPECT_EQ(cell(row, 3), text::format(200.4 + 3 * n, u"-#.000"));
            EXPECT_EQ(l[line::AnnualSales + row], cell(row, 6));
            EXPECT_EQ(l[line::AnnualNetProfit + row], cell(row, 7));
            EXPECT_EQ(l[line::AnnualTaxRate + row], cell(row, 8));
            EXPECT_EQ(l[line::AnnualEPS + row], cell(row, 3));
        }
    }
}

// An error page, a failed step or a reply for a study no longer shown changes nothing more; each
// ending stops the wheel, and the user hears of every failure.
TEST_F(AustralianShareData, AFailedStepSaysSoAndChangesNothingMore)
{
    // Fetch Data marks the study's figures as from another source before it asks anything.
    study::StudyLines opened = w->studyLines();
    opened[line::DataSourceCode] = u"Other"_s;
    // The refused share page carries a valid body, so its case shows that the HTTP status decides
    // and not the content. Where the share page fails, the price reply is left at its default.
    const struct {
        const char *what;
        FixtureHttpServer::Reply share, prices;
        const char *message;
        bool shareTaken;
    } cases[] = {
        {"an error page for the share page",
         {200, "<html>Service Unavailable</html>"},
         {},
         "The share page of AU:WES holds no company data. The study was not changed.",
         false},
        {"a share page refused",
         {500, sharepages::sharePage({})},
         {},
         "The Australian share data could not be fetched: HTTP 500.",
         false},
        {"a price history refused",
         {200, sharepages::sharePage({})},
         {404, "gone"},
         "The Australian share data could not be fetched: HTTP 404.",
         true},
        {"a price history without prices",
         {200, sharepages::sharePage({})},
         {200, "<html>Daily Limit</html>"},
         "The price history of AU:WES holds no prices. The high and low prices were not changed.",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closeStudyWindowsUnsaved();
        w = open(study, u"Documents/WES.ssg"_s);
        ASSERT_TRUE(w);
        app.prompts.messages.clear();
        // The quote Fetch Data asks as well changes nothing here, so what changed is the chain's.
        server.serve(u"/d/quotes.csv"_s, {404, "gone"});
        server.serve(kMovedTo, c.share);
        server.serve(u"/table.csv"_s, c.prices);
        // Each entry joins a row's high and low, so one comparison per row covers both prices.
        const QStringList highs = [&] {
            QStringList column;
            for (int row = 0; row < 10; ++row)
                column << cell(row, 1) + cell(row, 2);
            return column;
        }();

        ASSERT_TRUE(fetched());
        // The refused quote may raise a message of its own. The negative lookahead drops messages
        // that begin with "The quote", leaving those of the chain.
        const QStringList chainMessages = app.prompts.messages.filter(QRegularExpression(u"^(?!The quote)"_s));
        ASSERT_EQ(chainMessages.size(), 1) << app.prompts.messages.join(u'\n').toStdString();
        EXPECT_TRUE(chainMessages[0].startsWith(QLatin1String(c.message))) << chainMessages[0].toStdString();
        EXPECT_EQ(field("efCompanyName"), c.shareTaken ? u"Wesfarmers Limited"_s : u"Wesfarmers"_s);
        // The new data source alone does not count as an unsaved change; company data taken from
        // the share page does, even if the prices then fail.
        EXPECT_EQ(w->hasUnsavedChanges(), c.shareTaken);
        if (!c.shareTaken) {
            EXPECT_EQ(w->studyLines(), opened);
        }
        // Prices stay as they were in all four cases, including those where the share page was
        // accepted.
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(cell(row, 1) + cell(row, 2), highs[row]) << row;
    }
}

// A figure typed while the chain is out, its cell editor still open when a reply comes, counts as
// typed and stays; the reply fills the cells the user left alone.
TEST_F(AustralianShareData, AFigureTypedWhileTheChainIsOutStays)
{
    const QString history = u"/table.csv"_s;
    // The typed cell is in row 9, which is 2019, and the one above it is 2018. For sales that is
    // 60000.5 + 3 * 1000 = 63000.5. In the second case the price history arrives after the share
    // page and must still respect the figure typed earlier.
    const struct {
        const char *what;
        QString slow; // the reply that comes late, the figure typed while it is on its way
        int row, column;
        int line;
        QString fetchedAbove; // what the reply puts in the cell above
    } cases[] = {
        {"sales, typed before the share page comes", kMovedTo, 9, 6, line::AnnualSales + 9,
         text::format(63000.5, u"-#.000")},
        {"a high price, typed before the share page comes", kMovedTo, 9, 1, line::AnnualHighPrice + 9,
         sharepages::yearHigh(2018)},
        {"a high price, typed before the price history comes", history, 9, 1, line::AnnualHighPrice + 9,
         sharepages::yearHigh(2018)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(reopenActive());
        server.requested.clear();
        const int late = 1000;
        // Just the reply named by the case is held back, which leaves time to type between its
        // request and its arrival.
        server.serve(kMovedTo, {200, sharepages::sharePage({}), {}, c.slow == kMovedTo ? late : 0});
        server.serve(
            history,
            {200, sharepages::priceHistory(australia::YearEnd{2019, 6, 30}), {}, c.slow == history ? late : 0});

        clickFetchData();
        // Matches on part of the target because the price history is asked with a query string, so
        // an exact comparison with its path would fail.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.filter(c.slow).size() == 1; }, 5000));
        auto *grid = control<FormList>(w, "lbAnnualData");
        ASSERT_NO_FATAL_FAILURE(typeIntoOpenCell(grid, c.row, c.column, u"777"_s));

        // The 2018 low comes from the last step of the chain and is a cell no case types into, so
        // its arrival means both replies have been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell(8, 2) == sharepages::yearLow(2018); }, 5000))
            << "the price history came";
        // The reply closes the open editor and commits its text, so 777 shows as 777.000 in the
        // grid and in the study's line.
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(cell(c.row, c.column), u"777.000"_s);
        EXPECT_EQ(w->studyLines()[c.line], u"777.000"_s);
        EXPECT_EQ(cell(c.row - 1, c.column), c.fetchedAbove);
        // The low beside a typed high is still filled: protection goes by cell, not by row.
        EXPECT_EQ(cell(9, 2), sharepages::yearLow(2019));
        EXPECT_EQ(cell(9, 0), u"2019"_s);
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    }
}

// A field typed over while the chain is out keeps what the user typed; the share page fills the
// others.
TEST_F(AustralianShareData, AFieldTypedWhileTheChainIsOutStays)
{
    const QString description = u"Runs shops\n<script>x</script> & more."_s;
    // The description is a plain text edit while the other names are line edits, which field()
    // expects, so the widget's type is tried first.
    const auto shown = [this](const char *name) {
        if (auto *plain = w->findChild<QPlainTextEdit *>(QLatin1String(name)))
            return plain->toPlainText();
        return field(name);
    };
    // Hides the fixture's fetched() inside this test, which has to type in mid-fetch and so calls
    // clickFetchData() itself.
    const std::pair<const char *, QString> fetched[] = {{"efCompanyName", u"Wesfarmers Limited"_s},
                                                        {"efTotCap", u"54321.5"_s},
                                                        {"efDividend", u"2.22"_s},
                                                        {"efDescription", description}};
    const struct {
        const char *field;
        QString typed;
    } cases[] = {{"efCompanyName", u"Typed Holdings"_s}, {"efDescription", u"my own words"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_NO_FATAL_FAILURE(reopenActive());
        server.requested.clear();
        server.serve(kMovedTo, {200, sharepages::sharePage({}), {}, 1000});
        server.serve(u"/table.csv"_s, {200, sharepages::priceHistory(australia::YearEnd{2019, 6, 30})});

        clickFetchData();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.contains(kMovedTo); }, 5000));
        auto *typedInto = w->findChild<QWidget *>(QLatin1String(c.field));
        ASSERT_TRUE(typedInto);
        typedInto->setFocus();
        // Selecting everything first makes the typed text replace the old. Focus then stays in the
        // field, so the reply finds an edit that has not been ended by leaving it.
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, c.typed);

        ASSERT_TRUE(QTest::qWaitFor([&] { return cell(8, 2) == sharepages::yearLow(2018); }, 5000))
            << "the price history came";
        for (const auto &[name, text] : fetched)
            EXPECT_EQ(shown(name), qstrcmp(name, c.field) == 0 ? c.typed : text) << name;
        EXPECT_EQ(cell(9, 0), u"2019"_s) << "the grid was filled";
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    }
}

// Covers two ways a reply can outlive its study: another study is imported into the same window,
// and the ticker is changed in place. In both, the wheel must stop and the late share page must
// leave the company's data alone.
TEST_F(AustralianShareData, AReplyForAStudyNoLongerShownFillsNothing)
{
    server.serve(kMovedTo, {200, sharepages::sharePage({}), {}, 1000});
    server.serve(u"/table.csv"_s, {200, sharepages::priceHistory(australia::YearEnd{2019, 6, 30})});

    // Another study takes the window while the share page is on its way.
    clickFetchData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.contains(kMovedTo); }, 5000));
    const QString other = app.home.file(u"Documents/NWI.ssg"_s);
    writeFile(other, sampleStudy("steady-grower").toUtf8());
    // Queued before the menu item is chosen, so that the file prompt finds its answer waiting.
    app.prompts.files.enqueue(other);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(chooseMenuItem(*w, "FileImportSSG"));
    ASSERT_EQ(w->studyLines()[line::TickerSymbol], u"NWI"_s);
    const study::StudyLines nwi = w->studyLines();
    // The wheel must stop with the import itself, while the delayed share page is still
    // outstanding.
    EXPECT_TRUE(wheel()->isHidden());
    // Waits longer than the reply's delay of 1000, so a share page wrongly applied would show in
    // the comparison below.
    QTest::qWait(1500);
    EXPECT_EQ(w->studyLines(), nwi);
    EXPECT_FALSE(w->hasUnsavedChanges());

    // The ticker typed over while the share page is on its way.
    server.requested.clear();
    // The list is cleared above because the first half already asked for kMovedTo, which would end
    // the next wait at once.
    auto *ticker = control<QLineEdit>(w, "efTickerSymbol");
    ticker->setFocus();
    ticker->selectAll();
    QTest::keyClicks(ticker, u"AU:WES"_s);
    // Moving the focus away ends the ticker edit, so the fetch starts with the new ticker.
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    clickFetchData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.contains(kMovedTo); }, 5000));
    ticker->setFocus();
    ticker->selectAll();
    QTest::keyClicks(ticker, u"AU:BHP"_s);
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    // Here the chain ends when the late reply is found to belong to a ticker that has since
    // changed. The name stays that of the imported study and the price history is not requested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheel()->isHidden(); }, 5000));
    EXPECT_EQ(field("efCompanyName"), u"Northwind Instruments Inc"_s);
    EXPECT_EQ(chainRequests(), QStringList({kSharePage, kMovedTo})) << "no price history for another ticker";
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}
