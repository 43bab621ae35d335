#pragma once

#include "study_window/ssWindow.h"

// What no event of the study window reaches, for the tests that run it as the window would: the
// company look-ups, the printouts and the print command no menu lists, the help-tag clearing and
// the history fill nothing calls, the wheel and company-summary timers nothing starts, and the
// sockets no request goes out on.
struct StudyWindowUnreached {
    static void getDescription(ssWindow &window) { window.GetDescription(); }
    static void getCompanyName(ssWindow &window) { window.GetCompanyName(); }
    static void hideHelpTags(ssWindow &window) { window.HideHelpTags(); }
    static void doPrinting(ssWindow &window, PageSurface &page) { window.DoPrinting(page, window.PrinterSettings); }
    static void printGraph(ssWindow &window, PageSurface &page) { window.PrintGraph(page, window.PrinterSettings); }
    static void printPriceChart(ssWindow &window) { window.PrintPriceChart(); }
    static void printFront(ssWindow &window) { window._FilePrintFront_Action(); }
    static void fillQrtlyPRTtable2(ssWindow &window) { window.FillQrtlyPRTtable2(); }
    static QTimer *timerProgressWheel2(ssWindow &window) { return window.timer(ssWindow::Timer::TimerProgressWheel2); }
    static QTimer *timerGetDescription(ssWindow &window) { return window.timer(ssWindow::Timer::GetDescription); }
    using Socket = ssWindow::Socket;
    static HttpChannel *socket(ssWindow &window, Socket which) { return window.socket(which); }
};
