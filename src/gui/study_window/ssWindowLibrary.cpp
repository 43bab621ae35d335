// Saving the study shown into the library.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "library/LibraryDatabase.h"
#include "library/StudyRecords.h"
#include "study/CompanyFields.h"
#include "study/ServiceLines.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "text/ShownText.h"
#include "worksheet/WorksheetBasics.h"

#include <QDir>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

using text::format;

namespace {

std::optional<qint64> rowId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

void ssWindow::showLibraryStudy(const LibraryStudy &study)
{
    const QScopedValueRollback loading(m_following, true);
    m_document.setHoldingRowId(study.holdingId);
    m_document.setOpenedFromLibrary(true);
    if (study.asStored)
        m_document.setProjectionType(study.projectionType);
    m_companyPage->showFieldText(CompanyDataPageView::Field::Description, study.description);
    {
        m_companyPage->showFieldText(CompanyDataPageView::Field::Notes, study.notes, true);
    }
    show();
    ParseSSGdata(study.text);
    if (study.asStored)
        m_companyPage->showFieldText(CompanyDataPageView::Field::QuoteDate, study.quoteDate);
    LoadSSG();
    // The library's notes take the place of the study's line; set quietly, as loading does. A row
    // without notes of its own (a study imported or dropped) shows the line's, which an edit there
    // then changes.
    if (!study.notes.isEmpty())
        m_companyPage->showFieldText(CompanyDataPageView::Field::Notes, study.notes, true);
    if (study.asStored)
        linkLibraryRow(study.stockId, study.held, library::fileOf(guiApp()->libraryDb()));
    timer(Timer::TimerForWindow)->start();
}

bool ssWindow::SaveSSGtoLibrary()
{
    return saveToLibrary() == LibrarySave::Saved;
}

ssWindow::LibrarySave ssWindow::saveToLibrary()
{
    namespace line = study::line;
    const study::StudyLines &l = m_document.lines();

    keepAddedYear();
    m_document.setLine(line::VersionStamp, study::versionStamp());
    if (guiApp()->settings().DataService == QLatin1String("Free"))
        m_document.edit(study::cutFreeServiceLines);
    // A change held back while the Graph or Analysis page was in front is worked out before it is
    // stored.
    if (m_followPending)
        followNow();
    // The figures shown and the score; the Score page follows.
    m_document.storeFiguresInUse();

    library::StudyColumns columns;
    columns.ticker = l[line::TickerSymbol];
    columns.name = l[line::StudyCompanyName];
    columns.updateDate = l[line::DataDate];
    columns.price = l[line::CurrentPrice];
    columns.quoteDate = m_document.quoteDate();
    columns.ssg = study::serialise(l);
    columns.projection = QString::number(m_document.projectionType());
    columns.description = library::EscapeSQLData(m_document.description());
    columns.notes = library::EscapeSQLData(m_document.notes());
    columns.highPrice = l[line::ProjectedHighPrice];
    // Only a price: one at or below 0 is none.
    const std::optional<double> lowPrice = worksheet::priceOf(l[line::SelectedLowPrice]);
    columns.lowPrice = lowPrice ? format(*lowPrice, u"-#.0") : QString();
    const std::optional<double> yield = m_document.valuation().fiveYearYield;
    columns.yield = yield ? QString::number(*yield) : QString();

    QString inUse = library::fileOf(guiApp()->libraryDb());
    const library::SaveResult result = saveLinkedRow(columns, inUse);
    if (result.outcome == library::SaveOutcome::RowMissing)
        return LibrarySave::Declined;
    if (result.outcome == library::SaveOutcome::TooLarge) {
        prompts().message(this, QStringLiteral("The study cannot be saved to the Library: it %1 Shorten its notes. "
                                               "Nothing was saved.")
                                    .arg(study::tooLarge(result.bytes)));
        return LibrarySave::Failed;
    }
    if (result.outcome == library::SaveOutcome::Failed) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return LibrarySave::Failed;
    }
    if (result.outcome == library::SaveOutcome::Inserted) {
        // Later saves update the row this one made.
        m_document.setHoldingRowId({});
        guiApp()->setStockCount(guiApp()->stockCount() + 1);
    }
    linkLibraryRow(result.id, library::storedAs(columns), inUse);

    if (windowTitle().startsWith(u'*'))
        setWindowTitle(windowTitle().mid(1));
    guiApp()->studySaved(result.id, result.listed ? &*result.listed : nullptr);
    m_document.setModified(false);
    return LibrarySave::Saved;
}

// Writes the study into its row while that still holds what the window read or last wrote, or
// as a new study where the user says so. RowMissing: nothing was written, at the user's word.
// `inUse` is the file of the library in use, and after the save the one written into.
library::SaveResult ssWindow::saveLinkedRow(const library::StudyColumns &columns, QString &inUse)
{
    // A question asked leaves the user time to open another library.
    const auto asNew = [&columns, &inUse] {
        inUse = library::fileOf(guiApp()->libraryDb());
        return library::saveStudy(guiApp()->libraryDb(), std::nullopt, columns);
    };
    library::SaveResult declined;
    declined.outcome = library::SaveOutcome::RowMissing;
    if (m_document.stockRowId().isEmpty())
        return library::saveStudy(guiApp()->libraryDb(), std::nullopt, columns);
    const QString named = text::shownInLine(columns.name.isEmpty() ? columns.ticker : columns.name);
    // Its row's ID in another library names another study.
    const auto libraryChanged = [this, &inUse] { return !m_libraryFile.isEmpty() && m_libraryFile != inUse; };
    const auto askAsNew = [&] {
        const int answer = prompts().choose(
            this,
            QStringLiteral("%1 was opened from the library %2, which is no longer the library in use, so nothing was "
                           "saved.\n\nDo you want to save it as a new study in the library in use, %3?")
                .arg(named, QDir::toNativeSeparators(m_libraryFile), QDir::toNativeSeparators(inUse)),
            {QStringLiteral("Save as New"), QStringLiteral("Cancel")});
        return answer == 0 ? asNew() : declined;
    };
    if (libraryChanged())
        return askAsNew();

    library::SaveResult result = declined;
    if (!m_rowDeleted) {
        const std::optional<qint64> stockId = rowId(m_document.stockRowId()).value_or(-1);
        std::optional<library::StoredStudy> expected = m_rowHeld;
        for (;;) {
            result = m_rowWriter.save(guiApp()->libraryDb(), stockId, columns, rowId(m_document.holdingRowId()),
                                      expected ? &*expected : nullptr);
            if (result.outcome != library::SaveOutcome::RowChanged)
                break;
            const int answer = prompts().choose(
                this,
                QStringLiteral("%1 in the Library has changed since this window read or last saved it: another "
                               "window or another copy of the program saved it, or a new price was stored. Nothing "
                               "was saved.\n\nOverwrite the Library's study with this window's, save this window's "
                               "study as a new one, or cancel?")
                    .arg(named),
                {QStringLiteral("Overwrite"), QStringLiteral("Save as New"), QStringLiteral("Cancel")});
            if (answer == 0) {
                expected = result.found; // and asks again should it change once more meanwhile
                inUse = library::fileOf(guiApp()->libraryDb());
                if (libraryChanged())
                    return askAsNew();
                continue;
            }
            return answer == 1 ? asNew() : declined;
        }
        if (result.outcome != library::SaveOutcome::RowMissing)
            return result;
    }
    const auto answer =
        prompts().question(this,
                           QStringLiteral("This study's entry is no longer in the Library, so nothing was saved. "
                                          "Do you want to save it to the Library as a new study?"),
                           QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? asNew() : declined;
}

void ssWindow::linkLibraryRow(qint64 stockId, const library::StoredStudy &held, const QString &libraryFile)
{
    m_document.setStockRowId(QString::number(stockId));
    m_libraryFile = libraryFile;
    m_rowHeld = held;
    m_rowDeleted = false;
    m_document.keepRowContents();
}

void ssWindow::unlinkLibraryRow()
{
    m_document.setStockRowId({});
    m_document.setHoldingRowId({});
    m_libraryFile.clear();
    m_rowHeld.reset();
    m_rowDeleted = false;
    // What the window showed of the row's own columns goes with it, as for a study from a file: a
    // save would store it with the next study.
    m_document.setProjectionType(0);
    m_companyPage->showFieldText(CompanyDataPageView::Field::Description, QString(), true);
    m_companyPage->showFieldText(CompanyDataPageView::Field::QuoteDate, QString(), true);
    m_document.setDescription({});
    m_document.setQuoteDate({});
    m_document.forgetRowContents();
}

void ssWindow::libraryRowDeleted()
{
    m_rowDeleted = true;
    m_document.forgetRowContents();
}

ssWindow *ssWindow::showingLibraryRow(qint64 stockId)
{
    const QString inUse = library::fileOf(guiApp()->libraryDb());
    const QString id = QString::number(stockId);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<ssWindow *>(widget);
        if (window && window->isVisible() && !window->m_rowDeleted && window->m_document.stockRowId() == id &&
            window->m_libraryFile == inUse)
            return window;
    }
    return nullptr;
}
