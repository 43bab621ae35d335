#include "study_window/ssWindow.h"

#include "study_window/GraphPageView.h"
#include "study_window/GridPaint.h"
#include "study_window/ssWindowWiring.h"

#include "resources/ProjectPictures.h"
#include "study/StudyLines.h"
#include "study_window/ssWindowWorksheet.h"
#include "text/NumberText.h"
#include "worksheet/PreferredProcedure.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

using wiring::checkPointer;
using wiring::isReturnOrEnter;
using wiring::isTab;
using wiring::kTabKey;
using wiring::on;
using wiring::setFace;
using wiring::whenEdited;

using gridpaint::fillCell;
using gridpaint::LightBlue;
using gridpaint::setColumns;
using gridpaint::White;

// The Analysis page's entry: leaving years and P/E values out in the two grids, and the fields of
// section 4, whose typed values override the computed ones, and the average payout pop-over. Keys
// are tested as one-character texts before the field takes them.

using namespace worksheet_window;
using text::format;
using text::toNumber;
namespace line = study::line;

namespace {

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor Green(0, 255, 0);

QCursor checkmarkPointer()
{
    return projectCursor(QStringLiteral("checkmark"), 7, 15);
}

// Exclusions change colours that the lists draw from tags and flags: everything is drawn again.
void repaintWindow(QWidget *window)
{
    window->update();
    for (QWidget *control : window->findChildren<QWidget *>())
        control->update();
}

// The forecast product: projected EPS x average high P/E, as their fields read.
double forecastProduct(const QLineEdit *projectedEps, const QLineEdit *aveHighPE)
{
    return toNumber(projectedEps->text()) * toNumber(aveHighPE->text());
}

// A section-4 field's handlers: its change, focus and key handlers, the check pointer over it and a
// text cursor once pressed (a press on the low P/E marks it typed).
struct Section4Handlers {
    void (ssWindow::*textChange)();
    void (ssWindow::*lostFocus)();
    bool (ssWindow::*keyDown)(const QString &);
};

void connectSection4Field(ssWindow *window, QLineEdit *field, bool *pressMarksTyped, const Section4Handlers &h)
{
    on(field).mouseDown = [field, pressMarksTyped](int, int) {
        field->setCursor(Qt::IBeamCursor);
        if (pressMarksTyped)
            *pressMarksTyped = true;
        return false;
    };
    on(field).mouseExit = [field] { field->setCursor(Qt::ArrowCursor); };
    on(field).mouseEnter = [field] { field->setCursor(checkPointer()); };
    QObject::connect(field, &QLineEdit::textChanged, window, h.textChange);
    on(field).lostFocus = whenEdited(field, [window, f = h.lostFocus] { (window->*f)(); });
    on(field).keyDown = [window, f = h.keyDown](const QString &key) { return (window->*f)(key); };
}

} // namespace

// P/E history grid

bool ssWindow::ssGrid_CellClick(int row, int column, int, int)
{
    if (row < 0 || row >= worksheet::kPeRows)
        return true;
    if (column == worksheet::ColYear) {
        // The grid's rows are fiscal years 6 to 10.
        flipYearLeftOut(row + 6);
    } else if (column == worksheet::ColPeHigh || column == worksheet::ColPeLow) {
        const bool high = column == worksheet::ColPeHigh;
        bool &flag = high ? highpechange : lowpechange;
        QLineEdit *field = high ? efAveHighPE : efAveLowPE;
        QLabel *label = high ? stAveHighPE : stAveLowPE;
        flag = true;
        if (cellTag(ssGrid, row, column)) {
            ssGrid->setCellTag(row, column, false);
            setCellItalic(ssGrid, row, column, false);
        } else {
            ssGrid->setCellTag(row, column, true);
            setCellItalic(ssGrid, row, column, true);
            m_document.setModified(true);
            ChangeTitle();
        }
        const worksheet::PeAverage average = columnAverage(ssGrid, column);
        if (average.allFiveCount)
            flag = false;
        // The field first: its change handler still sees the label's earlier average.
        field->setText(average.text);
        label->setText(field->text());
        stAvePE->setText(worksheet::averagePERatio(stAveHighPE->text(), stAveLowPE->text()));
    }
    // The exclusions first: sections 4 and 5 read the average P/E from them.
    ssgdata()[line::PEExclusionList] = peExclusionList(ssGrid);
    restoreExclusionLinesIfUnchanged();
    CompleteSection3();
    repaintWindow(this);
    return true;
}

bool ssWindow::ssGrid_CellTextPaint(QPainter &g, int row, int column, int, int y)
{
    const QString text = ssGrid->cell(row, column);
    if (text == worksheet::kNmf)
        g.setPen(Red);
    if (row >= 0 && row < worksheet::kPeRows && m_document.yearLeftOut(row + 6))
        g.setPen(Red);
    if (column == worksheet::ColPeHigh)
        g.setPen(cellTag(ssGrid, row, column) ? Red : Black);
    if (column == worksheet::ColPeLow) {
        const bool leftOut = cellTag(ssGrid, row, column);
        g.setPen(leftOut ? Red : Black);
        if (leftOut)
            setTextColour(efAveLowPE, Red);
    }
    // A cell centred on its own ("NMF") ignores its column's decimal alignment.
    const QTableWidgetItem *item = ssGrid->item(row, column);
    if (item && item->textAlignment() == Qt::AlignCenter && !text.isEmpty()) {
        const QRect cell = ssGrid->visualItemRect(item);
        g.drawText((cell.width() - g.fontMetrics().horizontalAdvance(text)) / 2, y, text);
        return true;
    }
    return false;
}

void ssWindow::ssGrid_MouseEnter()
{
    mousegrid = true;
}

void ssWindow::ssGrid_MouseExit()
{
    mousegrid = false;
    ssGrid->viewport()->unsetCursor();
}

void ssWindow::ssGrid_MouseMove(int x, int y)
{
    if (!mousegrid)
        return;
    const double w = ssGrid->width();
    const double h = ssGrid->height();
    const bool yearOrPe = (x > 0 && x < 0.11127 * w) || (x > 0.44089 * w && x < 0.66203 * w);
    if (yearOrPe && y > 0.12 * h && y < 0.96 * h)
        ssGrid->viewport()->setCursor(checkmarkPointer());
    else
        ssGrid->viewport()->unsetCursor();
}

void ssWindow::ssGrid_CellTextChange(int, int)
{
    m_document.setModified(true);
    ChangeTitle();
}

// Section-2 grid

bool ssWindow::lbSection2_SortColumn(int column)
{
    if (column >= 0 && column < 10)
        flipYearLeftOut(column + 1);
    repaintWindow(this);
    return true;
}

bool ssWindow::lbSection2_CellClick(int, int, int, int)
{
    return true;
}

bool ssWindow::lbSection2_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (column != worksheet::kTrendColumn)
        return false;
    const QString word = lbSection2->cell(row, column);
    // Rising debt is bad news, rising profit and return good.
    const bool debt = row == 2;
    if (word == QLatin1String("UP"))
        g.setPen(debt ? Red : Green);
    else if (word == QLatin1String("FLAT"))
        g.setPen(Black);
    else if (word == QLatin1String("DOWN"))
        g.setPen(debt ? Green : Red);
    return false;
}

void ssWindow::lbSection2_MouseEnter()
{
    mousegrid = true;
}

void ssWindow::lbSection2_MouseExit()
{
    mousegrid = false;
    lbSection2->viewport()->unsetCursor();
    lbSection2->horizontalHeader()->viewport()->unsetCursor();
}

void ssWindow::lbSection2_MouseMove(int x, int y)
{
    // Over the year headings: the pointer that says a click leaves the year out.
    QWidget *headings = lbSection2->horizontalHeader()->viewport();
    if (x < int(0.822 * lbSection2->width()) && y <= 16) {
        headings->setCursor(checkmarkPointer());
    } else {
        headings->unsetCursor();
        lbSection2->viewport()->unsetCursor();
    }
}

// Section 4, low price

bool ssWindow::efAveLowPE_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key)) {
        efAveLowPE->setText(format(toNumber(efAveLowPE->text()), u"-#.0"));
        if (efAveLowPE->text() != stAveLowPE->text())
            ssgdata()[line::AverageLowPE] = efAveLowPE->text();
        CompleteSection3();
    }
    if (!isTab(key) && !isReturnOrEnter(key))
        lowpechange = true;
    return false;
}

void ssWindow::efAveLowPE_TextChange()
{
    m_document.setModified(true);
    setTextColour(efAveLowPE, lowpechange ? Red : Black);
    if (efAveLowPE->text() != stAveLowPE->text())
        ssgdata()[line::AverageLowPE] = efAveLowPE->text();
}

void ssWindow::efAveLowPE_LostFocus()
{
    efAveLowPE->setText(format(toNumber(efAveLowPE->text()), u"-#.0"));
    if (efAveLowPE->text() != stAveLowPE->text())
        ssgdata()[line::AverageLowPE] = efAveLowPE->text();
    CompleteSection3();
}

void ssWindow::efAveLowPE_Open()
{
    // Setting up the window raises no change handler; the study's load sets the field anew.
    const QSignalBlocker quiet(efAveLowPE);
    const bool stored = ssgdata()[line::AverageLowPE] != stAveLowPE->text();
    const QString shown = stored ? ssgdata()[line::AverageLowPE] : efAveLowPE->text();
    efAveLowPE->setText(format(toNumber(shown), u"-#.0"));
    setTextColour(efAveLowPE, stored ? Red : Black);
    lowpechange = stored;
}

bool ssWindow::efLowEPS_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key)) {
        efLowEPS->setText(format(toNumber(efLowEPS->text()), u"-#.000"));
        CompleteSection3();
    }
    if (!isTab(key) && !isReturnOrEnter(key))
        lowepschange = true;
    return false;
}

void ssWindow::efLowEPS_TextChange()
{
    m_document.setModified(true);
    if (efLowEPS->text() != format(toNumber(ssgdata()[line::AnnualEPS + 9]), u"#.00"))
        lowepschange = true;
    setTextColour(efLowEPS, lowepschange ? Red : Black);
}

void ssWindow::efLowEPS_LostFocus()
{
    efLowEPS->setText(format(toNumber(efLowEPS->text()), u"-#.00"));
    // Compared with the last year's EPS as stored, not as the field shows it.
    if (efLowEPS->text() != ssgdata()[line::AnnualEPS + 9]) {
        ssgdata()[line::LowEPS] = efLowEPS->text();
        CompleteSection3();
    }
}

bool ssWindow::efLowPrice_KeyDown(const QString &key)
{
    if (isTab(key)) {
        efAveHighPE->setFocus(Qt::TabFocusReason);
        efAveHighPE->setSelection(0, 10);
        return true;
    }
    if (isReturnOrEnter(key)) {
        efLowPrice->setText(format(toNumber(efLowPrice->text()), u"#.0"));
        ssgdata()[line::SelectedLowPrice] = efLowPrice->text();
        CompleteSection3();
    }
    // A typed price is no longer the chosen candidate.
    for (int index = 1; index <= 5; ++index) {
        ArrayRadioButton *member = RadioButton1(index);
        member->setAutoExclusive(false);
        member->setChecked(false);
        member->setAutoExclusive(true);
    }
    return false;
}

void ssWindow::efLowPrice_TextChange()
{
    m_document.setModified(true);
}

void ssWindow::efLowPrice_LostFocus()
{
    efLowPrice->setText(format(toNumber(efLowPrice->text()), u"#.0"));
    ssgdata()[line::SelectedLowPrice] = efLowPrice->text();
    CompleteSection3();
}

void ssWindow::efLowPrice_Open()
{
    const QSignalBlocker quiet(efLowPrice);
    if (!ssgdata()[line::SelectedLowPrice].isEmpty())
        efLowPrice->setText(format(toNumber(ssgdata()[line::SelectedLowPrice]), u"#.0"));
}

void ssWindow::efCalcLow_TextChange()
{
    ssgdata()[line::CalculatedLowPrice] = format(toNumber(efCalcLow->text()), u"-#.0");
}

void ssWindow::RadioButton1_Action(ArrayRadioButton *member)
{
    QLineEdit *const candidates[] = {efCalcLow, efAveLowPrice, efSevereLow, efDivSupport, efPriceVariant};
    const int index = member->index();
    if (index < 1 || index > 5)
        return;
    efLowPrice->setText(candidates[index - 1]->text());
    ssgdata()[line::SelectedLowPrice] = efLowPrice->text();
    CompleteSection3();
}

// Section 4, high price

bool ssWindow::efAveHighPE_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key)) {
        efAveHighPE->setText(format(toNumber(efAveHighPE->text()), u"-#.0"));
        const QString product = format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0");
        efHighPrice->setText(product);
        ssgdata()[line::AverageHighPE] = efAveHighPE->text();
        ssgdata()[line::ProjectedEPSShown] = format(toNumber(efProjEPS->text()), u"-#.00");
        ssgdata()[line::ProjectedHighPrice] = product;
        CompleteSection3();
    }
    if (!isTab(key) && !isReturnOrEnter(key))
        highpechange = true;
    return false;
}

void ssWindow::efAveHighPE_TextChange()
{
    m_document.setModified(true);
    setTextColour(efAveHighPE, highpechange ? Red : Black);
    efHighPrice->setText(format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0"));
    if (efAveHighPE->text() != stAveHighPE->text())
        ssgdata()[line::AverageHighPE] = efAveHighPE->text();
}

void ssWindow::efAveHighPE_LostFocus()
{
    // The nested runs the field raises change neither factor, so the product is formatted once.
    const QString product = format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0");
    const QString average = format(toNumber(efAveHighPE->text()), u"-#.0");
    efHighPrice->setText(product);
    if (efAveHighPE->text() != stAveHighPE->text())
        ssgdata()[line::AverageHighPE] = average;
    ssgdata()[line::ProjectedEPS] = format(toNumber(efProjEPS->text()), u"-#.00");
    ssgdata()[line::ProjectedHighPrice] = product;
    efAveHighPE->setText(average);
    CompleteSection3();
}

void ssWindow::efHighPrice_TextChange()
{
    m_document.setModified(true);
    ssgdata()[line::ProjectedHighPrice] = efHighPrice->text();
    CompleteSection3();
}

void ssWindow::efHighPrice_LostFocus()
{
    efHighPrice->setText(format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0"));
    ssgdata()[line::ProjectedHighPrice] = efHighPrice->text();
}

void ssWindow::efHighPrice_Open()
{
    const QSignalBlocker quiet(efHighPrice);
    if (!ssgdata()[line::ProjectedHighPrice].isEmpty()) {
        efHighPrice->setText(format(toNumber(ssgdata()[line::ProjectedHighPrice]), u"#.0"));
    } else if (!efAveHighPE->text().isEmpty() && !efProjEPS->text().isEmpty()) {
        efHighPrice->setText(format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0"));
        ssgdata()[line::ProjectedHighPrice] = efHighPrice->text();
    }
}

// Projected EPS and the growth rate it implies

bool ssWindow::efProjEPS_KeyDown(const QString &key)
{
    if (!isTab(key) && !isReturnOrEnter(key))
        highepschange = true;
    if (isReturnOrEnter(key)) {
        if (m_document.projection().lastEps != 0) {
            const std::optional<double> rate = worksheet::impliedGrowthRate(
                toNumber(efProjEPS->text()), m_document.projection().lastEps, m_document.projection().lastYear);
            if (rate) {
                m_graphPage->showEpsEstimate(format(*rate, u"-#.00"));
                // Four places, so that 14.87 % is not kept as 15 %.
                ssgdata()[line::EstimatedEPSGrowth] = format(*rate / 100, u"-#.0000");
            }
        }
        efProjEPS->setText(format(toNumber(efProjEPS->text()), u"-#.00"));
        const QString product = format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0");
        efHighPrice->setText(product);
        ssgdata()[line::AverageHighPE] = format(toNumber(efAveHighPE->text()), u"-#.0");
        ssgdata()[line::ProjectedEPSShown] = efProjEPS->text();
        ssgdata()[line::ProjectedHighPrice] = product;
        CompleteSection3();
    }
    return false;
}

void ssWindow::refreshAnalysisPage()
{
    recomputeThroughSection3();
    showStoredAverages();
    CompleteSection3();
}

void ssWindow::recomputeThroughSection3()
{
    // The graph comes first: the worksheet reads what it leaves in the window.
    AnnualToSSGdata();
    DataToGraphListBox();
    takeGraphFigures();
    // A projected EPS the user typed or the study came with stays: only a projection the graph
    // drew anew replaces it.
    if (m_document.takeNewProjection())
        efProjEPS->setText(m_document.line(line::ProjectedEPS));
    FillSection2();
    FillSection3();
}

void ssWindow::efProjEPS_TextChange()
{
    m_document.setModified(true);
    setTextColour(efProjEPS, highepschange ? Red : Black);
}

void ssWindow::efProjEPS_LostFocus()
{
    const double projected = toNumber(efProjEPS->text());
    if (m_document.projection().lastEps == 0 || projected == toNumber(ssgdata()[line::ProjectedEPS]))
        return;
    const std::optional<double> rate =
        worksheet::impliedGrowthRate(projected, m_document.projection().lastEps, m_document.projection().lastYear);
    if (rate) {
        m_graphPage->showEpsEstimate(format(*rate, u"-#.00"));
        ssgdata()[line::EstimatedEPSGrowth] = worksheet::plainText(*rate / 100);
    }
    const QString product = format(forecastProduct(efProjEPS, efAveHighPE), u"-#.0");
    const QString projectedText = format(projected, u"-#.00");
    efHighPrice->setText(product);
    ssgdata()[line::AverageHighPE] = format(toNumber(efAveHighPE->text()), u"-#.0");
    ssgdata()[line::ProjectedEPS] = projectedText;
    ssgdata()[line::ProjectedHighPrice] = product;
    efProjEPS->setText(projectedText);
    CompleteSection3();
}

// The average payout pop-over

void ssWindow::showPayoutPopover()
{
    if (!m_payoutOpen)
        m_payoutOpenedWith = efAvePayout->text();
    m_payoutOpen = true;
    for (QWidget *part : {static_cast<QWidget *>(efAvePayout), static_cast<QWidget *>(stAvePayoutLabel),
                          static_cast<QWidget *>(rectAvePayout), static_cast<QWidget *>(closewidgetcanvas)})
        part->show();
    efAvePayout->setFocus();
    efAvePayout->selectAll();
}

void ssWindow::closePayoutPopover(bool restore)
{
    // Cleared first: hiding the field takes its focus away.
    m_payoutOpen = false;
    for (QWidget *part : {static_cast<QWidget *>(efAvePayout), static_cast<QWidget *>(stAvePayoutLabel),
                          static_cast<QWidget *>(rectAvePayout), static_cast<QWidget *>(closewidgetcanvas)})
        part->hide();
    if (restore)
        efAvePayout->setText(m_payoutOpenedWith);
}

bool ssWindow::st5YrYield_MouseDown(int, int)
{
    showPayoutPopover();
    return false;
}

void ssWindow::st5YrYield_MouseEnter()
{
    st5YrYield->setCursor(checkPointer());
}

void ssWindow::st5YrYield_MouseExit()
{
    st5YrYield->setCursor(Qt::ArrowCursor);
}

bool ssWindow::efAvePayout_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) && key != kTabKey)
        return false;
    closePayoutPopover(false);
    efAvePayout->setText(format(toNumber(efAvePayout->text()), u"-#.0"));
    const bool isOverride = efAvePayout->text() != stAvePayout->text();
    const QColor colour = isOverride ? QColor(255, 0, 0) : QColor(0, 0, 0);
    for (QWidget *label : {st5YrYield, stAveYield, stAveYield1})
        setTextColour(label, colour);
    const QString payout = isOverride ? efAvePayout->text() : QString();
    if (ssgdata()[line::AveragePayout] != payout) {
        ssgdata()[line::AveragePayout] = payout;
        m_document.setModified(true);
        ChangeTitle();
    }
    CompleteSection3();
    return false;
}

// Leaving the pop-over's field any other way than by its keys takes nothing over.
void ssWindow::efAvePayout_LostFocus()
{
    // Another window in front is no click elsewhere.
    if (m_payoutOpen && QApplication::activeWindow() == this)
        closePayoutPopover(true);
}

bool ssWindow::closewidgetcanvas_MouseDown(int, int)
{
    setFace(closewidgetcanvas, "closewidget_clicked");
    return true;
}

void ssWindow::closewidgetcanvas_MouseEnter()
{
    setFace(closewidgetcanvas, "closewidget_hover");
}

void ssWindow::closewidgetcanvas_MouseExit()
{
    setFace(closewidgetcanvas, "closewidget");
}

void ssWindow::closewidgetcanvas_MouseUp(int, int)
{
    closePayoutPopover(true);
}

// The lists as they open, the band under the P/E history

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

// The Analysis page: each event goes to the handler named after its control and the event.
void ssWindow::connectAnalysisPage()
{
    ssGrid->mouseExit = [this] { ssGrid_MouseExit(); };
    ssGrid->cellTextChange = [this](int row, int column) { ssGrid_CellTextChange(row, column); };
    ssGrid->mouseEnter = [this] { ssGrid_MouseEnter(); };
    ssGrid->sortColumn = [this](int column) { return ssGrid_SortColumn(column); };
    ssGrid->mouseMove = [this](int x, int y) { ssGrid_MouseMove(x, y); };
    ssGrid->cellClick = [this](int row, int column, int x, int y) { return ssGrid_CellClick(row, column, x, y); };
    ssGrid->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return ssGrid_CellTextPaint(g, row, column, x, y);
    };
    ssGrid->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return ssGrid_CellBackgroundPaint(g, row, column);
    };
    on(Canvas7).paint = [this](QPainter &g) { Canvas7_Paint(g); };
    // Its labels stand on the light ground it paints, whatever the desktop's theme.
    QPalette totals = Canvas7->palette();
    totals.setColor(QPalette::WindowText, Qt::black);
    Canvas7->setPalette(totals);
    lbSection2->mouseExit = [this] { lbSection2_MouseExit(); };
    lbSection2->mouseEnter = [this] { lbSection2_MouseEnter(); };
    lbSection2->mouseMove = [this](int x, int y) { lbSection2_MouseMove(x, y); };
    // The list's headings are a widget of their own; moves over them count as moves over the list.
    on(lbSection2->horizontalHeader()->viewport()).mouseMove = [this](int x, int y) {
        const QPoint inList = lbSection2->horizontalHeader()->viewport()->mapTo(lbSection2, QPoint(x, y));
        lbSection2_MouseMove(inList.x(), inList.y());
    };
    lbSection2->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbSection2_CellBackgroundPaint(g, row, column);
    };
    lbSection2->sortColumn = [this](int column) { return lbSection2_SortColumn(column); };
    lbSection2->cellClick = [this](int row, int column, int x, int y) {
        return lbSection2_CellClick(row, column, x, y);
    };
    lbSection2->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbSection2_CellTextPaint(g, row, column, x, y);
    };
    connect(efCalcLow, &QLineEdit::textChanged, this, &ssWindow::efCalcLow_TextChange);
    connectSection4Field(
        this, efAveLowPE, &lowpechange,
        {&ssWindow::efAveLowPE_TextChange, &ssWindow::efAveLowPE_LostFocus, &ssWindow::efAveLowPE_KeyDown});
    connectSection4Field(this, efLowEPS, nullptr,
                         {&ssWindow::efLowEPS_TextChange, &ssWindow::efLowEPS_LostFocus, &ssWindow::efLowEPS_KeyDown});
    connectSection4Field(
        this, efLowPrice, nullptr,
        {&ssWindow::efLowPrice_TextChange, &ssWindow::efLowPrice_LostFocus, &ssWindow::efLowPrice_KeyDown});
    for (ArrayRadioButton *member : RadioButton1Members())
        connect(member, &QAbstractButton::clicked, this, [this, member] { RadioButton1_Action(member); });
    connect(efHighPrice, &QLineEdit::textChanged, this, &ssWindow::efHighPrice_TextChange);
    on(efHighPrice).lostFocus = whenEdited(efHighPrice, [this] { efHighPrice_LostFocus(); });
    connectSection4Field(
        this, efAveHighPE, nullptr,
        {&ssWindow::efAveHighPE_TextChange, &ssWindow::efAveHighPE_LostFocus, &ssWindow::efAveHighPE_KeyDown});
    connectSection4Field(
        this, efProjEPS, nullptr,
        {&ssWindow::efProjEPS_TextChange, &ssWindow::efProjEPS_LostFocus, &ssWindow::efProjEPS_KeyDown});
    on(st5YrYield).mouseDown = [this](int x, int y) { return st5YrYield_MouseDown(x, y); };
    on(st5YrYield).mouseEnter = [this] { st5YrYield_MouseEnter(); };
    on(st5YrYield).mouseExit = [this] { st5YrYield_MouseExit(); };
    on(efAvePayout).keyDown = [this](const QString &key) { return efAvePayout_KeyDown(key); };
    on(efAvePayout).lostFocus = [this] { efAvePayout_LostFocus(); };
    on(closewidgetcanvas).mouseDown = [this](int x, int y) { return closewidgetcanvas_MouseDown(x, y); };
    on(closewidgetcanvas).mouseEnter = [this] { closewidgetcanvas_MouseEnter(); };
    on(closewidgetcanvas).mouseExit = [this] { closewidgetcanvas_MouseExit(); };
    on(closewidgetcanvas).mouseUp = [this](int x, int y) { closewidgetcanvas_MouseUp(x, y); };
    connect(bt5yrYield, &ArrowButton::pressed, this, &ssWindow::showPayoutPopover);
}
