// What the semi-log graph finds is the study document's: an annual figure typed into the grid moves
// the graph's figures that read it at once, without a drawing, and a study shows the same
// projection whether or not its Graph page was ever shown.
#include "study_window/ssWindow.h"

#include "Controls.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "controls/TabPanel.h"
#include "study/StudyDocument.h"

#include <QTabBar>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// The lines the graph's figures are written to.
constexpr int kGraphLines[] = {line::LastEPSYearIndex,      line::HistoricalEPSGrowth, line::EPSGrowthRSquared,
                               line::HistoricalSalesGrowth, line::SalesGrowthRSquared, line::ProjectedEPS};

using GraphFiguresWindow = ShownStudyWindow;

} // namespace

// Last year's EPS typed into the annual grid with the keys: the document's EPS trend and EPS
// projection follow before any page is drawn, and the sales trend, the sales projection and the
// value scale's bottom stay; once the worksheet is shown the lines that hold them say the same.
TEST_F(GraphFiguresWindow, ATypedEpsMovesTheEpsProjectionAndNoOtherGraphFigure)
{
    w.Loaddata(sampleStudy("steady-grower"));
    const semilog::GraphFigures before = w.document().graphFigures();
    const study::StudyDocument::Projection projectionBefore = w.document().projection();
    const study::StudyLines linesBefore = w.document().lines();
    ASSERT_TRUE(before.epsProjection && before.salesProjection);

    clickPageTab(w, ssWindow::PageCompanyData);
    const double lastEps = linesBefore[line::AnnualEPS + 9].toDouble();
    typeIntoOpenCell(control<FormList>(w, "lbAnnualData"), 9, 3, QString::number(lastEps * 1.5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();

    const semilog::GraphFigures &typed = w.document().graphFigures();
    EXPECT_NE(typed.eps.rate, before.eps.rate);
    EXPECT_NE(typed.epsProjection->eps, before.epsProjection->eps) << "the projection starts from the typed EPS";
    EXPECT_NE(typed.epsProjection->projected, before.epsProjection->projected);
    EXPECT_EQ(typed.epsProjection->base, before.epsProjection->base);
    EXPECT_EQ(typed.sales.rate, before.sales.rate);
    EXPECT_EQ(typed.sales.R2, before.sales.R2);
    EXPECT_EQ(typed.salesProjection->projected, before.salesProjection->projected);
    EXPECT_EQ(typed.bottomDecade, before.bottomDecade) << "the smallest EPS stays";

    clickPageTab(w, ssWindow::PageAnalysis);
    const study::StudyLines &after = w.document().lines();
    for (int n : {line::HistoricalEPSGrowth, line::EPSGrowthRSquared, line::ProjectedEPS})
        EXPECT_NE(after[n], linesBefore[n]) << "line " << n;
    for (int n : {line::LastEPSYearIndex, line::HistoricalSalesGrowth, line::SalesGrowthRSquared})
        EXPECT_EQ(after[n], linesBefore[n]) << "line " << n;
    EXPECT_EQ(after[line::ProjectedEPS], typed.epsProjection->projected);
    EXPECT_NE(w.document().projection().eps, projectionBefore.eps);
    EXPECT_EQ(w.document().projection().lastEps, typed.epsProjection->eps);
    EXPECT_EQ(w.document().projection().sales, projectionBefore.sales);
    EXPECT_EQ(w.document().projection().lastYear, projectionBefore.lastYear);
}

// Each sample opened twice: once left on the page it opens on, once with the Graph page shown.
// The figures, the projection and the lines they are written to are the same.
TEST_F(GraphFiguresWindow, TheProjectionIsTheSameWhetherOrNotTheGraphWasShown)
{
    for (const char *sample : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        w.Loaddata(sampleStudy(sample));
        ASSERT_NE(control<TabPanel>(w, "TabPanel1")->currentIndex(), ssWindow::PageGraph);

        ssWindow shown;
        shown.show();
        shown.Loaddata(sampleStudy(sample));
        clickPageTab(shown, ssWindow::PageGraph);
        ASSERT_FALSE(shown.graph().offScrGraph.isEmpty()) << sample << ": the graph is drawn";

        const semilog::GraphFigures &a = w.document().graphFigures(), &b = shown.document().graphFigures();
        EXPECT_EQ(a.eps.rate, b.eps.rate) << sample;
        EXPECT_EQ(a.sales.rate, b.sales.rate) << sample;
        EXPECT_EQ(a.epsProjection.has_value(), b.epsProjection.has_value()) << sample;
        if (a.epsProjection && b.epsProjection) {
            EXPECT_EQ(a.epsProjection->projected, b.epsProjection->projected) << sample;
        }
        EXPECT_EQ(a.salesProjection.has_value(), b.salesProjection.has_value()) << sample;
        if (a.salesProjection && b.salesProjection) {
            EXPECT_EQ(a.salesProjection->projected, b.salesProjection->projected) << sample;
        }

        const study::StudyDocument::Projection &pa = w.document().projection(), &pb = shown.document().projection();
        EXPECT_EQ(pa.sales, pb.sales) << sample;
        EXPECT_EQ(pa.eps, pb.eps) << sample;
        EXPECT_EQ(pa.lastEps, pb.lastEps) << sample;
        EXPECT_EQ(pa.lastYear, pb.lastYear) << sample;
        for (int n : kGraphLines)
            EXPECT_EQ(w.document().line(n), shown.document().line(n)) << sample << " line " << n;
        EXPECT_FALSE(shown.hasUnsavedChanges()) << sample;
        shown.close();
    }
}
