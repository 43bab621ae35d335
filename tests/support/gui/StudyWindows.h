#pragma once

#include "study_window/ssWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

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
