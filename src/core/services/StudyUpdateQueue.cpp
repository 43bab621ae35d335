/*
 * Runs a batch update as a chain of event-loop steps. next reads the row of the study at m_next
 * into m_read and then sends a request or reads a file; a web reply arrives later in received, a
 * file is judged on the spot, and both meet in write. write merges and stores the text, moves
 * m_next on and queues next again. Whatever ends the batch passes through finish, which emits the
 * m_end filled in along the way. m_next and m_read describe the study in hand, so m_next may move
 * only when that study is dealt with.
 */
#include "services/StudyUpdateQueue.h"

#include "app/TextFile.h"
#include "services/StudyReply.h"
#include "services/StudyRequest.h"
#include "study/ServiceLines.h"
#include "study/StudyText.h"

#include <QFileInfo>

namespace studydata {

namespace {

// The two-argument arg fills all places in one pass, so a "%1" inside the reason stays as text.
QString stoppedAt(const QString &ticker, const QString &why)
{
    return QStringLiteral("Update Data stopped at %1: %2. The studies before it were updated; %1 and those after "
                          "it are unchanged.")
        .arg(ticker, why);
}

} // namespace

// The settings are kept by reference and have to outlive the queue. The channel is connected once,
// and the same two handlers serve every batch.
StudyUpdateQueue::StudyUpdateQueue(const QSqlDatabase &db, const AppSettings &settings, QNetworkAccessManager *network,
                                   QObject *parent)
    : QObject(parent), m_db(db), m_settings(settings), m_channel(network)
{
    connect(&m_channel, &HttpChannel::pageReceived, this,
            [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
                received(url, status, content);
            });
    connect(&m_channel, &HttpChannel::requestFailed, this, [this](const RequestFailure &failure) {
        // Stored before stop, because stop ends by emitting m_end.
        m_end.failure = failure;
        stop({});
    });
}

void StudyUpdateQueue::start(const QVector<QueuedStudy> &studies)
{
    m_studies = studies;
    m_next = 0;
    m_end = {};
    m_rows.emplace(m_db);
    m_running = true;
    // An empty list takes this way too: next finds 0 >= 0 and reports Done, so finished is not
    // emitted before start has returned.
    nextLater();
}

void StudyUpdateQueue::cancel()
{
    // Without a batch running no finished is emitted, so a second cancel does not report a second
    // end.
    if (!m_running)
        return;
    m_channel.abort();
    finish(BatchEnd::Kind::Cancelled);
}

// Each study begins from the event loop, never from inside the last one's handling: the stack
// stays flat however long the batch, and a Cancel clicked in between is heard.
void StudyUpdateQueue::nextLater()
{
    QMetaObject::invokeMethod(this, &StudyUpdateQueue::next, Qt::QueuedConnection);
}

void StudyUpdateQueue::next()
{
    // A call queued before a cancel still arrives after it. By then m_rows is empty and must not
    // be used.
    if (!m_running)
        return;
    if (m_next >= m_studies.size()) {
        finish(BatchEnd::Kind::Done);
        return;
    }
    const QueuedStudy &study = m_studies[m_next];
    emit begun(int(m_next) + 1, study.ticker);
    const std::optional<library::StoredStudy> read = m_rows->read(study.stockId);
    // A row that has gone, or that now holds another ticker's study, is not this study any more.
    if (!read || read->ticker.trimmed().compare(study.ticker.trimmed(), Qt::CaseInsensitive) != 0) {
        m_end.skipped.append(study.ticker);
        ++m_next;
        nextLater();
        return;
    }
    // Kept until the reply comes: write merges into this text and hands it over as what the row is
    // expected to hold still.
    m_read = *read;
    const StudyRequest request = studyRequest(m_settings, Caller::BatchUpdate, study.ticker, serviceEndpoints());
    switch (request.kind) {
    case StudyRequest::Kind::None:
        // None depends on the settings and the endpoint, not on the ticker, so the studies after
        // this one would fare no better.
        finish(BatchEnd::Kind::NoService);
        return;
    case StudyRequest::Kind::Http:
        // The turn stays open after this return; received or the requestFailed handler takes it
        // up, with m_next unmoved.
        m_channel.send(request.url, RequestLimits::studyText(), request.headers);
        return;
    case StudyRequest::Kind::File: {
        if (request.filePath.isEmpty() || !QFileInfo(request.filePath).isFile()) {
            stop(QStringLiteral("the study folder holds no study file for it"));
            return;
        }
        const textfile::ReadResult file = study::readStudyBytes(request.filePath);
        if (!file.ok) {
            stop(QStringLiteral("its file in the study folder could not be read"), file.error);
            return;
        }
        const ReplyJudgement judged = studyFileReply(file.bytes, study.ticker);
        if (judged.kind != ReplyJudgement::Kind::Study) {
            stop(QStringLiteral("its file in the study folder is ") + judged.what);
            return;
        }
        write(judged);
        return;
    }
    }
}

void StudyUpdateQueue::received(const QUrl &url, int status, const QByteArray &content)
{
    const QString &ticker = m_studies[m_next].ticker;
    const ReplyJudgement judged = batchReply(status, content, ticker);
    if (judged.kind == ReplyJudgement::Kind::Status) {
        m_end.failure = RequestFailure::ofStatus(url, status);
        stop({});
        return;
    }
    // The judgement brings its own complete message, so finish is called directly; stop would put
    // stoppedAt's sentence around it.
    if (judged.kind != ReplyJudgement::Kind::Study) {
        m_end.ticker = ticker;
        m_end.message = judged.message;
        finish(BatchEnd::Kind::Stopped);
        return;
    }
    write(judged);
}

void StudyUpdateQueue::write(const ReplyJudgement &fresh)
{
    const QueuedStudy &study = m_studies[m_next];
    // A fetched price that is none leaves the study the price it had.
    const bool priceRefused = !fresh.refusedPrice.isEmpty();
    const QString merged = study::mergeServiceText(m_read.ssg, fresh.text, priceRefused);
    // Read from the merged text, so that the date given to the row and to studyUpdated agrees with
    // the study stored.
    const QString dataDate = study::crLfLine(merged, study::line::DataDate).toString();
    const library::SaveResult result = m_rows->write(study.stockId, m_read, merged, dataDate);
    switch (result.outcome) {
    case library::SaveOutcome::Updated:
        ++m_end.updated;
        if (priceRefused)
            m_end.refusedPrices.append(namedPrice(study.ticker, fresh.refusedPrice));
        // Only a line the update takes is left empty, and named; of the others the study keeps its own.
        for (const study::NoFigure &figure : fresh.refusedFigures) {
            if (study::isServiceLine(figure.line))
                m_end.refusedFigures.append(namedFigure(figure, study.ticker));
        }
        emit studyUpdated(study.stockId, dataDate);
        break;
    // A skipped row does not end the batch: break leads to the step to the next study, while the
    // cases that end it return before that.
    case library::SaveOutcome::RowMissing:
    case library::SaveOutcome::RowChanged:
        m_end.skipped.append(study.ticker);
        break;
    case library::SaveOutcome::TooLarge:
        stop(QStringLiteral("with the service's lines its study would be too large to store"),
             QStringLiteral("It ") + study::tooLarge(result.bytes));
        return;
    case library::SaveOutcome::Inserted:
    case library::SaveOutcome::Failed:
        // stop would report the kind Stopped, so the end is filled in by hand here.
        m_end.ticker = study.ticker;
        m_end.error = result.error;
        m_end.message = stoppedAt(study.ticker, QStringLiteral("the library could not store its study"));
        finish(BatchEnd::Kind::DatabaseError);
        return;
    }
    ++m_next;
    nextLater();
}

// A failed request leaves `why` empty: the failure says it.
void StudyUpdateQueue::stop(const QString &why, const QString &detail)
{
    m_end.ticker = m_studies[m_next].ticker;
    m_end.message = why.isEmpty() ? QString() : stoppedAt(m_end.ticker, why);
    if (!detail.isEmpty())
        m_end.message += QStringLiteral("\n\n") + detail;
    finish(BatchEnd::Kind::Stopped);
}

void StudyUpdateQueue::finish(BatchEnd::Kind kind)
{
    // Cleared before the signal, so a slot of finished already sees running() as false.
    m_running = false;
    m_rows.reset();
    m_end.kind = kind;
    emit finished(m_end);
}

} // namespace studydata
