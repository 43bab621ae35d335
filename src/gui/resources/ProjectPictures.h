#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The project's named pictures (the toolbar icons), loaded from the resources on first use and
// shared for the rest of the run. A null icon for a name the resources do not hold.
QIcon projectIcon(const QString &name);

// The study window's named pictures (page miniatures, scale and arrow buttons, pointers), by the
// same rule; a null picture for a name the resources do not hold.
QPixmap projectPicture(const QString &name);

// The source list's row pictures (the library, a portfolio, an investment portfolio), by the same
// rule; a null picture for a name the resources do not hold.
QImage sourceListPicture(const QString &name);

// A pointer made from one of those pictures, with its hot spot.
QCursor projectCursor(const QString &name, int hotX, int hotY);
