#pragma once

#include "controls/FormList.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

// The open cell's editor, where the keyboard's focus is.
inline QLineEdit *cellEditor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types into a field and tabs out of it.
inline void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Types over a field's whole text and tabs out of it.
inline void typeOver(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Types the cells of a grid in the order the given key walks them, starting on one cell with F2.
inline void typeCells(FormList *list, int row, int column, Qt::Key walk, int cells,
                      const std::function<QString(int, int)> &value)
{
    list->setFocus();
    list->setCurrentCell(row, column);
    QTest::keyClick(list, Qt::Key_F2);
    for (int i = 0; i < cells; ++i) {
        QLineEdit *editor = cellEditor();
        ASSERT_TRUE(editor) << list->objectName().toStdString() << " cell " << i;
        const int r = editor->property("row").toInt();
        const int c = editor->property("column").toInt();
        editor->selectAll();
        QTest::keyClicks(editor, value(r, c));
        QTest::keyClick(editor, walk);
    }
    // Out of the grid: the editor the walk opened last closes unchanged.
    if (QLineEdit *editor = cellEditor())
        QTest::keyClick(editor, Qt::Key_Escape);
}
