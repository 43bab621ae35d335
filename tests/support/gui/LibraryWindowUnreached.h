#pragma once

#include "library_window/LibraryWindow.h"

#include <QAction>

// What no event of the library window reaches, for the tests that run it as the window would: the
// look-ups, idle saves and timers nothing starts, the batch quotes nothing asks for, the toolbar
// commands of names no item bears, the review's columns and the portfolio list nothing fills, and
// what a failed read of a stored row leaves.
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
    static void toolbarCommand(LibraryWindow &window, const QString &itemName)
    {
        QAction item;
        item.setObjectName(itemName);
        window.LibraryToolbar1_Action(&item);
    }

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
