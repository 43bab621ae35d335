// The library window's own quote, company-name and price-table look-ups, the idle routines that
// store a study line array as a new study, and the timers that refresh the list and hide the wheel.
// No command reaches them: the sockets get no request and the timers are never started, but each
// works as its name says when called.
#include "library_window/LibraryWindow.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "library/LibraryDatabase.h"
#include "library/PortfolioRecords.h"
#include "library/StudyRecords.h"
#include "library/SymbolSearch.h"
#include "services/Endpoints.h"
#include "services/LibraryQuotes.h"
#include "services/Reachability.h"
#include "services/StudyQuote.h"
#include "study/ServiceLines.h"
#include "study/StudyText.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <tuple>

namespace line = study::line;

namespace {

// Each message that ends with this sentence is shown before its handler has written to ssgTemp, so
// a new failure path has to return before its first write for the words to stay true.
const QString kNothingChanged = QStringLiteral("Nothing was changed.");

HttpChannel::Headers userAgent()
{
    return {{"User-Agent", endpoints::table().userAgent}};
}

// UpdateQuote and FetchData both build their address on this base, so the two kinds of request go
// to the same service.
QUrl quoteService()
{
    return endpoints::endpoint(endpoints::Service::Quotes).base();
}

} // namespace

// Has to run before UpdateQuote or FetchData, which send through HTTPquote as it stands. The
// channels and timers are children of the window, so Qt deletes them with it.
void LibraryWindow::placeLookups()
{
    // Both channels share this one manager, and the window owns it.
    auto *network = new QNetworkAccessManager(this);
    HTTPquote = new HttpChannel(network, this);
    HTTPquote->setObjectName(QStringLiteral("HTTPquote"));
    connect(HTTPquote, &HttpChannel::pageReceived, this, &LibraryWindow::HTTPquote_PageReceived);
    HistoricalQuotes = new HttpChannel(network, this);
    HistoricalQuotes->setObjectName(QStringLiteral("HistoricalQuotes"));
    connect(HistoricalQuotes, &HttpChannel::pageReceived, this, &LibraryWindow::HistoricalQuotes_PageReceived);
    for (auto [channel, what] :
         {std::pair(HTTPquote, QStringLiteral("The quote could not be fetched")),
          std::pair(HistoricalQuotes, QStringLiteral("The price history could not be fetched"))}) {
        // This covers requests that bring no page at all. A page with a bad status still arrives
        // through pageReceived, so the two page handlers test the status themselves. The wording
        // is captured by value because the pairs of the loop are gone by the time a request fails.
        connect(channel, &HttpChannel::requestFailed, this, [this, what](const RequestFailure &failure) {
            tellRequestFailed(this, ProgressWheel1, what, failure, kNothingChanged);
        });
    }
    // Placed as the form places them: switched off, and nothing switches them on.
    const std::tuple<QTimer **, const char *, int, void (LibraryWindow::*)()> timers[] = {
        {&TimerSaveFile, "TimerSaveFile", 3500, &LibraryWindow::TimerSaveFile_Action},
        {&TimerSaveFreeData, "TimerSaveFreeData", 5000, &LibraryWindow::TimerSaveFreeData_Action},
        {&SaveTheSSG, "SaveTheSSG", 250, &LibraryWindow::SaveTheSSG_Action},
        {&TimerWindows, "TimerWindows", 3000, &LibraryWindow::TimerWindows_Action},
        {&TimerProgressWheel1, "TimerProgressWheel1", 5700, &LibraryWindow::TimerProgressWheel1_Action},
    };
    // The table holds the addresses of the member pointers, so the loop fills the members
    // themselves. Only the interval in milliseconds is set here: once started, a timer fires each
    // time it has passed, 3500 being three and a half seconds, until something stops it.
    for (const auto &[timer, name, period, action] : timers) {
        *timer = new QTimer(this);
        (*timer)->setObjectName(QLatin1String(name));
        (*timer)->setInterval(period);
        connect(*timer, &QTimer::timeout, this, action);
    }
}

// The answer lands in HTTPquote_PageReceived like that of FetchData, but ssgTemp is not reset
// first: the price lines are written into whatever study it holds by then.
void LibraryWindow::UpdateQuote()
{
    HTTPquote->send(libraryquotes::quoteUrl(quoteService(), efTickerSymbol->text()), RequestLimits::quoteCsv(),
                    userAgent());
}

// Returns the window's own ssgTemp, which the caller must not delete and which the next call
// overwrites. Null means there is nothing to fill in: the stored study went into the portfolio, or
// no ticker was given. The quote comes later, so on return only the ticker and the data source are
// set.
study::StudyLines *LibraryWindow::FetchData(const QString &ticker)
{
    QSqlDatabase &db = guiApp()->libraryDb();
    // Row 0 is the Stock Library itself and a negative row means no selection, so only a row above
    // 0 is a portfolio that a stored study could join.
    if (selectedSourceRow() > 0) {
        if (const std::optional<qint64> stored = library::storedStudyOf(db, ticker)) {
            const QString question =
                ticker + QStringLiteral(" is currently in your Stock Library. Do you want to add that data file to "
                                        "the portfolio?");
            if (prompts().question(this, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
                const QString tag = selectedSourceTag();
                // A closing "i" marks an investment portfolio. The tag "12i" goes on whole,
                // because AddStocktoInvest cuts the letter itself, while a plain "12" is read as
                // the ID as it stands.
                if (tag.endsWith(u'i'))
                    AddStocktoInvest(tag, QString::number(*stored));
                else
                    AddStocktoPort(tag, QString::number(*stored));
                UpdateLibraryList();
                return nullptr;
            }
        }
    }
    // Starting from empty lines keeps figures of an earlier ticker out of the new study. It comes
    // before the ticker check, so an empty ticker also leaves ssgTemp cleared.
    ssgTemp = study::StudyLines();
    ssgTemp[line::TickerSymbol] = ticker;
    ssgTemp[line::DataSourceCode] = QStringLiteral("Other");
    if (ticker.isEmpty()) {
        prompts().message(this, QStringLiteral("Enter stock ticker symbol before fetching data"));
        return nullptr;
    }
    // A ticker with a market prefix has no quote here; the wheel turns only for a request.
    if (reachability::online() && !ticker.contains(u':')) {
        ProgressWheel1->show();
        HTTPquote->send(studyquote::csvQuoteUrl(quoteService(), ticker), RequestLimits::quoteCsv(), userAgent());
    }
    Matchlist->hide();
    return &ssgTemp;
}

void LibraryWindow::HTTPquote_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                           const QByteArray &content)
{
    if (status != 200) {
        tellRequestFailed(this, ProgressWheel1, QStringLiteral("The quote could not be fetched"),
                          RequestFailure::ofStatus(url, status), kNothingChanged);
        return;
    }
    ProgressWheel1->hide();
    const studyquote::Values quote = studyquote::readCsvQuote(content);
    // A quote without a price counts as unreadable. The test stands before the first write, so
    // ssgTemp keeps what it had.
    if (!quote.price) {
        prompts().message(this, QStringLiteral("The quote could not be read.\n") + kNothingChanged);
        return;
    }
    ssgTemp[line::CurrentPrice] = *quote.price;
    // A missing low, high or date becomes an empty line, so that an older value never stands
    // beside the new price.
    ssgTemp[line::FiftyTwoWeekLow] = quote.yearLow.value_or(QString());
    ssgTemp[line::FiftyTwoWeekHigh] = quote.yearHigh.value_or(QString());
    ssgTemp[line::DataDate] = quote.quoteDate.value_or(QString());
}

// Writes to ssgdata, not to the ssgTemp that the quotes fill. A ticker with no match leaves the
// name that is there.
void LibraryWindow::GetCompanyName()
{
    if (const std::optional<QString> name =
            symbols::companyName(guiApp()->symbolsDb(), efTickerSymbol->text().toUpper()))
        ssgdata[line::StudyCompanyName] = *name;
}

void LibraryWindow::HistoricalQuotes_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                                  const QByteArray &content)
{
    // The last fiscal year is read from ssgTemp, so that line must be filled before the page
    // arrives. A status other than 200 skips the reading and ends in the same branch as a text
    // that cannot be read.
    const auto years = status == 200
                           ? libraryquotes::monthlyYears(QString::fromUtf8(content), ssgTemp[line::LastFiscalYear])
                           : std::nullopt;
    if (!years) {
        tellRequestFailed(this, ProgressWheel1, QStringLiteral("The price history could not be read"),
                          RequestFailure::ofStatus(url, status), kNothingChanged);
        return;
    }
    // The ten highs lie on consecutive lines, as do the ten lows: year 3 goes to AnnualHighPrice +
    // 3 and AnnualLowPrice + 3. A high or low that is missing leaves its line as it was,
    // independently of the other.
    for (int year = 0; year < 10; ++year) {
        if (years->highs[year])
            ssgTemp[line::AnnualHighPrice + year] = *years->highs[year];
        if (years->lows[year])
            ssgTemp[line::AnnualLowPrice + year] = *years->lows[year];
    }
}

bool LibraryWindow::SaveDatatoDatabase(const study::StudyLines &lines)
{
    QSqlDatabase &db = guiApp()->libraryDb();
    // With the Stock Library or nothing selected the tag is empty, so no portfolio is named for
    // the new study.
    const QString tag = selectedSourceRow() > 0 ? selectedSourceTag() : QString();
    const library::RecordResult result = library::insertStudyInto(db, study::serialise(lines), tag);
    // On failure the ticker field, the list and the wheel stay as they are.
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return false;
    }
    efTickerSymbol->clear();
    // The count is read afresh from the database, and a negative result is shown as 0.
    guiApp()->setStockCount(qMax<qint64>(0, library::countStocks(db)));
    UpdateLibraryList();
    ProgressWheel1->hide();
    return true;
}

void LibraryWindow::TimerSaveFreeData_Action()
{
    SaveDatatoDatabase(ssgdata);
}

// The match list is hidden whether or not the study could be stored.
void LibraryWindow::SaveTheSSG_Action()
{
    SaveDatatoDatabase(ssgdata);
    Matchlist->hide();
}

void LibraryWindow::TimerSaveFile_Action()
{
    ProgressWheel1->hide();
    // Both changes to ssgTemp must come before the save, which writes the lines out as they are at
    // that moment.
    study::cutFreeServiceLines(ssgTemp);
    ssgTemp[line::VersionStamp] = study::versionStamp();
    SaveDatatoDatabase(ssgTemp);
}

void LibraryWindow::TimerWindows_Action()
{
    UpdateLibraryList();
}

void LibraryWindow::TimerProgressWheel1_Action()
{
    ProgressWheel1->hide();
}
