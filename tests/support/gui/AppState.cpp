/*
 * Resets the shared application object at both ends of a FreshApp's life. The FreshApp registers
 * itself in `current`, and whenShown hangs its timers on that object's `answers`.
 */
#include "AppState.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "controls/SharedPaletteStyle.h"
#include "library_window/LibraryWindow.h"

#include <QSqlDatabase>
#include <QTimer>
#include <gtest/gtest.h>

void resetApplicationState()
{
    App->forgetSession();
    App->setSecretStore(std::make_unique<MemorySecretStore>());
    App->setKeyringWait(5000);
    App->setQuitOnLastWindowClosed(false);
    App->forgetQuitRequest();
    // A test that changed the style leaves the one the program starts with.
    useSharedPaletteStyle();
}

namespace {
FreshApp *current = nullptr;
} // namespace

void whenShown(std::function<void()> answer)
{
    ASSERT_TRUE(current) << "whenShown needs a FreshApp";
    auto *timer = new QTimer(&current->answers);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [answer = std::move(answer)] { answer(); });
    // A zero timeout fires when an event loop next runs, such as the one a modal dialog starts, so
    // call this before opening the dialog.
    timer->start(0);
}

FreshApp::FreshApp()
{
    current = this;
    resetApplicationState();
    paths::setResourcesFolder(QStringLiteral(MERIVANE_TEST_DATA) + QStringLiteral("/lists"));
}

FreshApp::~FreshApp()
{
    for (QTimer *answer : answers.findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        // A single-shot timer goes inactive once it fires, so an active one never ran its answer.
        if (answer->isActive())
            ADD_FAILURE() << "a dialog answer was never used: no dialog showed for it";
        delete answer;
    }
    current = nullptr;
    resetApplicationState();
    paths::setResourcesFolder(QString());
}
