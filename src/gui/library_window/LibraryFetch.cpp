/*
 * Turns a ticker typed or picked in the library window into a study stored in the library, and
 * offers matching symbols while the user types. FetchSSG is where Return, the button and the match
 * list all arrive. It links a study already stored, reads one from a folder at once, or sends a
 * request whose reply comes later through the channel's signals. Both kinds of new study meet in
 * take and OpenFile, which store the text and raise studyFiled; linking raises the same signal.
 * Between request and reply the asked ticker is held in m_asked, as the field may change
 * meanwhile.
 */
#include "library_window/LibraryFetch.h"

#include "app/GuiApplication.h"
#include "app/TextFile.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "library/LibraryDatabase.h"
#include "library/PortfolioRecords.h"
#include "library/StudyRecords.h"
#include "library/SymbolSearch.h"
#include "library_window/LibraryMatchList.h"
#include "library_window/LibraryWindow.h"
#include "menus/Toolbar.h"
#include "services/StudyRequest.h"
#include "settings/Settings.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>

LibraryFetch::LibraryFetch(LibraryWindow &window, const Controls &controls)
    : QObject(&window), m_window(window), m_controls(controls)
{
    // The channel and its network manager are children of this object, itself a child of the
    // window, so all go when the window does.
    HttpStockData = new HttpChannel(new QNetworkAccessManager(this), this);
    HttpStockData->setObjectName(QStringLiteral("HttpStockData"));
    connect(HttpStockData, &HttpChannel::pageReceived, this, &LibraryFetch::HttpStockData_PageReceived);
    connect(HttpStockData, &HttpChannel::requestFailed, this, &LibraryFetch::requestFailed);
    connect(controls.fetchButton, &QPushButton::clicked, this, &LibraryFetch::FetchSSG);
    // textChanged also fires when code sets or clears the field, so setText and clear elsewhere in
    // this class run the symbol search again.
    connect(controls.tickerField, &QLineEdit::textChanged, this, &LibraryFetch::efTickerSymbol_TextChange);
    connect(controls.matchList, &LibraryMatchList::keyChosen, this, &LibraryFetch::Matchlist_KeyChosen);
    connect(controls.matchList, &LibraryMatchList::clickChosen, this, &LibraryFetch::Matchlist_ClickChosen);
    controls.tickerField->installEventFilter(this);
}

// The checks run from cheapest to most costly, and each one that stops has told the user why,
// apart from a running batch, which returns silently.
void LibraryFetch::FetchSSG()
{
    // The batch writes into the library meanwhile; its controls are off, this catches any other way in.
    if (m_window.runningBatch())
        return;
    // The ticker is chosen: its matches would stay over the list, as Return hides them.
    m_controls.matchList->hide();
    const AppSettings &settings = guiApp()->settings();
    // A missing login either ends the fetch or is only reported, as loginCheck decides from the
    // settings; MissingGoOn falls out of the switch and the fetch continues.
    switch (studydata::loginCheck(settings, studydata::Caller::LibraryFetch)) {
    case studydata::LoginCheck::MissingStop:
        prompts().message(&m_window, QLatin1String(studydata::kMissingLogin));
        return;
    case studydata::LoginCheck::MissingGoOn:
        prompts().message(&m_window, QLatin1String(studydata::kMissingLogin));
        break;
    case studydata::LoginCheck::Complete:
        break;
    }
    const QString ticker = m_controls.tickerField->text();
    if (ticker.isEmpty()) {
        prompts().message(&m_window, QStringLiteral("Enter stock ticker symbol before fetching SSG data"));
        return;
    }
    // The library is asked only when a row above 0 is selected, since row 0 or no selection gives
    // nothing to link to. Answering No goes on to fetch the study anew.
    if (m_window.selectedSourceRow() > 0 && library::storedStudyOf(guiApp()->libraryDb(), ticker) &&
        prompts().question(
            &m_window,
            ticker + QStringLiteral(" is currently in your Stock Library. Do you want to add that data file to the "
                                    "portfolio?"),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        LinkToSSGinLibrary();
        return;
    }
    const studydata::StudyRequest request =
        studydata::studyRequest(settings, studydata::Caller::LibraryFetch, ticker, studydata::serviceEndpoints());
    switch (request.kind) {
    case studydata::StudyRequest::Kind::None:
        // Nothing would ever answer: no wheel that turns for ever.
        prompts().message(&m_window, QStringLiteral("Fetch SSG takes studies from BetterInvesting, RorivOdaviru or a "
                                                    "study folder. Choose one of them as the data service in "
                                                    "Preferences."));
        return;
    case studydata::StudyRequest::Kind::Http:
        // Kept for the reply, which is judged against the ticker that was asked for and not
        // against what the field holds by then.
        m_asked = ticker;
        m_controls.wheel->show();
        HttpStockData->send(request.url, RequestLimits::studyText(), request.headers);
        return;
    case studydata::StudyRequest::Kind::File:
        readStudyFolder(request.filePath, ticker);
        return;
    }
}

// Works synchronously: the study is stored, or its failure told, before this returns. An empty
// path is never opened and ends in the same message as a file that does not exist.
void LibraryFetch::readStudyFolder(const QString &path, const QString &ticker)
{
    m_controls.wheel->show();
    const textfile::ReadResult read = path.isEmpty() ? textfile::ReadResult() : study::readStudyBytes(path);
    if (read.ok)
        take(studydata::studyFileReply(read.bytes, ticker),
             QStringLiteral("the study file of ") + text::shownInLine(ticker));
    else if (path.isEmpty() || !QFileInfo::exists(path))
        prompts().message(&m_window, QStringLiteral("File Not Found"));
    else
        prompts().message(&m_window, read.error); // a file there that is no study says why
    // Reached after success and failure alike, so no outcome leaves the wheel showing.
    m_controls.wheel->hide();
    m_controls.matchList->hide();
}

void LibraryFetch::HttpStockData_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                              const QByteArray &content)
{
    // Hidden before the reply is judged, so that it does not turn behind a message box opened
    // below.
    m_controls.wheel->hide();
    const studydata::ReplyJudgement judged = studydata::libraryFetchReply(status, content, m_asked);
    if (judged.kind == studydata::ReplyJudgement::Kind::Status)
        requestFailed(RequestFailure::ofStatus(url, status));
    else
        take(judged, QStringLiteral("the data service's study of ") + text::shownInLine(m_asked));
}

// Serves two routes: the channel's own failure signal, and a page that arrived with a status
// judged to be a failure.
void LibraryFetch::requestFailed(const RequestFailure &failure)
{
    tellRequestFailed(&m_window, m_controls.wheel, QStringLiteral("The data service could not be used"), failure,
                      QStringLiteral("Nothing was stored."));
}

// The common end of both sources; `study` is the phrase that names the source in messages. A
// refused price and refused figures are told separately, so one study can bring up two messages.
// When OpenFile fails it has already shown the error, so nothing more is said.
void LibraryFetch::take(const studydata::ReplyJudgement &judged, const QString &study)
{
    if (judged.kind == studydata::ReplyJudgement::Kind::Study) {
        // Told once the study is stored, as a new row has no price of its own to keep.
        if (!OpenFile(judged.text))
            return;
        if (!judged.refusedPrice.isEmpty())
            prompts().message(&m_window,
                              studydata::refusedPrice(study, judged.refusedPrice,
                                                      QStringLiteral("the study was stored without a price")));
        if (!judged.refusedFigures.isEmpty())
            prompts().message(&m_window,
                              studydata::refusedFigures(study, judged.refusedFigures,
                                                        QStringLiteral("the study was stored without them")));
        return;
    }
    if (judged.tickerNotFound)
        m_controls.matchList->hide();
    prompts().message(&m_window, judged.message);
}

// Returns true only once the study is in the database. On failure the field keeps its ticker and
// studyFiled is not raised, so the user can try again.
bool LibraryFetch::OpenFile(const QString &text)
{
    // The source row selected now, which may not be the one selected when the request went out.
    const QString tag = m_window.selectedSourceRow() > 0 ? m_window.selectedSourceTag() : QString();
    const library::RecordResult result = library::insertStudyInto(guiApp()->libraryDb(), text, tag);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return false;
    }
    // A negative count is taken as 0, so -1 sets the stock count to 0.
    guiApp()->setStockCount(qMax<qint64>(0, library::countStocks(guiApp()->libraryDb())));
    m_controls.tickerField->clear();
    emit studyFiled(result.id);
    return true;
}

// Adds the stored study to the selected source without any request. If the lookup finds nothing
// this time, the field is still cleared but studyFiled is not raised.
void LibraryFetch::LinkToSSGinLibrary()
{
    const auto stored = library::storedStudyOf(guiApp()->libraryDb(), m_controls.tickerField->text());
    if (stored) {
        const QString tag = m_window.selectedSourceTag();
        // The last letter of the tag picks the kind of source: "12i" goes to AddStocktoInvest,
        // "12" to AddStocktoPort.
        if (tag.endsWith(u'i'))
            m_window.AddStocktoInvest(tag, QString::number(*stored));
        else
            m_window.AddStocktoPort(tag, QString::number(*stored));
    }
    m_controls.matchList->hide();
    m_controls.tickerField->clear();
    if (stored)
        emit studyFiled(*stored);
}

// ---- The ticker field and its match list

void LibraryFetch::efTickerSymbol_TextChange()
{
    LibraryMatchList *list = m_controls.matchList;
    // Emptied before the text is tested, so matches of an earlier text can't remain, even in the
    // hidden list.
    list->clear();
    const QString text = m_controls.tickerField->text();
    if (!symbols::isLibraryLookedUp(text)) {
        list->hide();
        return;
    }
    const auto matches = symbols::libraryMatches(
        guiApp()->symbolsDb(), text, text::sameWord(guiApp()->settings().DataService, u"Vexo"), list->capacity());
    // A symbols database that does not answer lists nothing, as a text that matches nothing.
    list->fill(matches.value_or(QVector<symbols::Match>()));
    list->show();
    list->raise();
}

// Called by eventFilter before the field handles the key. A first letter typed into an empty field
// therefore hides the list here, and the text change that follows shows it again if the new text
// is looked up.
void LibraryFetch::efTickerSymbol_KeyDown(int key)
{
    LibraryMatchList *list = m_controls.matchList;
    // The text before the key takes effect.
    const QString text = m_controls.tickerField->text();
    // Down moves into the list only when it is showing and has a row, so topLevelItem(0) is never
    // null here.
    if (key == Qt::Key_Down && list->isVisible() && list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus(Qt::OtherFocusReason);
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || text.isEmpty() || text == u" " ||
        text.contains(u':'))
        list->hide();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        FetchSSG();
}

void LibraryFetch::efTickerSymbol_GotFocus()
{
    m_window.LibraryToolbar1->item(2)->setEnabled(false);
    m_window.LibraryToolbar1->item(3)->setEnabled(false);
    m_window.PortListGotFocus = false;
}

// The order matters: setText can bring the list back through the text change, so hiding comes
// after it.
void LibraryFetch::Matchlist_KeyChosen(const QString &symbol)
{
    m_controls.tickerField->setText(symbol);
    m_controls.matchList->hide();
    m_controls.tickerField->setFocus(Qt::OtherFocusReason);
    FetchSSG();
}

void LibraryFetch::Matchlist_ClickChosen(const QString &symbol)
{
    m_controls.tickerField->setText(symbol);
    m_controls.tickerField->setFocus(Qt::OtherFocusReason);
    FetchSSG();
    // FetchSSG hides the list too, but not when a running batch makes it return at once; this
    // covers that case.
    m_controls.matchList->hide();
}

// Watches the ticker field without consuming anything: the base class's answer is returned, so the
// field still handles each key, click and focus change itself.
bool LibraryFetch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.tickerField) {
        if (event->type() == QEvent::KeyPress) {
            efTickerSymbol_KeyDown(static_cast<QKeyEvent *>(event)->key());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The mask's blanks run to the field's edge; a click on them would leave the cursor
            // where the mask takes no key.
            QLineEdit *field = m_controls.tickerField;
            // With "IBM" typed, a click that puts the cursor at 7 moves it back to 3. A selection
            // is left alone, because setting the cursor would drop it.
            if (!field->hasSelectedText() && field->cursorPosition() > field->text().size())
                field->setCursorPosition(int(field->text().size()));
        } else if (event->type() == QEvent::FocusIn) {
            // A message box or menu handing the focus back is no move into the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                efTickerSymbol_GotFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}
