#pragma once

#include "worksheet/Section3.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The Analysis menu's choices and the preferred projected-EPS dialog's arithmetic.
namespace study {

// ---- Weighted P/E averages

// One P/E column of the P/E history grid (row 0 the oldest of five years, row 4 the latest),
// averaged with the weights 5 for the latest year down to 1. A year left out and a cell that reads
// 0 ("NMF", empty) count with neither value nor weight; only the years that line 95 (the last EPS
// year index) says have an EPS are weighed. Nothing when no cell counts.
std::optional<double> weightedPE(const std::array<QString, 5> &column, const std::array<bool, 5> &yearLeftOut,
                                 QStringView lastEpsYearIndex);

// Both P/E columns of section 3 weighted, to one place, and the average P/E from the two; a column
// without a value to weigh averages 0.
struct WeightedAverages {
    QString high;
    QString low;
    QString ratio;
};
WeightedAverages weightedAverages(const worksheet::PeHistory &history, QStringView lastEpsYearIndex);

// ---- Zoning

// What the window shows for a zoning: "Normal" divides the range in thirds, anything else 25/50/25.
struct ZoningChoice {
    QString type;     // "Normal" or "25"
    QString menuText; // the item offers the other zoning
    QString note;     // stZoningType
};
ZoningChoice zoningChoice(QStringView type);
// A new window's zoning from the setting: "Normal" only when the setting is exactly that.
ZoningChoice zoningFromSetting(QStringView setting);
// The other zoning.
ZoningChoice otherZoning(QStringView type);

// ---- Preferred projected-EPS dialog

// The dialog's figures as their texts read: sales, expenses, taxes, preferred dividend, shares.
struct PreferredFigures {
    QString sales;
    QString expenses;
    QString taxes;
    QString preferredDividend;
    QString shares;
};

// Projected total earnings (sales less expenses, taxes and the preferred dividend), plain; empty
// when none of them is given.
QString preferredEarnings(const PreferredFigures &figures);
// Those earnings per share, plain; "NMF" when there are no shares to divide by, empty without
// earnings.
QString preferredTotal(const PreferredFigures &figures);
// The taxes of a tax rate in percent on the projected pretax income.
QString preferredTaxes(QStringView taxRate, double income);
// The total as the dialog keeps it: two decimals; "NMF" and an empty total stay.
QString preferredTotalShown(QStringView total);

// What Use makes of the dialog's total for the study window.
struct PreferredUse {
    QString projectedEps;               // efProjEPS
    std::optional<QString> growthShown; // EstEPSGrowth; nothing keeps it
    std::optional<QString> growthLine;  // line 126, the fraction to two decimals
};
// The growth rate takes the EPS where the graph's projection starts (its position in graph years)
// to the total by year 15; there is none without a start or for a ratio with no real root.
// Nothing without a total or from "NMF".
std::optional<PreferredUse> preferredUse(QStringView total, double lastepsplotted, double lastyearnumplotted);

// Line 250 and the Graph page's label from the preferred growth rate in percent.
QString preferredRateLabel(double rate);
QString preferredRateLine(double rate);

} // namespace study
