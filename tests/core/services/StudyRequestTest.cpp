/*
 * Checks what is asked of which data service, using only settings and an endpoints table as input.
 * studyRequest chooses by service, caller and preparer, and answers with an HTTP address and
 * headers, a file path, or nothing to ask. The folder tests cover the two helpers that resolve the
 * study folder and name a file in it, and the last test covers the separate login check. Most
 * tests pass their own endpoints, so expected addresses can be written out in full; one reads the
 * table in force and swaps it for a while.
 */
#include "services/StudyRequest.h"
#include "app/Paths.h"
#include "services/Endpoints.h"
#include "settings/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace studydata;

namespace {

// A fixed table with a different host, path and key for each use, so a mix-up shows in the
// resulting address. The .test ending is reserved and belongs to no real host.
ServiceEndpoints testEndpoints()
{
    ServiceEndpoints e;
    e.naic = QUrl("http://naic.test/ssgfile");
    e.rorivOdaviru = QUrl("https://feed.test/base/datafeed/download.aspx");
    // The path ends in a slash because this service takes no query: the ticker's file name is put
    // straight after it.
    e.vexo = QUrl("http://vexo.test:8080/sa32/");
    e.keyedKey = "PT47kmd";
    e.feedKey = "mq4wbRHN";
    e.userAgent = "Merivane-Test/1";
    return e;
}

// Fills both login pairs with the same short values, so one expected query text fits whichever
// pair a service reads. Tests that must tell the pairs apart set their own.
AppSettings loggedIn(const QString &service)
{
    AppSettings s;
    s.DataService = service;
    s.email = "a";
    s.password = "p";
    s.email2 = "a";
    s.password2 = "p";
    s.Preparer = "Ann";
    return s;
}

// Used only to label failures, never to decide a result.
const char *callerName(Caller caller)
{
    switch (caller) {
    case Caller::LibraryFetch:
        return "library";
    case Caller::StudyWindowFetch:
        return "study window";
    case Caller::BatchUpdate:
        return "batch";
    }
    return "";
}

} // namespace

TEST(StudyRequest, FormsByServiceCallerAndPreparer)
{
    // Service names match in any letter case. The preparer suffix counts only with its hyphen:
    // "-QWX" alone sends the suffix form, "QWX" doesn't.
    const struct {
        const char *service;
        const char *preparer;
        const char *password;
        Caller caller;
        const char *ticker;
        const char *url;
        // True in just the rows whose address carries the feed key: the suffix form and every
        // RorivOdaviru request.
        bool userAgent;
    } cases[] = {
        // Login "a"/"p", preparer "Ann": the library fetch sends the keyed form, the batch the keyless one.
        {"NAIC", "Ann", "p", Caller::LibraryFetch, "MSFT",
         "http://naic.test/ssgfile?email=a&password=p&key=PT47kmd&ticker=MSFT", false},
        {"NAIC", "Ann", "p", Caller::BatchUpdate, "MSFT", "http://naic.test/ssgfile?email=a&password=p&ticker=MSFT",
         false},
        {"naic", "Ann", "p", Caller::LibraryFetch, "MSFT",
         "http://naic.test/ssgfile?email=a&password=p&key=PT47kmd&ticker=MSFT", false},
        // The preparer suffix, in any case and even as the whole name, sends the suffix form.
        {"NAIC", "Ann-QWX", "p", Caller::LibraryFetch, "MSFT",
         "http://naic.test/ssgfile?email=a&password=p&key=mq4wbRHN&ticker=MSFT", true},
        {"NAIC", "ann-qwx", "p", Caller::BatchUpdate, "MSFT",
         "http://naic.test/ssgfile?email=a&password=p&key=mq4wbRHN&ticker=MSFT", true},
        {"NAIC", "-QWX", "p", Caller::BatchUpdate, "MSFT",
         "http://naic.test/ssgfile?email=a&password=p&key=mq4wbRHN&ticker=MSFT", true},
        {"NAIC", "QWX", "p", Caller::BatchUpdate, "MSFT", "http://naic.test/ssgfile?email=a&password=p&ticker=MSFT",
         false},
        // An empty password is sent as an empty value.
        {"NAIC", "Ann", "", Caller::LibraryFetch, "MSFT",
         "http://naic.test/ssgfile?email=a&password=&key=PT47kmd&ticker=MSFT", false},
        {"RorivOdaviru", "Ann", "", Caller::LibraryFetch, "MSFT",
         "https://feed.test/base/datafeed/download.aspx?username=a&password=&key=mq4wbRHN&ticker=MSFT", true},
        // RorivOdaviru: one form for every caller; the suffix changes nothing.
        {"RORIVODAVIRU", "Ann-QWX", "p", Caller::StudyWindowFetch, "MSFT",
         "https://feed.test/base/datafeed/download.aspx?username=a&password=p&key=mq4wbRHN&ticker=MSFT", true},
        {"RorivOdaviru", "Ann", "p", Caller::BatchUpdate, "MSFT",
         "https://feed.test/base/datafeed/download.aspx?username=a&password=p&key=mq4wbRHN&ticker=MSFT", true},
        // A point or a colon in the ticker stays readable.
        {"NAIC", "Ann", "p", Caller::LibraryFetch, "BRK.B",
         "http://naic.test/ssgfile?email=a&password=p&key=PT47kmd&ticker=BRK.B", false},
        {"RorivOdaviru", "Ann", "p", Caller::LibraryFetch, "AU:BHP",
         "https://feed.test/base/datafeed/download.aspx?username=a&password=p&key=mq4wbRHN&ticker=AU:BHP", true},
        {"Vexo", "Ann", "p", Caller::BatchUpdate, "BRK.B", "http://vexo.test:8080/sa32/BRK.B.ssg", false},
        {"vexo", "Ann", "p", Caller::BatchUpdate, "MSFT", "http://vexo.test:8080/sa32/MSFT.ssg", false},
        // The query's and the path's delimiters in a value are encoded, so they change no meaning.
        {"NAIC", "Ann", "p&key=x #?+", Caller::LibraryFetch, "A&B=C",
         "http://naic.test/ssgfile?email=a&password=p%26key%3Dx%20%23%3F%2B&key=PT47kmd&ticker=A%26B%3DC", false},
        {"Vexo", "Ann", "p", Caller::BatchUpdate, "../x?y#z", "http://vexo.test:8080/sa32/..%2Fx%3Fy%23z.ssg", false},
    };
    for (const auto &c : cases) {
        AppSettings s = loggedIn(c.service);
        s.Preparer = c.preparer;
        // The row doesn't say which pair its service reads, so the password goes into both.
        s.password = c.password;
        s.password2 = c.password;
        const StudyRequest r = studyRequest(s, c.caller, c.ticker, testEndpoints());
        const std::string what =
            std::string(c.service) + ", " + c.preparer + ", " + callerName(c.caller) + ", " + c.ticker;
        // Any other kind has no address worth comparing, so the test stops here.
        ASSERT_EQ(r.kind, StudyRequest::Kind::Http) << what;
        // Compares the encoded bytes, since a decoded form could hide a missing escape. The
        // password "p&key=x #?+" must appear as p%26key%3Dx%20%23%3F%2B, or its "&key=" would read
        // as a parameter of its own.
        EXPECT_EQ(r.url.toEncoded(), QByteArray(c.url)) << what;
        // A "#" left bare in a password or ticker would start a fragment, which is not sent to the
        // server, and the rest of the address would be lost.
        EXPECT_TRUE(r.url.fragment().isEmpty()) << what;
        const Headers expected = c.userAgent ? Headers{{"User-Agent", "Merivane-Test/1"}} : Headers{};
        // Compares the whole set, so a header too many fails just as a missing one does.
        EXPECT_EQ(r.headers, expected) << what;
    }
}

TEST(StudyRequest, NothingIsAskedOfAServiceTheCallerDoesNotUse)
{
    // The login is filled in for every row, so only the service and the caller can be the reason.
    // An unknown or empty service name gives None, not an error.
    const struct {
        const char *service;
        Caller caller;
    } cases[] = {
        {"Free", Caller::LibraryFetch},     {"Free", Caller::BatchUpdate},      {"", Caller::LibraryFetch},
        {"Other", Caller::BatchUpdate},     {"NAIC", Caller::StudyWindowFetch}, {"Vexo", Caller::LibraryFetch},
        {"Vexo", Caller::StudyWindowFetch},
    };
    for (const auto &c : cases)
        EXPECT_EQ(studyRequest(loggedIn(c.service), c.caller, "MSFT", testEndpoints()).kind, StudyRequest::Kind::None)
            << c.service << ", " << callerName(c.caller);

    // A service without a usable address is not asked either.
    ServiceEndpoints none = testEndpoints();
    // A default QUrl is empty. The same settings and caller give an Http request with the full
    // table, so the address alone makes the difference.
    none.naic = QUrl();
    EXPECT_EQ(studyRequest(loggedIn("NAIC"), Caller::LibraryFetch, "MSFT", none).kind, StudyRequest::Kind::None);
}

TEST(StudyRequest, TheShownRequestHoldsNoLoginPasswordOrKey)
{
    AppSettings s = loggedIn("NAIC");
    // Each value is distinct and long enough to search for. The "a" and "p" of loggedIn would turn
    // up in ordinary words of the address.
    s.email = "ann@example.com";
    s.password = "s3cret";
    s.email2 = "feeduser";
    s.password2 = "feedpass";
    const struct {
        const char *service;
        const char *preparer;
        const char *shown;
    } cases[] = {
        {"NAIC", "Ann", "http://naic.test/ssgfile?ticker=BRK.B"},
        {"NAIC", "Ann-QWX", "http://naic.test/ssgfile?ticker=BRK.B"},
        {"RorivOdaviru", "Ann", "https://feed.test/base/datafeed/download.aspx?ticker=BRK.B"},
    };
    for (const auto &c : cases) {
        s.DataService = c.service;
        s.Preparer = c.preparer;
        const StudyRequest r = studyRequest(s, Caller::LibraryFetch, "BRK.B", testEndpoints());
        // Only the ticker is left of the query, though the real request also carries the login
        // and, in these rows, a key.
        EXPECT_EQ(r.shown, c.shown) << c.service;
        // Ignores letter case, and looks for the e-mail name without its "@", so a value that was
        // changed in case or percent-encoded is still found.
        for (const char *secret : {"ann", "s3cret", "feeduser", "feedpass", "PT47kmd", "mq4wbRHN"})
            EXPECT_FALSE(r.shown.contains(secret, Qt::CaseInsensitive)) << c.service << " shows " << secret;
    }
    // A login in the endpoint's own address is not shown either.
    ServiceEndpoints withUser = testEndpoints();
    // The login sits before the host here, so dropping the query would not be enough to hide it.
    withUser.naic = QUrl("http://user:pw@naic.test/ssgfile");
    s.DataService = "NAIC";
    EXPECT_EQ(studyRequest(s, Caller::BatchUpdate, "T", withUser).shown, "http://naic.test/ssgfile?ticker=T");
}

TEST(StudyRequest, TheEndpointsTableInForceGivesEachServiceItsPath)
{
    AppSettings s = loggedIn("NAIC");
    // Changes the shared settings, so the service of the last call stays set. The table is read
    // anew on each call, which lets a swap made later take effect. Removing the query leaves just
    // the host and path to compare.
    const auto url = [&](const char *service, Caller caller) {
        s.DataService = service;
        return studyRequest(s, caller, "MSFT", serviceEndpoints()).url.toString(QUrl::RemoveQuery);
    };
    EXPECT_EQ(url("NAIC", Caller::LibraryFetch), "https://ssg.betterinvesting.org/ssgfile");
    EXPECT_EQ(url("RorivOdaviru", Caller::LibraryFetch), "https://feed.rorivodaviru.com/datafeed/download.aspx");
    EXPECT_EQ(url("Vexo", Caller::BatchUpdate), "https://studies.quolmsoftware.com/sa32/MSFT.ssg");
    {
        // Replaces the table for as long as this object lives. Only the scheme, host and port
        // change; each service keeps its own path.
        const endpoints::ScopedEndpoints local(QUrl("http://127.0.0.1:8123"));
        EXPECT_EQ(url("NAIC", Caller::BatchUpdate), "http://127.0.0.1:8123/ssgfile");
        EXPECT_EQ(url("Vexo", Caller::BatchUpdate), "http://127.0.0.1:8123/sa32/MSFT.ssg");
        // The helper's last call left "Vexo" here, which would give None for the library fetch.
        s.DataService = "NAIC";
        EXPECT_EQ(studyRequest(s, Caller::LibraryFetch, "MSFT", serviceEndpoints()).url.query(),
                  "email=a&password=p&key=PT47kmd&ticker=MSFT");
    }
    // Made after the block has ended, to show that the former table is back. Without that, later
    // tests would get the local addresses.
    EXPECT_EQ(url("NAIC", Caller::BatchUpdate), "https://ssg.betterinvesting.org/ssgfile");
}

TEST(StudyRequest, TheFolderFormNamesTheStudyFileInEitherLayout)
{
    QTemporaryDir dir;
    // Expected paths are compared as text, so the folder is put into its cleaned form first.
    const QString folder = QDir::cleanPath(dir.path());
    AppSettings s = loggedIn("folder");
    // The setting holds an encoded reference and not a plain path, so it has to be made with the
    // matching function.
    s.ssglocation = paths::fileReference(folder);
    // With "AAII", in any letter case, the file lies in a subfolder named after the ticker's first
    // letter, so BRK.B is under B. An empty value or "No" means the flat layout.
    const struct {
        const char *aaii;
        Caller caller;
        const char *ticker;
        QString path;
    } cases[] = {
        {"", Caller::LibraryFetch, "MSFT", folder + "/MSFT.ssg"},
        {"AAII", Caller::LibraryFetch, "MSFT", folder + "/M/MSFT.ssg"},
        {"aaii", Caller::BatchUpdate, "BRK.B", folder + "/B/BRK.B.ssg"},
        {"No", Caller::BatchUpdate, "BRK.B", folder + "/BRK.B.ssg"},
        // The study window looks in the folder itself whatever the layout.
        {"AAII", Caller::StudyWindowFetch, "MSFT", folder + "/MSFT.ssg"},
    };
    for (const auto &c : cases) {
        s.AAII = c.aaii;
        const StudyRequest r = studyRequest(s, c.caller, c.ticker, testEndpoints());
        // Nothing was written into the folder, so a File request says where the study should be,
        // not that it is there.
        EXPECT_EQ(r.kind, StudyRequest::Kind::File) << c.ticker << " " << c.aaii;
        EXPECT_EQ(r.filePath, c.path) << c.ticker << " " << c.aaii;
        EXPECT_EQ(r.shown, QDir::toNativeSeparators(c.path));
    }
    s.ssglocation = "Blank";
    const StudyRequest blank = studyRequest(s, Caller::LibraryFetch, "MSFT", testEndpoints());
    // Without a folder the kind is still File and only the path is empty, so a caller has to test
    // the path before opening it.
    EXPECT_EQ(blank.kind, StudyRequest::Kind::File);
    EXPECT_TRUE(blank.filePath.isEmpty());
}

TEST(StudyFolder, OnlyAReferenceToAnExistingFolderResolves)
{
    QTemporaryDir dir;
    const QString folder = QDir::cleanPath(dir.path());
    QFile file(folder + "/plain.txt");
    // If the file were missing, its row below would only repeat the one for a path that doesn't
    // exist, and a plain file in place of a folder would go untested.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(studyFolder(paths::fileReference(folder)), folder);
    // Each of these gives an empty string: no reference at all, text that can't be read as one, a
    // path that is gone, and a path to a file.
    for (const QString &reference :
         {QString("Blank"), QString("blank"), QString(), QString("  "), QString("not base64!"),
          paths::fileReference(folder + "/gone"), paths::fileReference(folder + "/plain.txt"), QString("cmVsYXRpdmU=")})
        EXPECT_TRUE(studyFolder(reference).isEmpty()) << reference.toStdString();
}

// A ticker that could leave the folder or break the name gives an empty path and is not repaired.
// The folder here is just text and need not exist.
TEST(StudyFolder, ATickerNamesOneFileInsideTheFolder)
{
    const struct {
        // A QString, because a plain C string would end at the NUL in one of the rows and test "A"
        // instead. Tickers opening with a point get no letter folder: ".X" stays directly in
        // /studies.
        QString ticker;
        bool aaii;
        const char *path;
    } cases[] = {
        {"MSFT", false, "/studies/MSFT.ssg"},
        {"MSFT", true, "/studies/M/MSFT.ssg"},
        {"AU:BHP", false, "/studies/AU:BHP.ssg"},
        {".X", true, "/studies/.X.ssg"},
        {"", false, ""},
        {"../MSFT", false, ""},
        {"..", true, ""},
        {"A/B", false, ""},
        {"/etc/passwd", false, ""},
        {"A\\B", false, ""},
        {QString("A") + QChar(0) + "B", false, ""},
        {"A\nB", false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(studyFilePath("/studies", c.ticker, c.aaii), c.path) << c.ticker.toStdString();
    // An empty folder must not give "/MSFT.ssg", which would be a file at the root.
    EXPECT_TRUE(studyFilePath("", "MSFT", false).isEmpty());
    // The root already ends in a slash, so none is added and the path doesn't begin with two.
    EXPECT_EQ(studyFilePath("/", "MSFT", true), "/M/MSFT.ssg");
}

TEST(StudyRequest, OnlyAServiceWithALoginChecksIt)
{
    // MissingStop and MissingGoOn both mean an incomplete login and differ in whether the fetch
    // may continue. Complete also covers callers that need no login, such as the study window with
    // NAIC, which asks nothing of that service.
    const struct {
        const char *service;
        Caller caller;
        bool emptyLogin;
        LoginCheck check;
    } cases[] = {
        {"NAIC", Caller::LibraryFetch, true, LoginCheck::MissingStop},
        {"naic", Caller::BatchUpdate, true, LoginCheck::MissingStop},
        {"NAIC", Caller::LibraryFetch, false, LoginCheck::Complete},
        {"NAIC", Caller::StudyWindowFetch, true, LoginCheck::Complete},
        {"RorivOdaviru", Caller::LibraryFetch, true, LoginCheck::MissingGoOn},
        {"RorivOdaviru", Caller::StudyWindowFetch, true, LoginCheck::MissingGoOn},
        {"RorivOdaviru", Caller::BatchUpdate, true, LoginCheck::MissingGoOn},
        {"RorivOdaviru", Caller::StudyWindowFetch, false, LoginCheck::Complete},
        {"Folder", Caller::StudyWindowFetch, true, LoginCheck::Complete},
        {"Vexo", Caller::BatchUpdate, true, LoginCheck::Complete},
        {"Free", Caller::LibraryFetch, true, LoginCheck::Complete},
    };
    for (const auto &c : cases) {
        AppSettings s = loggedIn(c.service);
        if (c.emptyLogin) {
            // Clears one half of each pair, the password in the first and the e-mail in the
            // second, so half a login must count as missing whichever pair is read.
            s.password.clear();
            s.email2.clear();
        }
        // This check stands apart from studyRequest, which still builds an address when the
        // password is empty, so a caller that wants to stop has to ask here.
        EXPECT_EQ(loginCheck(s, c.caller), c.check) << c.service << ", " << callerName(c.caller);
    }
}
