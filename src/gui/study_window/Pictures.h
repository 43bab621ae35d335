#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

// The pictures shipped with the program, by name ("plus_off", "graphpage"); each is loaded the
// first time it is asked for and kept. An unknown name gives an empty picture.
QPixmap picture(const QString &name);

// The pointer made from a shipped picture, with its hot spot.
QCursor pictureCursor(const QString &name, int hotX, int hotY);
