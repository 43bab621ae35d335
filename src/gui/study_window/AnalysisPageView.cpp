#include "study_window/AnalysisPageView.h"

#include "study_window/GridPaint.h"
#include "study_window/PageControls.h"
#include "study_window/PageFollower.h"

#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "resources/ProjectPictures.h"
#include "study/AnalysisCommands.h"
#include "study/CompanyFields.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"
#include "worksheet/Analysis.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"

#include "ui_AnalysisPage.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>

// Keys are tested as one-character texts before the field takes them. Whatever a refill does not
// write is cleared, so nothing of an earlier study stays on show.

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

using namespace worksheet;
using namespace looks;
using TypedOver = study::StudyDocument::TypedOver;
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

// A section-4 field's handlers: its change, focus and key handlers, the check pointer over it and a
// text cursor once pressed.
struct Section4Handlers {
    void (AnalysisPageView::*textChange)();
    void (AnalysisPageView::*lostFocus)();
    bool (AnalysisPageView::*keyDown)(const QString &);
};

void connectSection4Field(AnalysisPageView *page, QLineEdit *field, const std::function<void()> &edited,
                          const Section4Handlers &h)
{
    on(field).mouseDown = [field](int, int) {
        field->setCursor(Qt::IBeamCursor);
        return false;
    };
    // Only an edit of its text makes a figure the user's own: a click, an arrow or a menu key does not.
    if (edited)
        page->onTextEdited(field, edited);
    on(field).mouseExit = [field] { field->setCursor(Qt::ArrowCursor); };
    on(field).mouseEnter = [field] { field->setCursor(checkPointer()); };
    page->onTextChange(field, h.textChange);
    on(field).lostFocus = whenEdited(field, [page, f = h.lostFocus] { (page->*f)(); });
    on(field).keyDown = [page, f = h.keyDown](const QString &key) { return (page->*f)(key); };
}

ArrayRadioButton *memberWithIndex(const QList<ArrayRadioButton *> &members, int index)
{
    for (ArrayRadioButton *member : members) {
        if (member->index() == index)
            return member;
    }
    return nullptr;
}

} // namespace

AnalysisPageView::AnalysisPageView(study::StudyDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_ui(std::make_unique<Ui::AnalysisPage>())
{
    m_ui->setupUi(this);
    // Section 4's labels show their form texts until there are zones to show.
    for (QLabel *label : {m_ui->stzoning, m_ui->stBuyZone, m_ui->stHoldZone, m_ui->stSellZone, m_ui->stHighPrice,
                          m_ui->stCurrentPrice, m_ui->stCurrentPrice2, m_ui->stLowPrice, m_ui->stUpDown,
                          m_ui->stRecommendation, m_ui->st52weekHigh, m_ui->st52WeekLow})
        label->setProperty("formText", label->text());
    // The members of a control array share the array's name.
    for (ArrayRadioButton *member : RadioButton1Members())
        member->setObjectName(QStringLiteral("RadioButton1"));
    connectControls();
    // The page shows the study as the document holds it; a field being typed into keeps its text.
    using Change = study::StudyDocument::Change;
    new PageFollower(this, m_document, Change::Lines | Change::YearsLeftOut | Change::Analysis | Change::Marks,
                     [this] { showStudy(); });
}

AnalysisPageView::~AnalysisPageView() = default;

QList<ArrayRadioButton *> AnalysisPageView::RadioButton1Members() const
{
    return {m_ui->RadioButton1_2, m_ui->RadioButton1_3, m_ui->RadioButton1_4, m_ui->RadioButton1_5,
            m_ui->RadioButton1_1};
}

ArrayRadioButton *AnalysisPageView::RadioButton1(int index) const
{
    return memberWithIndex(RadioButton1Members(), index);
}

QList<QLineEdit *> AnalysisPageView::numberFields() const
{
    return {m_ui->efAveHighPE,  m_ui->efAveLowPE,     m_ui->efLowEPS,      m_ui->efLowPrice,
            m_ui->efProjEPS,    m_ui->efCalcLow,      m_ui->efAveLowPrice, m_ui->efSevereLow,
            m_ui->efDivSupport, m_ui->efPriceVariant, m_ui->efAvePayout};
}

QList<QWidget *> AnalysisPageView::labelRules() const
{
    return {m_ui->Separator11, m_ui->Separator12, m_ui->Separator4};
}

// ---- Opening and showing the page

void AnalysisPageView::open()
{
    m_ui->ssGrid->setRowsShown(7);
    setColumns(m_ui->ssGrid, 0, 0, FormList::AlignCenter, false);
    setColumns(m_ui->ssGrid, 1, 8, FormList::AlignDecimal, false, -40);
    m_ui->lbSection2->setRowsShown(4);

    // The average low P/E opens formatted, and as the user's own where line 112 is not the
    // computed average.
    const QString &stored = m_document.line(line::AverageLowPE);
    const bool own = stored != m_document.computedAverage(false);
    const QString low = format(toNumber(own ? stored : m_document.analysisEntries().aveLowPE), u"-#.0");
    m_document.enterAnalysis([&low](worksheet::AnalysisEntries &e) { e.aveLowPE = low; });
    m_document.markTypedOver(&TypedOver::lowPE, own);
    showQuietly(m_ui->efAveLowPE, low);
    setTextColour(m_ui->efAveLowPE, own ? Red : Black);
    m_ui->efAveLowPE->setProperty("marked", true);
}

void AnalysisPageView::takeFocus()
{
    m_ui->efLowPrice->setFocus();
}

void AnalysisPageView::windowActivated()
{
    // The heading and the five years fill the P/E history.
    m_ui->ssGrid->setRowsShown(6);
}

void AnalysisPageView::repaintHistory()
{
    m_ui->ssGrid->viewport()->update();
}

void AnalysisPageView::clearDividendSupport()
{
    m_ui->efDivSupport->clear();
}

// Exclusions change colours that the lists draw from tags and flags: everything is drawn again.
void AnalysisPageView::repaintPage()
{
    window()->update();
    for (QWidget *control : window()->findChildren<QWidget *>())
        control->update();
}

void AnalysisPageView::showZoningNote(const QString &note)
{
    m_ui->stZoningType->setText(note);
}

void AnalysisPageView::clearStudyFields()
{
    // Typing into a field of the study shown before is no typing into this one.
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        // setText, not clear(): a field cleared counts as typed into.
        const QSignalBlocker quiet(field);
        field->setText(QString());
    }
    // Nor do the sections of the one shown before, whatever this one holds.
    for (FormList *list : {m_ui->ssGrid, m_ui->lbSection2}) {
        for (int r = 0; r < list->rowCount(); ++r) {
            for (int c = 0; c < list->columnCount(); ++c)
                list->setCell(r, c, QString());
        }
    }
    emit sustainableGrowthFound(QString());
}

void AnalysisPageView::complete()
{
    m_document.completeAnalysis();
}

void AnalysisPageView::enterAverage(bool high, const QString &typed)
{
    m_document.enterAverage(high, typed);
    m_document.markAveragesInUse();
    complete();
}

void AnalysisPageView::onTextChange(QLineEdit *field, void (AnalysisPageView::*handler)())
{
    connect(field, &QLineEdit::textChanged, this, [this, field, handler] {
        const QScopedValueRollback entering(m_entering, field);
        (this->*handler)();
    });
}

void AnalysisPageView::onTextEdited(QLineEdit *field, const std::function<void()> &handler)
{
    connect(field, &QLineEdit::textEdited, this, [this, field, handler] {
        const QScopedValueRollback entering(m_entering, field);
        handler();
    });
}

void AnalysisPageView::showQuietly(QLineEdit *field, const QString &text) const
{
    // A field the user is typing into keeps what is typed until it is entered, and so does the
    // one whose change is being entered.
    if (field->text() == text || field == m_entering || (field->hasFocus() && field->isModified()))
        return;
    const QSignalBlocker quiet(field);
    field->setText(text);
}

void AnalysisPageView::showStudy()
{
    // A study being typed in has nothing to show here before its last fiscal year, but the
    // 52-week range as it is entered and the marks of figures typed over. A field keeps the
    // desktop's colours until it shows a figure or a mark.
    const bool figures = !m_document.line(line::LastFiscalYear).isEmpty();
    const TypedOver &typed = m_document.typedOver();
    for (const auto &[field, mark] :
         {std::pair{m_ui->efAveHighPE, typed.highPE}, std::pair{m_ui->efAveLowPE, typed.lowPE},
          std::pair{m_ui->efProjEPS, typed.projectedEps}, std::pair{m_ui->efLowEPS, typed.lowEps}}) {
        if (!figures && !mark && !field->property("marked").toBool())
            continue;
        setTextColour(field, mark ? Red : Black);
        field->setProperty("marked", true);
    }
    for (const auto &[label, n, shown] : {std::tuple{m_ui->st52weekHigh, line::FiftyTwoWeekHigh, &yearHighLabel},
                                          std::tuple{m_ui->st52WeekLow, line::FiftyTwoWeekLow, &yearLowLabel}}) {
        const QString &price = m_document.line(n);
        label->setText(figures || !price.isEmpty() ? shown(price) : label->property("formText").toString());
    }
    const worksheet::AnalysisEntries &entries = m_document.analysisEntries();
    for (const auto &[field, text] :
         {std::pair{m_ui->efProjEPS, entries.projectedEps}, std::pair{m_ui->efAveHighPE, entries.aveHighPE},
          std::pair{m_ui->efAveLowPE, entries.aveLowPE}, std::pair{m_ui->efLowEPS, entries.lowEps},
          std::pair{m_ui->efLowPrice, m_document.lowPriceShown()}})
        showQuietly(field, text);
    if (!m_payoutOpen)
        showQuietly(m_ui->efAvePayout, entries.avePayout);
    // The zoning line goes blank when the zoning changes, until the zones are next worked out.
    const study::StudyDocument::ZonesShown &zones = m_document.zonesShown();
    const bool blank = zones.unzoned() && !zones.zones.zoning.isEmpty();
    m_ui->stzoning->setText(blank ? m_ui->stzoning->property("formText").toString() : zones.zones.zoning);
    if (!figures)
        return;
    showSection2();
    showSection3();
    const worksheet::Analysis &a = m_document.analysis();
    showQuietly(m_ui->efHighPrice, a.highPrice);
    showQuietly(m_ui->efCalcLow, a.calculatedLow);
    showFigures(a);
}

// ---- Section 3

void AnalysisPageView::showSection3()
{
    const PeHistory &history = m_document.section3();
    FormList *grid = m_ui->ssGrid;
    for (int r = 0; r < kPeRows; ++r) {
        const PeHistoryRow &row = history.rows[size_t(r)];
        for (int c = 0; c < kPeColumns; ++c) {
            grid->setCell(r, c, row.cells[size_t(c)]);
            const bool pe = c == ColPeHigh || c == ColPeLow;
            const bool nmf = (c == ColPeHigh && row.peHighNmf) || (c == ColPeLow && row.peLowNmf);
            const bool marked = pe && m_document.peValueMarked(r, c == ColPeHigh);
            setCellItalic(grid, r, c, row.yearLeftOut || nmf || marked);
            // A figure without meaning stands centred; one with meaning on the column's decimals.
            cellItem(grid, r, c)->setData(Qt::TextAlignmentRole, nmf ? QVariant(Qt::AlignCenter) : QVariant());
        }
        grid->setCellTag(r, ColPeHigh, m_document.peValueMarked(r, true));
        grid->setCellTag(r, ColPeLow, m_document.peValueMarked(r, false));
    }

    const bool weighted = m_document.weightedPE().inForce;
    for (const auto &[label, high] : {std::pair{m_ui->stAveHighPE, true}, std::pair{m_ui->stAveLowPE, false}}) {
        label->setText(history.processedRows > 0 ? m_document.computedAverage(high) : QString());
        setTextColour(label, weighted ? Red : Black);
    }
    m_ui->w1->setVisible(weighted);
    m_ui->w2->setVisible(weighted);
    m_ui->stAvePE->setText(m_document.line(line::AveragePERatio));
    m_ui->stTotalLow->setText(history.totalLow);
    m_ui->stTotalHigh->setText(history.totalHigh);
    m_ui->stAveLowPrice->setText(history.aveLowPrice);
    m_ui->stAveHighPrice->setText(history.aveHighPrice);
    m_ui->stAvePayout->setText(history.avePayout);
    // The payout stored in place of section 3's own shows red where it is used.
    for (QWidget *label : {static_cast<QWidget *>(m_ui->st5YrYield), static_cast<QWidget *>(m_ui->stAveYield),
                           static_cast<QWidget *>(m_ui->stAveYield1)})
        setTextColour(label, history.storedPayoutInUse ? Red : Black);
    for (const auto &[field, text] :
         {std::pair{m_ui->efSevereLow, history.severeLow}, std::pair{m_ui->efAveLowPrice, history.aveLowPrice},
          std::pair{m_ui->efDivSupport, history.divSupport}, std::pair{m_ui->efPriceVariant, history.priceVariant}})
        showQuietly(field, text);
}

// ---- Sections 4 and 5

void AnalysisPageView::showFigures(const worksheet::Analysis &a)
{
    m_ui->stPresentPrice->setText(QStringLiteral("Present Price = ") + m_document.line(line::CurrentPrice));

    // Without a selected low price nothing is zoned anew: the zones worked out last stay, and
    // before any the form's texts, with the sell zone up to a forecast high there is.
    const study::StudyDocument::ZonesShown &shown = m_document.zonesShown();
    const bool none = shown.unzoned();
    const Zones &z = shown.zones;
    m_ui->stBuyZone->setText(z.buyZoneText);
    m_ui->stHoldZone->setText(z.holdZoneText);
    m_ui->stSellZone->setText(z.sellZoneText);
    const std::pair<QLabel *, QString> zones[] = {{m_ui->stHighPrice, shown.highPrice},
                                                  {m_ui->stCurrentPrice, shown.currentPrice},
                                                  {m_ui->stCurrentPrice2, shown.currentPrice},
                                                  {m_ui->stLowPrice, shown.lowPrice},
                                                  {m_ui->stUpDown, z.upDown},
                                                  {m_ui->stRecommendation, z.recommendation}};
    for (const auto &[label, text] : zones)
        label->setText(none ? label->property("formText").toString() : text);

    const Section5 &s = a.section5;
    m_ui->st5YrYield->setText(s.fiveYearYield);
    m_ui->stPriceTarget->setText(s.priceTarget);
    m_ui->stAveTotReturn->setText(s.aveTotalReturn);
    m_ui->stAveYield->setText(s.aveYield);
    m_ui->stCurrentYield->setText(s.currentYield);
    m_ui->stAveYield1->setText(s.aveYieldTotal);
    m_ui->stAppreciation->setText(s.appreciation);
    m_ui->stReturn->setText(s.totalReturn);
    setTextColour(m_ui->stReturn, s.totalReturnBelow15 ? Red : Black);
    m_ui->stAveReturn->setText(s.parAppreciation);
    m_ui->stPAR->setText(s.par);
    setTextColour(m_ui->stPAR, s.parBelow15 ? Red : Black);
    m_ui->stprojratio->setText(s.projectedRatio);
    m_ui->stProjRV->setText(s.projectedRV);

    m_ui->stCurrentPE->setText(a.relativeValue.currentPE);
    m_ui->stCurrentRatio->setText(a.relativeValue.currentRatio);
    m_ui->stRelValue->setText(a.relativeValue.relativeValue);
    m_ui->stPEG->setText(a.peg.peg);
    m_ui->stProjPEG->setText(a.peg.projectedPeg);
}

// ---- Section 2

void AnalysisPageView::showSection2()
{
    const Section2 &s = m_document.section2();
    FormList *list = m_ui->lbSection2;
    list->setHorizontalHeaderLabels(QStringList(s.headings.begin(), s.headings.end()));
    for (int r = 0; r < kSection2Rows; ++r) {
        for (int c = 0; c < kSection2Columns; ++c)
            list->setCell(r, c, s.cells[size_t(r)][size_t(c)]);
    }
    for (int c = 0; c < kSection2Columns; ++c)
        list->setColumnAlignment(c, FormList::AlignCenter);
    emit sustainableGrowthFound(s.sustainableGrowth);
}

// ---- The P/E history grid

bool AnalysisPageView::ssGrid_CellClick(int row, int column, int, int)
{
    if (row < 0 || row >= kPeRows)
        return true;
    if (column == ColYear) {
        // The grid's rows are fiscal years 6 to 10.
        emit yearClicked(row + 6);
    } else if (column == ColPeHigh || column == ColPeLow) {
        const study::StudyDocument::UserEdit edit(m_document);
        m_document.flipPeValue(row, column == ColPeHigh);
        emit peValueClicked();
    } else {
        // A click elsewhere writes the list from the marks: a stale one goes.
        m_document.storePeMarks();
        emit peValueClicked();
        complete();
    }
    repaintPage();
    return true;
}

bool AnalysisPageView::ssGrid_CellTextPaint(QPainter &g, int row, int column, int, int y)
{
    FormList *grid = m_ui->ssGrid;
    const QString text = grid->cell(row, column);
    if (text == kNmf)
        g.setPen(Red);
    if (row >= 0 && row < kPeRows && m_document.yearLeftOut(row + 6))
        g.setPen(Red);
    if (column == ColPeHigh)
        g.setPen(cellTag(grid, row, column) ? Red : Black);
    if (column == ColPeLow)
        g.setPen(cellTag(grid, row, column) ? Red : Black);
    // A cell centred on its own ("NMF") ignores its column's decimal alignment.
    const QTableWidgetItem *item = grid->item(row, column);
    if (item && item->textAlignment() == Qt::AlignCenter && !text.isEmpty()) {
        const QRect cell = grid->visualItemRect(item);
        g.drawText((cell.width() - g.fontMetrics().horizontalAdvance(text)) / 2, y, text);
        return true;
    }
    return false;
}

void AnalysisPageView::ssGrid_MouseEnter()
{
    m_pointerOverGrid = true;
}

void AnalysisPageView::ssGrid_MouseExit()
{
    m_pointerOverGrid = false;
    m_ui->ssGrid->viewport()->unsetCursor();
}

void AnalysisPageView::ssGrid_MouseMove(int x, int y)
{
    if (!m_pointerOverGrid)
        return;
    FormList *grid = m_ui->ssGrid;
    const double w = grid->width();
    const double h = grid->height();
    const bool yearOrPe = (x > 0 && x < 0.11127 * w) || (x > 0.44089 * w && x < 0.66203 * w);
    if (yearOrPe && y > 0.12 * h && y < 0.96 * h)
        grid->viewport()->setCursor(checkmarkPointer());
    else
        grid->viewport()->unsetCursor();
}

void AnalysisPageView::ssGrid_CellTextChange(int, int)
{
    m_document.setModified(true);
}

// ---- The section-2 list

bool AnalysisPageView::lbSection2_SortColumn(int column)
{
    if (column >= 0 && column < 10)
        emit yearClicked(column + 1);
    repaintPage();
    return true;
}

bool AnalysisPageView::lbSection2_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (column != kTrendColumn)
        return false;
    const QString word = m_ui->lbSection2->cell(row, column);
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

void AnalysisPageView::lbSection2_MouseEnter()
{
    m_pointerOverGrid = true;
}

void AnalysisPageView::lbSection2_MouseExit()
{
    m_pointerOverGrid = false;
    m_ui->lbSection2->viewport()->unsetCursor();
    m_ui->lbSection2->horizontalHeader()->viewport()->unsetCursor();
}

void AnalysisPageView::lbSection2_MouseMove(int x, int y)
{
    // Over the year headings: the pointer that says a click leaves the year out.
    QWidget *headings = m_ui->lbSection2->horizontalHeader()->viewport();
    if (x < int(0.822 * m_ui->lbSection2->width()) && y <= 16) {
        headings->setCursor(checkmarkPointer());
    } else {
        headings->unsetCursor();
        m_ui->lbSection2->viewport()->unsetCursor();
    }
}

void AnalysisPageView::Canvas7_Paint(QPainter &g)
{
    // Three rows: TOTAL and AVERAGE under the list's nine columns, then the two P/E ratios.
    const int w = m_ui->Canvas7->width();
    const int h = m_ui->Canvas7->height();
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

// ---- Section 4, low price

bool AnalysisPageView::efAveLowPE_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key))
        efAveLowPE_LostFocus();
    return false;
}

void AnalysisPageView::efAveLowPE_TextChange()
{
    const QString &typed = m_ui->efAveLowPE->text();
    m_document.setModified(true);
    // Typed back to the computed average, the line holds it too, not what was typed on the way.
    if (typed != m_document.computedAverage(false) || !m_document.line(line::AverageLowPE).isEmpty())
        m_document.setLine(line::AverageLowPE, typed);
}

void AnalysisPageView::efAveLowPE_LostFocus()
{
    enterAverage(false, reformat(m_ui->efAveLowPE, u"-#.0"));
}

bool AnalysisPageView::efLowEPS_KeyDown(const QString &key)
{
    // Entered as leaving the field enters it, line 124 too: a save then stores what is shown.
    if (isReturnOrEnter(key))
        efLowEPS_LostFocus();
    return false;
}

void AnalysisPageView::efLowEPS_TextChange()
{
    m_document.setModified(true);
    if (m_ui->efLowEPS->text() != m_document.lastYearEps())
        m_document.markTypedOver(&TypedOver::lowEps, true);
}

void AnalysisPageView::efLowEPS_LostFocus()
{
    // Left empty, there is no low EPS, as from a last year without one.
    const QString lowEps = m_ui->efLowEPS->text().trimmed().isEmpty() ? QString() : reformat(m_ui->efLowEPS, u"-#.00");
    m_document.enterAnalysis([&lowEps](worksheet::AnalysisEntries &e) { e.lowEps = lowEps; });
    // Compared with the last year's EPS as stored, not as the field shows it; typed back to it, the
    // study keeps no low EPS of its own.
    m_document.setLine(line::LowEPS, lowEps != m_document.line(line::AnnualEPS + 9) ? lowEps : QString());
    complete();
}

bool AnalysisPageView::efLowPrice_KeyDown(const QString &key)
{
    // Tab moves on in the page's order, to the choices and the payout arrow after the field; the
    // chosen candidate stays.
    if (isTab(key))
        return false;
    if (isReturnOrEnter(key))
        enterLowPrice(m_ui->efLowPrice->text());
    // A typed price is no longer the chosen candidate.
    for (int index = 1; index <= 5; ++index) {
        ArrayRadioButton *member = RadioButton1(index);
        member->setAutoExclusive(false);
        member->setChecked(false);
        member->setAutoExclusive(true);
    }
    return false;
}

void AnalysisPageView::efLowPrice_TextChange()
{
    m_document.setModified(true);
}

void AnalysisPageView::efLowPrice_LostFocus()
{
    enterLowPrice(m_ui->efLowPrice->text());
}

QString AnalysisPageView::reformat(QLineEdit *field, QStringView pattern)
{
    // The field's change handler enters the text as formatted.
    const QString formatted = format(toNumber(field->text()), pattern);
    field->setText(formatted);
    return formatted;
}

void AnalysisPageView::enterLowPrice(const QString &price)
{
    // An empty price, or one not above 0, is no low price: nothing is zoned, as before one was
    // chosen.
    const QString entered = format(toNumber(price), u"#.0");
    if (!hasPrice(entered)) {
        m_ui->efLowPrice->setText(QString());
        m_document.clearLowPrice();
        complete();
        return;
    }
    m_ui->efLowPrice->setText(entered);
    m_document.setLine(line::SelectedLowPrice, entered);
    m_document.enterLowPrice(entered);
    complete();
}

void AnalysisPageView::efCalcLow_TextChange()
{
    const QString &low = m_ui->efCalcLow->text();
    m_document.setLine(line::CalculatedLowPrice, low.isEmpty() ? QString() : format(toNumber(low), u"-#.0"));
}

void AnalysisPageView::RadioButton1_Action(ArrayRadioButton *member)
{
    QLineEdit *const candidates[] = {m_ui->efCalcLow, m_ui->efAveLowPrice, m_ui->efSevereLow, m_ui->efDivSupport,
                                     m_ui->efPriceVariant};
    const int index = member->index();
    if (index < 1 || index > 5)
        return;
    const QString chosen = candidates[index - 1]->text();
    if (!hasPrice(chosen)) {
        enterLowPrice(chosen);
        return;
    }
    m_ui->efLowPrice->setText(chosen);
    m_document.setLine(line::SelectedLowPrice, chosen);
    m_document.enterLowPrice(chosen);
    complete();
}

// ---- Section 4, high price

bool AnalysisPageView::efAveHighPE_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key)) {
        const QString average = reformat(m_ui->efAveHighPE, u"-#.0");
        m_document.setLine(line::AverageHighPE, average);
        m_document.setLine(line::ProjectedEPSShown,
                           format(toNumber(m_document.analysisEntries().projectedEps), u"-#.00"));
        enterAverage(true, average);
    }
    return false;
}

void AnalysisPageView::efAveHighPE_TextChange()
{
    m_document.setModified(true);
    m_document.enterAverage(true, m_ui->efAveHighPE->text());
    // The forecast high price follows each figure typed.
    complete();
}

void AnalysisPageView::efAveHighPE_LostFocus()
{
    const QString typed = m_ui->efAveHighPE->text();
    const QString average = format(toNumber(typed), u"-#.0");
    if (typed != m_document.computedAverage(true))
        m_document.setLine(line::AverageHighPE, average);
    m_document.setLine(line::ProjectedEPS, format(toNumber(m_document.analysisEntries().projectedEps), u"-#.00"));
    m_ui->efAveHighPE->setText(average);
    enterAverage(true, average);
}

void AnalysisPageView::efHighPrice_TextChange()
{
    // The forecast high price is the product of its two factors: what is typed over it goes at once.
    const QString typed = m_ui->efHighPrice->text();
    m_document.setModified(true);
    m_document.setLine(line::ProjectedHighPrice, typed);
    complete();
    const QSignalBlocker quiet(m_ui->efHighPrice);
    m_ui->efHighPrice->setText(m_document.analysis().highPrice);
}

void AnalysisPageView::efHighPrice_LostFocus()
{
    m_ui->efHighPrice->setText(m_document.analysis().highPrice);
}

// ---- Projected EPS and the growth rate it implies

bool AnalysisPageView::efProjEPS_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key) && m_ui->efProjEPS->text().trimmed().isEmpty()) {
        // Only an emptied field drops the projection: one the graph left empty keeps its estimate.
        if (m_ui->efProjEPS->isModified()) {
            m_ui->efProjEPS->setModified(false);
            dropProjection();
        }
    } else if (isReturnOrEnter(key)) {
        // Entered first: the lines written below show the study again, and the field with it.
        const double typed = toNumber(m_ui->efProjEPS->text());
        const QString projected = reformat(m_ui->efProjEPS, u"-#.00");
        m_document.enterAnalysis([&projected](worksheet::AnalysisEntries &e) { e.projectedEps = projected; });
        const study::StudyDocument::Projection &projection = m_document.projection();
        if (projection.lastEps != 0) {
            if (const std::optional<double> rate = impliedGrowthRate(typed, projection.lastEps, projection.lastYear)) {
                emit epsEstimateFound(format(*rate, u"-#.00"));
                // Whole, as on leaving the field: the graph then projects the EPS typed, not one a
                // cent off.
                m_document.setLine(line::EstimatedEPSGrowth, plainText(*rate / 100));
            }
        }
        m_document.setLine(line::AverageHighPE, format(toNumber(m_document.analysisEntries().aveHighPE), u"-#.0"));
        m_document.setLine(line::ProjectedEPSShown, projected);
        complete();
    }
    return false;
}

void AnalysisPageView::efProjEPS_TextChange()
{
    // Nothing follows while the figure is typed: it is entered by Return, Enter or leaving the field.
    m_document.setModified(true);
}

void AnalysisPageView::efProjEPS_LostFocus()
{
    const QString typed = m_ui->efProjEPS->text();
    if (typed.trimmed().isEmpty()) {
        dropProjection();
        return;
    }
    const double projected = toNumber(typed);
    const study::StudyDocument::Projection &projection = m_document.projection();
    if (projection.lastEps == 0 || projected == toNumber(m_document.line(line::ProjectedEPS))) {
        // No growth to imply: the figure is in use as typed.
        if (typed != m_document.analysisEntries().projectedEps) {
            m_document.enterAnalysis([&typed](worksheet::AnalysisEntries &e) { e.projectedEps = typed; });
            complete();
        }
        return;
    }
    const QString projectedText = format(projected, u"-#.00");
    m_ui->efProjEPS->setText(projectedText);
    m_document.enterAnalysis([&projectedText](worksheet::AnalysisEntries &e) { e.projectedEps = projectedText; });
    if (const std::optional<double> rate = impliedGrowthRate(projected, projection.lastEps, projection.lastYear)) {
        emit epsEstimateFound(format(*rate, u"-#.00"));
        m_document.setLine(line::EstimatedEPSGrowth, plainText(*rate / 100));
    }
    m_document.setLine(line::AverageHighPE, format(toNumber(m_document.analysisEntries().aveHighPE), u"-#.0"));
    m_document.setLine(line::ProjectedEPS, projectedText);
    complete();
}

// An emptied projected EPS is none: nor is the growth estimate that would project one.
void AnalysisPageView::dropProjection()
{
    m_document.clearProjection();
    emit epsEstimateFound(QString());
    complete();
}

// ---- The average payout pop-over

void AnalysisPageView::showPayoutPopover()
{
    if (!m_payoutOpen)
        m_payoutOpenedWith = m_ui->efAvePayout->text();
    m_payoutOpen = true;
    for (QWidget *part : {static_cast<QWidget *>(m_ui->efAvePayout), static_cast<QWidget *>(m_ui->stAvePayoutLabel),
                          static_cast<QWidget *>(m_ui->rectAvePayout), static_cast<QWidget *>(m_ui->closewidgetcanvas)})
        part->show();
    m_ui->efAvePayout->setFocus();
    m_ui->efAvePayout->selectAll();
}

void AnalysisPageView::closePayoutPopover(bool restore)
{
    // Cleared first: hiding the field takes its focus away.
    m_payoutOpen = false;
    for (QWidget *part : {static_cast<QWidget *>(m_ui->efAvePayout), static_cast<QWidget *>(m_ui->stAvePayoutLabel),
                          static_cast<QWidget *>(m_ui->rectAvePayout), static_cast<QWidget *>(m_ui->closewidgetcanvas)})
        part->hide();
    if (restore)
        m_ui->efAvePayout->setText(m_payoutOpenedWith);
}

bool AnalysisPageView::efAvePayout_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) && key != kTabKey)
        return false;
    closePayoutPopover(false);
    const QString typed = reformat(m_ui->efAvePayout, u"-#.0");
    m_document.enterAnalysis([&typed](worksheet::AnalysisEntries &e) { e.avePayout = typed; });
    const QString payout = typed != m_document.section3().avePayout ? typed : QString();
    if (m_document.line(line::AveragePayout) != payout) {
        m_document.setLine(line::AveragePayout, payout);
        m_document.setModified(true);
    }
    complete();
    return false;
}

// Leaving the pop-over's field any other way than by its keys takes nothing over.
void AnalysisPageView::efAvePayout_LostFocus()
{
    // Another window in front is no click elsewhere.
    if (m_payoutOpen && QApplication::activeWindow() == window())
        closePayoutPopover(true);
}

bool AnalysisPageView::commitPayout(QWidget *field)
{
    if (field != m_ui->efAvePayout)
        return false;
    if (m_payoutOpen && m_ui->efAvePayout->isModified())
        efAvePayout_KeyDown(QString(QChar(13)));
    return true;
}

// ---- Wiring: each event goes to the handler named after its control and the event.

void AnalysisPageView::connectControls()
{
    FormList *grid = m_ui->ssGrid;
    grid->mouseExit = [this] { ssGrid_MouseExit(); };
    grid->cellTextChange = [this](int row, int column) { ssGrid_CellTextChange(row, column); };
    grid->mouseEnter = [this] { ssGrid_MouseEnter(); };
    grid->sortColumn = [](int) { return true; };
    grid->mouseMove = [this](int x, int y) { ssGrid_MouseMove(x, y); };
    grid->cellClick = [this](int row, int column, int x, int y) { return ssGrid_CellClick(row, column, x, y); };
    grid->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return ssGrid_CellTextPaint(g, row, column, x, y);
    };
    grid->cellBackgroundPaint = [](QPainter &, int, int) { return false; };
    on(m_ui->Canvas7).paint = [this](QPainter &g) { Canvas7_Paint(g); };
    // Its labels stand on the light ground it paints, whatever the desktop's theme.
    QPalette totals = m_ui->Canvas7->palette();
    totals.setColor(QPalette::WindowText, Qt::black);
    m_ui->Canvas7->setPalette(totals);
    FormList *list = m_ui->lbSection2;
    list->mouseExit = [this] { lbSection2_MouseExit(); };
    list->mouseEnter = [this] { lbSection2_MouseEnter(); };
    list->mouseMove = [this](int x, int y) { lbSection2_MouseMove(x, y); };
    // The list's headings are a widget of their own; moves over them count as moves over the list.
    on(list->horizontalHeader()->viewport()).mouseMove = [this, list](int x, int y) {
        const QPoint inList = list->horizontalHeader()->viewport()->mapTo(list, QPoint(x, y));
        lbSection2_MouseMove(inList.x(), inList.y());
    };
    // The five years that section 3 also shows.
    list->cellBackgroundPaint = [](QPainter &g, int, int column) {
        return fillCell(g, column >= 5 && column <= 9 ? LightBlue : White);
    };
    list->sortColumn = [this](int column) { return lbSection2_SortColumn(column); };
    list->cellClick = [](int, int, int, int) { return true; };
    list->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbSection2_CellTextPaint(g, row, column, x, y);
    };
    onTextChange(m_ui->efCalcLow, &AnalysisPageView::efCalcLow_TextChange);
    using V = AnalysisPageView;
    connectSection4Field(this, m_ui->efAveLowPE, [this] { m_document.markTypedOver(&TypedOver::lowPE, true); },
                         {&V::efAveLowPE_TextChange, &V::efAveLowPE_LostFocus, &V::efAveLowPE_KeyDown});
    connectSection4Field(this, m_ui->efLowEPS, [this] { m_document.markTypedOver(&TypedOver::lowEps, true); },
                         {&V::efLowEPS_TextChange, &V::efLowEPS_LostFocus, &V::efLowEPS_KeyDown});
    connectSection4Field(this, m_ui->efLowPrice, nullptr,
                         {&V::efLowPrice_TextChange, &V::efLowPrice_LostFocus, &V::efLowPrice_KeyDown});
    for (ArrayRadioButton *member : RadioButton1Members())
        connect(member, &QAbstractButton::clicked, this, [this, member] { RadioButton1_Action(member); });
    onTextChange(m_ui->efHighPrice, &V::efHighPrice_TextChange);
    on(m_ui->efHighPrice).lostFocus = whenEdited(m_ui->efHighPrice, [this] { efHighPrice_LostFocus(); });
    connectSection4Field(this, m_ui->efAveHighPE, [this] { m_document.markTypedOver(&TypedOver::highPE, true); },
                         {&V::efAveHighPE_TextChange, &V::efAveHighPE_LostFocus, &V::efAveHighPE_KeyDown});
    connectSection4Field(this, m_ui->efProjEPS, [this] { m_document.markTypedOver(&TypedOver::projectedEps, true); },
                         {&V::efProjEPS_TextChange, &V::efProjEPS_LostFocus, &V::efProjEPS_KeyDown});
    QLabel *yield = m_ui->st5YrYield;
    on(yield).mouseDown = [this](int, int) {
        showPayoutPopover();
        return false;
    };
    on(yield).mouseEnter = [yield] { yield->setCursor(checkPointer()); };
    on(yield).mouseExit = [yield] { yield->setCursor(Qt::ArrowCursor); };
    on(m_ui->efAvePayout).keyDown = [this](const QString &key) { return efAvePayout_KeyDown(key); };
    on(m_ui->efAvePayout).lostFocus = [this] { efAvePayout_LostFocus(); };
    QWidget *close = m_ui->closewidgetcanvas;
    on(close).mouseDown = [close](int, int) {
        setFace(close, "closewidget_clicked");
        return true;
    };
    on(close).mouseEnter = [close] { setFace(close, "closewidget_hover"); };
    on(close).mouseExit = [close] { setFace(close, "closewidget"); };
    on(close).mouseUp = [this](int, int) { closePayoutPopover(true); };
    connect(m_ui->bt5yrYield, &ArrowButton::pressed, this, &AnalysisPageView::showPayoutPopover);
}
