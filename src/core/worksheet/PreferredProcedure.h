#pragma once

#include "worksheet/WorksheetBasics.h"

#include <QString>

#include <array>
#include <optional>

// The preferred procedure: EPS five years out from the projected sales, and the growth rates that
// lead from the latest EPS to a projected one.
namespace worksheet {

struct PreferredInput {
    QString sharesAuthorized;  // efCommonAuth
    QString sharesIssued;      // efCommonIssued
    QString preferredDividend; // efPrefDiv
    double projectedSales = 0; // as the graph last drew them
    int yearInUse = 0;         // latest fiscal year not left out, 0 for none
    QString taxRate;           // "% Tax" of that year; not read when there is none
    QString averageMargin;     // section 2's five-year average pretax margin, percent
};

// The steps of the computation as the preferred-procedure dialog shows them.
struct PreferredSteps {
    QString sales;
    QString expenses;
    QString taxes;
    QString preferredDividend;
    QString shares;
    QString taxRate;
    QString earnings;
    QString total;
    double income = 0; // projected pretax profit
};

struct Preferred {
    std::optional<double> eps; // empty when undefined: no shares, or every year left out
    QString label;             // stpreferred
    QString line;              // study line 140
    PreferredSteps steps;
};

// Nothing when there are no projected sales. The issued share count is used; the authorized
// count only when no issued count is given.
std::optional<Preferred> preferredProcedure(const PreferredInput &in);

struct PreferredRateInput {
    float preferred = 0;                  // the preferred EPS as last defined
    int preferredYear = 0;                // `Prefyears`, the year in use when it was defined
    int projectionType = 0;               // 1 projects from the latest quarter
    int quarters = 0;                     // reported since the last fiscal year, 0 to 4
    std::array<double, 5> quarterlyEps{}; // element k: the EPS to start from after k quarters
    std::array<double, 11> epsSeries{};   // the graph's EPS by year, element 0 is 0
    YearFlags leftOut{};
};

struct PreferredRate {
    float startYear = 0;            // `lastyearnumplotted`
    std::optional<double> startEps; // `lastepsplotted`, set only when starting from a quarter
    std::optional<float> rate;      // percent; empty for a start or ratio that is not positive
};

// The yearly growth from the start EPS to the preferred EPS by year 15, in single precision.
PreferredRate preferredRate(const PreferredRateInput &in);

// The growth rate in percent that takes the EPS where the graph's projection starts to the
// projected EPS by year 15; empty when the ratio or the number of years is not positive.
std::optional<double> impliedGrowthRate(double projectedEps, double startEps, double startYear);

} // namespace worksheet
