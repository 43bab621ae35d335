/*
 * Draws the study's semi-log graph and takes the growth estimates, projection and scales that
 * shape it. draw() is the centre: it copies the document's series into m_plot, has semilog lay out
 * the drawing there, lets the document take the resulting figures and paints a picture that the
 * canvas merely shows. Controls change the document first and then draw, and changes from
 * elsewhere queue one redraw while the page is visible. m_drawing keeps the drawing's own writes
 * from asking for another. Drawing and mouse zones use the form's scale, so sizes and mouse points
 * are divided by the window's text scale.
 */
#include "study_window/GraphPageView.h"

#include "study_window/PageControls.h"

#include "controls/ElasticWindow.h"
#include "controls/FormControls.h"
#include "controls/LinkLabel.h"
#include "dialogs/NumberFields.h"
#include "graph/SemiLogPainter.h"
#include "settings/Settings.h"
#include "study/CompanyFields.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include "ui_GraphPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>

#include <optional>

using text::format;
using text::toNumber;
using wiring::kEnterKey;
using wiring::kReturnKey;
using wiring::kTabKey;
using wiring::on;
using wiring::setFace;
using wiring::whenEdited;

namespace line = study::line;

namespace {

// The year flags of lines 114-123: "1" out, "0" in, anything else leaves the year as it is.
void reloadDontPlot(study::StudyDocument &document)
{
    for (int k = 1; k <= study::kYears; ++k) {
        const QString &flag = document.line(line::YearExcludedFlag + k - 1);
        if (flag == u"1")
            document.setYearLeftOut(k, true);
        else if (flag == u"0")
            document.setYearLeftOut(k, false);
    }
}

// The factor by which the window has enlarged the form. Canvas sizes and mouse points are divided
// by it, and pictures are painted with it.
double scaleOf(const QWidget *page)
{
    return ElasticWindow::textScaleOf(page);
}

} // namespace

GraphPageView::GraphPageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_document(document), m_settings(settings), m_ui(std::make_unique<Ui::GraphPage>())
{
    m_ui->setupUi(this);
    connectControls();
    // In front, the page follows a study changed from elsewhere (a fetch's replies, a quote); the
    // writes of one command are drawn once, after it.
    connect(&m_document, &study::StudyDocument::changed, this, [this](study::StudyDocument::Changes what) {
        using Change = study::StudyDocument::Change;
        // Ignored are the drawing's own writes, anything after a redraw is already queued, changes
        // while the page is hidden, and changes of kinds the graph does not depend on.
        if (m_drawing || m_followQueued || !isVisible() ||
            !(what & (Change::Lines | Change::YearsLeftOut | Change::Quarters | Change::Links)))
            return;
        m_followQueued = true;
        // Queued, so it runs once control is back in the event loop and several writes in a row
        // cost one redraw. With the page as context object, Qt drops the call if the page is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before showing the study, so that a later change can queue again.
                // Visibility is tested a second time because the page may have been hidden since
                // the call was queued.
                m_followQueued = false;
                if (isVisible())
                    showStudy();
            },
            Qt::QueuedConnection);
    });
}

GraphPageView::~GraphPageView() = default;

// ---- Opening and showing the page

void GraphPageView::open()
{
    // A transparent picture stands in until refreshCanvas() makes the first real one.
    m_picture = QImage(m_ui->plotCanv->size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    if (!m_document.line(line::LastFiscalYear).isEmpty()) {
        const qint64 first = text::toWholeNumber(m_document.line(line::LastFiscalYear)) - 10;
        for (int i = 0; i < study::kYears; ++i) {
            m_ui->Data->setCell(i, 1, QString::number(first + i));
            m_ui->Data->setCell(i, 2, m_document.line(line::AnnualEPS + i));
        }
    }
    // The settings keep colours as plain RGB numbers; QColor built from a QRgb ignores the alpha
    // part, so they come out opaque.
    looks::setTextColour(m_ui->stEPSlegend, QColor(QRgb(m_settings.eColor)));
    looks::setTextColour(m_ui->stSaleslegend, QColor(QRgb(m_settings.sColor)));
}

void GraphPageView::showLegend()
{
    // The cash flow entry appears only when that line is plotted, while the other entries are just
    // recoloured.
    m_ui->stCashFlow->setVisible(m_settings.PlotCashFlow);
    looks::setTextColour(m_ui->stEPSlegend, QColor(QRgb(m_settings.eColor)));
    looks::setTextColour(m_ui->stSaleslegend, QColor(QRgb(m_settings.sColor)));
    looks::setTextColour(m_ui->stPretax, QColor(QRgb(m_settings.pColor)));
    looks::setTextColour(m_ui->stCashFlow, QColor(QRgb(m_settings.cColor)));
}

void GraphPageView::takeFocus()
{
    m_ui->EstSalesGrowth->setFocus();
}

// The data grid and the title are brought up to date for any study, but the graph is drawn only
// when there are earnings to draw.
void GraphPageView::showStudy()
{
    showGraphData();
    if (hasEps())
        draw();
    showTitle();
}

// Adds up column 3 of the annual cells as the study shows them, not the raw lines; a total of
// exactly zero counts as no EPS.
bool GraphPageView::hasEps() const
{
    const study::AnnualCells cells = study::annualCellsShown(m_document.lines());
    double epsTotal = 0;
    for (int row = 0; row < study::kYears; ++row)
        epsTotal += toNumber(cells[size_t(row)][3]);
    return epsTotal != 0;
}

void GraphPageView::showTitle()
{
    const QString &name = m_document.line(line::StudyCompanyName);
    // A study without a name leaves the title as it was, neither emptied nor hidden.
    if (name.isEmpty())
        return;
    m_ui->GraphTitle->setText(text::shownInLine(name) + QStringLiteral("  (") +
                              text::shownInLine(m_document.line(line::TickerSymbol)) + u')');
    m_ui->GraphTitle->show();
}

void GraphPageView::showGraphData()
{
    const std::array<semilog::GraphRow, study::kYears> rows = semilog::graphRows(m_document.lines());
    for (int j = 0; j < study::kYears; ++j) {
        const semilog::GraphRow &row = rows[size_t(j)];
        // Columns 0 and 1 both hold the year; the figures start at column 2.
        m_ui->Data->setCell(j, 0, row.year);
        m_ui->Data->setCell(j, 1, row.year);
        m_ui->Data->setCell(j, 2, row.eps);
        m_ui->Data->setCell(j, 3, row.sales);
        m_ui->Data->setCell(j, 4, row.pretax);
        m_ui->Data->setCell(j, 5, row.high);
        m_ui->Data->setCell(j, 6, row.low);
        m_ui->Data->setCell(j, 7, row.cashFlow);
    }
}

// ---- Drawing

bool GraphPageView::showsGraph(int fewest) const
{
    // A graph needs a last fiscal year and at least `fewest` years with an EPS line that is not
    // empty. With EPS in two years, showsGraph(3) is false. Unlike hasEps() this counts entries,
    // so an EPS of 0 counts as a year.
    if (m_document.line(line::LastFiscalYear).isEmpty())
        return false;
    int years = 0;
    for (int row = 0; row < study::kYears; ++row)
        years += m_document.line(line::AnnualEPS + row).isEmpty() ? 0 : 1;
    return years >= fewest;
}

semilog::PassInput GraphPageView::drawingInput(int width, int height) const
{
    // Starts from what the document knows and adds what only the page knows: the canvas size, at
    // the form's scale, and the user's colours and options. The settings are read anew for each
    // drawing, so a changed colour shows at the next one.
    semilog::PassInput in = m_document.graphInput();
    in.width = width;
    in.height = height;
    in.eColor = m_settings.eColor;
    in.sColor = m_settings.sColor;
    in.pColor = m_settings.pColor;
    in.cColor = m_settings.cColor;
    in.PlotCashFlow = m_settings.PlotCashFlow;
    in.UseDottedLine = m_settings.UseDottedLine;
    // Judged at the form's scale, as the graph is drawn there and enlarged with the window.
    if (const auto *frame = qobject_cast<const ElasticWindow *>(window())) {
        // A content area of 1500 by 1100 at scale 1.5 is judged as 1000 by 733 and gets the large
        // layout; at scale 1 one of 960 by 800 does not, as the width must exceed 960. In a window
        // of another kind largeLayout stays as the document's input has it.
        const QSize content = frame->contentSize() / frame->textScale();
        in.largeLayout = content.width() > 960 && content.height() > 700;
    }
    return in;
}

void GraphPageView::fillPlot()
{
    // Only the series are copied, through member pointers, instead of assigning the whole
    // structure: m_plot also holds the drawing list, and the last drawing must survive until
    // plotSemiLog() replaces it.
    const SSGgraph study = m_document.graphSeries();
    for (auto member : {&SSGgraph::Xvalue, &SSGgraph::eYvalue, &SSGgraph::cYvalue, &SSGgraph::sYvalue,
                        &SSGgraph::pYvalue, &SSGgraph::YrHighPrice, &SSGgraph::YrLowPrice})
        m_plot.*member = study.*member;
    m_plot.ListItem = study.ListItem;
}

void GraphPageView::takeGraphFigures()
{
    // None of these marks the study changed.
    m_document.takeGraphFigures();
    showGraphFigures();
    emit figuresTaken();
}

void GraphPageView::showGraphFigures()
{
    // Without a pretax legend the label keeps its text. The growth rates come from the figures,
    // but the R^2 texts are read from study lines, so the document must have taken its figures
    // first.
    const semilog::GraphFigures &figures = m_document.graphFigures();
    if (const std::optional<QString> legend =
            semilog::pretaxLegend(m_document.graphSeries(), m_document.graphInput(), figures))
        m_ui->stPretax->setText(*legend);
    m_ui->HistoricalEPS->setText(semilog::historicalEpsText(figures));
    m_ui->stEPSr2->setText(semilog::r2Text(u"EPS Growth R^2", m_document.line(line::EPSGrowthRSquared)));
    m_ui->stEPSr2->show();
    m_ui->HistoricalSales->setText(semilog::historicalSalesText(figures));
    m_ui->stSalesR2->setText(semilog::r2Text(u"Sales Growth R^2", m_document.line(line::SalesGrowthRSquared)));
    m_ui->stSalesR2->show();
}

void GraphPageView::plotSemiLog()
{
    // The drawing goes into m_plot.offScrGraph. Its scales are kept in m_range, which later
    // decides how far the chart may be contracted.
    const QSize size = canvasSize();
    const semilog::PassInput in = drawingInput(size.width(), size.height());
    const semilog::QtTextMetrics metrics;
    m_range = semilog::plotSemiLog(m_plot, in, metrics, m_plot.offScrGraph).scales;
    // The drawing and the study's figures are found from the same document.
    takeGraphFigures();
}

// The steps depend on each other: the series must be in m_plot before the layout, the layout made
// before it is painted, and the zones are worked out from the plot just laid out.
void GraphPageView::draw()
{
    // What the drawing writes into the study is no news to the page.
    const QScopedValueRollback drawing(m_drawing, true);
    m_plot.type = QStringLiteral("semilog");
    fillPlot();
    plotSemiLog();
    refreshCanvas();
    // The zones follow the labels just drawn; a canvas that shows no graph keeps the last ones.
    if (showsGraph(3))
        hotzones();
    // Turning an option on runs its action only when it was off (the projection in use is not
    // recomputed again); a type out of range leaves the options alone.
    if (ArrayRadioButton *option = rbprojection(m_document.projectionType()))
        option->setChecked(true);
}

void GraphPageView::reloadYearsLeftOut()
{
    reloadDontPlot(m_document);
}

void GraphPageView::forgetGraph()
{
    // An empty plot has no drawing list, so the canvas paints only its background and
    // printedPicture() returns a null image until the next draw().
    m_plot = SSGgraph();
}

QImage GraphPageView::printedPicture() const
{
    // A null image tells the caller that nothing has been drawn.
    if (m_plot.offScrGraph.isEmpty())
        return QImage();
    QImage picture = semilog::newPicture(m_ui->plotCanv->width(), m_ui->plotCanv->height());
    semilog::paint(picture, m_plot.offScrGraph);
    return picture;
}

void GraphPageView::drawForPrintout()
{
    // Under three years with EPS nothing is drawn and the earlier drawing stays. Otherwise the
    // year flags are applied first, because draw() takes its series from the document and should
    // find the excluded years already marked.
    if (!showsGraph(3))
        return;
    reloadDontPlot(m_document);
    draw();
}

QSize GraphPageView::canvasSize() const
{
    // The graph is drawn at the form's scale and enlarged with the window, so its texts, pens and
    // gaps keep their proportions to the canvas.
    return m_ui->plotCanv->size() / scaleOf(this);
}

QPoint GraphPageView::graphPoint(int x, int y) const
{
    // Brings a mouse position into the coordinates the zones were laid out in: at scale 1.5 the
    // canvas point (300, 150) becomes (200, 100).
    return QPointF(x / scaleOf(this), y / scaleOf(this)).toPoint();
}

void GraphPageView::refreshCanvas()
{
    // The picture has the canvas's full size and the drawing is enlarged while it is painted, so
    // lines and texts are not stretched from a smaller image.
    m_picture = semilog::newPicture(m_ui->plotCanv->width(), m_ui->plotCanv->height());
    semilog::paint(m_picture, m_plot.offScrGraph, scaleOf(this));
    // Repaints are served after the handler: the canvas's paint only shows the picture.
    m_ui->plotCanv->update();
}

void GraphPageView::hotzones()
{
    // Uses the same size as the drawing, not the canvas's size on screen; mouse points must
    // therefore go through graphPoint() before they are compared with the zones.
    const QSize size = canvasSize();
    m_yearZones = semilog::hotzones(size.width(), size.height(), m_plot, &m_plot.Xscale);
}

// ---- The canvas

void GraphPageView::paintCanvas(QPainter &g)
{
    const int w = m_ui->plotCanv->width();
    const int h = m_ui->plotCanv->height();
    // White along the top and left and grey along the right and bottom give the canvas a raised
    // edge. This frame and the fill are painted even when there is no graph.
    g.setPen(QColor(255, 255, 255));
    g.drawLine(1, 1, w, 1);
    g.drawLine(1, h - 1, 1, 1);
    g.setPen(QColor(140, 140, 140));
    g.drawLine(w - 1, 2, w - 1, h);
    g.drawLine(1, h - 1, w, h - 1);
    g.fillRect(2, 2, w - 3, h - 3, QColor(239, 239, 239));
    // Both tests are needed: the study may have enough years with nothing drawn yet, or an old
    // drawing may remain after the study lost its years.
    if (!showsGraph(3) || m_plot.offScrGraph.isEmpty())
        return;
    reloadDontPlot(m_document);
    g.drawImage(0, 0, m_picture);
}

void GraphPageView::canvasPressed(int x, int y)
{
    // The zones of an earlier graph stay; a canvas that shows no graph has no labels to click.
    if (!showsGraph(3))
        return;
    const QPoint at = graphPoint(x, y);
    // Years are numbered from 1, and 0 means the point lies on no label, in which case no signal
    // is sent.
    if (const int year = semilog::yearAt(m_yearZones, at.x(), at.y()))
        emit yearClicked(year);
}

void GraphPageView::canvasMoved(int atX, int atY)
{
    const QPoint at = graphPoint(atX, atY);
    const int x = at.x(), y = at.y();
    // The check mark over a label; the arrow right of the labels and above or below their row.
    for (int i = 1; i <= study::kYears; ++i) {
        // The order of the loop matters. With labels running left to right, a point on the third
        // is beyond the ends of the first two, which set the arrow; the third then sets the check
        // mark, and the later ones, ending further right, leave it.
        const size_t k = size_t(i);
        if (semilog::yearAt(m_yearZones, x, y) == i)
            m_ui->plotCanv->setCursor(projectCursor(QStringLiteral("checkmark"), 7, 15));
        if (x > m_yearZones.ClickZoneX2[k] || y < m_yearZones.ClickZoneY1[k] || y > m_yearZones.ClickZoneY2[k])
            m_ui->plotCanv->setCursor(Qt::ArrowCursor);
    }
}

void GraphPageView::copyGraph()
{
    // The graph as last drawn, at the canvas's size.
    QImage picture = semilog::newPicture(m_ui->plotCanv->width(), m_ui->plotCanv->height());
    // Painted from the drawing list, so the edge and background that paintCanvas() adds round the
    // graph are not in the copy.
    semilog::paint(picture, m_plot.offScrGraph, scaleOf(this));
    QGuiApplication::clipboard()->setImage(picture);
}

// ---- Scales and cycles

void GraphPageView::rescale(const std::function<void(GraphScales &)> &change)
{
    // The scales are changed on a copy and handed back whole, so the document's setter sees every
    // change made to them.
    GraphScales scales = m_document.graphScales();
    change(scales);
    m_document.setGraphScales(scales);
}

void GraphPageView::connectScaleButtons()
{
    // Each button shows itself pressed and its partner released while held, changes the scale,
    // and on release shows itself ghosted at its limit before the graph is drawn again.
    struct Button {
        QWidget *button;
        QWidget *partner;
        // Names of the faces: this button while held, the partner meanwhile, and this button after
        // release, either free to go on or at its limit.
        const char *pressed, *partnerReleased, *released, *ghost;
        // Asked at the press, before anything changes: true leaves the scales and both faces as
        // they are.
        std::function<bool(const GraphScales &)> refused;
        std::function<void(GraphScales &)> change;
        // Asked at the release, after the change, to pick the released or the ghosted face.
        std::function<bool(const GraphScales &)> atLimit;
    };
    // For buttons whose own change does nothing at the limit, so that no press needs refusing.
    const auto never = [](const GraphScales &) { return false; };
    const Button buttons[] = {
        {m_ui->CashPlus, m_ui->CashMinus, "plus_on", "minus_off", "plus_off", "plus_ghost", never,
         [](GraphScales &s) {
             // Steps 1, 10, 100 and stops there, as 100 fails the test.
             if (s.cashFlow <= 10)
                 s.cashFlow *= 10;
         },
         [](const GraphScales &s) { return s.cashFlow == 100; }},
        {m_ui->CashMinus, m_ui->CashPlus, "minus_on", "plus_off", "minus_off", "minus_ghost", never,
         [](GraphScales &s) {
             // The way back, 100, 10, 1; at 1 the test fails and the scale stays.
             if (s.cashFlow >= 10)
                 s.cashFlow /= 10;
         },
         [](const GraphScales &s) { return s.cashFlow == 1; }},
        {m_ui->PretaxPlus, m_ui->PretaxMinus, "plus_on", "minus_off", "plus_off", "plus_ghost", never,
         [](GraphScales &s) {
             // Pretax runs the other way from cash flow: plus makes the number smaller, 1000, 100,
             // 10, 1, and minus makes it larger.
             if (s.pretax >= 10)
                 s.pretax /= 10;
         },
         [](const GraphScales &s) { return s.pretax == 1; }},
        {m_ui->PretaxMinus, m_ui->PretaxPlus, "minus_on", "plus_off", "minus_off", "minus_ghost", never,
         [](GraphScales &s) {
             // The last step is from 100 to 1000, where the test stops it.
             if (s.pretax <= 100)
                 s.pretax *= 10;
         },
         [](const GraphScales &s) { return s.pretax == 1000; }},
        {m_ui->SalesPlus, m_ui->SalesMinus, "plus_on", "minus_off", "plus_off", "plus_ghost", never,
         [](GraphScales &s) { s.sales = s.sales == 1000 ? 100 : 10; },
         [](const GraphScales &s) { return s.sales == 10; }},
        {m_ui->SalesMinus, m_ui->SalesPlus, "minus_on", "plus_off", "minus_off", "minus_ghost", never,
         [](GraphScales &s) { s.sales = s.sales == 10 ? 100 : 1000; },
         [](const GraphScales &s) { return s.sales == 1000; }},
        {m_ui->GraphPlus, m_ui->GraphMinus, "plus_on", "minus_off", "plus_off", "plus_ghost",
         [](const GraphScales &s) { return s.extraCycles > 2; }, [](GraphScales &s) { ++s.extraCycles; },
         [](const GraphScales &s) { return s.extraCycles == 3; }},
        // Never fewer cycles than leave the value axis one decade.
        {m_ui->GraphMinus, m_ui->GraphPlus, "minus_on", "plus_off", "minus_off", "minus_ghost",
         [this](const GraphScales &s) { return s.extraCycles <= semilog::fewestExtraCycles(m_range); },
         [](GraphScales &s) { --s.extraCycles; },
         [this](const GraphScales &s) { return s.extraCycles <= semilog::fewestExtraCycles(m_range); }},
    };
    // The handlers capture each entry by value because they outlive this local array; a reference
    // would dangle once the function returns.
    for (const Button &b : buttons) {
        on(b.button).mouseDown = [this, b](int, int) {
            if (b.refused(m_document.graphScales()))
                return true;
            // Both faces are set, so the partner loses a ghosted look: after a step away from its
            // limit it can be used again.
            setFace(b.button, b.pressed);
            setFace(b.partner, b.partnerReleased);
            rescale(b.change);
            return true;
        };
        on(b.button).mouseUp = [this, b](int, int) {
            setFace(b.button, b.atLimit(m_document.graphScales()) ? b.ghost : b.released);
            // The scale changes at the press, but the graph is drawn at the release, when the
            // button already shows its final face.
            draw();
        };
    }
}

void GraphPageView::expandChart()
{
    // The step from 2 to 3 is the last; at 3 the chart is only drawn again. This is the limit the
    // plus button keeps.
    if (m_document.graphScales().extraCycles <= 2)
        rescale([](GraphScales &s) { ++s.extraCycles; });
    draw();
}

bool GraphPageView::canContractChart() const
{
    // The lower limit is not fixed: it follows from the value range of the last drawing, so it can
    // differ after each draw().
    return m_document.graphScales().extraCycles > semilog::fewestExtraCycles(m_range);
}

void GraphPageView::contractChart()
{
    // Two limits apply: the step from -2 to -3 is the last whatever the range, and a narrow range
    // may stop it sooner.
    if (m_document.graphScales().extraCycles >= -2 && canContractChart())
        rescale([](GraphScales &s) { --s.extraCycles; });
    draw();
}

void GraphPageView::scalePretax(bool up)
{
    // Up divides and down multiplies, as with the pretax buttons: from 100, up gives 10 and down
    // gives 1000.
    rescale([up](GraphScales &s) { s.pretax = up ? s.pretax / 10 : s.pretax * 10; });
    draw();
}

void GraphPageView::scaleSales(bool up)
{
    // Up goes 1000, 100, 10 and stays at 10; down goes 10, 100, 1000 and stays at 1000.
    if (up)
        rescale([](GraphScales &s) { s.sales = s.sales == 1000 ? 100 : 10; });
    else
        rescale([](GraphScales &s) { s.sales = s.sales == 10 ? 100 : 1000; });
    draw();
}

void GraphPageView::scaleCashFlow(bool up)
{
    // The opposite direction from pretax: from 10, up gives 100 and down gives 1.
    rescale([up](GraphScales &s) { s.cashFlow = up ? s.cashFlow * 10 : s.cashFlow / 10; });
    draw();
}

// ---- Projection

QList<ArrayRadioButton *> GraphPageView::rbprojectionMembers() const
{
    return {m_ui->rbprojection_0, m_ui->rbprojection_1, m_ui->rbprojection_2, m_ui->rbprojection_3};
}

ArrayRadioButton *GraphPageView::rbprojection(int index) const
{
    // Looks for the option by its own index, not its place in the list. An index that no option
    // has gives null, which draw() relies on for a projection type out of range.
    for (ArrayRadioButton *member : rbprojectionMembers()) {
        if (member->index() == index)
            return member;
    }
    return nullptr;
}

void GraphPageView::enableQuarterProjections(bool enabled)
{
    // Options 1 and 3 are the ones projectionAction() turns down without reported quarters. Both
    // must exist in the form, as the result is used without a test.
    rbprojection(1)->setEnabled(enabled);
    rbprojection(3)->setEnabled(enabled);
}

void GraphPageView::projectionAction(ArrayRadioButton *member)
{
    const int index = member->index();
    // Without quarters after the fiscal year there is nothing to project them from.
    if ((index == 1 || index == 3) && !m_document.quartersReported()) {
        // Turning option 0 on comes back into this method through its toggled signal, with index
        // 0, and that call stores the projection; this one has nothing left to do.
        rbprojection(0)->setChecked(true);
        return;
    }
    // Another projection is the user's edit; an option set to show the one in use is not, nor the
    // fallback a drawing makes from quarters no longer reported.
    std::optional<study::StudyDocument::UserEdit> edit;
    // The comparison must precede setProjectionType(), after which the two would be equal. Held in
    // an optional, the edit lasts to the end of the method and so covers the receivers of
    // projectionChosen as well.
    if (index != m_document.projectionType() && !m_drawing)
        edit.emplace(m_document);
    m_document.setProjectionType(index);
    emit projectionChosen(index);
}

// ---- Growth estimates

void GraphPageView::showEstimates()
{
    // The lines keep growth as a fraction and the fields show a percentage with two decimals. An
    // empty line leaves its field untouched.
    if (!m_document.line(line::EstimatedEPSGrowth).isEmpty())
        showEpsEstimate(study::growthPercent(m_document.line(line::EstimatedEPSGrowth), u"-#.00"));
    showSalesEstimate();
}

void GraphPageView::showSalesEstimate()
{
    if (!m_document.line(line::EstimatedSalesGrowth).isEmpty())
        m_ui->EstSalesGrowth->setText(study::growthPercent(m_document.line(line::EstimatedSalesGrowth), u"-#.00"));
}

void GraphPageView::showEpsEstimate(const QString &percent)
{
    m_ui->EstEPSGrowth->setText(percent);
}

// An estimate typed as a percentage, as its line keeps it; an emptied field leaves the study
// without the estimate, and the graph without its projection.
QString GraphPageView::takeEstimate(QLineEdit *field)
{
    // The empty result empties the line when the caller stores it.
    if (field->text().isEmpty())
        return {};
    // Taken from the text as typed, before the field is rewritten with two decimals, so the
    // rounding in the field does not carry over into the stored fraction.
    const QString fraction = study::growthFraction(field->text());
    field->setText(format(toNumber(field->text()), u"-#.00"));
    return fraction;
}

void GraphPageView::salesEstimateLostFocus()
{
    // The line is stored before the drawing that uses it, and the signal follows the drawing, so
    // receivers find the new figures. The edit stays open throughout.
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setLine(line::EstimatedSalesGrowth, takeEstimate(m_ui->EstSalesGrowth));
    draw();
    emit salesEstimateEntered();
}

bool GraphPageView::salesEstimateKeyDown(const QString &key)
{
    // Enter does nothing only when field and line are both empty. An emptied field over a stored
    // estimate still goes through, since that is how the estimate is removed.
    const bool nothingToTake =
        m_ui->EstSalesGrowth->text().isEmpty() && m_document.line(line::EstimatedSalesGrowth).isEmpty();
    if ((key != kReturnKey && key != kEnterKey) || nothingToTake)
        return false;
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setLine(line::EstimatedSalesGrowth, takeEstimate(m_ui->EstSalesGrowth));
    draw();
    emit salesEstimateEntered();
    // False in every case, so the key still reaches the field after the estimate is taken.
    return false;
}

void GraphPageView::epsEstimateLostFocus()
{
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setLine(line::EstimatedEPSGrowth, takeEstimate(m_ui->EstEPSGrowth));
    // Unlike the sales estimate this does not draw here: it stores the line and announces it, and
    // a redraw can follow from the document's changed signal.
    emit epsEstimateEntered();
}

bool GraphPageView::epsEstimateKeyDown(const QString &key)
{
    const bool nothingToTake =
        m_ui->EstEPSGrowth->text().isEmpty() && m_document.line(line::EstimatedEPSGrowth).isEmpty();
    // The same rule as for sales: Enter on an emptied field counts as long as the line still holds
    // an estimate to remove.
    if ((key == kReturnKey || key == kEnterKey) && !nothingToTake) {
        const study::StudyDocument::UserEdit edit(m_document);
        m_document.setLine(line::EstimatedEPSGrowth, takeEstimate(m_ui->EstEPSGrowth));
        emit epsEstimateEntered();
    }
    // Typing over the estimate gives up a projected EPS the user typed.
    if (key != kTabKey && key != kEnterKey && key != kReturnKey)
        emit epsEstimateTyped();
    return false;
}

// ---- Labels

void GraphPageView::showPreferred(const std::optional<QString> &label)
{
    // No label hides the field, whereas an empty text would leave it shown but blank.
    if (!label) {
        m_ui->stpreferred->hide();
        return;
    }
    m_ui->stpreferred->setText(*label);
    m_ui->stpreferred->show();
}

void GraphPageView::showPreferredRate(const std::optional<QString> &label)
{
    if (!label) {
        m_ui->stPrefGrowthRate->hide();
        return;
    }
    m_ui->stPrefGrowthRate->setText(*label);
    m_ui->stPrefGrowthRate->show();
}

void GraphPageView::showSustainableGrowth(const QString &text)
{
    m_ui->stSusGrowth->setText(text);
}

void GraphPageView::setAceEstimate(const QString &label)
{
    // Sets the text without showing it; showAceEstimate() decides visibility separately, and
    // aceEstimateLabel() reads the text even while it is hidden.
    m_ui->stACEestimate->setText(label);
}

void GraphPageView::showAceEstimate(bool shown)
{
    m_ui->stACEestimate->setVisible(shown);
}

void GraphPageView::showStrengthRating(const QString &label)
{
    m_ui->stSPstrength->setText(label);
    m_ui->stSPstrength->show();
}

void GraphPageView::clearStudyFields()
{
    for (QLineEdit *field : {m_ui->EstEPSGrowth, m_ui->EstSalesGrowth}) {
        // Blocks the field's signals while it is emptied, so that clearing for another study does
        // not look like the user changing an estimate. The block ends with each pass of the loop.
        const QSignalBlocker quiet(field);
        field->setText(QString());
    }
    for (QLabel *label : {m_ui->stACEestimate, m_ui->stSPstrength, m_ui->GraphTitle, m_ui->stPrefGrowthRate})
        label->hide();
}

QString GraphPageView::estimatedSalesLabel() const
{
    return m_ui->stEstimatedSales->text();
}

QString GraphPageView::estimatedEpsLabel() const
{
    return m_ui->stEstimatedEPS->text();
}

QString GraphPageView::aceEstimateLabel() const
{
    return m_ui->stACEestimate->text();
}

QString GraphPageView::historicalSales() const
{
    return m_ui->HistoricalSales->text();
}

QString GraphPageView::historicalEps() const
{
    return m_ui->HistoricalEPS->text();
}

void GraphPageView::showHistorical(const QString &sales, const QString &eps)
{
    // These texts last until the next drawing, when showGraphFigures() writes the rates it found
    // over them.
    m_ui->HistoricalSales->setText(sales);
    m_ui->HistoricalEPS->setText(eps);
}

// ---- Wiring

void GraphPageView::connectControls()
{
    QLineEdit *sales = m_ui->EstSalesGrowth;
    QLineEdit *eps = m_ui->EstEPSGrowth;
    // Leaving the field and pressing Enter in it take the estimate the same way; the key handler
    // lets the user see the result without leaving the field.
    on(sales).lostFocus = whenEdited(sales, [this] { salesEstimateLostFocus(); });
    on(sales).keyDown = [this](const QString &key) { return salesEstimateKeyDown(key); };
    on(eps).lostFocus = whenEdited(eps, [this] { epsEstimateLostFocus(); });
    on(eps).keyDown = [this](const QString &key) { return epsEstimateKeyDown(key); };
    // The estimates take only number text.
    numberfields::takeNumbers(sales, this);
    numberfields::takeNumbers(eps, this);

    QWidget *canvas = m_ui->plotCanv;
    // canvasMoved() runs only over the canvas, so a check mark left by the last label has to be
    // reset on the way out.
    on(canvas).mouseExit = [canvas] { canvas->setCursor(Qt::ArrowCursor); };
    on(canvas).mouseDown = [this](int x, int y) {
        canvasPressed(x, y);
        return false;
    };
    on(canvas).mouseMove = [this](int x, int y) { canvasMoved(x, y); };
    on(canvas).paint = [this](QPainter &g) { paintCanvas(g); };
    on(canvas).constructContextualMenu = [](QMenu &base, int, int) {
        base.addAction(QStringLiteral("Copy Graph"));
        return true;
    };
    on(canvas).contextualMenuAction = [this](QAction *item) {
        // Without a chosen item nothing is copied, and the clipboard keeps what it had.
        if (item)
            copyGraph();
        return false;
    };
    connect(m_ui->StaticText2, &LinkLabel::pressed, this, &GraphPageView::preferredAsked);
    connectScaleButtons();
    // An option turned on from code acts as a click does, and only when it was off.
    for (ArrayRadioButton *member : rbprojectionMembers()) {
        // The four options share one object name, so they are told apart by their index() and not
        // by name.
        member->setObjectName(QStringLiteral("rbprojection"));
        // toggled also fires for the option being turned off, hence the test: only the one turned
        // on chooses a projection.
        connect(member, &QAbstractButton::toggled, this, [this, member](bool checked) {
            if (checked)
                projectionAction(member);
        });
    }
}
