// Every writer of a study writes the figures its window shows, and looking at a study changes
// nothing: pages, projections and focus moves driven as the user drives them.
#include "study_window/ssWindow.h"

#include "AnalysisPageTexts.h"
#include "AppState.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "RecordingSurface.h"
#include "SqlHelpers.h"
#include "StudyTyping.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "comparison/CARwindow.h"
#include "comparison/ComparisonTable.h"
#include "dialogs/PreferredScreen.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "review/PARwindow.h"
#include "review/ReviewTable.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

QString sample(const QString &name)
{
    return QStringLiteral(MERIVANE_TEST_DATA "/") + name;
}

study::StudyLines linesOf(const QString &text)
{
    study::StudyLines lines;
    study::splitText(text, lines);
    return lines;
}

struct ShownFigures : LibraryWindowFixture {
    void SetUp() override
    {
        start(false);
        ASSERT_TRUE(App->libraryDb().isOpen());
    }
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // A key with Ctrl where the focus is, as the user presses it.
    static void ctrl(ssWindow &w, Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(focus, key, Qt::ControlModifier);
    }

    // A menu command through the window's menu bar, enabled as the bar enables it.
    static void choose(ssWindow &w, const QString &item)
    {
        MenuBar *bar = MenuBar::of(&w);
        bar->prepare();
        QAction *action = bar->item(item);
        ASSERT_TRUE(action && action->isEnabled()) << item.toStdString();
        action->trigger();
    }

    // Export As... into a file of the test's home.
    QString exportAs(ssWindow &w, const QString &name)
    {
        const QString target = app.home.file(name);
        app.prompts.files.enqueue(target);
        choose(w, u"FileSaveAs"_s);
        EXPECT_TRUE(QFileInfo::exists(target));
        return target;
    }

    static bool marked(const ssWindow &w) { return w.windowTitle().startsWith(u'*'); }

    study::StudyLines storedRow(const ssWindow &w)
    {
        return linesOf(rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks WHERE ID="_s + w.stockRowId()).value(0));
    }
};

QStringList worksheetLines(const study::StudyLines &lines)
{
    return {lines[line::ProjectedEPS], lines[line::ProjectedHighPrice], lines[line::ProjectedAnnualReturn]};
}

} // namespace

TEST_F(ShownFigures, ExportAndSaveWriteTheWorksheetOfEachProjection)
{
    const QString path = sample(u"stored-projection.ssg"_s);
    const study::StudyLines stored = linesOf(study::decodeText(readFile(path)));
    const struct {
        int option;
        const char *caption;
    } choices[] = {{0, "Last FY"}, {1, "Last QTR"}, {2, "Trend Line"}, {3, "last four quarters"}};
    for (const auto &choice : choices) {
        SCOPED_TRACE(choice.caption);
        auto w = openStudyWindow(path);
        clickPageTab(*w, ssWindow::PageGraph);
        QTest::mouseClick(w->rbprojection(choice.option), Qt::LeftButton);

        // Print Both: the graph page, then the evaluation page.
        app.prompts.printTo.enqueue(QString());
        choose(*w, u"FilePrintBoth"_s);
        ASSERT_FALSE(app.prompts.recordings.isEmpty());
        const RecordingSurface &printed = *app.prompts.recordings.last();
        const auto evaluationShows = [&printed](const QString &figure) {
            return std::any_of(printed.texts.begin(), printed.texts.end(), [&](const RecordingSurface::Text &t) {
                return t.page == printed.texts.last().page && t.text.contains(figure);
            });
        };

        const QString target = exportAs(*w, QString::fromLatin1(choice.caption) + u".ssg"_s);
        const QStringList exported = worksheetLines(linesOf(study::decodeText(readFile(target))));
        ctrl(*w, Qt::Key_S);
        ASSERT_FALSE(w->stockRowId().isEmpty());
        const QStringList saved = worksheetLines(storedRow(*w));

        clickPageTab(*w, ssWindow::PageAnalysis);
        const QStringList shown = worksheetLines(w->studyLines());
        EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), shown[0]);
        EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), shown[1]);
        EXPECT_EQ(exported, shown) << "Export .ssg";
        EXPECT_EQ(saved, shown) << "Save to Library";
        for (const QString &figure : shown)
            EXPECT_TRUE(evaluationShows(figure)) << "the printed evaluation page shows " << figure.toStdString();
        if (choice.option == 1) {
            EXPECT_NE(shown, worksheetLines(stored)) << "the quarters project further than the stored worksheet";
        }
    }
}

TEST_F(ShownFigures, WithoutALowPriceTheStoredUpDownRatioStays)
{
    // A window that showed the zones of a study with a low price first.
    study::StudyLines zoned = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    zoned[line::SelectedLowPrice] = u"60"_s;
    auto w = std::make_unique<ssWindow>(study::serialise(zoned));
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    clickPageTab(*w, ssWindow::PageAnalysis);
    ASSERT_NE(control<QLabel>(w, "stBuyZone")->text(),
              control<QLabel>(w, "stBuyZone")->property("formText").toString());

    const QString path = sample(u"stored-projection.ssg"_s);
    app.prompts.files.enqueue(path);
    ctrl(*w, Qt::Key_O);
    ASSERT_EQ(control<QLineEdit>(w, "efCompanyName")->text(),
              linesOf(study::decodeText(readFile(path)))[line::StudyCompanyName]);
    ASSERT_TRUE(w->studyLines()[line::SelectedLowPrice].isEmpty());
    EXPECT_EQ(w->studyLines()[line::UpDownRatio], u"3.1"_s);
    EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), control<QLabel>(w, "stBuyZone")->property("formText").toString())
        << "no zones of the study before";

    clickPageTab(*w, 0);
    clickPageTab(*w, ssWindow::PageAnalysis);
    EXPECT_EQ(w->studyLines()[line::UpDownRatio], u"3.1"_s);
    EXPECT_EQ(control<QLabel>(w, "stUpDown")->text(), control<QLabel>(w, "stUpDown")->property("formText").toString());
    EXPECT_FALSE(marked(*w));

    const QString target = exportAs(*w, u"kept.ssg"_s);
    EXPECT_EQ(linesOf(study::decodeText(readFile(target)))[line::UpDownRatio], u"3.1"_s);
    ctrl(*w, Qt::Key_S);
    EXPECT_EQ(storedRow(*w)[line::UpDownRatio], u"3.1"_s);
}

TEST_F(ShownFigures, BrowsingEveryPageOfAStudyChangesNothing)
{
    const QString studies[] = {
        sample(u"steady-grower.ssg"_s),     sample(u"young-no-dividend.ssg"_s),  sample(u"cyclical-with-loss.ssg"_s),
        sample(u"stored-projection.ssg"_s), sample(u"northwind-complete.ssg"_s), sample(u"accented-mixed.ssg"_s),
    };
    for (const QString &path : studies) {
        SCOPED_TRACE(path.toStdString());
        auto w = openStudyWindow(path);
        ASSERT_FALSE(w->hasUnsavedChanges());
        for (int page = 0; page < control<TabPanel>(w, "TabPanel1")->count(); ++page) {
            clickPageTab(*w, page);
            EXPECT_FALSE(marked(*w)) << "page " << page;
            // Through the page's fields and back, typing nothing.
            for (const auto key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus || focus->window() != w.get())
                    break;
                QTest::keyClick(focus, key);
                EXPECT_FALSE(marked(*w)) << "page " << page << " at " << focus->objectName().toStdString();
            }
            EXPECT_FALSE(w->hasUnsavedChanges()) << "page " << page;
        }
        clickPageTab(*w, 0);
        // Into a grid's cells and out of each without typing.
        for (FormList *grid : {control<FormList>(w, "lbAnnualData"), control<FormList>(w, "lbQTRdata")}) {
            grid->setFocus();
            grid->setCurrentCell(0, 1);
            QTest::keyClick(grid, Qt::Key_F2);
            for (int cell = 0; cell < 12; ++cell) {
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_TRUE(editor) << grid->objectName().toStdString() << " cell " << cell;
                QTest::keyClick(editor, cell % 4 == 3 ? Qt::Key_Return : Qt::Key_Tab);
            }
            if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                QTest::keyClick(editor, Qt::Key_Escape);
        }
        EXPECT_FALSE(marked(*w));
        EXPECT_FALSE(w->hasUnsavedChanges());

        app.prompts.questions.clear();
        ctrl(*w, Qt::Key_W);
        QApplication::processEvents();
        EXPECT_TRUE(app.prompts.questions.isEmpty()) << app.prompts.questions.join(u'\n').toStdString();
        w.reset();
    }
}

TEST_F(ShownFigures, AnEditInProgressWhenThePageChangesStaysAnEdit)
{
    const struct {
        int page;
        const char *field;
        int next;
    } cases[] = {
        {0, "efCurrentPrice", ssWindow::PageAnalysis},
        {0, "efPreparer", ssWindow::PageGraph},
        {ssWindow::PageGraph, "EstSalesGrowth", 0},
        {ssWindow::PageAnalysis, "efAveHighPE", ssWindow::PageGraph},
    };
    for (const auto &c : cases) {
        auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
        clickPageTab(*w, c.page);
        QLineEdit *field = control<QLineEdit>(*w, c.field);
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, u"41"_s);
        // Straight to another page, the field still being typed.
        clickPageTab(*w, c.next);
        EXPECT_TRUE(w->hasUnsavedChanges());

        app.prompts.questions.clear();
        ctrl(*w, Qt::Key_W);
        QApplication::processEvents();
        EXPECT_EQ(app.prompts.questions, QStringList{u"Do you want to save changes to the Library?"_s});
        w.reset();
    }
}

// A save stores the worksheet the page shows and changes nothing on it, with or without a page
// turn after it: also where the projected EPS is the study's own, not the graph's.
TEST_F(ShownFigures, SaveToLibraryStoresTheWorksheetShownAndLeavesItShown)
{
    study::StudyLines typed = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    typed[line::EstimatedEPSGrowth].clear();
    typed[line::ProjectedEPS] = u"6.25"_s;
    typed[line::ProjectedEPSShown] = u"6.25"_s;
    const QString path = app.home.file(u"typed-projection.ssg"_s);
    writeFile(path, study::serialise(typed).toUtf8());

    auto w = openStudyWindow(path);
    clickPageTab(*w, ssWindow::PageAnalysis);
    const QStringList before = sectionsShown(*w);
    ASSERT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), u"6.25"_s);
    ctrl(*w, Qt::Key_S);
    ASSERT_FALSE(w->stockRowId().isEmpty());
    EXPECT_EQ(textsMoved(before, sectionsShown(*w)), QStringList()) << "right after the save";
    const study::StudyLines stored = storedRow(*w);
    EXPECT_EQ(stored[line::ProjectedEPS], u"6.25"_s);
    EXPECT_EQ(stored[line::ProjectedHighPrice], control<QLineEdit>(w, "efHighPrice")->text());
    ctrl(*w, Qt::Key_S);
    EXPECT_EQ(worksheetLines(storedRow(*w)), worksheetLines(stored)) << "saved twice";
    clickPageTab(*w, 0);
    clickPageTab(*w, ssWindow::PageAnalysis);
    EXPECT_EQ(textsMoved(before, sectionsShown(*w)), QStringList()) << "the page shown again";
    const study::StudyLines exported = linesOf(study::decodeText(readFile(exportAs(*w, u"exported.ssg"_s))));
    for (int n = line::EstimatedEPSGrowth; n <= 200; ++n)
        EXPECT_EQ(exported[n], stored[n]) << "line " << n;
}

// A study typed from the keyboard and saved from the Analysis page: the page shows at once what
// the save computed and stored.
TEST_F(ShownFigures, TheAnalysisPageShowsWhatASaveComputedWithoutAPageTurn)
{
    // Without an estimate, and with one the save stores rounded to a tenth of a percent.
    for (const QString &growth : {QString(), u"12.34"_s}) {
        SCOPED_TRACE(growth.toStdString());
        auto w = std::make_unique<ssWindow>();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        const auto typeField = [&](const char *name, const QString &text) {
            QLineEdit *field = control<QLineEdit>(w, name);
            field->setFocus();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
        };
        typeField("efCompanyName", u"Keyed Co"_s);
        typeField("efTickerSymbol", u"KEY"_s);
        typeField("efFiscalYear", u"12/31/2023"_s);
        typeField("efCurrentPrice", u"30"_s);
        // Five years, the grid's last five rows, every column walked with Tab.
        typeCells(control<FormList>(w, "lbAnnualData"), 5, 1, Qt::Key_Tab, 5 * (study::kAnnualColumns - 1),
                  [](int row, int column) {
                      const int y = row - 5;
                      const QString cells[] = {{},
                                               QString::number(20 + 2 * y),
                                               QString::number(12 + y),
                                               QString::number(1.0 + 0.25 * y, 'f', 2),
                                               u".20"_s,
                                               u"5"_s,
                                               QString::number(100 + 10 * y),
                                               QString::number(10 + y),
                                               u"25"_s,
                                               u"2"_s};
                      return cells[column];
                  });
        if (!growth.isEmpty()) {
            clickPageTab(*w, ssWindow::PageGraph);
            typeField("EstEPSGrowth", growth);
        }
        clickPageTab(*w, ssWindow::PageAnalysis);

        ctrl(*w, Qt::Key_S);
        ASSERT_FALSE(w->stockRowId().isEmpty());
        const QStringList afterSave = sectionsShown(*w);
        const study::StudyLines stored = storedRow(*w);
        EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), stored[line::ProjectedEPS]);
        EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), stored[line::ProjectedHighPrice]);
        clickPageTab(*w, ssWindow::PageGraph);
        clickPageTab(*w, ssWindow::PageAnalysis);
        EXPECT_EQ(textsMoved(afterSave, sectionsShown(*w)), QStringList());
    }
}

// Export writes the projection the window shows and the library row holds, whichever base the
// graph projects from.
TEST_F(ShownFigures, ExportWritesTheProjectionShownFromTheAnalysisPage)
{
    auto w = openStudyWindow(sample(u"stored-projection.ssg"_s));
    clickPageTab(*w, ssWindow::PageGraph);
    QTest::mouseClick(w->rbprojection(1), Qt::LeftButton);
    clickPageTab(*w, ssWindow::PageAnalysis);
    const QString projected = control<QLineEdit>(w, "efProjEPS")->text();
    const QString high = control<QLineEdit>(w, "efHighPrice")->text();
    const study::StudyLines exported = linesOf(study::decodeText(readFile(exportAs(*w, u"quarter.ssg"_s))));
    EXPECT_EQ(exported[line::ProjectedEPS], projected);
    EXPECT_EQ(exported[line::ProjectedHighPrice], high);
    ctrl(*w, Qt::Key_S);
    const study::StudyLines stored = storedRow(*w);
    for (int n : {line::AverageHighPE, line::AverageLowPE, line::ProjectedEPS, line::ProjectedHighPrice,
                  line::ProjectedAnnualReturn})
        EXPECT_EQ(exported[n], stored[n]) << "line " << n;
}

// File > Open into a window gives the lines and the Analysis page of the study opened in a new
// window, whether the window showed that study or another one.
TEST_F(ShownFigures, OpeningIntoAWindowGivesWhatANewWindowGives)
{
    study::StudyLines noPrice = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    noPrice[line::CurrentPrice].clear();
    const QString noPricePath = app.home.file(u"no-price.ssg"_s);
    writeFile(noPricePath, study::serialise(noPrice).toUtf8());
    const QString other = sample(u"young-no-dividend.ssg"_s);

    for (const QString &path : {sample(u"stored-projection.ssg"_s), noPricePath, sample(u"cyclical-with-loss.ssg"_s)}) {
        SCOPED_TRACE(path.toStdString());
        auto fresh = openStudyWindow(path);
        clickPageTab(*fresh, ssWindow::PageAnalysis);
        const study::StudyLines lines = fresh->studyLines();
        const QStringList shown = sectionsShown(*fresh);
        const study::StudyDocument::Projection projection = fresh->document().projection();
        const study::StudyDocument::GraphScales scales = fresh->document().graphScales();
        fresh.reset();

        for (const QString &first : {path, other}) {
            SCOPED_TRACE(first.toStdString());
            auto w = openStudyWindow(first);
            // The graph's sales drawn at another scale for the study shown first.
            setGraphScale(*w, &study::StudyDocument::GraphScales::sales, 10000);
            clickPageTab(*w, ssWindow::PageAnalysis);
            app.prompts.files.enqueue(path);
            ctrl(*w, Qt::Key_O);
            clickPageTab(*w, 0);
            clickPageTab(*w, ssWindow::PageAnalysis);
            for (int n = 1; n <= study::kLineCount; ++n)
                EXPECT_EQ(w->studyLines()[n], lines[n]) << "line " << n;
            EXPECT_EQ(textsMoved(shown, sectionsShown(*w)), QStringList());
            const study::StudyDocument::Projection kept = w->document().projection();
            EXPECT_EQ(kept.sales, projection.sales);
            EXPECT_EQ(kept.lastEps, projection.lastEps);
            EXPECT_EQ(kept.lastYear, projection.lastYear);
            EXPECT_EQ(kept.eps, projection.eps);
            EXPECT_EQ(w->document().graphScales(), scales);
            EXPECT_FALSE(marked(*w));
        }
    }
}

// An average of nothing is stored as nothing, so that the study opened again once it has prices
// shows the averages they give, not a 0 taken for one the user typed.
TEST_F(ShownFigures, AnAverageOfNothingIsStoredEmpty)
{
    study::StudyLines unpriced = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    for (int year = 0; year < study::kYears; ++year) {
        unpriced[line::AnnualHighPrice + year].clear();
        unpriced[line::AnnualLowPrice + year].clear();
    }
    const QString path = app.home.file(u"unpriced.ssg"_s);
    writeFile(path, study::serialise(unpriced).toUtf8());
    auto w = openStudyWindow(path);
    clickPageTab(*w, ssWindow::PageAnalysis);
    const study::StudyLines exported = linesOf(study::decodeText(readFile(exportAs(*w, u"exported.ssg"_s))));
    EXPECT_EQ(exported[line::AverageHighPE], QString());
    EXPECT_EQ(exported[line::AverageLowPE], QString());
    ctrl(*w, Qt::Key_S);
    EXPECT_EQ(storedRow(*w)[line::AverageHighPE], QString());
}

// A growth estimate emptied leaves no next year's EPS, so no P/E to the price: the one of the
// earlier estimate is not kept in the library's row, nor listed by the review.
TEST_F(ShownFigures, AnEmptiedGrowthEstimateKeepsNoPERatioOfTheEarlierOne)
{
    auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
    clickPageTab(*w, ssWindow::PageGraph);
    auto *growth = control<QLineEdit>(w, "EstEPSGrowth");
    typeOver(growth, u"9.13"_s);
    ctrl(*w, Qt::Key_S);
    ASSERT_FALSE(w->stockRowId().isEmpty());
    ASSERT_EQ(storedRow(*w)[line::ProjectedPERatio], u"19.6"_s);

    growth->setFocus();
    growth->selectAll();
    QTest::keyClick(growth, Qt::Key_Delete);
    QTest::keyClick(growth, Qt::Key_Tab);
    ctrl(*w, Qt::Key_S);
    const study::StudyLines stored = storedRow(*w);
    EXPECT_EQ(stored[line::EstimatedEPSGrowth], QString());
    EXPECT_EQ(stored[line::ProjectedPERatio], QString());
    const review::Row row = review::reviewRow(stored);
    for (const int column : {review::CurrentPE, review::RelativeValue, review::PEOfGrowth})
        EXPECT_EQ(row.cell(column).toString(), QString()) << "review column " << column;
}

// A study file holding a projected EPS without the EPS growth estimate it comes from opens with
// that growth, as typing the EPS on the Analysis page gives it, so that the graph projects the EPS
// the worksheet uses; beside a loss, which no projection starts from, it claims no projection.
TEST_F(ShownFigures, AProjectedEpsStoredWithoutItsGrowthOpensWithTheGrowthItImplies)
{
    study::StudyLines projected = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    projected[line::EstimatedEPSGrowth].clear();
    projected[line::ProjectedEPS] = u"6.25"_s;
    study::StudyLines afterLoss = projected;
    afterLoss[line::AnnualEPS + study::kYears - 1] = u"-.50"_s;
    const struct {
        const char *study;
        const study::StudyLines &lines;
        QString growth;
        QString eps;
    } cases[] = {{"an EPS to project from", projected, u"10.00"_s, u"6.25"_s},
                 {"a loss to project from", afterLoss, QString(), QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.study);
        const QString path = app.home.file(u"projected.ssg"_s);
        writeFile(path, study::serialise(c.lines).toUtf8());
        auto w = openStudyWindow(sample(u"young-no-dividend.ssg"_s));
        app.prompts.files.enqueue(path);
        ctrl(*w, Qt::Key_O);
        ASSERT_EQ(w->document().file(), path);
        clickPageTab(*w, ssWindow::PageGraph);
        EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), c.growth);
        EXPECT_EQ(graphEpsLabel(*w), c.eps);
        clickPageTab(*w, ssWindow::PageAnalysis);
        EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), c.eps);
        EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text().isEmpty(), c.eps.isEmpty());
        EXPECT_FALSE(marked(*w));

        ctrl(*w, Qt::Key_S);
        const study::StudyLines stored = storedRow(*w);
        EXPECT_EQ(stored[line::ProjectedEPS], c.eps);
        EXPECT_EQ(stored[line::EstimatedEPSGrowth].isEmpty(), c.growth.isEmpty());
        EXPECT_EQ(stored[line::ProjectedHighPrice], control<QLineEdit>(w, "efHighPrice")->text());
        w.reset();
    }
}

// Where the graph has no EPS to project from, the projected EPS field is empty while the growth
// estimate stays: Return or Enter in the untouched field drops nothing.
TEST_F(ShownFigures, AnUntouchedEmptyProjectedEpsEnteredKeepsTheGrowthEstimate)
{
    study::StudyLines afterLoss = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    afterLoss[line::AnnualEPS + study::kYears - 1] = u"-.50"_s;
    const QString path = app.home.file(u"loss.ssg"_s);
    writeFile(path, study::serialise(afterLoss).toUtf8());
    const struct {
        const char *study;
        QString file;
        std::function<void(ssWindow &)> make;
    } cases[] = {{"a loss in the latest year", path, [](ssWindow &) {}},
                 {"a year added", sample(u"steady-grower.ssg"_s), [](ssWindow &w) {
                      choose(w, u"DataAdd1Year"_s);
                      ctrl(w, Qt::Key_S);
                  }}};
    for (const auto &c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(c.study);
            auto w = openStudyWindow(c.file);
            c.make(*w);
            const QString growth = w->studyLines()[line::EstimatedEPSGrowth];
            ASSERT_FALSE(growth.isEmpty());
            const bool wasMarked = marked(*w);
            clickPageTab(*w, ssWindow::PageAnalysis);
            QLineEdit *eps = control<QLineEdit>(w, "efProjEPS");
            ASSERT_EQ(eps->text(), QString());
            QTest::mouseClick(eps, Qt::LeftButton);
            QTest::keyClick(eps, key);
            EXPECT_EQ(w->studyLines()[line::EstimatedEPSGrowth], growth);
            EXPECT_EQ(marked(*w), wasMarked);
            clickPageTab(*w, ssWindow::PageGraph);
            EXPECT_FALSE(control<QLineEdit>(w, "EstEPSGrowth")->text().isEmpty());
            closeStudyWindowsUnsaved();
        }
    }
}

// The preferred procedure's EPS, used in place of the graph's on a study with an EPS history: the
// growth it implies is stored rounded, and the projection that gives is no new one to take over it.
TEST_F(ShownFigures, ThePreferredEpsUsedStaysThroughAPageTurnAndASave)
{
    auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
    clickPageTab(*w, ssWindow::PageGraph);
    whenShown([] {
        QWidget &dialog = PreferredScreen::instance();
        QLineEdit *total = control<QLineEdit>(dialog, "eftotal");
        total->setText(u"7.00"_s);
        QTest::mouseClick(control<QPushButton>(dialog, "PushButton2"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QLabel>(*w, "StaticText2"), Qt::LeftButton);
    ASSERT_EQ(control<QLineEdit>(*w, "efProjEPS")->text(), u"7.00"_s);
    clickPageTab(*w, ssWindow::PageAnalysis);
    EXPECT_EQ(control<QLineEdit>(*w, "efProjEPS")->text(), u"7.00"_s);
    EXPECT_EQ(w->studyLines()[line::ProjectedEPS], u"7.00"_s);
    choose(*w, u"SaveToLibrary"_s);
    ASSERT_FALSE(w->stockRowId().isEmpty());
    EXPECT_EQ(storedRow(*w)[line::ProjectedEPS], u"7.00"_s);
    EXPECT_EQ(control<QLineEdit>(*w, "efProjEPS")->text(), u"7.00"_s);
}

// Showing a page writes nothing into the study and leaves its mark as it was: after it was opened,
// after a figure was typed on the Company Data page, and after the Analysis page was left.
TEST_F(ShownFigures, ShowingAPageWritesNoLine)
{
    const struct {
        const char *edit;
        std::function<void(ssWindow &)> make;
    } edits[] = {
        {"opened", [](ssWindow &) {}},
        {"an annual EPS typed",
         [](ssWindow &w) {
             typeCells(control<FormList>(w, "lbAnnualData"), 9, 3, Qt::Key_Tab, 1, [](int, int) { return u"3.10"_s; });
         }},
        {"a year's sales typed and a price",
         [](ssWindow &w) {
             typeCells(control<FormList>(w, "lbAnnualData"), 8, 6, Qt::Key_Tab, 1, [](int, int) { return u"900"_s; });
             type(control<QLineEdit>(w, "efCurrentPrice"), u"41.5"_s);
         }},
        {"the last quarter's projection chosen and a quarterly EPS typed",
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             QTest::mouseClick(w.rbprojection(1), Qt::LeftButton, {}, QPoint(5, 5));
             clickPageTab(w, ssWindow::PageCompanyData);
             typeCells(control<FormList>(w, "lbQTRdata"), 4, 2, Qt::Key_Tab, 1, [](int, int) { return u"1.37"_s; });
         }},
        {"the Analysis page shown and left",
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             clickPageTab(w, ssWindow::PageCompanyData);
         }},
    };
    for (const char *name : {"steady-grower.ssg", "stored-projection.ssg", "young-no-dividend.ssg",
                             "cyclical-with-loss.ssg", "northwind-complete.ssg"}) {
        for (const auto &edit : edits) {
            SCOPED_TRACE(std::string(name) + ", " + edit.edit);
            auto w = openStudyWindow(sample(QString::fromLatin1(name)));
            edit.make(*w);
            const study::StudyLines before = w->studyLines();
            const bool modified = w->hasUnsavedChanges();
            for (int page = 0; page < control<TabPanel>(w, "TabPanel1")->count(); ++page) {
                clickPageTab(*w, page);
                for (int n = 0; n < study::kLineCount; ++n)
                    EXPECT_EQ(w->studyLines()[n], before[n]) << "page " << page << " line " << n;
                EXPECT_EQ(w->hasUnsavedChanges(), modified) << "page " << page;
            }
        }
    }
}

// Turning to the Analysis page shows the study as it stands: nothing in the study moves, not even
// for a moment, whichever page the user comes from and whatever was typed before.
TEST_F(ShownFigures, TurningToTheAnalysisPageChangesNothingInTheStudy)
{
    for (const char *name : {"steady-grower.ssg", "stored-projection.ssg", "cyclical-with-loss.ssg"}) {
        for (const int from : {int(ssWindow::PageCompanyData), int(ssWindow::PageGraph), int(ssWindow::PageScore)}) {
            SCOPED_TRACE(std::string(name) + ", from page " + std::to_string(from));
            auto w = openStudyWindow(sample(QString::fromLatin1(name)));
            clickPageTab(*w, ssWindow::PageAnalysis);
            auto *high = control<QLineEdit>(*w, "efAveHighPE");
            high->setFocus();
            high->selectAll();
            QTest::keyClicks(high, u"21.5"_s);
            QTest::keyClick(high, Qt::Key_Tab);
            clickPageTab(*w, from);
            int changes = 0;
            const QMetaObject::Connection counted =
                QObject::connect(&w->document(), &study::StudyDocument::changed,
                                 [&changes](study::StudyDocument::Changes) { ++changes; });
            clickPageTab(*w, ssWindow::PageAnalysis);
            QObject::disconnect(counted);
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(control<QLineEdit>(*w, "efAveHighPE")->text(), u"21.5");
        }
    }
}

// What the Analysis page shows after each kind of edit is what the study holds: the page then
// shows the same figures after an export, which works everything out again, and an edit that
// changed the study marks it changed.
TEST_F(ShownFigures, TheAnalysisPageShowsWhatAnExportStoresAfterEachEdit)
{
    const auto typeOver = [](QLineEdit *field, const QString &text, Qt::Key leave) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, leave);
    };
    const struct {
        const char *edit;
        std::function<void(ShownFigures &, ssWindow &)> make;
    } edits[] = {
        {"the weighted averages chosen",
         [](ShownFigures &, ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             choose(w, u"WeightedEPS"_s);
         }},
        {"the EPS growth estimate emptied",
         [&](ShownFigures &, ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), QString(), Qt::Key_Tab);
         }},
        {"the EPS growth estimate typed with more places than stored",
         [&](ShownFigures &, ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), u"14.87"_s, Qt::Key_Return);
         }},
        {"the computed average high P/E typed back",
         [&](ShownFigures &, ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             auto *high = control<QLineEdit>(w, "efAveHighPE");
             const QString computed = high->text();
             typeOver(high, computed, Qt::Key_Tab);
             // A change elsewhere works the worksheet out again.
             clickPageTab(w, ssWindow::PageCompanyData);
             typeOver(control<QLineEdit>(w, "efCurrentPrice"), u"41.5"_s, Qt::Key_Tab);
         }},
    };
    const char *const shown[] = {"efAveHighPE", "efAveLowPE",  "efProjEPS", "efHighPrice",
                                 "stUpDown",    "stprojratio", "stProjPEG", "stReturn"};
    const auto texts = [&shown](ssWindow &w) {
        QStringList out;
        for (const char *name : shown) {
            QWidget *control = w.findChild<QWidget *>(QLatin1String(name));
            if (auto *field = qobject_cast<QLineEdit *>(control))
                out.append(QLatin1String(name) + u'=' + field->text() + u' ' +
                           field->palette().color(QPalette::Text).name());
            else if (auto *label = qobject_cast<QLabel *>(control))
                out.append(QLatin1String(name) + u'=' + label->text());
        }
        return out;
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.edit);
        auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
        edit.make(*this, *w);
        clickPageTab(*w, ssWindow::PageAnalysis);
        EXPECT_TRUE(w->hasUnsavedChanges());
        const QStringList before = texts(*w);
        exportAs(*w, u"again.ssg"_s);
        EXPECT_EQ(texts(*w), before);
        // The Graph page shows the growth as stored, which sections 4 and 5 go on with.
        EXPECT_EQ(w->document().analysisEntries().growth, w->document().epsGrowth());
        EXPECT_NEAR(control<QLineEdit>(*w, "EstEPSGrowth")->text().toDouble(),
                    w->studyLines()[line::EstimatedEPSGrowth].toDouble() * 100, 1e-9);
    }
}

// A figure becomes the user's own when its text is edited, not when its field is clicked, left by
// a page key or passed over by a menu key.
TEST_F(ShownFigures, AFigureClickedButNotEditedStaysTheComputedOne)
{
    auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
    clickPageTab(*w, ssWindow::PageAnalysis);
    for (const char *name : {"efAveHighPE", "efAveLowPE", "efProjEPS", "efLowEPS"}) {
        SCOPED_TRACE(name);
        auto *field = control<QLineEdit>(*w, name);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_Alt);
        QTest::keyClick(field, Qt::Key_Right);
        ctrl(*w, Qt::Key_Tab);
        ctrl(*w, Qt::Key_PageUp);
        ASSERT_EQ(control<TabPanel>(*w, "TabPanel1")->currentIndex(), int(ssWindow::PageAnalysis));
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::black));
    }
    const study::StudyDocument::TypedOver none;
    EXPECT_EQ(w->document().typedOver(), none);
    EXPECT_FALSE(w->hasUnsavedChanges());
}

namespace {

// What a user reads of a study's projection and worksheet: the Graph page's projected EPS and
// growth estimate, and the Analysis page's section-4 fields, with their colours, and section 5.
QStringList projectionShown(ssWindow &w)
{
    auto *tabs = control<TabPanel>(w, "TabPanel1");
    const int page = tabs->currentIndex();
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(ssWindow::PageGraph).center());
    QStringList out{u"graph label="_s + graphEpsLabel(w),
                    u"EstEPSGrowth="_s + control<QLineEdit>(w, "EstEPSGrowth")->text()};
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(ssWindow::PageAnalysis).center());
    for (const char *name :
         {"efAveHighPE", "efAveLowPE", "efProjEPS", "efLowEPS", "efHighPrice", "efCalcLow", "efLowPrice"}) {
        const QLineEdit *field = control<QLineEdit>(w, name);
        out.append(QLatin1String(name) + u'=' + field->text() + u' ' + field->palette().color(QPalette::Text).name());
    }
    for (const char *name : {"stAvePE", "stBuyZone", "stUpDown", "stprojratio", "stProjPEG", "stPriceTarget",
                             "stAveTotReturn", "stAveYield1", "stAppreciation", "stReturn", "stAveReturn", "stPAR"})
        out.append(QLatin1String(name) + u'=' + control<QLabel>(w, name)->text());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    return out;
}

// What `projectionShown` shows in the control `name`: a field's text without its colour, a
// label's whole text.
QString shownText(const QStringList &shown, const QString &name)
{
    static const QRegularExpression colour(u" #[0-9a-f]{6}$"_s);
    for (const QString &text : shown) {
        if (text.startsWith(name + u'='))
            return text.mid(name.size() + 1).remove(colour);
    }
    return u"(not shown)"_s;
}

// The lines a study stores for what `projectionShown` shows: each must be the figure shown.
QStringList storedAsShown(const QStringList &shown, const study::StudyLines &lines)
{
    const auto value = [&shown](const QString &name) { return shownText(shown, name).trimmed(); };
    QStringList out;
    const auto expect = [&](int n, const QString &figure) {
        if (lines[n] != figure)
            out.append(u"line %1 = %2, shown %3"_s.arg(n).arg(lines[n], figure));
    };
    expect(line::ProjectedEPS, value(u"efProjEPS"_s));
    expect(line::ProjectedEPSShown, value(u"efProjEPS"_s));
    expect(line::AverageHighPE, value(u"efAveHighPE"_s));
    expect(line::AverageLowPE, value(u"efAveLowPE"_s));
    expect(line::ProjectedHighPrice, value(u"efHighPrice"_s));
    const QString calculatedLow = value(u"efCalcLow"_s);
    expect(line::CalculatedLowPrice,
           calculatedLow.isEmpty() ? QString() : text::format(text::toNumber(calculatedLow), u"-#.0"));
    expect(line::AveragePERatio, value(u"stAvePE"_s));
    QString annualReturn = value(u"stReturn"_s);
    if (annualReturn.endsWith(u'%'))
        annualReturn.chop(1);
    expect(line::ProjectedAnnualReturn, annualReturn);
    return out;
}

// The page shows the zones: its labels hold more than the form's blanks.
bool zonesShown(const QStringList &shown)
{
    // Unzoned, the buy zone ends in the form's blank, after any low price chosen.
    return !shownText(shown, u"stBuyZone"_s).endsWith(u"$________");
}

// Without a projected EPS the study gives no forecast high price and nothing that rests on it:
// no zones, no appreciation, no return, no yield at the forecast high.
QStringList claimedWithoutAProjection(const QStringList &shown)
{
    if (!shownText(shown, u"efProjEPS"_s).isEmpty())
        return {};
    QStringList out;
    for (const QString &name :
         {u"efHighPrice"_s, u"stAveYield1"_s, u"stAppreciation"_s, u"stReturn"_s, u"stAveReturn"_s, u"stPAR"_s}) {
        if (!shownText(shown, name).isEmpty())
            out.append(name + u'=' + shownText(shown, name));
    }
    for (const QString &name : {u"stPriceTarget"_s, u"stAveTotReturn"_s}) {
        if (shownText(shown, name).contains(u'%'))
            out.append(name + u'=' + shownText(shown, name));
    }
    if (zonesShown(shown))
        out.append(u"stBuyZone="_s + shownText(shown, u"stBuyZone"_s));
    return out;
}

// The text printed after `piece` on the printout, `step` texts on: a figure of a row drawn piece
// by piece, as printed.
QString printedAfter(const RecordingSurface &printed, const QString &piece, int step = 1)
{
    for (qsizetype i = 0; i + step < printed.texts.size(); ++i) {
        if (printed.texts[i].text == piece)
            return printed.texts[i + step].text.trimmed();
    }
    return u"(not printed)"_s;
}

// The rest of the first text printed that starts with `label`.
QString printedLine(const RecordingSurface &printed, const QString &label)
{
    for (const RecordingSurface::Text &t : printed.texts) {
        if (t.text.startsWith(label))
            return t.text.mid(label.size()).trimmed();
    }
    return u"(not printed)"_s;
}

// What the evaluation page and the company summary print of what `projectionShown` shows: the
// projected EPS, the forecast high and the low price, the return; and where the page shows no
// zones, no zone's bounds but the low price and the forecast high.
QStringList printedAsShown(const QStringList &shown, const RecordingSurface &evaluation,
                           const RecordingSurface &summary)
{
    QStringList out;
    const auto expect = [&out](const QString &what, const QString &printed, const QString &figure) {
        if (printed != figure)
            out.append(u"%1 printed \"%2\", shown \"%3\""_s.arg(what, printed, figure));
    };
    const auto value = [&shown](const QString &name) { return shownText(shown, name).trimmed(); };
    expect(u"projected EPS"_s, printedAfter(evaluation, u"  X  Estimated High Earnings/Share   "_s),
           value(u"efProjEPS"_s));
    expect(u"forecast high price"_s, printedAfter(evaluation, u"     Projected High Price =      $"_s),
           value(u"efHighPrice"_s));
    expect(u"selected low price"_s, printedAfter(evaluation, u"Selected Estimated Low Price   $"_s),
           value(u"efLowPrice"_s));
    expect(u"the summary's return"_s, printedLine(summary, u"Compounded Annual Return = "_s), value(u"stReturn"_s));
    if (zonesShown(shown))
        return out;
    // Without zones the bounds given are the buy zone's bottom, the low price, and the sell zone's
    // top, the forecast high, as shown.
    const auto dollars = [&value](const QString &name) {
        return value(name).isEmpty() ? QString() : u"$"_s + value(name);
    };
    const QString bottom = dollars(u"efLowPrice"_s);
    const QString top = dollars(u"efHighPrice"_s);
    for (qsizetype i = 0; i + 3 < evaluation.texts.size(); ++i) {
        const QString &label = evaluation.texts[i].text;
        if (QRegularExpression(u"^(Lower|Center|Upper) 1/\\d = $"_s).match(label).hasMatch())
            expect(label, evaluation.texts[i + 1].text.trimmed() + u" To "_s + evaluation.texts[i + 3].text.trimmed(),
                   (label.startsWith(u"Lower") ? bottom : QString()) + u" To "_s +
                       (label.startsWith(u"Upper") ? top : QString()));
    }
    expect(u"the summary's Buy Zone"_s, printedLine(summary, u"Buy Zone ="_s),
           bottom.isEmpty() ? QString() : bottom + u" to"_s);
    expect(u"the summary's Hold Zone"_s, printedLine(summary, u"Hold Zone ="_s), QString());
    expect(u"the summary's Sell Zone"_s, printedLine(summary, u"Sell Zone ="_s),
           top.isEmpty() ? QString() : u"to  "_s + top);
    return out;
}

void typeOver(QLineEdit *field, const QString &text, Qt::Key leave)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, leave);
}

void clickPeCell(ssWindow &w, int row, int column)
{
    FormList *grid = control<FormList>(w, "ssGrid");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

} // namespace

// Whatever the user did, a save and an export store the figures the window shows and change none
// of them, the printed pages print them, and the study opens again from its file and from the
// library showing them. A study without a projected EPS shows, prints and stores no figure that
// rests on one, and one without zones prints no bound but the low price and the forecast high.
TEST_F(ShownFigures, ASaveOrAnExportStoresWhatIsShownAndChangesNothing)
{
    const study::StudyLines grower = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    ASSERT_TRUE(grower[line::SelectedLowPrice].isEmpty());
    study::StudyLines noEstimate = grower;
    noEstimate[line::EstimatedEPSGrowth].clear();
    // A projected EPS stored without the growth estimate it comes from, as another program leaves
    // it; and so beside a loss, which no projection starts from.
    study::StudyLines storedEps = noEstimate;
    storedEps[line::ProjectedEPS] = u"6.25"_s;
    study::StudyLines storedEpsAfterLoss = storedEps;
    storedEpsAfterLoss[line::AnnualEPS + study::kYears - 1] = u"-.50"_s;
    // Exported with the weighted averages in force; and with 2021's sales "NA" but the year not left out.
    study::StudyLines weighted = grower;
    weighted[line::AverageHighPE] = u"24.3"_s;
    weighted[line::AverageLowPE] = u"14.9"_s;
    weighted[line::AveragePERatio] = u"19.6"_s;
    study::StudyLines salesNA = grower;
    salesNA[line::AnnualSales + 7] = u"NA"_s;
    const struct {
        const char *edit;
        const study::StudyLines &study;
        std::function<void(ssWindow &)> make;
    } edits[] = {
        {"a projected EPS typed and left by Tab", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efProjEPS"), u"12.00"_s, Qt::Key_Tab);
         }},
        {"a projected EPS typed and entered by Return", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efProjEPS"), u"7.77"_s, Qt::Key_Return);
         }},
        {"an EPS growth estimate typed with two places", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), u"9.13"_s, Qt::Key_Return);
         }},
        {"a P/E value and then a year left out", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             clickPeCell(w, 3, worksheet::ColPeHigh);
             clickPeCell(w, 4, worksheet::ColYear);
         }},
        {"the weighted averages taken", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             choose(w, u"WeightedEPS"_s);
         }},
        {"the computed average high P/E typed back", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             auto *high = control<QLineEdit>(w, "efAveHighPE");
             typeOver(high, high->text(), Qt::Key_Tab);
         }},
        {"no EPS growth estimate, as opened", noEstimate, [](ssWindow &) {}},
        {"no EPS growth estimate, a low price typed", noEstimate,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efLowPrice"), u"60"_s, Qt::Key_Return);
         }},
        {"no EPS growth estimate, the average high P/E typed", noEstimate,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efAveHighPE"), u"30.0"_s, Qt::Key_Return);
             typeOver(control<QLineEdit>(w, "efAveHighPE"), u"31.0"_s, Qt::Key_Tab);
         }},
        {"no EPS growth estimate, a projected EPS typed, zoned and emptied", noEstimate,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efProjEPS"), u"5.00"_s, Qt::Key_Return);
             typeOver(control<QLineEdit>(w, "efLowPrice"), u"60"_s, Qt::Key_Return);
             typeOver(control<QLineEdit>(w, "efProjEPS"), QString(), Qt::Key_Tab);
         }},
        {"the EPS growth estimate emptied", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), QString(), Qt::Key_Tab);
         }},
        {"an EPS growth estimate of 9.13 typed, saved and emptied", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), u"9.13"_s, Qt::Key_Tab);
             ctrl(w, Qt::Key_S);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), QString(), Qt::Key_Tab);
         }},
        {"the projected EPS emptied", grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efProjEPS"), QString(), Qt::Key_Return);
         }},
        {"no EPS growth estimate, a projected EPS typed", noEstimate,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             typeOver(control<QLineEdit>(w, "efProjEPS"), u"5.00"_s, Qt::Key_Tab);
         }},
        {"a projected EPS stored without its growth, as opened", storedEps, [](ssWindow &) {}},
        {"a projected EPS stored without its growth after a loss, as opened", storedEpsAfterLoss, [](ssWindow &) {}},
        {"a year added", grower, [](ssWindow &w) { choose(w, u"DataAdd1Year"_s); }},
        {"opened weighted from its file", weighted,
         [&weighted](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             for (const auto &[n, name] : {std::pair{line::AverageHighPE, "stAveHighPE"},
                                           {line::AverageLowPE, "stAveLowPE"},
                                           {line::AveragePERatio, "stAvePE"}})
                 EXPECT_EQ(control<QLabel>(w, name)->text(), weighted[n]) << name;
             EXPECT_FALSE(control<QLabel>(w, "w1")->isHidden());
         }},
        {"a year added and undone, 2021's sales \"NA\"", salesNA,
         [](ssWindow &w) {
             const study::StudyLines before = w.studyLines();
             choose(w, u"DataAdd1Year"_s);
             choose(w, u"DataUndoAdd1Yr"_s);
             for (int n = 1; n <= study::kLastElement; ++n)
                 EXPECT_EQ(w.studyLines()[n], before[n]) << "line " << n;
             EXPECT_FALSE(marked(w));
         }},
    };
    for (int n = 0; n < int(std::size(edits)); ++n) {
        const auto &edit = edits[n];
        SCOPED_TRACE(edit.edit);
        // Each case its own ticker, so that the library's list shows each row on its own.
        study::StudyLines study = edit.study;
        const QString ticker = u"NW"_s + QChar(char16_t(u'A' + n));
        study[line::TickerSymbol] = ticker;
        const QString path = app.home.file(u"grower.ssg"_s);
        writeFile(path, study::serialise(study).toUtf8());
        auto w = openStudyWindow(path);
        edit.make(*w);
        const QString calculatedLow = control<QLineEdit>(*w, "efCalcLow")->text();
        const QStringList shown = projectionShown(*w);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const QString &t) { return t.startsWith(u"efCalcLow="_s + calculatedLow + u' '); }))
            << "the calculated low " << calculatedLow.toStdString() << " moved as the pages turned";
        EXPECT_EQ(claimedWithoutAProjection(shown), QStringList());
        EXPECT_EQ(shownText(shown, u"graph label"_s), shownText(shown, u"efProjEPS"_s).trimmed())
            << "the graph projects the EPS in use";

        // Printed, the evaluation page and the company summary print the figures shown.
        clickPageTab(*w, ssWindow::PageAnalysis);
        app.prompts.printTo.enqueue(QString());
        choose(*w, u"FilePrintBoth"_s);
        ASSERT_FALSE(app.prompts.recordings.isEmpty());
        const std::shared_ptr<RecordingSurface> evaluation = app.prompts.recordings.last();
        clickPageTab(*w, ssWindow::PageCompanyData);
        app.prompts.printTo.enqueue(QString());
        choose(*w, u"FilePrintPage"_s);
        const std::shared_ptr<RecordingSurface> summary = app.prompts.recordings.last();
        ASSERT_NE(summary, evaluation);
        EXPECT_EQ(printedAsShown(shown, *evaluation, *summary), QStringList());
        EXPECT_EQ(textsMoved(shown, projectionShown(*w)), QStringList()) << "printed";

        ctrl(*w, Qt::Key_S);
        EXPECT_EQ(textsMoved(shown, projectionShown(*w)), QStringList()) << "Save to Library";
        const study::StudyLines saved = storedRow(*w);
        EXPECT_EQ(storedAsShown(shown, saved), QStringList()) << "Save to Library";
        if (!zonesShown(shown)) {
            EXPECT_EQ(saved[line::UpDownRatio], QString()) << "no zones, no up/down ratio";
        }
        for (const auto &[column, field] : {std::pair{"HighPrice", u"efHighPrice"_s}, {"LowPrice", u"efLowPrice"_s}}) {
            EXPECT_EQ(rowsOf(App->libraryDb(),
                             u"SELECT %1 FROM Stocks WHERE ID="_s.arg(QLatin1String(column)) + w->stockRowId())
                          .value(0),
                      shownText(shown, field))
                << "the library's " << column;
        }
        // The review and the comparison read the row the save stored.
        const review::Row reviewed = review::reviewRow(saved);
        EXPECT_EQ(reviewed.cell(review::HighPrice).trimmed().toString(), shownText(shown, u"efHighPrice"_s).trimmed())
            << "the review's high price";
        QString annualReturn = shownText(shown, u"stReturn"_s).trimmed();
        EXPECT_EQ(comparison::studyColumn(saved).cells[33], annualReturn) << "the comparison's total return";
        annualReturn.chop(annualReturn.endsWith(u'%') ? 1 : 0);
        EXPECT_EQ(reviewed.cell(review::Return).trimmed().toString(), annualReturn) << "the review's return";
        exportAs(*w, u"grower.ssg"_s);
        EXPECT_EQ(textsMoved(shown, projectionShown(*w)), QStringList()) << "Export";
        const study::StudyLines exported = linesOf(study::decodeText(readFile(path)));
        EXPECT_EQ(storedAsShown(shown, exported), QStringList()) << "Export";
        w.reset();

        // Opened again, the figures are those exported; a figure typed over shows black, as a
        // study opened has no figure typed since.
        const auto figures = [](QStringList texts) {
            static const QRegularExpression colour(u" #[0-9a-f]{6}$"_s);
            for (QString &text : texts)
                text.remove(colour);
            return texts;
        };
        auto reopened = openStudyWindow(path);
        EXPECT_EQ(textsMoved(figures(shown), figures(projectionShown(*reopened))), QStringList()) << "reopened";
        reopened.reset();

        // Opened from the library's list, the study shows what it stored, and stores it again.
        window->show();
        doubleClick(libraryForm::stockList(window), ticker);
        ASSERT_EQ(studyWindows().size(), 1) << "no window opened from the library";
        ssWindow &fromLibrary = *studyWindows().constFirst();
        QApplication::setActiveWindow(&fromLibrary);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fromLibrary));
        EXPECT_EQ(textsMoved(figures(shown), figures(projectionShown(fromLibrary))), QStringList())
            << "opened from the library";
        ctrl(fromLibrary, Qt::Key_S);
        const study::StudyLines again = storedRow(fromLibrary);
        QStringList moved;
        for (int k = 1; k <= study::kLastElement; ++k) {
            if (again[k] != saved[k])
                moved.append(u"line %1: %2 -> %3"_s.arg(k).arg(saved[k], again[k]));
        }
        EXPECT_EQ(moved, QStringList()) << "saved again from the library";
        closeStudyWindowsUnsaved();
    }
}

// An average a save stored as the computed one follows the figures when they change, in black, as
// in a study never saved; only one stored other than the computed average is the user's own.
TEST_F(ShownFigures, AStoredComputedAverageFollowsTheFigures)
{
    const QString path = app.home.file(u"grower.ssg"_s);
    writeFile(path, readFile(sample(u"steady-grower.ssg"_s)));
    const auto changeHighPrice = [](ssWindow &w) {
        clickPageTab(w, ssWindow::PageCompanyData);
        FormList *annual = control<FormList>(w, "lbAnnualData");
        typeCells(annual, study::kYears - 1, 1, Qt::Key_Return, 1, [](int, int) { return u"140"_s; });
        clickPageTab(w, ssWindow::PageAnalysis);
        return projectionShown(w);
    };
    auto never = openStudyWindow(path);
    const QStringList followed = changeHighPrice(*never);
    never.reset();

    for (const char *save : {"Export", "Save to Library"}) {
        SCOPED_TRACE(save);
        auto w = openStudyWindow(path);
        clickPageTab(*w, ssWindow::PageAnalysis);
        study::StudyLines stored;
        if (QLatin1String(save) == "Export") {
            stored = linesOf(study::decodeText(readFile(exportAs(*w, u"saved.ssg"_s))));
            w.reset();
            w = openStudyWindow(app.home.file(u"saved.ssg"_s));
        } else {
            ctrl(*w, Qt::Key_S);
            stored = storedRow(*w);
            w.reset();
            w = std::make_unique<ssWindow>(study::serialise(stored));
            w->show();
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        ASSERT_FALSE(stored[line::AverageHighPE].isEmpty());
        EXPECT_EQ(textsMoved(followed, changeHighPrice(*w)), QStringList());
    }

    // Stored other than the computed average, it is the user's: it stays, red.
    study::StudyLines own = linesOf(study::decodeText(readFile(path)));
    own[line::AverageHighPE] = u"21.0"_s;
    writeFile(path, study::serialise(own).toUtf8());
    auto w = openStudyWindow(path);
    const QStringList kept = changeHighPrice(*w);
    EXPECT_TRUE(kept.contains(u"efAveHighPE=21.0 #ff0000"_s)) << kept.join(u'\n').toStdString();
}

// While a figure is typed nothing follows it; Return, Enter or leaving the field enters it.
TEST_F(ShownFigures, SectionsFourAndFiveFollowAFigureOnlyOnceItIsEntered)
{
    const struct {
        const char *field;
        QString typed;
    } fields[] = {{"efProjEPS", u"9"_s}, {"efLowPrice", u"6"_s}, {"efAveLowPE", u"9"_s}, {"efLowEPS", u"2"_s}};
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
        clickPageTab(*w, ssWindow::PageAnalysis);
        const study::StudyLines before = w->studyLines();
        const auto worksheet = [&w] {
            QStringList out;
            for (const char *name : {"efHighPrice", "efCalcLow"})
                out.append(control<QLineEdit>(*w, name)->text());
            for (const char *name : {"stBuyZone", "stUpDown", "stReturn"})
                out.append(control<QLabel>(*w, name)->text());
            return out;
        };
        const QStringList shown = worksheet();
        auto *field = control<QLineEdit>(*w, f.field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, f.typed);
        EXPECT_EQ(worksheet(), shown) << "while typed";
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_NE(worksheet(), shown) << "entered";
        EXPECT_NE(w->studyLines(), before) << "entered";
    }
}

// An emptied low price is no low price: nothing is zoned, as before one was chosen, and nothing
// is stored for it.
TEST_F(ShownFigures, AnEmptiedLowPriceLeavesNoZones)
{
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
        clickPageTab(*w, ssWindow::PageAnalysis);
        auto *low = control<QLineEdit>(*w, "efLowPrice");
        typeOver(low, u"20"_s, Qt::Key_Return);
        ASSERT_NE(control<QLabel>(*w, "stBuyZone")->text(), control<QLabel>(*w, "stBuyZone")->property("formText"));
        typeOver(low, QString(), leave);
        EXPECT_EQ(low->text(), QString());
        EXPECT_EQ(w->studyLines()[line::SelectedLowPrice], QString());
        for (const char *name : {"stBuyZone", "stHoldZone", "stLowPrice"})
            EXPECT_EQ(control<QLabel>(*w, name)->text(), control<QLabel>(*w, name)->property("formText").toString())
                << name;
        // The sell zone keeps the one bound given, the forecast high.
        EXPECT_EQ(control<QLabel>(*w, "stSellZone")->text(),
                  control<QLabel>(*w, "stSellZone")->property("formText").toString() + u" to $"_s +
                      control<QLineEdit>(*w, "efHighPrice")->text());
        ctrl(*w, Qt::Key_S);
        EXPECT_EQ(storedRow(*w)[line::SelectedLowPrice], QString());
        EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT LowPrice FROM Stocks WHERE ID="_s + w->stockRowId()).value(0),
                  QString());
    }
}

// Each average P/E keeps one colour whatever the path: opened, saved, exported, the pages turned
// and opened again.
TEST_F(ShownFigures, TheAveragesKeepTheirColoursOnEveryPath)
{
    for (const QString &name : {u"steady-grower.ssg"_s, u"cyclical-with-loss.ssg"_s, u"young-no-dividend.ssg"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = app.home.file(name);
        writeFile(path, readFile(sample(name)));
        const auto colours = [](ssWindow &w) {
            clickPageTab(w, ssWindow::PageAnalysis);
            QStringList out;
            for (const char *field : {"efAveHighPE", "efAveLowPE"})
                out.append(QLatin1String(field) + u'=' +
                           control<QLineEdit>(w, field)->palette().color(QPalette::Text).name());
            return out;
        };
        auto w = openStudyWindow(path);
        const QStringList opened = colours(*w);
        ctrl(*w, Qt::Key_S);
        EXPECT_EQ(colours(*w), opened) << "Save to Library";
        exportAs(*w, name);
        EXPECT_EQ(colours(*w), opened) << "Export";
        clickPageTab(*w, ssWindow::PageGraph);
        EXPECT_EQ(colours(*w), opened) << "the pages turned";
        w.reset();
        auto reopened = openStudyWindow(path);
        EXPECT_EQ(colours(*reopened), opened) << "opened again";
    }
}

// Averages the user typed stay through a refill of the grids from the lines, as a retyped fiscal
// year end gives, and the forecast keeps reading them.
TEST_F(ShownFigures, TypedAveragesStayThroughARetypedFiscalYear)
{
    for (const bool weighted : {false, true}) {
        SCOPED_TRACE(weighted ? "weighted" : "plain");
        auto w = openStudyWindow(sample(u"steady-grower.ssg"_s));
        clickPageTab(*w, ssWindow::PageAnalysis);
        if (weighted)
            choose(*w, u"WeightedEPS"_s);
        typeOver(control<QLineEdit>(*w, "efAveHighPE"), u"30.0"_s);
        typeOver(control<QLineEdit>(*w, "efAveLowPE"), u"12.0"_s);
        const QStringList typed = projectionShown(*w);
        ASSERT_TRUE(typed.contains(u"efAveHighPE=30.0 #ff0000"_s)) << typed.join(u'\n').toStdString();

        clickPageTab(*w, ssWindow::PageCompanyData);
        auto *fiscalYear = control<QLineEdit>(*w, "efFiscalYear");
        typeOver(fiscalYear, fiscalYear->text());
        clickPageTab(*w, ssWindow::PageAnalysis);
        // The ratio of the averages is section 3's own, which a refill works out unweighted.
        const auto inUse = [](QStringList shown) {
            shown.removeIf([](const QString &t) { return t.startsWith(u"stAvePE="); });
            return shown;
        };
        EXPECT_EQ(textsMoved(inUse(typed), inUse(projectionShown(*w))), QStringList());
        EXPECT_EQ(w->studyLines()[line::AverageHighPE], u"30.0"_s);
    }
}

// A study stored with the weighted averages in force opens with them, from its file and from the
// library: the page shows the averages and the average P/E stored, with their "(w)", the forecast
// reads them and the menu offers the standard weights; a save stores them again.
TEST_F(ShownFigures, AStudyStoredWeightedOpensWeighted)
{
    const QString sampled = sample(u"steady-grower.ssg"_s);
    auto w = openStudyWindow(sampled);
    clickPageTab(*w, ssWindow::PageAnalysis);
    choose(*w, u"WeightedEPS"_s);
    const QStringList weighted = sectionsShown(*w);
    const QString path = exportAs(*w, u"weighted.ssg"_s);
    const study::StudyLines exported = linesOf(study::decodeText(readFile(path)));
    ASSERT_NE(exported[line::AveragePERatio], linesOf(study::decodeText(readFile(sampled)))[line::AveragePERatio]);
    ctrl(*w, Qt::Key_S);
    ASSERT_FALSE(w->stockRowId().isEmpty());
    w.reset();

    const auto opensWeighted = [&](ssWindow &opened, const std::function<study::StudyLines()> &store) {
        clickPageTab(opened, ssWindow::PageAnalysis);
        EXPECT_EQ(textsMoved(weighted, sectionsShown(opened)), QStringList());
        EXPECT_FALSE(control<QLabel>(opened, "w1")->isHidden());
        EXPECT_EQ(control<QLineEdit>(opened, "efAveHighPE")->palette().color(QPalette::Text), QColor(Qt::red));
        MenuBar::of(&opened)->prepare();
        EXPECT_EQ(MenuBar::of(&opened)->item(u"WeightedEPS"_s)->text(), u"Standard EPS Weights"_s);
        EXPECT_FALSE(marked(opened));
        const study::StudyLines stored = store();
        for (const int n : {line::AverageHighPE, line::AverageLowPE, line::AveragePERatio, line::ProjectedHighPrice})
            EXPECT_EQ(stored[n], exported[n]) << "line " << n;
    };
    {
        SCOPED_TRACE("File > Open");
        auto other = openStudyWindow(sample(u"young-no-dividend.ssg"_s));
        app.prompts.files.enqueue(path);
        ctrl(*other, Qt::Key_O);
        opensWeighted(*other, [&] { return linesOf(study::decodeText(readFile(exportAs(*other, u"again.ssg"_s)))); });
    }
    {
        SCOPED_TRACE("the library");
        window->show();
        doubleClick(libraryForm::stockList(window), exported[line::TickerSymbol]);
        ASSERT_EQ(studyWindows().size(), 1) << "no window opened from the library";
        ssWindow &fromLibrary = *studyWindows().constFirst();
        QApplication::setActiveWindow(&fromLibrary);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fromLibrary));
        opensWeighted(fromLibrary, [&] {
            ctrl(fromLibrary, Qt::Key_S);
            return storedRow(fromLibrary);
        });
    }
}

namespace {

// The texts the evaluation page prints on the line of `label`, right of it, without blanks.
QStringList printedBeside(const RecordingSurface &printed, const QString &label)
{
    QStringList out;
    for (const RecordingSurface::Text &at : printed.texts) {
        if (at.text != label)
            continue;
        for (const RecordingSurface::Text &t : printed.texts) {
            if (t.page == at.page && t.y == at.y && t.x > at.x && !t.text.trimmed().isEmpty())
                out.append(t.text.trimmed());
        }
    }
    return out;
}

} // namespace

// Nothing is worked out from a last year without figures, left out as "NA" or with a loss, from a
// single year or without an EPS growth estimate: the figures that would rest on one are neither shown nor printed, nor
// stored, nor there to choose as the low price; the figures that do not rest on one stay.
TEST_F(ShownFigures, NoFigureFromAnEmptyYearASingleYearOrNoGrowthEstimate)
{
    const study::StudyLines grower = linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s))));
    ASSERT_FALSE(grower[line::FiftyTwoWeekHigh].isEmpty());
    // The last year left out as "NA", as a data service marks a year it has no figures for.
    study::StudyLines lastYearNA = grower;
    lastYearNA[line::AnnualEPS + study::kYears - 1] = u"NA"_s;
    lastYearNA[line::YearExcludedFlag + study::kYears - 1] = u"1"_s;
    study::StudyLines nameOnly;
    nameOnly[line::StudyCompanyName] = u"One Year Co"_s;
    // One year typed along the bottom row of the annual grid, from the fiscal year to the cash flow.
    const QStringList oneYear = {u"2023"_s, u"30"_s,  u"20"_s, u"1.5"_s, u".5"_s,
                                 u"10"_s,   u"100"_s, u"8"_s,  u"35"_s,  u"2"_s};
    enum Figure { LowEps, CalculatedLow, PriceVariant, FiveYearYield, ParYield, EpsGrowth, SalesGrowth, PreferredEps };
    const struct {
        const char *what;
        const study::StudyLines &study;
        std::function<void(ssWindow &)> make;
        std::vector<Figure> none;  // not shown, printed, stored or chosen
        std::vector<Figure> shown; // still there
    } cases[] = {
        {"the steady grower, a year added",
         grower,
         [](ssWindow &w) { choose(w, u"DataAdd1Year"_s); },
         {LowEps, CalculatedLow, FiveYearYield, ParYield, PreferredEps},
         {PriceVariant, EpsGrowth, SalesGrowth}},
        {"a study of one year typed into the bottom row",
         nameOnly,
         [&oneYear](ssWindow &w) {
             typeCells(control<FormList>(w, "lbAnnualData"), study::kYears - 1, 0, Qt::Key_Tab, int(oneYear.size()),
                       [&oneYear](int, int column) { return oneYear.value(column); });
         },
         {PriceVariant, FiveYearYield, ParYield, EpsGrowth, SalesGrowth},
         {LowEps, CalculatedLow}},
        {"the steady grower, its last year \"NA\"",
         lastYearNA,
         [](ssWindow &) {},
         {LowEps, CalculatedLow},
         {PriceVariant, FiveYearYield, ParYield, EpsGrowth, SalesGrowth}},
        {"the steady grower, a loss in its last year",
         grower,
         [](ssWindow &w) {
             typeCells(control<FormList>(w, "lbAnnualData"), study::kYears - 1, 3, Qt::Key_Tab, 1,
                       [](int, int) { return u"-0.40"_s; });
         },
         {CalculatedLow, FiveYearYield, ParYield},
         {LowEps, PriceVariant, EpsGrowth, SalesGrowth}},
        {"the steady grower, its EPS growth estimate emptied",
         grower,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             typeOver(control<QLineEdit>(w, "EstEPSGrowth"), QString(), Qt::Key_Tab);
         },
         {FiveYearYield, ParYield},
         {LowEps, CalculatedLow, PriceVariant, EpsGrowth, SalesGrowth, PreferredEps}},
    };
    for (int n = 0; n < int(std::size(cases)); ++n) {
        const auto &c = cases[n];
        SCOPED_TRACE(c.what);
        study::StudyLines study = c.study;
        const QString ticker = u"NF"_s + QChar(char16_t(u'A' + n));
        study[line::TickerSymbol] = ticker;
        const QString path = app.home.file(u"study.ssg"_s);
        writeFile(path, study::serialise(study).toUtf8());
        auto w = openStudyWindow(path);
        c.make(*w);

        clickPageTab(*w, ssWindow::PageGraph);
        const QString epsGrowth = control<QLabel>(*w, "HistoricalEPS")->text();
        const QString salesGrowth = control<QLabel>(*w, "HistoricalSales")->text();
        const QLabel *preferred = control<QLabel>(*w, "stpreferred");
        const QString preferredEps = preferred->isHidden() ? QString() : preferred->text();
        clickPageTab(*w, ssWindow::PageAnalysis);
        const auto field = [&w](const char *name) { return control<QLineEdit>(*w, name)->text().trimmed(); };
        const auto label = [&w](const char *name) { return control<QLabel>(*w, name)->text(); };
        const QString shownLowEps = field("efLowEPS");
        const QString shownLow = field("efCalcLow");
        app.prompts.printTo.enqueue(QString());
        ctrl(*w, Qt::Key_B);
        ASSERT_FALSE(app.prompts.recordings.isEmpty());
        const RecordingSurface &printed = *app.prompts.recordings.last();
        QStringList fiveYearPrinted;
        for (const RecordingSurface::Text &t : printed.texts) {
            if (t.text.contains(u"5 Yr. Yield ="_s))
                fiveYearPrinted.append(t.text);
        }

        // (a) chosen as the low price, then the study saved into the library.
        QTest::mouseClick(w->RadioButton1(1), Qt::LeftButton);
        const QString chosenLow = field("efLowPrice");
        ctrl(*w, Qt::Key_S);
        const study::StudyLines saved = storedRow(*w);
        const QString libraryLow =
            rowsOf(App->libraryDb(), u"SELECT LowPrice FROM Stocks WHERE ID="_s + w->stockRowId()).value(0);
        const comparison::StudyColumn compared = comparison::studyColumn(saved);

        // Each figure where the page shows it, the evaluation page prints it and the study stores
        // it, each place named.
        using Places = QList<std::pair<const char *, QString>>;
        const auto where = [&](Figure f) -> Places {
            switch (f) {
            case LowEps:
                return {{"shown", shownLowEps},
                        {"printed", printedAfter(printed, u"    X    Estimated Low Earnings/Share    "_s)}};
            case CalculatedLow:
                return {{"shown", shownLow},
                        {"printed", printedAfter(printed, u"   =        $"_s)},
                        {"line 145", saved[line::CalculatedLowPrice]},
                        {"(a) chosen", chosenLow},
                        {"line 110", saved[line::SelectedLowPrice]},
                        {"the library's LowPrice", libraryLow}};
            case PriceVariant:
                return {{"shown", field("efPriceVariant")},
                        {"printed", printedLine(printed, u"(e) Price Variant ="_s)}};
            case FiveYearYield:
                return {{"shown", label("st5YrYield")}, {"printed", fiveYearPrinted.join(u'|')}};
            case ParYield:
                return {{"shown", label("stAveYield")},
                        {"printed", printedBeside(printed, u"Average Yield"_s).join(u'|')}};
            case EpsGrowth:
                return {{"shown", epsGrowth.contains(u'=') ? epsGrowth : QString()},
                        {"line 131", saved[line::HistoricalEPSGrowth]},
                        {"line 357", saved[line::EPSGrowthRSquared]},
                        {"the comparison's row (3)", compared.cells[4].trimmed()}};
            case SalesGrowth:
                return {{"shown", salesGrowth.contains(u'=') ? salesGrowth : QString()},
                        {"line 143", saved[line::HistoricalSalesGrowth]},
                        {"line 365", saved[line::SalesGrowthRSquared]},
                        {"the comparison's row (1)", compared.cells[2].trimmed()}};
            case PreferredEps:
                return {{"shown", preferredEps}};
            }
            return {};
        };
        static const char *const names[] = {"low EPS",
                                            "calculated low price",
                                            "price variant",
                                            "five-year yield",
                                            "P.A.R. average yield",
                                            "historical EPS growth",
                                            "historical sales growth",
                                            "preferred procedure EPS"};
        for (const Figure f : c.none) {
            for (const auto &[place, text] : where(f))
                EXPECT_EQ(text, QString()) << names[f] << ", " << place;
        }
        // Shown and printed still.
        for (const Figure f : c.shown) {
            for (const auto &[place, text] : where(f).mid(0, 2))
                EXPECT_NE(text, QString()) << names[f] << ", " << place;
        }
        closeStudyWindowsUnsaved();
    }
}

namespace {

// The steady grower four times in the portfolio "Zoned", each under its own ticker and name: the
// third as a study stored by an earlier program with the forecast high of a projected loss, a low
// price of 0, and the ratio and the return it gave beside them, in its lines and its row.
struct ProjectedLoss : ShownFigures {
    static inline const QStringList kTickers = {u"LOSA"_s, u"LOSB"_s, u"LOSC"_s, u"GAIN"_s};
    static constexpr int kStored = 2;

    static study::StudyLines grower() { return linesOf(study::decodeText(readFile(sample(u"steady-grower.ssg"_s)))); }

    // What an earlier program stored of a projected EPS of -0.64 and a low price of 0.
    static study::StudyLines storedLoss()
    {
        study::StudyLines lines = grower();
        for (const auto &[n, text] : {std::pair{line::ProjectedEPS, u"-0.64"_s},
                                      {line::ProjectedEPSShown, u"-0.64"_s},
                                      {line::ProjectedHighPrice, u"-15.7"_s},
                                      {line::SelectedLowPrice, u"0"_s},
                                      {line::UpDownRatio, u"-2.2"_s},
                                      {line::ProjectedAnnualReturn, u"NMF"_s}})
            lines[n] = text;
        return lines;
    }

    void SetUp() override
    {
        writeLibrary([](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery insert(db);
            insert.prepare(u"INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, "
                           "LowPrice) VALUES (?,?,?,?,?,?,?,?,?)"_s);
            for (int i = 0; i < int(kTickers.size()); ++i) {
                study::StudyLines lines = i == kStored ? storedLoss() : grower();
                lines[line::TickerSymbol] = kTickers[i];
                lines[line::StudyCompanyName] = u"Study "_s + kTickers[i];
                const bool stored = i == kStored;
                for (const QVariant &value :
                     QVariantList{i + 1, kTickers[i], lines[line::StudyCompanyName], lines[line::DataDate],
                                  lines[line::CurrentPrice], lines[line::DataDate], study::serialise(lines),
                                  stored ? u"-15.7"_s : QString(), stored ? u"0"_s : QString()})
                    insert.addBindValue(value);
                ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
            }
            execAll(db, {u"INSERT INTO PortfolioList VALUES (5, 'Zoned', '1,2,3,4,')"_s});
        });
        start(false);
        ASSERT_TRUE(App->libraryDb().isOpen());
    }

    void TearDown() override
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if ((qobject_cast<CARwindow *>(top) || qobject_cast<PARwindow *>(top)) && top->isVisible())
                top->close();
        }
        QApplication::processEvents();
        ShownFigures::TearDown();
    }

    // The study of that ticker opened from the library's list, as the user opens it.
    ssWindow *openFromLibrary(const QString &ticker)
    {
        window->show();
        doubleClick(libraryForm::stockList(window), ticker);
        if (studyWindows().size() != 1) {
            ADD_FAILURE() << "no window opened from the library for " << ticker.toStdString();
            return nullptr;
        }
        ssWindow *w = studyWindows().constFirst();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // The projected EPS typed over on the Analysis page and left by Tab, then (b), the average of
    // the low prices, chosen.
    static void typeProjectedEps(ssWindow &w, const QString &eps)
    {
        clickPageTab(w, ssWindow::PageAnalysis);
        typeOver(control<QLineEdit>(w, "efProjEPS"), eps, Qt::Key_Tab);
        QTest::mouseClick(w.RadioButton1(2), Qt::LeftButton);
    }

    // A toolbar item of the library window pressed; the window of that kind it opened.
    template <class Window>
    Window *pressForWindow(const QString &item)
    {
        QList<QWidget *> before;
        for (QWidget *top : QApplication::topLevelWidgets())
            before.append(top);
        window->show();
        pressLibraryToolbar(item);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *opened = qobject_cast<Window *>(top); opened && opened->isVisible() && !before.contains(top))
                return opened;
        }
        ADD_FAILURE() << "no window from " << item.toStdString();
        return nullptr;
    }
};

// Where a label shows the form's own text, as before anything is worked out.
bool showsItsForm(const QLabel *label)
{
    return label->text() == label->property("formText").toString();
}

} // namespace

// A projected EPS not above 0 gives no forecast high price, and a high or low price stored at or
// below 0 is none: no zones, up/down ratio, appreciation or return rest on one, on the Analysis
// page, the printed evaluation page and summary, or in what a save stores.
TEST_F(ProjectedLoss, NoPriceFromAProjectedLossOrAStoredPriceNotAboveZero)
{
    // Study files as an earlier program stored them, opened as the file manager opens them.
    const auto storedFile = [this](const QString &name, const study::StudyLines &lines) {
        const QString path = app.home.file(u"Documents/"_s + name + u".ssg"_s);
        writeFile(path, study::serialise(lines).toUtf8());
        return [path] {
            QFileOpenEvent opened(path);
            QCoreApplication::sendEvent(App, &opened);
            ssWindow *w = studyWindows().value(0);
            if (w) {
                QApplication::setActiveWindow(w);
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            }
            return w;
        };
    };
    study::StudyLines lowOf0 = storedLoss();
    lowOf0[line::TickerSymbol] = u"LOSF"_s;
    // Without a growth estimate the projected EPS stored is the one in use.
    study::StudyLines lowBelow0 = storedLoss();
    lowBelow0[line::TickerSymbol] = u"LOSG"_s;
    lowBelow0[line::EstimatedEPSGrowth].clear();
    lowBelow0[line::SelectedLowPrice] = u"-6.0"_s;
    const struct {
        const char *what;
        std::function<ssWindow *()> open;
        std::function<void(ssWindow &)> make;
        bool highPrice, lowPrice; // a forecast high price, a low price shown
    } cases[] = {
        {"a projected EPS of -0.64 typed, (b) chosen", [this] { return openFromLibrary(u"LOSA"_s); },
         [](ssWindow &w) { typeProjectedEps(w, u"-0.64"_s); }, false, true},
        {"a projected EPS of 0 typed, (b) chosen", [this] { return openFromLibrary(u"LOSB"_s); },
         [](ssWindow &w) { typeProjectedEps(w, u"0"_s); }, false, true},
        // The window works out the high price anew from the graph's projection; the low price of 0
        // is none.
        {"a study file storing a high price of -15.7 and a low price of 0", storedFile(u"low-of-0"_s, lowOf0),
         [](ssWindow &) {}, true, false},
        {"a study file storing a projected EPS of -0.64, its high price and a low price below 0",
         storedFile(u"low-below-0"_s, lowBelow0), [](ssWindow &) {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ssWindow *w = c.open();
        ASSERT_TRUE(w);
        c.make(*w);
        clickPageTab(*w, ssWindow::PageAnalysis);
        const QStringList shown = projectionShown(*w);
        const auto field = [w](const char *name) { return control<QLineEdit>(*w, name)->text().trimmed(); };
        const auto label = [w](const char *name) { return control<QLabel>(*w, name); };

        // Every price shown is above 0; nothing is zoned without both.
        const QString high = field("efHighPrice");
        const QString low = field("efLowPrice");
        EXPECT_EQ(!high.isEmpty(), c.highPrice) << high.toStdString();
        EXPECT_EQ(!low.isEmpty(), c.lowPrice) << low.toStdString();
        for (const QString &price : {high, low})
            EXPECT_TRUE(price.isEmpty() || text::toNumber(price) > 0) << price.toStdString();
        EXPECT_FALSE(zonesShown(shown)) << shownText(shown, u"stBuyZone"_s).toStdString();
        for (const char *name : {"stzoning", "stHoldZone", "stUpDown", "stRecommendation"})
            EXPECT_TRUE(showsItsForm(label(name))) << name << ": " << label(name)->text().toStdString();
        EXPECT_EQ(label("stSellZone")->text(), worksheet::unzonedSellZoneText(high));
        EXPECT_EQ(label("stBuyZone")->text(), worksheet::unzonedBuyZoneText(low));
        if (!c.highPrice) {
            for (const char *name : {"stAveYield1", "stAppreciation", "stReturn", "stAveReturn", "stPAR"})
                EXPECT_EQ(label(name)->text(), QString()) << name;
            for (const char *name : {"stPriceTarget", "stAveTotReturn"})
                EXPECT_FALSE(label(name)->text().contains(u'%')) << name << ": " << label(name)->text().toStdString();
        }

        // Printed, the evaluation page and the summary print what the page shows, and no ratio.
        app.prompts.printTo.enqueue(QString());
        choose(*w, u"FilePrintBoth"_s);
        ASSERT_FALSE(app.prompts.recordings.isEmpty());
        const std::shared_ptr<RecordingSurface> evaluation = app.prompts.recordings.last();
        clickPageTab(*w, ssWindow::PageCompanyData);
        app.prompts.printTo.enqueue(QString());
        choose(*w, u"FilePrintPage"_s);
        const std::shared_ptr<RecordingSurface> summary = app.prompts.recordings.last();
        ASSERT_NE(summary, evaluation);
        EXPECT_EQ(printedAsShown(shown, *evaluation, *summary), QStringList());
        EXPECT_FALSE(evaluation->find(u" to 1"_s)) << "an up/down ratio printed";
        if (!c.highPrice) {
            for (const QString &row : {u"Annual Appreciation"_s, u"Compounded Annual Return"_s})
                EXPECT_EQ(printedBeside(*evaluation, row), QStringList()) << row.toStdString();
        }

        // Saved into the library: the lines and the row's prices store no price at or below 0, nor
        // what would rest on one.
        ctrl(*w, Qt::Key_S);
        ASSERT_FALSE(w->stockRowId().isEmpty());
        const study::StudyLines saved = storedRow(*w);
        EXPECT_EQ(storedAsShown(shown, saved), QStringList());
        EXPECT_EQ(saved[line::SelectedLowPrice], low);
        EXPECT_EQ(saved[line::UpDownRatio], QString());
        EXPECT_EQ(rowsOf(App->libraryDb(), u"SELECT HighPrice, LowPrice FROM Stocks WHERE ID="_s + w->stockRowId()),
                  QStringList(high + u'|' + low))
            << "the library's high and low prices";
        if (!c.highPrice) {
            EXPECT_EQ(saved[line::ProjectedHighPrice], QString());
            EXPECT_EQ(saved[line::ProjectedAnnualReturn], QString());
        }
        closeStudyWindowsUnsaved();
    }
}

// The lists, the portfolio's averages, the comparison and the review read a stored study: a
// forecast high from a projected loss, typed and saved or stored by an earlier program, gives
// them no zones, ratio or return to show, average or mark; a return of "NMF" none either.
TEST_F(ProjectedLoss, AStoredPriceNotAboveZeroIsNoneInTheListsComparisonAndReview)
{
    for (const auto &[ticker, eps] : {std::pair{u"LOSA"_s, u"-0.64"_s}, {u"LOSB"_s, u"0"_s}, {u"GAIN"_s, QString()}}) {
        ssWindow *w = openFromLibrary(ticker);
        ASSERT_TRUE(w);
        if (eps.isEmpty()) {
            clickPageTab(*w, ssWindow::PageAnalysis);
            QTest::mouseClick(w->RadioButton1(2), Qt::LeftButton);
        } else {
            typeProjectedEps(*w, eps);
        }
        ctrl(*w, Qt::Key_S);
        closeStudyWindowsUnsaved();
    }

    window->show();
    selectSource(u"Zoned"_s);
    StockList *list = stockList();
    ASSERT_EQ(column(list, StockList::Ticker).size(), kTickers.size());
    const StockListRow gain = rowOf(list, u"GAIN"_s);
    ASSERT_TRUE(gain);
    const QString gainUpDown = gain.text(StockList::UpDown);
    const QString gainReturn = gain.text(StockList::ProjReturn);
    ASSERT_GT(text::toNumber(gainUpDown), 0);
    ASSERT_GT(text::toNumber(gainReturn), 0);
    const QStringList losses = {u"LOSA"_s, u"LOSB"_s, u"LOSC"_s};
    for (const QString &ticker : losses) {
        const StockListRow row = rowOf(list, ticker);
        ASSERT_TRUE(row) << ticker.toStdString();
        EXPECT_EQ(row.text(StockList::UpDown), QString()) << ticker.toStdString();
        EXPECT_EQ(row.text(StockList::ProjReturn), QString()) << ticker.toStdString();
    }
    // The averages are those of the one study that gives the figures.
    EXPECT_TRUE(portfolioTotal()->text().startsWith(u"AVG: Up/Down:"_s +
                                                    text::format(text::toNumber(gainUpDown), u"-#.0") + u"   Rtn:"_s +
                                                    text::format(text::toNumber(gainReturn), u"-#.0") + u"%   EPS:"_s))
        << portfolioTotal()->text().toStdString();

    // The comparison of all four: no zones, zone of the price, ratio or return for the losses, and
    // the marks of the ratio and the return the other study's.
    for (const QString &ticker : kTickers)
        tick(list, ticker);
    CARwindow *car = pressForWindow<CARwindow>(u"CAR"_s);
    ASSERT_TRUE(car);
    FormList *table = control<FormList>(car, "lbCAR");
    QStringList compared;
    for (int c = 1; c <= comparison::kStudies; ++c) {
        const QString ticker = table->horizontalHeaderItem(c)->text().trimmed();
        if (ticker.isEmpty())
            continue;
        compared.append(ticker);
        SCOPED_TRACE(ticker.toStdString());
        const bool loss = losses.contains(ticker);
        for (const int row : {26, 27, 28, 30, 31, 33}) {
            EXPECT_EQ(table->cell(row, c).isEmpty(), loss)
                << "row " << row << ": " << table->cell(row, c).toStdString();
            if (row == 31 || row == 33) {
                EXPECT_EQ(table->cellTag(row, c).toBool(), !loss) << "row " << row;
            }
        }
    }
    EXPECT_EQ(compared.size(), kTickers.size());

    // The review of the same four: no high or low price, ratio or return for the losses, whose
    // rows count as incomplete.
    PARwindow *review = pressForWindow<PARwindow>(u"PAR"_s);
    ASSERT_TRUE(review);
    ASSERT_EQ(review->rows().size(), kTickers.size());
    for (const review::Row &row : review->rows()) {
        const QString name = row.cell(review::Name).toString();
        SCOPED_TRACE(name.toStdString());
        const bool loss = !name.endsWith(u"GAIN"_s);
        for (const int column : {int(review::HighPrice), int(review::UpDown), int(review::Return)})
            EXPECT_EQ(row.cell(column).trimmed().isEmpty(), loss) << "column " << column;
        EXPECT_EQ(review::isComplete(row), !loss);
        // The low price of 0 stored is none; (b) chosen is one.
        EXPECT_EQ(row.cell(review::LowPrice).trimmed().isEmpty(), name.endsWith(u"LOSC"_s));
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}
