#include "study_window/ssWindow.h"

#include "study_window/GridPaint.h"
#include "study_window/ssWindowWiring.h"

#include "app/GuiApplication.h"
#include "controls/GraphCanvas.h"
#include "performance/Performance.h"
#include "text/NumberText.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

using wiring::on;

using gridpaint::fillCell;
using gridpaint::frameChart;
using gridpaint::setColumns;

// The Performance page: the quarterly and trailing-four-quarter tables, built by
// core/performance, and their two charts.

using text::format;
using text::toNumber;

namespace {

Rgb orDefault(Rgb colour, Rgb fallback)
{
    return colour == 0 ? fallback : colour;
}

struct ChartSeries {
    const char *name;
    int column;
};

// One chart: the sets in legend order, each point at x = 15 - row, the latest quarter last.
// Sets after the first cover rows 0 to lastChangeRow.
void plotTable(GraphCanvas *canvas, const QString &title, const FormList *source, const FormList *periods,
               const ChartSeries (&series)[4], int lastChangeRow)
{
    canvas->reset();
    canvas->PRTgrapher = true;
    const Rgb colours[] = {0x7E7E7E, orDefault(guiApp()->settings().sColor, kDefaultSalesColor),
                           orDefault(guiApp()->settings().pColor, kDefaultPretaxColor),
                           orDefault(guiApp()->settings().eColor, kDefaultEpsColor)};
    while (canvas->prtlabels.size() < performance::kShown + 1)
        canvas->prtlabels.append(QString());
    for (int i = 0; i < 4; ++i) {
        auto set = std::make_shared<DataSet>(QString::fromLatin1(series[i].name), colours[i]);
        canvas->addSet(set);
        if (i == 0) {
            canvas->setGraphName(title);
            canvas->setXLabel(QStringLiteral("Period"));
            canvas->setYLabel(QStringLiteral("Percent"));
            canvas->tickMarks = performance::kShown;
        }
        const int lastRow = i == 0 ? performance::kShown - 1 : lastChangeRow;
        for (int row = 0; row <= lastRow; ++row) {
            const int x = performance::kShown - 1 - row;
            set->addValue(x, toNumber(source->cell(row, series[i].column)));
            if (i == 0)
                canvas->prtlabels[x] = periods->cell(row, 0);
        }
    }
    canvas->forceUpdate();
}

void copyChart(const GraphCanvas *canvas, QAction *item)
{
    if (item)
        QGuiApplication::clipboard()->setImage(canvas->getPicture());
}

bool offerCopy(QMenu &base)
{
    base.addAction(QStringLiteral("Copy Graph"));
    return true;
}

bool paintChange(QPainter &g, const FormList *list, int row, int column)
{
    g.setPen(QColor::fromRgb(performance::changeColour(list->cell(row, column))));
    return false;
}

} // namespace

void ssWindow::SSGdataToQtrPRT()
{
    const performance::QuarterlyTable table = performance::quarterlyTable(ssgdata());
    for (int row = 0; row < performance::kShown; ++row) {
        for (int column = table.labelled ? 0 : 1; column < 8; ++column)
            lbQtrPRT->setCell(row, column, table.cells[size_t(row)][size_t(column)]);
    }
}

void ssWindow::SSGdataToYrPRT()
{
    // Rows 0 to 11 add the quarterly table's texts, so that table comes from the same lines.
    const performance::TrailingTable table =
        performance::trailingTable(ssgdata(), performance::quarterlyTable(ssgdata()));
    for (int row = 0; row < performance::kShown; ++row) {
        for (int column = 0; column < 7; ++column)
            lbYrPRT->setCell(row, column, table[size_t(row)][size_t(column)]);
    }
}

void ssWindow::PlotCanvasPRT1()
{
    static const ChartSeries charted[4] = {{"PTPsales", 4}, {"Sales", 2}, {"PTP", 5}, {"EPS", 7}};
    plotTable(GraphCanvasprt1, QStringLiteral("Quarterly Data"), lbQtrPRT, lbQtrPRT, charted, performance::kShown - 1);
}

void ssWindow::PlotCanvasPRT2()
{
    static const ChartSeries charted[4] = {{"PTPsales", 2}, {"Sales", 4}, {"PTP", 5}, {"EPS", 6}};
    plotTable(GraphCanvasprt2, QStringLiteral("Trailing 4 Quarters"), lbYrPRT, lbQtrPRT, charted, 11);
}

bool ssWindow::lbQtrPRT_MouseDown(int, int)
{
    return true;
}

bool ssWindow::lbQtrPRT_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (column == 2 || column == 5 || column == 7)
        return paintChange(g, lbQtrPRT, row, column);
    return false;
}

bool ssWindow::SalesHeader_MouseDown(int, int)
{
    return true;
}

bool ssWindow::PretaxHeader_MouseDown(int, int)
{
    return true;
}

bool ssWindow::EPSheader_MouseDown(int, int)
{
    return true;
}

bool ssWindow::lbYrPRT_MouseDown(int, int)
{
    return true;
}

bool ssWindow::lbYrPRT_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (column >= 4 && column <= 6)
        return paintChange(g, lbYrPRT, row, column);
    return false;
}

bool ssWindow::EditField1_MouseDown(int, int)
{
    return true;
}

bool ssWindow::EditField2_MouseDown(int, int)
{
    return true;
}

bool ssWindow::EditField3_MouseDown(int, int)
{
    return true;
}

bool ssWindow::EditField4_MouseDown(int, int)
{
    return true;
}

bool ssWindow::stEditData_MouseDown(int, int)
{
    TabPanel1->setCurrentIndex(7); // Extended Data
    return false;
}

QString ssWindow::GraphCanvasprt1_FormatValue(double value, bool)
{
    return format(value, u"-#.0#");
}

QString ssWindow::GraphCanvasprt1_FormatXvalue(double value, bool)
{
    return format(value, u"#");
}

bool ssWindow::GraphCanvasprt1_ConstructContextualMenu(QMenu &base, int, int)
{
    return offerCopy(base);
}

bool ssWindow::GraphCanvasprt1_ContextualMenuAction(QAction *item)
{
    copyChart(GraphCanvasprt1, item);
    return false;
}

QString ssWindow::GraphCanvasprt2_FormatValue(double value, bool)
{
    return format(value, u"-#.0#");
}

QString ssWindow::GraphCanvasprt2_FormatXvalue(double value, bool)
{
    return format(value, u"#");
}

bool ssWindow::GraphCanvasprt2_ConstructContextualMenu(QMenu &base, int, int)
{
    return offerCopy(base);
}

bool ssWindow::GraphCanvasprt2_ContextualMenuAction(QAction *item)
{
    copyChart(GraphCanvasprt2, item);
    return false;
}

void ssWindow::refreshShownCharts()
{
    constexpr int performancePage = 3;
    constexpr int scorePage = 8;
    if (TabPanel1->currentIndex() == performancePage) {
        PlotCanvasPRT1();
        PlotCanvasPRT2();
    } else if (TabPanel1->currentIndex() == scorePage) {
        refreshScore();
    }
}

// The tables as they open, the charts' frames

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

// The Performance page: each event goes to the handler named after its control and the event.
void ssWindow::connectPerformancePage()
{
    lbQtrPRT->mouseDown = [this](int x, int y) { return lbQtrPRT_MouseDown(x, y); };
    lbQtrPRT->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbQtrPRT_CellTextPaint(g, row, column, x, y);
    };
    on(SalesHeader).mouseDown = [this](int x, int y) { return SalesHeader_MouseDown(x, y); };
    on(PretaxHeader).mouseDown = [this](int x, int y) { return PretaxHeader_MouseDown(x, y); };
    on(EPSheader).mouseDown = [this](int x, int y) { return EPSheader_MouseDown(x, y); };
    lbYrPRT->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbYrPRT_CellBackgroundPaint(g, row, column);
    };
    lbYrPRT->mouseDown = [this](int x, int y) { return lbYrPRT_MouseDown(x, y); };
    lbYrPRT->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbYrPRT_CellTextPaint(g, row, column, x, y);
    };
    on(EditField1).mouseDown = [this](int x, int y) { return EditField1_MouseDown(x, y); };
    on(EditField2).mouseDown = [this](int x, int y) { return EditField2_MouseDown(x, y); };
    on(EditField3).mouseDown = [this](int x, int y) { return EditField3_MouseDown(x, y); };
    on(EditField4).mouseDown = [this](int x, int y) { return EditField4_MouseDown(x, y); };
    on(stEditData).mouseDown = [this](int x, int y) { return stEditData_MouseDown(x, y); };
    wiring::wireChart(this, GraphCanvasprt2,
                      wiring::ChartHandlers<ssWindow>{
                          &ssWindow::GraphCanvasprt2_Paint, &ssWindow::GraphCanvasprt2_FormatValue,
                          &ssWindow::GraphCanvasprt2_FormatXvalue, &ssWindow::GraphCanvasprt2_ConstructContextualMenu,
                          &ssWindow::GraphCanvasprt2_ContextualMenuAction});
    wiring::wireChart(this, GraphCanvasprt1,
                      wiring::ChartHandlers<ssWindow>{
                          &ssWindow::GraphCanvasprt1_Paint, &ssWindow::GraphCanvasprt1_FormatValue,
                          &ssWindow::GraphCanvasprt1_FormatXvalue, &ssWindow::GraphCanvasprt1_ConstructContextualMenu,
                          &ssWindow::GraphCanvasprt1_ContextualMenuAction});
}
