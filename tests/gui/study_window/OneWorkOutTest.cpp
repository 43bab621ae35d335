// What the user does in a study window is worked out once, by the study, and what it stores is
// what that one work-out gives from the start.
#include "study_window/ssWindow.h"

#include "AppState.h"
#include "Controls.h"
#include "MenuCommands.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "StudyWindows.h"
#include "dialogs/SplitWindow.h"
#include "study/StudyText.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Drives real study windows with clicks, menu commands and typed values, then checks the study
// lines that result. One test watches the document while a stock split runs, one compares the
// lines after a P/E click with those an export writes, and one counts workedOut signals around a
// single action. The helpers make the gestures on a window the test passes in, while FreshApp
// supplies the home folder and the queue of answers to file prompts. Tests that click on a page
// switch to its tab first, so that the control is there to take the click.
struct OneWorkOut : ::testing::Test {
    FreshApp app;

    // Sends a left click to the middle of one cell of ssGrid, with row and column counted from 0.
    // It goes to the viewport because visualRect() gives viewport coordinates.
    static void clickPeCell(ssWindow &w, int row, int column)
    {
        FormList *grid = control<FormList>(w, "ssGrid");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }

    // Data > Stock Split, two new shares for each old one.
    static void splitTwoForOne(ssWindow &w)
    {
        // Set up before the menu command, because the dialog is filled in and confirmed from
        // inside this callback; SplitWindow::instance() is looked up only when it runs.
        whenShown([] {
            control<QLineEdit>(SplitWindow::instance(), "efNewShares")->setText(u"2"_s);
            control<QLineEdit>(SplitWindow::instance(), "efOldShares")->setText(u"1"_s);
            control<QPushButton>(SplitWindow::instance(), "PushButton2")->click();
        });
        // A failed ASSERT returns from this helper only, so the calling test carries on after it.
        ASSERT_TRUE(chooseMenuItem(w, "DataStockSplit"));
    }

    // Export As... into a file of the test's home; the lines written.
    study::StudyLines exportAs(ssWindow &w, const QString &name)
    {
        const QString target = app.home.file(name);
        // The answer has to be queued before the command that asks for a file name.
        app.prompts.files.enqueue(target);
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(chooseMenuItem(w, "FileSaveAs"));
        study::StudyLines lines;
        study::splitText(study::decodeText(readFile(target)), lines);
        return lines;
    }
};

QStringList sampleStudies()
{
    const QDir folder(QStringLiteral(MERIVANE_TEST_DATA));
    QStringList files;
    for (const QString &name : folder.entryList({u"*.ssg"_s}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

} // namespace

// A split keeps the average high P/E the study stores as the user's own (24.5, where the figures
// give another): no forecast high from the computed average is stored on the way.
TEST_F(OneWorkOut, ASplitKeepsTheUsersOwnAverageFromTheStart)
{
    auto w = openStudyWindow(samplePath("stored-projection.ssg"));
    // The rest of the test means something only while the sample stores 24.5, so it stops here
    // otherwise.
    ASSERT_EQ(w->studyLines()[line::AverageHighPE], u"24.5");
    const QString before = w->studyLines()[line::ProjectedHighPrice];
    QStringList forecastHighs = {before};
    QObject::connect(&w->document(), &study::StudyDocument::changed, w.get(), [&] {
        const QString &high = w->studyLines()[line::ProjectedHighPrice];
        // Records moves, not signals: highs of 80, 80 and 40 over three signals are kept as 80,
        // 40.
        if (forecastHighs.isEmpty() || forecastHighs.last() != high)
            forecastHighs.append(high);
    });
    splitTwoForOne(*w);

    const QString projected = w->document().analysisEntries().projectedEps;
    // Uses the projected EPS as it stands after the split, with the average the user typed.
    const QString expected = worksheet::forecastHighPrice(projected, u"24.5");
    EXPECT_EQ(w->studyLines()[line::AverageHighPE], u"24.5");
    // Exactly two entries: a high stored on the way from the computed average would stand between
    // them as a third, and a high that never moved would leave one.
    EXPECT_EQ(forecastHighs, (QStringList{before, expected})) << "projected EPS " << projected.toStdString();
    clickPageTab(*w, ssWindow::PageAnalysis);
    EXPECT_EQ(control<QLineEdit>(*w, "efAveHighPE")->text(), u"24.5");
    EXPECT_EQ(control<QLineEdit>(*w, "efHighPrice")->text(), expected);
}

// A P/E value left out or taken back in leaves lines 111 to 113 as the study's work-out gives them:
// a save that follows stores the same.
TEST_F(OneWorkOut, APeValueClickLeavesTheAveragesASaveStores)
{
    const struct {
        const char *click;
        std::function<void(ssWindow &)> make;
    } clicks[] = {
        {"a high P/E left out", [](ssWindow &w) { clickPeCell(w, 3, worksheet::ColPeHigh); }},
        {"a low P/E left out", [](ssWindow &w) { clickPeCell(w, 1, worksheet::ColPeLow); }},
        {"a high P/E left out and taken back in",
         [](ssWindow &w) {
             clickPeCell(w, 0, worksheet::ColPeHigh);
             // The second click on the same cell takes the value back in.
             clickPeCell(w, 0, worksheet::ColPeHigh);
         }},
        {"a low P/E left out after the weighted averages",
         [](ssWindow &w) {
             ASSERT_TRUE(chooseMenuItem(w, "WeightedEPS"));
             clickPeCell(w, 4, worksheet::ColPeLow);
         }},
    };
    for (const QString &sample : sampleStudies()) {
        for (const auto &click : clicks) {
            const std::string what = QFileInfo(sample).fileName().toStdString() + ", " + click.click;
            // A new window for each pairing of sample and click, so no value left out earlier
            // carries over.
            auto w = openStudyWindow(sample);
            clickPageTab(*w, ssWindow::PageAnalysis);
            click.make(*w);
            // Read before the export, so these are the lines as the click alone left them.
            const QStringList clicked = {w->studyLines()[line::AverageHighPE], w->studyLines()[line::AverageLowPE],
                                         w->studyLines()[line::AveragePERatio]};
            const study::StudyLines saved = exportAs(*w, u"clicked.ssg"_s);
            EXPECT_EQ(clicked,
                      (QStringList{saved[line::AverageHighPE], saved[line::AverageLowPE], saved[line::AveragePERatio]}))
                << what;
        }
    }
}

// Each thing the user does is worked out once, by the study, whichever page it is done on.
TEST_F(OneWorkOut, EachUserActionWorksTheStudyOutOnce)
{
    // prepare brings the window to the right page and act is the one thing counted; keeping them
    // apart keeps the page change out of the count.
    const struct {
        const char *action;
        std::function<void(ssWindow &)> prepare;
        std::function<void(ssWindow &)> act;
    } actions[] = {
        {"a stock split", [](ssWindow &) {}, splitTwoForOne},
        {"a P/E value left out", [](ssWindow &w) { clickPageTab(w, ssWindow::PageAnalysis); },
         [](ssWindow &w) { clickPeCell(w, 3, worksheet::ColPeHigh); }},
        {"a year left out in the P/E history", [](ssWindow &w) { clickPageTab(w, ssWindow::PageAnalysis); },
         [](ssWindow &w) { clickPeCell(w, 2, worksheet::ColYear); }},
        {"a year left out on the graph", [](ssWindow &w) { clickPageTab(w, ssWindow::PageGraph); },
         [](ssWindow &w) { QTest::mouseClick(control<QWidget>(w, "plotCanv"), Qt::LeftButton, {}, QPoint(263, 505)); }},
        {"Proj From Trend Line", [](ssWindow &w) { clickPageTab(w, ssWindow::PageGraph); },
         [](ssWindow &w) { ASSERT_TRUE(chooseMenuItem(w, "ProjectionTrend")); }},
        {"the trend line's projection chosen on the Graph page",
         [](ssWindow &w) { clickPageTab(w, ssWindow::PageGraph); },
         [](ssWindow &w) { QTest::mouseClick(w.rbprojection(2), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"the EPS growth estimate entered", [](ssWindow &w) { clickPageTab(w, ssWindow::PageGraph); },
         [](ssWindow &w) { typeOver(control<QLineEdit>(w, "EstEPSGrowth"), u"9.5"_s); }},
        {"the weighted averages chosen", [](ssWindow &w) { clickPageTab(w, ssWindow::PageAnalysis); },
         [](ssWindow &w) { ASSERT_TRUE(chooseMenuItem(w, "WeightedEPS")); }},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.action);
        auto w = openStudyWindow(samplePath("steady-grower.ssg"));
        action.prepare(*w);
        // The spy starts after prepare, so it hears only what act sets off.
        QSignalSpy workOuts(&w->document(), &study::StudyDocument::workedOut);
        action.act(*w);
        // A count of 0 means the action never reached the work-out, and 2 means it was done over
        // again.
        EXPECT_EQ(workOuts.count(), 1);
    }
}
