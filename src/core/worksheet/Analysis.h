#pragma once

#include "worksheet/Section4.h"
#include "worksheet/Section5.h"
#include "worksheet/WorksheetBasics.h"

#include <QString>

#include <array>
#include <optional>

// Worksheet sections 4 and 5 as one computation: the forecast high and calculated low prices, the
// zones, the yields and returns, the relative value and the PEG ratios, from what the user typed on
// the Analysis page and what section 3 and the graph found.
namespace worksheet {

// What the user typed or chose on the Analysis page, as typed.
struct AnalysisEntries {
    QString projectedEps; // five years out
    QString aveHighPE;    // the average high P/E in use
    QString aveLowPE;
    QString lowEps;
    QString lowPrice;  // the selected low price; empty leaves the zones as they were
    QString growth;    // the estimated EPS growth, percent
    QString avePayout; // the average payout in use, percent
    bool operator==(const AnalysisEntries &) const = default;
};

struct AnalysisInput {
    AnalysisEntries entries;
    bool thirds = false; // three equal zones, otherwise a quarter, a half and a quarter of the range
    QString currentPrice;
    QString avePayoutLabel;             // section 3's own average payout
    QString avePE;                      // section 3's average P/E
    QString currentDividend;            // empty: no current yield
    std::array<QString, 4> quarterEps;  // the latest four quarters, oldest first
    std::array<double, 11> epsSeries{}; // the graph's EPS by year, element 0 is 0
    YearFlags leftOut{};
    bool yieldAsPercent = false;
};

struct Analysis {
    QString highPrice;          // "#.0"; empty without a projected EPS or where not above 0
    QString calculatedLow;      // "#.00", the candidate field's text; empty without a low EPS
    QString calculatedLowLine;  // one decimal, as stored; empty as that is
    std::optional<Zones> zones; // empty without a selected low price or a forecast high price
    Section5 section5;
    RelativeValue relativeValue;
    PegRatios peg; // empty without a price
};

Analysis analysis(const AnalysisInput &in);

} // namespace worksheet
