#include "study_window/ExtendedDataPageView.h"

#include "study_window/GridCells.h"
#include "study_window/GridPaint.h"

#include "study/DataEntry.h"
#include "study/StudyDocument.h"
#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include "ui_ExtendedDataPage.h"

#include <QDate>

namespace line = study::line;
using gridpaint::setColumns;
using performance::Figure;

namespace {

constexpr int kHistoryRows = performance::kHistory;
constexpr study::GridWalk kExtendedWalk{study::kYears, 0, 2};
constexpr study::GridWalk kMonthlyWalk{study::kMonthlyRows, 0, 4};
constexpr int kMonthlySpacer = 2;

Figure figureOf(int column)
{
    return column == 1 ? Figure::Sales : column == 2 ? Figure::Pretax : Figure::EPS;
}

} // namespace

ExtendedDataPageView::ExtendedDataPageView(study::StudyDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_ui(std::make_unique<Ui::ExtendedDataPage>())
{
    m_ui->setupUi(this);
    const auto keepRows = [](int) { return true; };
    FormList *history = m_ui->lbPRTdata;
    history->cellAction = [this](int row, int column) { historyCellAction(row, column); };
    history->sortColumn = keepRows;
    history->cellKeyDown = [this](int row, int column, const QString &key) { return historyKeyDown(row, column, key); };
    history->cellBackgroundPaint = [](QPainter &g, int row, int) { return gridpaint::stripe(g, row); };
    connect(m_ui->BevelButton1, &QAbstractButton::clicked, this, &ExtendedDataPageView::addQuarterAsked);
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
    monthly->cellAction = [this](int row, int) { monthlyCellAction(row); };
    monthly->cellKeyDown = [monthly](int row, int column, const QString &key) {
        return gridcells::walkCells(monthly, kMonthlyWalk, row, column, key);
    };
}

ExtendedDataPageView::~ExtendedDataPageView() = default;

void ExtendedDataPageView::open()
{
    m_ui->lbPRTdata->setRowsShown(21);
    setColumns(m_ui->lbPRTdata, 0, 3, FormList::AlignRight, true, -40);
    m_ui->lbExtended->setRowsShown(11);
    setColumns(m_ui->lbExtended, 0, 0, FormList::AlignCenter, false);
    setColumns(m_ui->lbExtended, 1, 2, FormList::AlignRight, true, -40);
    for (int column = 0; column <= 4; ++column) {
        m_ui->lbmonthly->setColumnAlignment(column, FormList::AlignRight);
        m_ui->lbmonthly->setColumnAlignmentOffset(column, -40);
        m_ui->lbmonthly->setColumnEditable(column, column != kMonthlySpacer);
    }
}

void ExtendedDataPageView::showCompanyName(const QString &name)
{
    m_ui->stCoName->setText(name);
}

void ExtendedDataPageView::showAnnual()
{
    const auto annual = performance::extendedAnnual(m_document.lines());
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 3; ++column)
            m_ui->lbExtended->setCell(row, column, annual[size_t(row)][size_t(column)]);
    }
}

void ExtendedDataPageView::showHistory(performance::HistoryFill fill)
{
    const performance::HistoryGrid history = performance::historyGrid(m_document.lines(), fill);
    for (int row = 0; row < kHistoryRows; ++row) {
        for (int column = history.labelled ? 0 : 1; column < 4; ++column) {
            const QString &text = history.cells[size_t(row)][size_t(column)];
            m_ui->lbPRTdata->setCell(row, column, text);
            m_ui->lbPRTdata->setCellTag(row, column, text);
        }
    }
}

void ExtendedDataPageView::showMonthly()
{
    const auto rows = study::monthlyRows(m_document.lines(), QDate::currentDate());
    for (int r = 0; r < study::kMonthlyRows; ++r) {
        m_ui->lbmonthly->setCell(r, 0, rows[size_t(r)].month);
        m_ui->lbmonthly->setCell(r, 1, rows[size_t(r)].price);
        m_ui->lbmonthly->setCell(r, 3, rows[size_t(r)].olderMonth);
        m_ui->lbmonthly->setCell(r, 4, rows[size_t(r)].olderPrice);
    }
}

bool ExtendedDataPageView::historyKeyDown(int row, int column, const QString &key)
{
    const auto next = performance::historyNextCell({row, column}, key, m_ui->lbPRTdata->rowCount());
    if (!next)
        return false;
    gridcells::editCell(m_ui->lbPRTdata, next->row, next->column);
    return true;
}

void ExtendedDataPageView::historyCellAction(int row, int column)
{
    // Period labels and the spare last row belong to no study line.
    if (row >= kHistoryRows || column < 1 || column > 3)
        return;
    FormList *history = m_ui->lbPRTdata;
    const QString typed = history->cell(row, column);
    if (typed == history->cellTag(row, column).toString())
        return;
    const QString kept = performance::historyCellTidied(column, typed);
    history->setCell(row, column, kept);
    history->setCellTag(row, column, kept);
    const QString stored = study::isEntered(kept) ? kept : QString();
    const int n = performance::historyLine(figureOf(column), row);
    if (m_document.line(n) == stored)
        return;
    m_document.setLine(n, stored);
    emit historyEdited();
}

void ExtendedDataPageView::annualCellAction(int row, int column)
{
    FormList *annual = m_ui->lbExtended;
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
    m_document.setModified(true);
}

void ExtendedDataPageView::monthlyCellAction(int row)
{
    m_document.setModified(true);
    const int latest = line::MonthlyClosePrice + study::kMonths - 1;
    m_document.edit([&](study::StudyLines &lines) {
        lines[latest - row] = m_ui->lbmonthly->cell(row, 1);
        lines[latest - study::kMonthlyRows - row] = m_ui->lbmonthly->cell(row, 4);
    });
}
