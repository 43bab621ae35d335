#pragma once

class QAbstractButton;
class QKeyEvent;
class QPainter;
class QWidget;

// The keys of a button that the keyboard reaches: Tab brings the focus, Space, Return or Enter
// press it.
namespace buttonkeys {

// Whether a key press presses the focused button: Space, Return or Enter, with no modifier but the
// keypad's.
bool presses(const QKeyEvent *event);

// The button takes the focus by Tab (a click leaves the focus where it was) and clicks at Return and
// Enter as it does at Space.
void reachByTab(QAbstractButton *button);

// A drawn control frames itself while it has the focus, as the style frames a focused button.
void drawFocusFrame(const QWidget *control, QPainter &g);

} // namespace buttonkeys
