/*
 * Moves the balance-sheet figures between the study's lines and an editable grid. An accepted
 * entry goes from cellAction to storeGrid, which writes the whole grid to the document and fills
 * it again from the resulting lines. Changes made elsewhere arrive through the PageFollower, which
 * calls the same showDocument. Column 3 is worked out from the lines and is never read back from
 * the grid.
 */
#include "study_window/PositionPageView.h"

#include "study_window/GridCells.h"
#include "study_window/GridPaint.h"
#include "study_window/PageFollower.h"

#include "study/DataEntry.h"
#include "study/StudyDocument.h"
#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include "ui_PositionPage.h"

#include <QPainter>

namespace {

constexpr study::GridWalk kPositionWalk{study::kPositionRows, 1, 3};

} // namespace

PositionPageView::PositionPageView(study::StudyDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_ui(std::make_unique<Ui::PositionPage>())
{
    m_ui->setupUi(this);
    FormList *list = m_ui->lbPosition;
    list->cellBackgroundPaint = [](QPainter &g, int row, int) { return gridpaint::stripe(g, row); };
    list->cellTextPaint = [this](QPainter &g, int row, int column, int, int) { return cellTextPaint(g, row, column); };
    list->sortColumn = [](int) { return true; }; // each row keeps its study lines
    list->cellAction = [this](int row, int column) { cellAction(row, column); };
    list->cellKeyDown = [list](int row, int column, const QString &key) {
        return gridcells::walkCells(list, kPositionWalk, row, column, key);
    };
    new PageFollower(this, m_document, study::StudyDocument::Change::Lines, [this] { showDocument(); });
}

PositionPageView::~PositionPageView() = default;

void PositionPageView::open()
{
    FormList *list = m_ui->lbPosition;
    // Whole columns are opened for typing first, and the loop below then closes single cells; in
    // the other order the column setting could undo those exceptions.
    for (int column = 1; column <= 3; ++column) {
        list->setColumnAlignment(column, FormList::AlignRight);
        list->setColumnEditable(column, true);
    }
    // The change is worked out, and the rows after the items hold one value: typing goes only
    // where it is kept.
    for (int row = 0; row < study::kPositionRows; ++row) {
        list->setCellEditable(row, 3, false);
        if (row >= study::kPositionItems)
            list->setCellEditable(row, 2, false);
    }
    list->setCellEditable(study::kInterestCoverageRow + 1, 1, false);
}

void PositionPageView::showDocument()
{
    FormList *list = m_ui->lbPosition;
    const study::PositionFill fill = study::fillPosition(m_document.lines());
    for (int item = 0; item < study::kPositionItems; ++item) {
        // The fill counts its values from 0 and the grid from 1, so value 0 goes to column 1 and
        // value 2, the change, to column 3. Column 0 is left as it is.
        for (int column = 0; column < 3; ++column)
            list->setCell(item, column + 1, fill.grid.items[size_t(item)][size_t(column)]);
    }
    list->setCell(study::kInterestCoverageRow, 1, fill.grid.interestCoverage);
    list->setCell(study::kTotalAssetsRow, 1, fill.grid.totalAssets);
}

bool PositionPageView::cellTextPaint(QPainter &g, int row, int column)
{
    if (column == 3)
        g.setPen(text::toNumber(m_ui->lbPosition->cell(row, column)) < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    return false;
}

void PositionPageView::cellAction(int row, int column)
{
    FormList *list = m_ui->lbPosition;
    const QString typed = list->cell(row, column);
    // A cell without an entry, or with the not-available text in any letter case, skips the number
    // check and is stored as it stands.
    if (study::isEntered(typed) && typed.compare(study::kNotAvailable, Qt::CaseInsensitive) != 0) {
        // Plain number text, which the study reads back as typed: no exponent a figure would stop at.
        const std::optional<QString> plain = text::typedNumberText(typed);
        // Text that does not read as a number is refused before storeGrid runs, so the study keeps
        // its former value.
        if (!plain) {
            gridcells::refuseCell(window(), list, row, column);
            return;
        }
        // The plain text must be in the cell before storeGrid, which takes its values from the
        // list and not from this method.
        list->setCell(row, column, *plain);
    }
    storeGrid();
}

void PositionPageView::storeGrid()
{
    // Lives to the end of the method, so both the edit and the refill happen within the user's
    // edit.
    const study::StudyDocument::UserEdit edit(m_document);
    FormList *list = m_ui->lbPosition;
    study::PositionValues grid;
    for (int item = 0; item < study::kPositionItems; ++item) {
        grid.items[size_t(item)][0] = list->cell(item, 1);
        grid.items[size_t(item)][1] = list->cell(item, 2);
    }
    grid.interestCoverage = list->cell(study::kInterestCoverageRow, 1);
    grid.totalAssets = list->cell(study::kTotalAssetsRow, 1);
    m_document.edit([&grid](study::StudyLines &lines) { study::positionToLines(grid, lines); });
    // Works out the change column again from the lines just written.
    showDocument();
}
