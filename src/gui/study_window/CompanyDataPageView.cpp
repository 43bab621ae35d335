#include "study_window/CompanyDataPageView.h"

#include "study_window/GridPaint.h"

#include "controls/FormList.h"

#include "ui_CompanyDataPage.h"

using gridpaint::fillCell;
using gridpaint::LightBlue;
using gridpaint::setColumns;
using gridpaint::White;

CompanyDataPageView::CompanyDataPageView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CompanyDataPage>())
{
    m_ui->setupUi(this);
    // Both grids stripe their rows and never sort.
    for (FormList *list : {m_ui->lbQTRdata, m_ui->lbAnnualData}) {
        list->sortColumn = [](int) { return true; };
        list->cellBackgroundPaint = [](QPainter &g, int row, int) {
            return fillCell(g, row % 2 == 0 ? LightBlue : White);
        };
    }
}

CompanyDataPageView::~CompanyDataPageView() = default;

void CompanyDataPageView::open()
{
    m_ui->lbQTRdata->setRowsShown(6);
    setColumns(m_ui->lbQTRdata, 0, 0, FormList::AlignRight, false);
    setColumns(m_ui->lbQTRdata, 1, 3, FormList::AlignRight, true);
    m_ui->lbAnnualData->setRowsShown(11);
    setColumns(m_ui->lbAnnualData, 0, 0, FormList::AlignCenter, true);
    setColumns(m_ui->lbAnnualData, 1, 9, FormList::AlignRight, true);
    // A year is typed only on purpose, into a clicked cell.
    m_ui->lbAnnualData->setColumnTabStop(0, false);
}
