// The Analysis page's figures in use, worked out in the document: the page shows them and writes
// only what the user types or chooses there.
#include "study/StudyDocument.h"

#include "study/AnalysisCommands.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <utility>

namespace study {

namespace {

// Before any year is in the history the empty grid shows the average of nothing.
worksheet::PeAverage shownAverage(const StudyDocument &document, bool high)
{
    return document.section3().processedRows == 0 ? worksheet::averagePE({}) : document.averagePE(high);
}

} // namespace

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

void StudyDocument::workOutAnalysis(const QString &growth)
{
    // The graph first: the worksheet reads the projection it finds.
    derivePretaxProfit();
    takeGraphFigures();
    // A projected EPS the user typed or the study came with stays: only a projection the graph
    // found anew replaces it.
    takeNewProjection();
    workOutSections(growth);
}

void StudyDocument::workOutSections(const QString &growth)
{
    takeSustainableGrowth();
    takeSection3();
    takeStoredAverages();
    completeAnalysis(growth);
}

void StudyDocument::takeSustainableGrowth()
{
    if (const std::optional<QString> &sustainable = section2().sustainableGrowthLine)
        setLine(line::SustainableGrowth, *sustainable);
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
        const worksheet::PeAverage high = averagePE(true);
        const worksheet::PeAverage low = averagePE(false);
        if (high.allFiveCount)
            typed.highPE = false;
        if (low.allFiveCount)
            typed.lowPE = false;
        entries.aveHighPE = high.text;
        entries.aveLowPE = low.text;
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
    const QString lastEps = text::format(text::toNumber(m_lines[line::AnnualEPS + 9]), u"#.00");
    if ((history.lowEps != entries.lowEps && history.lowEps != lastEps) || history.storedLowEps)
        typed.lowEps = true;
    entries.lowEps = history.lowEps;
    setAnalysisEntries(entries);
    setTypedOver(typed);
    emit changed(Change::Marks);
}

void StudyDocument::takeStoredAverages()
{
    // An empty line has none. One other than the computed average is the user's own, and shows and
    // prints as typed over however often the averages are worked out again.
    worksheet::AnalysisEntries entries = m_analysisEntries;
    TypedOver typed = m_typedOver;
    const auto take = [&](int n, bool high, QString &entry, bool &mark) {
        const QString &stored = m_lines[n];
        if (stored.isEmpty())
            return;
        entry = stored;
        const bool none = stored == u"0.00" || (!high && stored == u"0.0");
        if (!none && stored != computedAverage(high))
            mark = true;
    };
    take(line::AverageHighPE, true, entries.aveHighPE, typed.highPE);
    take(line::AverageLowPE, false, entries.aveLowPE, typed.lowPE);
    setAnalysisEntries(entries);
    setTypedOver(typed);
}

void StudyDocument::enterLowPrice(const QString &price)
{
    m_lowPriceEntered = true;
    enterAnalysis([&price](worksheet::AnalysisEntries &entries) { entries.lowPrice = price; });
}

void StudyDocument::completeAnalysis(const QString &growth)
{
    const bool entered = std::exchange(m_lowPriceEntered, false);
    enterAnalysis([&](worksheet::AnalysisEntries &entries) {
        if (!entered)
            entries.lowPrice = selectedLowPrice();
        entries.growth = growth;
    });
    // A copy: the lines written below make the document find it again.
    storeAnalysisLines(worksheet::Analysis(analysis()));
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
    typed.highPE = anyMarked(true) && !high.allFiveCount;
    typed.lowPE = anyMarked(false);
    setWeightedPE({m_weightedPE.inForce, {}, {}});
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

void StudyDocument::takeWeightedAverages(bool weighted, const QString &growth)
{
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
    completeAnalysis(growth);
}

} // namespace study
