#pragma once

class QWidget;

// A window that asks about its unsaved changes before it closes. Quitting asks every such window
// before it closes any window, so that a quit cancelled in one of them stops nothing: no window
// closes, and no download or fetch of another window ends.
class QuitQuestion {
public:
    // Asks, when there is anything to ask; false when the window is to stay, and the program
    // with it. Once it has answered true, its next close does not ask again what was answered.
    virtual bool askBeforeQuitting() = 0;
    // The quit did not go ahead: the window's next close asks again.
    virtual void quitCancelled() = 0;

protected:
    ~QuitQuestion() = default;
};

// Closes every shown top-level window but `last`, once every one that asks has answered; those
// that asked close first. The application is quitting from the start until this gives up, so a
// window that would only hide closes for good. False when a window is to stay: then no window has
// closed when it was one that asks.
bool closeWindowsForQuit(QWidget *last);
