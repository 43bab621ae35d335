#pragma once

#include "study/StudyText.h"

#include <QList>
#include <QString>

// The lines of a study that hold figures, as against dates, years, names, marks and notes.
namespace study {

// Whether line n holds a figure: the yearly, quarterly and monthly series, prices, dividends,
// shares, the balance sheet, the estimates and the worksheet's stored results.
bool isFigureLine(int n);

// A figure line as the user knows it: "the EPS of 2016" (a year counted back from the study's
// latest fiscal year), "the sales of the quarter 3 back", "the close price of the latest month".
QString figureName(const LineViews &lines, int n);

// Empties, in a study text, each figure line that writes a number no double holds ("inf", "nan",
// "1e999", digits past the double range), which is no figure, and says which, in line order. The
// rest of the text stays as it is; a word among the figures stays too, read as 0 as before.
QList<NoFigure> emptyNoFigures(QString &text);

} // namespace study
