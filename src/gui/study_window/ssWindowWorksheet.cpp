#include "study_window/ssWindow.h"

#include "study_window/GraphPageView.h"

#include "controls/FixedColours.h"
#include "dialogs/PreferredScreen.h"
#include "study/CompanyFields.h"
#include "study/StudyLines.h"
#include "study_window/ssWindowWorksheet.h"
#include "text/NumberText.h"
#include "worksheet/Analysis.h"
#include "worksheet/PreferredProcedure.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"

#include <QLineEdit>
#include <QSignalBlocker>

// Worksheet sections 2 to 5 and the preferred procedure: each method reads the window's fields,
// labels, grids and study lines, has the arithmetic done in core/worksheet, and writes back. A
// field set here raises its change handler at once, so the recomputations nest as typing does.
// Whatever a run does not write is cleared, so nothing of an earlier study stays on show.

using namespace worksheet;
using text::format;
using text::toNumber;

namespace worksheet_window {

void setTextColour(QWidget *control, const QColor &colour)
{
    if (qobject_cast<QLineEdit *>(control)) {
        fixColours(control, colour);
        return;
    }
    setCaptionColour(control, colour);
}

QTableWidgetItem *cellItem(FormList *list, int row, int column)
{
    if (!list->item(row, column))
        list->setCell(row, column, QString());
    return list->item(row, column);
}

void setCellItalic(FormList *list, int row, int column, bool italic)
{
    QTableWidgetItem *item = cellItem(list, row, column);
    QFont font = item->font();
    font.setItalic(italic);
    item->setFont(font);
}

bool isCellItalic(const FormList *list, int row, int column)
{
    const QTableWidgetItem *item = list->item(row, column);
    return item && item->font().italic();
}

bool cellTag(const FormList *list, int row, int column)
{
    return list->cellTag(row, column).toBool();
}

QString peExclusionList(const FormList *grid)
{
    QString list;
    for (const int column : {int(ColPeHigh), int(ColPeLow)}) {
        for (int row = 0; row < kPeRows; ++row)
            list += cellTag(grid, row, column) ? QStringLiteral("1,") : QStringLiteral("0,");
    }
    return list;
}

PeAverage columnAverage(const FormList *grid, int column)
{
    std::array<PeCell, kPeRows> cells;
    for (int row = 0; row < kPeRows; ++row)
        cells[size_t(row)] = {grid->cell(row, column), cellTag(grid, row, column)};
    return averagePE(cells);
}

} // namespace worksheet_window

using namespace worksheet_window;

namespace {

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

} // namespace

// Section 3

void ssWindow::FillSection3()
{
    // A copy: the fields set below write lines, and the document then finds section 3 again.
    const PeHistory history = m_document.section3();
    for (int r = 0; r < kPeRows; ++r) {
        const PeHistoryRow &row = history.rows[size_t(r)];
        for (int c = 0; c < kPeColumns; ++c)
            ssGrid->setCell(r, c, row.cells[size_t(c)]);
        setCellItalic(ssGrid, r, ColYear, row.yearLeftOut);
        for (const auto &[column, nmf] : {std::pair{ColPeHigh, row.peHighNmf}, std::pair{ColPeLow, row.peLowNmf}}) {
            if (!nmf)
                continue;
            ssGrid->setCellTag(r, column, true);
            setCellItalic(ssGrid, r, column, true);
            cellItem(ssGrid, r, column)->setTextAlignment(Qt::AlignCenter);
        }
    }

    // The averages see the whole grid at once; a run without rows leaves them unwritten.
    if (history.processedRows > 0) {
        AveHighPE();
        AveLowPE();
        AvePEratio();
    } else {
        stAveHighPE->clear();
        stAveLowPE->clear();
    }

    efSevereLow->setText(history.severeLow);
    stTotalLow->setText(history.totalLow);
    stTotalHigh->setText(history.totalHigh);
    stAveLowPrice->setText(history.aveLowPrice);
    stAveHighPrice->setText(history.aveHighPrice);
    stAvePayout->setText(history.avePayout);
    efAvePayout->setText(stAvePayout->text());
    if (history.storedPayoutInUse)
        efAvePayout->setText(history.avePayoutInUse);
    // Black again for a study without a stored payout, so an earlier study's red does not stay.
    for (QWidget *label :
         {static_cast<QWidget *>(st5YrYield), static_cast<QWidget *>(stAveYield), static_cast<QWidget *>(stAveYield1)})
        setTextColour(label, history.storedPayoutInUse ? Red : Black);

    AvePEratio();

    efAveLowPrice->setText(history.aveLowPrice);
    if (efAveLowPE->text().isEmpty()) {
        efAveLowPE->setText(stAveLowPE->text());
        ssgdata()[study::line::AverageLowPE] = stAveLowPE->text();
        lowpechange = false;
    }
    efDivSupport->setText(history.divSupport);
    efPriceVariant->setText(history.priceVariant);
    ssgdata()[study::line::ProjectedEPSShown] = efProjEPS->text();
    efLowEPS->setText(history.lowEps);
    if (history.storedLowEps)
        lowepschange = true;
}

void ssWindow::AveHighPE()
{
    const PeAverage average = columnAverage(ssGrid, ColPeHigh);
    if (average.allFiveCount)
        highpechange = false;
    stAveHighPE->setText(average.text);
    efAveHighPE->setText(average.text);
}

void ssWindow::AveLowPE()
{
    const PeAverage average = columnAverage(ssGrid, ColPeLow);
    if (average.allFiveCount)
        lowpechange = false;
    stAveLowPE->setText(average.text);
    efAveLowPE->setText(average.text);
}

void ssWindow::AvePEratio()
{
    stAvePE->setText(averagePERatio(stAveHighPE->text(), stAveLowPE->text()));
    ssgdata()[study::line::AveragePERatio] = stAvePE->text();
    CompleteSection3();
}

// Sections 4 and 5

// The zones of a study shown before go with it.
void ssWindow::clearZones()
{
    for (QLabel *label : {stzoning, stBuyZone, stHoldZone, stSellZone, stHighPrice, stCurrentPrice, stCurrentPrice2,
                          stLowPrice, stUpDown, stRecommendation})
        label->setText(label->property("formText").toString());
    BuyZone = 0;
    HoldZone = 0;
}

void ssWindow::enterAnalysis()
{
    worksheet::AnalysisEntries entries;
    entries.projectedEps = efProjEPS->text();
    entries.aveHighPE = efAveHighPE->text();
    entries.aveLowPE = efAveLowPE->text();
    entries.lowEps = efLowEPS->text();
    entries.lowPrice = efLowPrice->text();
    entries.growth = m_graphPage->epsEstimate();
    entries.avePayout = efAvePayout->text();
    m_document.setAnalysisEntries(entries);
}

void ssWindow::showAnalysisEntries()
{
    // Set quietly: showing what the document holds is no edit.
    const worksheet::AnalysisEntries &entries = m_document.analysisEntries();
    const QString &growth = m_document.line(study::line::EstimatedEPSGrowth);
    const QString growthShown = growth.isEmpty() ? QString() : study::growthPercent(growth, u"-#.00");
    for (const auto &[field, text] :
         {std::pair{efProjEPS, entries.projectedEps}, std::pair{efAveHighPE, entries.aveHighPE},
          std::pair{efAveLowPE, entries.aveLowPE}}) {
        const QSignalBlocker quiet(field);
        field->setText(text);
    }
    m_graphPage->showEpsEstimate(growthShown);
}

void ssWindow::CompleteSection3()
{
    namespace line = study::line;
    stPresentPrice->setText(QStringLiteral("Present Price = ") + m_document.line(line::CurrentPrice));
    st52weekHigh->setText(QStringLiteral("52 Week High= ") + m_document.line(line::FiftyTwoWeekHigh));
    st52WeekLow->setText(QStringLiteral("52 Week Low= ") + m_document.line(line::FiftyTwoWeekLow));

    // Its change handler runs this once more, nested, before the next step; what that run leaves
    // in the fields is what this one goes on with. A text that stays the same raises no handler,
    // so the line is written here too: a stored figure must not outlive the one shown.
    enterAnalysis();
    efHighPrice->setText(m_document.analysis().highPrice);
    enterAnalysis();
    // A copy: the lines written below make the document find it again.
    const worksheet::Analysis a = m_document.analysis();
    m_document.setLine(line::ProjectedHighPrice, a.highPrice);
    efCalcLow->setText(a.calculatedLow);
    m_document.setLine(line::CalculatedLowPrice, a.calculatedLowLine);

    // Without a selected low price there is nothing to zone: the zones, the ratio and line 133 stay
    // as they are.
    if (a.zones) {
        const Zones &z = *a.zones;
        const QString &price = m_document.line(line::CurrentPrice);
        stzoning->setText(z.zoning);
        BuyZone = z.buyZone;
        HoldZone = z.holdZone;
        stBuyZone->setText(z.buyZoneText);
        stHoldZone->setText(z.holdZoneText);
        stSellZone->setText(z.sellZoneText);
        stHighPrice->setText(a.highPrice);
        stCurrentPrice->setText(price);
        stCurrentPrice2->setText(price);
        stLowPrice->setText(m_document.analysisEntries().lowPrice);
        stUpDown->setText(z.upDown);
        m_document.setLine(line::UpDownRatio, z.upDown);
        stRecommendation->setText(z.recommendation);
    }

    const Section5 &s = a.section5;
    st5YrYield->setText(s.fiveYearYield);
    stPriceTarget->setText(s.priceTarget);
    stAveTotReturn->setText(s.aveTotalReturn);
    stAveYield->setText(s.aveYield);
    stCurrentYield->setText(s.currentYield);
    if (s.currentYieldLine)
        m_document.setLine(line::CurrentYield, *s.currentYieldLine);
    stAveYield1->setText(s.aveYieldTotal);
    stAppreciation->setText(s.appreciation);
    stReturn->setText(s.totalReturn);
    setTextColour(stReturn, s.totalReturnBelow15 ? Red : Black);
    m_document.setLine(line::ProjectedAnnualReturn, s.annualReturnLine);
    stAveReturn->setText(s.parAppreciation);
    stPAR->setText(s.par);
    setTextColour(stPAR, s.parBelow15 ? Red : Black);
    stprojratio->setText(s.projectedRatio);
    if (s.projectedPELine)
        m_document.setLine(line::ProjectedPERatio, *s.projectedPELine);
    stProjRV->setText(s.projectedRV);

    // The zones of this run used the field as it was; a changed line 110 reaches the next run.
    if (!m_document.line(line::SelectedLowPrice).isEmpty())
        efLowPrice->setText(format(toNumber(m_document.line(line::SelectedLowPrice)), u"-#.0"));

    stCurrentPE->setText(a.relativeValue.currentPE);
    stCurrentRatio->setText(a.relativeValue.currentRatio);
    stRelValue->setText(a.relativeValue.relativeValue);
    stPEG->setText(a.peg.peg);
    stProjPEG->setText(a.peg.projectedPeg);
}

// Section 2

void ssWindow::FillSection2()
{
    const Section2 &s = m_document.section2();
    lbSection2->setHorizontalHeaderLabels(QStringList(s.headings.begin(), s.headings.end()));
    for (int r = 0; r < kSection2Rows; ++r) {
        for (int c = 0; c < kSection2Columns; ++c)
            lbSection2->setCell(r, c, s.cells[size_t(r)][size_t(c)]);
    }
    m_graphPage->showSustainableGrowth(s.sustainableGrowth);
    if (s.sustainableGrowthLine)
        ssgdata()[study::line::SustainableGrowth] = *s.sustainableGrowthLine;
    for (int c = 0; c < kSection2Columns; ++c)
        lbSection2->setColumnAlignment(c, FormList::AlignCenter);
}

ssWindow::WorksheetFigures ssWindow::worksheetFigures() const
{
    WorksheetFigures f;
    f.buyZone = BuyZone;
    f.holdZone = HoldZone;
    const study::StudyDocument::Valuation valuation = m_document.valuation();
    f.fiveYearYield = valuation.fiveYearYield;
    f.relativeValue = valuation.relativeValue;
    f.pegRatio = valuation.pegRatio;
    const Section2 &section2 = m_document.section2();
    for (int r = 0; r < kSection2Rows; ++r) {
        f.trends[r] = section2.averages[size_t(r)];
        f.trendWords[r] = section2.trends[size_t(r)];
    }
    return f;
}

// Preferred procedure

void ssWindow::PreferredProcedure()
{
    const std::optional<Preferred> result = m_document.preferred();
    if (!result)
        return;

    study::StudyDocument::PreferredEps found = m_document.preferredEps();
    found.year = latestYearInUse(m_document.yearFlags());
    if (result->eps)
        found.eps = float(*result->eps);
    m_document.setPreferredEps(found);
    m_graphPage->showPreferred(result->label);
    m_document.setLine(study::line::PreferredProcedureEPS, result->line);

    PreferredScreen::instance().showSteps(result->steps);
}

std::optional<float> ssWindow::GetPrefRate()
{
    PreferredRateInput in;
    in.preferred = m_document.preferredEps().eps;
    in.preferredYear = m_document.preferredEps().year;
    in.projectionType = m_document.projectionType();
    in.quarters = m_document.extraQuarters();
    in.quarterlyEps = m_document.quarterlyEps();
    in.epsSeries = m_document.graphEps();
    in.leftOut = m_document.yearFlags();
    const PreferredRate rate = preferredRate(in);
    study::StudyDocument::Projection projection = m_document.projection();
    projection.lastYear = rate.startYear;
    if (rate.startEps)
        projection.lastEps = *rate.startEps;
    m_document.setProjection(projection);
    return rate.rate;
}

void ssWindow::ChangeTitle()
{
    if (!windowTitle().startsWith(u'*'))
        setWindowTitle(u'*' + windowTitle());
}

QScopeGuard<std::function<void()>> ssWindow::keepChangeMark()
{
    return QScopeGuard<std::function<void()>>([this, changed = m_document.isModified(), title = windowTitle()] {
        m_document.setModified(changed);
        setWindowTitle(title);
    });
}
