#include "app/QuitQuestions.h"

#include "app/GuiApplication.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

QuitQuestion *questionOf(QWidget *window)
{
    return window ? dynamic_cast<QuitQuestion *>(window) : nullptr;
}

void cancel(const QList<QPointer<QWidget>> &asked)
{
    for (const QPointer<QWidget> &window : asked) {
        if (QuitQuestion *question = questionOf(window))
            question->quitCancelled();
    }
}

} // namespace

bool closeWindowsForQuit(QWidget *last)
{
    const bool wasQuitting = guiApp() && guiApp()->quitting();
    if (guiApp())
        guiApp()->setQuitting(true);
    const auto giveUp = [&] {
        if (guiApp())
            guiApp()->setQuitting(wasQuitting);
        return false;
    };
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != last && widget->isVisible())
            windows.append(widget);
    }
    // The windows that ask close before the others, whose closing may show a message in which the
    // user could change them again.
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QPointer<QWidget> &window) { return questionOf(window) != nullptr; });
    QList<QPointer<QWidget>> asked;
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        // A question waits in an event loop, where a window may go.
        QuitQuestion *question = questionOf(window);
        if (!question || !window->isVisible())
            continue;
        if (!question->askBeforeQuitting()) {
            cancel(asked);
            return giveUp();
        }
        asked.append(window);
    }
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        if (window && window->isVisible() && !window->close()) {
            cancel(asked);
            return giveUp();
        }
    }
    return true;
}
