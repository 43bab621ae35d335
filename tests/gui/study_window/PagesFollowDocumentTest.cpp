// Each page shows the study document as it stands, told of a change by the document alone: no
// window refreshes it by hand.
#include "study_window/AnalysisPageView.h"
#include "study_window/CompanyDataPageView.h"
#include "study_window/ExtendedDataPageView.h"
#include "study_window/PerformancePageView.h"
#include "study_window/PositionPageView.h"
#include "study_window/ScorePageView.h"

#include "AppState.h"
#include "Controls.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "controls/FormList.h"
#include "performance/Performance.h"
#include "study/DataEntry.h"
#include "study/StudyDocument.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Puts six page views on one shared StudyDocument, without a study window around them, changes the
// document and compares what the pages display with figures taken from the document itself. The
// fixture opens the pages once, and after that the test calls no refresh, so a page can learn of a
// change only from the document. One helper pairs each shown text with its held value; the test
// runs it after every entry in a table of changes, each applied on top of the one before. Line
// changes are counted as well, to catch a page that writes while it shows.
study::StudyLines sampleLines(const char *name)
{
    study::StudyLines lines;
    study::splitText(study::decodeText(readFile(samplePath(name) + u".ssg"_s)), lines);
    return lines;
}

QString labelText(const QWidget &page, const char *name)
{
    return control<QLabel>(page, name)->text();
}

// The order of the members matters: app comes first because the pages' initialisers use
// App->settings(), and document comes before the pages built on it. Destruction runs the other
// way, so the pages are gone before the document is.
struct PagesFollowDocument : ::testing::Test {
    FreshApp app;
    study::StudyDocument document;
    ScorePageView score{document, App->settings()};
    PerformancePageView performance{document, App->settings()};
    PositionPageView position{document};
    AnalysisPageView analysis{document};
    CompanyDataPageView company{document, App->settings()};
    ExtendedDataPageView extended{document};

    void SetUp() override
    {
        score.open();
        performance.open();
        position.open();
        analysis.open();
        company.open();
        extended.open();
        // Clears whatever opening the pages may have set, so a later isModified() speaks for the
        // changes alone.
        document.setModified(false);
    }

    QString cell(const QWidget &page, const char *grid, int row, int column) const
    {
        return control<FormList>(page, grid)->cell(row, column);
    }

    // What each page shows of the document, beside what the document holds.
    std::vector<std::pair<QString, QString>> shownAndHeld() const
    {
        const study::StudyLines &l = document.lines();
        // Worked out once here, as both the quarterly and the trailing figures below need it.
        const performance::QuarterlyTable quarterly = performance::quarterlyTable(l);
        const study::PositionFill fill = study::fillPosition(l);
        const worksheet::Analysis &a = document.analysis();
        // The first of each pair is read from a control, the second from the document or a
        // calculation on its lines. Columns do not match everywhere: lbQTRdata keeps the quarter
        // names in column 0, so its cell (4, 1) is compared with value [4][0], and lbPosition is
        // shifted in the same way. The position in this list, from 0, is the figure number a
        // failure reports.
        return {
            {labelText(score, "stTotalScore"), u"Total Score = "_s + QString::number(document.score().total)},
            {performance.quarterlyCell(0, 1), quarterly.cells[0][1]},
            {performance.trailingCell(0, 1), performance::trailingTable(l, quarterly)[0][1]},
            {control<FormList>(position, "lbPosition")->cell(0, 1), fill.grid.items[0][0]},
            {labelText(analysis, "stPresentPrice"), u"Present Price = "_s + l[line::CurrentPrice]},
            {labelText(analysis, "stReturn"), a.section5.totalReturn},
            {labelText(analysis, "stRelValue"), a.relativeValue.relativeValue},
            {control<QLineEdit>(company, "efCompanyName")->text(), l[line::StudyCompanyName]},
            {control<QLineEdit>(company, "efCurrentPrice")->text(), study::fieldAmountShown(l[line::CurrentPrice])},
            {control<QLineEdit>(company, "efQtrEnds")->text(), l[line::QuarterEndDate]},
            {cell(company, "lbAnnualData", 9, 0), study::annualCellsShown(l)[9][0]},
            {cell(company, "lbAnnualData", 9, 3), study::annualCellsShown(l)[9][3]},
            {cell(company, "lbQTRdata", 4, 1), study::quarterValues(l)[4][0]},
            {cell(company, "lbQTRdata", 4, 0),
             study::quarterNames(l[line::QuarterEndDate], l[line::FiscalYearEnd], l[line::LastFiscalYear]).rows[4]},
            {labelText(extended, "stCoName"), l[line::StudyCompanyName]},
            {cell(extended, "lbPRTdata", 0, 1),
             performance::historyGrid(l, performance::HistoryFill::Extended).cells[0][1]},
            {cell(extended, "lbExtended", 9, 2), performance::extendedAnnual(l)[9][2]},
            {cell(extended, "lbmonthly", 0, 1), study::monthlyRows(l, QDate::currentDate())[0].price},
        };
    }
};

} // namespace

// Every entry must move at least one shown figure away from where the previous entry left it, so
// repeating or reordering entries can make the test fail.
TEST_F(PagesFollowDocument, EachPageShowsTheFiguresOfEveryChangeItIsToldOf)
{
    const study::StudyLines grower = sampleLines("steady-grower");
    const struct {
        const char *change;
        std::function<void()> make;
        int lineWrites = 1; // the most changes of the lines it makes itself
    } changes[] = {
        {"a study loaded", [&] { document.setLines(grower); }},
        {"another study loaded", [&] { document.setLines(sampleLines("cyclical-with-loss")); }},
        {"a price typed", [&] { document.setLine(line::CurrentPrice, u"12.34"_s); }},
        {"the quarterly sales typed",
         [&] {
             // Gives 500, 517, 534 and so on, a different value for each quarter. Each setLine()
             // is a write of its own, hence the limit of kQuarters for this entry.
             for (int q = 0; q < study::kQuarters; ++q)
                 document.setLine(line::QuarterSales + q, QString::number(500 + 17 * q));
         },
         study::kQuarters},
        {"the monthly prices typed",
         [&] {
             // All months go in through one edit(), which is held to the default limit of one line
             // change.
             document.edit([](study::StudyLines &lines) {
                 for (int month = 0; month < study::kMonths; ++month)
                     lines[line::MonthlyClosePrice + month] = QString::number(40 + month) + u".25"_s;
             });
         }},
        {"a year left out", [&] { document.setYearLeftOut(8, true); }},
        {"the Analysis entries",
         [&] {
             // Starts from the entries the document holds, so only the two set below differ.
             worksheet::AnalysisEntries entries = document.analysisEntries();
             entries.projectedEps = u"9.99"_s;
             entries.aveHighPE = u"30.0"_s;
             document.setAnalysisEntries(entries);
         }},
    };
    // Showing is no edit: a page that wrote a line would be heard as a second change.
    int lineChanges = 0;
    // Counts only signals that carry the Lines flag; other kinds of change pass without adding to
    // it.
    QObject::connect(&document, &study::StudyDocument::changed, [&](study::StudyDocument::Changes what) {
        lineChanges += what.testFlag(study::StudyDocument::Change::Lines) ? 1 : 0;
    });
    // The starting point for the first entry is the document before any study is loaded.
    std::vector<std::pair<QString, QString>> shown = shownAndHeld();
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        lineChanges = 0;
        c.make();
        const std::vector<std::pair<QString, QString>> now = shownAndHeld();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].first, now[i].second) << "figure " << i;
        EXPECT_NE(now, shown) << "nothing shown moved";
        EXPECT_FALSE(document.isModified());
        // An upper limit, so fewer line changes also pass; one more than the entry's own writes
        // means something else wrote a line.
        EXPECT_LE(lineChanges, c.lineWrites);
        shown = now;
    }
}
