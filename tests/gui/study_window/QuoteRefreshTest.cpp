#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "TempHome.h"
#include "app/Application.h"
#include "controls/FormControls.h"
#include "controls/TabPanel.h"
#include "library_window/LibraryWindow.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "services/StudyQuote.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

constexpr const char *kCsvPath = "/d/quotes.csv";
const QString kCsvTarget = u"/d/quotes.csv?f=l1jkd1&s=NWI"_s;
const QString kPageTarget = u"/quote.ashx?t=nwi"_s;
const QString kCompanyTarget = u"/investing/stock/NWI"_s;
const QString kEmptyTicker = u"Enter stock ticker symbol before fetching quote"_s;

// A quote page with its values where the page puts them (see the core test of its reader).
QByteArray quotePage(const QString &price, const QString &range, const QString &description)
{
    return (u"<html><body>Current stock price"_s + QString(103, u'.') + price + u"</b><td>52W Range"_s +
            QString(64, u'.') + range + u"</td><td class=\"fullview-profile\">"_s + QString(13, u'.') + description +
            u"</td></body></html>"_s)
        .toUtf8();
}

// A company page: price, quote time and, when given, a description.
QByteArray companyPage(const QString &price, const QString &time, const QString &description = {})
{
    QString page = u"<html><head><meta name=\"price\" content=\""_s + price +
                   u"\"></head><body><span class=\"quoteTime\">"_s + QString(9, u' ') + time + u"</span>"_s;
    if (!description.isNull())
        page += u"<p class=\"description__text\">"_s + description + u"</p>"_s;
    return (page + u"</body></html>"_s).toUtf8();
}

// A library of one study of NWI, opened as at start-up, with every outside service at the fixture
// server and the machine online unless a test says otherwise.
struct QuoteRefresh : LibraryWindowFixture {
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
    std::optional<reachability::ScopedReachability> reach{std::in_place, true};
    const QString study = editedStudy(sampleStudy("steady-grower"), [](study::StudyLines &l) {
        l[line::CurrentPrice] = u"1234.50"_s;
        l[line::FiftyTwoWeekLow] = u"95.10"_s;
        l[line::FiftyTwoWeekHigh] = u"101.50"_s;
    });

    void SetUp() override
    {
        const QString text = study;
        writeLibrary([text](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery query(db);
            query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Description, "
                          "Notes, Projection) VALUES (1, 'NWI', 'Northwind', '1/2/2025', '10', '1/3/2025', ?, "
                          "'Old words', '', '2')");
            query.addBindValue(text);
            ASSERT_TRUE(query.exec());
        });
        start();
    }

    void TearDown() override { closeStudyWindowsUnsaved(); }

    void setOnline(bool online) { reach.emplace(online); }

    ProgressWheel *wheel(ssWindow *w) const { return control<ProgressWheel>(w, "progresswheel2"); }
    QString field(ssWindow *w, const char *name) const { return control<QLineEdit>(w, name)->text(); }
    QString description(ssWindow *w) const { return control<QPlainTextEdit>(w, "efDescription")->toPlainText(); }

    // The file manager asks the application to open the study as a file.
    ssWindow *openFile(const QString &text)
    {
        const QString path = app.home.file(u"Documents/NWI.ssg"_s);
        writeFile(path, text.toUtf8());
        QFileOpenEvent event(path);
        QCoreApplication::sendEvent(App, &event);
        QApplication::processEvents();
        return studyWindows().value(0);
    }

    ssWindow *openFromLibrary(const QString &text)
    {
        QSqlQuery query(App->libraryDb());
        query.prepare("UPDATE Stocks SET SSG = ? WHERE ID = 1");
        query.addBindValue(text);
        EXPECT_TRUE(query.exec());
        doubleClick(stockList(), u"NWI"_s);
        return studyWindows().value(0);
    }

    // Waits until `target` was asked and its reply has been dealt with (the wheel stops).
    bool answered(ssWindow *w, const QString &target)
    {
        return QTest::qWaitFor([&] { return server.requested.contains(target) && wheel(w)->isHidden(); }, 10000);
    }

    void pressUpdateQuote(ssWindow *w)
    {
        MRVtoolbar *bar = control<MRVtoolbar>(w, "MRVtoolbar1");
        QTest::mouseClick(bar->widgetForAction(bar->item(u"QuoteButton"_s)), Qt::LeftButton);
    }

    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

} // namespace

// Each request is read by its own reader: the CSV line fills its fields, a page sent in its place
// fills none, and a quote that changes nothing leaves the study unchanged.
TEST_F(QuoteRefresh, OpeningAFileAsksForTheQuoteAndReadsOnlyACsvLineAsItsReply)
{
    App->settings().updatequote = true;
    const struct {
        const char *what;
        int status;
        QByteArray reply;
        const char *price, *low, *high, *date;
        bool marked;
    } cases[] = {
        {"a new quote", 200, "\"1,300.00\",\"90\",\"110.5\",\"3/5/2021\"\r\n", "1300.00", "90.00", "110.50", "3/5/2021",
         true},
        {"the same quote", 200, "\"1,234.50\",95.1,101.50,3/5/2021\n", "1234.50", "95.10", "101.50", "3/5/2021", false},
        {"a quote page", 200, quotePage(u"7.50"_s, u"1.00 - 9.00"_s, u"Words"_s), "1234.50", "95.10", "101.50", "",
         false},
        {"no quote for the ticker", 200, "N/A,N/A,N/A,N/A\n", "1234.50", "95.10", "101.50", "", false},
        {"a price of zero", 200, "0.00,\"N/A\",N/A,\"N/A\"\n", "1234.50", "95.10", "101.50", "", false},
        {"no price of zero or below in the range", 200, "-2,0,-1,\"3/5/2021\"\n", "1234.50", "95.10", "101.50", "",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.requested.clear();
        server.serve(QLatin1String(kCsvPath), {c.status, c.reply});
        ssWindow *w = openFile(study);
        ASSERT_TRUE(w);
        EXPECT_TRUE(wheel(w)->isVisible()) << "the wheel turns while the quote is awaited";
        ASSERT_TRUE(answered(w, kCsvTarget));
        EXPECT_EQ(field(w, "efCurrentPrice"), c.price);
        EXPECT_EQ(field(w, "efYearLow"), c.low);
        EXPECT_EQ(field(w, "efYearHigh"), c.high);
        EXPECT_EQ(field(w, "efQuoteDate"), c.date);
        EXPECT_EQ(w->studyLines()[line::CurrentPrice], c.price);
        EXPECT_EQ(w->studyLines()[line::FiftyTwoWeekLow], c.low);
        EXPECT_EQ(w->studyLines()[line::FiftyTwoWeekHigh], c.high);
        EXPECT_EQ(w->hasUnsavedChanges(), c.marked);
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        closeStudyWindowsUnsaved();
    }
}

TEST_F(QuoteRefresh, OpeningAFileAsksNothingWithTheSettingOffOrOffline)
{
    server.serve(QLatin1String(kCsvPath), {200, "1,1,1,3/5/2021\n"});
    const struct {
        bool online, setting;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << ", setting " << c.setting);
        setOnline(c.online);
        App->settings().updatequote = c.setting;
        ssWindow *w = openFile(study);
        ASSERT_TRUE(w);
        EXPECT_TRUE(wheel(w)->isHidden());
        QTest::qWait(100);
        EXPECT_TRUE(server.requested.isEmpty()) << server.requested.join(u' ').toStdString();
        EXPECT_FALSE(w->hasUnsavedChanges());
        closeStudyWindowsUnsaved();
    }
}

// A quote that comes by itself, as a study file opens or a moment after a study opens from the
// library, fails quietly: the wheel stops, nothing changes, and no box is shown for either request.
TEST_F(QuoteRefresh, AQuoteOnOpeningThatFailsSaysNothingAndChangesNothing)
{
    App->settings().updatequote = true;
    App->settings().Preparer = u"Ann Lee"_s;
    const QString own = editedStudy(study, [](study::StudyLines &l) { l[line::PreparedBy] = u"Bob"_s; });
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
    } failures[] = {
        {"HTTP 500", {500, "1300,90,110,3/5/2021\n"}},
        {"a dropped connection", {200, {}, {}, 0, true}},
    };
    for (const auto &f : failures) {
        server.serve(QLatin1String(kCsvPath), f.reply);
        server.serve(u"/quote.ashx"_s, f.reply);
        for (const bool fromLibrary : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.what << (fromLibrary ? ", from the library" : ", a file"));
            server.requested.clear();
            app.prompts.messages.clear();
            ssWindow *w = fromLibrary ? openFromLibrary(own) : openFile(own);
            ASSERT_TRUE(w);
            ASSERT_TRUE(answered(w, kCsvTarget));
            if (fromLibrary) {
                ASSERT_TRUE(answered(w, kPageTarget));
            }
            QTest::qWait(100);
            EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
            EXPECT_TRUE(wheel(w)->isHidden());
            EXPECT_EQ(field(w, "efCurrentPrice"), u"1234.50"_s);
            EXPECT_EQ(field(w, "efYearLow"), u"95.10"_s);
            EXPECT_EQ(field(w, "efYearHigh"), u"101.50"_s);
            EXPECT_EQ(w->studyLines()[line::CurrentPrice], u"1234.50"_s);
            EXPECT_FALSE(w->hasUnsavedChanges());
            closeStudyWindowsUnsaved();
        }
    }
}

// A moment after a study opens from the library: the quote page's price, range, date and
// description while online with the setting on, and the user's name for a placeholder preparer.
TEST_F(QuoteRefresh, OpeningFromTheLibraryRefreshesTheQuoteAndThePreparer)
{
    // The opening CSV request is still awaited when the quote page replaces it.
    server.serve(QLatin1String(kCsvPath), {200, "999,1,2,3/5/2021\n", {}, 3000});
    server.serve(u"/quote.ashx"_s, {200, quotePage(u"1300"_s, u"90.10 - 110.50"_s, u"Smith &amp; Sons"_s)});
    const QString today = studyquote::lastWeekday(QDate::currentDate());
    const struct {
        bool online, setting;
        const char *preparer, *name, *shown;
    } cases[] = {
        {true, true, "QTV", "Ann Lee", "Ann Lee"},
        {true, true, "", "Ann Lee", "Ann Lee"},
        {true, true, "Bob", "Ann Lee", "Bob"},
        {true, false, "qtv", "Ann Lee", "Ann Lee"},
        {true, false, "QTV", "", ""},
        {true, false, "WJ", "Ann Lee", "Ann Lee"},
        {true, false, "wj", "Ann Lee", "Ann Lee"},
        {true, false, "WJ", "", "WJ"},
        {true, false, "QTV ", "Ann Lee", "QTV "},
        {true, false, "", "", ""},
        {false, true, "QTV", "Ann Lee", "QTV"},
        {false, false, "WJ", "Ann Lee", "WJ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << ", setting " << c.setting << ", preparer \""
                                        << c.preparer << "\", name \"" << c.name << '"');
        setOnline(c.online);
        App->settings().updatequote = c.setting;
        App->settings().Preparer = QString::fromLatin1(c.name);
        server.requested.clear();
        ssWindow *w = openFromLibrary(
            editedStudy(study, [&](study::StudyLines &l) { l[line::PreparedBy] = QString::fromLatin1(c.preparer); }));
        ASSERT_TRUE(w);
        const bool quote = c.online && c.setting;
        if (quote) {
            ASSERT_TRUE(answered(w, kPageTarget));
        } else {
            QTest::qWait(400);
            EXPECT_TRUE(server.requested.isEmpty()) << server.requested.join(u' ').toStdString();
        }
        EXPECT_TRUE(wheel(w)->isHidden());
        EXPECT_EQ(field(w, "efCurrentPrice"), quote ? u"1300.00"_s : u"1234.50"_s);
        EXPECT_EQ(w->studyLines()[line::CurrentPrice], field(w, "efCurrentPrice"));
        EXPECT_EQ(field(w, "efYearLow"), quote ? u"90.10"_s : u"95.10"_s);
        EXPECT_EQ(field(w, "efYearHigh"), quote ? u"110.50"_s : u"101.50"_s);
        EXPECT_EQ(field(w, "efQuoteDate"), quote ? today : u"1/3/2025"_s);
        EXPECT_EQ(description(w), quote ? u"Smith & Sons"_s : u"Old words"_s);
        EXPECT_EQ(field(w, "efPreparer"), c.shown);
        EXPECT_EQ(w->studyLines()[line::PreparedBy], c.shown) << "a save stores the name shown";
        EXPECT_EQ(w->hasUnsavedChanges(), quote || QString::fromLatin1(c.shown) != QLatin1String(c.preparer));
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        closeStudyWindowsUnsaved();
    }
}

// A preparer's line longer than its field shows is kept whole when the refresh after opening
// looks at the field.
TEST_F(QuoteRefresh, OpeningFromTheLibraryKeepsALongPreparerWhole)
{
    setOnline(true);
    App->settings().updatequote = false;
    App->settings().Preparer = u"Ann Lee"_s;
    const QString preparer = QString(40000, u'p');
    ssWindow *w = openFromLibrary(editedStudy(study, [&](study::StudyLines &l) { l[line::PreparedBy] = preparer; }));
    ASSERT_TRUE(w);
    QTest::qWait(400);
    EXPECT_EQ(w->studyLines()[line::PreparedBy], preparer);
    EXPECT_FALSE(w->hasUnsavedChanges());
    closeStudyWindowsUnsaved();
}

// The toolbar's Update Quote reads the company page: its description as plain text, its quote
// time as the date and its price as written.
TEST_F(QuoteRefresh, UpdateQuoteFillsDescriptionDateAndPriceFromTheCompanyPage)
{
    ssWindow *w = openFile(study);
    ASSERT_TRUE(w);
    const study::StudyLines before = w->studyLines();

    // The price as the study has it, and no description: nothing the user would save has changed.
    server.serve(kCompanyTarget, {200, companyPage(u"$1,234.50"_s, u"Mar 5, 2021 4:00 p.m."_s)});
    pressUpdateQuote(w);
    EXPECT_TRUE(wheel(w)->isVisible());
    ASSERT_TRUE(answered(w, kCompanyTarget));
    EXPECT_EQ(field(w, "efQuoteDate"), u"3/5/2021"_s);
    EXPECT_EQ(field(w, "efCurrentPrice"), u"1234.50"_s);
    EXPECT_EQ(w->studyLines(), before);
    EXPECT_FALSE(w->hasUnsavedChanges());

    // Markup in the description stays text; its line breaks reach no study line.
    const QString words = u"Smith &amp; Sons make\n<script>alert(1)</script> tools.\r\nAnd dies."_s;
    server.serve(kCompanyTarget, {200, companyPage(u"$1,300.5"_s, u"Dec 31, 2021 4:00 p.m."_s, words)});
    pressUpdateQuote(w);
    ASSERT_TRUE(answered(w, kCompanyTarget));
    EXPECT_EQ(description(w), u"Smith & Sons make\n<script>alert(1)</script> tools.\nAnd dies."_s);
    EXPECT_EQ(field(w, "efQuoteDate"), u"12/31/2021"_s);
    EXPECT_EQ(field(w, "efCurrentPrice"), u"1300.5"_s);
    EXPECT_TRUE(w->hasUnsavedChanges());
    // The worksheet's figures read from the price follow it at once; nothing else moves.
    study::StudyLines expected = before;
    expected[line::CurrentPrice] = u"1300.5"_s;
    for (const int n : {line::ProjectedPERatio, line::ProjectedAnnualReturn}) {
        EXPECT_NE(w->studyLines()[n], before[n]) << "line " << n << " follows the price";
        expected[n] = w->studyLines()[n];
    }
    EXPECT_EQ(w->studyLines(), expected);
    w->document().setFile(app.home.file(u"Documents/exported.ssg"_s));
    ASSERT_TRUE(chooseMenuItem(*w, "FileExportSSG"));
    const QString exported = QString::fromUtf8(readFile(w->studyFile()));
    EXPECT_EQ(exported.count(u'\n'), study::serialise(before).count(u'\n')) << "every line in its place";
    study::StudyLines read;
    study::splitText(exported, read);
    EXPECT_EQ(read[line::CurrentPrice], u"1300.5"_s);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// A price of 0 or below is no price, and a text that is no finite number none either: the page's
// description is taken, the price and the date that goes with it are not.
TEST_F(QuoteRefresh, UpdateQuoteTakesNoPriceOfZeroOrBelowFromTheCompanyPage)
{
    ssWindow *w = openFile(study);
    ASSERT_TRUE(w);
    const QString date = field(w, "efQuoteDate");
    for (const QString &price : {u"0"_s, u"$0.00"_s, u"-3"_s, u"inf"_s, u"1e999"_s, u'1' + QString(401, u'0')}) {
        SCOPED_TRACE(price.left(24).toStdString());
        server.requested.clear();
        const QString words = u"Words of "_s + price.left(8);
        server.serve(kCompanyTarget, {200, companyPage(price, u"Mar 5, 2021 4:00 p.m."_s, words)});
        pressUpdateQuote(w);
        ASSERT_TRUE(answered(w, kCompanyTarget));
        EXPECT_EQ(description(w), words);
        EXPECT_EQ(field(w, "efCurrentPrice"), u"1234.50"_s);
        EXPECT_EQ(w->studyLines()[line::CurrentPrice], u"1234.50"_s);
        EXPECT_EQ(field(w, "efQuoteDate"), date) << "the date goes only with its price";
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    }
}

TEST_F(QuoteRefresh, UpdateQuoteAsksNothingWithoutATickerAndWritesNoFieldChangedSince)
{
    ssWindow *w = openFile(study);
    ASSERT_TRUE(w);
    auto *ticker = control<QLineEdit>(w, "efTickerSymbol");
    auto *price = control<QLineEdit>(w, "efCurrentPrice");

    // The reply comes late: meanwhile the user types a price, then another ticker.
    server.serve(kCompanyTarget,
                 {200, companyPage(u"$1,300.5"_s, u"Mar 5, 2021 4:00 p.m."_s, u"New words"_s), {}, 400});
    pressUpdateQuote(w);
    typeInto(price, u"50"_s);
    ASSERT_TRUE(answered(w, kCompanyTarget));
    EXPECT_EQ(price->text(), u"50"_s) << "the typed price stays";
    EXPECT_EQ(description(w), u"New words"_s);
    EXPECT_EQ(field(w, "efQuoteDate"), u"") << "the date goes only with its price";

    server.requested.clear();
    server.serve(kCompanyTarget, {200, companyPage(u"$1,300.5"_s, u"Mar 5, 2021 4:00 p.m."_s, u"Other"_s), {}, 400});
    pressUpdateQuote(w);
    typeInto(ticker, u"BRM"_s);
    ASSERT_TRUE(answered(w, kCompanyTarget));
    EXPECT_EQ(description(w), u"New words"_s) << "NWI's page is not BRM's";
    EXPECT_EQ(price->text(), u"50.00"_s);

    server.requested.clear();
    typeInto(ticker, QString());
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    pressUpdateQuote(w);
    EXPECT_EQ(app.prompts.messages, QStringList{kEmptyTicker});
    QTest::qWait(100);
    EXPECT_TRUE(server.requested.isEmpty()) << server.requested.join(u' ').toStdString();
    EXPECT_TRUE(wheel(w)->isHidden());

    // A failed page, or one holding none of the values the page is read for, says so and leaves
    // the fields.
    typeInto(ticker, u"NWI"_s);
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *reason;
    } failures[] = {
        {"HTTP 503", {503, "busy"}, "HTTP 503"},
        {"a page without its values",
         {200, "<html><body>This page has moved.</body></html>"},
         "no usable value in the reply"},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.what);
        app.prompts.messages.clear();
        server.requested.clear();
        server.serve(kCompanyTarget, f.reply);
        pressUpdateQuote(w);
        ASSERT_TRUE(answered(w, kCompanyTarget));
        EXPECT_EQ(app.prompts.messages,
                  QStringList{u"The company description could not be updated: "_s + QLatin1String(f.reason) +
                              u".\nThe description and price were not changed.\n\n"_s +
                              server.url(kCompanyTarget).toString()});
        EXPECT_EQ(description(w), u"New words"_s);
        EXPECT_EQ(price->text(), u"50.00"_s);
    }
}

// A quote that comes while the Analysis page is in front shows there at once, as turning to the
// page anew would show it; a figure being typed there when it comes stays, and is the study's.
TEST_F(QuoteRefresh, AQuoteComingWithTheAnalysisInFrontShowsThereAndKeepsWhatIsTyped)
{
    App->settings().updatequote = true;
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typing a low price" : "not typing");
        server.requested.clear();
        server.serve(QLatin1String(kCsvPath), {200, "\"1,300.00\",\"90\",\"110.5\",\"3/5/2021\"\r\n", {}, 500});
        ssWindow *w = openFile(study);
        ASSERT_TRUE(w);
        auto *tabs = control<TabPanel>(w, "TabPanel1");
        tabs->setCurrentIndex(ssWindow::PageAnalysis);
        auto *lowPrice = control<QLineEdit>(w, "efLowPrice");
        if (typing)
            typeInto(lowPrice, u"33"_s);
        ASSERT_TRUE(answered(w, kCsvTarget));
        ASSERT_EQ(w->studyLines()[line::CurrentPrice], u"1300.00"_s);
        QApplication::processEvents();
        if (typing) {
            EXPECT_EQ(lowPrice->text(), u"33"_s);
            QTest::keyClick(lowPrice, Qt::Key_Tab);
            EXPECT_EQ(w->studyLines()[line::SelectedLowPrice], u"33.0"_s);
        }
        const QStringList inFront = pageTexts(tabs->widget(ssWindow::PageAnalysis));
        QTest::keyClick(w, Qt::Key_PageUp, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(tabs->currentIndex(), int(ssWindow::PageAnalysis));
        EXPECT_EQ(inFront, pageTexts(tabs->widget(ssWindow::PageAnalysis)));
        closeStudyWindowsUnsaved();
    }
}

// An average P/E the user typed stays theirs, red, when a quote's figures are worked out with the
// Analysis page in front.
TEST_F(QuoteRefresh, ATypedAveragePeStaysTheUsersOwnThroughAQuote)
{
    App->settings().updatequote = true;
    server.serve(QLatin1String(kCsvPath), {200, "\"1,300.00\",\"90\",\"110.5\",\"3/5/2021\"\r\n", {}, 500});
    ssWindow *w = openFile(study);
    ASSERT_TRUE(w);
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    auto *high = control<QLineEdit>(w, "efAveHighPE");
    typeInto(high, u"18.25"_s);
    QTest::keyClick(high, Qt::Key_Tab);
    ASSERT_EQ(high->palette().color(QPalette::Text), QColor(255, 0, 0));
    ASSERT_TRUE(answered(w, kCsvTarget));
    ASSERT_EQ(w->studyLines()[line::CurrentPrice], u"1300.00"_s);
    QApplication::processEvents();
    EXPECT_EQ(high->text(), u"18.3"_s);
    EXPECT_EQ(high->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(w->document().typedOver().highPE) << "the printout marks it too";
    closeStudyWindowsUnsaved();
}
