#pragma once

#include <QString>

// Where the program keeps and finds its files.
namespace paths {

QString preferencesFolder();                    // the settings and window-size files
QString documentsFolder();                      // the default library
QString applicationSupportFolder();             // "Merivane 4": the symbols database
QString downloadsFolder();                      // the user's Downloads: downloaded releases
QString saveFolder();                           // where a save dialog starts: Downloads, or home without it
QString cacheFolder();                          // "Merivane 4" among the user's caches: pages made to show
QString resourcesFolder();                      // the shipped lists, beside the executable or installed
void setResourcesFolder(const QString &folder); // tests point it at their own lists; empty restores

QString settingsFile();        // "MRV3 prefs"
QString windowSizeFile();      // "MRV3_window"
QString defaultLibraryFile();  // "StockLibrary.rsd" in Documents
QString symbolsDatabaseFile(); // "StockSymbols.rsd"

// A stored file reference: base64 of the absolute path in UTF-8. Resolving gives an empty text
// when the reference does not decode to a path whose folder exists.
QString fileReference(const QString &absolutePath);
QString resolveFileReference(const QString &reference);

// A free name beside `path` for keeping a damaged file: "StockSymbols damaged.rsd", then
// "StockSymbols damaged 2.rsd" and so on.
QString damagedFileName(const QString &path);

// The unfinished file the browser engine writes a download into before it becomes `target`, as
// the engine names it when the download begins: the target with ".download" added, or with " (1)"
// to " (100)" before that ending when the name is taken. A link to nothing takes its name here,
// though not for the engine, and when all are taken the engine writes over the first: the answer
// is never a file that was there before, and is empty then.
QString downloadPartFile(const QString &target);

// Outside text (a ticker) made into one file-name component: every path separator, character that
// a file name cannot hold on some system, and control character becomes "_".
QString fileNameComponent(const QString &text);

} // namespace paths
