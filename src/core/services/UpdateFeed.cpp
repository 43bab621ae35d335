/*
 * Holds the decisions and wording of the update check, without any network access or state of its
 * own. parseFeed picks the fields out of the feed with tagValue, isCurrent compares its version
 * with the running one, and downloadAddress decides whether the address may be used. notAnArchive
 * then judges what came back, and downloadFileName and freePath settle where it can be saved. The
 * functions that explain a failure return fragments without a capital or full stop, which
 * communicationError and downloadError build into whole sentences.
 */
#include "services/UpdateFeed.h"

#include "app/Paths.h"
#include "services/Endpoints.h"
#include "text/NumberText.h"

#include <QFileInfo>
#include <QStringList>

namespace updates {

namespace {

// The number a version field begins with; digits past what a version can need are ignored, so
// no field overflows.
qint64 leadingNumber(const QString &field)
{
    qint64 value = 0;
    // Reading stops at the first character that is not a digit: "3b" gives 3, while "b3" and an
    // empty field give 0. Fifteen digits stay far below the limit of qint64.
    for (qsizetype i = 0; i < field.size() && i < 15 && field[i].isDigit(); ++i)
        value = value * 10 + field[i].digitValue();
    return value;
}

// A reason ends its sentence with a full stop, unless it ends one of its own, as a question does.
QString sentenceEnd(const QString &reason)
{
    return reason.endsWith(u'?') || reason.endsWith(u'!') || reason.endsWith(u'.') ? reason : reason + u'.';
}

} // namespace

bool Feed::isFree() const
{
    // Any other text, an empty one included, counts as a paid upgrade.
    return free.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

// Finds the first such tag, in any letter case, and returns the raw text up to its closing tag,
// neither trimmed nor unescaped. "<Free></Free>" gives an empty text, whereas a missing opening or
// closing tag gives nullopt. A tag written with attributes is not matched.
std::optional<QString> tagValue(const QString &page, const QString &name)
{
    const QString start = u'<' + name + u'>';
    const QString end = QStringLiteral("</") + name + u'>';
    const qsizetype from = page.indexOf(start, 0, Qt::CaseInsensitive);
    if (from < 0)
        return std::nullopt;
    const qsizetype valueStart = from + start.size();
    const qsizetype to = page.indexOf(end, valueStart, Qt::CaseInsensitive);
    if (to < 0)
        return std::nullopt;
    return page.mid(valueStart, to - valueStart);
}

// All four tags have to be there, but only the version must hold some text. An empty address
// passes here and is turned down later by downloadAddress.
std::optional<Feed> parseFeed(const QByteArray &body)
{
    const QString page = QString::fromUtf8(body);
    const auto version = tagValue(page, QStringLiteral("CurrentVersion"));
    const auto description = tagValue(page, QStringLiteral("Description"));
    const auto free = tagValue(page, QStringLiteral("Free"));
    const auto url = tagValue(page, QStringLiteral("DownloadURLOSX"));
    // A feed that names no version has nothing to offer.
    if (!version || version->trimmed().isEmpty() || !description || !free || !url)
        return std::nullopt;
    return Feed{*version, *description, *free, *url};
}

// Tests for equality, not for order: a feed that is behind the running version gives false as
// well. Missing fields count as 0, so "5.1" matches 5.1.0, and fields after the third are not
// looked at.
bool isCurrent(const QString &version, int major, int minor, int patch)
{
    const QStringList fields = version.split(u'.');
    const qint64 running[] = {major, minor, patch};
    for (qsizetype i = 0; i < 3; ++i) {
        if ((i < fields.size() ? leadingNumber(fields[i]) : 0) != running[i])
            return false;
    }
    return true;
}

QString offerText(const QString &version, const QString &runningVersion, bool free)
{
    QString text = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                   QStringLiteral("(You are using version ") + runningVersion + QStringLiteral(".) ");
    if (free)
        return text + QStringLiteral("This is a free upgrade. Would you like to automatically download this update?");
    return text + QStringLiteral("This is a paid upgrade. Would you like to automatically download the trial version?");
}

QString failureReason(const RequestFailure &failure)
{
    using Kind = RequestFailure::Kind;
    switch (failure.kind) {
    case Kind::TimedOut:
        return QStringLiteral("the site did not answer in time");
    case Kind::TooLarge:
        return QStringLiteral("its reply was far larger than expected");
    case Kind::Incomplete:
        return QStringLiteral("the connection ended before the whole reply came");
    case Kind::RedirectRefused:
        return QStringLiteral("the site sent the request on to an address that is not followed");
    case Kind::Status:
        // Whole-number division picks out the class of the status: 302 / 100 is 3.
        if (failure.status / 100 == 3)
            return QStringLiteral("the site sent the request on elsewhere (status %1)").arg(failure.status);
        return QStringLiteral("the site answered with an error (status %1)").arg(failure.status);
    case Kind::NoValue:
        return QStringLiteral("its reply held nothing that could be used");
    // Only a network failure goes on to the second switch, where Qt's error code chooses the
    // wording; the other kinds have returned by then.
    case Kind::Network:
        break;
    }
    switch (failure.error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the site refused the connection");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the site closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the site was not found; is the computer online?");
    case QNetworkReply::TimeoutError:
    // Qt gives this code to an aborted reply, and its transfer timeout works by aborting, hence
    // the same wording as a timeout.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("the site did not answer in time");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("no secure connection could be made to the site");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("there is no network connection");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("the site sent the request on too many times");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("the site sent the request on to an address that is not followed");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("the proxy server failed");
    default:
        return QStringLiteral("the connection failed");
    }
}

QString notAFeedReason()
{
    return QStringLiteral("its reply held no update information");
}

QString communicationError(const QString &reason)
{
    // A reason ending in "is the computer online?" keeps its question mark and gets no full stop
    // before the next sentence.
    return QStringLiteral("There was a communication error with the website: ") + sentenceEnd(reason) +
           QStringLiteral(" Please try again later.");
}

QString downloadError(const QString &reason)
{
    return QStringLiteral("The update could not be downloaded: ") + sentenceEnd(reason) +
           QStringLiteral("\n\nNothing was saved.");
}

// Returns the reason to turn the body down, or nullopt when it may be kept.
std::optional<QString> notAnArchive(const QByteArray &contentType, const QByteArray &body)
{
    // Parameters are cut off first, so "text/html; charset=utf-8" is still recognised. A missing
    // type gives an empty text and leaves the decision to the bytes below.
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type == "text/html" || type == "application/xhtml+xml")
        return QStringLiteral("the site sent a web page instead of the update");
    // These four bytes open a ZIP archive that has at least one entry; an empty archive begins
    // differently and is refused.
    if (!body.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return QStringLiteral("the site sent something that is not the update archive");
    return std::nullopt;
}

qint64 kilobytes(qint64 bytes)
{
    // Rounds down: 1023 bytes give 0 and 2500000 give 2441.
    return bytes / 1024;
}

QString progressText(qint64 received)
{
    return QStringLiteral("Downloading: ") + text::format(double(kilobytes(received)), u"###,###") +
           QStringLiteral("KB downloaded...");
}

// Exactly one of the two results is filled, the URL or the reason. HTTPS is accepted from any
// host; plain HTTP only from the hosts of the two endpoints below, compared whole, so that a
// subdomain does not match.
DownloadAddress downloadAddress(const QString &text)
{
    QUrl url(text.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {{}, QStringLiteral("its address is not a web address")};
    if (scheme == QLatin1String("https"))
        return {url, {}};
    for (const endpoints::Service service : {endpoints::Service::Downloads, endpoints::Service::UpdateFeed}) {
        const endpoints::Endpoint &maker = endpoints::endpoint(service);
        if (url.host().compare(maker.host, Qt::CaseInsensitive) != 0)
            continue;
        if (maker.https) {
            url.setScheme(QStringLiteral("https"));
            url.setPort(-1);
            return {url, {}};
        }
        // Both sides read a port left out as 80, so an address with ":80" and one without match
        // alike. On a mismatch the loop goes on, since the other endpoint may have the same host
        // with another port.
        if (url.port(80) == (maker.port < 0 ? 80 : maker.port))
            return {url, {}};
    }
    return {{}, QStringLiteral("its address does not use a secure connection (HTTPS)")};
}

QUrl downloadUrl(const QString &text)
{
    // The reason is dropped here; a refused address is an empty QUrl.
    return downloadAddress(text).url;
}

QString downloadFileName(const QUrl &url)
{
    // A hidden file (and "." or "..") would not be found by the user.
    const QString name = url.fileName(QUrl::FullyDecoded);
    // An address that ends in "/" has no file name and takes the fixed name too.
    if (name.trimmed().isEmpty() || name.startsWith(u'.'))
        return QStringLiteral("Merivane update");
    return paths::fileNameComponent(name);
}

// When "Tool.zip" is taken, "Tool 2.zip" is tried, then "Tool 3.zip". Only the last suffix is
// split off, so "App-5.1.zip" becomes "App-5.1 2.zip".
QString freePath(const QString &folder, const QString &name)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = folder + u'/' + info.completeBaseName();
    QString path = folder + u'/' + name;
    // exists follows links and says false for one whose target is gone. The link test keeps such a
    // name from counting as free, as writing to it would go to the link's target.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = stem + u' ' + QString::number(n) + suffix;
    return path;
}

QString versionLabel(int major, int minor, int patch)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(patch);
}

} // namespace updates
