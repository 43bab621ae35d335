#pragma once

#include "controls/LibraryListbox.h"

#include <QScrollBar>
#include <QTest>

// A click on the source list's row as the user makes it, on its picture side, scrolled or not.
inline void clickSourceRow(LibraryListbox *list, int row)
{
    const int shown = row - list->ListScrollBar->value();
    const QPoint at(30, list->HeaderHeight() + shown * list->RowHeight() + 6);
    QTest::mouseClick(list->LibraryList, Qt::LeftButton, {}, at);
}

// The same for the row of that name; false when no row has it.
inline bool clickSourceRow(LibraryListbox *list, const QString &name)
{
    for (int row = 0; row <= list->LastIndex(); ++row) {
        if (list->List(row) == name) {
            clickSourceRow(list, row);
            return true;
        }
    }
    return false;
}

// Two clicks on the row in quick succession, as the user starts renaming it in place.
inline void doubleClickSourceRow(LibraryListbox *list, int row)
{
    clickSourceRow(list, row);
    clickSourceRow(list, row);
}
