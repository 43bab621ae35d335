// Fetch SSG: the study of the typed ticker, from the RorivOdaviru feed or the study folder, in place
// of the open one. Nothing reaches the library until the user saves.
#include "study_window/ssWindow.h"

#include "app/GuiApplication.h"
#include "app/TextFile.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "services/StudyReply.h"
#include "services/StudyRequest.h"
#include "settings/Settings.h"
#include "study/StudyText.h"
#include "text/ShownText.h"

#include <QFileInfo>

using studydata::Caller;
using studydata::ReplyJudgement;
using studydata::StudyRequest;

void ssWindow::pbFetchSSG_Action()
{
    const AppSettings &settings = guiApp()->settings();
    if (studydata::loginCheck(settings, Caller::StudyWindowFetch) != studydata::LoginCheck::Complete)
        prompts().message(this, QString::fromLatin1(studydata::kMissingLogin));
    const QString ticker = m_companyPage->ticker();
    if (ticker.isEmpty()) {
        prompts().message(this, QStringLiteral("Enter stock ticker symbol before fetching SSG data"));
        return;
    }
    const StudyRequest request =
        studydata::studyRequest(settings, Caller::StudyWindowFetch, ticker, studydata::serviceEndpoints());
    switch (request.kind) {
    case StudyRequest::Kind::None:
        // A click that does nothing at all would look like a fetch still to come.
        prompts().message(this, QStringLiteral("A study window fetches its study from the RorivOdaviru data feed or "
                                               "the study folder. Choose one of them as the data service in "
                                               "Preferences."));
        return;
    case StudyRequest::Kind::File:
        fetchFromFolder(request.filePath, ticker);
        return;
    case StudyRequest::Kind::Http:
        m_fetchTicker = ticker;
        m_companyPage->showProgress(true);
        socket(Socket::HttpStockData)->send(request.url, RequestLimits::studyText(), request.headers);
        return;
    }
}

void ssWindow::fetchFromFolder(const QString &path, const QString &ticker)
{
    if (path.isEmpty() && studydata::studyFolder(guiApp()->settings().ssglocation).isEmpty()) {
        prompts().message(this, QStringLiteral("The study folder chosen in Preferences cannot be found. Nothing was "
                                               "changed."));
        return;
    }
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        prompts().message(this, QStringLiteral("File Not Found"));
        return;
    }
    const textfile::ReadResult read = study::readStudyBytes(path);
    if (!read.ok) {
        prompts().message(this, read.error);
        return;
    }
    const ReplyJudgement judged = studydata::studyFileReply(read.bytes, ticker);
    if (judged.kind != ReplyJudgement::Kind::Study) {
        prompts().message(this, judged.message);
        return;
    }
    if (!mayReplaceStudy())
        return;
    keepLinksOfSameStudy(ticker);
    const QString study = QStringLiteral("the study file of ") + text::shownInLine(ticker);
    QString told;
    const QString text = withKeptPrice(judged, study, told);
    // As when the file is opened: the window holds that file's study, unchanged.
    m_document.setFile(path, study::contentDigest(read.bytes));
    clearStudyFields();
    loadStudyText(text);
    tellNotTaken(judged, study, told);
}

void ssWindow::HttpStockData_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                          const QByteArray &content)
{
    stopWheelUnlessAwaited();
    const ReplyJudgement judged = studydata::studyWindowReply(status, content, m_fetchTicker);
    if (judged.kind == ReplyJudgement::Kind::Status) {
        HttpStockData_Failed(RequestFailure::ofStatus(url, status));
        return;
    }
    if (judged.kind != ReplyJudgement::Kind::Study) {
        prompts().message(this, judged.message);
        return;
    }
    if (!mayReplaceStudy())
        return;
    keepLinksOfSameStudy(m_fetchTicker);
    const QString study = QStringLiteral("the data service's study of ") + text::shownInLine(m_fetchTicker);
    QString told;
    const QString text = withKeptPrice(judged, study, told);
    clearStudyFields();
    loadStudyText(text);
    // The fetched study is not the one any file or row holds until it is saved.
    m_document.setModified(true);
    setWindowTitle(u'*' + text::shownInLine(m_companyPage->fieldText(CompanyDataPageView::Field::CompanyName)));
    // The fetched study's current quote and company page; their replies fill only what nobody
    // changed meanwhile, and another study loaded before they come drops them. The study has
    // come, so a quote that does not come says nothing.
    UpdateQuote();
    requestCompanyPage(OnFailure::Quiet, true);
    // Told once the requests are out, as free data tells what it did not take.
    tellNotTaken(judged, study, told);
}

void ssWindow::tellNotTaken(const ReplyJudgement &judged, const QString &study, const QString &priceTold)
{
    if (!priceTold.isEmpty())
        prompts().message(this, priceTold);
    if (!judged.refusedFigures.isEmpty())
        prompts().message(this, studydata::refusedFigures(study, judged.refusedFigures,
                                                          QStringLiteral("the study leaves them empty")));
}

QString ssWindow::withKeptPrice(const ReplyJudgement &judged, const QString &study, QString &told) const
{
    if (judged.refusedPrice.isEmpty())
        return judged.text;
    const QString &had = m_document.line(study::line::CurrentPrice);
    const bool sameCompany = !m_document.stockRowId().isEmpty() || !m_document.file().isEmpty();
    if (!sameCompany || had.trimmed().isEmpty()) {
        told = studydata::refusedPrice(study, judged.refusedPrice, QStringLiteral("the study has no price"));
        return judged.text;
    }
    told = studydata::refusedPrice(study, judged.refusedPrice, QStringLiteral("the study keeps the price it had"));
    study::StudyLines lines;
    study::splitText(judged.text, lines);
    lines[study::line::CurrentPrice] = had;
    return study::serialise(lines);
}

void ssWindow::HttpStockData_Failed(const RequestFailure &failure)
{
    stopWheelUnlessAwaited();
    tellRequestFailed(this, nullptr, QStringLiteral("The study could not be fetched"), failure,
                      QStringLiteral("The open study was not changed."));
}

bool ssWindow::mayReplaceStudy()
{
    commitEditing();
    if (!m_document.isModified())
        return true;
    // A new window given nothing but the ticker to fetch has nothing to lose.
    if (!m_studyShown) {
        bool onlyTicker = true;
        for (int n = 1; n <= study::kLastElement && onlyTicker; ++n)
            onlyTicker = n == study::line::TickerSymbol || m_document.line(n) == m_newStudyLines[n];
        if (onlyTicker)
            return true;
    }
    return AskToSaveChanges();
}

void ssWindow::keepLinksOfSameStudy(const QString &ticker)
{
    // A later save stores the fetched study where the replaced one would have gone, but only when
    // that is the same company's: another company's study must not overwrite a row or a file.
    if (m_document.stockRowId().isEmpty() || !m_rowHeld || m_rowHeld->ticker.compare(ticker, Qt::CaseInsensitive) != 0)
        unlinkLibraryRow();
    if (QFileInfo(m_document.file()).completeBaseName().compare(ticker, Qt::CaseInsensitive) != 0)
        m_document.setFile({});
}
