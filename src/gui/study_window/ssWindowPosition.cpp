#include "study_window/ssWindow.h"

#include "study_window/GridPaint.h"
#include "study_window/ssWindowWiring.h"

#include "study/DataEntry.h"
#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include <QPainter>

using gridpaint::stripe;
using text::toNumber;
using wiring::on;

// The Position page: the balance-sheet grid, typed into and written back to its study lines.

namespace {

constexpr study::GridWalk kPositionWalk{study::kPositionRows, 1, 3};

} // namespace

void ssWindow::lbPosition_Open()
{
    for (int column = 1; column <= 3; ++column) {
        lbPosition->setColumnAlignment(column, FormList::AlignRight);
        lbPosition->setColumnEditable(column, true);
    }
    // The change is worked out, and the rows after the items hold one value: typing goes only
    // where it is kept.
    for (int row = 0; row < study::kPositionRows; ++row) {
        lbPosition->setCellEditable(row, 3, false);
        if (row >= study::kPositionItems)
            lbPosition->setCellEditable(row, 2, false);
    }
    lbPosition->setCellEditable(study::kInterestCoverageRow + 1, 1, false);
}

bool ssWindow::lbPosition_CellKeyDown(int row, int column, const QString &key)
{
    return walkCells(lbPosition, kPositionWalk, row, column, key);
}

bool ssWindow::lbPosition_CellBackgroundPaint(QPainter &g, int row, int)
{
    return stripe(g, row);
}

bool ssWindow::lbPosition_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (column == 3)
        g.setPen(toNumber(lbPosition->cell(row, column)) < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    return false;
}

bool ssWindow::lbPosition_SortColumn(int)
{
    return true; // each row keeps its study lines
}

void ssWindow::lbPosition_CellAction(int row, int column)
{
    const QString typed = lbPosition->cell(row, column);
    if (study::isEntered(typed) && typed.compare(study::kNotAvailable, Qt::CaseInsensitive) != 0) {
        const auto value = text::typedNumber(typed);
        if (!value) {
            refuseCell(lbPosition, row, column);
            return;
        }
        lbPosition->setCell(row, column, QString::number(*value, 'g', 15));
    }
    PositionToSSG();
}

// The Position page: each event goes to the handler named after its control and the event.
void ssWindow::connectPositionPage()
{
    lbPosition->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbPosition_CellBackgroundPaint(g, row, column);
    };
    lbPosition->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbPosition_CellTextPaint(g, row, column, x, y);
    };
    lbPosition->sortColumn = [this](int column) { return lbPosition_SortColumn(column); };
    lbPosition->cellAction = [this](int row, int column) { lbPosition_CellAction(row, column); };
    lbPosition->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbPosition_CellKeyDown(row, column, key);
    };
}
