#pragma once

#include "library_window/LibraryWindow.h"

// What no event of the library window reaches, for the tests that run it as the window would: the
// look-ups, idle saves and timers nothing starts, the batch quotes nothing asks for, the review's
// columns and the portfolio list nothing fills, and what a failed read of a stored row leaves.
struct LibraryWindowUnreached {
    // The look-ups' study lines, and those of the study file last imported.
    static study::StudyLines &fetchedLines(LibraryWindow &window) { return window.ssgTemp; }
    static study::StudyLines &importedLines(LibraryWindow &window) { return window.ssgdata; }
    static study::StudyLines *fetchData(LibraryWindow &window, const QString &ticker)
    {
        return window.FetchData(ticker);
    }
    static void updateQuote(LibraryWindow &window) { window.UpdateQuote(); }
    static void getCompanyName(LibraryWindow &window) { window.GetCompanyName(); }
    static void requestQuotes(LibraryWindow &window) { window.requestQuotes(); }

    // The last stored row's description, which a failed read leaves as it was.
    static QString &description(LibraryWindow &window) { return window.Description; }
    static void parsePARdata(LibraryWindow &window, const QString &text, int column)
    {
        window.ParsePARdata(text, column);
    }
    static const QVector<study::StudyLines> &parData(const LibraryWindow &window) { return window.PARdata; }
    static QString escapeSQLData(const QString &text) { return LibraryWindow::EscapeSQLData(text); }
    static double moneyToDouble(const QString &text) { return LibraryWindow::MoneyToDouble(text); }
    static void displayPortfolio(LibraryWindow &window, const QString &id) { window.DisplayPortfolio(id); }
};
