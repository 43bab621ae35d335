// The Analysis page's figures in use, worked out in the document: the page shows them and writes
// only what the user types or chooses there.
#include "study/StudyDocument.h"

#include "study/AnalysisCommands.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include "worksheet/WorksheetBasics.h"

#include <cmath>
#include <utility>

namespace study {

namespace {

// Before any year is in the history the empty grid shows the average of nothing.
worksheet::PeAverage shownAverage(const StudyDocument &document, bool high)
{
    return document.section3().processedRows == 0 ? worksheet::averagePE({}) : document.averagePE(high);
}

// Lines 111 and 112 as stored (empty for none) give the weighted averages of section 3 where the
// study was stored with the weighting in force: it is in force again, each side stored weighted
// taken, and line 132 the weighted average P/E where both are.
void takeStoredWeighting(StudyDocument &document, const QString &high, const QString &low)
{
    if (document.section3().processedRows == 0)
        return;
    const WeightedAverages weighted = weightedAverages(document.section3(), document.line(line::LastEPSYearIndex));
    const bool highWeighted = !high.isEmpty() && high == weighted.high;
    const bool lowWeighted = !low.isEmpty() && low == weighted.low;
    // An average the weighting gives equal to the plain one tells nothing by itself.
    if (!(highWeighted && high != document.averagePE(true).text) &&
        !(lowWeighted && low != document.averagePE(false).text))
        return;
    // A side worked out anew since the weighting was taken (a P/E value left out) stays plain, as
    // the study was stored.
    document.setWeightedPE({true, highWeighted ? weighted.high : QString(), lowWeighted ? weighted.low : QString()});
    if (highWeighted && lowWeighted)
        document.setLine(line::AveragePERatio, weighted.ratio);
    StudyDocument::TypedOver typed = document.typedOver();
    typed.highPE = typed.highPE || highWeighted;
    typed.lowPE = typed.lowPE || lowWeighted;
    document.setTypedOver(typed);
    const QString highInUse = document.computedAverage(true);
    const QString lowInUse = document.computedAverage(false);
    document.enterAnalysis([&](worksheet::AnalysisEntries &entries) {
        entries.aveHighPE = highInUse;
        entries.aveLowPE = lowInUse;
    });
}

} // namespace

QString StudyDocument::epsGrowth() const
{
    const QString &fraction = m_lines[line::EstimatedEPSGrowth];
    if (fraction.trimmed().isEmpty())
        return {};
    // Ten places keep a rate implied by a typed EPS whole, and give 6 for 0.06, not 6.000000000000001;
    // never an exponent, which would not read back.
    return worksheet::plainText(std::round(text::toNumber(fraction) * 1e12) / 1e10);
}

QString StudyDocument::computedAverage(bool high) const
{
    const QString &weighted = high ? m_weightedPE.high : m_weightedPE.low;
    return weighted.isEmpty() ? shownAverage(*this, high).text : weighted;
}

void StudyDocument::markTypedOver(bool TypedOver::*figure, bool typed)
{
    TypedOver marks = m_typedOver;
    marks.*figure = typed;
    setTypedOver(marks);
}

void StudyDocument::enterAnalysis(const std::function<void(worksheet::AnalysisEntries &)> &change)
{
    worksheet::AnalysisEntries entries = m_analysisEntries;
    change(entries);
    setAnalysisEntries(entries);
}

void StudyDocument::workOutAnalysis()
{
    // The graph first: the worksheet reads the projection it finds.
    derivePretaxProfit();
    takeGraphFigures();
    // A projected EPS the user typed or the study came with stays: only a projection the graph
    // found anew replaces it.
    takeNewProjection();
    workOutSections();
}

void StudyDocument::workOutSections()
{
    takeSustainableGrowth();
    takeSection3();
    takeStoredAverages();
    completeAnalysis();
}

void StudyDocument::takeSustainableGrowth()
{
    // Emptied where there is none: an earlier year's kept would be scored as the latest year's.
    setLine(line::SustainableGrowth, section2().sustainableGrowthLine);
}

void StudyDocument::takeSection3()
{
    // A copy: the lines written below make the document find section 3 again.
    const worksheet::PeHistory history = section3();
    markNmfPeValues(history);
    worksheet::AnalysisEntries entries = m_analysisEntries;
    TypedOver typed = m_typedOver;
    // Section 3 refilled puts the plain averages back; the weighting stays in force.
    WeightedPE weighted = m_weightedPE;
    weighted.high.clear();
    weighted.low.clear();
    setWeightedPE(weighted);
    if (history.processedRows > 0) {
        entries.aveHighPE = averagePE(true).text;
        entries.aveLowPE = averagePE(false).text;
        markAverages(typed);
    }
    setLine(line::AveragePERatio, averagePERatio());
    entries.avePayout = history.storedPayoutInUse ? history.avePayoutInUse : history.avePayout;
    // Before any year is in the history the field shows the average of nothing; it is no average
    // of the user's, so line 112 stays as it is and the averages take over once there are years.
    if (entries.aveLowPE.isEmpty()) {
        entries.aveLowPE = computedAverage(false);
        typed.lowPE = false;
    }
    setLine(line::ProjectedEPSShown, entries.projectedEps);
    // A low EPS other than the last year's is the user's own.
    if ((history.lowEps != entries.lowEps && history.lowEps != lastYearEps()) || history.storedLowEps)
        typed.lowEps = true;
    entries.lowEps = history.lowEps;
    setAnalysisEntries(entries);
    setTypedOver(typed);
    emit changed(Change::Marks);
}

void StudyDocument::takeStoredAverages()
{
    // An empty line, or one of nothing, has none.
    const auto stored = [this](int n, bool high) {
        const QString &text = m_lines[n];
        const bool none = text.isEmpty() || text == u"0.00" || (!high && text == u"0.0");
        return none ? QString() : text;
    };
    if (!std::exchange(m_ownAveragesTaken, true)) {
        // As the study arrives: an average stored other than the computed one is the user's own.
        const QString high = stored(line::AverageHighPE, true);
        const QString low = stored(line::AverageLowPE, false);
        takeStoredWeighting(*this, high, low);
        m_ownAverages = {!high.isEmpty() && high != computedAverage(true),
                         !low.isEmpty() && low != computedAverage(false)};
    }
    worksheet::AnalysisEntries entries = m_analysisEntries;
    TypedOver typed = m_typedOver;
    const auto take = [&](int n, bool high, QString &entry, bool &mark) {
        if (!ownAverage(high) || m_lines[n].isEmpty())
            return;
        entry = m_lines[n];
        if (!stored(n, high).isEmpty() && m_lines[n] != computedAverage(high))
            mark = true;
    };
    take(line::AverageHighPE, true, entries.aveHighPE, typed.highPE);
    take(line::AverageLowPE, false, entries.aveLowPE, typed.lowPE);
    setAnalysisEntries(entries);
    setTypedOver(typed);
}

void StudyDocument::enterAverage(bool high, const QString &typed)
{
    const bool own = typed != computedAverage(high);
    (high ? m_ownAverages.high : m_ownAverages.low) = own;
    const int n = high ? line::AverageHighPE : line::AverageLowPE;
    // Typed back to the computed average, the line holds it too, not what was typed on the way.
    if (own || !m_lines[n].isEmpty())
        setLine(n, typed);
    enterAnalysis([&](worksheet::AnalysisEntries &e) { (high ? e.aveHighPE : e.aveLowPE) = typed; });
}

void StudyDocument::dropOwnAverages()
{
    m_ownAverages = {};
}

void StudyDocument::dropOwnAverage(bool high)
{
    (high ? m_ownAverages.high : m_ownAverages.low) = false;
}

void StudyDocument::markAveragesInUse()
{
    TypedOver typed = m_typedOver;
    markAverages(typed);
    setTypedOver(typed);
}

bool StudyDocument::ownAverageDiffers(bool high) const
{
    return ownAverage(high) && m_lines[high ? line::AverageHighPE : line::AverageLowPE] != computedAverage(high);
}

void StudyDocument::markAverages(TypedOver &typed) const
{
    if (section3().processedRows == 0)
        return;
    for (const bool high : {true, false}) {
        bool &mark = high ? typed.highPE : typed.lowPE;
        const bool weighted = !(high ? m_weightedPE.high : m_weightedPE.low).isEmpty();
        if (!ownAverageDiffers(high) && !weighted && averagePE(high).allFiveCount)
            mark = false;
    }
    // A low P/E value left out, or without meaning, shows where its average is drawn.
    for (int row = 0; row < worksheet::kPeRows; ++row) {
        if (peValueMarked(row, false))
            typed.lowPE = true;
    }
}

void StudyDocument::enterLowPrice(const QString &price)
{
    m_lowPriceEntered = true;
    enterAnalysis([&price](worksheet::AnalysisEntries &entries) { entries.lowPrice = price; });
}

void StudyDocument::completeAnalysis()
{
    const bool entered = std::exchange(m_lowPriceEntered, false);
    const QString growth = epsGrowth();
    enterAnalysis([&](worksheet::AnalysisEntries &entries) {
        if (!entered)
            entries.lowPrice = selectedLowPrice();
        entries.growth = growth;
    });
    // A copy: the lines written below make the document find it again.
    storeAnalysisLines(worksheet::Analysis(analysis()));
    emit workedOut();
}

void StudyDocument::split(const SplitRatio &ratio)
{
    edit([&ratio](StudyLines &lines) { applySplit(ratio, lines); });
    // Section 3 keeps the projected EPS in use: it is the split one.
    if (const QString &split = m_lines[line::ProjectedEPSShown]; !split.isEmpty())
        enterAnalysis([&split](worksheet::AnalysisEntries &e) { e.projectedEps = split; });
}

void StudyDocument::flipPeValue(int row, bool high)
{
    if (row < 0 || row >= worksheet::kPeRows)
        return;
    // The marks first: the averages and sections 4 and 5 read them.
    flipPeValueMark(row, high);
    storePeMarks();
    // That side's average worked out anew is in use, whatever was typed over it or weighted.
    dropOwnAverage(high);
    WeightedPE weighted = m_weightedPE;
    (high ? weighted.high : weighted.low).clear();
    setWeightedPE(weighted);
    const worksheet::PeAverage average = shownAverage(*this, high);
    markTypedOver(high ? &TypedOver::highPE : &TypedOver::lowPE, !average.allFiveCount);
    enterAnalysis([&](worksheet::AnalysisEntries &e) { (high ? e.aveHighPE : e.aveLowPE) = average.text; });
    // Both averages as a save stores them.
    setLine(line::AverageHighPE, storedAverage(m_analysisEntries.aveHighPE));
    setLine(line::AverageLowPE, storedAverage(m_analysisEntries.aveLowPE));
    setLine(line::AveragePERatio, averagePERatio());
    completeAnalysis();
}

void StudyDocument::flipYearLeftOut(int year)
{
    const bool leaveOut = !yearLeftOut(year);
    setYearLeftOut(year, leaveOut);
    markYearLeftOut(year, leaveOut);
    // Kept in the study like a year left out in the P/E history grid.
    edit([&](StudyLines &lines) {
        lines[line::YearExcludedFlag + year - 1] = leaveOut ? QStringLiteral("1") : QStringLiteral("0");
        lines[line::PEExclusionList] = peMarkList();
    });
    dropOwnAverages();
}

void StudyDocument::takeStoredPeMarks()
{
    // The marks are the stored list alone, even in a year left out.
    markPeValuesAsStored();
    const auto anyMarked = [this](bool high) {
        for (int row = 0; row < worksheet::kPeRows; ++row) {
            if (peValueMarked(row, high))
                return true;
        }
        return false;
    };
    TypedOver typed = m_typedOver;
    const worksheet::PeAverage high = shownAverage(*this, true);
    setWeightedPE({m_weightedPE.inForce, {}, {}});
    // An average the user typed stays through a refill, red, as through any other work-out.
    typed.highPE = ownAverageDiffers(true) || (anyMarked(true) && !high.allFiveCount);
    typed.lowPE = ownAverageDiffers(false) || anyMarked(false);
    if (!ownAverage(true))
        enterAnalysis([&high](worksheet::AnalysisEntries &entries) { entries.aveHighPE = high.text; });
    setTypedOver(typed);
    emit changed(Change::Marks);
}

void StudyDocument::markYearLeftOut(int year, bool leftOut)
{
    TypedOver typed = m_typedOver;
    typed.highPE = leftOut;
    typed.lowPE = leftOut;
    markPeYear(year, leftOut);
    setTypedOver(typed);
    emit changed(Change::Marks);
}

void StudyDocument::takeWeightedAverages(bool weighted)
{
    dropOwnAverages();
    TypedOver typed = m_typedOver;
    typed.highPE = weighted;
    typed.lowPE = weighted;
    setTypedOver(typed);
    if (weighted) {
        const WeightedAverages averages = weightedAverages(section3(), m_lines[line::LastEPSYearIndex]);
        setWeightedPE({true, averages.high, averages.low});
        setLine(line::AveragePERatio, averages.ratio);
    } else {
        setWeightedPE({false, m_weightedPE.high, m_weightedPE.low});
        takeSection3();
    }
    const QString high = computedAverage(true);
    const QString low = computedAverage(false);
    enterAnalysis([&](worksheet::AnalysisEntries &entries) {
        entries.aveHighPE = high;
        entries.aveLowPE = low;
    });
    setLine(line::AverageHighPE, high);
    setLine(line::AverageLowPE, low);
    completeAnalysis();
}

} // namespace study
