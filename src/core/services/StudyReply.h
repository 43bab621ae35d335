#pragma once

#include "study/StudyText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a study-data service's reply, or a study folder's file, is to the caller that asked.
namespace studydata {

// Looked for, without regard to case, in a reply that is no study: the RorivOdaviru feed's
// sentence for an account that does not subscribe names its web domain.
inline constexpr const char *kNotSubscriber = "not a subscriber to RorivOdaviru.com";

struct ReplyJudgement {
    enum class Kind {
        Study,     // text holds the study
        Refusal,   // the service refused; message says why
        NotAStudy, // anything else; message names the ticker, and nothing changes
        Status,    // an error status and no refusal: the caller tells the status, and nothing changes
    };
    Kind kind = Kind::NotAStudy;
    QString text;                // Study: its 537 lines, each ended by CR+LF
    QString message;             // Refusal and NotAStudy: what the user is told
    QString what;                // NotAStudy: what the reply is instead, as "a study of ZZZQ, not of QQB"
    bool tickerNotFound = false; // Refusal: the service does not know the ticker
    // Study: the price line as the reply gave it when that was a number of 0 or below, which is no
    // price: the line is left empty in `text`, for the caller to keep the one it had and say so.
    QString refusedPrice;
    // Study: the figure lines that wrote no finite number ("inf", "1e999"), left empty in `text`.
    QList<study::NoFigure> refusedFigures;
};

// The library window's fetch: a study only with status 200; otherwise its refusal texts in
// their order (the first found decides), else the error status, else not a study.
ReplyJudgement libraryFetchReply(int status, const QByteArray &content, const QString &ticker);

// The study window's fetch: as the library's, with the study window's refusal texts.
ReplyJudgement studyWindowReply(int status, const QByteArray &content, const QString &ticker);

// One study of the batch update: a study, or an error status or not a study, which stops the batch
// there; a refusal of the service says it refused, with the library's refusal text.
ReplyJudgement batchReply(int status, const QByteArray &content, const QString &ticker);

// A file read from the study folder: a study, or not a study.
ReplyJudgement studyFileReply(const QByteArray &content, const QString &ticker);

// What the user is told of a study taken without the price it came with (`refusedPrice`): `study`
// names it ("the data service's study of MSFT"), `held` says what its price line holds now ("the
// study was stored without a price"). As a figure of a page that is no number is told.
QString refusedPrice(const QString &study, const QString &price, const QString &held);
// The same of the studies of a batch, each named with the price it came with ("T02 (\"-4.10\")").
QString refusedPrices(const QStringList &named, const QString &held);
// "T02 (\"-4.10\")": a study and the price not taken, as refusedPrices lists them.
QString namedPrice(const QString &ticker, const QString &price);

// "the EPS of 2016 (\"inf\")", or with `ticker` "the EPS of 2016 of T02 (\"inf\")": a figure not
// taken and the text it held, as the messages list them.
QString namedFigure(const study::NoFigure &figure, const QString &ticker = {});
// What the user is told of the figures of `study` not taken (`refusedFigures`): as the figures of a
// page that are no numbers are told, `held` saying what their lines hold now.
QString refusedFigures(const QString &study, const QList<study::NoFigure> &figures, const QString &held);

} // namespace studydata
