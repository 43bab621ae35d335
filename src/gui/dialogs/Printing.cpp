/*
 * Runs the print and page set-up dialogs through prompts() for a window that keeps its printer
 * set-up as text, which both functions update in place.
 */
#include "dialogs/Printing.h"

#include "dialogs/Prompts.h"
#include "printing/PrinterSetup.h"

bool printPages(QWidget *parent, QString &printerSettings, const std::function<void(PageSurface &)> &draw)
{
    // Filled before the dialog opens, so the stored set-up is no longer empty even when this first
    // print is cancelled.
    if (printerSettings.isEmpty())
        printerSettings = PrinterSetup::platformDefault().toText();
    switch (prompts().print(parent, printerSettings, draw)) {
    case Prompts::PrintResult::Printed:
        return true;
    case Prompts::PrintResult::Cancelled:
        return false;
    case Prompts::PrintResult::Failed:
        break;
    }
    // Only Failed gets here. With the real dialogs the set-up may already hold the user's new
    // choice, which print stores before it draws.
    prompts().message(parent, QStringLiteral("The printer could not print these pages."));
    return false;
}

void setUpPages(QWidget *parent, QString &printerSettings)
{
    if (const std::optional<QString> chosen = prompts().pageSetup(parent, printerSettings))
        printerSettings = *chosen;
}
