#pragma once

#include "study_window/ssWindow.h"

#include "AppState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// A shown, active study window with an empty study, titled and with its opening marks cleared,
// for tests that type into it.
struct ShownStudyWindow : ::testing::Test {
    FreshApp app;
    ssWindow w;

    void SetUp() override
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_FALSE(w.hasUnsavedChanges());
        w.setWindowTitle(QStringLiteral("Widgets Inc"));
    }

    // The title carries the unsaved-change mark.
    bool marked() const { return w.windowTitle().startsWith(u'*'); }
};

// The cell editor or field that has the focus.
inline QLineEdit *editor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Opens the cell editor on a cell, as a double click does.
inline void startEditing(FormList *list, int row, int column)
{
    list->setFocus();
    list->setCurrentCell(row, column);
    static_cast<QAbstractItemView *>(list)->edit(list->model()->index(row, column));
    ASSERT_TRUE(editor());
}

// Replaces the edited cell's text and ends with a key: Tab, Return or Enter walk on.
inline void typeAndPress(const QString &typed, Qt::Key key)
{
    QLineEdit *cell = editor();
    ASSERT_TRUE(cell);
    cell->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(cell, Qt::Key_Delete);
    QTest::keyClicks(cell, typed);
    QTest::keyClick(cell, key);
    // A list without its own key handling commits after the key.
    QApplication::processEvents();
}
