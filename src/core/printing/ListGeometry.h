#pragma once

#include <QString>
#include <QVector>

#include <functional>

// The arithmetic of the list printer: lengths in points to drawing units of a page of a given
// resolution, the printed table's width and each column's width from a list's width text, and
// texts shortened with "..." to fit. Every length is a whole number of drawing units.
namespace listprint {

// Points to drawing units at `dpi` dots an inch, truncated.
int pixelScale(int dpi, int points);
// A list's font size to the size set on the page.
int textScale(int dpi, int size);

// The table's width from a width text: "n%" of the available width less 2, a plain number as it
// stands, anything else the available width less 2.
int pageWidth(int available, const QString &widthText);

// One text-area width per entry of the width text ("," between entries): "n%" of the page width
// less the gaps between columns, "n*" (or a blank entry) n shares of what the other columns leave,
// "0" a column not printed, anything else that many points plus 4. A width of 0 or less means the
// column is not printed. Columns beyond the text's entries (up to `columns`) take one share each.
QVector<int> columnWidths(int dpi, int pageWidth, const QString &widthText, int columns);

// The text as it stands when it fits within width - 1, otherwise shortened from its end to the
// longest start that with "..." stays below width + 6.
QString truncated(const QString &text, int width, const std::function<double(const QString &)> &measure);

} // namespace listprint
