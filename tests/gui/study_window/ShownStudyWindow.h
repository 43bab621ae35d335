#pragma once

#include "study_window/ssWindow.h"

#include "AppState.h"

#include <QApplication>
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
        w.TextHasChanged = false;
        w.setWindowTitle(QStringLiteral("Widgets Inc"));
    }

    // The title carries the unsaved-change mark.
    bool marked() const { return w.windowTitle().startsWith(u'*'); }
};
