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

// The forecast product: projected EPS x average high P/E, as their fields read.
double forecastProduct(const QLineEdit *projectedEps, const QLineEdit *aveHighPE)
{
    return toNumber(projectedEps->text()) * toNumber(aveHighPE->text());
}

void setItalic(FormList *list, int row, int column)
{
    if (!list->item(row, column))
        list->setCell(row, column, QString());
    QFont italic;
    italic.setItalic(true);
    list->item(row, column)->setFont(italic);
}

// A section-4 field's handlers: its change, focus and key handlers, the check pointer over it and a
// text cursor once pressed (a press on the low P/E marks it typed).
struct Section4Handlers {
    void (AnalysisPageView::*textChange)();
    void (AnalysisPageView::*lostFocus)();
    bool (AnalysisPageView::*keyDown)(const QString &);
};

void connectSection4Field(AnalysisPageView *page, QLineEdit *field, const std::function<void()> &pressed,
                          const Section4Handlers &h)
{
    on(field).mouseDown = [field, pressed](int, int) {
        field->setCursor(Qt::IBeamCursor);
        if (pressed)
            pressed();
        return false;
    };
    on(field).mouseExit = [field] { field->setCursor(Qt::ArrowCursor); };
    on(field).mouseEnter = [field] { field->setCursor(checkPointer()); };
    QObject::connect(field, &QLineEdit::textChanged, page, h.textChange);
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
    for (QLabel *label :
         {m_ui->stzoning, m_ui->stBuyZone, m_ui->stHoldZone, m_ui->stSellZone, m_ui->stHighPrice, m_ui->stCurrentPrice,
          m_ui->stCurrentPrice2, m_ui->stLowPrice, m_ui->stUpDown, m_ui->stRecommendation})
        label->setProperty("formText", label->text());
    // The members of a control array share the array's name.
    for (ArrayRadioButton *member : RadioButton1Members())
        member->setObjectName(QStringLiteral("RadioButton1"));
    connectControls();
    // Sections 4 and 5 as the document holds them; the fields typed into stay as typed.
    using Change = study::StudyDocument::Change;
    new PageFollower(this, m_document, Change::Lines | Change::YearsLeftOut | Change::Analysis, [this] {
        if (!m_document.line(line::LastFiscalYear).isEmpty())
            showFigures(worksheet::Analysis(m_document.analysis()));
    });
}

AnalysisPageView::~AnalysisPageView() = default;

void AnalysisPageView::setEpsEstimate(std::function<QString()> estimate)
{
    m_epsEstimate = std::move(estimate);
}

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

    // Setting up the window raises no change handler; the study's load sets the fields anew.
    {
        const QSignalBlocker quiet(m_ui->efAveLowPE);
        const bool stored = m_document.line(line::AverageLowPE) != computedAverage(false);
        const QString shown = stored ? m_document.line(line::AverageLowPE) : m_ui->efAveLowPE->text();
        m_ui->efAveLowPE->setText(format(toNumber(shown), u"-#.0"));
        setTextColour(m_ui->efAveLowPE, stored ? Red : Black);
        markTypedOver(&TypedOver::lowPE, stored);
    }
    {
        const QSignalBlocker quiet(m_ui->efLowPrice);
        if (!m_document.line(line::SelectedLowPrice).isEmpty())
            m_ui->efLowPrice->setText(format(toNumber(m_document.line(line::SelectedLowPrice)), u"#.0"));
    }
    {
        const QSignalBlocker quiet(m_ui->efHighPrice);
        if (!m_document.line(line::ProjectedHighPrice).isEmpty()) {
            m_ui->efHighPrice->setText(format(toNumber(m_document.line(line::ProjectedHighPrice)), u"#.0"));
        } else if (!m_ui->efAveHighPE->text().isEmpty() && !m_ui->efProjEPS->text().isEmpty()) {
            m_ui->efHighPrice->setText(format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0"));
            m_document.setLine(line::ProjectedHighPrice, m_ui->efHighPrice->text());
        }
    }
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

void AnalysisPageView::showYearHigh(const QString &high)
{
    m_ui->st52weekHigh->setText(yearHighLabel(high));
}

void AnalysisPageView::showYearLow(const QString &low)
{
    m_ui->st52WeekLow->setText(yearLowLabel(low));
}

// Exclusions change colours that the lists draw from tags and flags: everything is drawn again.
void AnalysisPageView::repaintPage()
{
    window()->update();
    for (QWidget *control : window()->findChildren<QWidget *>())
        control->update();
}

// ---- Section 3

void AnalysisPageView::fillSection3()
{
    // A copy: the fields set below write lines, and the document then finds section 3 again.
    const PeHistory history = m_document.section3();
    m_document.markNmfPeValues(history);
    FormList *grid = m_ui->ssGrid;
    for (int r = 0; r < kPeRows; ++r) {
        const PeHistoryRow &row = history.rows[size_t(r)];
        for (int c = 0; c < kPeColumns; ++c)
            grid->setCell(r, c, row.cells[size_t(c)]);
        setCellItalic(grid, r, ColYear, row.yearLeftOut);
        for (const auto &[column, nmf] : {std::pair{ColPeHigh, row.peHighNmf}, std::pair{ColPeLow, row.peLowNmf}}) {
            if (!nmf)
                continue;
            setCellItalic(grid, r, column, true);
            cellItem(grid, r, column)->setTextAlignment(Qt::AlignCenter);
        }
    }
    showPeMarks();

    // The averages see the whole grid at once; a run without rows leaves them unwritten.
    if (history.processedRows > 0) {
        aveHighPE();
        aveLowPE();
        avePERatio();
    } else {
        dropWeighted(true);
        dropWeighted(false);
        m_ui->stAveHighPE->clear();
        m_ui->stAveLowPE->clear();
    }

    m_ui->efSevereLow->setText(history.severeLow);
    m_ui->stTotalLow->setText(history.totalLow);
    m_ui->stTotalHigh->setText(history.totalHigh);
    m_ui->stAveLowPrice->setText(history.aveLowPrice);
    m_ui->stAveHighPrice->setText(history.aveHighPrice);
    m_ui->stAvePayout->setText(history.avePayout);
    m_ui->efAvePayout->setText(history.avePayout);
    if (history.storedPayoutInUse)
        m_ui->efAvePayout->setText(history.avePayoutInUse);
    // Black again for a study without a stored payout, so an earlier study's red does not stay.
    for (QWidget *label : {static_cast<QWidget *>(m_ui->st5YrYield), static_cast<QWidget *>(m_ui->stAveYield),
                           static_cast<QWidget *>(m_ui->stAveYield1)})
        setTextColour(label, history.storedPayoutInUse ? Red : Black);

    avePERatio();

    m_ui->efAveLowPrice->setText(history.aveLowPrice);
    if (m_ui->efAveLowPE->text().isEmpty()) {
        m_ui->efAveLowPE->setText(computedAverage(false));
        m_document.setLine(line::AverageLowPE, computedAverage(false));
        markTypedOver(&TypedOver::lowPE, false);
    }
    m_ui->efDivSupport->setText(history.divSupport);
    m_ui->efPriceVariant->setText(history.priceVariant);
    m_document.setLine(line::ProjectedEPSShown, m_ui->efProjEPS->text());
    m_ui->efLowEPS->setText(history.lowEps);
    if (history.storedLowEps)
        markTypedOver(&TypedOver::lowEps, true);
}

PeAverage AnalysisPageView::shownAverage(bool high) const
{
    // Before any year is in the history the empty grid shows the average of nothing.
    return m_document.section3().processedRows == 0 ? worksheet::averagePE({}) : m_document.averagePE(high);
}

void AnalysisPageView::aveHighPE()
{
    const PeAverage average = shownAverage(true);
    if (average.allFiveCount)
        markTypedOver(&TypedOver::highPE, false);
    dropWeighted(true);
    m_ui->stAveHighPE->setText(average.text);
    m_ui->efAveHighPE->setText(average.text);
    showAverageMarks();
}

void AnalysisPageView::aveLowPE()
{
    const PeAverage average = shownAverage(false);
    if (average.allFiveCount)
        markTypedOver(&TypedOver::lowPE, false);
    dropWeighted(false);
    m_ui->stAveLowPE->setText(average.text);
    m_ui->efAveLowPE->setText(average.text);
    showAverageMarks();
}

void AnalysisPageView::avePERatio()
{
    m_ui->stAvePE->setText(m_document.averagePERatio());
    m_document.setLine(line::AveragePERatio, m_ui->stAvePE->text());
    completeSection3();
}

QString AnalysisPageView::computedAverage(bool high) const
{
    const QString &weighted = high ? m_document.weightedPE().high : m_document.weightedPE().low;
    return weighted.isEmpty() ? shownAverage(high).text : weighted;
}

void AnalysisPageView::showStoredAverages()
{
    // A stored average is one the user typed over the computed one; an empty line has none. One
    // other than the computed average is the user's own, and shows and prints as typed over
    // however often the averages are worked out again.
    const auto show = [this](QLineEdit *field, int n, bool high, bool TypedOver::*mark) {
        const QString &stored = m_document.line(n);
        if (stored.isEmpty())
            return;
        field->setText(stored);
        const bool none = stored == u"0.00" || (!high && stored == u"0.0");
        if (!none && stored != computedAverage(high))
            markTypedOver(mark, true);
    };
    show(m_ui->efAveHighPE, line::AverageHighPE, true, &TypedOver::highPE);
    show(m_ui->efAveLowPE, line::AverageLowPE, false, &TypedOver::lowPE);
    showAverageMarks();
}

void AnalysisPageView::showComputedAverages()
{
    m_ui->efAveLowPE->setText(computedAverage(false));
    m_ui->efAveHighPE->setText(computedAverage(true));
}

void AnalysisPageView::projectedEpsFollowsEstimate()
{
    markTypedOver(&TypedOver::projectedEps, false);
    setTextColour(m_ui->efProjEPS, Black);
}

void AnalysisPageView::showProjectedEps(const QString &eps, bool typed)
{
    m_ui->efProjEPS->setText(eps);
    if (typed) {
        markTypedOver(&TypedOver::projectedEps, true);
        setTextColour(m_ui->efProjEPS, Red);
    }
}

void AnalysisPageView::showValuesLeftOut(const study::AnnualFill &fill)
{
    FormList *grid = m_ui->ssGrid;
    // The marks are the stored list alone, even in a year left out; the italics show both.
    m_document.markPeValuesAsStored();
    showPeMarks();
    // The P/E history shows years 6 to 10 in its rows 0 to 4.
    for (int year = 6; year <= study::kYears; ++year) {
        if (fill.yearFlags[size_t(year)] != study::YearFlag::LeftOut)
            continue;
        for (int column = 0; column < kPeColumns; ++column)
            setItalic(grid, year - 6, column);
    }
    for (int item = 0; item < 10; ++item) {
        if (fill.peLeftOut[size_t(item)])
            setItalic(grid, item % 5, item < 5 ? ColPeHigh : ColPeLow);
    }

    const auto allCount = [this](bool high) {
        for (int row = 0; row < kPeRows; ++row) {
            if (m_document.peValueMarked(row, high))
                return false;
        }
        return true;
    };
    markTypedOver(&TypedOver::highPE, !allCount(true));
    aveHighPE();
    markTypedOver(&TypedOver::lowPE, !allCount(false));
    // The low label shows the field until section 3 is next filled.
    dropWeighted(false);
    m_ui->stAveLowPE->setText(m_ui->efAveLowPE->text());
    m_ui->stAvePE->setText(averagePERatio(computedAverage(true), m_ui->efAveLowPE->text()));
    showAverageMarks();
}

void AnalysisPageView::showYearLeftOut(int year, bool leftOut)
{
    markTypedOver(&TypedOver::highPE, leftOut);
    markTypedOver(&TypedOver::lowPE, leftOut);
    m_document.markPeYear(year, leftOut);
    showPeMarks();
    showAverageMarks();
    if (year >= 6) {
        const int row = year - 6;
        for (int c = 0; c < kPeColumns; ++c)
            setCellItalic(m_ui->ssGrid, row, c, leftOut);
    }
}

// The grid's tags show the document's marks to whatever draws the grid.
void AnalysisPageView::showPeMarks()
{
    for (int row = 0; row < kPeRows; ++row) {
        m_ui->ssGrid->setCellTag(row, ColPeHigh, m_document.peValueMarked(row, true));
        m_ui->ssGrid->setCellTag(row, ColPeLow, m_document.peValueMarked(row, false));
    }
}

void AnalysisPageView::showWeightedAverages(bool weighted)
{
    QLabel *high = m_ui->stAveHighPE;
    QLabel *low = m_ui->stAveLowPE;
    const QList<QWidget *> shown = {low, high, m_ui->efAveHighPE, m_ui->efAveLowPE};
    if (weighted) {
        const study::WeightedAverages averages =
            study::weightedAverages(m_document.section3(), m_document.line(line::LastEPSYearIndex));
        markTypedOver(&TypedOver::highPE, true);
        markTypedOver(&TypedOver::lowPE, true);
        m_document.setWeightedPE({true, averages.high, averages.low});
        low->setText(averages.low);
        high->setText(averages.high);
        for (QWidget *control : shown)
            setTextColour(control, Red);
        m_ui->w1->show();
        m_ui->w2->show();
        m_ui->stAvePE->setText(averages.ratio);
        m_document.setLine(line::AveragePERatio, averages.ratio);
    } else {
        study::StudyDocument::WeightedPE plain = m_document.weightedPE();
        plain.inForce = false;
        m_document.setWeightedPE(plain);
        m_ui->w1->hide();
        m_ui->w2->hide();
        markTypedOver(&TypedOver::highPE, false);
        markTypedOver(&TypedOver::lowPE, false);
        fillSection3();
    }
    const QString highAverage = computedAverage(true);
    const QString lowAverage = computedAverage(false);
    m_ui->efAveHighPE->setText(highAverage);
    m_ui->efAveLowPE->setText(lowAverage);
    m_document.setLine(line::AverageHighPE, highAverage);
    m_document.setLine(line::AverageLowPE, lowAverage);
    if (!weighted) {
        for (QWidget *control : shown)
            setTextColour(control, Black);
    }
    m_ui->efHighPrice->setText(forecastHighPrice(m_ui->efProjEPS->text(), highAverage));
    m_ui->efCalcLow->setText(study::calculatedLowShown(m_ui->efLowEPS->text(), lowAverage));
    // Both averages in use, also where no field's handler took the second.
    enterAnalysis();
}

void AnalysisPageView::showZoningNote(const QString &note)
{
    m_ui->stZoningType->setText(note);
}

void AnalysisPageView::clearZoningLine()
{
    m_ui->stzoning->clear();
    m_document.clearZoningLine();
}

// ---- Sections 4 and 5

void AnalysisPageView::markTypedOver(bool TypedOver::*figure, bool typed)
{
    TypedOver marks = m_document.typedOver();
    marks.*figure = typed;
    m_document.setTypedOver(marks);
}

void AnalysisPageView::showAverageMarks()
{
    // A field whose text stays raises no change handler to colour it.
    setTextColour(m_ui->efAveHighPE, m_document.typedOver().highPE ? Red : Black);
    setTextColour(m_ui->efAveLowPE, m_document.typedOver().lowPE ? Red : Black);
}

void AnalysisPageView::dropWeighted(bool high)
{
    study::StudyDocument::WeightedPE weighted = m_document.weightedPE();
    (high ? weighted.high : weighted.low).clear();
    m_document.setWeightedPE(weighted);
}

// The zones of a study shown before go with it.
void AnalysisPageView::clearZones()
{
    for (QLabel *label :
         {m_ui->stzoning, m_ui->stBuyZone, m_ui->stHoldZone, m_ui->stSellZone, m_ui->stHighPrice, m_ui->stCurrentPrice,
          m_ui->stCurrentPrice2, m_ui->stLowPrice, m_ui->stUpDown, m_ui->stRecommendation})
        label->setText(label->property("formText").toString());
}

void AnalysisPageView::clearStudyFields()
{
    // The worksheet fills an empty one from the new study's figures.
    for (QLineEdit *field : {m_ui->efAveHighPE, m_ui->efAveLowPE, m_ui->efProjEPS, m_ui->efLowPrice}) {
        const QSignalBlocker quiet(field);
        field->setText(QString());
    }
    clearZones();
    // The plain averages: a load takes the weighting away.
    m_ui->w1->hide();
    m_ui->w2->hide();
    for (QWidget *label : {m_ui->stAveHighPE, m_ui->stAveLowPE})
        setTextColour(label, Black);
}

void AnalysisPageView::enterAnalysis()
{
    worksheet::AnalysisEntries entries;
    entries.projectedEps = m_ui->efProjEPS->text();
    entries.aveHighPE = m_ui->efAveHighPE->text();
    entries.aveLowPE = m_ui->efAveLowPE->text();
    entries.lowEps = m_ui->efLowEPS->text();
    entries.lowPrice = m_ui->efLowPrice->text();
    entries.growth = m_epsEstimate ? m_epsEstimate() : QString();
    entries.avePayout = m_ui->efAvePayout->text();
    m_document.setAnalysisEntries(entries);
}

void AnalysisPageView::showAnalysisEntries()
{
    // Set quietly: showing what the document holds is no edit.
    const worksheet::AnalysisEntries &entries = m_document.analysisEntries();
    for (const auto &[field, text] :
         {std::pair{m_ui->efProjEPS, entries.projectedEps}, std::pair{m_ui->efAveHighPE, entries.aveHighPE},
          std::pair{m_ui->efAveLowPE, entries.aveLowPE}}) {
        const QSignalBlocker quiet(field);
        field->setText(text);
    }
    emit epsEstimateFound(entries.growth);
    showAnalysis();
    m_ui->Canvas7->update();
}

void AnalysisPageView::completeSection3()
{
    // Its change handler runs this once more, nested, before the next step; what that run leaves
    // in the fields is what this one goes on with. A text that stays the same raises no handler,
    // so the line is written here too: a stored figure must not outlive the one shown.
    enterAnalysis();
    m_ui->efHighPrice->setText(m_document.analysis().highPrice);
    enterAnalysis();
    // A copy: the lines written below make the document find it again.
    const worksheet::Analysis a = m_document.analysis();
    m_ui->efCalcLow->setText(a.calculatedLow);
    m_document.storeAnalysisLines(a);
    showFigures(a);

    // The zones of this run used the field as it was; a changed line 110 reaches the next run.
    if (!m_document.line(line::SelectedLowPrice).isEmpty())
        m_ui->efLowPrice->setText(format(toNumber(m_document.line(line::SelectedLowPrice)), u"-#.0"));
}

void AnalysisPageView::showAnalysis()
{
    const worksheet::Analysis &a = m_document.analysis();
    for (const auto &[field, text] :
         {std::pair{m_ui->efHighPrice, a.highPrice}, std::pair{m_ui->efCalcLow, a.calculatedLow}}) {
        const QSignalBlocker quiet(field);
        field->setText(text);
    }
    if (const QString &selected = m_document.line(line::SelectedLowPrice); !selected.isEmpty()) {
        const QSignalBlocker quiet(m_ui->efLowPrice);
        m_ui->efLowPrice->setText(format(toNumber(selected), u"-#.0"));
    }
    showFigures(a);
}

void AnalysisPageView::showFigures(const worksheet::Analysis &a)
{
    m_ui->stPresentPrice->setText(QStringLiteral("Present Price = ") + m_document.line(line::CurrentPrice));
    m_ui->st52weekHigh->setText(yearHighLabel(m_document.line(line::FiftyTwoWeekHigh)));
    m_ui->st52WeekLow->setText(yearLowLabel(m_document.line(line::FiftyTwoWeekLow)));

    // Without a selected low price there is nothing to zone: the zones and the ratio stay as they are.
    if (a.zones) {
        const Zones &z = *a.zones;
        const QString &price = m_document.line(line::CurrentPrice);
        m_ui->stzoning->setText(z.zoning);
        m_ui->stBuyZone->setText(z.buyZoneText);
        m_ui->stHoldZone->setText(z.holdZoneText);
        m_ui->stSellZone->setText(z.sellZoneText);
        m_ui->stHighPrice->setText(a.highPrice);
        m_ui->stCurrentPrice->setText(price);
        m_ui->stCurrentPrice2->setText(price);
        m_ui->stLowPrice->setText(m_document.analysisEntries().lowPrice);
        m_ui->stUpDown->setText(z.upDown);
        m_ui->stRecommendation->setText(z.recommendation);
    }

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

void AnalysisPageView::fillSection2()
{
    const Section2 &s = m_document.section2();
    FormList *list = m_ui->lbSection2;
    list->setHorizontalHeaderLabels(QStringList(s.headings.begin(), s.headings.end()));
    for (int r = 0; r < kSection2Rows; ++r) {
        for (int c = 0; c < kSection2Columns; ++c)
            list->setCell(r, c, s.cells[size_t(r)][size_t(c)]);
    }
    emit sustainableGrowthFound(s.sustainableGrowth);
    if (s.sustainableGrowthLine)
        m_document.setLine(line::SustainableGrowth, *s.sustainableGrowthLine);
    for (int c = 0; c < kSection2Columns; ++c)
        list->setColumnAlignment(c, FormList::AlignCenter);
}

// ---- The P/E history grid

bool AnalysisPageView::ssGrid_CellClick(int row, int column, int, int)
{
    FormList *grid = m_ui->ssGrid;
    if (row < 0 || row >= kPeRows)
        return true;
    if (column == ColYear) {
        // The grid's rows are fiscal years 6 to 10.
        emit yearClicked(row + 6);
    } else if (column == ColPeHigh || column == ColPeLow) {
        const bool high = column == ColPeHigh;
        bool TypedOver::*flag = high ? &TypedOver::highPE : &TypedOver::lowPE;
        QLineEdit *field = high ? m_ui->efAveHighPE : m_ui->efAveLowPE;
        QLabel *label = high ? m_ui->stAveHighPE : m_ui->stAveLowPE;
        // A new average becomes the study's own, as if typed, when the field did not show it yet.
        const QString earlier = computedAverage(high);
        markTypedOver(flag, true);
        m_document.flipPeValueMark(row, high);
        showPeMarks();
        const bool marked = m_document.peValueMarked(row, high);
        setCellItalic(grid, row, column, marked);
        if (marked) {
            m_document.setModified(true);
            emit studyChanged();
        }
        // The exclusions first: the averages and sections 4 and 5 read them.
        m_document.storePeMarks();
        dropWeighted(high);
        const PeAverage average = shownAverage(high);
        if (average.allFiveCount)
            markTypedOver(flag, false);
        const bool typed = field->text() != average.text && average.text != earlier;
        field->setText(average.text);
        if (typed)
            m_document.setLine(high ? line::AverageHighPE : line::AverageLowPE, average.text);
        label->setText(average.text);
        m_ui->stAvePE->setText(averagePERatio(computedAverage(true), computedAverage(false)));
    }
    m_document.storePeMarks();
    emit peValueClicked();
    completeSection3();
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
    if (column == ColPeLow) {
        const bool leftOut = cellTag(grid, row, column);
        g.setPen(leftOut ? Red : Black);
        if (leftOut)
            setTextColour(m_ui->efAveLowPE, Red);
    }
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
    emit studyChanged();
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
    QLineEdit *field = m_ui->efAveLowPE;
    if (isReturnOrEnter(key)) {
        field->setText(format(toNumber(field->text()), u"-#.0"));
        if (field->text() != computedAverage(false))
            m_document.setLine(line::AverageLowPE, field->text());
        completeSection3();
    }
    if (!isTab(key) && !isReturnOrEnter(key))
        markTypedOver(&TypedOver::lowPE, true);
    return false;
}

void AnalysisPageView::efAveLowPE_TextChange()
{
    QLineEdit *field = m_ui->efAveLowPE;
    m_document.setModified(true);
    setTextColour(field, m_document.typedOver().lowPE ? Red : Black);
    if (field->text() != computedAverage(false))
        m_document.setLine(line::AverageLowPE, field->text());
}

void AnalysisPageView::efAveLowPE_LostFocus()
{
    QLineEdit *field = m_ui->efAveLowPE;
    field->setText(format(toNumber(field->text()), u"-#.0"));
    if (field->text() != computedAverage(false))
        m_document.setLine(line::AverageLowPE, field->text());
    completeSection3();
}

bool AnalysisPageView::efLowEPS_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key)) {
        m_ui->efLowEPS->setText(format(toNumber(m_ui->efLowEPS->text()), u"-#.000"));
        completeSection3();
    }
    if (!isTab(key) && !isReturnOrEnter(key))
        markTypedOver(&TypedOver::lowEps, true);
    return false;
}

void AnalysisPageView::efLowEPS_TextChange()
{
    m_document.setModified(true);
    if (m_ui->efLowEPS->text() != format(toNumber(m_document.line(line::AnnualEPS + 9)), u"#.00"))
        markTypedOver(&TypedOver::lowEps, true);
    setTextColour(m_ui->efLowEPS, m_document.typedOver().lowEps ? Red : Black);
}

void AnalysisPageView::efLowEPS_LostFocus()
{
    m_ui->efLowEPS->setText(format(toNumber(m_ui->efLowEPS->text()), u"-#.00"));
    // Compared with the last year's EPS as stored, not as the field shows it.
    if (m_ui->efLowEPS->text() != m_document.line(line::AnnualEPS + 9)) {
        m_document.setLine(line::LowEPS, m_ui->efLowEPS->text());
        completeSection3();
    }
}

bool AnalysisPageView::efLowPrice_KeyDown(const QString &key)
{
    if (isTab(key)) {
        m_ui->efAveHighPE->setFocus(Qt::TabFocusReason);
        m_ui->efAveHighPE->setSelection(0, 10);
        return true;
    }
    if (isReturnOrEnter(key)) {
        m_ui->efLowPrice->setText(format(toNumber(m_ui->efLowPrice->text()), u"#.0"));
        m_document.setLine(line::SelectedLowPrice, m_ui->efLowPrice->text());
        completeSection3();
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

void AnalysisPageView::efLowPrice_TextChange()
{
    m_document.setModified(true);
}

void AnalysisPageView::efLowPrice_LostFocus()
{
    m_ui->efLowPrice->setText(format(toNumber(m_ui->efLowPrice->text()), u"#.0"));
    m_document.setLine(line::SelectedLowPrice, m_ui->efLowPrice->text());
    completeSection3();
}

void AnalysisPageView::efCalcLow_TextChange()
{
    m_document.setLine(line::CalculatedLowPrice, format(toNumber(m_ui->efCalcLow->text()), u"-#.0"));
}

void AnalysisPageView::RadioButton1_Action(ArrayRadioButton *member)
{
    QLineEdit *const candidates[] = {m_ui->efCalcLow, m_ui->efAveLowPrice, m_ui->efSevereLow, m_ui->efDivSupport,
                                     m_ui->efPriceVariant};
    const int index = member->index();
    if (index < 1 || index > 5)
        return;
    m_ui->efLowPrice->setText(candidates[index - 1]->text());
    m_document.setLine(line::SelectedLowPrice, m_ui->efLowPrice->text());
    completeSection3();
}

// ---- Section 4, high price

bool AnalysisPageView::efAveHighPE_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key)) {
        m_ui->efAveHighPE->setText(format(toNumber(m_ui->efAveHighPE->text()), u"-#.0"));
        const QString product = format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0");
        m_ui->efHighPrice->setText(product);
        m_document.setLine(line::AverageHighPE, m_ui->efAveHighPE->text());
        m_document.setLine(line::ProjectedEPSShown, format(toNumber(m_ui->efProjEPS->text()), u"-#.00"));
        m_document.setLine(line::ProjectedHighPrice, product);
        completeSection3();
    }
    if (!isTab(key) && !isReturnOrEnter(key))
        markTypedOver(&TypedOver::highPE, true);
    return false;
}

void AnalysisPageView::efAveHighPE_TextChange()
{
    m_document.setModified(true);
    setTextColour(m_ui->efAveHighPE, m_document.typedOver().highPE ? Red : Black);
    m_ui->efHighPrice->setText(format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0"));
    if (m_ui->efAveHighPE->text() != computedAverage(true))
        m_document.setLine(line::AverageHighPE, m_ui->efAveHighPE->text());
}

void AnalysisPageView::efAveHighPE_LostFocus()
{
    // The nested runs the field raises change neither factor, so the product is formatted once.
    const QString product = format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0");
    const QString average = format(toNumber(m_ui->efAveHighPE->text()), u"-#.0");
    m_ui->efHighPrice->setText(product);
    if (m_ui->efAveHighPE->text() != computedAverage(true))
        m_document.setLine(line::AverageHighPE, average);
    m_document.setLine(line::ProjectedEPS, format(toNumber(m_ui->efProjEPS->text()), u"-#.00"));
    m_document.setLine(line::ProjectedHighPrice, product);
    m_ui->efAveHighPE->setText(average);
    completeSection3();
}

void AnalysisPageView::efHighPrice_TextChange()
{
    m_document.setModified(true);
    m_document.setLine(line::ProjectedHighPrice, m_ui->efHighPrice->text());
    completeSection3();
}

void AnalysisPageView::efHighPrice_LostFocus()
{
    m_ui->efHighPrice->setText(format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0"));
    m_document.setLine(line::ProjectedHighPrice, m_ui->efHighPrice->text());
}

// ---- Projected EPS and the growth rate it implies

bool AnalysisPageView::efProjEPS_KeyDown(const QString &key)
{
    if (!isTab(key) && !isReturnOrEnter(key))
        markTypedOver(&TypedOver::projectedEps, true);
    if (isReturnOrEnter(key)) {
        const study::StudyDocument::Projection &projection = m_document.projection();
        if (projection.lastEps != 0) {
            const std::optional<double> rate =
                impliedGrowthRate(toNumber(m_ui->efProjEPS->text()), projection.lastEps, projection.lastYear);
            if (rate) {
                emit epsEstimateFound(format(*rate, u"-#.00"));
                // Four places, so that 14.87 % is not kept as 15 %.
                m_document.setLine(line::EstimatedEPSGrowth, format(*rate / 100, u"-#.0000"));
            }
        }
        m_ui->efProjEPS->setText(format(toNumber(m_ui->efProjEPS->text()), u"-#.00"));
        const QString product = format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0");
        m_ui->efHighPrice->setText(product);
        m_document.setLine(line::AverageHighPE, format(toNumber(m_ui->efAveHighPE->text()), u"-#.0"));
        m_document.setLine(line::ProjectedEPSShown, m_ui->efProjEPS->text());
        m_document.setLine(line::ProjectedHighPrice, product);
        completeSection3();
    }
    return false;
}

void AnalysisPageView::efProjEPS_TextChange()
{
    m_document.setModified(true);
    setTextColour(m_ui->efProjEPS, m_document.typedOver().projectedEps ? Red : Black);
}

void AnalysisPageView::efProjEPS_LostFocus()
{
    const double projected = toNumber(m_ui->efProjEPS->text());
    const study::StudyDocument::Projection &projection = m_document.projection();
    if (projection.lastEps == 0 || projected == toNumber(m_document.line(line::ProjectedEPS)))
        return;
    const std::optional<double> rate = impliedGrowthRate(projected, projection.lastEps, projection.lastYear);
    if (rate) {
        emit epsEstimateFound(format(*rate, u"-#.00"));
        m_document.setLine(line::EstimatedEPSGrowth, plainText(*rate / 100));
    }
    const QString product = format(forecastProduct(m_ui->efProjEPS, m_ui->efAveHighPE), u"-#.0");
    const QString projectedText = format(projected, u"-#.00");
    m_ui->efHighPrice->setText(product);
    m_document.setLine(line::AverageHighPE, format(toNumber(m_ui->efAveHighPE->text()), u"-#.0"));
    m_document.setLine(line::ProjectedEPS, projectedText);
    m_document.setLine(line::ProjectedHighPrice, product);
    m_ui->efProjEPS->setText(projectedText);
    completeSection3();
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
    m_ui->efAvePayout->setText(format(toNumber(m_ui->efAvePayout->text()), u"-#.0"));
    const bool isOverride = m_ui->efAvePayout->text() != m_document.section3().avePayout;
    const QColor colour = isOverride ? Red : Black;
    for (QWidget *label : {m_ui->st5YrYield, m_ui->stAveYield, m_ui->stAveYield1})
        setTextColour(label, colour);
    const QString payout = isOverride ? m_ui->efAvePayout->text() : QString();
    if (m_document.line(line::AveragePayout) != payout) {
        m_document.setLine(line::AveragePayout, payout);
        m_document.setModified(true);
        emit studyChanged();
    }
    completeSection3();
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
    connect(m_ui->efCalcLow, &QLineEdit::textChanged, this, &AnalysisPageView::efCalcLow_TextChange);
    using V = AnalysisPageView;
    connectSection4Field(this, m_ui->efAveLowPE, [this] { markTypedOver(&TypedOver::lowPE, true); },
                         {&V::efAveLowPE_TextChange, &V::efAveLowPE_LostFocus, &V::efAveLowPE_KeyDown});
    connectSection4Field(this, m_ui->efLowEPS, nullptr,
                         {&V::efLowEPS_TextChange, &V::efLowEPS_LostFocus, &V::efLowEPS_KeyDown});
    connectSection4Field(this, m_ui->efLowPrice, nullptr,
                         {&V::efLowPrice_TextChange, &V::efLowPrice_LostFocus, &V::efLowPrice_KeyDown});
    for (ArrayRadioButton *member : RadioButton1Members())
        connect(member, &QAbstractButton::clicked, this, [this, member] { RadioButton1_Action(member); });
    connect(m_ui->efHighPrice, &QLineEdit::textChanged, this, &V::efHighPrice_TextChange);
    on(m_ui->efHighPrice).lostFocus = whenEdited(m_ui->efHighPrice, [this] { efHighPrice_LostFocus(); });
    connectSection4Field(this, m_ui->efAveHighPE, nullptr,
                         {&V::efAveHighPE_TextChange, &V::efAveHighPE_LostFocus, &V::efAveHighPE_KeyDown});
    connectSection4Field(this, m_ui->efProjEPS, nullptr,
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
