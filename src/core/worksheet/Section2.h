#pragma once

#include "study/StudyLines.h"
#include "worksheet/WorksheetBasics.h"

#include <QString>

#include <array>
#include <optional>

// Worksheet section 2: the management ratios of the ten fiscal years, their five-year averages and
// trends, and the sustainable growth of the last year.
namespace worksheet {

constexpr int kSection2Rows = 3;     // % pretax profit on sales, return on equity, % debt to equity
constexpr int kSection2Columns = 12; // ten years, "5 Yr Ave", "Trend"
constexpr int kAverageColumn = 10;
constexpr int kTrendColumn = 11;

struct Section2 {
    // Empty where the run writes nothing.
    std::array<QString, kSection2Columns> headings;
    std::array<std::array<QString, kSection2Columns>, kSection2Rows> cells;
    // `Trend1` to `Trend3`: the unrounded averages, 0 when no year counts.
    std::array<double, kSection2Rows> averages{};
    // `salesarrow`, `capitalarrow`, `debtarrow`: the trend words, also in the trend column.
    std::array<QString, kSection2Rows> trends;
    QString sustainableGrowth;     // label text
    QString sustainableGrowthLine; // line 233, a fraction; empty where there is none
};

Section2 section2(const study::StudyLines &lines, const YearFlags &leftOut);

// The lines section 2 reads, as numbers; element k is fiscal year k + 1.
struct AnnualInput {
    std::array<Entry, 10> sales, pretax, eps, bookValue, debt;
    std::array<double, 10> shares{};
    double lastDividend = 0;
};
AnnualInput annualInput(const study::StudyLines &lines);

enum class Trend : unsigned char { None, Down, Up, Flat };

// Section 2 as numbers, before any text: the ten years' ratios (shown with one decimal), the
// averages of the five latest as shown (nothing: "NMF"), the trends and the sustainable growth.
struct Section2Figures {
    std::array<std::array<Figure, 10>, kSection2Rows> cells;
    std::array<std::optional<double>, kSection2Rows> averages;
    std::array<Trend, kSection2Rows> trends{};
    std::array<bool, kSection2Rows> anyYear{}; // a cell of the five latest years, "NMF" included
    std::optional<double> sustainableGrowth;   // percent, from the unrounded return on equity
};
Section2Figures section2Figures(const AnnualInput &in, const YearFlags &leftOut);

// "DOWN" below 95 % of the average, "UP" above 105 %, else "FLAT".
QString trendWord(double latest, double average);

} // namespace worksheet
