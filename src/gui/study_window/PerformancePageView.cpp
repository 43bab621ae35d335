/*
 * Fills two tables from the study's lines and plots two charts from the text in the table cells,
 * not from the study a second time. A PageFollower runs both steps when the lines change, tables
 * first, because charts plotted before the fill would show the former figures. Both charts take
 * their period labels from column 0 of the quarterly table. The cell and chart readers at the end
 * give what the tables hold at that moment, so they depend on showTables having run.
 */
#include "study_window/PerformancePageView.h"

#include "study_window/GridPaint.h"
#include "study_window/PageControls.h"
#include "study_window/PageFollower.h"

#include "controls/GraphCanvas.h"
#include "controls/LinkLabel.h"
#include "performance/Performance.h"
#include "settings/Settings.h"
#include "study/StudyDocument.h"
#include "text/NumberText.h"

#include "ui_PerformancePage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

using gridpaint::fillCell;
using gridpaint::setColumns;
using text::format;
using wiring::on;

namespace {

// A setting of 0 counts as no choice, so pure black cannot be picked: 0x000000 gives the fallback,
// while 0x000001 is kept.
Rgb orDefault(Rgb colour, Rgb fallback)
{
    return colour == 0 ? fallback : colour;
}

// Chooses only the pen, from the cell's own text; the false result leaves the drawing of the text
// to the list.
bool paintChange(QPainter &g, const FormList *list, int row, int column)
{
    g.setPen(QColor::fromRgb(performance::changeColour(list->cell(row, column))));
    return false;
}

} // namespace

PerformancePageView::PerformancePageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_document(document), m_settings(settings), m_ui(std::make_unique<Ui::PerformancePage>())
{
    m_ui->setupUi(this);
    // The tables, their headers and the fields over them take no click.
    const auto takeClick = [](int, int) { return true; };
    m_ui->lbQtrPRT->mouseDown = takeClick;
    m_ui->lbQtrPRT->cellTextPaint = [this](QPainter &g, int row, int column, int, int) {
        // These are the columns plotQuarterly charts as Sales, PTP and EPS; column 4, a share and
        // not a change, keeps the ordinary pen.
        return column == 2 || column == 5 || column == 7 ? paintChange(g, m_ui->lbQtrPRT, row, column) : false;
    };
    for (QWidget *field : {static_cast<QWidget *>(m_ui->SalesHeader), static_cast<QWidget *>(m_ui->PretaxHeader),
                           static_cast<QWidget *>(m_ui->EPSheader)})
        on(field).mouseDown = takeClick;
    m_ui->lbYrPRT->cellBackgroundPaint = [](QPainter &g, int row, int column) {
        // The changes of the last four quarters have no total a year earlier.
        if (row >= 12 && row <= 15 && column >= 4 && column <= 6)
            fillCell(g, QColor(200, 200, 200));
        return false;
    };
    m_ui->lbYrPRT->mouseDown = takeClick;
    m_ui->lbYrPRT->cellTextPaint = [this](QPainter &g, int row, int column, int, int) {
        return column >= 4 && column <= 6 ? paintChange(g, m_ui->lbYrPRT, row, column) : false;
    };
    for (QWidget *field : {m_ui->EditField1, m_ui->EditField2, m_ui->EditField3, m_ui->EditField4})
        on(field).mouseDown = takeClick;
    connect(m_ui->stEditData, &LinkLabel::pressed, this, &PerformancePageView::editDataAsked);
    connectChart(m_ui->GraphCanvasprt2);
    connectChart(m_ui->GraphCanvasprt1);
    new PageFollower(this, m_document, study::StudyDocument::Change::Lines, [this] {
        showTables();
        plotCharts();
    });
}

PerformancePageView::~PerformancePageView() = default;

// A chart's frame, its value labels and its menu, which copies the chart.
void PerformancePageView::connectChart(GraphCanvas *canvas)
{
    connect(canvas, &GraphCanvas::Paint, this, [canvas](QPainter &g) { gridpaint::frameChart(g, canvas); });
    canvas->FormatValue = [](double value, bool) { return format(value, u"-#.0#"); };
    canvas->FormatXvalue = [](double value, bool) { return format(value, u"#"); };
    on(canvas).constructContextualMenu = [](QMenu &base, int, int) {
        base.addAction(QStringLiteral("Copy Graph"));
        return true;
    };
    on(canvas).contextualMenuAction = [canvas](QAction *item) {
        // A menu closed without a choice may give no item, and then the clipboard keeps what it
        // had.
        if (item)
            QGuiApplication::clipboard()->setImage(canvas->getPicture());
        return false;
    };
}

void PerformancePageView::open()
{
    m_ui->lbQtrPRT->setRowsShown(17);
    setColumns(m_ui->lbQtrPRT, 0, 7, FormList::AlignRight, false);
    m_ui->lbYrPRT->setRowsShown(17);
    setColumns(m_ui->lbYrPRT, 0, 6, FormList::AlignRight, false);
}

void PerformancePageView::showTables()
{
    const study::StudyLines &lines = m_document.lines();
    const performance::QuarterlyTable quarterly = performance::quarterlyTable(lines);
    for (int row = 0; row < performance::kShown; ++row) {
        // Without labels from the study, column 0 is skipped and not blanked, so a period written
        // by showLatestPeriod stays in place.
        for (int column = quarterly.labelled ? 0 : 1; column < 8; ++column)
            m_ui->lbQtrPRT->setCell(row, column, quarterly.cells[size_t(row)][size_t(column)]);
    }
    // Rows 0 to 11 add the quarterly table's texts, so that table comes from the same lines.
    const performance::TrailingTable trailing = performance::trailingTable(lines, quarterly);
    for (int row = 0; row < performance::kShown; ++row) {
        for (int column = 0; column < 7; ++column)
            m_ui->lbYrPRT->setCell(row, column, trailing[size_t(row)][size_t(column)]);
    }
}

void PerformancePageView::showLatestPeriod(const QString &period)
{
    // Only the cell changes here; the charts take up the new label, at x = 15, when they are next
    // plotted.
    m_ui->lbQtrPRT->setCell(0, 0, period);
}

// One chart: the sets in legend order, each point at x = 15 - row, the latest quarter last; a
// period without a figure has none. Sets after the first cover rows 0 to lastChangeRow; the
// periods are the quarterly table's.
void PerformancePageView::plotTable(GraphCanvas *canvas, const QString &title, const FormList *source,
                                    const ChartSeries (&series)[4], int lastChangeRow)
{
    canvas->reset();
    canvas->PRTgrapher = true;
    // Matched to the series by index: a fixed grey for the first set, then the sales, pre-tax and
    // EPS colours. Both charted arrays must keep that order, or a line gets another figure's
    // colour.
    const Rgb colours[] = {0x7E7E7E, orDefault(m_settings.sColor, kDefaultSalesColor),
                           orDefault(m_settings.pColor, kDefaultPretaxColor),
                           orDefault(m_settings.eColor, kDefaultEpsColor)};
    // The labels are assigned by index below, which needs the entries to exist already. The list
    // only grows, so a repeated plot adds nothing more.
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
        // With lastChangeRow 11 the change sets run from x = 15 down to x = 4, while the first set
        // still covers x = 15 to x = 0 and so labels every period.
        const int lastRow = i == 0 ? performance::kShown - 1 : lastChangeRow;
        for (int row = 0; row <= lastRow; ++row) {
            const int x = performance::kShown - 1 - row;
            // The figure is read back from the cell's text, so a point has the precision the table
            // shows. A cell that gives no value adds no point, which is not the same as a point at
            // zero.
            if (const auto value = performance::chartValue(source->cell(row, series[i].column)))
                set->addValue(x, *value);
            if (i == 0)
                canvas->prtlabels[x] = m_ui->lbQtrPRT->cell(row, 0);
        }
    }
    canvas->forceUpdate();
}

void PerformancePageView::plotQuarterly()
{
    // The numbers are columns of the quarterly table, so a change to its layout must be repeated
    // here and in the paint handler that colours columns 2, 5 and 7.
    static const ChartSeries charted[4] = {{"PTPsales", 4}, {"Sales", 2}, {"PTP", 5}, {"EPS", 7}};
    plotTable(m_ui->GraphCanvasprt1, QStringLiteral("Quarterly Data"), m_ui->lbQtrPRT, charted,
              performance::kShown - 1);
}

void PerformancePageView::plotTrailing()
{
    // The same four names as in the quarterly chart, but at the trailing table's columns: the
    // share is in column 2 and the changes are in 4 to 6.
    static const ChartSeries charted[4] = {{"PTPsales", 2}, {"Sales", 4}, {"PTP", 5}, {"EPS", 6}};
    plotTable(m_ui->GraphCanvasprt2, QStringLiteral("Trailing 4 Quarters"), m_ui->lbYrPRT, charted, 11);
}

void PerformancePageView::plotCharts()
{
    plotQuarterly();
    plotTrailing();
}

QString PerformancePageView::quarterlyCell(int row, int column) const
{
    return m_ui->lbQtrPRT->cell(row, column);
}

QString PerformancePageView::trailingCell(int row, int column) const
{
    return m_ui->lbYrPRT->cell(row, column);
}

QImage PerformancePageView::quarterlyChart()
{
    // Plotting again first takes in cells written since the last plot, such as the period from
    // showLatestPeriod, which does not redraw the chart itself.
    plotQuarterly();
    return m_ui->GraphCanvasprt1->pictureAsShown();
}

QImage PerformancePageView::trailingChart()
{
    plotTrailing();
    return m_ui->GraphCanvasprt2->pictureAsShown();
}
