#pragma once

#include "worksheet/WorksheetBasics.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Worksheet section 5: yields, price appreciation, total return, the P.A.R and Tot. Ret. columns,
// projected P/E and projected relative value; the relative value and the PEG ratios.
namespace worksheet {

struct Section5Input {
    QString currentPrice;     // efCurrentPrice
    QString highPrice;        // efHighPrice, as section 4 left it
    QString projectedEps;     // efProjEPS
    QString growth;           // EstEPSGrowth, percent; empty skips the growth steps
    QString avePayoutLabel;   // stAvePayout
    QString avePayout;        // efAvePayout, the payout in use
    QString aveHighPE;        // efAveHighPE
    QString aveLowPE;         // efAveLowPE
    QString avePE;            // stAvePE
    QString currentDividend;  // study line 93; empty: no current yield
    std::array<QString, 4> quarterEps; // the latest four quarters, oldest first
    std::array<double, 11> epsSeries{}; // the graph's EPS by year, element 0 is 0
    YearFlags leftOut{};
    bool yieldAsPercent = false; // the "AAII" folder layout stores the current yield as a percent
};

struct Section5 {
    // Empty texts where a step did not run.
    QString fiveYearYield;       // st5YrYield
    double fiveYearYieldValue = 0; // pr5YrYield, percent
    QString priceTarget;
    QString aveTotalReturn;
    QString aveYield;            // P.A.R column
    QString currentYield;
    std::optional<QString> currentYieldLine; // line 354
    QString aveYieldTotal;       // Tot. Ret. column
    QString appreciation;
    QString totalReturn;
    bool totalReturnBelow15 = false;
    QString annualReturnLine;    // line 197
    QString parAppreciation;
    QString par;
    bool parBelow15 = false;
    QString projectedRatio;      // stprojratio
    std::optional<QString> projectedPELine; // line 92
    QString projectedRV;         // stProjRV
    QString rv;                  // RV property
    double projectedPE = 0;      // V for the projected PEG; 0 when not computed
};

Section5 section5(const Section5Input &in);

struct RelativeValue {
    // All empty when there is no price or the four quarters' EPS sum to 0.
    QString currentPE;
    QString currentRatio;
    QString relativeValue;
};

// The current P/E on the latest four quarters' EPS against the section-3 average P/E label.
RelativeValue relativeValue(QStringView currentPrice, const std::array<QString, 4> &quarterEps, QStringView avePE);

struct PegRatios {
    // All empty when the growth rate is 0.
    QString peg;
    QString projectedPeg;
    QString pegRatio; // PEGratio property
};

PegRatios pegRatios(QStringView currentPE, double projectedPE, QStringView growth);

} // namespace worksheet
