#pragma once

#include "study_window/ssWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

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

// Closes every study window without a save question, so a test leaves none behind.
inline void closeStudyWindowsUnsaved()
{
    for (ssWindow *window : studyWindows()) {
        window->TextHasChanged = false;
        window->close();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
