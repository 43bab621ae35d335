#pragma once

#include <QMetaType>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

// Why a request came to nothing, in terms a user can read.
struct RequestFailure {
    enum class Kind {
        Network,         // `error` says what the connection did
        TimedOut,        // the whole request took too long, or the server fell silent
        TooLarge,        // the reply passed its size limit
        Incomplete,      // the body ended before its Content-Length
        RedirectRefused, // a redirect to another scheme, or from HTTPS to HTTP
        Status,          // the server answered with `status`, not 200
        NoValue,         // a 200 reply holding none of the values asked for
    };

    Kind kind = Kind::Network;
    QUrl url; // as requested: may hold a login, so it is never shown as it is
    QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
    int status = 0;

    static RequestFailure ofStatus(const QUrl &url, int status);
    static RequestFailure withoutValue(const QUrl &url);

    // "timed out", "connection refused", "reply too large", "HTTP 500"...
    QString reason() const;
    // The URL as `requests::shownUrl` gives it.
    QString shownUrl() const;
};

Q_DECLARE_METATYPE(RequestFailure)

namespace requests {

// A URL safe to show or log: no user name or password, no fragment, and each query value
// replaced by "..." (the keys stay, so the form of the request can still be told).
QString shownUrl(const QUrl &url);

// Whether a request to `from` may follow a redirect to `to`: only to http or https, and never
// from https down to http.
bool redirectAllowed(const QUrl &from, const QUrl &to);

// The message for a failed request: "<what>: <reason>.", then `consequence` on its own line,
// then the safe URL.
QString failureMessage(const QString &what, const RequestFailure &failure, const QString &consequence);

} // namespace requests
