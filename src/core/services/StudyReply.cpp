#include "services/StudyReply.h"

#include "study/StudyText.h"

namespace studydata {

namespace {

constexpr int kStatusOk = 200;

struct Refusal {
    const char *phrase;
    const char *message;
};

// In the order in which they are looked for: a reply holding two of them gets the first one's
// message only.
constexpr Refusal kLibraryRefusals[] = {
    {"Email Not In Database", "NAIC Username not found\nCheck preferences settings"},
    {"Member is not authorized for OPS", "NAIC Member is not authorized for OPS"},
    {"Password Does Not Match", "NAIC password does not match username\nCheck preferences settings"},
    {kNotSubscriber, "RorivOdaviru username or password is not valid\nCheck preferences settings"},
};

constexpr Refusal kStudyWindowRefusals[] = {
    {"Email Not In Database", "Better Investing Username not found\nCheck preferences settings"},
    {"Password Does Not Match", "Better Investing password does not match username\nCheck preferences settings"},
    {kNotSubscriber, "RorivOdaviru username or password is not valid\nCheck preferences settings"},
};

ReplyJudgement study(const QString &text)
{
    ReplyJudgement j;
    j.kind = ReplyJudgement::Kind::Study;
    j.text = text;
    return j;
}

ReplyJudgement notAStudy(const QString &message)
{
    ReplyJudgement j;
    j.message = message;
    return j;
}

ReplyJudgement refusal(const QString &message, bool tickerNotFound)
{
    ReplyJudgement j;
    j.kind = ReplyJudgement::Kind::Refusal;
    j.message = message;
    j.tickerNotFound = tickerNotFound;
    return j;
}

template <size_t N>
ReplyJudgement fetchReply(int status, const QByteArray &content, const QString &ticker, const Refusal (&refusals)[N])
{
    if (status == kStatusOk) {
        if (const auto text = plausibleStudy(content, ticker))
            return study(*text);
    }
    const QString page = study::decodeText(content);
    const ReplyJudgement other = notAStudy(
        QStringLiteral("The data service's reply for %1 is not a study file. Nothing was changed.").arg(ticker));
    // The refusals are short pages; a whole study that is not the one asked for says nothing of them.
    if (study::isWholeStudyText(page))
        return other;
    for (const Refusal &r : refusals) {
        if (page.contains(QLatin1String(r.phrase), Qt::CaseInsensitive))
            return refusal(QString::fromLatin1(r.message), false);
    }
    if (page.contains(QLatin1String("not found"), Qt::CaseInsensitive))
        return refusal(QStringLiteral("Ticker Symbol %1 Not Found").arg(ticker), true);
    return other;
}

} // namespace

std::optional<QString> plausibleStudy(const QByteArray &content, const QString &ticker)
{
    const study::StudyFileText checked = study::studyFileText(content, ticker, study::Taker::Library);
    if (!checked.ok)
        return std::nullopt;
    study::LineViews lines;
    study::splitViews(checked.text, lines);
    if (ticker.isEmpty() || lines[study::line::TickerSymbol].compare(ticker, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return study::serialise(lines);
}

ReplyJudgement libraryFetchReply(int status, const QByteArray &content, const QString &ticker)
{
    return fetchReply(status, content, ticker, kLibraryRefusals);
}

ReplyJudgement studyWindowReply(int status, const QByteArray &content, const QString &ticker)
{
    return fetchReply(status, content, ticker, kStudyWindowRefusals);
}

ReplyJudgement batchReply(int status, const QByteArray &content, const QString &ticker)
{
    if (status == kStatusOk) {
        if (const auto text = plausibleStudy(content, ticker))
            return study(*text);
    }
    return notAStudy(QStringLiteral("Update Data stopped at %1: the data service's reply is not a study file. "
                                    "The studies before it were updated; %1 and those after it are unchanged.")
                         .arg(ticker));
}

ReplyJudgement studyFileReply(const QByteArray &content, const QString &ticker)
{
    if (const auto text = plausibleStudy(content, ticker))
        return study(*text);
    return notAStudy(QStringLiteral("The study file for %1 is not a study file. Nothing was changed.").arg(ticker));
}

} // namespace studydata
