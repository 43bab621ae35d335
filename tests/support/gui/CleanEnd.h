#pragma once

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

// Each test leaves no window on show and no deletion waiting behind, so no test sees another's.
class CleanEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                ADD_FAILURE() << "a window is left on show: " << window->metaObject()->className() << " \""
                              << window->windowTitle().toStdString() << '"';
                window->hide();
            }
        }
    }
};
