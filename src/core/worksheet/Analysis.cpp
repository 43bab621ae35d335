#include "worksheet/Analysis.h"

#include "text/NumberText.h"

using text::format;
using text::toNumber;

namespace worksheet {

Analysis analysis(const AnalysisInput &in)
{
    const AnalysisEntries &e = in.entries;
    Analysis out;
    out.highPrice = forecastHighPrice(e.projectedEps, e.aveHighPE);
    out.calculatedLow = calculatedLowPrice(e.lowEps, e.aveLowPE);
    if (!out.calculatedLow.isEmpty())
        out.calculatedLowLine = format(toNumber(out.calculatedLow), u"-#.0");
    // A low price not above 0 is none, as a forecast high from a loss is: nothing is zoned.
    if (hasPrice(e.lowPrice) && !out.highPrice.isEmpty())
        out.zones = zones(out.highPrice, e.lowPrice, in.currentPrice, in.thirds);

    Section5Input s;
    s.currentPrice = in.currentPrice;
    s.highPrice = out.highPrice;
    s.projectedEps = e.projectedEps;
    s.growth = e.growth;
    s.avePayoutLabel = in.avePayoutLabel;
    s.avePayout = e.avePayout;
    s.aveHighPE = e.aveHighPE;
    s.aveLowPE = e.aveLowPE;
    s.avePE = in.avePE;
    s.currentDividend = in.currentDividend;
    s.quarterEps = in.quarterEps;
    s.epsSeries = in.epsSeries;
    s.leftOut = in.leftOut;
    s.yieldAsPercent = in.yieldAsPercent;
    out.section5 = section5(s);

    out.relativeValue = relativeValue(in.currentPrice, in.quarterEps, in.avePE);
    // Both ratios rest on a P/E to the price: none without one.
    if (hasPrice(in.currentPrice)) {
        out.peg = pegRatios(out.relativeValue.currentPE, out.section5.projectedPE, e.growth);
        // Nor one without a projected P/E (no next year's EPS).
        if (out.section5.projectedPELine.value_or(QString()).isEmpty())
            out.peg.projectedPeg = out.peg.pegRatio = QString();
    }
    return out;
}

} // namespace worksheet
