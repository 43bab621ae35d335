#pragma once

#include "controls/FormList.h"
#include "study/StudyLines.h"
#include "worksheet/Section3.h"
#include "worksheet/WorksheetBasics.h"

#include <QColor>
#include <QList>

#include <array>

// What the study window's worksheet methods and the Analysis page's handlers share.
namespace worksheet_window {

// The text colour of a field or label.
void setTextColour(QWidget *control, const QColor &colour);

// A list cell's item, made when the cell has none yet.
QTableWidgetItem *cellItem(FormList *list, int row, int column);
void setCellItalic(FormList *list, int row, int column, bool italic);
bool isCellItalic(const FormList *list, int row, int column);
bool cellTag(const FormList *list, int row, int column);

// Study line 252 from the tags of the P/E history grid: "1," for a value left out, else "0,";
// the high P/E of rows 0 to 4, then the low P/E.
QString peExclusionList(const FormList *grid);

} // namespace worksheet_window
