#pragma once

#include "Controls.h"
#include "TempHome.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The study windows on show, in the order the application lists its windows.
inline QList<ssWindow *> studyWindows()
{
    QList<ssWindow *> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ssWindow *>(top); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

// A shown, active window with a study file's text, as the file manager opens it.
inline std::unique_ptr<ssWindow> openStudyWindow(const QString &path)
{
    auto w = std::make_unique<ssWindow>(study::decodeText(readFile(path)));
    w->show();
    QApplication::setActiveWindow(w.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}

// Shows a page by a click on its tab, as the user does.
inline void clickPageTab(ssWindow &w, int page)
{
    QTabBar *bar = control<TabPanel>(w, "TabPanel1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QApplication::processEvents();
    ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), page);
}

inline void clickPageTab(ssWindow *w, int page)
{
    clickPageTab(*w, page);
}

// Every field, label and grid cell a page shows, each named after its control.
inline QStringList pageTexts(const QWidget *page)
{
    QStringList texts;
    for (const QLineEdit *field : page->findChildren<QLineEdit *>())
        texts << field->objectName() + u'=' + field->text();
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->objectName() + u'=' + label->text();
    for (FormList *list : page->findChildren<FormList *>()) {
        for (int row = 0; row < list->rowCount(); ++row)
            for (int column = 0; column < list->columnCount(); ++column)
                texts << list->objectName() + u'=' + list->cell(row, column);
    }
    return texts;
}

// Closes every study window, its changes left unsaved (the scripted prompts answer the save
// question No), so a test leaves none behind.
inline void closeStudyWindowsUnsaved()
{
    for (ssWindow *window : studyWindows())
        window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes an edit as the user does: types a letter at the end of the sector field.
inline void typeAnEdit(ssWindow *window)
{
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("efSector"));
    ASSERT_TRUE(field);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_X);
}

// Types `text` over a grid cell as the user does (a click, a double-click, Ctrl+A, the keys) and
// leaves its editor open.
inline void typeIntoOpenCell(FormList *grid, int row, int column, const QString &text)
{
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && grid->isEditing()) << "the cell editor is open";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
}

// Sets one of the graph's series scales of the study shown, as an earlier scale command left it.
inline void setGraphScale(ssWindow &window, qint64 study::StudyDocument::GraphScales::*factor, qint64 value)
{
    study::StudyDocument::GraphScales scales = window.document().graphScales();
    scales.*factor = value;
    window.document().setGraphScales(scales);
}
