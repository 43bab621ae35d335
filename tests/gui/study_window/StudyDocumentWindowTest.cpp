// The study document of a window: a figure typed into a page reaches the document, and every
// figure core computes from it follows, the same as for the study opened with that figure.
#include "study_window/ssWindow.h"

#include "AnalysisFigures.h"
#include "Controls.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "controls/TabPanel.h"
#include "performance/Performance.h"
#include "study/StudyDocument.h"

#include <QLineEdit>
#include <QTabBar>

#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// What the document holds and computes, as one window's study shows it.
struct Figures {
    study::StudyLines lines;
    worksheet::Section2 section2;
    score::Result score;
    study::StudyDocument::Projection projection;
};

Figures figuresOf(const ssWindow &w)
{
    const study::StudyDocument &d = w.document();
    return {d.lines(), d.section2(), d.score(), d.projection()};
}

std::set<int> changedLines(const study::StudyLines &a, const study::StudyLines &b)
{
    std::set<int> lines;
    for (int n = 0; n <= study::kLastElement; ++n)
        if (a[n] != b[n])
            lines.insert(n);
    return lines;
}

struct StudyDocumentWindow : ShownStudyWindow {
    // The study on show, computed as the Analysis page shows it.
    Figures shownOnAnalysis(ssWindow &window)
    {
        clickPageTab(window, ssWindow::PageAnalysis);
        QApplication::processEvents();
        return figuresOf(window);
    }
};

} // namespace

// Last year's sales typed into the annual grid with the keys: the document holds the figure, its
// sales growth, projection, section 2 and score follow, every other line stays, and all of it is
// what the study opened with that figure shows.
TEST_F(StudyDocumentWindow, ATypedAnnualFigureMovesWhatDependsOnItAndNothingElse)
{
    const QString text = sampleStudy("steady-grower");
    const QString halved = u"2280.488"_s;
    w.Loaddata(text);
    const Figures before = shownOnAnalysis(w);
    ASSERT_EQ(before.lines[line::AnnualSales + 9], u"4560.976"_s);

    clickPageTab(w, ssWindow::PageCompanyData);
    auto *annual = control<FormList>(w, "lbAnnualData");
    typeIntoOpenCell(annual, 9, 6, halved);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.document().line(line::AnnualSales + 9), halved) << "the typed figure is in the document at once";
    EXPECT_TRUE(w.document().isModified());
    const Figures typed = shownOnAnalysis(w);

    // Only what depends on the sales moved.
    const std::set<int> dependent{
        line::AnnualSales + 9,  line::HistoricalSalesGrowth, line::SalesGrowthRSquared,   line::TotalScore,
        line::ProjectedPERatio, line::ProjectedAnnualReturn, line::PreferredProcedureEPS, line::PreferredGrowthRate};
    const std::set<int> moved = changedLines(before.lines, typed.lines);
    for (int n : moved)
        EXPECT_TRUE(dependent.count(n)) << "line " << n << " moved: " << before.lines[n].toStdString() << " -> "
                                        << typed.lines[n].toStdString();
    EXPECT_TRUE(moved.count(line::HistoricalSalesGrowth)) << "the sales growth follows";
    EXPECT_NE(typed.projection.sales, before.projection.sales) << "and the projected sales";
    EXPECT_EQ(typed.projection.eps, before.projection.eps) << "the EPS projection does not read sales";
    EXPECT_EQ(typed.projection.lastEps, before.projection.lastEps);
    EXPECT_NE(typed.section2.cells[0][9], before.section2.cells[0][9]) << "last year's pretax margin";
    EXPECT_EQ(typed.section2.cells[1], before.section2.cells[1]) << "return on equity reads no sales";
    EXPECT_EQ(typed.section2.cells[2], before.section2.cells[2]) << "nor does debt to equity";
    EXPECT_NE(typed.score.values[14], before.score.values[14]);
    EXPECT_EQ(typed.score.values[3], before.score.values[3]) << "the EPS growth stays";

    // The same figures as the study opened with that sales figure.
    ssWindow opened;
    opened.show();
    opened.Loaddata(editedStudy(text, [&](study::StudyLines &l) { l[line::AnnualSales + 9] = halved; }));
    const Figures loaded = shownOnAnalysis(opened);
    for (int n : changedLines(typed.lines, loaded.lines))
        ADD_FAILURE() << "line " << n << ": typed " << typed.lines[n].toStdString() << ", opened "
                      << loaded.lines[n].toStdString();
    EXPECT_EQ(typed.section2.cells, loaded.section2.cells);
    EXPECT_EQ(typed.score.values, loaded.score.values);
    EXPECT_EQ(typed.score.total, loaded.score.total);
    EXPECT_DOUBLE_EQ(typed.projection.sales, loaded.projection.sales);
    EXPECT_FALSE(opened.document().isModified());
    opened.close();
}

// A figure typed into a grid of the Extended Data page is in the document, and what core computes
// from the lines follows it: the score page shows what a document holding those lines rates.
TEST_F(StudyDocumentWindow, AFigureTypedOnTheExtendedDataPageMovesTheScore)
{
    w.Loaddata(sampleStudy("steady-grower"));
    struct Case {
        const char *grid;
        int row;
        int column;
        QString typed;
        int line;
    };
    const Case cases[] = {
        {"lbPRTdata", 0, 3, u"9.99"_s, performance::historyLine(performance::Figure::EPS, 0)},
        {"lbExtended", 9, 1, u"1234.5"_s, line::AnnualLongTermDebt + 9},
        {"lbmonthly", 0, 1, u"77.7"_s, line::MonthlyClosePrice + study::kMonths - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grid);
        clickPageTab(w, ssWindow::PageScore);
        const score::Result before = w.document().score();
        const QString lineBefore = w.document().line(c.line);
        w.document().setModified(false);

        clickPageTab(w, ssWindow::PageExtendedData);
        typeIntoOpenCell(control<FormList>(w, c.grid), c.row, c.column, c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        clickPageTab(w, ssWindow::PageScore);
        QApplication::processEvents();
        EXPECT_NE(w.document().line(c.line), lineBefore) << "the typed figure is in the document";
        EXPECT_TRUE(w.document().isModified());

        study::StudyDocument fresh;
        fresh.setLines(w.document().lines());
        fresh.setYearsLeftOut(w.document().yearsLeftOut());
        fresh.setAnalysisEntries(w.document().analysisEntries());
        fresh.setYieldAsPercent(w.document().yieldAsPercent());
        fresh.setZoning(w.document().zoning());
        EXPECT_EQ(w.document().score().values, fresh.score().values);
        EXPECT_EQ(w.document().score().total, fresh.score().total);
        for (int row : {7, 8})
            EXPECT_EQ(control<FormList>(w, "lbMRVscore")->cell(row, 1), fresh.score().values[size_t(row)]) << row;
        if (c.grid == std::string_view("lbPRTdata")) {
            EXPECT_NE(fresh.score().values[7], before.values[7]) << "the four quarters' EPS change moved";
        }
    }
}

// An average high P/E typed over the computed one on the Analysis page: the document holds it, and
// of sections 3 to 5 only the forecast high price and what is figured from it and from the typed
// averages move. Section 3, the low price, the yields, the relative value and the PEG ratio stay,
// and of the lines only the typed P/E and what is stored of the forecast.
TEST_F(StudyDocumentWindow, ATypedAverageHighPEMovesOnlyWhatDependsOnIt)
{
    w.Loaddata(sampleStudy("steady-grower"));
    clickPageTab(w, ssWindow::PageAnalysis);
    QTest::mouseClick(w.RadioButton1(2), Qt::LeftButton); // the average low price, to zone from
    QApplication::processEvents();
    const study::StudyDocument &d = w.document();
    const study::StudyLines lines = d.lines();
    const worksheet::PeHistory section3 = d.section3();
    const worksheet::Analysis before = d.analysis();
    const study::StudyDocument::Valuation valuation = d.valuation();
    const score::Result score = d.score();
    ASSERT_NE(d.analysisEntries().aveHighPE, u"30.0"_s);
    ASSERT_TRUE(before.zones);

    auto *field = control<QLineEdit>(w, "efAveHighPE");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"30"_s);
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();

    EXPECT_EQ(d.analysisEntries().aveHighPE, u"30.0"_s);
    EXPECT_EQ(d.line(line::AverageHighPE), u"30.0"_s);
    const worksheet::Analysis &after = d.analysis();
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), after.highPrice) << "the page shows the document";
    const std::set<QString> dependent{"highPrice",      "zoning",           "buyZone",         "holdZone",
                                      "sellZone",       "upDown",           "recommendation",  "priceTarget",
                                      "aveTotalReturn", "aveYield",         "aveYieldTotal",   "appreciation",
                                      "totalReturn",    "annualReturnLine", "parAppreciation", "par"};
    const std::set<QString> moved = movedFigures(before, after);
    for (const QString &name : moved)
        EXPECT_TRUE(dependent.contains(name)) << name.toStdString() << " moved";
    for (const char *name : {"highPrice", "sellZone", "priceTarget", "totalReturn", "par"})
        EXPECT_TRUE(moved.contains(QLatin1String(name))) << name << " stayed";

    for (int r = 0; r < worksheet::kPeRows; ++r)
        EXPECT_EQ(d.section3().rows[size_t(r)].cells, section3.rows[size_t(r)].cells) << "row " << r;
    EXPECT_EQ(d.valuation(), valuation);
    // The score's line follows the score at once, as the Score page shows it.
    const std::set<int> storedMoves{line::AverageHighPE, line::ProjectedHighPrice, line::ProjectedAnnualReturn,
                                    line::UpDownRatio, line::TotalScore};
    EXPECT_EQ(d.line(line::TotalScore), QString::number(d.score().total));
    for (int n : changedLines(lines, d.lines()))
        EXPECT_TRUE(storedMoves.count(n))
            << "line " << n << " moved: " << lines[n].toStdString() << " -> " << d.line(n).toStdString();
    // Of the score, only the up/down ratio and the projected annual return move, read from their lines.
    for (int row = 0; row < score::kRows; ++row) {
        if (row != 25 && row != 29) {
            EXPECT_EQ(d.score().values[size_t(row)], score.values[size_t(row)]) << "score row " << row;
        }
    }
}
