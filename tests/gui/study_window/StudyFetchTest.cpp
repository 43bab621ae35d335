/*
 * Presses Fetch SSG in a real study window and checks what the window, the library and the message
 * boxes hold afterwards. The fixture opens the application with a login, routes the services to a
 * local HTTP server and opens an old NWI study. A test registers a reply or writes a study file,
 * clicks, and for the feed waits until the request is counted and the wheel is hidden. The result
 * is compared with the lines a second window shows for the same text. Replies must be registered
 * before the click, and answers queued before their question comes up.
 */
#include "AppState.h"
#include "Controls.h"
#include "FiguresOfNoNumber.h"
#include "FixtureHttpServer.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "TempHome.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/FormControls.h"
#include "controls/TabPanel.h"
#include "services/Endpoints.h"
#include "services/RequestLimits.h"
#include "services/StudyQuote.h"
#include "services/StudyReply.h"
#include "services/StudyRequest.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Registered bare, this path answers a feed request whatever its query says. Registered with the
// full query it answers one ticker, and the tests that use both rely on the full form winning.
constexpr const char *kFeedPath = "/datafeed/download.aspx";
// A page without a quote on it: the follow-ups of a loaded study change nothing unless a test says.
constexpr const char *kNoQuote = "<html><body>No quote today</body></html>";

// The Fetch SSG button of a study window, against the fixture server standing in for every
// study-data service.
struct StudyFetch : testing::Test {
    // The order of these members matters: C++ destroys them in reverse, so the window goes first,
    // then the endpoints, the server and last the application they run in.
    FreshApp app;
    FixtureHttpServer server;
    // Takes the server's origin, so the server has to be declared above it and be listening by
    // now.
    endpoints::ScopedEndpoints local{server.origin()};
    const QString grower = sampleStudy("steady-grower");        // NWI
    const QString cyclical = sampleStudy("cyclical-with-loss"); // BRM
    // An older study of NWI: another name, date and latest year's sales.
    const QString older = editedStudy(grower, [](study::StudyLines &l) {
        // Three lines are changed so that a study wrongly left in place, or only partly replaced,
        // differs from the fetched one in its text, its date and its figures.
        l[line::StudyCompanyName] = u"Northwind Old Name"_s;
        l[line::DataDate] = u"1/2/2020"_s;
        // The annual lines run from the oldest year to the latest, ten in a row, so offset 9 is
        // the latest year.
        l[line::AnnualSales + 9] = u"1.5"_s;
    });
    // Held by pointer because the window can be built only after SetUp has opened the application,
    // and because some tests put a new window in its place.
    std::unique_ptr<ssWindow> w;

    // Opens the application before anything that reads its settings or its library, then leaves a
    // shown, active window with the old study and nothing unsaved.
    void SetUp() override
    {
        App->Event_Open();
        ASSERT_TRUE(App->libraryDb().isOpen());
        App->settings().DataService = u"RorivOdaviru"_s;
        // The login holds characters a query cannot carry as they are. The requests checked below
        // must show "@" as %40, the space as %20 and "&" as %26; a bare "&" would cut the password
        // short.
        App->settings().email2 = u"ann@example.com"_s;
        App->settings().password2 = u"p w&"_s;
        // Registered without a query, so the quote page answers both ?t=nwi and another ticker.
        for (const QString &page : {u"/quote.ashx"_s, u"/investing/stock/nwi"_s, u"/investing/stock/brm"_s})
            server.serve(page, {200, kNoQuote});
        w = std::make_unique<ssWindow>(older);
        w->show();
        // Typed keys and changes of focus reach the fields as they would for a user only while the
        // window is active, so the setup waits for that.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The tests lean on this start: the ticker is already NWI, so fetching NWI asks no
        // question, and an unsaved mark seen later comes from the test's own steps.
        ASSERT_EQ(w->studyLines()[line::TickerSymbol], u"NWI"_s);
        ASSERT_FALSE(w->hasUnsavedChanges());
    }

    // Looked up at each call, not kept, since a test may have replaced the window since the last
    // one.
    ProgressWheel *wheel() const { return control<ProgressWheel>(w, "progresswheel2"); }
    QLineEdit *tickerField() const { return control<QLineEdit>(w, "efTickerSymbol"); }

    // Types the ticker and leaves the field, which stores it in the study.
    void typeTicker(const QString &ticker)
    {
        tickerField()->setFocus();
        // Selecting first makes the typed ticker replace the old one; without it BRM would be
        // added to the NWI already there.
        tickerField()->selectAll();
        QTest::keyClicks(tickerField(), ticker);
        // Moving the focus to the tabs gives the field its focus-out, which is the moment the
        // ticker is stored.
        control<TabPanel>(w, "TabPanel1")->setFocus();
    }

    void clickFetch()
    {
        // The button is on the Company Data page, and a test may have left another page in front,
        // so that page is raised before the mouse click. The method returns without waiting for a
        // reply.
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageCompanyData);
        QTest::mouseClick(control<QPushButton>(w, "pbFetchSSG"), Qt::LeftButton);
    }

    // Clicks Fetch SSG and waits for the feed's request to end, however it ends.
    void fetchFromFeed()
    {
        // Counted before the click, so that a request made earlier in the same test cannot satisfy
        // the wait below.
        const qsizetype asked = feedRequests();
        clickFetch();
        // Checked before the event loop runs again, so the reply cannot have been handled yet. A
        // failed ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(wheel()->isVisible()) << "the wheel turns while the study is awaited";
        // Both conditions are needed: the count shows that this click's request arrived, and the
        // hidden wheel shows that it has ended. After a loaded study the wheel also covers the
        // quote and company page, so those are in too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return feedRequests() > asked && wheel()->isHidden(); }, 10000));
    }

    // The lines a window shows once it has opened `text`.
    static study::StudyLines openedLines(const QString &text)
    {
        // Opening a study recomputes some of its lines, so the raw text would not do as the
        // expected value. A separate window, not shown, gives the lines with that work done.
        ssWindow opened(text);
        return opened.studyLines();
    }

    // The library's contents as strings, so that a comparison before and after a step reveals a
    // change in it.
    QStringList library() const { return libraryDump(App->libraryDb()); }

    // The requests that asked the feed for a study, leaving out the quote follow-ups.
    qsizetype feedRequests() const
    {
        // The server records path and query together, so a match on the start counts a feed
        // request for whichever ticker and login.
        return std::count_if(server.requested.begin(), server.requested.end(),
                             [](const QString &target) { return target.startsWith(QLatin1String(kFeedPath)); });
    }
};

} // namespace

TEST_F(StudyFetch, AFetchedStudyReplacesTheOpenOneAsOpeningItWouldAndStaysOutOfTheLibraryUntilSaved)
{
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8()});
    // The graph page has to be in front and its events handled before the picture is taken, or
    // there would be no drawn graph to compare with later.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageGraph);
    QApplication::processEvents();
    const QImage olderGraph = w->graphPicture();
    const QStringList libraryBefore = library();
    // Confirms the state before the fetch; without it the check that the button is no longer the
    // default would prove nothing.
    ASSERT_TRUE(control<QPushButton>(w, "pbFetchSSG")->isDefault());

    fetchFromFeed();
    EXPECT_FALSE(control<QPushButton>(w, "pbFetchSSG")->isDefault()) << "Return no longer presses it";
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(app.prompts.questions.isEmpty()) << "the ticker was the study's own: nothing to lose";
    // Three requests in this order: the study, then its quote, then its company page.
    ASSERT_EQ(server.requests.size(), 3);
    // The whole target is compared, so the order of the query's parts and the encoding of the
    // login count as well. The ticker goes to the feed in capitals, while the two follow-ups carry
    // it in small letters.
    EXPECT_EQ(server.requested[0], QLatin1String(kFeedPath) + u"?username=ann%40example.com&password=p%20w%26&key="_s +
                                       endpoints::table().suffixKey + u"&ticker=NWI"_s);
    EXPECT_EQ(server.requests[0].header("User-Agent"), endpoints::table().userAgent);
    EXPECT_EQ(server.requested.mid(1), QStringList({u"/quote.ashx?t=nwi"_s, u"/investing/stock/nwi"_s}))
        << "the fetched study's quote and company page follow";

    EXPECT_EQ(w->studyLines(), openedLines(grower)) << "every line replaced, recomputed as on opening";
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Northwind Instruments Inc"_s);
    // The asterisk marks unsaved changes: a study from the feed exists nowhere but in the window
    // until it is saved.
    EXPECT_EQ(w->windowTitle(), u"*Northwind Instruments Inc"_s);
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_EQ(library(), libraryBefore);
    // The fetch brought the Company Data page to the front, so the graph page is raised again
    // before its picture is compared.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageGraph);
    QApplication::processEvents();
    EXPECT_NE(w->graphPicture(), olderGraph) << "the graph is the fetched study's";

    // Saved, it becomes a study of the library like any other.
    ASSERT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
    // The old study was not saved, so the fetched one must be the library's single row. The date
    // is read from the window because opening a study may rewrite how its date is written.
    EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT StockTicker, Name, UpdateDate FROM Stocks"_s),
              QStringList{u"NWI|Northwind Instruments Inc|"_s + w->studyLines()[line::DataDate]});
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Once a fetched study has taken the window its quote and company page follow, each filling what
// it holds; the wheel turns until both are in, and a page that comes after another study took the
// window is dropped.
TEST_F(StudyFetch, ALoadedStudyIsFollowedByItsQuoteAndCompanyPage)
{
    // The bare path gives the NWI study to any feed request until the BRM reply is added further
    // down.
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8()});
    // Holds a price of 12.5 and a range of 10 - 20. The fields must show them with two decimals,
    // the range split into 10.00 for the low and 20.00 for the high.
    server.serve(u"/quote.ashx"_s, {200, (u"<td>Current stock price"_s + QString(103, u'.') +
                                          u"12.5</b><td>52W Range"_s + QString(64, u'.') + u"10 - 20</td>"_s)
                                             .toUtf8()});
    // The reply is held back for 700 ms, so it comes in after the quote. If the wheel stopped at
    // the quote, the description would still be without its text when fetchFromFeed returns.
    server.serve(u"/investing/stock/nwi"_s, {200, "<p class=\"description__text\">Smith &amp; Sons</p>", {}, 700});
    auto *description = control<QPlainTextEdit>(w, "efDescription");
    const auto field = [&](const char *name) { return control<QLineEdit>(w, name)->text(); };

    fetchFromFeed();
    EXPECT_EQ(field("efCurrentPrice"), u"12.50"_s);
    EXPECT_EQ(w->studyLines()[line::CurrentPrice], u"12.50"_s);
    EXPECT_EQ(field("efYearLow"), u"10.00"_s);
    EXPECT_EQ(field("efYearHigh"), u"20.00"_s);
    EXPECT_EQ(field("efQuoteDate"), studyquote::lastWeekday(QDate::currentDate()));
    EXPECT_EQ(description->toPlainText(), u"Smith & Sons"_s) << "the wheel waited for the company page";
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    // BRM's study takes the window while NWI's company page is still on its way.
    server.serve(u"/investing/stock/nwi"_s, {200, "<p class=\"description__text\">Late words</p>", {}, 1500});
    // The quote goes back to holding nothing, so that BRM's lines can later be compared with those
    // of a plainly opened study.
    server.serve(u"/quote.ashx"_s, {200, kNoQuote});
    // This full target applies to BRM alone; a request for NWI still gets the study registered
    // under the bare path.
    server.serve(QLatin1String(kFeedPath) + u"?username=ann%40example.com&password=p%20w%26&key="_s +
                     endpoints::table().suffixKey + u"&ticker=BRM"_s,
                 {200, cyclical.toUtf8()});
    // The study fetched above is still unsaved, so fetching again asks whether to save it. The
    // queued No lets the new one replace it.
    app.prompts.answers.enqueue(QMessageBox::No);
    // A plain click, since fetchFromFeed would wait for the wheel and so for the very page that
    // must still be on its way.
    clickFetch();
    // The first request for this page came with the first fetch, so the second one shows that the
    // slow reply is now pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.count(u"/investing/stock/nwi"_s) == 2; }, 5000));
    typeTicker(u"BRM"_s);
    // The window holds an unsaved study again, so the BRM fetch asks as well and needs an answer
    // of its own.
    app.prompts.answers.enqueue(QMessageBox::No);
    fetchFromFeed();
    ASSERT_EQ(w->studyLines()[line::TickerSymbol], u"BRM"_s);
    // The slow page was asked for before the BRM fetch and is held for 1500 ms, so after 1800 ms
    // more it has had time to arrive and be dropped.
    QTest::qWait(1800);
    EXPECT_NE(description->toPlainText(), u"Late words"_s) << "NWI's late page is not BRM's";
    EXPECT_EQ(w->studyLines(), openedLines(cyclical));
    EXPECT_TRUE(wheel()->isHidden());
}

// The quote and company page that follow a fetched study come by themselves: when both fail, the
// study stays as it came, the wheel stops and no box is shown.
TEST_F(StudyFetch, AFetchedStudysFollowUpsThatFailSayNothing)
{
    // The study itself arrives; only the two requests after it go wrong, and in different ways.
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8()});
    // One follow-up fails by its status.
    server.serve(u"/quote.ashx"_s, {500, "busy"});
    // The last value drops the connection, so the other follow-up fails without a reply at all.
    server.serve(u"/investing/stock/nwi"_s, {200, {}, {}, 0, true});

    fetchFromFeed();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.requested.contains(u"/investing/stock/nwi"_s) && wheel()->isHidden(); }, 10000));
    // Leaves time for a message box that would come up just after the wheel has stopped.
    QTest::qWait(100);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(wheel()->isHidden());
    EXPECT_EQ(w->studyLines(), openedLines(grower));
    EXPECT_TRUE(w->hasUnsavedChanges()) << "the fetched study is not saved yet";
}

// A save after a fetch writes the row the window was saved to only when the fetched study is that
// company's; another company's study is saved as a new study and the first row keeps its own.
TEST_F(StudyFetch, AnotherCompanysStudyNeverOverwritesTheRowOrFileOfTheOneItReplaced)
{
    // Two full targets, so the ticker in the window decides which company's study comes back.
    server.serve(QLatin1String(kFeedPath) + u"?username=ann%40example.com&password=p%20w%26&key="_s +
                     endpoints::table().suffixKey + u"&ticker=NWI"_s,
                 {200, grower.toUtf8()});
    server.serve(QLatin1String(kFeedPath) + u"?username=ann%40example.com&password=p%20w%26&key="_s +
                     endpoints::table().suffixKey + u"&ticker=BRM"_s,
                 {200, cyclical.toUtf8()});
    // Ties the window to a file without writing one. Together with the row saved next, the window
    // has two places that another company's study must not inherit.
    w->document().setFile(app.home.file(u"NWI.ssg"_s));
    ASSERT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
    const QString nwiRow = w->stockRowId();
    ASSERT_FALSE(nwiRow.isEmpty());

    fetchFromFeed();
    ASSERT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
    // The ID stays the same and the table below holds one row: the newer NWI study updated it and
    // no second row was added.
    EXPECT_EQ(w->stockRowId(), nwiRow) << "the same company's newer study updates its row";
    EXPECT_EQ(w->studyFile(), app.home.file(u"NWI.ssg"_s));
    EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT ID, Name FROM Stocks"_s),
              QStringList{nwiRow + u"|Northwind Instruments Inc"_s});

    typeTicker(u"BRM"_s);
    // The study was saved just before, so the change the question is about is the typed ticker.
    app.prompts.answers.enqueue(QMessageBox::No);
    fetchFromFeed();
    EXPECT_EQ(w->studyLines()[line::TickerSymbol], u"BRM"_s);
    EXPECT_TRUE(w->studyFile().isEmpty()) << "an export asks for a file instead of writing over NWI.ssg";
    ASSERT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
    // The link to the old row was given up at the fetch, so this save adds a row. With the rows
    // ordered by ID, NWI comes first with its own name and BRM after it.
    EXPECT_NE(w->stockRowId(), nwiRow);
    EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT StockTicker, Name FROM Stocks ORDER BY ID"_s),
              QStringList({u"NWI|Northwind Instruments Inc"_s, u"BRM|Blue Ridge Materials Corp"_s}));
}

// Sends replies that arrive in full but must not be loaded, and checks that the window keeps its
// lines, its title and its saved state.
TEST_F(StudyFetch, RefusalsAndRepliesThatAreNoStudyLeaveTheOpenStudyAsItWas)
{
    const QByteArray study = grower.toUtf8();
    // The same study with its CRLF line ends turned into LF, used as the one reply here that has
    // to load.
    const QByteArray lfStudy = QByteArray(study).replace("\r\n", "\n");
    // An empty message stands for the general one about a reply that is no study. The refusals
    // come in mixed case on purpose, and the row naming both password and ticker shows that the
    // password is reported first.
    const struct {
        const char *what;
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {"an unknown e-mail", 200, "Error: Email Not In Database",
         u"Better Investing Username not found\nCheck preferences settings"_s},
        {"a wrong password", 200, "error: password does not match",
         u"Better Investing password does not match username\nCheck preferences settings"_s},
        {"both a wrong password and an unknown ticker", 200, "Password Does Not Match. Ticker not found.",
         u"Better Investing password does not match username\nCheck preferences settings"_s},
        {"no subscription", 200, u"Sorry, you are %1.com."_s.arg(u"not a subscriber to RorivOdaviru"_s).toUtf8(),
         u"RorivOdaviru username or password is not valid\nCheck preferences settings"_s},
        {"an unknown ticker", 200, "Symbol NOT FOUND", u"Ticker Symbol NWI Not Found"_s},
        {"an empty page", 200, "", {}},
        {"a study cut short", 200, study.left(study.size() - 400), {}},
        {"534 characters", 200, QByteArray(534, 'x'), {}},
        {"another company's study", 200, cyclical.toUtf8(),
         u"The data service's reply for NWI is a study of BRM, not of NWI. Nothing was changed."_s},
        {"a study whose price is a word", 200,
         editedStudy(grower, [](study::StudyLines &l) { l[line::CurrentPrice] = u"S91"_s; }).toUtf8(),
         u"The data service's reply for NWI is a study whose price is not a number. Nothing was changed."_s},
    };
    // Takes the general text from the function that builds it, given an empty page, so the table
    // need not repeat the wording. The next line makes sure that it at least names the ticker.
    const QString notAStudy = studydata::studyWindowReply(200, "", u"NWI"_s).message;
    ASSERT_TRUE(notAStudy.contains(u"NWI"_s));
    // A study with LF line ends is a study: the control case of this table.
    server.serve(QLatin1String(kFeedPath), {200, lfStudy});
    // If this did not load, the refusals below could come from a fault in the setup and not from
    // the replies.
    fetchFromFeed();
    ASSERT_EQ(w->studyLines(), openedLines(grower));
    ASSERT_TRUE(app.prompts.messages.isEmpty());

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The control case left the fetched study in the window, unsaved. Opening the old one
        // again gives each row the same start with nothing unsaved, so no question comes up.
        w->Loaddata(older);
        const study::StudyLines before = w->studyLines();
        const QString title = w->windowTitle();
        app.prompts.messages.clear();
        server.serve(QLatin1String(kFeedPath), {c.status, c.body});
        // Counts requests of every kind, unlike feedRequests, so that a quote or company page
        // asked for after a refusal would show.
        const qsizetype asked = server.requested.size();

        fetchFromFeed();
        EXPECT_EQ(server.requested.size(), asked + 1) << "no quote follows a study not loaded";
        ASSERT_EQ(app.prompts.messages.size(), 1);
        EXPECT_EQ(app.prompts.messages[0], c.message.isEmpty() ? notAStudy : c.message);
        EXPECT_EQ(w->studyLines(), before);
        EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Northwind Old Name"_s);
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_FALSE(w->hasUnsavedChanges());
    }
}

// Covers requests that fail on the way or end with an error status. Whatever the failure, one
// message gives its reason and the open study stays as it was.
TEST_F(StudyFetch, ARequestThatComesToNothingEndsWithAMessageAndTheWheelHidden)
{
    using Ending = FixtureHttpServer::Ending;
    const QByteArray study = grower.toUtf8();
    // A reply is given by position: after status and body, the fourth value is a delay in ms, the
    // fifth drops the connection and the sixth is the length promised. With study.size() + 40 the
    // window waits for 40 bytes that do not come. The 503 row carries a whole study, so the status
    // must count before the body does.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *reason;
    } cases[] = {
        {"a server that falls silent mid-reply",
         {200, study, {}, 0, false, study.size() + 40, 0, Ending::Silent},
         "timed out"},
        {"a reply slower than the time-out", {200, study, {}, 3000}, "timed out"},
        {"a dropped connection", {200, study, {}, 0, true}, "connection closed by the server"},
        {"a connection reset part-way",
         {200, study.left(2000), {}, 0, false, study.size(), 0, Ending::Reset},
         "incomplete reply"},
        {"a body shorter than its Content-Length",
         {200, study.left(2000), {}, 0, false, study.size()},
         "incomplete reply"},
        {"a reply far larger than a study", {200, study, {}, 0, false, -2, 50'000'000}, "reply too large"},
        {"a server error", {500, "<html><h1>Internal Server Error</h1></html>"}, "HTTP 500"},
        {"a study sent with an error status", {503, study}, "HTTP 503"},
    };
    // Shortens the waits for the whole loop. The 3000 ms reply lies beyond both limits, and the
    // silent server is given up well inside the 10 seconds fetchFromFeed allows.
    const ScopedRequestTimeouts quick(1500, 700);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // No row changes the study, so the loop need not open it again; a row that did would fail
        // its own comparison below.
        const study::StudyLines before = w->studyLines();
        app.prompts.messages.clear();
        server.serve(QLatin1String(kFeedPath), c.reply);

        fetchFromFeed();
        ASSERT_EQ(app.prompts.messages.size(), 1);
        const QString &message = app.prompts.messages[0];
        // The full stop is part of the match, so the reason must be the whole of what follows the
        // colon and not just its beginning.
        EXPECT_TRUE(message.startsWith(u"The study could not be fetched: "_s + QLatin1String(c.reason) + u'.'))
            << message.toStdString();
        EXPECT_TRUE(message.contains(u"The open study was not changed."_s)) << message.toStdString();
        EXPECT_FALSE(message.contains(u"ann"_s) || message.contains(u"NWI"_s)) << "no login or value is shown";
        EXPECT_EQ(w->studyLines(), before);
        EXPECT_FALSE(w->hasUnsavedChanges());
    }
}

// The window goes on answering while the study is awaited; what is typed meanwhile is not lost
// to the reply without a question.
TEST_F(StudyFetch, TheWindowAnswersWhileTheStudyIsAwaitedAndAsksBeforeTheReplyTakesItsEdits)
{
    // The 1500 ms delay leaves room for the clicks and typing below while the request is open.
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8(), {}, 1500});
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Cancel ? "kept" : "replaced");
        // Puts the old study back without its edits; the first round ends with a typed change
        // still in the window.
        w->Loaddata(older);
        app.prompts.questions.clear();
        const qsizetype asked = server.requested.size();
        clickFetch();
        // The edit has to come after the request has gone out: made earlier, it would bring the
        // question up at the click and not at the reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() > asked; }, 5000));
        ASSERT_TRUE(wheel()->isVisible());

        auto *tabs = control<TabPanel>(w, "TabPanel1");
        // Real clicks on the tabs rather than setCurrentIndex, since what is tested is that the
        // window still handles the mouse.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(ssWindow::PageGraph).center());
        EXPECT_EQ(tabs->currentIndex(), ssWindow::PageGraph) << "the window answers clicks while it waits";
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(ssWindow::PageCompanyData).center());
        typeAnEdit(w.get());
        const QString typed = control<QLineEdit>(w, "efSector")->text();
        EXPECT_TRUE(typed.endsWith(u'x')) << typed.toStdString();
        EXPECT_TRUE(wheel()->isVisible()) << "the request still waits";

        // The question comes up inside the wait below, when the reply arrives, so its answer must
        // be queued first.
        app.prompts.answers.enqueue(answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wheel()->isHidden(); }, 10000));
        // Comparing the whole list also shows that the question was asked once. Cancel then keeps
        // the edit and drops the reply; No gives up the edit and loads the study.
        ASSERT_EQ(app.prompts.questions, QStringList{u"Do you want to save changes to the Library?"_s});
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(control<QLineEdit>(w, "efSector")->text(), typed);
            EXPECT_EQ(w->studyLines()[line::StudyCompanyName], u"Northwind Old Name"_s);
            EXPECT_TRUE(w->hasUnsavedChanges());
        } else {
            EXPECT_EQ(w->studyLines(), openedLines(grower));
        }
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    }
}

TEST_F(StudyFetch, ANewWindowGivenOnlyATickerFetchesWithoutAQuestion)
{
    server.serve(QLatin1String(kFeedPath), {200, cyclical.toUtf8()});
    // The new window takes the place of the fixture's, which is destroyed here. It has to be shown
    // and made active again before keys can be typed into it.
    w = std::make_unique<ssWindow>();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    typeTicker(u"BRM"_s);

    fetchFromFeed();
    // A typed ticker alone is nothing to lose here, whereas typing another ticker over an open
    // study does bring up the question.
    EXPECT_TRUE(app.prompts.questions.isEmpty());
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(w->studyLines(), openedLines(cyclical));
    EXPECT_EQ(w->windowTitle(), u"*Blue Ridge Materials Corp"_s);
}

// Return in the ticker field presses Fetch SSG while it is the window's default button; a press
// leaves it no longer the default, so another Return asks nothing.
TEST_F(StudyFetch, ReturnInTheTickerFieldFetchesWhileFetchSSGIsTheDefaultButton)
{
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8()});
    const qsizetype asked = feedRequests();
    tickerField()->setFocus();
    QTest::keyClick(tickerField(), Qt::Key_Return);
    // The same wait as in fetchFromFeed, written out because that helper would click the button
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return feedRequests() > asked && wheel()->isHidden(); }, 10000));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(w->studyLines(), openedLines(grower));

    tickerField()->setFocus();
    // The keypad's Enter this time, with the button no longer the default.
    QTest::keyClick(tickerField(), Qt::Key_Enter);
    // There is no event to wait for when nothing should happen, so a short pause gives an unwanted
    // request time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(feedRequests(), asked + 1);
}

// What is said before anything is asked: the login only for the service that has one.
TEST_F(StudyFetch, TheLoginAndTickerChecksComeBeforeTheRequest)
{
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8()});
    const QString login = QString::fromLatin1(studydata::kMissingLogin);
    const QString choose = u"A study window fetches its study from the RorivOdaviru data feed or the study folder. "
                           u"Choose one of them as the data service in Preferences."_s;
    // A missing password is reported but the request still goes out; a missing ticker stops it.
    // The second row shows that the service's name is matched without regard to case. The last
    // three have an empty password too, yet get just the advice to choose another service.
    const struct {
        const char *service;
        const char *password;
        const char *ticker;
        QStringList messages;
        bool requested;
    } cases[] = {
        {"RorivOdaviru", "", "NWI", {login}, true},
        {"rorivodaviru", "p", "", {u"Enter stock ticker symbol before fetching SSG data"_s}, false},
        {"RorivOdaviru", "", "", {login, u"Enter stock ticker symbol before fetching SSG data"_s}, false},
        {"NAIC", "", "NWI", {choose}, false},
        {"Vexo", "", "NWI", {choose}, false},
        {"Free", "", "NWI", {choose}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.service) + " '" + c.password + "' '" + c.ticker + "'");
        w->Loaddata(older);
        App->settings().DataService = QLatin1String(c.service);
        App->settings().password2 = QLatin1String(c.password);
        // Applies to the rows with an empty ticker. Unlike typeTicker this leaves the focus in the
        // field, so the fetch starts while the ticker is still being edited.
        if (QLatin1String(c.ticker) != w->studyLines()[line::TickerSymbol]) {
            tickerField()->setFocus();
            tickerField()->clear();
            QTest::keyClicks(tickerField(), QLatin1String(c.ticker));
        }
        app.prompts.messages.clear();
        const qsizetype asked = feedRequests();

        clickFetch();
        // With no request there is nothing to wait for: the messages must be there as soon as the
        // click returns.
        if (c.requested) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return wheel()->isHidden(); }, 10000));
        }
        EXPECT_EQ(app.prompts.messages, c.messages);
        EXPECT_EQ(feedRequests(), asked + (c.requested ? 1 : 0));
        if (c.requested) {
            // A loaded study brings two follow-ups, so the feed's request is the third from the
            // end of the list.
            EXPECT_TRUE(server.requested[server.requested.size() - 3].contains(u"&password=&key="_s))
                << "sent all the same";
        }
        EXPECT_TRUE(wheel()->isHidden());
    }
}

// Reads the study from a folder instead of the feed. The file is handled within the click, so
// these checks follow clickFetch without a wait.
TEST_F(StudyFetch, TheStudyFolderGivesTheFileNamedAfterTheTicker)
{
    const QString folder = app.home.file(u"Studies"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + u"/NWI.ssg"_s, grower.toUtf8());
    // The name says XYZ and the contents are BRM's, for the refusal further down.
    writeFile(folder + u"/XYZ.ssg"_s, cyclical.toUtf8());
    App->settings().DataService = u"Folder"_s;
    // An empty login would be reported for the feed; for the folder it must pass without a word.
    App->settings().email2.clear();
    App->settings().ssglocation = paths::fileReference(folder);

    clickFetch();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << "no login is needed for the folder";
    EXPECT_EQ(w->studyLines(), openedLines(grower));
    // No asterisk, unlike a study from the feed: this one already exists as a file, and the window
    // is tied to that file.
    EXPECT_EQ(w->windowTitle(), u"Northwind Instruments Inc"_s) << "as the file opened";
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(w->studyFile(), folder + u"/NWI.ssg"_s);
    // Not one request, so a study from the folder is not followed by a quote or company page
    // either.
    EXPECT_TRUE(server.requested.isEmpty());

    const struct {
        const char *what;
        const char *ticker;
        QString location;
        QString message;
    } refused[] = {
        {"no such file", "ABC", paths::fileReference(folder), u"File Not Found"_s},
        {"a ticker naming a path", "../NWI", paths::fileReference(folder), u"File Not Found"_s},
        {"a file holding another company's study", "XYZ", paths::fileReference(folder),
         u"The study file for XYZ is a study of BRM, not of XYZ. Nothing was changed."_s},
        {"no folder chosen", "NWI", u"Blank"_s,
         u"The study folder chosen in Preferences cannot be found. Nothing was changed."_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        w->Loaddata(older);
        App->settings().ssglocation = c.location;
        typeTicker(QLatin1String(c.ticker));
        // Taken after the typing, because the new ticker is itself one of the study's lines and
        // must survive the refusal.
        const study::StudyLines before = w->studyLines();
        app.prompts.messages.clear();

        clickFetch();
        EXPECT_EQ(app.prompts.messages, QStringList{c.message});
        EXPECT_EQ(w->studyLines(), before);
        EXPECT_TRUE(wheel()->isHidden());
    }

    // A study exported with notes over 1 MB comes back whole.
    study::StudyLines noted;
    // Splits and writes the text directly, without a window, so the file holds the notes exactly
    // as they were set.
    study::splitText(grower, noted);
    // 1,100,000 characters, past the 1 MB mark; a limit on the size read would cut or refuse the
    // file.
    noted[study::line::StudyNotes] = QString(1'100'000, u'n');
    writeFile(folder + u"/NWI.ssg"_s, study::serialise(noted).toUtf8());
    w->Loaddata(older);
    App->settings().ssglocation = paths::fileReference(folder);
    typeTicker(u"NWI"_s);
    app.prompts.messages.clear();
    clickFetch();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(w->studyLines()[study::line::StudyNotes], noted[study::line::StudyNotes]);
}

// A price of 0 or below is no price: the fetched study takes the window without it, keeping the
// price of the study it replaces where a row or file kept says that is the same company's, and the
// message names the price not taken.
TEST_F(StudyFetch, AFetchedPriceOfZeroOrBelowIsNamedAndTheSameCompanysPriceIsKept)
{
    const QString folder = app.home.file(u"Studies"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    App->settings().ssglocation = paths::fileReference(folder);
    const QString priced = editedStudy(older, [](study::StudyLines &l) { l[line::CurrentPrice] = u"41.75"_s; });
    // Builds the expected message: whose study it was, the price as it was sent, and what the
    // window holds instead.
    const auto told = [](const QString &study, const QString &price, const QString &held) {
        return u"The price of "_s + study + u" (\""_s + price +
               u"\") is not a number above 0, so it was not taken and "_s + held + u'.';
    };
    const QString kept = u"the study keeps the price it had"_s, none = u"the study has no price"_s;
    // What ties the open study to its company before the fetch: nothing, a row in the library or a
    // file. The old price may be kept only with one of the last two.
    enum class Link { None, Row, File };
    const struct {
        const char *what;
        Link link;
        QString ticker;
        QString fetched;
        bool fromFolder;
        QString price; // line 91 after the fetch
        QString message;
    } cases[] = {
        {"the same company's study, saved in the library", Link::Row, u"NWI"_s, u"0"_s, false, u"41.75"_s,
         told(u"the data service's study of NWI"_s, u"0"_s, kept)},
        {"the same company's study, from its file", Link::File, u"NWI"_s, u"-4.10"_s, false, u"41.75"_s,
         told(u"the data service's study of NWI"_s, u"-4.10"_s, kept)},
        {"another company's study", Link::Row, u"BRM"_s, u"-4.10"_s, false, QString(),
         told(u"the data service's study of BRM"_s, u"-4.10"_s, none)},
        {"the folder's file, over the study of its name", Link::File, u"NWI"_s, u"0.00"_s, true, u"41.75"_s,
         told(u"the study file of NWI"_s, u"0.00"_s, kept)},
        {"the folder's file, over a study of no file or row", Link::None, u"NWI"_s, u"0"_s, true, QString(),
         told(u"the study file of NWI"_s, u"0"_s, none)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the study the ticker stands for, so a reply is not refused for naming
        // another company.
        const QString fetched = editedStudy(c.ticker == u"NWI"_s ? grower : cyclical,
                                            [&](study::StudyLines &l) { l[line::CurrentPrice] = c.fetched; });
        App->settings().DataService = c.fromFolder ? u"Folder"_s : u"RorivOdaviru"_s;
        server.serve(QLatin1String(kFeedPath) + u"?username=ann%40example.com&password=p%20w%26&key="_s +
                         endpoints::table().suffixKey + u"&ticker="_s + c.ticker,
                     {200, fetched.toUtf8()});
        // Written for the feed's rows too, where it is not read; the service set above decides
        // which copy counts.
        writeFile(folder + u'/' + c.ticker + u".ssg"_s, fetched.toUtf8());
        // A new window for each row, since a row or file left from the one before would change
        // whether the price may be kept.
        w = std::make_unique<ssWindow>(priced);
        w->show();
        if (c.link == Link::Row) {
            ASSERT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
        }
        // A path other than the folder's file, so it is having a file that counts and not its
        // being the one fetched.
        if (c.link == Link::File)
            w->document().setFile(app.home.file(u"NWI.ssg"_s));
        // Typing BRM over NWI is an unsaved change, so this row needs an answer to the save
        // question.
        if (c.ticker != u"NWI"_s) {
            typeTicker(c.ticker);
            app.prompts.answers.enqueue(QMessageBox::No);
        }
        app.prompts.messages.clear();

        if (c.fromFolder) {
            clickFetch();
        } else {
            fetchFromFeed();
        }
        EXPECT_EQ(app.prompts.messages, QStringList{c.message});
        EXPECT_EQ(w->studyLines(),
                  openedLines(editedStudy(fetched, [&](study::StudyLines &l) { l[line::CurrentPrice] = c.price; })));
        EXPECT_EQ(control<QLineEdit>(w, "efCurrentPrice")->text(), c.price);
    }
}

// A figure of no finite number is no figure, from the service or the study folder alike: the fetched
// study leaves it empty, the message names it, and the growth and score are those of the real figures.
TEST_F(StudyFetch, AFetchedFigureOfNoNumberIsLeftEmptyAndNamed)
{
    const QString folder = app.home.file(u"Studies"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    App->settings().ssglocation = paths::fileReference(folder);
    for (const FiguresOfNoNumber &c : figuresOfNoNumber()) {
        // The same bad figures go through both ways in, and the message may differ only in how it
        // names the source.
        for (const bool fromFolder : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromFolder ? ", the study folder" : ", the data service"));
            const QString fetched = withFiguresOf(grower, c);
            App->settings().DataService = fromFolder ? u"Folder"_s : u"RorivOdaviru"_s;
            server.serve(QLatin1String(kFeedPath) + u"?username=ann%40example.com&password=p%20w%26&key="_s +
                             endpoints::table().suffixKey + u"&ticker=NWI"_s,
                         {200, fetched.toUtf8()});
            writeFile(folder + u"/NWI.ssg"_s, fetched.toUtf8());
            // A new window with the old study each time, so that no figure left empty by the round
            // before is mistaken for this one's.
            w = std::make_unique<ssWindow>(older);
            w->show();
            app.prompts.messages.clear();

            if (fromFolder) {
                clickFetch();
            } else {
                fetchFromFeed();
            }
            EXPECT_EQ(app.prompts.messages,
                      QStringList{u"These figures of "_s +
                                  (fromFolder ? u"the study file of NWI"_s : u"the data service's study of NWI"_s) +
                                  u" are not numbers, so they were not taken and the study leaves them empty: "_s +
                                  named(c) + u'.'});
            // The expected lines come from a study in which those figures were empty from the
            // start, so growth or score worked out from a bad figure would show as a difference.
            EXPECT_EQ(w->studyLines(), openedLines(withoutFiguresOf(grower, c)));
            expectNoFiguresShown(*w, c);
        }
    }
}

// An addition kept for undoing belongs to the study it was made in: undone in the fetched one, it
// would take away a year or quarter of the service's data.
TEST_F(StudyFetch, AnAdditionToTheReplacedStudyCannotBeUndoneIntoTheFetchedOne)
{
    server.serve(QLatin1String(kFeedPath), {200, grower.toUtf8()});
    chooseMenuItem(*w, "DataAdd1Quarter");
    chooseMenuItem(*w, "DataAdd1Year");
    // Both additions must have been made, or the checks after the fetch would pass with nothing to
    // undo.
    ASSERT_TRUE(w->quarterAdded() && w->yearAdded());
    // The additions are unsaved changes, so the fetch asks before replacing them.
    app.prompts.answers.enqueue(QMessageBox::No);

    fetchFromFeed();
    ASSERT_EQ(w->studyLines(), openedLines(grower));
    EXPECT_FALSE(w->quarterAdded());
    EXPECT_FALSE(w->yearAdded());
    // The results are not checked on purpose: whether or not the items can still be chosen, the
    // fetched lines must stay as they are.
    chooseMenuItem(*w, "DataUndoAdd1Qtr");
    chooseMenuItem(*w, "DataUndoAdd1Yr");
    EXPECT_EQ(w->studyLines(), openedLines(grower));
}
