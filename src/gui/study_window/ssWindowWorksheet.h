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

} // namespace worksheet_window
