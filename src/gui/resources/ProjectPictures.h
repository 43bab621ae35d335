#pragma once

#include <QIcon>
#include <QString>

// The project's named pictures (the toolbar icons), loaded from the resources on first use and
// shared for the rest of the run. A null icon for a name the resources do not hold.
QIcon projectIcon(const QString &name);
