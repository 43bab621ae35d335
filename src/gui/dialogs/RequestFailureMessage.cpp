/*
 * Ends a failed request in the window: the wheel, which may be null, is hidden first because the
 * real message box blocks until answered.
 */
#include "dialogs/RequestFailureMessage.h"

#include "dialogs/Prompts.h"

#include <QWidget>

void tellRequestFailed(QWidget *window, QWidget *wheel, const QString &what, const RequestFailure &failure,
                       const QString &consequence)
{
    if (wheel)
        wheel->hide();
    prompts().message(window, requests::failureMessage(what, failure, consequence));
}
