#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The program on an X display (QT_QPA_PLATFORM=xcb), as the X server sees it. Keys go in as the
// server delivers them: a key code and the state of the modifier keys, which Qt's X platform reads
// through the keyboard map as a real keyboard's. QTest's keys leave the key code out, and with it
// the platform's own reading of a key into the shortcuts it may stand for.
namespace xdisplay {

// The X modifier bits of a key event's state.
constexpr quint16 Shift = 1;
constexpr quint16 Control = 4;
// X's key symbol of the Tab key.
constexpr quint32 Tab = 0xff09;

// Whether the program runs on an X display and this build can talk to it.
bool available();

// Presses and releases, on the window that holds `widget`, the key whose first symbol is `keysym`
// with the modifiers in `state` held; the events are then handled.
void clickKey(QWidget *widget, quint32 keysym, quint16 state);

// What the program tells the window manager of a top-level window.
struct WindowHints {
    QString title;
    bool minimise = true; // offers a minimise button
    bool maximise = true; // offers a maximise button
    bool resizable = true;
};
WindowHints hintsOf(QWidget *window);

} // namespace xdisplay
