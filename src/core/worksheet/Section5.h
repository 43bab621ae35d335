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
    QString currentPrice;               // efCurrentPrice
    QString highPrice;                  // efHighPrice, as section 4 left it
    QString projectedEps;               // efProjEPS
    QString growth;                     // EstEPSGrowth, percent; empty skips the growth steps
    QString avePayoutLabel;             // stAvePayout
    QString avePayout;                  // efAvePayout, the payout in use
    QString aveHighPE;                  // efAveHighPE
    QString aveLowPE;                   // efAveLowPE
    QString avePE;                      // stAvePE
    QString currentDividend;            // study line 93; empty: no current yield
    std::array<QString, 4> quarterEps;  // the latest four quarters, oldest first
    std::array<double, 11> epsSeries{}; // the graph's EPS by year, element 0 is 0
    YearFlags leftOut{};
    bool yieldAsPercent = false; // the "AAII" folder layout stores the current yield as a percent
};

struct Section5 {
    // Empty texts where a step did not run.
    QString fiveYearYield;                   // st5YrYield; empty without a growth rate or a price
    double fiveYearYieldValue = 0;           // pr5YrYield, percent
    QString priceTarget;                     // without a price or a projection the formula alone
    QString aveTotalReturn;                  // without a price or a projection the formula alone
    QString aveYield;                        // P.A.R column; empty without a five-year EPS
    QString currentYield;                    // empty without a price or a current dividend
    std::optional<QString> currentYieldLine; // line 354; empty without a price
    QString aveYieldTotal;                   // Tot. Ret. column; empty without a forecast high price
    // The appreciation and the returns of both columns, and line 197, are empty without a price or
    // a forecast high price; the P.A.R column's without a price at the average P/E.
    QString appreciation;
    QString totalReturn;
    bool totalReturnBelow15 = false;
    QString annualReturnLine; // line 197
    QString parAppreciation;
    QString par;
    bool parBelow15 = false;
    QString projectedRatio;                 // stprojratio
    std::optional<QString> projectedPELine; // line 92; empty without a price
    QString projectedRV;                    // stProjRV
    QString rv;                             // RV property
    double projectedPE = 0;                 // V for the projected PEG; 0 when not computed
};

Section5 section5(const Section5Input &in);

// The fields section 5 reads, as numbers.
struct Section5Numbers {
    double currentPrice = 0;
    bool projected = false;  // a projected EPS given
    bool highPriced = false; // a forecast high price from it, above 0
    double highPrice = 0;
    double projectedEps = 0;
    std::optional<double> growth;
    double avePayoutLabel = 0;
    double avePayout = 0;
    double aveHighPE = 0;
    double aveLowPE = 0;
    double avePE = 0;
    std::optional<double> currentDividend;
    std::optional<double> twelveMonthsEps; // of the latest four quarters
    std::array<double, 11> epsSeries{};
    YearFlags leftOut{};
    bool yieldAsPercent = false;
};
Section5Numbers section5Numbers(const Section5Input &in);

// Section 5 as numbers, before any text.
struct Section5Figures {
    std::optional<double> fiveYearEps;   // with a growth rate and a latest EPS above 0
    std::optional<double> fiveYearYield; // with a growth rate, a price and a payout
    double appreciation = 0;             // price appreciation a year, percent
    double aveTotalReturn = 0;           // from both terms as shown
    double parYield = 0;
    std::optional<double> dividend; // the current dividend, when given
    double currentYield = 0;        // a fraction
    double currentYieldLine = 0;
    double highYield = 0; // yield at the forecast high
    double totRetAppreciation = 0;
    double growthToHigh = 0;
    double compounded = 0; // the Tot. Ret.
    double parGrowth = 0;
    double par = 0;
    bool priced = false; // a price above 0: the returns and the two ratios below need one
    // A forecast high price: the appreciation, the Tot. Ret. column and the yield at the forecast
    // high rest on it.
    bool highPriced = false;
    // The projected EPS at the average P/E is a price, above 0: the P.A.R column rests on it.
    bool averagePriced = false;
    std::optional<double> nextEps; // with a growth rate and quarters that do not sum to 0
    double projectedPE = 0;        // NaN when next year's EPS is 0
    double relativeValue = 0;      // NaN when there is no average P/E
};
Section5Figures section5Figures(const Section5Numbers &in);

struct RelativeValue {
    // All empty when there is no price (see hasPrice) or the four quarters' EPS sum to 0.
    QString currentPE;
    QString currentRatio;
    QString relativeValue;
};

// The current P/E on the latest four quarters' EPS against the section-3 average P/E label;
// none without all four quarters (`twelveMonthsEps`).
RelativeValue relativeValue(QStringView currentPrice, const std::array<QString, 4> &quarterEps, QStringView avePE);

struct PegRatios {
    // All empty when the growth rate is 0.
    QString peg;
    QString projectedPeg;
    QString pegRatio; // PEGratio property
};

// The PEG ratio needs a current P/E (its text empty: none); the projected one rests on the
// projected P/E alone.
PegRatios pegRatios(QStringView currentPE, double projectedPE, QStringView growth);

} // namespace worksheet
