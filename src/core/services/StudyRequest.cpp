/*
 * Works out, from the settings as they stand, the caller and a ticker, what to ask for: an HTTP
 * request with its headers or a path in the study folder. Nothing is sent or opened here. formFor
 * reduces service, caller and preparer to one form, and studyRequest fills in that form through
 * httpRequest, or through studyFolder and studyFilePath. The login is not looked at on that path:
 * empty values go into the query as they are, so a caller that needs the check runs loginCheck
 * first.
 */
#include "services/StudyRequest.h"

#include "services/Endpoints.h"
#include "settings/Settings.h"
#include "text/NumberText.h"

#include <QDir>
#include <QFileInfo>

namespace studydata {

using text::sameWord;

namespace {

enum class Form { None, NaicKeyed, NaicSuffix, NaicKeyless, RorivOdaviru, Vexo, Folder };

// The order of the tests matters. Under NAIC the study window gets None even when the preparer
// ends in the suffix, and the suffix in turn comes before the split between library and batch, so
// both of those then send NaicSuffix.
Form formFor(const AppSettings &s, Caller caller)
{
    const QString &service = s.DataService;
    if (sameWord(service, u"NAIC")) {
        if (caller == Caller::StudyWindowFetch)
            return Form::None;
        if (hasPreparerSuffix(s.Preparer))
            return Form::NaicSuffix;
        return caller == Caller::LibraryFetch ? Form::NaicKeyed : Form::NaicKeyless;
    }
    if (sameWord(service, u"RorivOdaviru"))
        return Form::RorivOdaviru;
    if (sameWord(service, u"Vexo"))
        return caller == Caller::BatchUpdate ? Form::Vexo : Form::None;
    if (sameWord(service, u"Folder"))
        return Form::Folder;
    return Form::None;
}

// A value may hold the query's own delimiters; a colon keeps its place readable, as in "AU:BHP".
QString encoded(const QString &value)
{
    // A password "a&b=c" becomes "a%26b%3Dc" and cannot start a pair of its own. The encoded bytes
    // are plain ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, ":"));
}

struct QueryItem {
    const char *key;
    QString value;
    // Sent in the URL but left out of the text shown to the user; an item that carries a login or
    // a key has to set it.
    bool secret;
};

StudyRequest httpRequest(const QUrl &endpoint, const QString &path, const QList<QueryItem> &items,
                         const Headers &headers)
{
    StudyRequest request;
    // The request returned still has Kind::None, so a caller cannot tell a bad endpoint from a
    // service that is not used.
    if (!endpoint.isValid() || endpoint.isRelative())
        return request;
    QString prefix = endpoint.path(QUrl::FullyEncoded);
    // The path added begins with its own slash: "/data/" and "/BHP.ssg" have to give
    // "/data/BHP.ssg", not a doubled slash.
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    QUrl url = endpoint;
    // Both parts are already percent-encoded. The default mode would take each "%" literally and
    // turn "%2F" into "%252F".
    url.setPath(prefix + path, QUrl::StrictMode);
    QUrl shown = url;
    QStringList query;
    QStringList shownQuery;
    for (const QueryItem &item : items) {
        const QString pair = QLatin1String(item.key) + u'=' + encoded(item.value);
        query.append(pair);
        if (!item.secret)
            shownQuery.append(pair);
    }
    if (!items.isEmpty()) {
        url.setQuery(query.join(u'&'), QUrl::StrictMode);
        shown.setQuery(shownQuery.join(u'&'), QUrl::StrictMode);
    }
    request.kind = StudyRequest::Kind::Http;
    request.url = url;
    request.headers = headers;
    // toDisplayString leaves out a password in the URL by itself; RemoveUserInfo takes out the
    // user name as well.
    request.shown = shown.toDisplayString(QUrl::RemoveUserInfo);
    return request;
}

} // namespace

ServiceEndpoints serviceEndpoints()
{
    const endpoints::Table &table = endpoints::table();
    ServiceEndpoints services;
    services.naic = table[endpoints::Service::Naic].base();
    services.rorivOdaviru = table[endpoints::Service::RorivOdaviru].base();
    services.vexo = table[endpoints::Service::Vexo].base();
    services.keyedKey = table.naicKey;
    services.feedKey = table.suffixKey;
    services.userAgent = table.userAgent;
    return services;
}

bool hasPreparerSuffix(const QString &preparer)
{
    return preparer.endsWith(QLatin1String("-QWX"), Qt::CaseInsensitive);
}

StudyRequest studyRequest(const AppSettings &s, Caller caller, const QString &ticker, const ServiceEndpoints &endpoints)
{
    const Headers userAgent = {{"User-Agent", endpoints.userAgent}};
    switch (formFor(s, caller)) {
    case Form::None:
        return {};
    case Form::NaicKeyed:
        return httpRequest(endpoints.naic, {},
                           {{"email", s.email, true},
                            {"password", s.password, true},
                            {"key", endpoints.keyedKey, true},
                            {"ticker", ticker, false}},
                           {});
    case Form::NaicSuffix:
        return httpRequest(endpoints.naic, {},
                           {{"email", s.email, true},
                            {"password", s.password, true},
                            {"key", endpoints.feedKey, true},
                            {"ticker", ticker, false}},
                           userAgent);
    case Form::NaicKeyless:
        return httpRequest(endpoints.naic, {},
                           {{"email", s.email, true}, {"password", s.password, true}, {"ticker", ticker, false}}, {});
    case Form::RorivOdaviru:
        return httpRequest(endpoints.rorivOdaviru, {},
                           {{"username", s.email2, true},
                            {"password", s.password2, true},
                            {"key", endpoints.feedKey, true},
                            {"ticker", ticker, false}},
                           userAgent);
    case Form::Vexo:
        // Encoding keeps the ticker to one path segment: "A/B" asks for "/A%2FB.ssg".
        return httpRequest(endpoints.vexo, u'/' + encoded(ticker) + QStringLiteral(".ssg"), {}, {});
    case Form::Folder: {
        StudyRequest request;
        request.kind = StudyRequest::Kind::File;
        // The study window looks for the file in the study folder itself, whatever the layout.
        const bool aaii = caller != Caller::StudyWindowFetch && sameWord(s.AAII, u"AAII");
        // An unusable folder or a refused ticker leaves this empty while the kind stays File, so
        // the path has to be tested before use.
        request.filePath = studyFilePath(studyFolder(s.ssglocation), ticker, aaii);
        request.shown = QDir::toNativeSeparators(request.filePath);
        return request;
    }
    }
    return {};
}

LoginCheck loginCheck(const AppSettings &s, Caller caller)
{
    if (sameWord(s.DataService, u"NAIC") && caller != Caller::StudyWindowFetch) {
        if (s.email.isEmpty() || s.password.isEmpty())
            return LoginCheck::MissingStop;
    }
    // No test of the caller here, because formFor gives this service's form to all of them.
    if (sameWord(s.DataService, u"RorivOdaviru")) {
        if (s.email2.isEmpty() || s.password2.isEmpty())
            return LoginCheck::MissingGoOn;
    }
    return LoginCheck::Complete;
}

QString studyFolder(const QString &reference)
{
    // The word is caught before decoding because its letters are all legal Base64.
    if (reference.trimmed().isEmpty() || sameWord(reference, u"Blank"))
        return {};
    // The reference is the Base64 of a UTF-8 path: "L3RtcA==" gives "/tmp". Without the abort flag
    // illegal characters would be skipped, and a plain path such as "C:\Studies" would decode to
    // rubbish instead of being turned down.
    const auto decoded = QByteArray::fromBase64Encoding(reference.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    const QFileInfo info(QString::fromUtf8(decoded.decoded));
    if (!info.isAbsolute() || !info.isDir())
        return {};
    return QDir::cleanPath(info.absoluteFilePath());
}

QString studyFilePath(const QString &folder, const QString &ticker, bool aaiiLayout)
{
    if (folder.isEmpty() || ticker.isEmpty() || ticker.contains(QLatin1String("..")))
        return {};
    for (const QChar c : ticker) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c == QChar(0x7F))
            return {};
    }
    QString root = QDir::cleanPath(folder);
    // With the closing slash the test below compares whole folder names; without it
    // "/data/studies2" would pass as lying inside "/data/studies".
    if (!root.endsWith(u'/'))
        root += u'/';
    QString path = root;
    // "WES" is looked for as "W/WES.ssg". The letter is taken as typed, with no change of case.
    if (aaiiLayout)
        path += ticker.left(1) + u'/';
    path += ticker + QStringLiteral(".ssg");
    // The checks above keep the ticker to one name; this one holds whatever they miss.
    path = QDir::cleanPath(path);
    if (!path.startsWith(root))
        return {};
    return path;
}

} // namespace studydata
