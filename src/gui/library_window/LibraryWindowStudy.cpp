// Opening a stored study from the library window: a double-click on a list row, or the toolbar's
// Analysis item.
#include "library_window/LibraryWindow.h"

#include "app/GuiApplication.h"
#include "controls/LibraryListbox.h"
#include "dialogs/Prompts.h"
#include "library/StudyRecords.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <algorithm>
#include <climits>

// With several rows selected only the last of the selection is opened.
void LibraryWindow::StockLibrary_DoubleClick()
{
    const QVector<int> selected = StockLibrary->selectedRows();
    StockListRowSelected = !selected.isEmpty();
    if (!StockListRowSelected)
        return;
    const int row = selected.constLast();
    openStoredStudy(QString::number(StockLibrary->stockId(row)), QString(),
                    StockLibrary->rows()->text(row, StockList::QuoteDate), true);
}

// A holding has an ID of its own besides that of its study. The study ID finds the text, and the
// holding ID goes along to the window.
void LibraryWindow::lbInvestments_DoubleClick()
{
    const int row = lbInvestments->selectedRow();
    StockListRowSelected = row >= 0;
    if (!StockListRowSelected)
        return;
    openStoredStudy(QString::number(lbInvestments->studyId(row)), QString::number(lbInvestments->holdingId(row)),
                    lbInvestments->text(row, HoldingsList::Date), true);
}

void LibraryWindow::openAnalysis()
{
    // The selected row of the stock list, else its first ticked one, whichever list is shown.
    const StockListModel *stocks = StockLibrary->rows();
    int found = -1;
    for (int row = 0; row < stocks->rowCount() && found < 0; ++row) {
        if (StockLibrary->isRowSelected(row))
            found = row;
    }
    // Runs only when no row is selected, since found is then still -1. Either loop stops at its
    // first hit.
    for (int row = 0; row < stocks->rowCount() && found < 0; ++row) {
        if (stocks->isTicked(row))
            found = row;
    }
    StockListRowSelected = found >= 0;
    if (found >= 0) {
        // Passing false opens the study without its row ID, quote date or projection type, and
        // without looking for a window that already shows it.
        openStoredStudy(QString::number(stocks->stockId(found)), QString(), QString(), false);
        return;
    }
    guiApp()->openUntitledStudyWindow();
}

// Returns the window now showing the study, be it new or already open, or null when the text is
// missing or damaged; the user has then been told.
ssWindow *LibraryWindow::openStoredStudy(const QString &stockId, const QString &holdingId, const QString &quoteDate,
                                         bool asStored)
{
    // One window per stored study: a second would save over the first one's changes.
    if (ssWindow *shown = asStored ? ssWindow::showingLibraryRow(stockId.toLongLong()) : nullptr) {
        // Raising alone would leave a minimised window in the task bar.
        if (shown->isMinimized())
            shown->showNormal();
        shown->raise();
        shown->activateWindow();
        return shown;
    }
    const QString text = OpenSSGdata(stockId);
    if (text == QLatin1String("Error"))
        return nullptr;
    // A damaged text would give a half-filled window that a save then writes back.
    if (!study::isWholeStudyText(text)) {
        prompts().message(this, QStringLiteral("The stored study could not be opened: its text in the Stock Library is "
                                               "damaged or empty. You may need to fetch the data again"));
        return nullptr;
    }
    // Copied at once, because StoredRow is replaced by the next read. The copy also keeps the
    // description and notes exactly as stored, while the members are changed below.
    const library::StoredStudy stored = StoredRow;
    const study::StudyLines lines = ParseSSGdata(text);
    const QString projection = asStored ? FetchProjectionType(stockId) : QString();
    // Quotes may be stored doubled, so "Moody''s" is shown as "Moody's".
    Description.replace(QStringLiteral("''"), QStringLiteral("'"));
    Notes.replace(QStringLiteral("''"), QStringLiteral("'"));

    auto *window = new ssWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(text::shownInLine(lines[study::line::StudyCompanyName]));
    ssWindow::LibraryStudy study;
    study.text = text;
    study.holdingId = holdingId;
    study.description = Description;
    study.notes = Notes;
    // Only a study opened as stored carries its row ID and the row as read.
    if (asStored) {
        study.asStored = true;
        // Clamped before the cast so that a number too large for an int cannot wrap: 3000000000
        // becomes 2147483647.
        study.projectionType = int(std::clamp<qint64>(text::toInteger(projection), INT_MIN, INT_MAX));
        study.quoteDate = quoteDate;
        study.stockId = stockId.toLongLong();
        study.held = stored;
    }
    // The study must be complete by now, as this call hands it to the window.
    window->showLibraryStudy(study);
    guiApp()->studyWindowOpened();
    return window;
}
