/*
 * Shows a chosen chart of the study with lists of its series and points, and paints a panel of the
 * yearly figures. Choosing a chart builds one DataSet for each series and shares it between the
 * canvas and the tag of its row in the series list, so a new name, colour or value changes the
 * very set that is drawn. These edits stay in the sets and never reach the document; choosing a
 * chart builds the sets afresh from the study's lines. m_shownSet is the set that edited points go
 * to, and m_chart tells the panel which figures to read from the document at each paint.
 */
#include "study_window/DataGraphsPageView.h"

#include "study_window/GridCells.h"
#include "study_window/GridPaint.h"
#include "study_window/PageControls.h"

#include "controls/ChartPicture.h"
#include "controls/ElasticWindow.h"
#include "controls/FormList.h"
#include "controls/GraphCanvas.h"
#include "datagraphs/DataCharts.h"
#include "dialogs/Prompts.h"
#include "graph/DataSet.h"
#include "study/StudyDocument.h"
#include "text/NumberText.h"
#include "text/ShownText.h"
#include "worksheet/WorksheetBasics.h"

#include "ui_DataGraphsPage.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

using wiring::on;

// Lets a cell's tag, a QVariant, carry the shared set. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::shared_ptr<DataSet>)

namespace {

// QColor built from a QRgb ignores the alpha byte, so a set's colour comes out opaque although Rgb
// carries no alpha.
QColor colourOf(Rgb rgb)
{
    return QColor(QRgb(rgb));
}

Rgb rgbOf(const QColor &colour)
{
    // QColor::rgb() puts 0xFF in the top byte; the mask removes it, so 0xFFCC0011 becomes
    // 0xCC0011.
    return Rgb(colour.rgb() & 0xFFFFFF);
}

std::shared_ptr<DataSet> setOfRow(const FormList *list, int row)
{
    // A row without a tag of this type gives a null pointer, which the callers check for.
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
    // The cell must be editable before edit() is called, or no editor opens. The flag is taken
    // away again when the edit ends.
    list->setCellEditable(row, column, true);
    list->setCurrentCell(row, column);
    static_cast<QAbstractItemView *>(list)->edit(list->model()->index(row, column));
    for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>()) {
        if (editor->property("row").toInt() == row && editor->property("column").toInt() == column) {
            editor->selectAll();
            // An edit that changes nothing raises no cell action, yet it ends the edit too.
            QObject::connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, editor,
                             [list, row, column, editor](QWidget *closed) {
                                 // The list's delegate serves all its cells, so the signal may
                                 // concern another editor. The connection has this editor as
                                 // context and goes with it.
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

// The swatch of a series row's colour.
bool paintSwatch(const FormList *list, QPainter &g, int row, int column)
{
    // The answer is false in every case, painted or not, so it does not tell whether a swatch was
    // drawn.
    if (column != 1)
        return false;
    const std::shared_ptr<DataSet> set = setOfRow(list, row);
    if (!set)
        return false;
    const QRect cellRect = list->visualRect(list->model()->index(row, column));
    // Measured from the cell's own corner, not the viewport's. A cell of 40 by 20 gets a fill of
    // 34 by 16 starting at 2, 2, which leaves 4 pixels free on the right and 2 below.
    const QRect swatch(2, 2, cellRect.width() - 6, cellRect.height() - 4);
    g.fillRect(swatch, colourOf(set->getColor()));
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    g.drawRect(swatch);
    return false;
}

// A press that types nothing (a modifier alone) is no key.
bool refuseValueKey(const QString &key)
{
    // Tab, Backspace and Return are let through so that the edit can be corrected and ended. A key
    // whose text is longer than one character is refused like a letter; true means refused.
    static const QString accepted = QStringLiteral("0123456789.,-\t\b\r");
    if (key.isEmpty() || (key.size() == 1 && accepted.contains(key[0])))
        return false;
    QApplication::beep();
    return true;
}

datagraphs::Section2Rows section2Rows(const study::StudyDocument &document)
{
    // The study's section 2 as it stands, whether or not the Analysis page was shown since.
    const worksheet::Section2 &section2 = document.section2();
    // Row 0 of the section's cells goes to the pretax figures and row 1 to the return on equity,
    // year by year with the same index.
    datagraphs::Section2Rows rows;
    for (int k = 0; k < study::kYears; ++k) {
        rows.pretax[size_t(k)] = section2.cells[0][size_t(k)];
        rows.returnOnEquity[size_t(k)] = section2.cells[1][size_t(k)];
    }
    return rows;
}

QFont panelFont(int size, bool bold)
{
    // The size is in pixels, not points, so the text keeps its proportion to the panel's geometry
    // and is enlarged with it.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

void drawCentred(QPainter &g, const QString &text, int column, int c, int baseline)
{
    // The width is measured in the painter's present font, so set the font first. With c = 40,
    // column 3 and a text 25 wide, the start is 120 + 7 = 127. A text wider than its column starts
    // left of it: 50 wide gives 120 - 5 = 115.
    const int w = QFontMetrics(g.font()).horizontalAdvance(text);
    g.drawText(column * c + int((c - w) / 2.0), baseline, text);
}

} // namespace

DataGraphsPageView::DataGraphsPageView(study::StudyDocument &document, FormList *values, QWidget *parent)
    : QWidget(parent), m_document(document), m_values(values), m_ui(std::make_unique<Ui::DataGraphsPage>())
{
    // Creates the controls, so it comes before any use of them below.
    m_ui->setupUi(this);
    GraphCanvas *chart = m_ui->GraphCanvas1;
    connect(chart, &GraphCanvas::Paint, this, [chart](QPainter &g) { gridpaint::frameChart(g, chart); });
    chart->FormatValue = [](double value, bool) { return text::format(value, u"-#.0#"); };
    chart->FormatXvalue = [](double value, bool) { return text::format(value, u"#"); };
    on(chart).constructContextualMenu = [](QMenu &base, int, int) {
        base.addAction(QStringLiteral("Copy Graph"));
        return true;
    };
    // The menu has one entry, so any chosen item means copying; a second entry would need telling
    // apart here.
    on(chart).contextualMenuAction = [this](QAction *item) {
        if (item)
            copyChart();
        return false;
    };
    on(m_ui->GraphInfo).paint = [this](QPainter &g) { paintPanel(g); };
    m_ui->ChartListbox->cellClick = [this](int row, int, int, int) { return chooseChart(row); };
    // The page's own series list works with the value list handed to the constructor.
    connectEditors(m_ui->series, m_values);
    // The panel shows the study as it stands; a page not on screen paints it when next shown.
    connect(&m_document, &study::StudyDocument::changed, this, [this] {
        if (m_ui->GraphInfo->isVisible())
            m_ui->GraphInfo->update();
    });
}

// Defined where the generated form class is complete, as destroying m_ui requires.
DataGraphsPageView::~DataGraphsPageView() = default;

void DataGraphsPageView::open()
{
    // The heading and two series share the series list's height: the desktop's taller heading
    // would hide half the second.
    m_ui->series->setRowsShown(3);
}

void DataGraphsPageView::editAlso(FormList *seriesList, FormList *valueList)
{
    // An added pair gets the same handlers and shares the page's state: the set shown, the cell
    // last clicked and the name kept for a rename.
    connectEditors(seriesList, valueList);
}

// The chart list

bool DataGraphsPageView::chooseChart(int row)
{
    // Charts count from 1, so row 0 is chart 1 and 0 means none chosen. The number is kept even if
    // the study has no years yet, in which case the canvas and lists stay untouched.
    m_chart = row + 1;
    const study::StudyLines &lines = m_document.lines();
    if (lines[study::line::LastFiscalYear].isEmpty())
        return false;
    const datagraphs::ChartContent content = datagraphs::chartContent(m_chart, lines, section2Rows(m_document));

    GraphCanvas *chart = m_ui->GraphCanvas1;
    chart->reset();
    deleteRows(m_ui->series);
    deleteRows(m_values);
    chart->setGraphName(content.title);
    chart->setXLabel(content.xLabel);
    chart->setYLabel(content.yLabel);
    chart->tickMarks = 10;
    for (const datagraphs::Series &s : content.series) {
        // One shared set goes both to the row's tag and to the canvas. A copy in either place
        // would cut the editors off from the drawing.
        auto set = std::make_shared<DataSet>(s.name, s.colour);
        const int r = appendRow(m_ui->series);
        m_ui->series->setCell(r, 0, s.rowText);
        m_ui->series->setCell(r, 1, QStringLiteral(" "));
        m_ui->series->setCellTag(r, 0, QVariant::fromValue(set));
        for (const datagraphs::ValueRow &p : s.points) {
            const int v = appendRow(m_values);
            m_values->setCell(v, 0, p.year);
            m_values->setCell(v, 1, p.value);
            set->addValue(p.x, p.y);
        }
        chart->addSet(set);
        m_shownSet = set;
    }
    // Redrawn once, after all the sets are in.
    chart->forceUpdate();
    m_ui->GraphInfo->update();
    return false;
}

void DataGraphsPageView::clearStudyFields()
{
    // With no chart and no shown set, the panel is painted without a chosen chart, and a late edit
    // in a value list finds no set to change.
    m_chart = 0;
    m_shownSet.reset();
    m_ui->GraphCanvas1->reset();
    deleteRows(m_ui->series);
    deleteRows(m_values);
    m_ui->ChartListbox->clearSelection();
    m_ui->GraphInfo->update();
}

// The chart

// The chart as painted now: a chart chosen a moment ago may not have been painted yet, and before
// its first paint the control has no picture at all.
QImage DataGraphsPageView::chartPicture()
{
    GraphCanvas *chart = m_ui->GraphCanvas1;
    if (chart->isVisible())
        chart->repaint();
    // A picture of another size does not match the control as it stands, so the canvas is asked
    // for one instead.
    if (chart->getPicture().size() == chart->size())
        return chart->getPicture();
    return chart->pictureAsShown();
}

// A whole picture or nothing: the clipboard is given a finished picture only.
void DataGraphsPageView::copyChart()
{
    const QImage picture = chartPicture();
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

// The information panel

const QImage &DataGraphsPageView::panelPicture()
{
    // The panel exists once it has been painted; until then it is painted for the asker.
    if (m_panel.isNull())
        m_ui->GraphInfo->grab();
    // grab() makes the panel paint itself, and paintPanel stores the picture in m_panel; the
    // pixmap grab() returns is not used. The caller gets a reference to the member, so the next
    // paint changes what it refers to.
    return m_panel;
}

void DataGraphsPageView::paintPanel(QPainter &out)
{
    QWidget *panel = m_ui->GraphInfo;
    // Laid out at the form's size and drawn enlarged with the window, as the charts are.
    const double scale = ElasticWindow::textScaleOf(this);
    // Back to the form's units: a panel 900 pixels wide at scale 1.5 is laid out as 600.
    // Everything drawn inside the lambda uses these units, while the picture itself has the
    // panel's real size.
    const int W = qRound(panel->width() / scale);
    const int H = qRound(panel->height() / scale);
    const datagraphs::PanelGeometry geo = datagraphs::panelGeometry(W, H);
    const int c = geo.column;
    const int t = geo.titleBand;
    const int v = geo.valueTop;
    const int d = geo.step;
    const int b = geo.baseline;
    const study::StudyLines &lines = m_document.lines();
    const datagraphs::PanelFigures f = datagraphs::panelFigures(m_chart, lines, section2Rows(m_document));

    m_panel = enlargedChartPicture(panel->width(), panel->height(), scale, [&](QPainter &g) {
        g.setRenderHint(QPainter::Antialiasing);
        g.fillRect(0, 0, W, H, QColor(255, 255, 255));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(237, 243, 254));
        g.drawRoundedRect(0, 0, W, t, 5, 5);
        g.setBrush(QColor(208, 255, 205));
        // Covers columns 8 to 12. Year i stands in column 3 + i, so these are the years with index
        // 5 to 9. It is painted before the rules and texts, which would otherwise be hidden.
        g.drawRect(8 * c, v, 5 * c, H - v);
        g.setRenderHint(QPainter::Antialiasing, false);

        g.setBrush(Qt::NoBrush);
        g.setPen(QColor(204, 204, 204));
        // An outline reaches one pixel beyond its rectangle on the right and below, so W - 1 and H
        // - 1 keep it inside the picture.
        g.drawRoundedRect(0, 0, W - 1, H - 1, 5, 5);
        g.drawLine(0, v, W, v);
        g.drawLine(0, t, W, t);
        // Eleven rules bound the ten columns from 3 to 12; with c = 40 they run from x = 120 to x
        // = 520.
        for (int n = 3; n <= 13; ++n)
            g.drawLine(n * c, t, n * c, H);

        g.setPen(Qt::black);
        g.setFont(panelFont(16, true));
        drawCentred(g, QStringLiteral("5 Year Average"), 14, c, 5 * d);
        for (int i = 0; i < study::kYears; ++i)
            drawCentred(g, f.years[size_t(i)], 3 + i, c, 5 * d);

        const QString name = text::shownInLine(lines[study::line::StudyCompanyName]);
        const datagraphs::NameLayout layout = datagraphs::nameLayout(name, geo);
        g.setFont(panelFont(layout.size, false));
        // Wrapped text is placed by the top of its rectangle, but the layout gives a baseline. The
        // ascent, measured after the font is set, turns one into the other: baseline 30 and ascent
        // 12 give a top of 18.
        const int ascent = QFontMetrics(g.font()).ascent();
        g.drawText(QRect(5, layout.baseline - ascent, layout.wrapWidth, H),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, name);

        // Without a title only the ground, the years and the company's name are painted.
        if (!f.title.isEmpty()) {
            g.setFont(panelFont(16, true));
            g.drawText(QPointF(c / 2.0, 2 * d), f.title);
            // This chart has two figures for each year, so they go above and below the usual
            // baseline: with b = 100, the high at 85 and the low at 110.
            if (m_chart == datagraphs::PERatios) {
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
                    // Each value brings its own size, and the font must be set before drawCentred
                    // measures the text.
                    g.setFont(panelFont(f.values[size_t(i)].size, false));
                    drawCentred(g, f.values[size_t(i)].text, 3 + i, c, b);
                }
                if (f.hasAverage) {
                    g.setFont(panelFont(f.average.size, false));
                    g.drawText(14 * c, b, f.average.text);
                    const QString note = datagraphs::averageNote(f.averageYears);
                    if (!note.isEmpty()) {
                        g.setFont(panelFont(10, false));
                        // The note goes 12 below the average but stays at least 3 above the bottom
                        // edge: with H = 100 and b = 90 it is drawn at 97, not 102.
                        g.drawText(14 * c, std::min(H - 3, b + 12), note);
                    }
                }
            }
        }
    });
    out.drawImage(panel->rect(), m_panel);
}

// The series editors: a series list's rows carry the chart's sets as their tags; the value list
// shows the points of the set chosen last.

void DataGraphsPageView::connectEditors(FormList *seriesList, FormList *valueList)
{
    // The handlers are stored in the lists and hold the page and the list by pointer, so the page
    // must still exist whenever an attached list calls them.
    seriesList->cellTextPaint = [seriesList](QPainter &g, int row, int column, int, int) {
        return paintSwatch(seriesList, g, row, column);
    };
    seriesList->cellClick = [this, seriesList](int row, int column, int, int) {
        return seriesClick(seriesList, row, column);
    };
    // The call brings no cell, so the current row is used. The name in column 0 is opened
    // whichever column was double-clicked.
    seriesList->doubleClick = [seriesList] {
        const int row = seriesList->currentRow();
        if (row >= 0 && !seriesList->selectedItems().isEmpty())
            openEditor(seriesList, row, 0);
    };
    seriesList->cellAction = [this, seriesList](int row, int column) { renameSeries(seriesList, row, column); };
    seriesList->change = [this, seriesList] { listPoints(seriesList); };

    valueList->cellKeyDown = [](int, int, const QString &key) { return refuseValueKey(key); };
    // Remembered because doubleClick is told neither row nor column.
    valueList->cellClick = [this](int row, int column, int, int) {
        m_clickedRow = row;
        m_clickedColumn = column;
        return false;
    };
    valueList->doubleClick = [this, valueList] {
        if (!valueList->selectedItems().isEmpty())
            openEditor(valueList, m_clickedRow, m_clickedColumn);
    };
    valueList->cellAction = [this, valueList](int row, int column) { editPoint(valueList, row, column); };
}

bool DataGraphsPageView::seriesClick(FormList *list, int row, int column)
{
    if (column == 0) {
        // Kept at the click, before the editor opens, so that renameSeries can put it back if the
        // name is emptied.
        m_nameBeforeRename = list->cell(row, 0);
    } else if (column == 1) {
        const std::shared_ptr<DataSet> set = setOfRow(list, row);
        if (!set)
            return false;
        const std::optional<QColor> chosen =
            prompts().chooseColour(window(), QStringLiteral("Choose a new line color."), colourOf(set->getColor()));
        // Without a chosen colour nothing changes. Otherwise the set is changed first, since both
        // the swatch and the canvas read their colour from it when they repaint.
        if (chosen) {
            set->setColor(rgbOf(*chosen));
            list->viewport()->update(list->visualRect(list->model()->index(row, 1)));
            m_ui->GraphCanvas1->forceUpdate();
        }
    }
    return false;
}

void DataGraphsPageView::renameSeries(FormList *list, int row, int column)
{
    // A name of blanks counts as empty: the earlier one returns and the set is not touched.
    if (list->cell(row, column).trimmed().isEmpty()) {
        list->setCell(row, column, m_nameBeforeRename);
    } else if (const std::shared_ptr<DataSet> set = setOfRow(list, row)) {
        set->setName(list->cell(row, column));
        m_ui->GraphCanvas1->forceUpdate();
    }
    closeEditors(list);
}

void DataGraphsPageView::listPoints(FormList *list)
{
    const int row = list->currentRow();
    if (row < 0 || list->selectedItems().isEmpty())
        return;
    // Set before the null check, so a row without a set also detaches the value list: it is
    // emptied and later edits change no set.
    m_shownSet = setOfRow(list, row);
    deleteRows(m_values);
    if (!m_shownSet)
        return;
    // The list was emptied first, so row and point have the same number, which editPoint relies on
    // when it uses the row as the point's index.
    for (qint64 i = 0; i < m_shownSet->count(); ++i) {
        const int r = appendRow(m_values);
        m_values->setCell(r, 0, worksheet::plainText(m_shownSet->xvalue(i)));
        m_values->setCell(r, 1, worksheet::plainText(m_shownSet->yvalue(i)));
    }
}

void DataGraphsPageView::editPoint(FormList *list, int row, int column)
{
    // An emptied value counts as zero and is stored as such, not refused.
    if (list->cell(row, column).trimmed().isEmpty())
        list->setCell(row, column, QStringLiteral("0"));
    // The editor takes only digits and separators, but not every such text is a number that holds.
    const std::optional<double> value = text::typedNumber(list->cell(row, column));
    if (!value)
        gridcells::refuseCell(window(), list, row, column);
    else if (m_shownSet) {
        // Column 0 holds the x value and the other column the y value. Without a shown set the
        // text stays in the cell and changes no drawing.
        if (column == 0)
            m_shownSet->setXvalue(row, *value);
        else
            m_shownSet->setYvalue(row, *value);
    }
    // Done for a refused value too, so no cell is left editable.
    closeEditors(list);
    m_ui->GraphCanvas1->forceUpdate();
}
