#include "study_window/ssWindow.h"

#include "study_window/GridPaint.h"

#include <QPainter>

// What the form itself draws and sets up: the lists' row heights, alignments and editable
// columns as they open, the fixed cell colours, the band under the price-earnings history and
// the frames of the charts.

using gridpaint::fillCell;
using gridpaint::frameChart;
using gridpaint::LightBlue;
using gridpaint::setColumns;
using gridpaint::White;

// Company Data

void ssWindow::lbQTRdata_Open()
{
    lbQTRdata->setRowsShown(6);
    setColumns(lbQTRdata, 0, 0, FormList::AlignRight, false);
    setColumns(lbQTRdata, 1, 3, FormList::AlignRight, true);
}

bool ssWindow::lbQTRdata_CellBackgroundPaint(QPainter &g, int row, int)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

bool ssWindow::lbQTRdata_SortColumn(int)
{
    return true; // the list never sorts
}

void ssWindow::lbAnnualData_Open()
{
    lbAnnualData->setRowsShown(11);
    setColumns(lbAnnualData, 0, 0, FormList::AlignCenter, true);
    setColumns(lbAnnualData, 1, 9, FormList::AlignRight, true);
}

bool ssWindow::lbAnnualData_CellBackgroundPaint(QPainter &g, int row, int)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

bool ssWindow::lbAnnualData_SortColumn(int)
{
    return true;
}

void ssWindow::pbFetchSSG_Open() {}

// Graph

void ssWindow::stACEestimate_Open() {}

// Analysis

void ssWindow::ssGrid_Open()
{
    ssGrid->setRowsShown(7);
    setColumns(ssGrid, 0, 0, FormList::AlignCenter, false);
    setColumns(ssGrid, 1, 8, FormList::AlignDecimal, false, -40);
}

bool ssWindow::ssGrid_SortColumn(int)
{
    return true;
}

bool ssWindow::ssGrid_CellBackgroundPaint(QPainter &, int, int)
{
    return false;
}

void ssWindow::Canvas7_Paint(QPainter &g)
{
    // Three rows: TOTAL and AVERAGE under the list's nine columns, then the two P/E ratios.
    const int w = Canvas7->width();
    const int h = Canvas7->height();
    const int c = int(w / 9.01);
    const int r = h / 3;
    g.fillRect(0, 0, w, h, LightBlue);
    const QColor paleYellow(246, 255, 163);
    g.fillRect(c, r, c, r, paleYellow);
    g.fillRect(2 * c, r, c, r, paleYellow);
    g.fillRect(4 * c, r, 2 * c, r, paleYellow);
    g.fillRect(7 * c, r, c, r, paleYellow);
    g.setPen(Qt::black);
    g.drawRect(0, 0, w - 1, h - 1);
    g.drawLine(0, r, w - 1, r);
    g.drawLine(0, 2 * r, w - 1, 2 * r);
    g.drawLine(w / 2, 2 * r, w / 2, h - 1);
    for (int i = 1; i <= 8; ++i)
        g.drawLine(c * i, 0, c * i, 2 * r);
}

void ssWindow::lbSection2_Open()
{
    lbSection2->setRowsShown(4);
}

bool ssWindow::lbSection2_CellBackgroundPaint(QPainter &g, int, int column)
{
    // The five years that section 3 also shows.
    return fillCell(g, column >= 5 && column <= 9 ? LightBlue : White);
}

void ssWindow::efAveHighPE_Open() {}

// Performance

void ssWindow::lbQtrPRT_Open()
{
    lbQtrPRT->setRowsShown(17);
    setColumns(lbQtrPRT, 0, 7, FormList::AlignRight, false);
}

void ssWindow::lbYrPRT_Open()
{
    lbYrPRT->setRowsShown(17);
    setColumns(lbYrPRT, 0, 6, FormList::AlignRight, false);
}

bool ssWindow::lbYrPRT_CellBackgroundPaint(QPainter &g, int row, int column)
{
    // The changes of the last four quarters have no total a year earlier.
    if (row >= 12 && row <= 15 && column >= 4 && column <= 6)
        fillCell(g, QColor(200, 200, 200));
    return false;
}

void ssWindow::GraphCanvasprt1_Paint(QPainter &g)
{
    frameChart(g, GraphCanvasprt1);
}

void ssWindow::GraphCanvasprt2_Paint(QPainter &g)
{
    frameChart(g, GraphCanvasprt2);
}

// Data Graphs

void ssWindow::GraphCanvas1_Paint(QPainter &g)
{
    frameChart(g, GraphCanvas1);
}

// Extended Data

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

// The window

void ssWindow::pbFreeData_Open() {}

void ssWindow::TimerProgressWheel_Action() {}
