#pragma once

#include "services/RequestFailure.h"

#include <QString>

class QWidget;

// Ends a request that came to nothing: `wheel` stops and `window` tells the user "<what>:
// <reason>.", then `consequence`, then the address asked (without its values).
void tellRequestFailed(QWidget *window, QWidget *wheel, const QString &what, const RequestFailure &failure,
                       const QString &consequence);
