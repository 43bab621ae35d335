#pragma once

#include "controls/FormList.h"

#include <QColor>
#include <QPainter>

// The study window's fixed cell colours (the lists' alternate rows and the bands they draw), its
// lists' column set-up and its charts' frames.
namespace gridpaint {

inline const QColor LightBlue(237, 243, 254);
inline const QColor White(255, 255, 255);

// Fills the cell being drawn; false lets the list draw its text on it.
inline bool fillCell(QPainter &g, const QColor &colour)
{
    g.fillRect(g.clipBoundingRect(), colour);
    return false;
}

// Alternate rows light blue and white.
inline bool stripe(QPainter &g, int row)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

// Every column of a list one alignment (and offset), editable or not.
inline void setColumns(FormList *list, int first, int last, FormList::Alignment alignment, bool editable,
                       int offset = 0)
{
    for (int column = first; column <= last; ++column) {
        list->setColumnAlignment(column, alignment);
        list->setColumnAlignmentOffset(column, offset);
        list->setColumnEditable(column, editable);
    }
}

// A frame round the whole of a chart, over what the chart drew.
inline void frameChart(QPainter &g, const QWidget *chart)
{
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, chart->width() - 1, chart->height() - 1);
}

} // namespace gridpaint
