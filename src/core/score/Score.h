#pragma once

#include "settings/Settings.h"
#include "study/StudyLines.h"

#include <QString>

#include <array>

namespace score {

// The score list's rows: group headings, blank rows and the 28 criteria.
constexpr int kRows = 35;
constexpr int kValueColumn = 1;
constexpr int kScoreColumn = 7;

// What the score reads besides the study lines: the latest fiscal year of section 2 (% pretax
// profit on sales, return on equity, % debt to equity) with the three trend words, the latest
// year's payout of section 3, and the projected PEG ratio and relative value as shown.
struct Sources {
    std::array<QString, 3> section2Latest;
    std::array<QString, 3> section2Trend;
    QString latestPayout;
    QString PEGratio;
    QString RV;
};

// Whether a row is one of the 28 criteria.
bool isCriterion(int row);

// The Value column: each criterion's current value as text, empty for the other rows. A value
// whose line is not given, or a quotient whose divisor is zero or missing, is empty; a marker
// ("NMF", "NMF (P)") is shown as it is. A change from a loss or from 0 is its marker.
std::array<QString, kRows> values(const study::StudyLines &lines, const Sources &sources);

// The band a criterion's value falls into: the list column it marks (2 to 6 for 0 to 4 points;
// 1, the Value cell itself, for the quarterly EPS markers) and its points. No band: column -1.
// An empty value or a marker has no band, but for the quarterly EPS's "NMF (P)" and "NMF (L)".
struct Band {
    int column = -1;
    int points = 0;
    bool operator==(const Band &) const = default;
};
Band band(int row, const QString &value);

struct Grade {
    QString letter;
    QString advice;
};
Grade grade(int total);

struct Result {
    std::array<QString, kRows> values;
    std::array<Band, kRows> bands;
    int total = 0;
    Grade grade;
};

// The whole score: each row's points follow its current value, so a value without a band adds
// nothing to the total.
Result evaluate(const study::StudyLines &lines, const Sources &sources);

// The colour of marked cells: the preference, or the pale yellow default while it is not set.
Rgb markColour(Rgb preference);

} // namespace score
