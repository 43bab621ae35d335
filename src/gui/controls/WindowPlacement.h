#pragma once

class QSize;
class QWidget;

// A window opens within its screen's free room. Both run as the window first shows, once it has
// its size: the opener is the window active then, and the room is the screen's available
// geometry less the frame the window manager puts round a window.

// Lowers the content's minimum (the form's design size) where the room is smaller, so the user can
// still shrink the window to the screen, and cuts the window's size to the room.
void fitToScreen(QWidget *window, QWidget *content, const QSize &minimum);
// Centres the window on the window it was opened from; with none, its place is the window
// manager's.
void centreOnOpener(QWidget *window);
