// The "*" in the title comes with every change that is not saved, and closing asks while there is
// one: a choice on the Graph page or a menu, a field typed, and what an export leaves the library
// row lacking. What changes nothing stored leaves the study unmarked. Driven through the window's
// own events.
#include "study_window/ssWindow.h"

#include "AppState.h"
#include "Controls.h"
#include "KeyPresses.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

const QString kSaveQuestion = u"Do you want to save changes to the Library?"_s;

study::StudyLines linesOf(const QString &text)
{
    study::StudyLines lines;
    study::splitText(text, lines);
    return lines;
}

struct ChangeMarks : LibraryWindowFixture {
    void SetUp() override
    {
        start(false);
        ASSERT_TRUE(App->libraryDb().isOpen());
    }
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // A key with Ctrl where the focus is, as the user presses it.
    static void ctrl(ssWindow &w, Qt::Key key)
    {
        pressCtrlLetter(QApplication::focusWidget() ? QApplication::focusWidget() : &w, key);
    }

    static bool marked(const ssWindow &w) { return w.windowTitle().startsWith(u'*'); }

    // A study opened from its file and saved to the library with Ctrl+S.
    std::unique_ptr<ssWindow> openSaved(const QString &path)
    {
        auto w = openStudyWindow(path);
        ctrl(*w, Qt::Key_S);
        EXPECT_FALSE(w->stockRowId().isEmpty()) << "saved to the library";
        EXPECT_FALSE(marked(*w));
        return w;
    }

    static QString rowColumn(const QString &id, const char *column)
    {
        return rowsOf(App->libraryDb(), u"SELECT %1 FROM Stocks WHERE ID="_s.arg(QLatin1String(column)) + id).value(0);
    }

    // The study of that ticker opened from the library window's list, as the user opens it.
    ssWindow *openFromLibrary(const QString &ticker)
    {
        window->show();
        doubleClick(libraryForm::stockList(window), ticker);
        if (studyWindows().size() != 1) {
            ADD_FAILURE() << "no window opened from the library";
            return nullptr;
        }
        ssWindow *w = studyWindows().constFirst();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Ctrl+W, answering the save question (if one comes) with `answer`; the questions asked.
    QStringList closeAnswering(ssWindow &w, QMessageBox::StandardButton answer)
    {
        app.prompts.questions.clear();
        app.prompts.answers.clear();
        app.prompts.answers.enqueue(answer);
        ctrl(w, Qt::Key_W);
        QApplication::processEvents();
        const QStringList asked = app.prompts.questions;
        app.prompts.answers.clear();
        return asked;
    }
};

// Types over a text area's text where the user clicks, keys and all.
void typeInto(QPlainTextEdit *area, const QStringList &lines)
{
    QTest::mouseClick(area->viewport(), Qt::LeftButton);
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0)
            QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, lines[n]);
    }
}

} // namespace

// A projection or a date chosen or typed changes what the library stores: the study is marked at
// once, and closing asks, and a Yes stores the choice.
TEST_F(ChangeMarks, AChoiceThatChangesWhatIsStoredMarksTheStudyAndClosingAsks)
{
    // Without an EPS growth estimate the graph projects nothing: the choice moves no figure.
    study::StudyLines noEstimate = linesOf(study::decodeText(readFile(samplePath("cyclical-with-loss.ssg"))));
    noEstimate[line::EstimatedEPSGrowth].clear();
    const QString withoutEstimate = app.home.file(u"no-estimate.ssg"_s);
    writeFile(withoutEstimate, study::serialise(noEstimate).toUtf8());
    const struct {
        const char *way;
        QString path;
        std::function<void(ssWindow &)> act;
        const char *column; // the library's column the choice goes into
        QString stored;
        QString projectedEps; // line 141 stored, where the choice moves it; none: every line as opened
        QString highPrice;
    } cases[] = {
        {"the Trend Line option clicked on the Graph page", samplePath("cyclical-with-loss.ssg"),
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             QTest::mouseClick(w.rbprojection(2), Qt::LeftButton);
         },
         "Projection", u"2"_s, u"2.87"_s, u"39.0"_s},
        {"Graph > Proj From Trend Line", samplePath("cyclical-with-loss.ssg"),
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             ASSERT_TRUE(chooseMenuItem(w, "ProjectionTrend"));
         },
         "Projection", u"2"_s, u"2.87"_s, u"39.0"_s},
        {"a Quote Date typed, then Tab", samplePath("cyclical-with-loss.ssg"),
         [](ssWindow &w) { typeOver(control<QLineEdit>(w, "efQuoteDate"), u"5/17/2024"_s); }, "PriceDate",
         u"5/17/2024"_s, u"3.68"_s, u"50.0"_s},
        {"the Trend Line option clicked where the graph projects nothing",
         withoutEstimate,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             QTest::mouseClick(w.rbprojection(2), Qt::LeftButton);
         },
         "Projection",
         u"2"_s,
         {},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        auto w = openSaved(c.path);
        const QString id = w->stockRowId();
        const study::StudyLines opened = w->studyLines();
        if (!c.projectedEps.isNull()) {
            ASSERT_EQ(opened[line::ProjectedEPS], "3.68");
            ASSERT_EQ(opened[line::ProjectedHighPrice], "50.0");
        }
        ASSERT_EQ(rowColumn(id, "Projection"), "0");
        const QString projectedEps = c.projectedEps.isNull() ? opened[line::ProjectedEPS] : c.projectedEps;
        const QString highPrice = c.highPrice.isNull() ? opened[line::ProjectedHighPrice] : c.highPrice;

        c.act(*w);
        if (c.projectedEps.isNull()) {
            EXPECT_EQ(w->studyLines(), opened);
        }
        EXPECT_EQ(w->studyLines()[line::ProjectedEPS], projectedEps);
        EXPECT_EQ(w->studyLines()[line::ProjectedHighPrice], highPrice);
        EXPECT_TRUE(marked(*w)) << w->windowTitle().toStdString();
        EXPECT_TRUE(w->hasUnsavedChanges());

        EXPECT_EQ(closeAnswering(*w, QMessageBox::Yes), QStringList{kSaveQuestion});
        EXPECT_EQ(rowColumn(id, c.column), c.stored);
        const study::StudyLines saved = linesOf(rowColumn(id, "SSG"));
        EXPECT_EQ(saved[line::ProjectedEPS], projectedEps);
        EXPECT_EQ(saved[line::ProjectedHighPrice], highPrice);
        closeStudyWindowsUnsaved();
    }
}

// What leaves every stored figure as it was leaves the study unmarked, and closing asks nothing.
TEST_F(ChangeMarks, WhatChangesNothingStoredLeavesTheStudyUnmarked)
{
    study::StudyLines lowChosen = linesOf(study::decodeText(readFile(samplePath("cyclical-with-loss.ssg"))));
    lowChosen[line::SelectedLowPrice] = u"20.0"_s;
    const QString zoned = app.home.file(u"zoned.ssg"_s);
    writeFile(zoned, study::serialise(lowChosen).toUtf8());
    const struct {
        const char *way;
        QString path;
        std::function<void(ssWindow &)> act;
    } cases[] = {
        {"opened", samplePath("cyclical-with-loss.ssg"), [](ssWindow &) {}},
        {"the current price typed again as it is, then Tab", samplePath("cyclical-with-loss.ssg"),
         [](ssWindow &w) {
             auto *price = control<QLineEdit>(w, "efCurrentPrice");
             ASSERT_FALSE(price->text().isEmpty());
             typeOver(price, price->text());
         }},
        {"the current price typed again without its last zero, then Tab", samplePath("steady-grower.ssg"),
         [](ssWindow &w) {
             auto *price = control<QLineEdit>(w, "efCurrentPrice");
             ASSERT_TRUE(price->text().endsWith(u'0')) << price->text().toStdString();
             typeOver(price, price->text().chopped(1));
         }},
        {"Graph > Proj From Last EPS, the projection in use, after a look at the Graph page",
         samplePath("cyclical-with-loss.ssg"),
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageGraph);
             clickPageTab(w, ssWindow::PageCompanyData);
             w.rbprojection(0)->click();
         }},
        // The zones are shown and printed, not stored: the study keeps no zoning.
        {"Analysis > Use 25/50/25 Zoning, the zones shown moving", zoned,
         [](ssWindow &w) {
             clickPageTab(w, ssWindow::PageAnalysis);
             auto *buyZone = control<QLabel>(w, "stBuyZone");
             const QString thirds = buyZone->text();
             ASSERT_TRUE(thirds.contains(u" to $"_s)) << thirds.toStdString();
             ASSERT_TRUE(chooseMenuItem(w, "DataZoning"));
             EXPECT_NE(buyZone->text(), thirds);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        auto w = openStudyWindow(c.path);
        const study::StudyLines opened = w->studyLines();
        ASSERT_FALSE(marked(*w));
        c.act(*w);
        EXPECT_EQ(w->studyLines(), opened);
        EXPECT_FALSE(marked(*w)) << w->windowTitle().toStdString();
        EXPECT_FALSE(w->hasUnsavedChanges());
        EXPECT_EQ(closeAnswering(*w, QMessageBox::Cancel), QStringList());
        EXPECT_FALSE(w->isVisible()) << "closed without a question";
        closeStudyWindowsUnsaved();
    }
}

// Export writes the study file, which has no place for the library row's own columns, and leaves
// the row as it was: while the study belongs to a row that lacks something typed, the study stays
// marked, closing asks, and a Yes stores it in the row, where opening it again finds it. A study in
// no row is saved by the export of what the file holds whole.
TEST_F(ChangeMarks, AfterAnExportClosingAsksWhileTheLibraryRowLacksWhatWasTyped)
{
    const auto lineEdit = [](const char *name) {
        return [name](const ssWindow &w) { return control<QLineEdit>(w, name)->text(); };
    };
    const auto textArea = [](const char *name) {
        return [name](const ssWindow &w) { return control<QPlainTextEdit>(w, name)->toPlainText(); };
    };
    const struct {
        const char *way;
        std::function<void(ssWindow &)> act;
        bool inRow; // saved to the library before the edit
        std::function<QString(const ssWindow &)> shown;
        QString typed;
    } cases[] = {
        {"a Description typed",
         [](ssWindow &w) { typeInto(control<QPlainTextEdit>(w, "efDescription"), {u"Gauges and meters."_s}); }, true,
         textArea("efDescription"), u"Gauges and meters."_s},
        {"notes typed with a line break",
         [](ssWindow &w) {
             typeInto(control<QPlainTextEdit>(w, "efNotes"), {u"Watch margins"_s, u"and debt"_s});
         },
         true, textArea("efNotes"), u"Watch margins\nand debt"_s},
        {"a Quote Date typed, then Tab",
         [](ssWindow &w) { typeOver(control<QLineEdit>(w, "efQuoteDate"), u"5/17/2024"_s); }, true,
         lineEdit("efQuoteDate"), u"5/17/2024"_s},
        {"notes typed on one line",
         [](ssWindow &w) { typeInto(control<QPlainTextEdit>(w, "efNotes"), {u"Watch margins"_s}); }, true,
         textArea("efNotes"), u"Watch margins"_s},
        {"a price typed, then Tab", [](ssWindow &w) { typeOver(control<QLineEdit>(w, "efCurrentPrice"), u"77.70"_s); },
         true, lineEdit("efCurrentPrice"), u"77.70"_s},
        {"the company name typed, then Tab",
         [](ssWindow &w) { typeOver(control<QLineEdit>(w, "efCompanyName"), u"Steady Gauge Works"_s); }, true,
         lineEdit("efCompanyName"), u"Steady Gauge Works"_s},
        {"a Beta typed, then Tab", [](ssWindow &w) { typeOver(control<QLineEdit>(w, "efBeta"), u"1.35"_s); }, true,
         lineEdit("efBeta"), u"1.35"_s},
        {"the last year's EPS typed in the grid",
         [](ssWindow &w) {
             typeCells(control<FormList>(w, "lbAnnualData"), 9, 3, Qt::Key_Tab, 1, [](int, int) { return u"3.10"_s; });
         },
         true, [](const ssWindow &w) { return control<FormList>(w, "lbAnnualData")->cell(9, 3); }, u"3.10"_s},
        {"a price typed in a study in no row, then Tab",
         [](ssWindow &w) { typeOver(control<QLineEdit>(w, "efCurrentPrice"), u"77.70"_s); },
         false,
         nullptr,
         {}},
        {"notes typed on one line in a study in no row",
         [](ssWindow &w) { typeInto(control<QPlainTextEdit>(w, "efNotes"), {u"Watch margins"_s}); },
         false,
         nullptr,
         {}},
    };
    const study::StudyLines grower = linesOf(study::decodeText(readFile(samplePath("steady-grower.ssg"))));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        // A ticker of its own, so that the list opens this case's row.
        study::StudyLines lines = grower;
        const QString ticker = u"SG%1"_s.arg(++n);
        lines[line::TickerSymbol] = ticker;
        const QString path = app.home.file(ticker + u".ssg"_s);
        writeFile(path, study::serialise(lines).toUtf8());
        auto w = c.inRow ? openSaved(path) : openStudyWindow(path);
        const QString id = w->stockRowId();
        c.act(*w);
        EXPECT_TRUE(marked(*w));

        const QString target = app.home.file(u"exported.ssg"_s);
        QFile::remove(target);
        app.prompts.files.enqueue(target);
        ctrl(*w, Qt::Key_E);
        ASSERT_TRUE(QFileInfo::exists(target)) << "exported with Ctrl+E";
        EXPECT_EQ(marked(*w), c.inRow) << w->windowTitle().toStdString();
        EXPECT_EQ(w->hasUnsavedChanges(), c.inRow);
        EXPECT_TRUE(w->windowTitle().endsWith(u"exported.ssg"_s)) << "the title names the file written";

        const QStringList asked = closeAnswering(*w, QMessageBox::Yes);
        EXPECT_EQ(asked, c.inRow ? QStringList{kSaveQuestion} : QStringList());
        EXPECT_FALSE(w->isVisible());
        closeStudyWindowsUnsaved();
        if (!c.inRow)
            continue;
        ssWindow *again = openFromLibrary(ticker);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->stockRowId(), id);
        EXPECT_EQ(c.shown(*again), c.typed);
        EXPECT_FALSE(marked(*again));
        closeStudyWindowsUnsaved();
    }
}

// A study opened from its library row is as the row holds it, the row's own columns too: opening
// it, drawing its graph with the projection it was saved with and exporting it leave nothing
// unsaved. An export of an edit leaves it marked until the window again holds what the row holds.
TEST_F(ChangeMarks, AStudyOpenedFromItsRowIsUnmarkedAndAnExportLeavesItMarkedOnlyWhileTheRowLacksAnEdit)
{
    {
        auto w = openStudyWindow(samplePath("cyclical-with-loss.ssg"));
        clickPageTab(*w, ssWindow::PageGraph);
        QTest::mouseClick(w->rbprojection(2), Qt::LeftButton);
        clickPageTab(*w, ssWindow::PageCompanyData);
        typeInto(control<QPlainTextEdit>(*w, "efDescription"), {u"Aggregates."_s});
        typeInto(control<QPlainTextEdit>(*w, "efNotes"), {u"Cyclical"_s, u"watch debt"_s});
        ctrl(*w, Qt::Key_S);
        ASSERT_EQ(rowColumn(w->stockRowId(), "Projection"), "2");
        EXPECT_EQ(closeAnswering(*w, QMessageBox::Cancel), QStringList());
        closeStudyWindowsUnsaved();
    }
    ssWindow *opened = openFromLibrary(u"BRM"_s);
    ASSERT_TRUE(opened);
    ssWindow &w = *opened;
    EXPECT_EQ(w.studyLines()[line::ProjectedEPS], "2.87");
    EXPECT_FALSE(marked(w));
    clickPageTab(w, ssWindow::PageGraph);
    EXPECT_TRUE(w.rbprojection(2)->isChecked());
    EXPECT_FALSE(marked(w)) << "the graph drawn with the projection in use";

    clickPageTab(w, ssWindow::PageCompanyData);
    const QString target = app.home.file(u"brm.ssg"_s);
    app.prompts.files.enqueue(target);
    ASSERT_TRUE(chooseMenuItem(w, "FileSaveAs")) << "Export .ssg is offered only for a changed study";
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(marked(w)) << "the row holds the description, the notes and the projection";

    auto *price = control<QLineEdit>(w, "efCurrentPrice");
    const QString stored = price->text();
    ASSERT_NE(stored, u"31.00"_s);
    typeOver(price, u"31.00"_s);
    ASSERT_TRUE(marked(w));
    ctrl(w, Qt::Key_E);
    EXPECT_TRUE(marked(w)) << "the row lacks the price";
    typeOver(price, stored);
    ASSERT_TRUE(marked(w));
    ctrl(w, Qt::Key_E);
    EXPECT_FALSE(marked(w)) << "the price typed back is the row's";
    EXPECT_TRUE(app.prompts.files.isEmpty());
    EXPECT_EQ(closeAnswering(w, QMessageBox::Cancel), QStringList());
}

// A row may hold a projection from quarters its study no longer reports: the graph drawn from it
// projects from the last EPS, which is no choice of the user's.
TEST_F(ChangeMarks, AProjectionFromQuartersNoneReportedFallsBackUnmarkedAsTheGraphIsDrawn)
{
    QString id;
    {
        auto w = openSaved(samplePath("young-no-dividend.ssg"));
        id = w->stockRowId();
        EXPECT_EQ(closeAnswering(*w, QMessageBox::Cancel), QStringList());
        closeStudyWindowsUnsaved();
    }
    QSqlDatabase db = App->libraryDb();
    execAll(db, {u"UPDATE Stocks SET Projection=1 WHERE ID="_s + id});
    window->show();
    doubleClick(libraryForm::stockList(window), u"KSW"_s);
    ASSERT_EQ(studyWindows().size(), 1) << "no window opened from the library";
    ssWindow &w = *studyWindows().constFirst();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_FALSE(marked(w));
    clickPageTab(w, ssWindow::PageGraph);
    EXPECT_TRUE(w.rbprojection(0)->isChecked());
    EXPECT_FALSE(marked(w)) << w.windowTitle().toStdString();
    EXPECT_EQ(closeAnswering(w, QMessageBox::Cancel), QStringList());
}
