#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct AppSettings;

// The request for one ticker's study: from a study-data service, or a file of the study folder.
namespace studydata {

// Who asks: each caller uses its own forms of the services.
enum class Caller { LibraryFetch, StudyWindowFetch, BatchUpdate };

// Where the services are and what they are sent besides the user's values; filled from the
// endpoints table, or by a test.
struct ServiceEndpoints {
    // Scheme, host and path of each service; a request adds its query, or Vexo's file name.
    QUrl naic;         // the BetterInvesting study-file service
    QUrl rorivOdaviru; // the RorivOdaviru data feed
    QUrl vexo;         // the maker's study data service
    QString keyedKey;  // the NAIC keyed form's key
    QString feedKey;   // the RorivOdaviru form's and the NAIC suffix form's key
    QByteArray userAgent;
};

// The services as the endpoints table in force gives them.
ServiceEndpoints serviceEndpoints();

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct StudyRequest {
    enum class Kind {
        None, // nothing is asked: Free, an unknown service, or one this caller does not use
        Http,
        File, // the study folder; filePath is empty when the folder or the ticker names no file
    };
    Kind kind = Kind::None;
    QUrl url;
    Headers headers;
    QString filePath;
    // The request as the user may see it: no login, password or key.
    QString shown;
};

// The request of a caller for a ticker, as the settings stand now. Every value of a query and
// the ticker in a path are percent-encoded; a point or a colon stays as it is. An endpoint that
// is not a valid URL gives no request.
StudyRequest studyRequest(const AppSettings &settings, Caller caller, const QString &ticker,
                          const ServiceEndpoints &endpoints);

// Whether the preparer's name asks for the NAIC suffix form: it ends in "-QWX", in any case.
bool hasPreparerSuffix(const QString &preparer);

// The check of the service's login before a request.
enum class LoginCheck {
    Complete,
    MissingStop, // show kMissingLogin; nothing is requested
    MissingGoOn, // show kMissingLogin, then request with the empty values
};
inline constexpr const char *kMissingLogin = "You must enter your Data Service account information in Preferences";

// Only a service that takes a login is checked: NAIC ends the command, RorivOdaviru goes on;
// the study window asks NAIC for nothing and so checks only RorivOdaviru.
LoginCheck loginCheck(const AppSettings &settings, Caller caller);

// The study folder a stored reference names: "Blank", an empty text, or one that does not decode
// to an existing folder gives an empty text.
QString studyFolder(const QString &reference);

// The study file of a ticker in a study folder, in the first-letter subfolder with the AAII
// layout. A ticker that could name anything outside the folder (empty, or holding a path
// separator, "..", or a control character) gives an empty text, as does an empty folder.
QString studyFilePath(const QString &folder, const QString &ticker, bool aaiiLayout);

} // namespace studydata
