#pragma once

#include "library/StudyRecords.h"
#include "services/HttpChannel.h"
#include "services/RequestFailure.h"
#include "services/StudyReply.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

struct AppSettings;
class QNetworkAccessManager;

namespace studydata {

// One stored study to update: its Stocks row and the ticker its study is asked for.
struct QueuedStudy {
    qint64 stockId = 0;
    QString ticker;
};

// How a batch ended.
struct BatchEnd {
    enum class Kind {
        Done,          // every study was handled
        Cancelled,     // the user stopped it; the study in hand and those after it are untouched
        Stopped,       // a study could not be had: `ticker` stopped it, `message` says why
        DatabaseError, // the library refused `ticker`'s write, rolled back: `error`
        NoService,     // the settings name no service or folder to ask
    };
    Kind kind = Kind::Done;
    QString ticker;
    QString message;
    std::optional<RequestFailure> failure; // Stopped by a request that came to nothing
    QSqlError error;
    int updated = 0;
    // Rows changed or deleted while the batch ran: not written, and the batch went on.
    QStringList skipped;
    // Studies written keeping their own price, the one fetched being no price, each named with it
    // ("T02 (\"-4.10\")").
    QStringList refusedPrices;
    // Figures of the studies written that were not taken, of no finite number, each named with its
    // study and text ("the EPS of 2016 of T02 (\"inf\")"): the lines they came in are left empty.
    QStringList refusedFigures;
};

// The batch update of stored studies: one study at a time, each asked of the service the settings
// name (or read from the study folder), merged into the stored study (the service's lines taken,
// the user's kept) and written in a transaction of its own, only while the row still holds what
// was read when the study's turn began. Everything happens on the event loop: nothing waits.
class StudyUpdateQueue : public QObject {
    Q_OBJECT

public:
    // The settings are read again for each study, as they stand then.
    StudyUpdateQueue(const QSqlDatabase &db, const AppSettings &settings, QNetworkAccessManager *network,
                     QObject *parent = nullptr);

    void start(const QVector<QueuedStudy> &studies);
    // Stops at once: the request in flight is dropped and nothing more is written.
    void cancel();
    bool running() const { return m_running; }
    int total() const { return int(m_studies.size()); }

signals:
    // Study `number` (from 1) of `total()` has begun.
    void begun(int number, const QString &ticker);
    void studyUpdated(qint64 stockId, const QString &dataDate);
    void finished(const studydata::BatchEnd &end);

private:
    void next();
    void nextLater();
    void received(const QUrl &url, int status, const QByteArray &content);
    void write(const ReplyJudgement &fresh);
    void stop(const QString &why, const QString &detail = {});
    void finish(BatchEnd::Kind kind);

    QSqlDatabase m_db;
    std::optional<library::ServiceUpdateRows> m_rows; // while a batch runs
    const AppSettings &m_settings;
    HttpChannel m_channel;
    QVector<QueuedStudy> m_studies;
    qsizetype m_next = 0;
    library::StoredStudy m_read; // the study in hand as its turn found it
    BatchEnd m_end;
    bool m_running = false;
};

} // namespace studydata
