#include "study_window/ssWindow.h"

#include "study_window/GridPaint.h"
#include "study_window/PerformancePageView.h"
#include "study_window/ssWindowWiring.h"

#include "performance/Performance.h"
#include "study/DataCommands.h"
#include "study/DataEntry.h"

using wiring::on;

using gridpaint::fillCell;
using gridpaint::LightBlue;
using gridpaint::setColumns;
using gridpaint::White;

// The Extended Data page: the twenty-quarter history with Add Quarter, and the annual debt and
// shares. The grids come from core/performance; each value cell keeps the text it was filled
// with as its tag, so that passing through a cell with Tab stores nothing.

namespace line = study::line;
using performance::Figure;

namespace {

constexpr int kHistoryRows = performance::kHistory;

Figure figureOf(int column)
{
    return column == 1 ? Figure::Sales : column == 2 ? Figure::Pretax : Figure::EPS;
}

void showHistory(FormList *grid, const performance::HistoryGrid &history)
{
    for (int row = 0; row < kHistoryRows; ++row) {
        for (int column = history.labelled ? 0 : 1; column < 4; ++column) {
            const QString &text = history.cells[size_t(row)][size_t(column)];
            grid->setCell(row, column, text);
            grid->setCellTag(row, column, text);
        }
    }
}

} // namespace

void ssWindow::FillExtended()
{
    stCoName->setText(efCompanyName->text());
    const auto annual = performance::extendedAnnual(ssgdata());
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 3; ++column)
            lbExtended->setCell(row, column, annual[size_t(row)][size_t(column)]);
    }
    // The field holds line 255 as the user left it; an empty field never clears a stored date.
    if (!efQtrEnds->text().isEmpty())
        ssgdata()[line::QuarterEndDate] = efQtrEnds->text();
    showHistory(lbPRTdata, performance::historyGrid(ssgdata(), performance::HistoryFill::Extended));
}

void ssWindow::FillQrtlyPRTtable()
{
    if (const auto next = performance::nextQuarter(ssgdata()[line::QuarterEndDate]))
        NextQTR = next->month;
    showHistory(lbPRTdata, performance::historyGrid(ssgdata(), performance::HistoryFill::Quarterly));
    stCoName->setText(efCompanyName->text());
}

bool ssWindow::lbPRTdata_CellKeyDown(int row, int column, const QString &key)
{
    const auto next = performance::historyNextCell({row, column}, key, lbPRTdata->rowCount());
    if (!next)
        return false;
    editCell(lbPRTdata, next->row, next->column);
    return true;
}

void ssWindow::lbPRTdata_CellAction(int row, int column)
{
    // Period labels and the spare last row belong to no study line.
    if (row >= kHistoryRows || column < 1 || column > 3)
        return;
    const QString typed = lbPRTdata->cell(row, column);
    if (typed == lbPRTdata->cellTag(row, column).toString())
        return;
    const QString kept = performance::historyCellTidied(column, typed);
    lbPRTdata->setCell(row, column, kept);
    lbPRTdata->setCellTag(row, column, kept);
    const QString stored = study::isEntered(kept) ? kept : QString();
    QString &target = ssgdata()[performance::historyLine(figureOf(column), row)];
    if (target == stored)
        return;
    target = stored;
    quartersChanged();
}

void ssWindow::BevelButton1_Action()
{
    // Add 1 Quarter from this page: every quarterly series and the quarter end move together, so
    // what is typed into the new top row is the new latest quarter and each row keeps its date.
    const bool dated = study::isQuarterEndMonth(efQtrEnds->text());
    AddaQuarter();
    if (!dated)
        return;
    FillExtended();
    if (const auto next = performance::nextQuarter(ssgdata()[line::QuarterEndDate]))
        NextQTR = next->month;
    m_performancePage->showTables();
}

// Everything computed from the quarters follows an edit of the history, which is a change.
void ssWindow::quartersChanged()
{
    m_performancePage->showTables();
    m_performancePage->plotCharts();
    SSGdataToQuarterly(false);
    SSGdataToLastQuarter();
    ExtraQTRs();
    m_document.setModified(true);
    ChangeTitle();
}

// The grids as they open

void ssWindow::lbPRTdata_Open()
{
    lbPRTdata->setRowsShown(21);
    setColumns(lbPRTdata, 0, 3, FormList::AlignRight, true, -40);
}

bool ssWindow::lbPRTdata_CellBackgroundPaint(QPainter &g, int row, int)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

bool ssWindow::lbPRTdata_SortColumn(int)
{
    return true;
}

void ssWindow::lbExtended_Open()
{
    lbExtended->setRowsShown(11);
    setColumns(lbExtended, 0, 0, FormList::AlignCenter, false);
    setColumns(lbExtended, 1, 2, FormList::AlignRight, true, -40);
}

bool ssWindow::lbExtended_CellBackgroundPaint(QPainter &g, int row, int)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

bool ssWindow::lbExtended_SortColumn(int)
{
    return true;
}

// The Extended Data page: each event goes to the handler named after its control and the event.
void ssWindow::connectExtendedDataPage()
{
    lbPRTdata->cellAction = [this](int row, int column) { lbPRTdata_CellAction(row, column); };
    lbPRTdata->sortColumn = [this](int column) { return lbPRTdata_SortColumn(column); };
    lbPRTdata->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbPRTdata_CellKeyDown(row, column, key);
    };
    lbPRTdata->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbPRTdata_CellBackgroundPaint(g, row, column);
    };
    connect(BevelButton1, &QAbstractButton::clicked, this, &ssWindow::BevelButton1_Action);
    lbExtended->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbExtended_CellBackgroundPaint(g, row, column);
    };
    lbExtended->sortColumn = [this](int column) { return lbExtended_SortColumn(column); };
    lbExtended->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbExtended_CellKeyDown(row, column, key);
    };
    lbExtended->cellAction = [this](int row, int column) { lbExtended_CellAction(row, column); };
    lbmonthly->sortColumn = [this](int column) { return lbmonthly_SortColumn(column); };
    lbmonthly->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbmonthly_CellBackgroundPaint(g, row, column);
    };
    lbmonthly->cellAction = [this](int row, int column) { lbmonthly_CellAction(row, column); };
    lbmonthly->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbmonthly_CellKeyDown(row, column, key);
    };
}
