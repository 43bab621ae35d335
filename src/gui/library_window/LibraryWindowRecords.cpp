// The library window's share of the library's records: reading stored studies back, portfolios
// and holdings, and moving studies between study files, other libraries and this one.
#include "library_window/LibraryWindow.h"

#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "controls/LibraryListbox.h"
#include "dialogs/Prompts.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryTransfer.h"
#include "library/PortfolioRecords.h"
#include "library/StudyRecords.h"
#include "library_window/StockList.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"
#include "text/NameList.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

// IDs arrive as the text of a tag; one that is no number names no row.
qint64 idOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    // " 42 " gives 42, while an empty text or a tag such as "12i" gives -1. Callers holding an
    // investment tag therefore cut its letter first.
    return ok ? id : -1;
}

// Counts in the database instead of adjusting the shown number, since a delete or an import can
// change it by more than one. A negative result becomes 0.
void recount()
{
    guiApp()->setStockCount(qMax<qint64>(0, library::countStocks(guiApp()->libraryDb())));
}

} // namespace

// ---- Reading stored studies

QString LibraryWindow::OpenSSGdata(const QString &id)
{
    const auto stored = library::readStudy(guiApp()->libraryDb(), idOf(id));
    if (!stored) {
        prompts().message(
            this, QStringLiteral("SSG data file not found in the Stock Library. You may need to fetch the data again"));
        // This word is the failure signal that OpenCARdata and openStoredStudy compare against, so
        // it must stay the same in all three places.
        return QStringLiteral("Error");
    }
    // These three members describe the study read last, and a failed read leaves those of the one
    // before. Use them only after a successful return, and copy what is needed before the next
    // call.
    Description = stored->description;
    Notes = stored->notes;
    StoredRow = *stored;
    return stored->ssg;
}

study::StudyLines LibraryWindow::ParseSSGdata(const QString &text)
{
    study::StudyLines lines;
    study::splitText(text, lines);
    return lines;
}

// A column outside the present size of CARdata is dropped without a word. The list is not grown
// here, unlike PARdata below.
void LibraryWindow::ParseCARdata(const QString &text, int column)
{
    if (column >= 0 && column < CARdata.size())
        CARdata[column] = ParseSSGdata(text);
}

void LibraryWindow::ParsePARdata(const QString &text, int column)
{
    if (column < 0 || column >= kPARcolumns)
        return;
    // Grows just far enough: column 3 with two entries present gives four, and column 2 stays
    // empty until it is parsed. The check above keeps the size within kPARcolumns.
    if (column >= PARdata.size())
        PARdata.resize(column + 1);
    PARdata[column] = ParseSSGdata(text);
}

// Reads the row by itself instead of through OpenSSGdata, so Description, Notes and StoredRow stay
// those of the study being opened, and a missing study gives an empty text without a message.
QString LibraryWindow::FetchProjectionType(const QString &id)
{
    const auto stored = library::readStudy(guiApp()->libraryDb(), idOf(id));
    return stored ? stored->projection : QString();
}

QString LibraryWindow::EscapeSQLData(const QString &text)
{
    return library::EscapeSQLData(text);
}

double LibraryWindow::MoneyToDouble(const QString &text)
{
    return text::moneyToNumber(text);
}

// ---- Portfolios

// A new portfolio or investment portfolio joins the source list and selects nothing: the list on
// the right keeps showing the selected row's stocks or holdings.
void LibraryWindow::NewPortfolio()
{
    const auto result = library::newPortfolio(guiApp()->libraryDb(), library::PortfolioKind::Portfolio);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    UpdatePortfolioList();
}

// Does not refresh the list. A caller that adds to the portfolio on show does so afterwards, as
// FetchData does.
void LibraryWindow::AddStocktoPort(const QString &portfolioId, const QString &stockId)
{
    const auto result = library::addStockToPortfolio(guiApp()->libraryDb(), idOf(portfolioId), idOf(stockId));
    if (!result.ok)
        guiApp()->DisplayDatabaseError(result.error, false);
}

// On an error it returns before the refresh, so the list keeps showing the study as still in the
// portfolio.
void LibraryWindow::DeleteSSGfromPortfolio(const QString &portfolioId, const QString &stockId)
{
    const auto result = library::removeStockFromPortfolio(guiApp()->libraryDb(), idOf(portfolioId), idOf(stockId));
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    recount();
    UpdateLibraryList();
}

// Goes through the list version, so a single delete gets the same question about holdings and the
// same notice to open windows.
bool LibraryWindow::DeleteSSGRecord(const QString &stockId)
{
    return DeleteSSGRecords({idOf(stockId)});
}

// The order matters: ask about holdings, find the open windows, delete, then tell the windows and
// refresh. False means that the user cancelled or the database refused, and in both cases no
// window is told anything.
bool LibraryWindow::DeleteSSGRecords(const QVector<qint64> &stockIds)
{
    QVector<library::HoldingRef> holdings;
    // One entry per holding, not per study: a study held in two portfolios adds two.
    for (qint64 id : stockIds)
        holdings += library::holdingsOf(guiApp()->libraryDb(), id);
    // Without holdings no question is asked, and this value has nothing to act on.
    library::HoldingChoice choice = library::HoldingChoice::Delete;
    if (!holdings.isEmpty()) {
        QStringList named;
        // A holding reads "ABC in Growth", or just "ABC" when its portfolio has no name.
        for (const auto &holding : holdings)
            named.append(holding.portfolioName.isEmpty()
                             ? holding.ticker
                             : holding.ticker + QStringLiteral(" in ") + holding.portfolioName);
        // Holdings and studies take their plural separately. One study with three holdings gives
        // "This study is held in 3 investment portfolio holdings", and then "Yes deletes them with
        // the study".
        const bool one = holdings.size() == 1;
        const bool oneStudy = stockIds.size() == 1;
        // One pass of arg(): a ticker or name holding "%1" stays as it is.
        const auto answer = prompts().question(
            this,
            QStringLiteral("%1 held in %2 investment portfolio holding%3: %4.\n\n"
                           "Delete the holding%3 too? Yes deletes %5 with the %6, No keeps %5 without "
                           "the %6, Cancel deletes nothing.")
                .arg(oneStudy ? QStringLiteral("This study is") : QStringLiteral("These studies are"),
                     QString::number(holdings.size()), one ? QString() : QStringLiteral("s"), text::cappedList(named),
                     one ? QStringLiteral("it") : QStringLiteral("them"),
                     oneStudy ? QStringLiteral("study") : QStringLiteral("studies")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Nothing has been touched yet, so leaving here keeps the studies and their holdings
        // alike.
        if (answer == QMessageBox::Cancel)
            return false;
        // No detaches the holdings, so that they stay in their portfolios without the study.
        choice = answer == QMessageBox::Yes ? library::HoldingChoice::Delete : library::HoldingChoice::Detach;
    }
    // Found before the rows go: their IDs may soon name other studies.
    QVector<ssWindow *> showing;
    for (qint64 id : stockIds) {
        if (ssWindow *window = ssWindow::showingLibraryRow(id))
            showing.append(window);
    }
    const auto result = library::deleteStudies(guiApp()->libraryDb(), stockIds, choice);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return false;
    }
    // Told only once the delete has succeeded; after a failure the rows are still there and the
    // windows still belong to them.
    for (ssWindow *window : showing)
        window->libraryRowDeleted();
    recount();
    UpdateLibraryList();
    return true;
}

// The text starts with a blank line so that it can follow a question directly, and is empty when
// none of the studies is open. A leading star is taken off the window title, so "*Acme" is named
// as "Acme".
QString LibraryWindow::openWindowsNote(const QVector<qint64> &stockIds) const
{
    QStringList shown;
    for (qint64 id : stockIds) {
        if (const ssWindow *window = ssWindow::showingLibraryRow(id))
            shown.append(window->windowTitle().startsWith(u'*') ? window->windowTitle().mid(1) : window->windowTitle());
    }
    if (shown.isEmpty())
        return {};
    return QStringLiteral("\n\nOpen in a study window: %1. The window stays open; saving from it then asks before "
                          "storing the study again as a new one.")
        .arg(text::cappedList(shown));
}

void LibraryWindow::NewInvestment()
{
    const auto result = library::newPortfolio(guiApp()->libraryDb(), library::PortfolioKind::Investments);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    UpdatePortfolioList();
}

// Takes the whole tag, letter included, and the library ID of the study.
void LibraryWindow::AddStocktoInvest(const QString &tag, const QString &stockId)
{
    bool studyFound = true;
    // The last character of the tag is its letter, so "12i" becomes ID 12. chopped() must not be
    // asked for more than the text holds, hence the 0 for an empty tag, which then becomes -1 and
    // names no row.
    const auto result = library::addHolding(guiApp()->libraryDb(), idOf(tag.chopped(tag.isEmpty() ? 0 : 1)),
                                            idOf(stockId), &studyFound);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    // A missing study is reported apart from a database error: the call can succeed and still have
    // found no study.
    if (!studyFound)
        prompts().message(
            this, QStringLiteral("SSG data file not found in the Stock Library. You may need to fetch the data again"));
}

// The second ID is that of the holding, not of the study.
void LibraryWindow::DeleteSSGfromInvest(const QString &portfolioId, const QString &holdingId)
{
    const auto result = library::removeHolding(guiApp()->libraryDb(), idOf(portfolioId), idOf(holdingId));
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    recount();
    UpdateLibraryList();
}

// Expects an investment tag with its closing letter, which is cut off as in AddStocktoInvest. Both
// lists are refreshed because the portfolio leaves the one and its holdings the other.
void LibraryWindow::DeleteInvestPort(const QString &tag)
{
    const auto result =
        library::deleteInvestmentPortfolio(guiApp()->libraryDb(), idOf(tag.chopped(tag.isEmpty() ? 0 : 1)));
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    UpdateLibraryList();
    UpdatePortfolioList();
}

void LibraryWindow::libraryList_RowTextChanged(int row)
{
    const QString tag = libraryList->rowTag(row).toString();
    if (tag.isEmpty()) {
        // "Stock Library" is no portfolio: it keeps its name.
        libraryList->setList(row, QStringLiteral("Stock Library"));
        return;
    }
    // The tag goes on whole here, letter included, not as a bare ID.
    const auto result = library::renamePortfolio(guiApp()->libraryDb(), tag, libraryList->List(row));
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        // The row already shows the typed name, so the stored one is read back to keep the list in
        // step with the database.
        libraryList->setList(row, library::portfolioName(guiApp()->libraryDb(), tag));
    }
}

// ---- Study files

bool LibraryWindow::_ImportSSG_Action()
{
    const QString path = prompts().openFile(this, QStringLiteral("Import a study file"), paths::documentsFolder(),
                                            QStringLiteral("application/text;application/ssg"));
    if (!path.isEmpty())
        importStudyFile(path);
    // True also after a cancelled dialog or a failed import; the result does not tell whether a
    // study came in.
    return true;
}

void LibraryWindow::Event_DropObject(const QString &path)
{
    importStudyFile(path);
}

// Shared by the menu and by a file dropped on the window. The text is stored as it was read, not
// rebuilt from the parsed lines.
void LibraryWindow::importStudyFile(const QString &path)
{
    // What a study window would refuse, and a text the library could not open again, stays out.
    const auto read = study::readStudyFile(path, study::Taker::Library);
    if (!read.ok) {
        QApplication::beep();
        // What is wrong with a file that is there is worth saying.
        prompts().message(this, QFileInfo::exists(path)
                                    ? read.error
                                    : QStringLiteral("Import Error\n\nThere was an error when opening the  file."));
        return;
    }
    const QString &text = read.text;
    // Set before the insert, so ssgdata holds the imported study even if the database then refuses
    // it.
    ssgdata = ParseSSGdata(text);
    const auto result = library::insertStudyText(guiApp()->libraryDb(), text);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    // Exactly one row was added, so the count goes up by one without asking the database.
    guiApp()->setStockCount(guiApp()->stockCount() + 1);
    UpdateLibraryList();
}

bool LibraryWindow::_FileExportSSG_Action()
{
    const QVector<qint64> ticked = tickedStocks();
    if (ticked.isEmpty())
        prompts().message(this, QStringLiteral("Tick the studies to export first."));
    // Each study gets its own save dialog, and cancelling one goes on to the next. With nothing
    // ticked the loop does not run.
    for (qint64 id : ticked)
        SaveSSGfile(QString::number(id));
    return true;
}

bool LibraryWindow::_FileSaveAs_Action()
{
    return _FileExportSSG_Action();
}

void LibraryWindow::SaveSSGfile(const QString &id)
{
    // Read directly, not through OpenSSGdata, so that an export leaves Description, Notes and
    // StoredRow alone and can give its own message.
    const auto stored = library::readStudy(guiApp()->libraryDb(), idOf(id));
    if (!stored) {
        prompts().message(
            this, QStringLiteral("This study is no longer in the Stock Library, so there is nothing to export."));
        return;
    }
    const study::StudyLines lines = ParseSSGdata(stored->ssg);
    // The ticker is made fit for a file name first; if that leaves nothing, the dialog proposes
    // "untitled.ssg".
    QString name = paths::fileNameComponent(lines[study::line::TickerSymbol]);
    if (name.isEmpty())
        name = QStringLiteral("untitled");
    const QString target = prompts().saveFile(this, QStringLiteral("Export the study"),
                                              QDir(paths::documentsFolder()).filePath(name + QStringLiteral(".ssg")),
                                              QStringLiteral("application/ssg"));
    if (target.isEmpty())
        return;
    QString error;
    if (!study::writeStudyFile(target, lines, &error))
        prompts().message(this, error);
}

// ---- Other libraries

bool LibraryWindow::_FileExportDatabase_Action()
{
    ExportDatabase();
    return true;
}

bool LibraryWindow::_FileImportDatabase_Action()
{
    ImportDataBase();
    return true;
}

// Puts all ticked studies into a single library file, where the study export above writes one file
// for each.
void LibraryWindow::ExportDatabase()
{
    const QVector<qint64> ticked = tickedStocks();
    if (ticked.isEmpty()) {
        prompts().message(this, QStringLiteral("Tick the studies to export first."));
        return;
    }
    const QString path = prompts().saveFile(this, QStringLiteral("Export Database"),
                                            QDir(paths::documentsFolder()).filePath(QStringLiteral("untitled.rsd")),
                                            QStringLiteral("application/rsd"));
    if (path.isEmpty())
        return;
    const auto result = library::exportStudies(guiApp()->libraryDb(), path, ticked);
    if (!result.message.isEmpty())
        prompts().message(this, result.message);
}

void LibraryWindow::ImportDataBase()
{
    const QString path = prompts().openFile(this, QStringLiteral("Import Database"), paths::documentsFolder(),
                                            QStringLiteral("application/rsd"));
    if (path.isEmpty())
        return;
    const auto result = library::importStudies(guiApp()->libraryDb(), path);
    // Shown before the result is tested, so a message reaches the user whether the import worked
    // or not. Only a successful one goes on to the recount and refresh.
    if (!result.message.isEmpty())
        prompts().message(this, result.message);
    if (!result.ok)
        return;
    recount();
    UpdateLibraryList();
}
