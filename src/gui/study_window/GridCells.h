#pragma once

#include "controls/FormList.h"
#include "study/DataEntry.h"

// Typing into the study window's grids, shared by the window and its pages: opening a cell's
// editor, the walk from cell to cell, a refused cell, and a cell shown from its line.
namespace gridcells {

// Moves the cell editor to a cell and selects the cell's text; leaving the cell edited before
// commits it.
void editCell(FormList *list, int row, int column);
// Opens the next cell of the walk that takes typing; Tab past the last one (or Shift+Tab before
// the first) leaves the grid. False when the key is not the walk's.
bool walkCells(FormList *list, const study::GridWalk &walk, int row, int column, const QString &key);
// A cell whose new text is no number gets its old text back, and the user hears why once the
// walk has moved on.
void refuseCell(QWidget *window, FormList *list, int row, int column);
// Shows `text` for a cell's line, which holds `stored`. The cell being typed into keeps what is
// typed, and one left as typed (it holds `stored`) stands for its line. True when it took `text`.
bool showCell(FormList *list, int row, int column, const QString &stored, const QString &text);

} // namespace gridcells
