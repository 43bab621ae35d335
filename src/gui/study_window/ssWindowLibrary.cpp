// Saving the study shown into the library.
#include "study_window/ssWindow.h"

#include "app/Application.h"
#include "dialogs/Prompts.h"
#include "library/StudyRecords.h"
#include "library_window/LibraryWindow.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QPointer>

using text::format;
using text::toNumber;

namespace {

constexpr int kFreeQuarterPretaxLine = 321;
constexpr int kFreeOlderSalesLine = 413;
constexpr int kFreeOlderEpsLine = 414;

std::optional<qint64> rowId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

QString ssWindow::EscapeSQLdata(const QString &text)
{
    return library::EscapeSQLData(text);
}

void ssWindow::commitTyping()
{
    // What is being typed belongs to the study: a field or cell editor that has the focus gives
    // its text up (as leaving it does) before anything is read.
    if (QPointer<QWidget> focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
        if (focused)
            focused->setFocus();
    }
}

bool ssWindow::SaveSSGtoLibrary()
{
    namespace line = study::line;
    study::StudyLines &l = ssgdata;

    commitTyping();
    // The Analysis page's fields go into the study below: they show the study's figures, also when
    // the page was never shown or the figures changed since.
    if (!l[line::LastFiscalYear].isEmpty())
        refreshAnalysisPage();

    l[line::VersionStamp] = study::versionStamp();
    if (App->DataService == QLatin1String("Free")) {
        l[kFreeQuarterPretaxLine] = l[kFreeQuarterPretaxLine].section(u'>', 1, 1);
        l[kFreeOlderSalesLine].clear();
        l[kFreeOlderEpsLine].clear();
    }
    l[line::AverageHighPE] = format(toNumber(efAveHighPE->text()), u"-#.0");
    l[line::AverageLowPE] = format(toNumber(efAveLowPE->text()), u"-#.0");
    l[line::EstimatedEPSGrowth] = format(toNumber(EstEPSGrowth->text()) / 100, u"-#.000");

    AnnualtoSSGdata();
    DataToGraphListBox();
    FillPlot();
    PlotSemiLog();
    l[line::ProjectedEPS] = efProjEPS->text();
    FillSection2();
    FillSection3();
    // The averages just stored, as the page shows them: the forecast is the page's.
    showStoredAverages();
    CompleteSection3();
    Canvas7->update();
    refreshScore();

    library::StudyColumns columns;
    columns.ticker = l[line::TickerSymbol];
    columns.name = l[line::StudyCompanyName];
    columns.updateDate = l[line::DataDate];
    columns.price = l[line::CurrentPrice];
    columns.quoteDate = efQuoteDate->text();
    columns.ssg = study::serialise(l);
    columns.projection = QString::number(ProjectionType);
    columns.description = EscapeSQLdata(efDescription->toPlainText());
    columns.notes = EscapeSQLdata(efNotes->toPlainText());
    columns.highPrice = efHighPrice->text();
    columns.lowPrice = efLowPrice->text();
    columns.yield = QString::number(pr5YrYield);

    const std::optional<qint64> stockId = FileID.isEmpty() ? std::nullopt : std::optional<qint64>(rowId(FileID).value_or(-1));
    const std::optional<qint64> holdingId = FileID.isEmpty() ? std::nullopt : rowId(lbinvestID);
    library::SaveResult result = library::saveStudy(App->StocksDB, stockId, columns, holdingId);
    if (result.outcome == library::SaveOutcome::RowMissing) {
        const auto answer = prompts().question(
            this,
            QStringLiteral("This study's entry is no longer in the Library, so nothing was saved. "
                           "Do you want to save it to the Library as a new study?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        result = library::saveStudy(App->StocksDB, std::nullopt, columns);
    }
    if (result.outcome == library::SaveOutcome::Failed) {
        App->DisplayDatabaseError(result.error, false);
        return false;
    }
    if (result.outcome == library::SaveOutcome::Inserted) {
        // Later saves update the row this one made.
        FileID = QString::number(result.id);
        lbinvestID.clear();
        App->NumberofStocks += 1;
    }

    if (windowTitle().startsWith(u'*'))
        setWindowTitle(windowTitle().mid(1));
    if (!App->L) {
        auto *library = new LibraryWindow;
        library->show();
        App->L = library;
    }
    App->L->UpdateLibraryList();
    TextHasChanged = false;
    return true;
}
