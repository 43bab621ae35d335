/*
 * Fills three grids from the document's lines and stores what is typed in them back into those
 * lines. The constructor wires each grid's hooks and a follower that calls showDocument() when
 * lines change, while open() sets up rows and columns. showDocument() asks m_shown which lines
 * moved since the last showing, refills just the groups concerned and then marks the lines as
 * seen. In the other direction a cell action checks the typed text, refuses it or rewrites it
 * tidily, and sets the line inside a UserEdit. History cells also carry their text as a tag, which
 * tells typing from mere passing through.
 */
#include "study_window/ExtendedDataPageView.h"

#include "study_window/GridCells.h"
#include "study_window/GridPaint.h"
#include "study_window/PageControls.h"
#include "study_window/PageFollower.h"

#include "controls/ButtonKeys.h"
#include "performance/Performance.h"
#include "study/DataEntry.h"
#include "study/StudyDocument.h"
#include "study/StudyGrids.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include "ui_ExtendedDataPage.h"

#include <QDate>

namespace line = study::line;
using gridpaint::setColumns;
using performance::Figure;

namespace {

constexpr int kHistoryRows = performance::kHistory;
constexpr study::GridWalk kExtendedWalk{study::kYears, 0, 2};
constexpr study::GridWalk kMonthlyWalk{study::kMonthlyRows, 0, 4};
// The column between the newer and the older months: open() makes it read-only and showDocument()
// writes nothing into it.
constexpr int kMonthlySpacer = 2;

// Columns 1, 2 and 3 are sales, pretax and EPS. Any other column also comes out as EPS, so callers
// must rule out the period column 0 first.
Figure figureOf(int column)
{
    return column == 1 ? Figure::Sales : column == 2 ? Figure::Pretax : Figure::EPS;
}

} // namespace

ExtendedDataPageView::ExtendedDataPageView(study::StudyDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_ui(std::make_unique<Ui::ExtendedDataPage>())
{
    m_ui->setupUi(this);
    // A row's number picks its study line in all three grids, so the rows have to stay in their
    // order whichever heading is clicked.
    const auto keepRows = [](int) { return true; };
    FormList *history = m_ui->lbPRTdata;
    history->cellAction = [this](int row, int column) { historyCellAction(row, column); };
    history->sortColumn = keepRows;
    history->cellKeyDown = [this](int row, int column, const QString &key) { return historyKeyDown(row, column, key); };
    history->cellBackgroundPaint = [](QPainter &g, int row, int) { return gridpaint::stripe(g, row); };
    connect(m_ui->BevelButton1, &QAbstractButton::clicked, this, &ExtendedDataPageView::addQuarterAsked);
    buttonkeys::reachByTab(m_ui->BevelButton1);
    new PageFollower(this, m_document, study::StudyDocument::Change::Lines, [this] { showDocument(); });
    FormList *annual = m_ui->lbExtended;
    annual->cellBackgroundPaint = [](QPainter &g, int row, int) { return gridpaint::stripe(g, row); };
    annual->sortColumn = keepRows;
    annual->cellKeyDown = [annual](int row, int column, const QString &key) {
        return gridcells::walkCells(annual, kExtendedWalk, row, column, key);
    };
    annual->cellAction = [this](int row, int column) { annualCellAction(row, column); };
    FormList *monthly = m_ui->lbmonthly;
    monthly->sortColumn = keepRows;
    monthly->cellBackgroundPaint = [](QPainter &g, int row, int) { return gridpaint::stripe(g, row); };
    monthly->cellAction = [this](int row, int column) { monthlyCellAction(row, column); };
    monthly->cellKeyDown = [monthly](int row, int column, const QString &key) {
        return gridcells::walkCells(monthly, kMonthlyWalk, row, column, key);
    };
}

// Defined here because the header only forward-declares Ui::ExtendedDataPage, and unique_ptr needs
// the complete type to delete it.
ExtendedDataPageView::~ExtendedDataPageView() = default;

void ExtendedDataPageView::open()
{
    // Twenty quarters and one spare row at the bottom, which historyCellAction() ignores.
    m_ui->lbPRTdata->setRowsShown(21);
    setColumns(m_ui->lbPRTdata, 0, 3, FormList::AlignRight, true, -40);
    m_ui->lbExtended->setRowsShown(11);
    setColumns(m_ui->lbExtended, 0, 0, FormList::AlignCenter, false);
    setColumns(m_ui->lbExtended, 1, 2, FormList::AlignRight, true, -40);
    // Set column by column, as the spacer in the middle must stay read-only while its neighbours
    // on both sides can be typed into.
    for (int column = 0; column <= 4; ++column) {
        m_ui->lbmonthly->setColumnAlignment(column, FormList::AlignRight);
        m_ui->lbmonthly->setColumnAlignmentOffset(column, -40);
        m_ui->lbmonthly->setColumnEditable(column, column != kMonthlySpacer);
    }
}

void ExtendedDataPageView::showDocument()
{
    const study::StudyLines &l = m_document.lines();
    if (m_shown.moved(l, line::StudyCompanyName))
        m_ui->stCoName->setText(text::shownInLine(l[line::StudyCompanyName]));
    // The three groups are tested together because extendedAnnual() builds the texts of all three
    // columns at once: a change in any of them refills the whole grid.
    if (m_shown.moved(l, line::LastFiscalYear) || m_shown.moved(l, line::AnnualLongTermDebt, study::kYears) ||
        m_shown.moved(l, line::AnnualSharesOutstanding, study::kYears)) {
        const auto annual = performance::extendedAnnual(l);
        for (int row = 0; row < study::kYears; ++row) {
            // showCell() gets both the line's own text and the text to show. The first column has
            // no single line behind it and passes an empty one.
            gridcells::showCell(m_ui->lbExtended, row, 0, QString(), annual[size_t(row)][0]);
            gridcells::showCell(m_ui->lbExtended, row, 1, l[line::AnnualLongTermDebt + row], annual[size_t(row)][1]);
            gridcells::showCell(m_ui->lbExtended, row, 2, l[line::AnnualSharesOutstanding + row],
                                annual[size_t(row)][2]);
        }
    }
    showHistory();
    if (m_shown.moved(l, line::MonthlyClosePrice, study::kMonths)) {
        const auto rows = study::monthlyRows(l, QDate::currentDate());
        // Prices run from oldest to newest in the lines but newest first in the grid. Row 0 shows
        // line `latest` on the left and the line kMonthlyRows before it on the right; each row
        // further down goes one line back in both halves.
        const int latest = line::MonthlyClosePrice + study::kMonths - 1;
        for (int r = 0; r < study::kMonthlyRows; ++r) {
            gridcells::showCell(m_ui->lbmonthly, r, 0, QString(), rows[size_t(r)].month);
            gridcells::showCell(m_ui->lbmonthly, r, 1, l[latest - r], rows[size_t(r)].price);
            gridcells::showCell(m_ui->lbmonthly, r, 3, QString(), rows[size_t(r)].olderMonth);
            gridcells::showCell(m_ui->lbmonthly, r, 4, l[latest - study::kMonthlyRows - r], rows[size_t(r)].olderPrice);
        }
    }
    // Has to come last: the tests above and those in showHistory() ask what moved since the
    // previous showing, and would find nothing once the lines are marked as seen.
    m_shown.seen(l);
}

void ExtendedDataPageView::showHistory()
{
    const study::StudyLines &l = m_document.lines();
    // The period labels hang on the quarter end date alone, so they are rewritten only when it
    // moved, whereas a moved figure refills just the value columns.
    const bool periods = m_shown.moved(l, line::QuarterEndDate);
    bool moved = periods;
    // Stops at the first figure that moved, since a single one is enough to have the whole history
    // computed again.
    for (int row = 0; row < kHistoryRows && !moved; ++row) {
        for (const Figure figure : {Figure::Sales, Figure::Pretax, Figure::EPS})
            moved = moved || m_shown.moved(l, performance::historyLine(figure, row));
    }
    if (!moved)
        return;
    const performance::HistoryGrid history = performance::historyGrid(l, performance::HistoryFill::Extended);
    FormList *grid = m_ui->lbPRTdata;
    for (int row = 0; row < kHistoryRows; ++row) {
        // Periods typed where the study has no quarter end stay.
        if (periods && history.labelled)
            gridcells::showCell(grid, row, 0, QString(), history.cells[size_t(row)][0]);
        for (int column = 1; column < 4; ++column) {
            const QString &text = history.cells[size_t(row)][size_t(column)];
            // The tag is renewed only when showCell() reports true. A cell that keeps the user's
            // text thus keeps its earlier tag too, and still counts as typed.
            if (gridcells::showCell(grid, row, column, l[performance::historyLine(figureOf(column), row)], text))
                grid->setCellTag(row, column, text);
        }
    }
}

// Writes to the grid only and leaves the document alone. A cell without a value in `grid` stays as
// it is, which differs from an empty text, which would blank it.
void ExtendedDataPageView::showVariantHistory(const performance::VariantHistoryGrid &grid)
{
    FormList *history = m_ui->lbPRTdata;
    for (int row = 0; row < kHistoryRows; ++row) {
        for (int column = 0; column < 4; ++column) {
            const auto &text = grid.cells[size_t(row)][size_t(column)];
            // The cell being typed into keeps what is typed.
            if (!text || (history->isEditing() && history->currentRow() == row && history->currentColumn() == column))
                continue;
            history->setCell(row, column, *text);
            // A value stands for its line, so passing through it stores nothing.
            if (column > 0)
                history->setCellTag(row, column, *text);
        }
    }
}

// Returns true when the key has been dealt with here. The walk is bounded by the grid's row count,
// so it includes the spare row.
bool ExtendedDataPageView::historyKeyDown(int row, int column, const QString &key)
{
    const auto next = performance::historyNextCell({row, column}, key, m_ui->lbPRTdata->rowCount());
    if (next) {
        gridcells::editCell(m_ui->lbPRTdata, next->row, next->column);
        return true;
    }
    // Past either end the walk goes on to the controls beside the grid, as from the other grids.
    if (key == wiring::kTabKey || key == QString(FormList::BackTabKey)) {
        // Tab leaves forwards and back-tab backwards.
        m_ui->lbPRTdata->leave(key == wiring::kTabKey);
        return true;
    }
    return false;
}

void ExtendedDataPageView::historyCellAction(int row, int column)
{
    // Period labels and the spare last row belong to no study line.
    if (row >= kHistoryRows || column < 1 || column > 3)
        return;
    FormList *history = m_ui->lbPRTdata;
    const QString typed = history->cell(row, column);
    // Text equal to the tag was put there by a fill or an earlier entry, so there is nothing to
    // store.
    if (typed == history->cellTag(row, column).toString())
        return;
    const auto kept = performance::historyCellTidied(column, typed);
    if (!kept) {
        // Returning before the tag or the line is touched leaves both with the last accepted
        // value.
        gridcells::refuseCell(window(), history, row, column);
        return;
    }
    // The cell and its tag take the tidied text together, so leaving the same cell again stops at
    // the tag comparison above.
    history->setCell(row, column, *kept);
    history->setCellTag(row, column, *kept);
    // Text that does not count as an entry is stored as an empty line, whatever the cell shows.
    const QString stored = study::isEntered(*kept) ? *kept : QString();
    const int n = performance::historyLine(figureOf(column), row);
    // The typed value can differ from the tag and still equal the line, for instance when a
    // variant's value is typed back to the study's own. That is no edit, and no signal is sent.
    if (m_document.line(n) == stored)
        return;
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setLine(n, stored);
    emit historyEdited();
}

void ExtendedDataPageView::annualCellAction(int row, int column)
{
    const study::StudyDocument::UserEdit edit(m_document);
    FormList *annual = m_ui->lbExtended;
    // Blank cells skip the number check and are stored as they stand, which is how a value is
    // removed. A real entry is rewritten with one decimal first, and the line then takes the
    // cell's rewritten text.
    if (column > 0 && study::isEntered(annual->cell(row, column))) {
        const auto value = text::typedNumber(annual->cell(row, column));
        if (!value) {
            gridcells::refuseCell(window(), annual, row, column);
            return;
        }
        annual->setCell(row, column, text::format(*value, u"-#.0"));
    }
    if (column == 1)
        m_document.setLine(line::AnnualLongTermDebt + row, annual->cell(row, column));
    else if (column == 2)
        m_document.setLine(line::AnnualSharesOutstanding + row, annual->cell(row, column));
}

void ExtendedDataPageView::monthlyCellAction(int row, int column)
{
    FormList *monthly = m_ui->lbmonthly;
    const QString typed = monthly->cell(row, column);
    // Only the two price columns are checked; the month names are not prices.
    if ((column == 1 || column == 4) && study::isEntered(typed)) {
        // Plain number text, as the study's readers of a price take it.
        const std::optional<QString> plain = text::typedNumberText(typed);
        if (!plain) {
            gridcells::refuseCell(window(), monthly, row, column);
            return;
        }
        monthly->setCell(row, column, *plain);
    }
    // Opened after the check, so that a refused price does not count as a user's edit.
    const study::StudyDocument::UserEdit edit(m_document);
    const int latest = line::MonthlyClosePrice + study::kMonths - 1;
    // Both prices of the row are written whichever cell was left, in one edit() of the document.
    // Row 0 writes `latest` and the line kMonthlyRows before it, the same places showDocument()
    // reads.
    m_document.edit([&](study::StudyLines &lines) {
        lines[latest - row] = monthly->cell(row, 1);
        lines[latest - study::kMonthlyRows - row] = monthly->cell(row, 4);
    });
}
