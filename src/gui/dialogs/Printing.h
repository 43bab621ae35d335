#pragma once

#include <QString>

#include <functional>

class PageSurface;
class QWidget;

// Shows the print dialog for a window's stored set-up and prints. A first print stores the set-up
// it started from; a confirmed dialog stores what the user chose. A cancelled dialog draws nothing
// and says nothing; a printer that fails is reported. True when the pages went to the printer.
bool printPages(QWidget *parent, QString &printerSettings, const std::function<void(PageSurface &)> &draw);

// Page Setup for a window's stored set-up; the set-up changes only when the user confirms.
void setUpPages(QWidget *parent, QString &printerSettings);
