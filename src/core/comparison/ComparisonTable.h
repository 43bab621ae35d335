#pragma once

#include "study/StudyLines.h"

#include <QString>

#include <array>
#include <vector>

// The stock comparison table: up to five studies side by side on 30 criteria under their group
// headings. Each study's column is worked out from its lines alone; the best values are then
// chosen from the texts as shown.
namespace comparison {

constexpr int kRows = 44;   // captions, group headings, spacers and the 30 criteria
constexpr int kStudies = 5; // study columns beside the captions

// Rows the table treats apart.
constexpr int kManagementRow = 10; // (7), which the studies do not hold: the user types it
constexpr int kPriceRangeRow = 30; // (20), BUY, HOLD or SELL
constexpr int kLastCriterionRow = 42;

// One study's column: its heading and its cell of every row (empty where nothing is written).
struct StudyColumn {
    QString heading;
    std::array<QString, kRows> cells;
};
StudyColumn studyColumn(const study::StudyLines &lines);

// How a compared row chooses: the highest value, the lowest, or every study in its buy zone.
enum class Rule { None, Highest, Lowest, Buy };
Rule ruleOf(int row);

// The cells to mark, one array per study column given. An empty cell takes no part; among equal
// values as shown the first column keeps the mark.
using Marks = std::vector<std::array<bool, kRows>>;
Marks bestValues(const std::vector<std::array<QString, kRows>> &columns);

} // namespace comparison
