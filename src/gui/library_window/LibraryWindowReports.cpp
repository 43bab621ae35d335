// The library window's hand-off to the comparison window and the printout of the list it shows.
#include "library_window/LibraryWindow.h"

#include "comparison/CARwindow.h"
#include "controls/LibraryListbox.h"
#include "dialogs/Printing.h"
#include "dialogs/Prompts.h"
#include "printing/ListBoxPrinter.h"

#include <QLabel>

namespace {

// The message in OpenCARdata spells this number out, so the two must change together. CARdata also
// needs at least this many entries, since ParseCARdata drops a column beyond its size.
constexpr int kCompared = 5;

// The lists' widths and alignments as they are laid out; decimal columns print left-aligned.
const QString kStockWidths = QStringLiteral("9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%");
const QString kHoldingWidths = QStringLiteral("7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%");

} // namespace

// Each study read through OpenSSGdata also replaces Description, Notes and StoredRow, so
// afterwards they belong to the last one read.
void LibraryWindow::OpenCARdata()
{
    int taken = 0;
    int ticked = 0;
    for (const qint64 id : tickedRowIds()) {
        ++ticked;
        // Goes on counting instead of leaving the loop, so that the message below knows whether
        // more than five were ticked.
        if (taken >= kCompared)
            continue;
        const QString text = OpenSSGdata(QString::number(id));
        // A study that cannot be read uses up no column: with three ticked and the second missing,
        // the others land in columns 0 and 1 and taken is 2.
        if (text == QLatin1String("Error"))
            continue;
        ParseCARdata(text, taken);
        ++taken;
    }
    if (ticked > kCompared)
        prompts().message(this, QStringLiteral("Only the first 5 selected stocks will be opened in the comparison."));

    auto *window = new CARwindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Stock Comparison"));
    window->Filecount = taken;
    // The window keeps its own copy: a later comparison rewrites these columns.
    window->ssgdata = CARdata.mid(0, taken);
    window->show();
    // Comes last because the table is filled from the count and the columns set above.
    window->FillTable();
}

bool LibraryWindow::_FilePrintPage_Action()
{
    PrintLibrary();
    return true;
}

void LibraryWindow::PrintLibrary()
{
    printPages(this, PrinterSettings, [this](PageSurface &surface) {
        const int source = selectedSourceRow();
        const QString sourceName = source >= 0 ? libraryList->List(source) : QString();
        // Asks whether the list is hidden within this window, whatever the state of the window
        // itself, so the printout follows the list on show.
        if (StockLibrary->isVisibleTo(this)) {
            ListBoxPrinter::PortfolioTitle =
                source > 0 ? QStringLiteral("Portfolio: ") + sourceName : QStringLiteral("Stock Library");
            // Title and total are static and outlast a printout, so the total of an earlier
            // holdings list has to be cleared here.
            ListBoxPrinter::PortfolioTotal.clear();
            ListBoxPrinter::PrintLibraryList(surface, TreeListPrint(*StockLibrary->model(), kStockWidths, {}), 60,
                                             false, QStringLiteral("100%"), 0, -1);
        }
        if (lbInvestments->isVisibleTo(this)) {
            ListBoxPrinter::PortfolioTitle = QStringLiteral("Portfolio: ") + sourceName;
            ListBoxPrinter::PortfolioTotal = stPortTotal->text();
            ListBoxPrinter::PrintLibraryList(
                surface, TreeListPrint(*lbInvestments->model(), kHoldingWidths, {{6, PrintedList::Align::Centre}}), 60,
                false, QStringLiteral("100%"), 0, -1);
        }
    });
}
