#pragma once

#include "study/StudyLines.h"
#include "worksheet/WorksheetBasics.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Worksheet section 3: the price-earnings history of the five latest fiscal years, its TOTAL and
// AVERAGE rows, the low-price candidates it offers section 4, and the P/E averages.
namespace worksheet {

// Columns of the P/E history grid.
enum PeColumn { ColYear, ColHighPrice, ColLowPrice, ColEps, ColPeHigh, ColPeLow, ColDividend, ColPayout, ColHighYield };
constexpr int kPeColumns = 9;
constexpr int kPeRows = 5; // row 0 is fiscal year 6, row 4 the last fiscal year (10)

struct PeHistoryRow {
    // The run's text of each cell; empty where the run writes nothing.
    std::array<QString, kPeColumns> cells;
    // The year is left out: shown in parentheses and italics.
    bool yearLeftOut = false;
    // The high or low P/E is "NMF": its cell is tagged (left out of the average), italic and centred.
    bool peHighNmf = false;
    bool peLowNmf = false;
};

struct PeHistory {
    std::array<PeHistoryRow, kPeRows> rows;
    int processedRows = 0; // from the latest year back; 0 leaves the P/E averages unrun
    QString severeLow;     // recent market low, empty when no low price is known
    QString totalLow;
    QString totalHigh;
    QString aveLowPrice; // label of the AVERAGE row and the candidate field alike
    QString aveHighPrice;
    QString avePayout;      // the computed average payout (label); empty without a payout
    QString avePayoutInUse; // the payout section 5 uses: the stored one when it differs
    bool storedPayoutInUse = false;
    QString divSupport;        // empty when there is no dividend support
    QString priceVariant;      // empty without low prices or a 52-week high
    QString lowEps;            // empty without the last year's EPS or one stored
    bool storedLowEps = false; // a stored low EPS differs from the last year's
};

// Section 3 from the study lines (high and low prices, EPS and dividends of years 6 to 10, the
// last fiscal year, the last EPS year index, the low EPS and the stored average payout), the
// year flags, the 52-week low and high, and the latest dividend as the annual grid shows it.
PeHistory peHistory(const study::StudyLines &lines, const YearFlags &leftOut, QStringView yearLow, QStringView yearHigh,
                    QStringView latestDividend);

// The average payout the Analysis page shows of a study's lines as its window loads them
// (`avePayoutInUse`), with the years they store as left out; empty where the page shows none.
QString storedStudyPayout(const study::StudyLines &lines);

// The lines and fields section 3 reads, as numbers; element r of the arrays is row r.
struct PeInput {
    qint64 lastEpsIndex = 0;
    std::array<Entry, kPeRows> high, low, eps, dividend;
    Entry yearLow;
    double yearHigh = 0;
    double latestDividend = 0;
    Entry storedLowEps;
};
PeInput peInput(const study::StudyLines &lines, QStringView yearLow, QStringView yearHigh, QStringView latestDividend);

struct PeRowFigures {
    Figure peHigh, peLow; // the nudged quotients, "NMF" when not positive
    Figure payout, highYield;
};

// Section 3 as numbers, before any text.
struct PeFigures {
    int processedRows = 0;
    std::array<PeRowFigures, kPeRows> rows;
    std::optional<double> severeLow;
    double totalLow = 0, totalHigh = 0;
    // Nothing when no year counts; the payout's when no year counted gives a dividend over EPS.
    std::optional<double> aveLowPrice, aveHighPrice, avePayout;
    std::optional<double> divSupport;
    Figure priceVariant;
    std::optional<double> lowEps; // nothing from a last year without EPS
    bool storedLowEps = false;
};
PeFigures peFigures(const PeInput &in, const YearFlags &leftOut);

// The mean of the P/E values that count (given, positive and not left out), nudged; 0 when none
// counts, with the number that counted.
struct PeMean {
    double value = 0;
    int count = 0;
};
PeMean averagePEValue(const std::array<double, kPeRows> &values, const std::array<bool, kPeRows> &given);

// One cell of a P/E column: its text and whether it is left out of the average (its tag).
struct PeCell {
    QString text;
    bool leftOut = false;
};

struct PeAverage {
    QString text;              // "-#.0"
    bool allFiveCount = false; // clears the column's override colour flag
};

// Average of one P/E column over the cells that hold a positive number and are not left out;
// 0 when none counts.
PeAverage averagePE(const std::array<PeCell, kPeRows> &column);

// The average P/E: the mean of the two averages as their labels show them.
QString averagePERatio(QStringView aveHighPE, QStringView aveLowPE);

// The 52-week range as the P/E history's box labels it.
QString yearHighLabel(QStringView high);
QString yearLowLabel(QStringView low);

} // namespace worksheet
