/*
 * Calls study window operations directly through the Unreached accessor and checks what they leave
 * in the form's controls, the study lines, the unsaved mark, the prompts and the print recordings.
 * One fixture opens a sample study against a local HTTP server, and a second, built on it, pushes
 * prepared replies through the window's own sockets. Where a test edits fields before it checks
 * the unsaved mark, it clears the mark ahead of the call, so that the mark tells of the call
 * alone. Replies arrive through the event loop, so the tests wait for a signal or a condition
 * before they compare.
 */
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "RecordingSurface.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "StudyWindowUnreached.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "dialogs/Test.h"
#include "services/Endpoints.h"
#include "services/HttpChannel.h"
#include "services/Reachability.h"
#include "services/RequestLimits.h"
#include "study/CompanyFields.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;
using Unreached = StudyWindowUnreached;

namespace {

// A study window showing the steady grower (NWI), opened as at start-up, with the outside services
// at the fixture server. Nothing in the program calls what these tests call.
struct UnreachedStudyMembers : LibraryWindowFixture {
    // Declared first because the endpoint override below takes its origin. Members are destroyed
    // in reverse order, so the server also outlives the override and the window.
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
    reachability::ScopedReachability online{true};
    std::unique_ptr<ssWindow> w;

    void SetUp() override
    {
        start();
        w = std::make_unique<ssWindow>(sampleStudy("steady-grower"));
        w->show();
        // The look-up targets and the printed title in the tests depend on this ticker, and the
        // later checks of the unsaved mark on a study that opens unmarked, so a failure here stops
        // the test at once.
        ASSERT_EQ(w->studyLines()[line::TickerSymbol], u"NWI");
        ASSERT_FALSE(w->hasUnsavedChanges());
    }

    void TearDown() override
    {
        // The mark goes first, so the window is destroyed as one with nothing to save. That
        // happens here, while the server and the overrides still exist.
        w->document().setModified(false);
        w.reset();
    }

    QString description() const { return control<QPlainTextEdit>(*w, "efDescription")->toPlainText(); }
    QString companyName() const { return control<QLineEdit>(*w, "efCompanyName")->text(); }
    // The form's controls that carry a help tag, each with it.
    QStringList helpTags() const
    {
        // Controls with an empty tool tip are skipped, so a form whose tags were all emptied gives
        // an empty list. Two calls on one window can be compared as whole lists, each entry being
        // the control's name, an equals sign and its tag.
        QStringList tags;
        for (const QWidget *control : w->centralWidget()->findChildren<QWidget *>()) {
            if (!control->toolTip().isEmpty())
                tags << control->objectName() + u'=' + control->toolTip();
        }
        return tags;
    }
};

} // namespace

// One complete record and three replies that must change nothing: text that is no JSON, a record
// whose CEO is null, and a well-formed record sent with status 500. The markup in the first
// description has to arrive as typed characters, not as formatting.
TEST_F(UnreachedStudyMembers, TheCompanyRecordFillsTheDescriptionOnlyFromARecord)
{
    const QString target = u"/1.0/stock/NWI/company"_s;
    const QString before = description();
    const struct {
        int status;
        const char *reply;
        const char *description; // nullptr: unchanged
    } cases[] = {
        {200, R"({"description":"Makes <b>gauges</b>.","CEO":"Ann Lee","website":"https://nwi.example"})",
         "Makes <b>gauges</b>.\nCEO: Ann Lee\nWeb Site: https://nwi.example"},
        {200, "Unknown Symbol", nullptr},
        {200, R"({"description":"Makes gauges.","CEO":null,"website":"w"})", nullptr},
        {500, R"({"description":"D","CEO":"C","website":"W"})", nullptr},
    };
    for (const auto &c : cases) {
        // The first case replaces the description, so each case starts from the original text
        // again. The mark is cleared after that, or a mark left by the reset could pass for one
        // made by the look-up.
        control<QPlainTextEdit>(*w, "efDescription")->setPlainText(before);
        w->document().setModified(false);
        server.requested.clear();
        server.serve(target, {c.status, c.reply});
        Unreached::getDescription(*w);
        auto *wheel = control<ProgressWheel>(*w, "progresswheel2");
        // Both halves are needed: the wheel may be hidden before the look-up has begun, and a
        // recorded request does not yet mean that its reply was handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.contains(target) && wheel->isHidden(); }, 10000))
            << c.reply;
        EXPECT_EQ(description(), c.description ? QString::fromUtf8(c.description) : before) << c.reply;
        EXPECT_EQ(w->hasUnsavedChanges(), c.description != nullptr) << c.reply;
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << "a look-up nobody asked for fails quietly";

    // Without a ticker there is no address to ask for: the user is prompted instead, and the short
    // wait below gives a request sent by mistake the time to reach the server.
    control<QLineEdit>(*w, "efTickerSymbol")->clear();
    server.requested.clear();
    Unreached::getDescription(*w);
    EXPECT_EQ(app.prompts.messages, QStringList{u"Enter stock ticker symbol before fetching quote"_s});
    QTest::qWait(50);
    EXPECT_TRUE(server.requested.isEmpty());
}

// The ticker is matched as a prefix, so NWI finds NWIX, and an empty ticker matches every symbol
// and takes the first, again NWIX. ZZZ matches none and leaves the name alone. O'K shows that an
// apostrophe in the ticker does not break the query.
TEST_F(UnreachedStudyMembers, TheCompanyNameIsTheFirstSymbolBeginningWithTheTicker)
{
    // The table is emptied first, so these two rows are the only possible matches. The doubled
    // apostrophe is SQL's way of writing one inside a quoted value.
    execAll(App->symbolsDb(), {"DELETE FROM SymbolsList", "INSERT INTO SymbolsList VALUES ('NWIX', 'Northwind Extra')",
                               "INSERT INTO SymbolsList VALUES ('O''K', 'Okay Corp')"});
    const struct {
        const char *ticker;
        const char *name; // nullptr: unchanged
    } cases[] = {{"NWI", "Northwind Extra"}, {"ZZZ", nullptr}, {"O'K", "Okay Corp"}, {"", "Northwind Extra"}};
    for (const auto &c : cases) {
        control<QLineEdit>(*w, "efCompanyName")->setText(u"Before"_s);
        control<QLineEdit>(*w, "efTickerSymbol")->setText(QString::fromUtf8(c.ticker));
        w->document().setModified(false);
        Unreached::getCompanyName(*w);
        const QString expected = c.name ? QString::fromUtf8(c.name) : u"Before"_s;
        EXPECT_EQ(companyName(), expected) << c.ticker;
        // For ZZZ the line must hold "Before" although no symbol was found: setting the field's
        // text has by itself reached the study line.
        EXPECT_EQ(w->studyLines()[line::StudyCompanyName], expected) << c.ticker;
        EXPECT_EQ(w->hasUnsavedChanges(), c.name != nullptr) << c.ticker;
    }
}

TEST_F(UnreachedStudyMembers, HidingHelpTagsEmptiesThemOnlyWhileTheyAreSwitchedOn)
{
    // The setting is switched on before a new window is built, so that the form has tags to hide.
    // The window from SetUp is released once the new one is complete.
    App->settings().MyHelpTag = true;
    w = std::make_unique<ssWindow>(sampleStudy("steady-grower"));
    const QStringList shown = helpTags();
    ASSERT_FALSE(shown.isEmpty()) << "the form gives help tags";

    App->settings().MyHelpTag = false;
    Unreached::hideHelpTags(*w);
    EXPECT_EQ(helpTags(), shown) << "with help tags off, nothing changes";

    // The setting has to be on again at the moment of the call, since hiding looks at it first and
    // otherwise leaves the tags in place.
    App->settings().MyHelpTag = true;
    Unreached::hideHelpTags(*w);
    EXPECT_EQ(helpTags(), QStringList());
}

// The graph page alone, by the command no menu lists, and once for each copy on one page.
TEST_F(UnreachedStudyMembers, TheGraphPagePrintsOnceForEachCopyOnOnePage)
{
    // This single drawing is the measure for the rest of the test. If it holds 40 texts, three
    // copies must give 120 texts, still on one page.
    RecordingSurface once;
    Unreached::printGraph(*w, once);
    ASSERT_FALSE(once.texts.isEmpty());
    for (int copies : {1, 3}) {
        RecordingSurface page;
        page.copyCount = copies;
        Unreached::doPrinting(*w, page);
        EXPECT_EQ(page.pages, 1) << copies;
        EXPECT_EQ(page.texts.size(), copies * once.texts.size()) << copies;
        EXPECT_EQ(page.marks.size(), copies * once.marks.size()) << copies;
        // The totals alone could come out right with the copies cut differently; the same closing
        // text shows that the last copy runs to its end.
        EXPECT_EQ(page.texts.last().text, once.texts.last().text) << "each copy is the whole page";
    }

    // A queued answer lets the print dialog go ahead, and the output lands in a recording. With
    // nothing queued, the dialog counts as cancelled.
    app.prompts.printTo.enqueue(QString());
    Unreached::printFront(*w);
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &front = *app.prompts.recordings.last();
    EXPECT_EQ(front.pages, 1);
    EXPECT_EQ(front.texts.size(), once.texts.size());
    EXPECT_EQ(front.marks.size(), once.marks.size());
    EXPECT_FALSE(w->hasUnsavedChanges());
}

TEST_F(UnreachedStudyMembers, ThePriceChartPagePrintsTheTitleOverABlankFrame)
{
    Unreached::printPriceChart(*w);
    EXPECT_TRUE(app.prompts.recordings.isEmpty()) << "a cancelled dialog prints nothing";

    app.prompts.printTo.enqueue(QString());
    Unreached::printPriceChart(*w);
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &page = *app.prompts.recordings.last();
    EXPECT_EQ(page.pages, 1);
    EXPECT_TRUE(page.marks.isEmpty()) << "nothing draws the chart";
    ASSERT_EQ(page.texts.size(), 1);
    const RecordingSurface::Text &title = page.texts.first();
    EXPECT_EQ(title.text, u"Northwind Instruments Inc  (NWI)"_s);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.size, 14);
    EXPECT_EQ(title.y, 30);
    // Text width depends on weight and size, so the measuring surface takes the same bold 14-point
    // setting that the title was checked for above.
    RecordingSurface ruler;
    ruler.bold = true;
    ruler.textSize = 14;
    // Each half is truncated before the subtraction. A page 600 wide and a title 201 wide give 300
    // - 100 = 200, whereas truncating (600 - 201) / 2 would give 199.
    EXPECT_EQ(title.x, std::trunc(page.width() / 2) - std::trunc(ruler.textWidth(title.text) / 2));
    EXPECT_FALSE(w->hasUnsavedChanges());
}

TEST_F(UnreachedStudyMembers, TheVariantHistoryFillRunsThePeriodsUpwardsAndLeavesTheLatestSales)
{
    QTabBar *tabs = control<TabPanel>(*w, "TabPanel1")->tabBar();
    // Turning to the page by a click, as a user does, fills the lists; the assertions below fix
    // the two-digit periods that stand there before the variant fill.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ssWindow::PageExtendedData).center());
    auto *history = control<FormList>(*w, "lbPRTdata");
    ASSERT_EQ(history->cell(0, 0), u"3-24");
    ASSERT_EQ(history->cell(0, 1), u"1322.00");
    ASSERT_EQ(control<FormList>(*w, "lbQtrPRT")->cell(0, 0), u"3-24");

    // From row 1 the periods climb a quarter a row: 6-2019 in row 1, 12-2020 six rows on, and
    // 12-2023 in row 19. Rows 8 and later also get their sales rewritten with one decimal.
    Unreached::fillQrtlyPRTtable2(*w);
    EXPECT_EQ(control<FormList>(*w, "lbQtrPRT")->cell(0, 0), u"3-2024");
    // Row 0 keeps its period, the latest quarter's now on the Performance page; rows 0 to 7 keep
    // their sales.
    const struct {
        int row;
        const char *period;
        const char *sales;
        const char *pretax;
    } rows[] = {{0, "3-24", "1322.00", "158.6"},
                {1, "6-2019", "1290.00", "154.8"},
                {7, "12-2020", "1120.00", "134.4"},
                {8, "3-2021", "1080.8", "129.7"},
                {19, "12-2023", "896.0", "107.5"}};
    for (const auto &r : rows) {
        EXPECT_EQ(history->cell(r.row, 0), QString::fromUtf8(r.period)) << r.row;
        EXPECT_EQ(history->cell(r.row, 1), QString::fromUtf8(r.sales)) << r.row;
        EXPECT_EQ(history->cell(r.row, 2), QString::fromUtf8(r.pretax)) << r.row;
    }
    // The next quarter is the latest one plus three months: 3-2024 gives month 6 of the same year.
    EXPECT_EQ(w->nextQuarterMonth(), u"6");
    EXPECT_EQ(w->nextQuarterYear(), u"2024");
    // Row 19 now shows 896.0 while the stored line keeps its two decimals, so the rewriting stays
    // in the list.
    EXPECT_EQ(w->studyLines()[line::OlderQuarterSales], u"896.00") << "a fill stores nothing";
    EXPECT_FALSE(w->hasUnsavedChanges());

    // A quarter ending in December is followed by one in March of the next year.
    QApplication::setActiveWindow(w.get());
    // Key presses need a field with the focus, which it gets only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ssWindow::PageCompanyData).center());
    typeOver(control<QLineEdit>(*w, "efQtrEnds"), u"12/31/2023"_s);
    // The fill works from the stored date, so the typed one must have reached the study before the
    // call.
    ASSERT_EQ(w->studyLines()[line::QuarterEndDate], u"12/31/2023");
    Unreached::fillQrtlyPRTtable2(*w);
    EXPECT_EQ(w->nextQuarterMonth(), u"3");
    EXPECT_EQ(w->nextQuarterYear(), u"2024");
}

TEST_F(UnreachedStudyMembers, TheSecondWheelTimerHidesTheWheelAndCountsTheQuartersAgain)
{
    QTimer *timer = Unreached::timerProgressWheel2(*w);
    EXPECT_EQ(timer->objectName(), u"TimerProgressWheel2");
    EXPECT_EQ(timer->interval(), 3500);
    EXPECT_FALSE(timer->isActive()) << "nothing starts it";
    // The study must really have such a quarter; otherwise the recount could not turn the cleared
    // flag back to true.
    ASSERT_TRUE(w->document().quartersReported()) << "the study has a quarter after its fiscal year";

    w->document().setQuartersReported(false);
    auto *wheel = control<ProgressWheel>(*w, "progresswheel2");
    wheel->show();
    // Emits the timer's signal directly, so its handler runs at once without the timer being
    // started or its 3.5 seconds passing. The wheel was shown and the flag cleared just before, so
    // both changes below come from that handler.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_TRUE(wheel->isHidden());
    EXPECT_TRUE(w->document().quartersReported());
}

namespace {

using Reply = FixtureHttpServer::Reply;

// A yearly historical-quotes table, newest first: the high of the second row is 0, which prices
// no year.
QByteArray historicalQuotes()
{
    // Highs fall and lows rise by one a row, so a value put in the wrong year shows. Row 0 is 2023
    // with 140.5 and 80.25, and row 9 is 2014 with 131.5 and 89.25.
    QByteArray body = "<html><table><tbody>\n";
    for (int i = 0; i < 10; ++i)
        body += "<tr><td class=\"first\">" + QByteArray::number(2023 - i) + "</td>\r<td>" +
                (i == 1 ? QByteArray("0") : QByteArray::number(140 - i) + ".5") + "</td>\r<td>" +
                QByteArray::number(80 + i) + ".25</td></tr>\n";
    return body + "</tbody></table></html>";
}

// The page test windows open now.
QList<::Test *> pageWindows()
{
    // The leading colons matter to callers too: inside a test fixture a plain Test names the
    // GoogleTest base class, not the page window. Hidden windows are left out, so a page that was
    // closed no longer counts.
    QList<::Test *> shown;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *page = qobject_cast<::Test *>(top); page && page->isVisible())
            shown.append(page);
    }
    return shown;
}

// The pages of a window whose requests nothing sends: each reply comes from the fixture server on
// the window's own socket, as the reply to a request would.
struct UnreachedStudyPages : UnreachedStudyMembers {
    void receive(Unreached::Socket which, const QString &target, const Reply &reply)
    {
        // The reply is registered and the spy attached before the request goes out, so neither can
        // come too late. A failed assertion here leaves only this helper; the calling test goes on
        // to its own checks.
        server.serve(target, reply);
        HttpChannel *socket = Unreached::socket(*w, which);
        QSignalSpy pages(socket, &HttpChannel::pageReceived);
        socket->send(server.url(target), RequestLimits::page());
        ASSERT_TRUE(pages.wait(5000)) << target.toStdString();
    }

    // A reply that fails changes nothing and leaves the study unmarked.
    void expectNothingFrom(Unreached::Socket which, const Reply &reply, const QStringList &messages = {})
    {
        // The mark and the messages of earlier steps are cleared before the state is copied, so
        // whatever differs afterwards comes from this reply. By default no message is expected,
        // which means a silent failure.
        w->document().setModified(false);
        app.prompts.messages.clear();
        const study::StudyLines before = w->studyLines();
        const QString shownDescription = description();
        receive(which, u"/failed"_s, reply);
        EXPECT_EQ(app.prompts.messages, messages) << reply.body.toStdString();
        EXPECT_EQ(w->studyLines(), before) << reply.body.toStdString();
        EXPECT_EQ(description(), shownDescription) << reply.body.toStdString();
        EXPECT_FALSE(w->hasUnsavedChanges()) << reply.body.toStdString();
    }

    QString field(const char *name) const { return control<QLineEdit>(*w, name)->text(); }
};

} // namespace

TEST_F(UnreachedStudyPages, TheHistoricalQuotesTableGivesEachYearItPricesItsHighAndLow)
{
    // A copy, not a reference: it has to keep the old prices while the window's lines change.
    const study::StudyLines before = w->studyLines();
    receive(Unreached::Socket::HistoricalQuotes, u"/history"_s, {200, historicalQuotes()});
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    const study::StudyLines &lines = w->studyLines();
    // The first row is the latest fiscal year, the grid's last.
    EXPECT_EQ(lines[line::AnnualHighPrice + 9], u"140.500");
    EXPECT_EQ(lines[line::AnnualLowPrice + 9], u"80.250");
    EXPECT_EQ(lines[line::AnnualHighPrice + 8], before[line::AnnualHighPrice + 8]) << "a high of 0 is no price";
    // High and low are judged separately: the row whose high is 0 still gives its low, 80 + 1 with
    // .25.
    EXPECT_EQ(lines[line::AnnualLowPrice + 8], u"81.250");
    // The table runs newest first and the grid oldest first, so the tenth row, 140 - 9 with .5,
    // lands in the first year.
    EXPECT_EQ(lines[line::AnnualHighPrice], u"131.500");
    EXPECT_EQ(control<FormList>(*w, "lbAnnualData")->cell(9, 1), u"140.500");
    EXPECT_TRUE(w->hasUnsavedChanges());

    const QStringList noTable{
        u"The historical quotes page holds no table. The high and low prices were not changed."_s};
    // A page without a table and a good table sent with status 500 end alike: the message appears
    // and no price moves.
    expectNothingFrom(Unreached::Socket::HistoricalQuotes, {200, "<html>No table</html>"}, noTable);
    expectNothingFrom(Unreached::Socket::HistoricalQuotes, {500, historicalQuotes()}, noTable);
}

TEST_F(UnreachedStudyPages, TheAnnouncementPageShowsItselfTheEarningsDateAndTheExchange)
{
    // One reply carries both marks: the date follows its class name after 46 blanks, and the
    // exchange name stands after its label.
    const QByteArray page = "<table><td class=\"EARNINGS_DATE-value" + QByteArray(46, ' ') +
                            "Jul 23, 2021</td></table><div id=\"rtq_dash\"><span>Exchange</span>NasdaqGS</span></div>";
    // The list must start elsewhere, or index 2 below would not prove that NasdaqGS was read from
    // the page.
    ASSERT_EQ(control<QComboBox>(*w, "pmExchange")->currentIndex(), 0);
    receive(Unreached::Socket::HTTPannounce, u"/announce"_s, {200, page});
    const QList<::Test *> shown = pageWindows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(control<QTextEdit>(shown[0], "TextArea1")->toPlainText(), QString::fromUtf8(page));
    EXPECT_EQ(control<QLabel>(*w, "stEarnings")->text(), u"Earnings: Jul 23, 2021");
    EXPECT_EQ(control<QComboBox>(*w, "pmExchange")->currentIndex(), 2);
    EXPECT_EQ(w->studyLines()[line::ExchangeCode], study::exchangeCode(2));

    // A page without the marks says no announcement is pending and leaves the exchange.
    receive(Unreached::Socket::HTTPannounce, u"/announce"_s, {200, "<html>quote</html>"});
    EXPECT_EQ(pageWindows().size(), 2) << "each page opens a window of its own";
    EXPECT_EQ(control<QLabel>(*w, "stEarnings")->text(), u"No Pending Earnings Announcement");
    EXPECT_EQ(control<QComboBox>(*w, "pmExchange")->currentIndex(), 2);

    // The body is the good page again, so only the status can be the reason that no window opens
    // and the label stays.
    expectNothingFrom(Unreached::Socket::HTTPannounce, {500, page});
    EXPECT_EQ(pageWindows().size(), 2);
    EXPECT_EQ(control<QLabel>(*w, "stEarnings")->text(), u"No Pending Earnings Announcement");
    // These are top-level windows, and one left open could be counted by a later test in the same
    // run.
    for (::Test *shownPage : pageWindows())
        shownPage->close();
}

TEST_F(UnreachedStudyPages, TheAnalystsEstimateFillsTheFieldTheLineAndTheGraphLabel)
{
    receive(Unreached::Socket::HTTPAnalyst, u"/statistics"_s,
            {200, "<td>EPS next 5Y</td><td class=\"snapshot\"><b>-5.00%</b></td>"});
    // Field, line and label must agree on one figure: -5.1 as a percentage in the field and on the
    // label, -.051 as a fraction in the study line.
    EXPECT_EQ(field("efACEestimate"), u"-5.1");
    EXPECT_EQ(w->studyLines()[line::AnalystEPSGrowth], u"-.051");
    EXPECT_EQ(control<QLabel>(*w, "stACEestimate")->text(), u"ACE 5-year EPS Growth Estimate: -5.1%");

    // A bare dash where the figure belongs is no estimate, and a readable 9.00% does not count
    // under status 404. Both leave the earlier figure and give no message.
    expectNothingFrom(Unreached::Socket::HTTPAnalyst, {200, "<td>EPS next 5Y</td><td><b>-</b></td>"});
    expectNothingFrom(Unreached::Socket::HTTPAnalyst, {404, "<td>EPS next 5Y</td><td><b>9.00%</b></td>"});
    EXPECT_EQ(field("efACEestimate"), u"-5.1");
}

TEST_F(UnreachedStudyPages, TheSectorPageFillsTheSectorAndAMovedDocumentsDescription)
{
    // The value starts 15 characters after its label and ends at the closing tag. The entity in it
    // has to reach the form as a plain ampersand.
    const QByteArray about = "<td>Description:</td>" + QByteArray(15, '.') + "Gauges &amp; dials</td>";
    const auto sector = [](const QByteArray &name) {
        return "<td>Sector:</td>" + QByteArray(15, '.') + name + "</td>";
    };
    const QString shown = description();
    // This page holds both a description and a sector, yet only the sector may be taken; the next
    // reply swaps the roles.
    receive(Unreached::Socket::HTTPSocket4, u"/sector"_s, {200, about + sector("Industrials")});
    EXPECT_EQ(field("efSector"), u"Industrials");
    EXPECT_EQ(w->studyLines()[line::StudySector], u"Industrials");
    EXPECT_EQ(description(), shown) << "only a moved document's description is taken";
    EXPECT_TRUE(w->hasUnsavedChanges());

    receive(Unreached::Socket::HTTPSocket4, u"/sector"_s, {200, "Document Moved" + about});
    EXPECT_EQ(description(), u"Gauges & dials");
    EXPECT_EQ(control<QPlainTextEdit>(*w, "efDescription")->toolTip(), u"Gauges & dials");
    EXPECT_EQ(field("efSector"), u"Industrials") << "a page without a sector leaves it";

    // Both marks and a new sector are present, so a handler that ignored the status would change
    // the sector to Energy and fail here.
    expectNothingFrom(Unreached::Socket::HTTPSocket4, {500, "Document Moved<td>Description:</td>" + sector("Energy")});
}

TEST_F(UnreachedStudyPages, AnAustralianSharesSummaryFillsTheDescription)
{
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    typeOver(control<QLineEdit>(*w, "efTickerSymbol"), u"AU:WES"_s);
    ASSERT_EQ(w->studyLines()[line::TickerSymbol], u"AU:WES");
    // The AU prefix turns into asx in the query, and the colon is percent-encoded: AU:WES asks for
    // asx%3AWES.
    const QString target = u"/finance?q=asx%3AWES"_s;
    // One spy serves every look-up below, since each wait returns on a further page and not on
    // those already counted.
    QSignalSpy pages(Unreached::socket(*w, Unreached::Socket::HTTPauSocket), &HttpChannel::pageReceived);
    // The timer's time-out, which nothing starts.
    const auto lookUp = [&](const Reply &reply) {
        server.requested.clear();
        server.serve(target, reply);
        // Typing the ticker or an earlier look-up may have marked the study; from here on the mark
        // speaks for this reply.
        w->document().setModified(false);
        ASSERT_TRUE(QMetaObject::invokeMethod(Unreached::timerGetDescription(*w), "timeout"));
        ASSERT_TRUE(pages.wait(5000)) << reply.body.toStdString();
        EXPECT_EQ(server.requested, QStringList{target});
    };

    // The summary ends where the next tag begins, so the link text is dropped. The doubled
    // apostrophe becomes one, and the entity an ampersand.
    lookUp({200, "<div id=\"companySummary\">Wesfarmers'' shops &amp; mines.<a>more</a></div>"});
    EXPECT_EQ(description(), u"Wesfarmers' shops & mines.");
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    // A summary sent with status 500 and a good reply without one are treated alike: one message,
    // the old description kept, and no mark.
    for (const Reply &failed : {Reply{500, "<div id=\"companySummary\">Other.</div>"}, Reply{200, "<html></html>"}}) {
        app.prompts.messages.clear();
        lookUp(failed);
        EXPECT_EQ(app.prompts.messages,
                  QStringList{u"No company summary was found. The description was not changed."_s});
        EXPECT_EQ(description(), u"Wesfarmers' shops & mines.");
        EXPECT_FALSE(w->hasUnsavedChanges());
    }

    // Only an Australian share has a summary to look up.
    typeOver(control<QLineEdit>(*w, "efTickerSymbol"), u"CA:RY"_s);
    server.requested.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(Unreached::timerGetDescription(*w), "timeout"));
    // No reply is expected that could be waited for, so a short run of the event loop gives an
    // unwanted request time to show up.
    QTest::qWait(50);
    EXPECT_TRUE(server.requested.isEmpty());
}
