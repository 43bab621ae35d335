#pragma once

#include "study_window/ssWindow.h"

// What no event of the study window reaches, for the tests that run it as the window would: the
// company look-ups, the printouts and the help-tag clearing nothing calls.
struct StudyWindowUnreached {
    static void getDescription(ssWindow &window) { window.GetDescription(); }
    static void getCompanyName(ssWindow &window) { window.GetCompanyName(); }
    static void hideHelpTags(ssWindow &window) { window.HideHelpTags(); }
    static void doPrinting(ssWindow &window, PageSurface &page) { window.DoPrinting(page, window.PrinterSettings); }
    static void printGraph(ssWindow &window, PageSurface &page) { window.PrintGraph(page, window.PrinterSettings); }
    static void printPriceChart(ssWindow &window) { window.PrintPriceChart(); }
};
