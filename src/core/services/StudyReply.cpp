#include "services/StudyReply.h"

#include "services/PageText.h"
#include "study/StudyText.h"
#include "text/NameList.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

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

// The reply as a whole study of `ticker` whose price, if it has one, is a number (one of 0 or below
// is left out, as no price, and kept in `refusedPrice`); otherwise what the reply is instead, to
// follow "is": "a study of ZZZQ, not of QQB", or "not a study file".
struct StudyCheck {
    std::optional<QString> text; // each line ended by CR+LF
    QString what;
    QString refusedPrice;
    QList<study::NoFigure> refusedFigures;
};

ReplyJudgement study(const StudyCheck &check)
{
    ReplyJudgement j;
    j.kind = ReplyJudgement::Kind::Study;
    j.text = *check.text;
    j.refusedPrice = check.refusedPrice;
    j.refusedFigures = check.refusedFigures;
    return j;
}

ReplyJudgement notAStudy(const QString &message, const QString &what)
{
    ReplyJudgement j;
    j.message = message;
    j.what = what;
    return j;
}

ReplyJudgement errorStatus()
{
    ReplyJudgement j;
    j.kind = ReplyJudgement::Kind::Status;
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

// A ticker named in a reply is shown only when it looks like one: a long or blank line is no name.
constexpr qsizetype kLongestShownTicker = 20;

StudyCheck checkStudy(const QByteArray &content, const QString &ticker)
{
    StudyCheck check;
    check.what = QStringLiteral("not a study file");
    study::StudyFileText checked = study::studyFileText(content, ticker, study::Taker::Library);
    if (!checked.ok)
        return check;
    // The price line of no finite number, emptied as any such figure, refuses the study as words there do.
    bool priceNoNumber = false;
    for (study::NoFigure &figure : checked.noFigures) {
        if (figure.line == study::line::CurrentPrice)
            priceNoNumber = true;
        else
            check.refusedFigures.append(std::move(figure));
    }
    study::LineViews lines;
    study::splitViews(checked.text, lines);
    const QStringView named = lines[study::line::TickerSymbol];
    if (ticker.isEmpty() || named.compare(ticker, Qt::CaseInsensitive) != 0) {
        const QStringView shown = named.trimmed();
        check.what = !shown.isEmpty() && shown.size() <= kLongestShownTicker
                         ? QStringLiteral("a study of %1, not of %2").arg(shown, ticker)
                         : QStringLiteral("a study of another stock, not of %1").arg(ticker);
        return check;
    }
    // The library lists a stored study's price as its text: words there would show as a price.
    const QStringView price = lines[study::line::CurrentPrice];
    const std::optional<QString> number = text::typedNumberText(price, u'.');
    if (priceNoNumber || (!price.trimmed().isEmpty() && !number)) {
        check.what = QStringLiteral("a study whose price is not a number");
        return check;
    }
    // A price of 0 or below is none.
    if (number && !(text::toNumber(*number) > 0)) {
        check.refusedPrice = price.trimmed().toString();
        lines[study::line::CurrentPrice] = QStringView();
    }
    check.text = study::serialise(lines);
    return check;
}

template <size_t N>
std::optional<ReplyJudgement> refusalIn(const QString &page, const QString &ticker, const Refusal (&refusals)[N])
{
    // The refusals are short pages; a whole study, whatever else is wrong with it, says nothing of them.
    if (study::isWholeStudyText(page))
        return std::nullopt;
    for (const Refusal &r : refusals) {
        if (page.contains(QLatin1String(r.phrase), Qt::CaseInsensitive))
            return refusal(QString::fromLatin1(r.message), false);
    }
    if (page.contains(QLatin1String("not found"), Qt::CaseInsensitive))
        return refusal(QStringLiteral("Ticker Symbol %1 Not Found").arg(ticker), true);
    return std::nullopt;
}

template <size_t N>
ReplyJudgement fetchReply(int status, const QByteArray &content, const QString &ticker, const Refusal (&refusals)[N])
{
    const StudyCheck check = checkStudy(content, ticker);
    if (status == kStatusOk && check.text)
        return study(check);
    if (auto refused = refusalIn(study::decodeText(content), ticker, refusals))
        return *refused;
    if (status != kStatusOk)
        return errorStatus();
    const QString what = check.text ? QStringLiteral("not a study file") : check.what;
    return notAStudy(QStringLiteral("The data service's reply for %1 is %2. Nothing was changed.").arg(ticker, what),
                     what);
}

} // namespace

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
    const StudyCheck check = checkStudy(content, ticker);
    if (status == kStatusOk && check.text)
        return study(check);
    const auto stopped = [&](const QString &why) {
        return QStringLiteral("Update Data stopped at %1: %2. The studies before it were updated; %1 and those after "
                              "it are unchanged.")
            .arg(ticker, why);
    };
    if (const auto refused = refusalIn(study::decodeText(content), ticker, kLibraryRefusals))
        return notAStudy(
            stopped(QStringLiteral("the data service refused it")) + QStringLiteral("\n\n") + refused->message, {});
    if (status != kStatusOk)
        return errorStatus();
    const QString what = check.text ? QStringLiteral("not a study file") : check.what;
    return notAStudy(stopped(QStringLiteral("the data service's reply is ") + what), what);
}

ReplyJudgement studyFileReply(const QByteArray &content, const QString &ticker)
{
    const StudyCheck check = checkStudy(content, ticker);
    if (check.text)
        return study(check);
    return notAStudy(QStringLiteral("The study file for %1 is %2. Nothing was changed.").arg(ticker, check.what),
                     check.what);
}

QString refusedPrice(const QString &study, const QString &price, const QString &held)
{
    return QStringLiteral("The price of %1 (\"%2\") is not a number above 0, so it was not taken and %3.")
        .arg(study, text::shownInLine(price, text::kShownInMessage), held);
}

QString refusedPrices(const QStringList &named, const QString &held)
{
    return QStringLiteral("These prices of the studies fetched are not numbers above 0, so they were not taken and "
                          "%1: %2.")
        .arg(held, text::cappedList(named));
}

QString namedPrice(const QString &ticker, const QString &price)
{
    return QStringLiteral("%1 (\"%2\")")
        .arg(text::shownInLine(ticker, text::kShownInMessage), text::shownInLine(price, text::kShownInMessage));
}

QString namedFigure(const study::NoFigure &figure, const QString &ticker)
{
    const QString held = text::shownInLine(figure.text, text::kShownInMessage);
    if (ticker.isEmpty())
        return QStringLiteral("%1 (\"%2\")").arg(figure.name, held);
    return QStringLiteral("%1 of %2 (\"%3\")").arg(figure.name, text::shownInLine(ticker, text::kShownInMessage), held);
}

QString refusedFigures(const QString &study, const QList<study::NoFigure> &figures, const QString &held)
{
    QStringList named;
    named.reserve(figures.size());
    for (const study::NoFigure &figure : figures)
        named.append(namedFigure(figure));
    return pagetext::refusedFigures(study, named, held);
}

} // namespace studydata
