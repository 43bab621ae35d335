#include "study_window/ssWindow.h"

#include "study_window/GridPaint.h"
#include "study_window/ssWindowWiring.h"

#include "controls/ChartPicture.h"
#include "controls/GraphCanvas.h"
#include "dialogs/Prompts.h"
#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <cmath>

using wiring::on;

using gridpaint::frameChart;

Q_DECLARE_METATYPE(std::shared_ptr<DataSet>)

// The Data Graphs page: the chart list, the chart, its information panel and the series and value
// lists. What is charted and shown comes from datagraphs; these handlers only draw and list it.

namespace {

QColor colourOf(Rgb rgb)
{
    return QColor(QRgb(rgb));
}

Rgb rgbOf(const QColor &colour)
{
    return Rgb(colour.rgb() & 0xFFFFFF);
}

std::shared_ptr<DataSet> setOfRow(const FormList *list, int row)
{
    return list->cellTag(row, 0).value<std::shared_ptr<DataSet>>();
}

void deleteRows(FormList *list)
{
    if (list->rowCount() > 0)
        list->setRowCount(0);
}

int appendRow(FormList *list)
{
    const int row = list->rowCount();
    list->insertRow(row);
    return row;
}

// Opens the in-place editor on a cell with its whole text selected.
void openEditor(FormList *list, int row, int column)
{
    list->setCellEditable(row, column, true);
    list->setCurrentCell(row, column);
    static_cast<QAbstractItemView *>(list)->edit(list->model()->index(row, column));
    for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>()) {
        if (editor->property("row").toInt() == row && editor->property("column").toInt() == column) {
            editor->selectAll();
            // An edit that changes nothing raises no cell action, yet it ends the edit too.
            QObject::connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, editor,
                             [list, row, column, editor](QWidget *closed) {
                                 if (closed == editor)
                                     list->setCellEditable(row, column, false);
                             });
        }
    }
}

// Every cell back to the list's default, not editable: also after an edit that changed nothing.
void closeEditors(FormList *list)
{
    for (int row = 0; row < list->rowCount(); ++row)
        for (int column = 0; column < list->columnCount(); ++column)
            list->setCellEditable(row, column, false);
}

QFont panelFont(int size, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

void drawCentred(QPainter &g, const QString &text, int column, int c, int baseline)
{
    const int w = QFontMetrics(g.font()).horizontalAdvance(text);
    g.drawText(column * c + int((c - w) / 2.0), baseline, text);
}

} // namespace

datagraphs::Section2Rows ssWindow::section2Rows() const
{
    // The study's section 2 as it stands, whether or not the Analysis page was shown since.
    const worksheet::Section2 &section2 = m_document.section2();
    datagraphs::Section2Rows rows;
    for (int k = 0; k < study::kYears; ++k) {
        rows.pretax[size_t(k)] = section2.cells[0][size_t(k)];
        rows.returnOnEquity[size_t(k)] = section2.cells[1][size_t(k)];
    }
    return rows;
}

// The chart list

bool ssWindow::ChartListbox_CellClick(int row, int, int, int)
{
    Chartselected = row + 1;
    if (ssgdata()[study::line::LastFiscalYear].isEmpty())
        return false;
    const datagraphs::ChartContent chart = datagraphs::chartContent(Chartselected, ssgdata(), section2Rows());

    GraphCanvas1->reset();
    deleteRows(series);
    deleteRows(values);
    GraphCanvas1->setGraphName(chart.title);
    GraphCanvas1->setXLabel(chart.xLabel);
    GraphCanvas1->setYLabel(chart.yLabel);
    GraphCanvas1->tickMarks = 10;
    for (const datagraphs::Series &s : chart.series) {
        auto set = std::make_shared<DataSet>(s.name, s.colour);
        const int r = appendRow(series);
        series->setCell(r, 0, s.rowText);
        series->setCell(r, 1, QStringLiteral(" "));
        series->setCellTag(r, 0, QVariant::fromValue(set));
        for (const datagraphs::ValueRow &p : s.points) {
            const int v = appendRow(values);
            values->setCell(v, 0, p.year);
            values->setCell(v, 1, p.value);
            set->addValue(p.x, p.y);
        }
        GraphCanvas1->addSet(set);
        SelectedSet = set;
    }
    GraphCanvas1->forceUpdate();
    GraphInfo->update();
    return false;
}

// The chart

QString ssWindow::GraphCanvas1_FormatValue(double value, bool)
{
    return text::format(value, u"-#.0#");
}

QString ssWindow::GraphCanvas1_FormatXvalue(double value, bool)
{
    return text::format(value, u"#");
}

bool ssWindow::GraphCanvas1_ConstructContextualMenu(QMenu &base, int, int)
{
    base.addAction(QStringLiteral("Copy Graph"));
    return true;
}

bool ssWindow::GraphCanvas1_ContextualMenuAction(QAction *item)
{
    if (item)
        copyPicture(dataChartPicture());
    return false;
}

// The chart as painted now: a chart chosen a moment ago may not have been painted yet, and before
// its first paint the control has no picture at all.
QImage ssWindow::dataChartPicture()
{
    if (GraphCanvas1->isVisible())
        GraphCanvas1->repaint();
    if (GraphCanvas1->getPicture().size() == GraphCanvas1->size())
        return GraphCanvas1->getPicture();
    return GraphCanvas1->pictureAsShown();
}

// A whole picture or nothing: the clipboard is given a finished picture only.
void ssWindow::copyPicture(const QImage &picture)
{
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

bool ssWindow::_EditCopy_Action()
{
    switch (TabPanel1->currentIndex()) {
    case PageGraph:
        // The semi-log graph as last drawn; before any drawing there is nothing to copy.
        if (!graph().offScrGraph.isEmpty())
            copyPicture(graphPicture());
        break;
    case PageDataGraphs:
        copyPicture(dataChartPicture());
        break;
    default:
        break;
    }
    return false;
}

// The information panel

void ssWindow::GraphInfo_Paint(QPainter &out)
{
    // Laid out at the form's size and drawn enlarged with the window, as the charts are.
    const double scale = textScale();
    const int W = qRound(GraphInfo->width() / scale);
    const int H = qRound(GraphInfo->height() / scale);
    const datagraphs::PanelGeometry geo = datagraphs::panelGeometry(W, H);
    const int c = geo.column;
    const int t = geo.titleBand;
    const int v = geo.valueTop;
    const int d = geo.step;
    const int b = geo.baseline;
    const datagraphs::PanelFigures f = datagraphs::panelFigures(Chartselected, ssgdata(), section2Rows());

    mypic = enlargedChartPicture(GraphInfo->width(), GraphInfo->height(), scale, [&](QPainter &g) {
        g.setRenderHint(QPainter::Antialiasing);
        g.fillRect(0, 0, W, H, QColor(255, 255, 255));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(237, 243, 254));
        g.drawRoundedRect(0, 0, W, t, 5, 5);
        g.setBrush(QColor(208, 255, 205));
        g.drawRect(8 * c, v, 5 * c, H - v);
        g.setRenderHint(QPainter::Antialiasing, false);

        g.setBrush(Qt::NoBrush);
        g.setPen(QColor(204, 204, 204));
        g.drawRoundedRect(0, 0, W - 1, H - 1, 5, 5);
        g.drawLine(0, v, W, v);
        g.drawLine(0, t, W, t);
        for (int n = 3; n <= 13; ++n)
            g.drawLine(n * c, t, n * c, H);

        g.setPen(Qt::black);
        g.setFont(panelFont(16, true));
        drawCentred(g, QStringLiteral("5 Year Average"), 14, c, 5 * d);
        for (int i = 0; i < study::kYears; ++i)
            drawCentred(g, f.years[size_t(i)], 3 + i, c, 5 * d);

        const QString name = efCompanyName->text();
        const datagraphs::NameLayout layout = datagraphs::nameLayout(name, geo);
        g.setFont(panelFont(layout.size, false));
        const int ascent = QFontMetrics(g.font()).ascent();
        g.drawText(QRect(5, layout.baseline - ascent, layout.wrapWidth, H),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, name);

        if (!f.title.isEmpty()) {
            g.setFont(panelFont(16, true));
            g.drawText(QPointF(c / 2.0, 2 * d), f.title);
            if (Chartselected == datagraphs::PERatios) {
                const QColor high(204, 0, 17);
                const QColor low(0, 255, 17);
                g.setFont(panelFont(16, false));
                for (int i = 0; i < study::kYears; ++i) {
                    g.setPen(high);
                    drawCentred(g, f.highPE[size_t(i)], 3 + i, c, b - 15);
                    g.setPen(low);
                    drawCentred(g, f.lowPE[size_t(i)], 3 + i, c, b + 10);
                }
                g.setPen(high);
                g.drawText(13 * c + 8, b - 15, QStringLiteral("High PE"));
                g.setPen(low);
                g.drawText(13 * c + 8, b + 10, QStringLiteral("Low PE "));
            } else {
                for (int i = 0; i < study::kYears; ++i) {
                    g.setFont(panelFont(f.values[size_t(i)].size, false));
                    drawCentred(g, f.values[size_t(i)].text, 3 + i, c, b);
                }
                if (f.hasAverage) {
                    g.setFont(panelFont(f.average.size, false));
                    g.drawText(14 * c, b, f.average.text);
                    const QString note = datagraphs::averageNote(f.averageYears);
                    if (!note.isEmpty()) {
                        g.setFont(panelFont(10, false));
                        g.drawText(14 * c, std::min(H - 3, b + 12), note);
                    }
                }
            }
        }
    });
    out.drawImage(GraphInfo->rect(), mypic);
}

// The series list

bool ssWindow::seriesTextPaint(FormList *list, QPainter &g, int row, int column)
{
    if (column != 1)
        return false;
    const std::shared_ptr<DataSet> set = setOfRow(list, row);
    if (!set)
        return false;
    const QRect cellRect = list->visualRect(list->model()->index(row, column));
    const QRect swatch(2, 2, cellRect.width() - 6, cellRect.height() - 4);
    g.fillRect(swatch, colourOf(set->getColor()));
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    g.drawRect(swatch);
    return false;
}

bool ssWindow::seriesClick(FormList *list, int row, int column)
{
    if (column == 0) {
        LastName = list->cell(row, 0);
    } else if (column == 1) {
        const std::shared_ptr<DataSet> set = setOfRow(list, row);
        if (!set)
            return false;
        const std::optional<QColor> chosen =
            prompts().chooseColour(this, QStringLiteral("Choose a new line color."), colourOf(set->getColor()));
        if (chosen) {
            set->setColor(rgbOf(*chosen));
            list->viewport()->update(list->visualRect(list->model()->index(row, 1)));
            GraphCanvas1->forceUpdate();
        }
    }
    return false;
}

void ssWindow::seriesDoubleClick(FormList *list)
{
    const int row = list->currentRow();
    if (row < 0 || list->selectedItems().isEmpty())
        return;
    openEditor(list, row, 0);
}

void ssWindow::seriesAction(FormList *list, int row, int column)
{
    if (list->cell(row, column).trimmed().isEmpty()) {
        list->setCell(row, column, LastName);
    } else if (const std::shared_ptr<DataSet> set = setOfRow(list, row)) {
        set->setName(list->cell(row, column));
        GraphCanvas1->forceUpdate();
    }
    closeEditors(list);
}

void ssWindow::seriesChange(FormList *list)
{
    const int row = list->currentRow();
    if (row < 0 || list->selectedItems().isEmpty())
        return;
    SelectedSet = setOfRow(list, row);
    deleteRows(values);
    if (!SelectedSet)
        return;
    for (qint64 i = 0; i < SelectedSet->count(); ++i) {
        const int r = appendRow(values);
        values->setCell(r, 0, worksheet::plainText(SelectedSet->xvalue(i)));
        values->setCell(r, 1, worksheet::plainText(SelectedSet->yvalue(i)));
    }
}

bool ssWindow::series_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    return seriesTextPaint(series, g, row, column);
}

void ssWindow::series_CellAction(int row, int column)
{
    seriesAction(series, row, column);
}

void ssWindow::series_DoubleClick()
{
    seriesDoubleClick(series);
}

bool ssWindow::series_CellClick(int row, int column, int, int)
{
    return seriesClick(series, row, column);
}

void ssWindow::series_Change()
{
    seriesChange(series);
}

// The performance charts' hidden series list: the same handlers on its own rows; it lists into
// the value list and repaints the data chart, as the shared properties say.

bool ssWindow::seriesprt2_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    return seriesTextPaint(seriesprt2, g, row, column);
}

void ssWindow::seriesprt2_CellAction(int row, int column)
{
    seriesAction(seriesprt2, row, column);
}

void ssWindow::seriesprt2_DoubleClick()
{
    seriesDoubleClick(seriesprt2);
}

bool ssWindow::seriesprt2_CellClick(int row, int column, int, int)
{
    return seriesClick(seriesprt2, row, column);
}

void ssWindow::seriesprt2_Change()
{
    seriesChange(seriesprt2);
}

// The value lists

bool ssWindow::valueKeyDown(const QString &key)
{
    // A press that types nothing (a modifier alone) is no key.
    static const QString accepted = QStringLiteral("0123456789.,-\t\b\r");
    if (key.isEmpty() || (key.size() == 1 && accepted.contains(key[0])))
        return false;
    QApplication::beep();
    return true;
}

void ssWindow::valueDoubleClick(FormList *list)
{
    if (list->selectedItems().isEmpty())
        return;
    openEditor(list, ClickedCellRow, ClickedCellColumn);
}

void ssWindow::valueAction(FormList *list, int row, int column)
{
    if (list->cell(row, column).trimmed().isEmpty())
        list->setCell(row, column, QStringLiteral("0"));
    const double value = text::toNumber(list->cell(row, column));
    if (SelectedSet) {
        if (column == 0)
            SelectedSet->setXvalue(row, value);
        else
            SelectedSet->setYvalue(row, value);
    }
    closeEditors(list);
    GraphCanvas1->forceUpdate();
}

bool ssWindow::values_CellKeyDown(int, int, const QString &key)
{
    return valueKeyDown(key);
}

void ssWindow::values_CellAction(int row, int column)
{
    valueAction(values, row, column);
}

bool ssWindow::values_CellClick(int row, int column, int, int)
{
    ClickedCellRow = row;
    ClickedCellColumn = column;
    return false;
}

void ssWindow::values_DoubleClick()
{
    valueDoubleClick(values);
}

bool ssWindow::valuesprt2_CellKeyDown(int, int, const QString &key)
{
    return valueKeyDown(key);
}

void ssWindow::valuesprt2_CellAction(int row, int column)
{
    valueAction(valuesprt2, row, column);
}

bool ssWindow::valuesprt2_CellClick(int row, int column, int, int)
{
    ClickedCellRow = row;
    ClickedCellColumn = column;
    return false;
}

void ssWindow::valuesprt2_DoubleClick()
{
    valueDoubleClick(valuesprt2);
}

void ssWindow::GraphCanvas1_Paint(QPainter &g)
{
    frameChart(g, GraphCanvas1);
}

// The Data Graphs page: each event goes to the handler named after its control and the event.
void ssWindow::connectDataGraphsPage()
{
    wiring::wireChart(this, GraphCanvas1,
                      wiring::ChartHandlers<ssWindow>{
                          &ssWindow::GraphCanvas1_Paint, &ssWindow::GraphCanvas1_FormatValue,
                          &ssWindow::GraphCanvas1_FormatXvalue, &ssWindow::GraphCanvas1_ConstructContextualMenu,
                          &ssWindow::GraphCanvas1_ContextualMenuAction});
    series->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return series_CellTextPaint(g, row, column, x, y);
    };
    series->cellAction = [this](int row, int column) { series_CellAction(row, column); };
    series->doubleClick = [this] { series_DoubleClick(); };
    series->cellClick = [this](int row, int column, int x, int y) { return series_CellClick(row, column, x, y); };
    series->change = [this] { series_Change(); };
    on(GraphInfo).paint = [this](QPainter &g) { GraphInfo_Paint(g); };
    ChartListbox->cellClick = [this](int row, int column, int x, int y) {
        return ChartListbox_CellClick(row, column, x, y);
    };
}
