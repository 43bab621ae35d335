// However a study reaches a window (a file, File > Open, the library, a fetch, a drop) and
// whichever page is in front, it shows and stores the same computed figures, saved once, saved
// twice or exported.
#include "study_window/ssWindow.h"

#include "AnalysisPageTexts.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "StudyWindowFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "score/Score.h"
#include "services/Endpoints.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

constexpr const char *kFeedPath = "/datafeed/download.aspx";
constexpr const char *kNoQuote = "<html><body>No quote today</body></html>";
constexpr int kPages = 9;

study::StudyLines linesOf(const QByteArray &bytes)
{
    study::StudyLines lines;
    study::splitText(study::decodeText(bytes), lines);
    return lines;
}

// Lines 131 to 200: the graph's growth rates and projection, the worksheet's figures and what
// they are computed from.
QStringList computedLines(const study::StudyLines &lines)
{
    QStringList out;
    for (int n = line::HistoricalEPSGrowth; n <= 200; ++n)
        out.append(QString::number(n) + u'=' + lines[n]);
    return out;
}

// Lines 126 to 200 as a save stores them: the growth estimate and the averages the save takes
// from the fields, then what is computed from them.
QStringList storedLines(const study::StudyLines &lines)
{
    QStringList out;
    for (int n = line::EstimatedEPSGrowth; n <= 200; ++n)
        out.append(QString::number(n) + u'=' + lines[n]);
    out.append(u"111="_s + lines[line::AverageHighPE]);
    out.append(u"112="_s + lines[line::AverageLowPE]);
    return out;
}

void activate(ssWindow *w)
{
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

struct StoredFigures : LibraryWindowFixture {
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};

    void SetUp() override
    {
        start(false);
        App->settings().DataService = u"RorivOdaviru"_s;
        App->settings().email2 = u"ann@example.com"_s;
        App->settings().password2 = u"secret"_s;
        server.serve(u"/quote.ashx"_s, {200, kNoQuote});
    }
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // A file of the test's home holding `bytes`.
    QString fileWith(const QString &name, const QByteArray &bytes)
    {
        const QString path = app.home.file(name);
        writeFile(path, bytes);
        return path;
    }

    // A new window for the file, as the file manager opens one.
    ssWindow *openDocument(const QString &path)
    {
        const QList<ssWindow *> before = studyWindows();
        EXPECT_TRUE(App->Event_OpenDocument(path));
        for (ssWindow *w : studyWindows()) {
            if (!before.contains(w)) {
                activate(w);
                return w;
            }
        }
        return nullptr;
    }

    // The study imported into the library and opened from its list.
    ssWindow *openFromLibrary(const QString &path, const QString &ticker)
    {
        execAll(App->libraryDb(), {u"DELETE FROM Stocks"_s});
        app.prompts.files.enqueue(path);
        EXPECT_TRUE(chooseMenuItem(*App->libraryWindow(), "ImportSSG"));
        return openFromLibraryRow(ticker);
    }

    // Each way of bringing the study of `path` into the window `w` (which shows another study of
    // the same ticker, on the page in front).
    void openInPlace(ssWindow *w, const QString &path)
    {
        app.prompts.files.enqueue(path);
        ASSERT_TRUE(chooseMenuItem(*w, "FileImportSSG"));
    }
    static void dropOn(ssWindow *w, const QString &path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget *page = control<TabPanel>(w, "TabPanel1")->currentWidget();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &drop);
    }
    // Fetch SSG pressed on the Company Data page; the reply comes once `page` is in front.
    void fetchOnto(ssWindow *w, const QByteArray &study, int page)
    {
        server.serve(QLatin1String(kFeedPath), {200, study, {}, 300});
        const qsizetype asked = server.requested.size();
        clickPageTab(w, ssWindow::PageCompanyData);
        QTest::mouseClick(control<QPushButton>(w, "pbFetchSSG"), Qt::LeftButton);
        clickPageTab(w, page);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.requested.size() > asked && control<QWidget>(w, "progresswheel2")->isHidden(); },
            10000));
    }

    // The study's lines as Save to Library stores them.
    study::StudyLines saveToLibrary(ssWindow *w)
    {
        EXPECT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
        EXPECT_FALSE(w->stockRowId().isEmpty());
        study::StudyLines lines;
        study::splitText(rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks WHERE ID="_s + w->stockRowId()).value(0),
                         lines);
        return lines;
    }
    study::StudyLines exportAs(ssWindow *w)
    {
        const QString target = app.home.file(u"exported.ssg"_s);
        app.prompts.files.enqueue(target);
        EXPECT_TRUE(chooseMenuItem(*w, "FileSaveAs"));
        return linesOf(readFile(target));
    }

    // What the window shows and stores once the study has arrived: the Analysis page's texts
    // (those a new window shows), its lines as saved once, twice, exported and saved again from a
    // reopened window; then the texts and lines once the Analysis page was shown, which must be
    // the same.
    void expectSameFigures(ssWindow *w, const QStringList &expected, const QStringList &expectedShown,
                           const std::string &path)
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(w);
        const QStringList shown = sectionsShown(*w);
        EXPECT_EQ(textsMoved(expectedShown, shown), QStringList()) << "what a new window shows";
        const QStringList kept = computedLines(w->studyLines());
        EXPECT_EQ(kept, expected) << "in the window";
        const study::StudyLines saved = saveToLibrary(w);
        EXPECT_EQ(computedLines(saved), expected) << "saved once";
        EXPECT_EQ(textsMoved(shown, sectionsShown(*w)), QStringList()) << "the save changed what the window shows";
        EXPECT_EQ(storedLines(saveToLibrary(w)), storedLines(saved)) << "saved twice";
        const study::StudyLines exported = exportAs(w);
        EXPECT_EQ(storedLines(exported), storedLines(saved)) << "exported";
        EXPECT_EQ(textsMoved(shown, sectionsShown(*w)), QStringList()) << "the saves changed what the window shows";
        clickPageTab(w, ssWindow::PageCompanyData);
        clickPageTab(w, ssWindow::PageAnalysis);
        EXPECT_EQ(textsMoved(shown, sectionsShown(*w)), QStringList()) << "the Analysis page shown again";
        EXPECT_EQ(computedLines(w->studyLines()), expected) << "the Analysis page shown again";
        expectOneProjectedEps(w, exported);
    }

    // One projected EPS on every page: the Graph page's label (when the study has an EPS growth
    // estimate to project from), the Analysis page's field, line 141 and what Export wrote.
    void expectOneProjectedEps(ssWindow *w, const study::StudyLines &exported)
    {
        const QString shown = control<QLineEdit>(w, "efProjEPS")->text();
        clickPageTab(w, ssWindow::PageGraph);
        const QString drawn = graphEpsLabel(*w);
        clickPageTab(w, ssWindow::PageAnalysis);
        if (!w->studyLines()[line::EstimatedEPSGrowth].isEmpty()) {
            EXPECT_EQ(drawn, shown) << "the Graph page's projection";
        }
        EXPECT_EQ(w->studyLines()[line::ProjectedEPS], shown) << "line 141";
        EXPECT_EQ(exported[line::ProjectedEPS], shown) << "exported";
        EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), shown) << "the Analysis page shown again";
    }

    // Every way in, every page in front: the study's lines and the Analysis page's texts must be
    // those of the study opened in a new window.
    void expectSameFiguresOnEveryPath(const QByteArray &study)
    {
        const study::StudyLines lines = linesOf(study);
        const QString ticker = lines[line::TickerSymbol];
        const QString path = fileWith(ticker + u".ssg"_s, study);

        // What the study's own data give: the file opened and its Analysis page shown.
        ssWindow *reference = openDocument(path);
        ASSERT_TRUE(reference);
        clickPageTab(reference, ssWindow::PageAnalysis);
        const QStringList expected = computedLines(reference->studyLines());
        const QStringList expectedShown = sectionsShown(*reference);
        closeStudyWindowsUnsaved();

        // Another study of the same company, with other sales and prices, for the window to show
        // first.
        study::StudyLines older = lines;
        for (int year = 0; year < study::kYears; ++year) {
            older[line::AnnualSales + year] = QString::number(100 + 7 * year);
            older[line::AnnualHighPrice + year] = QString::number(30 + year);
        }
        older[line::StudyCompanyName] = u"Older Name"_s;
        older[line::CurrentPrice] = u"12.50"_s;
        older[line::SelectedLowPrice] = u"20"_s;
        const QString olderPath = fileWith(u"older.ssg"_s, study::serialise(older).toUtf8());

        expectSameFigures(openFromLibrary(path, ticker), expected, expectedShown, "opened from the library");
        // Reopened from the row it stored, and saved with no edit: it stores what it stored.
        const study::StudyLines stored =
            linesOf(rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks"_s).value(0).toUtf8());
        closeStudyWindowsUnsaved();
        ssWindow *reopened = openFromLibraryRow(ticker);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(storedLines(saveToLibrary(reopened)), storedLines(stored)) << "reopened and saved";
        clickPageTab(reopened, ssWindow::PageAnalysis);
        EXPECT_EQ(textsMoved(expectedShown, sectionsShown(*reopened)), QStringList()) << "reopened";
        closeStudyWindowsUnsaved();
        expectSameFigures(openDocument(path), expected, expectedShown, "opened from its file");
        closeStudyWindowsUnsaved();

        const struct {
            const char *way;
            const QString &shownFirst;
            std::function<void(ssWindow *, int)> arrive;
        } ways[] = {
            {"File > Open", olderPath, [&](ssWindow *w, int) { openInPlace(w, path); }},
            {"File > Open of the study shown", path, [&](ssWindow *w, int) { openInPlace(w, path); }},
            {"a drop", olderPath, [&](ssWindow *w, int) { dropOn(w, path); }},
            {"a fetch", olderPath, [&](ssWindow *w, int page) { fetchOnto(w, study, page); }},
        };
        for (const auto &way : ways) {
            for (int page = 0; page < kPages; ++page) {
                ssWindow *w = openDocument(way.shownFirst);
                ASSERT_TRUE(w);
                clickPageTab(w, page);
                way.arrive(w, page);
                ASSERT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), lines[line::StudyCompanyName]) << way.way;
                expectSameFigures(w, expected, expectedShown,
                                  std::string(way.way) + " onto page " + std::to_string(page));
                closeStudyWindowsUnsaved();
            }
        }
    }

    // The study of `ticker` opened from the library's list, as it stands there.
    ssWindow *openFromLibraryRow(const QString &ticker)
    {
        App->libraryWindow()->show();
        const QList<ssWindow *> before = studyWindows();
        doubleClick(libraryForm::stockList(App->libraryWindow()), ticker);
        for (ssWindow *w : studyWindows()) {
            if (!before.contains(w)) {
                activate(w);
                return w;
            }
        }
        return nullptr;
    }
};

// The sample studies, and studies that lack what the worksheet usually has.
QList<std::pair<const char *, QByteArray>> pathStudies()
{
    QList<std::pair<const char *, QByteArray>> studies;
    for (const char *name : {"steady-grower", "cyclical-with-loss", "young-no-dividend", "stored-projection"})
        studies.append({name, readFile(samplePath(name) + u".ssg"_s)});
    const study::StudyLines grower = linesOf(readFile(samplePath("steady-grower") + u".ssg"_s));
    study::StudyLines noEstimate = grower;
    noEstimate[line::EstimatedEPSGrowth].clear();
    studies.append({"no EPS growth estimate", study::serialise(noEstimate).toUtf8()});
    study::StudyLines typedProjection = noEstimate;
    typedProjection[line::ProjectedEPS] = u"6.25"_s;
    typedProjection[line::ProjectedEPSShown] = u"6.25"_s;
    studies.append({"a projected EPS stored without an estimate", study::serialise(typedProjection).toUtf8()});
    study::StudyLines projectionAlone = linesOf(readFile(samplePath("stored-projection") + u".ssg"_s));
    projectionAlone[line::ProjectedEPSShown].clear();
    studies.append({"a projected EPS stored in line 141 alone", study::serialise(projectionAlone).toUtf8()});
    // Stored by another program: a projected EPS other than the graph projects from the estimate,
    // with the latest year left out, so the projection starts a year earlier.
    study::StudyLines otherProjection = grower;
    otherProjection[line::EstimatedEPSGrowth] = u"0.0900"_s;
    otherProjection[line::ProjectedEPS] = u"2.77"_s;
    otherProjection[line::ProjectedEPSShown] = u"2.77"_s;
    otherProjection[line::YearExcludedFlag + study::kYears - 1] = u"1"_s;
    studies.append(
        {"a stored projected EPS other than the estimate projects", study::serialise(otherProjection).toUtf8()});
    study::StudyLines noTax = grower;
    for (int year = 0; year < study::kYears; ++year) {
        noTax[line::AnnualTaxRate + year] = u"0.000"_s;
        noTax[line::AnnualPretaxProfit + year].clear();
    }
    studies.append({"a tax rate of 0 every year", study::serialise(noTax).toUtf8()});
    study::StudyLines noPrice = grower;
    noPrice[line::CurrentPrice].clear();
    studies.append({"no current price", study::serialise(noPrice).toUtf8()});
    return studies;
}

} // namespace

TEST_F(StoredFigures, EverySampleStudyStoresTheSameFiguresHoweverItCameAndWhicheverPageWasShown)
{
    for (const auto &[name, bytes] : pathStudies()) {
        SCOPED_TRACE(name);
        expectSameFiguresOnEveryPath(bytes);
    }
}

// A study typed into a new window on its Company Data page alone, no other page ever shown.
TEST_F(StoredFigures, ATypedStudyStoresWhatItsOwnFiguresGiveFromItsFirstSave)
{
    const study::StudyLines l = linesOf(readFile(samplePath("northwind-complete.ssg")));
    auto *w = new ssWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    activate(w);
    type(control<QLineEdit>(w, "efCompanyName"), l[line::StudyCompanyName]);
    type(control<QLineEdit>(w, "efTickerSymbol"), l[line::TickerSymbol]);
    type(control<QLineEdit>(w, "efFiscalYear"), u"12/31/"_s + l[line::LastFiscalYear]);
    type(control<QLineEdit>(w, "efQtrEnds"), l[line::QuarterEndDate]);
    type(control<QLineEdit>(w, "efCurrentPrice"), l[line::CurrentPrice]);
    type(control<QLineEdit>(w, "efYearHigh"), l[line::FiftyTwoWeekHigh]);
    type(control<QLineEdit>(w, "efYearLow"), l[line::FiftyTwoWeekLow]);
    type(control<QLineEdit>(w, "efTotCap"), l[line::TotalCapitalization]);
    type(control<QLineEdit>(w, "efDebt"), l[line::Debt]);
    FormList *annual = control<FormList>(w, "lbAnnualData");
    typeCells(annual, 0, 1, Qt::Key_Tab, study::kYears * (study::kAnnualColumns - 1),
              [&](int r, int c) { return l[study::annualColumnLine(c) + r]; });
    const int quarterLines[] = {0, line::QuarterSales + 3, line::QuarterEPS + 3, line::QuarterDividend + 3};
    typeCells(control<FormList>(w, "lbQTRdata"), 0, 1, Qt::Key_Tab, study::kQuarterRows * 3,
              [&](int r, int c) { return l[quarterLines[c] + r]; });
    ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), ssWindow::PageCompanyData);
    // Worked out while the figures came in, the averages are still the computed ones.
    EXPECT_FALSE(typedOver(*w).highPE);
    EXPECT_FALSE(typedOver(*w).lowPE);

    const QStringList first = computedLines(saveToLibrary(w));
    EXPECT_TRUE(first.contains(u"141="_s + control<QLineEdit>(w, "efProjEPS")->text()))
        << "the projected EPS shown is stored";
    EXPECT_EQ(computedLines(saveToLibrary(w)), first) << "saved twice";
    const QString exported = app.home.file(u"typed.ssg"_s);
    app.prompts.files.enqueue(exported);
    ASSERT_TRUE(chooseMenuItem(*w, "FileSaveAs"));
    EXPECT_EQ(computedLines(linesOf(readFile(exported))), first) << "exported";
    closeStudyWindowsUnsaved();

    // Opened again and saved with no edit, it stores what it stored.
    ssWindow *reopened = openDocument(exported);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(computedLines(saveToLibrary(reopened)), first) << "reopened and saved";
}

// A projected EPS typed where its field's own handlers store nothing, as without an EPS estimate
// the graph projects nothing to imply a growth from, is what a file save stores: the save takes
// the fields first.
TEST_F(StoredFigures, AProjectedEpsTypedWithoutAnEstimateIsSaved)
{
    for (const char *name : {"steady-grower", "young-no-dividend"}) {
        SCOPED_TRACE(name);
        study::StudyLines lines = linesOf(readFile(samplePath(name) + u".ssg"_s));
        lines[line::EstimatedEPSGrowth].clear();
        ssWindow *w = openDocument(fileWith(u"typed-eps.ssg"_s, study::serialise(lines).toUtf8()));
        ASSERT_TRUE(w);
        clickPageTab(w, ssWindow::PageAnalysis);
        auto *projected = control<QLineEdit>(w, "efProjEPS");
        projected->setFocus();
        projected->selectAll();
        QTest::keyClicks(projected, u"3.75"_s);
        ASSERT_EQ(projected->text(), u"3.75");
        EXPECT_EQ(exportAs(w)[line::ProjectedEPSShown], u"3.75");
        closeStudyWindowsUnsaved();
    }
}

// A study exported with the last quarter's projection base: the file carries no base, so opened
// from it the study projects from the last fiscal year, and every page and writer takes that.
TEST_F(StoredFigures, AStudyExportedWithTheLastQuarterBaseTakesTheProjectionOfItsFile)
{
    const QString path = fileWith(u"NWI.ssg"_s, readFile(samplePath("steady-grower") + u".ssg"_s));
    ssWindow *w = openDocument(path);
    ASSERT_TRUE(w);
    clickPageTab(w, ssWindow::PageAnalysis);
    const QString lastYear = control<QLineEdit>(w, "efProjEPS")->text();
    clickPageTab(w, ssWindow::PageGraph);
    QTest::mouseClick(w->rbprojection(1), Qt::LeftButton);
    clickPageTab(w, ssWindow::PageAnalysis);
    const QString lastQuarter = control<QLineEdit>(w, "efProjEPS")->text();
    ASSERT_NE(lastQuarter, lastYear);
    const study::StudyLines exported = exportAs(w);
    ASSERT_EQ(exported[line::ProjectedEPS], lastQuarter);
    closeStudyWindowsUnsaved();

    ssWindow *reopened = openDocument(app.home.file(u"exported.ssg"_s));
    ASSERT_TRUE(reopened);
    clickPageTab(reopened, ssWindow::PageAnalysis);
    EXPECT_EQ(control<QLineEdit>(reopened, "efProjEPS")->text(), lastYear);
    expectOneProjectedEps(reopened, exportAs(reopened));
    EXPECT_EQ(saveToLibrary(reopened)[line::ProjectedEPS], lastYear) << "saved to the library";
}

namespace {

// What the window shows of the latest quarters and of what is worked out or rated from them, page
// by page: the Graph page's texts, the Analysis page, and the Performance, Extended Data and Score
// pages.
QMap<int, QStringList> quartersShown(ssWindow &w)
{
    QMap<int, QStringList> shown;
    clickPageTab(w, ssWindow::PageGraph);
    for (const semilog::Primitive &p : w.graph().offScrGraph) {
        if (p.kind == semilog::Primitive::Kind::Text)
            shown[ssWindow::PageGraph].append(p.text);
    }
    clickPageTab(w, ssWindow::PageAnalysis);
    shown[ssWindow::PageAnalysis] = sectionsShown(w);
    for (const int page : {ssWindow::PagePerformance, ssWindow::PageExtendedData, ssWindow::PageScore}) {
        clickPageTab(w, page);
        shown[page] = pageTexts(control<TabPanel>(w, "TabPanel1")->widget(page));
    }
    clickPageTab(w, ssWindow::PageCompanyData);
    return shown;
}

// The texts that moved, each after the number of its page.
QStringList pagesMoved(const QMap<int, QStringList> &expected, const QMap<int, QStringList> &shown)
{
    QStringList moved;
    for (auto page = expected.begin(); page != expected.end(); ++page) {
        for (const QString &text : textsMoved(page.value(), shown.value(page.key())))
            moved.append(QString::number(page.key()) + u": "_s + text);
    }
    return moved;
}

// The Score page's value of a criterion, as shown.
QString scoreValue(ssWindow &w, int row)
{
    return control<FormList>(w, "lbMRVscore")->cell(row, score::kValueColumn);
}

// The latest quarter's sales and EPS typed into the quarterly grid's last row.
void typeLatestQuarter(ssWindow *w, const QString &sales, const QString &eps)
{
    typeCells(control<FormList>(w, "lbQTRdata"), study::kQuarterRows - 1, 1, Qt::Key_Tab, 2,
              [&](int, int column) { return column == 1 ? sales : eps; });
}

void pressSave(ssWindow *w)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
}

} // namespace

// After Add 1 Quarter the latest quarter is the new one, empty or typed, and after its undo the
// one before again: the pages that show or rate it, Save to Library and the study reopened from
// its row all take that quarter.
TEST_F(StoredFigures, EveryPageTheSaveAndTheReopenedStudyTakeTheLatestQuarterAfterAnAddition)
{
    constexpr int kSalesRow = 5;
    constexpr int kEpsRow = 6;
    const struct {
        const char *what;
        std::function<void(ssWindow *)> change;
        const char *salesChange; // the Score page's and lines 127 and 125
        const char *epsChange;
    } cases[] = {
        {"the new quarter left empty", [](ssWindow *w) { ASSERT_TRUE(chooseMenuItem(*w, "DataAdd1Quarter")); }, "", ""},
        {"the Extended Data page's Add Quarter",
         [](ssWindow *w) {
             clickPageTab(w, ssWindow::PageExtendedData);
             QTest::mouseClick(control<QPushButton>(w, "BevelButton1"), Qt::LeftButton);
             clickPageTab(w, ssWindow::PageCompanyData);
         },
         "", ""},
        // Against 1225 and 1.08 a year before.
        {"the new quarter typed",
         [](ssWindow *w) {
             ASSERT_TRUE(chooseMenuItem(*w, "DataAdd1Quarter"));
             typeLatestQuarter(w, u"1400"_s, u"1.30"_s);
         },
         "14.29", "20.37"},
        // Against 1215 and 1.10 a year before.
        {"the addition undone and the latest quarter typed over",
         [](ssWindow *w) {
             ASSERT_TRUE(chooseMenuItem(*w, "DataAdd1Quarter"));
             ASSERT_TRUE(chooseMenuItem(*w, "DataUndoAdd1Qtr"));
             typeLatestQuarter(w, u"1250"_s, u"1.05"_s);
         },
         "2.88", "-4.55"},
    };
    const QString path = fileWith(u"NWI.ssg"_s, readFile(samplePath("steady-grower.ssg")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execAll(App->libraryDb(), {u"DELETE FROM Stocks"_s});
        ssWindow *w = openDocument(path);
        ASSERT_TRUE(w);
        ASSERT_NO_FATAL_FAILURE(c.change(w));
        const QMap<int, QStringList> shown = quartersShown(*w);
        EXPECT_EQ(scoreValue(*w, kSalesRow), c.salesChange);
        EXPECT_EQ(scoreValue(*w, kEpsRow), c.epsChange);
        const QString total = control<QLabel>(w, "stTotalScore")->text();

        pressSave(w);
        ASSERT_FALSE(w->stockRowId().isEmpty());
        const study::StudyLines saved = linesOf(
            rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks WHERE ID="_s + w->stockRowId()).value(0).toUtf8());
        EXPECT_EQ(saved[line::QuarterSalesChange], c.salesChange);
        EXPECT_EQ(saved[line::QuarterEPSChange], c.epsChange);
        EXPECT_EQ(u"Total Score = "_s + saved[line::TotalScore], total);
        EXPECT_EQ(pagesMoved(shown, quartersShown(*w)), QStringList()) << "the save changed what the window shows";
        closeStudyWindowsUnsaved();

        ssWindow *reopened = openFromLibraryRow(u"NWI"_s);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(pagesMoved(shown, quartersShown(*reopened)), QStringList()) << "reopened from the library";
        for (const int n : {line::QuarterSalesChange, line::QuarterEPSChange, line::TotalScore})
            EXPECT_EQ(reopened->studyLines()[n], saved[n]) << "line " << n << " reopened";
        closeStudyWindowsUnsaved();
    }
}
