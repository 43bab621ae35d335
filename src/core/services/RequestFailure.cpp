/*
 * Turns a request that came to nothing into text for the user, and decides which redirects may be
 * followed. The two factories cover replies that did arrive but were of no use. The wording
 * depends on the kind first, and only Network goes on to the connection error. The full message
 * joins that wording with a URL stripped of its login, fragment and query values.
 */
#include "services/RequestFailure.h"

#include <QStringList>

RequestFailure RequestFailure::ofStatus(const QUrl &url, int status)
{
    RequestFailure failure;
    failure.kind = Kind::Status;
    failure.url = url;
    // The default is UnknownNetworkError, which would be wrong here, since the server did answer.
    failure.error = QNetworkReply::NoError;
    failure.status = status;
    return failure;
}

RequestFailure RequestFailure::withoutValue(const QUrl &url)
{
    RequestFailure failure;
    failure.kind = Kind::NoValue;
    failure.url = url;
    failure.error = QNetworkReply::NoError;
    failure.status = 200;
    return failure;
}

QString RequestFailure::reason() const
{
    switch (kind) {
    case Kind::TimedOut:
        return QStringLiteral("timed out");
    case Kind::TooLarge:
        return QStringLiteral("reply too large");
    case Kind::Incomplete:
        return QStringLiteral("incomplete reply");
    case Kind::RedirectRefused:
        return QStringLiteral("redirect refused");
    case Kind::Status:
        return QStringLiteral("HTTP %1").arg(status);
    case Kind::NoValue:
        return QStringLiteral("no usable value in the reply");
    case Kind::Network:
        // Leaves the first switch, so that the connection error below picks the words.
        break;
    }
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed by the server");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("server not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the only cancel that is reported is a time-out
        return QStringLiteral("timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("no network connection");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("too many redirects");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("redirect refused");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("proxy failed");
    default:
        return QStringLiteral("network error");
    }
}

QString RequestFailure::shownUrl() const
{
    return requests::shownUrl(url);
}

namespace requests {

QString shownUrl(const QUrl &url)
{
    QString shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    // True for a bare "?" too, which then stays at the end of the shown URL.
    if (!url.hasQuery())
        return shown;
    QStringList pieces;
    // In the encoded form a "&" inside a value is still "%26", so it does not split that value.
    for (const QString &piece : url.query(QUrl::FullyEncoded).split(u'&')) {
        const qsizetype equals = piece.indexOf(u'=');
        // Cuts at the first "=", so later ones go with the value; a piece without one stays whole:
        // "s=KO&r" becomes "s=...&r".
        pieces.append(equals < 0 ? piece : piece.left(equals) + QStringLiteral("=..."));
    }
    return shown + u'?' + pieces.join(u'&');
}

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    // A relative target has an empty scheme and is refused, so `to` must be resolved before the
    // call.
    const QString scheme = to.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && from.scheme().toLower() != QLatin1String("https");
}

QString failureMessage(const QString &what, const RequestFailure &failure, const QString &consequence)
{
    // A time-out with `what` "Quotes" starts "Quotes: timed out."; a blank line always precedes
    // the URL.
    QString text = what + QStringLiteral(": ") + failure.reason() + u'.';
    if (!consequence.isEmpty())
        text += u'\n' + consequence;
    return text + QStringLiteral("\n\n") + failure.shownUrl();
}

} // namespace requests
