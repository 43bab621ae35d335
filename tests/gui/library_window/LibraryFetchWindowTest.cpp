/*
 * Runs the Fetch SSG command and the symbol match list of the library window against a local HTTP
 * server or a temporary study folder. A typical test serves a reply under the exact target it
 * expects, types a ticker, starts the fetch, and then compares the requests, the messages and the
 * stored rows. A service fetch ends later, from the event loop, so the tests wait for the channel
 * or for a message before they look at results. The settings, the queued answers and the gathered
 * messages are shared by the steps of a test, which therefore clears or resets them between cases.
 */
#include "Controls.h"
#include "FiguresOfNoNumber.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryMatchList.h"
#include "library_window/LibraryWindow.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "services/HttpChannel.h"
#include "services/RequestLimits.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// A whole study of the ticker as a service sends it; its notes hold the words "not found".
QByteArray studyFor(const QString &ticker, const char *lineEnd = "\r\n")
{
    // The words "not found" in the notes resemble a refusal, so a study that is stored all the
    // same shows that a refusal is not recognised by those words alone.
    QString text = editedStudy(sampleStudy("steady-grower"), [&](study::StudyLines &lines) {
        lines[line::TickerSymbol] = ticker;
        lines[line::StudyCompanyName] = ticker + QStringLiteral(" Holdings");
        lines[line::StudyNotes] = QStringLiteral("Guidance not found in the filings");
    });
    // Line ends are swapped after the edit, on the finished text. The default argument leaves the
    // text as it is.
    return text.replace(QStringLiteral("\r\n"), QLatin1String(lineEnd)).toUtf8();
}

// Must match the request character for character, including the order of the parameters. The login
// in it is the one SetUp puts into the settings, and the ticker comes last.
QString keyedTarget(const QString &ticker)
{
    return QStringLiteral("/ssgfile?email=a&password=p&key=PT47kmd&ticker=") + ticker;
}

// A library of three studies, an empty portfolio, a portfolio of one, and an empty investment
// portfolio; the NAIC service with login "a"/"p"; a symbols list of the test's own.
struct LibraryFetchWindow : LibraryWindowFixture {
    void SetUp() override
    {
        // Growth holds study 2, XYZ, with the trailing comma of a stored ID list; Income and
        // Retirement start empty, so whatever they hold later was added by the test.
        writeLibrary({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), "
                      "(2, 'XYZ', 'Xyz Inc'), (3, 'QRS', 'Qrs Co')",
                      "INSERT INTO PortfolioList VALUES (5, 'Growth', '2,')",
                      "INSERT INTO PortfolioList VALUES (6, 'Income', '')",
                      "INSERT INTO InvestList VALUES (4, 'Retirement', '')"});
        start();
        // The stored ABC is a whole study, as a holding made of it takes its ticker from its text.
        QSqlQuery stored(App->libraryDb());
        // The study text is bound as a value because it runs over many lines, which would be
        // awkward inside a statement.
        stored.prepare("UPDATE Stocks SET SSG=? WHERE ID=1");
        stored.addBindValue(QString::fromUtf8(studyFor("ABC")));
        ASSERT_TRUE(stored.exec());
        AppSettings &settings = App->settings();
        settings.DataService = "NAIC";
        settings.email = "a";
        settings.password = "p";
        settings.Preparer = "Ann";
        // Replaces the symbols with a known few, put in out of alphabetical order so that sorting
        // shows. The last name is stored with two apostrophes, as the four in the statement stand
        // for two.
        execAll(App->symbolsDb(),
                {"DELETE FROM SymbolsList",
                 "INSERT INTO SymbolsList VALUES ('IBMX', 'Ibex Mining'), ('IBM', 'International Business Machines'), "
                 "('AAPL', 'Apple Inc'), ('MAPP', 'Pineapple Growers'), ('APPLE', 'Apple Hospitality'), "
                 "('APPL', 'Appleton Papers'), ('MSFT', 'Microsoft Corp'), ('OBR', 'O''''Brien Foods')"});
    }

    QLineEdit *field() const { return tickerField(); }
    LibraryMatchList *matches() const { return matchList(); }

    // Clicks into the ticker field, empties it and types.
    void typeTicker(const QString &text)
    {
        // Goes through real clicks and keys, so the lookup of matches runs as it does for a user.
        // Given an empty text, it leaves the field empty.
        QTest::mouseClick(field(), Qt::LeftButton);
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::keyClicks(field(), text);
    }

    // Waits until the request sent has come to its end.
    void awaitEnd()
    {
        // Returns at once when no request is under way, so call it only after one has been sent.
        // It gives up after ten seconds and fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !control<HttpChannel>(window, "HttpStockData")->busy(); }, 10000));
        QApplication::processEvents();
    }

    // A snapshot of six library tables as text; equal snapshots before and after show that a
    // failed fetch left no trace in them. Sorting by ID makes two of them comparable.
    QStringList everything() const
    {
        QStringList out;
        for (const char *table : {"Stocks", "PortfolioList", "ListOrder", "Investments", "InvestList", "iListOrder"})
            out += rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        return out;
    }

    // Reads the symbol column from the top row down, so the order counts in comparisons.
    QStringList shownSymbols() const
    {
        QStringList symbols;
        for (int row = 0; row < matches()->topLevelItemCount(); ++row)
            symbols.append(matches()->topLevelItem(row)->text(0));
        return symbols;
    }
};

} // namespace

// Fetches into the whole library, a portfolio and an investment portfolio in turn, each with
// another line end, and checks that the library gains exactly one row while the earlier ones stay
// as they were.
TEST_F(LibraryFetchWindow, AFetchedStudyLandsAsOneNewRowUnderTheSelectedSourceRow)
{
    FixtureHttpServer server;
    // Sends the service's requests to the local server for as long as this object lives. Declared
    // after the server, it is destroyed before it.
    const endpoints::ScopedEndpoints local(server.origin());
    const struct {
        const char *source;
        const char *ticker;
        const char *lineEnd; // as the service sends it; stored with CR+LF
        const char *filed;   // the list that takes the new row's ID, "" for none
    } cases[] = {
        {"Stock Library", "MSFT", "\r\n", ""},
        {"Growth", "BRK.B", "\n", "SELECT IDlist FROM PortfolioList WHERE ID=5"},
        {"Retirement", "IBM", "\r", "SELECT IDlist FROM InvestList WHERE ID=4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        selectSource(QLatin1String(c.source));
        server.serve(keyedTarget(QLatin1String(c.ticker)), {200, studyFor(QLatin1String(c.ticker), c.lineEnd)});
        server.requested.clear();
        // Counted again for each case, since the rows of earlier cases stay in the library.
        const qint64 count = App->stockCount();
        const QStringList others = rows("SELECT * FROM Stocks ORDER BY ID");

        // Typed in small letters to show that the field turns them into capitals, which is also
        // how the ticker goes into the request.
        typeTicker(QString::fromLatin1(c.ticker).toLower());
        EXPECT_EQ(field()->text(), QLatin1String(c.ticker));
        QTest::keyClick(field(), Qt::Key_Return);
        // The key press only sends the request; the wheel turns until the event loop has handled
        // the reply.
        EXPECT_TRUE(progressWheel()->isVisible());
        awaitEnd();

        EXPECT_EQ(server.requested, QStringList{keyedTarget(QLatin1String(c.ticker))});
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
        EXPECT_FALSE(progressWheel()->isVisible());
        const QStringList now = rows("SELECT * FROM Stocks ORDER BY ID");
        ASSERT_EQ(now.size(), others.size() + 1);
        EXPECT_EQ(now.mid(0, others.size()), others);
        const QString id = rows("SELECT MAX(ID) FROM Stocks").value(0);
        // The ticker and the name come from the fetched text, as do the dates and the price of
        // 98.40, which the sample study carries.
        EXPECT_EQ(rows("SELECT StockTicker, Name, UpdateDate, Price, PriceDate FROM Stocks WHERE ID=" + id),
                  QStringList{QString::fromLatin1(c.ticker) + "|" + c.ticker + " Holdings|3/31/2024|98.40|3/31/2024"});
        const QString ssg = rows("SELECT SSG FROM Stocks WHERE ID=" + id).value(0);
        // The text served had the line end of this case, the one expected has CR+LF, so the
        // comparison proves the conversion.
        EXPECT_EQ(ssg, QString::fromUtf8(studyFor(QLatin1String(c.ticker))));
        // One pair for each line: a lone CR or LF turned into two line ends, or one left out,
        // would change the count.
        EXPECT_EQ(ssg.count(QStringLiteral("\r\n")), 537);
        EXPECT_TRUE(ssg.endsWith(QStringLiteral("\r\n")));
        EXPECT_EQ(App->stockCount(), count + 1);
        if (QLatin1String(c.source) == QLatin1String("Retirement")) {
            // An investment portfolio lists the ID of the holding, not that of the study. The
            // holding refers to the study through SSGid and starts with 0 shares.
            EXPECT_EQ(rows(c.filed), rows("SELECT ID FROM Investments"));
            EXPECT_EQ(rows("SELECT StockTicker, Shares, SSGid FROM Investments"), QStringList{"IBM|0|" + id});
            EXPECT_TRUE(indexOf(holdingsList(), "IBM").isValid());
        } else {
            if (*c.filed) {
                // The new ID is appended to the list that was "2,". BRK.B is the second study
                // fetched, after MSFT took ID 4, so the list becomes "2,5".
                EXPECT_EQ(rows(c.filed), QStringList{"2," + id});
            }
            EXPECT_TRUE(rowOf(stockList(), QLatin1String(c.ticker)));
        }
        EXPECT_EQ(field()->text(), "");
        EXPECT_FALSE(matches()->isVisible());
    }
    // Income was never selected, so its list must still be empty.
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID=6"), QStringList{""});
    selectSource("Stock Library");
    // The three stored studies and the three fetched ones.
    EXPECT_EQ(bottomStatus()->text(), "6 stocks in the library");
}

// Walks through both answers to the offer and then through the whole library, where no offer is
// made. The steps build on one another: the second ABC fetched for Growth is still there when the
// last part counts.
TEST_F(LibraryFetchWindow, FetchingAStoredTickerIntoAPortfolioOffersTheStoredStudyInstead)
{
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    server.serve(keyedTarget("ABC"), {200, studyFor("ABC")});
    const QString question = "ABC is currently in your Stock Library. Do you want to add that data file to the "
                             "portfolio?";

    // Yes: the stored study joins the portfolio and nothing is asked of the service.
    selectSource("Income");
    typeTicker("abc");
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::mouseClick(fetchButton(), Qt::LeftButton);
    EXPECT_EQ(app.prompts.questions, QStringList{question});
    // Proves that the question comes before the request, so a Yes costs no call to the service.
    EXPECT_TRUE(server.requested.isEmpty());
    EXPECT_FALSE(progressWheel()->isVisible());
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID=6"), QStringList{"1"});
    // Still three: the portfolio refers to the stored study and no copy is made.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"3"});
    EXPECT_TRUE(rowOf(stockList(), "ABC"));
    EXPECT_EQ(field()->text(), "");

    // The same into an investment portfolio makes a holding of the stored study.
    selectSource("Retirement");
    typeTicker("abc");
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::mouseClick(fetchButton(), Qt::LeftButton);
    // The holding points to study 1, the stored one, and takes its ticker from that study's text.
    EXPECT_EQ(rows("SELECT StockTicker, SSGid FROM Investments"), QStringList{"ABC|1"});
    EXPECT_TRUE(server.requested.isEmpty());

    // No: a second study of the ticker is fetched and joins the portfolio.
    selectSource("Growth");
    typeTicker("abc");
    app.prompts.answers.enqueue(QMessageBox::No);
    QTest::mouseClick(fetchButton(), Qt::LeftButton);
    awaitEnd();
    EXPECT_EQ(server.requested, QStringList{keyedTarget("ABC")});
    // The second study becomes row 4 beside row 1, so a ticker is not unique in the library.
    EXPECT_EQ(rows("SELECT ID FROM Stocks WHERE StockTicker='ABC'"), QStringList({"1", "4"}));
    // Growth takes the fetched study 4, not the stored study 1 that was declined.
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID=5"), QStringList{"2,4"});

    // The whole library asks nothing: the ticker is fetched again.
    selectSource("Stock Library");
    app.prompts.questions.clear();
    typeTicker("abc");
    QTest::mouseClick(fetchButton(), Qt::LeftButton);
    awaitEnd();
    EXPECT_TRUE(app.prompts.questions.isEmpty());
    // The stored study, the one fetched for Growth and this one.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE StockTicker='ABC'"), QStringList{"3"});
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// Whatever comes back that is no study, the user is told, the wheel stops and nothing changes.
TEST_F(LibraryFetchWindow, ARefusalAFailureOrAnythingButAStudyStoresNothing)
{
    using Ending = FixtureHttpServer::Ending;
    // The reply that would be stored if nothing went wrong; several cases send it in full and
    // spoil only the status, the timing or the connection.
    const QByteArray study = studyFor("MSFT");
    const QString notAStudy = "The data service's reply for MSFT is not a study file. Nothing was changed.";
    // Covers refusals in words, replies that are no proper study of MSFT, failures of the
    // connection and failures of the library. When a reply holds two refusals, as in the first
    // case, the password is the one reported.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        const char *refuse; // a trigger's table and statement that make the write fail
        QString message;    // the message, or the start of it
    } cases[] = {
        {"both refusals",
         {200, "Password Does Not Match. Ticker not found."},
         "",
         "NAIC password does not match username\nCheck preferences settings"},
        {"an unknown user",
         {200, "Error: Email Not In Database"},
         "",
         "NAIC Username not found\nCheck preferences settings"},
        {"no subscriber",
         {200, "You are not a subscriber to RorivOdaviru.com"},
         "",
         "RorivOdaviru username or password is not valid\nCheck preferences settings"},
        {"an unknown ticker", {404, "<html>404 Not Found</html>"}, "", "Ticker Symbol MSFT Not Found"},
        {"a study of another ticker",
         {200, studyFor("MSFX")},
         "",
         "The data service's reply for MSFT is a study of MSFX, not of MSFT. Nothing was changed."},
        {"a study whose price is a word",
         {200,
          editedStudy(QString::fromUtf8(study), [](study::StudyLines &lines) { lines[line::CurrentPrice] = "S91"; })
              .toUtf8()},
         "",
         "The data service's reply for MSFT is a study whose price is not a number. Nothing was changed."},
        {"a study cut to 534 characters", {200, study.left(534)}, "", notAStudy},
        {"a server error",
         {500, "<html><h1>Internal Server Error</h1></html>"},
         "",
         "The data service could not be used: HTTP 500."},
        {"a study with an error status", {503, study}, "", "The data service could not be used: HTTP 503."},
        {"an empty page", {200, ""}, "", notAStudy},
        {"a dropped connection",
         {200, study, {}, 0, true},
         "",
         "The data service could not be used: connection closed by the server."},
        {"a body shorter than its Content-Length",
         {200, study, {}, 0, false, study.size() + 40, 0, Ending::Reset},
         "",
         "The data service could not be used: incomplete reply."},
        {"a server silent after its headers",
         {200, study, {}, 0, false, study.size() + 40, 0, Ending::Silent},
         "",
         "The data service could not be used: timed out."},
        {"a slow reply past the time-out",
         {200, study, {}, 3000},
         "",
         "The data service could not be used: timed out."},
        {"the library refuses the study", {200, study}, "INSERT ON Stocks", "Database Error: "},
        {"the library refuses the portfolio", {200, study}, "UPDATE ON PortfolioList", "Database Error: "},
    };
    // Shortens the time-outs so that the silent server and the reply held back for 3000 ms both
    // run into them well within the ten seconds waited below.
    const ScopedRequestTimeouts quick(1500, 1000);
    // With a portfolio selected, a successful fetch writes twice, to Stocks and to PortfolioList,
    // so the last case can let the first write pass and fail the second.
    selectSource("Growth");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A trigger left by the case before would make this one fail for the wrong reason.
        execAll(App->libraryDb(), {"DROP TRIGGER IF EXISTS refuse"});
        // The trigger aborts the chosen statement inside the database. For the update of
        // PortfolioList the study is already inserted by then, so unchanged tables show that the
        // insertion was undone as well.
        if (*c.refuse)
            execAll(App->libraryDb(), {QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, "
                                                      "'refused'); END")
                                           .arg(QLatin1String(c.refuse))});
        FixtureHttpServer server;
        const endpoints::ScopedEndpoints local(server.origin());
        server.serve(keyedTarget("MSFT"), c.reply);
        // Taken after the trigger is in place and just before the typing, so only the fetch can
        // make a difference.
        const QStringList before = everything();
        const qint64 count = App->stockCount();
        app.prompts.messages.clear();

        typeTicker("MSFT");
        ASSERT_TRUE(matches()->isVisible());
        QTest::mouseClick(fetchButton(), Qt::LeftButton);
        EXPECT_TRUE(progressWheel()->isVisible());
        // Waits for the message and not for the channel, since the library's refusals come only
        // after the reply has arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
        EXPECT_FALSE(progressWheel()->isVisible());
        EXPECT_FALSE(control<HttpChannel>(window, "HttpStockData")->busy());
        // One failure gives one message, even where the connection and the content are both bad,
        // as with a study sent under status 503.
        ASSERT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
        const QString &message = app.prompts.messages[0];
        // Only the beginning is compared, because a database error goes on with text from the
        // database itself.
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("password=p"))) << "no login is shown";
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(App->stockCount(), count);
        EXPECT_EQ(field()->text(), "MSFT") << "the ticker stays for another try";
        // An unknown ticker is the one outcome after which this test requires the list of matches
        // to be closed.
        if (c.message.startsWith(QLatin1String("Ticker Symbol"))) {
            EXPECT_FALSE(matches()->isVisible());
        }
    }
    execAll(App->libraryDb(), {"DROP TRIGGER IF EXISTS refuse"});
}

// Goes through settings that lack a password, a ticker or a usable service. The two services
// differ: without a password NAIC stops at the login message, while the other one gives it, goes
// on to the ticker check and, given a ticker, still sends the request.
TEST_F(LibraryFetchWindow, TheLoginAndTickerChecksComeBeforeAnyRequest)
{
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    // Registered by path alone, although the request that arrives carries a query; the expected
    // string below checks that query.
    server.serve("/datafeed/download.aspx", {200, "not a subscriber to RorivOdaviru.com"});
    // A preparer whose name ends in the suffix gets the other key, so the target is served with
    // that key in place of the usual one.
    server.serve(keyedTarget("MSFT").replace("PT47kmd", "mq4wbRHN"), {200, studyFor("MSFT")});
    const QString login = "You must enter your Data Service account information in Preferences";
    const QString noTicker = "Enter stock ticker symbol before fetching SSG data";
    const QString noService =
        "Fetch SSG takes studies from BetterInvesting, RorivOdaviru or a study folder. Choose one "
        "of them as the data service in Preferences.";
    // The suffix and the name of the service count in small letters too, as the fourth case shows
    // with "naic" and "ann-qwx".
    const struct {
        const char *what;
        const char *service, *password, *password2, *preparer, *ticker;
        QStringList messages;
        QString requested; // with the User-Agent header when it carries the feed's key
    } cases[] = {
        {"NAIC without a password", "NAIC", "", "q", "Ann", "", {login}, ""},
        {"RorivOdaviru without a password nor a ticker", "RorivOdaviru", "p", "", "Ann", "", {login, noTicker}, ""},
        {"RorivOdaviru without a password",
         "RorivOdaviru",
         "p",
         "",
         "Ann-QWX",
         "MSFT",
         {login, "RorivOdaviru username or password is not valid\nCheck preferences settings"},
         "/datafeed/download.aspx?username=u&password=&key=mq4wbRHN&ticker=MSFT"},
        {"NAIC for a preparer with the suffix",
         "naic",
         "p",
         "",
         "ann-qwx",
         "MSFT",
         {},
         keyedTarget("MSFT").replace("PT47kmd", "mq4wbRHN")},
        {"Vexo", "Vexo", "", "", "Ann", "MSFT", {noService}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings &settings = App->settings();
        settings.DataService = QLatin1String(c.service);
        settings.password = QLatin1String(c.password);
        settings.email2 = "u";
        settings.password2 = QLatin1String(c.password2);
        settings.Preparer = QLatin1String(c.preparer);
        // Both records of the server are emptied, since the checks below look at the first request
        // of this case only.
        server.requests.clear();
        server.requested.clear();
        app.prompts.messages.clear();

        typeTicker(QLatin1String(c.ticker));
        QTest::keyClick(field(), Qt::Key_Return);
        // Without a request there is nothing to wait for, and the messages are already there when
        // the key press returns.
        if (!c.requested.isEmpty()) {
            EXPECT_TRUE(progressWheel()->isVisible());
            awaitEnd();
        }
        EXPECT_FALSE(progressWheel()->isVisible());
        EXPECT_EQ(app.prompts.messages, c.messages);
        EXPECT_EQ(server.requested, c.requested.isEmpty() ? QStringList() : QStringList{c.requested});
        if (!c.requested.isEmpty()) {
            // The header is read from the first recorded request, which exists because the
            // comparison above expects exactly one here.
            EXPECT_FALSE(server.requests[0].header("User-Agent").isEmpty());
        }
    }
    // Of the two requests sent, the one refused for its login stored nothing and the other stored
    // the study.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE StockTicker='MSFT'"), QStringList{"1"});
}

// Reads studies from disk instead of the service. The checks follow the key press without a wait,
// so a folder read has to be finished by the time the key returns.
TEST_F(LibraryFetchWindow, TheStudyFolderIsReadAtOnceInEitherLayout)
{
    QTemporaryDir folder;
    // One layout keeps a study in a subfolder named after the first letter of its ticker,
    // M/MSFT.ssg; the other keeps them side by side in the folder itself.
    ASSERT_TRUE(QDir(folder.path()).mkpath("M"));
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile file(QDir(folder.path()).filePath(path));
        // Leaves only the lambda on failure; a file that was not written then shows up as a wrong
        // message in its case.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("M/MSFT.ssg", studyFor("MSFT"));
    write("BRK.B.ssg", studyFor("BRK.B", "\n"));
    // The name of the file and the ticker inside it disagree on purpose.
    write("QQQ.ssg", studyFor("ABC"));
    write("ZZZ.ssg", QByteArray(70 * 1024, '\0')); // refused at its start, before a whole read
    AppSettings &settings = App->settings();
    settings.DataService = "folder";
    // The setting holds the folder's path as Base64 of its UTF-8 bytes, so a plain path would not
    // be understood.
    settings.ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());
    // MSFT lies only in the subfolder and BRK.B only at the top, so each is found in one layout
    // and missed in the other. The layout's name counts in small letters too.
    const struct {
        const char *ticker;
        const char *layout;
        QString message; // none: the study is stored
    } cases[] = {
        {"MSFT", "AAII", ""},
        {"BRK.B", "False", ""},
        {"MSFT", "False", "File Not Found"},
        {"BRK.B", "aaii", "File Not Found"},
        {"QQQ", "False", "The study file for QQQ is a study of ABC, not of QQQ. Nothing was changed."},
        {"ZZZ", "False", "The file \"ZZZ.ssg\" cannot be opened: it holds binary data, not a study."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ticker) + " " + c.layout);
        settings.AAII = QLatin1String(c.layout);
        const QStringList before = rows("SELECT * FROM Stocks ORDER BY ID");
        app.prompts.messages.clear();
        typeTicker(QLatin1String(c.ticker));
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_FALSE(progressWheel()->isVisible());
        EXPECT_FALSE(matches()->isVisible());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
            // BRK.B was written with bare LF, so equality with the CR+LF text shows that files are
            // converted as replies are.
            EXPECT_EQ(rows("SELECT SSG FROM Stocks WHERE ID=(SELECT MAX(ID) FROM Stocks)"),
                      QStringList{QString::fromUtf8(studyFor(QLatin1String(c.ticker)))});
            EXPECT_TRUE(rowOf(stockList(), QLatin1String(c.ticker)));
            EXPECT_EQ(field()->text(), "");
        } else {
            EXPECT_EQ(app.prompts.messages, QStringList{c.message});
            EXPECT_EQ(rows("SELECT * FROM Stocks ORDER BY ID"), before);
        }
    }
    // A folder that is not there finds no file.
    settings.ssglocation = "Blank";
    app.prompts.messages.clear();
    typeTicker("MSFT");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(app.prompts.messages, QStringList{"File Not Found"});
}

// A price of 0 or below is no price, from the service or the study folder alike: the study is
// stored without one and the user is told which price was not taken; a price of no number refuses
// the study.
TEST_F(LibraryFetchWindow, AFetchedPriceOfZeroOrBelowIsNotStoredAndIsNamed)
{
    // The same edited study is offered by the server and by the folder; the DataService setting
    // alone decides which is read, and the message names the source.
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    QTemporaryDir folder;
    const struct {
        const char *price;
        bool fromFolder;
        QString message;
    } cases[] = {
        {"0", false,
         "The price of the data service's study of MSFT (\"0\") is not a number above 0, so it was not taken and the "
         "study was stored without a price."},
        {" -4.10", false,
         "The price of the data service's study of MSFT (\"-4.10\") is not a number above 0, so it was not taken and "
         "the study was stored without a price."},
        {"0.00", true,
         "The price of the study file of MSFT (\"0.00\") is not a number above 0, so it was not taken and the study "
         "was stored without a price."},
        {"nan", false,
         "The data service's reply for MSFT is a study whose price is not a number. Nothing was changed."},
    };
    AppSettings &settings = App->settings();
    settings.ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());
    settings.AAII = "False";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        settings.DataService = QLatin1String(c.fromFolder ? "folder" : "NAIC");
        // Only the price line is changed, so what happens to the study can come from nothing else.
        const QByteArray study = editedStudy(QString::fromUtf8(studyFor("MSFT")), [&](study::StudyLines &lines) {
                                     lines[line::CurrentPrice] = QLatin1String(c.price);
                                 }).toUtf8();
        server.serve(keyedTarget("MSFT"), {200, study});
        QFile file(QDir(folder.path()).filePath("MSFT.ssg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(study);
        // Closing writes out what is buffered, so the fetch reads the whole file.
        file.close();
        const QStringList before = rows("SELECT * FROM Stocks ORDER BY ID");
        app.prompts.messages.clear();

        typeTicker("MSFT");
        QTest::mouseClick(fetchButton(), Qt::LeftButton);
        // Serves both routes: the folder's message is already there, while the service's comes
        // with the reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
        EXPECT_EQ(app.prompts.messages, QStringList{c.message});
        const QStringList now = rows("SELECT * FROM Stocks ORDER BY ID");
        // A word in place of the price makes the whole study unusable, unlike 0 or a negative
        // figure, so no row may be added and the checks below do not apply.
        if (QLatin1String(c.price) == QLatin1String("nan")) {
            EXPECT_EQ(now, before);
            continue;
        }
        ASSERT_EQ(now.size(), before.size() + 1);
        const QString id = rows("SELECT MAX(ID) FROM Stocks").value(0);
        // Nothing after the bar means an empty price column, so the refused 0 or -4.10 is not kept
        // as a figure.
        EXPECT_EQ(rows("SELECT StockTicker, Price FROM Stocks WHERE ID=" + id), QStringList{"MSFT|"});
        const QString ssg = rows("SELECT SSG FROM Stocks WHERE ID=" + id).value(0);
        // The price is taken out of the study text as well, or opening the study would bring it
        // back.
        EXPECT_EQ(study::crLfLine(ssg, line::CurrentPrice), QString());
        // With 98.40 put back, the stored text must equal the original, so no other line was
        // touched.
        EXPECT_EQ(editedStudy(ssg, [](study::StudyLines &lines) { lines[line::CurrentPrice] = "98.40"; }),
                  QString::fromUtf8(studyFor("MSFT")))
            << "the rest of the study is stored as it came";
        EXPECT_EQ(rowOf(stockList(), "MSFT").text(StockList::Price), "");
    }
}

// A figure of no finite number is no figure, from the service or the study folder alike: the study
// is stored without it, the user is told which figures were not taken, and the study shows the
// growth and score of its real figures.
TEST_F(LibraryFetchWindow, AFetchedFigureOfNoNumberIsNotStoredAndIsNamed)
{
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    QTemporaryDir folder;
    AppSettings &settings = App->settings();
    settings.ssglocation = QString::fromLatin1(folder.path().toUtf8().toBase64());
    settings.AAII = "False";
    // The unspoiled study, from which both the text served and the text expected in the library
    // are derived.
    const QString study = QString::fromUtf8(studyFor("MSFT"));
    for (const FiguresOfNoNumber &c : figuresOfNoNumber()) {
        // Each set of bad figures goes through both routes, which must differ only in how the
        // message names the source.
        for (const bool fromFolder : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromFolder ? ", the study folder" : ", the data service"));
            settings.DataService = QLatin1String(fromFolder ? "folder" : "NAIC");
            const QByteArray odd = withFiguresOf(study, c).toUtf8();
            server.serve(keyedTarget("MSFT"), {200, odd});
            QFile file(QDir(folder.path()).filePath("MSFT.ssg"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(odd);
            file.close();
            const QStringList before = rows("SELECT * FROM Stocks ORDER BY ID");
            app.prompts.messages.clear();

            typeTicker("MSFT");
            QTest::mouseClick(fetchButton(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
            EXPECT_EQ(
                app.prompts.messages,
                QStringList{u"These figures of "_s +
                            (fromFolder ? u"the study file of MSFT"_s : u"the data service's study of MSFT"_s) +
                            u" are not numbers, so they were not taken and the study was stored without them: "_s +
                            named(c) + u'.'});
            ASSERT_EQ(rows("SELECT * FROM Stocks ORDER BY ID").size(), before.size() + 1);
            // Compared with the whole expected text, so a figure left in or a good one removed
            // fails alike.
            EXPECT_EQ(rows("SELECT SSG FROM Stocks WHERE ID=(SELECT MAX(ID) FROM Stocks)"),
                      QStringList{withoutFiguresOf(study, c)});

            // Opens the stored row, as the growth and score are worked out from the study and must
            // rest on the figures that remain.
            doubleClick(stockList(), "MSFT");
            ASSERT_EQ(studyWindows().size(), 1);
            expectNoFiguresShown(*studyWindows()[0], c);
            closeStudyWindowsUnsaved();
            // Removes the row so that the next round's double click finds one MSFT only. The
            // statement goes past the window, so the list has to be refilled by hand.
            execAll(App->libraryDb(), {"DELETE FROM Stocks WHERE StockTicker='MSFT'"});
            window->UpdateLibraryList();
        }
    }
}

// Checks which symbols are found, how many fit and in what order. The list takes matches in
// database order until it is full and sorts them afterwards, so sorting does not decide which ones
// are left out.
TEST_F(LibraryFetchWindow, TheMatchListShowsTheFirstMatchesOfSymbolOrNameThatItsHeightHolds)
{
    // The rows these statements give, as the symbols database returns them: the first that fit,
    // sorted by symbol.
    const auto matchedRows = [](const char *statement, int count) {
        QStringList symbols;
        QSqlQuery query(App->symbolsDb());
        EXPECT_TRUE(query.exec(QLatin1String(statement)));
        // Stops at the count before sorting, in the same order of steps as the list.
        while (symbols.size() < count && query.next())
            symbols.append(query.value(0).toString());
        symbols.sort();
        return symbols;
    };
    // The two shorter texts look only at how a symbol begins. "apple" also looks inside the
    // company names and so finds AAPL, APPL, APPLE and MAPP, the last one through Pineapple
    // Growers.
    const struct {
        const char *typed;
        const char *statement;
    } cases[] = {
        {"ibm", "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'IBM%' "},
        {"appl", "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'APPL%' "},
        {"apple", "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'APPLE%' OR UPPER(CompanyName) LIKE "
                  "'%APPLE%'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeTicker(QLatin1String(c.typed));
        EXPECT_TRUE(matches()->isVisible());
        EXPECT_EQ(shownSymbols(), matchedRows(c.statement, 12));
    }
    typeTicker("obr");
    ASSERT_EQ(matches()->topLevelItemCount(), 1);
    // The doubled apostrophe of the stored name is shown as a single one.
    EXPECT_EQ(matches()->topLevelItem(0)->text(1), "O'Brien Foods");

    // Twenty symbols: the form's height holds 12 rows, nine more pixels a 13th, every one whole.
    execAll(App->symbolsDb(), {"DELETE FROM SymbolsList WHERE StockSymbol LIKE 'B%'"});
    // Inserted from B19 down to B00, against the alphabet, so rows taken first and sorted later
    // differ from rows sorted first.
    for (int i = 19; i >= 0; --i)
        execAll(App->symbolsDb(),
                {QStringLiteral("INSERT INTO SymbolsList VALUES ('B%1', 'Bee')").arg(i, 2, 10, QChar(u'0'))});
    // With 12 rows the list takes B19 down to B08 and shows B08 on top, as 20 - 12 = 8; with 13
    // rows it reaches B07.
    for (const auto &[height, shown] : {std::pair{150, 12}, std::pair{159, 13}}) {
        SCOPED_TRACE(height);
        matches()->resize(matches()->width(), height);
        // The rows are chosen when the text changes, so the resized list needs the typing again.
        typeTicker("b");
        ASSERT_EQ(matches()->topLevelItemCount(), shown);
        // The first rows the database gives (B19 down to B..), sorted.
        EXPECT_EQ(shownSymbols().first(), QStringLiteral("B%1").arg(20 - shown, 2, 10, QChar(u'0')));
        const QRect last = matches()->visualItemRect(matches()->topLevelItem(shown - 1));
        EXPECT_LE(last.bottom(), matches()->viewport()->height()) << "the last row shows whole";
    }

    // Nothing is looked up for an empty text or one holding a colon; a text that matches nothing
    // shows the list empty.
    for (const char *typed : {"au:b", ""}) {
        typeTicker(QLatin1String(typed));
        EXPECT_FALSE(matches()->isVisible()) << typed;
    }
    typeTicker("zzz");
    // An empty list on view tells the user that the search ran and found nothing, unlike the two
    // texts above, where no search takes place.
    EXPECT_TRUE(matches()->isVisible());
    EXPECT_EQ(matches()->topLevelItemCount(), 0);
}

// The field's mask shows blanks to its right edge: a click on them must not leave the cursor where
// no key is taken.
TEST_F(LibraryFetchWindow, TypingGoesInWhereverTheFieldWasClicked)
{
    // The right-hand click lies three pixels inside the field, well past the text, where the mask
    // shows only blanks.
    const int middle = field()->width() / 2, right = field()->width() - 3;
    const struct {
        const char *before;
        int x;
        const char *after;
    } cases[] = {{"", 3, "MS"}, {"", middle, "MS"}, {"", right, "MS"}, {"AB", right, "ABMS"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " clicked at " + std::to_string(c.x));
        // Sets the text directly, so that the click alone decides where the cursor stands before
        // the keys arrive.
        field()->setText(QLatin1String(c.before));
        QTest::mouseClick(field(), Qt::LeftButton, {}, QPoint(c.x, field()->height() / 2));
        QTest::keyClicks(field(), "ms");
        // After "AB", a click far to the right must put the cursor behind the B, so the new
        // letters follow without a gap.
        EXPECT_EQ(field()->text(), QLatin1String(c.after));
    }
}

// Takes a symbol from the list by keys, by mouse and not at all. The count of requests runs
// through the whole test, so a fetch too many at an early step also shows later.
TEST_F(LibraryFetchWindow, ReturnAndAClickOnAMatchBothFetchItsSymbol)
{
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    for (const char *ticker : {"IBM", "IBMX", "AAPL"})
        server.serve(keyedTarget(QLatin1String(ticker)), {200, studyFor(QLatin1String(ticker))});

    // Down arrow takes the first row and the list; Return puts its symbol into the field and fetches.
    typeTicker("ibm");
    ASSERT_EQ(shownSymbols(), QStringList({"IBM", "IBMX"}));
    // This key press moves the focus from the field to the list and selects IBM; the next one,
    // sent to the list, moves on to IBMX.
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_TRUE(matches()->hasFocus());
    QTest::keyClick(matches(), Qt::Key_Down);
    QTest::keyClick(matches(), Qt::Key_Return);
    EXPECT_FALSE(matches()->isVisible());
    EXPECT_TRUE(field()->hasFocus());
    awaitEnd();
    // IBMX was never typed, so the request proves that the selected row's symbol took the place of
    // the text.
    EXPECT_EQ(server.requested, QStringList{keyedTarget("IBMX")});
    EXPECT_TRUE(rowOf(stockList(), "IBMX"));

    // A click on a row's company name gives the field the row's symbol, and fetches it.
    typeTicker("apple");
    const QTreeWidgetItem *apple = nullptr;
    for (int row = 0; row < matches()->topLevelItemCount(); ++row) {
        if (matches()->topLevelItem(row)->text(0) == "AAPL")
            apple = matches()->topLevelItem(row);
    }
    ASSERT_TRUE(apple);
    // Moves the left edge past the symbol column and five pixels more, so the centre of what
    // remains lies over the company name.
    const QRect name = matches()->visualItemRect(apple).adjusted(matches()->columnWidth(0) + 5, 0, 0, 0);
    QTest::mouseMove(matches()->viewport(), name.center());
    EXPECT_TRUE(apple->isSelected()) << "the row under the pointer is selected";
    QTest::mouseClick(matches()->viewport(), Qt::LeftButton, {}, name.center());
    // The count goes from one to two once the click has led to a request; waiting for the channel
    // alone could end before that request was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() == 2; }, 5000));
    EXPECT_FALSE(matches()->isVisible());
    awaitEnd();
    EXPECT_EQ(server.requested.last(), keyedTarget("AAPL"));
    EXPECT_TRUE(rowOf(stockList(), "AAPL"));
    EXPECT_EQ(field()->text(), "");

    // Escape closes the list and chooses nothing; Return with no row selected fetches nothing.
    typeTicker("ibm");
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(matches(), Qt::Key_Escape);
    EXPECT_FALSE(matches()->isVisible());
    // Escape also drops the selection that the Down key made, so the Return sent below has no row
    // to take.
    EXPECT_TRUE(matches()->selectedItems().isEmpty());
    EXPECT_EQ(field()->text(), "IBM");
    EXPECT_EQ(server.requested.size(), 2);
    app.prompts.messages.clear();
    // The field still reads IBM, but a Return in the list goes by the selected row. There is none,
    // so the message about a missing ticker appears and nothing is sent.
    QTest::keyClick(matches(), Qt::Key_Return);
    EXPECT_EQ(app.prompts.messages, QStringList{"Enter stock ticker symbol before fetching SSG data"});
    EXPECT_EQ(server.requested.size(), 2);

    // The Fetch SSG button takes the ticker typed, and its matches go as they do at Return.
    typeTicker("ibm");
    ASSERT_TRUE(matches()->isVisible());
    QTest::mouseClick(fetchButton(), Qt::LeftButton);
    EXPECT_FALSE(matches()->isVisible());
    awaitEnd();
    // The ticker typed is fetched, not the second match IBMX, since no row was chosen.
    EXPECT_EQ(server.requested.last(), keyedTarget("IBM"));
}

// The delete commands belong to the list last used. A click in the ticker field ends the source
// list's turn, although Growth stays selected.
TEST_F(LibraryFetchWindow, TheTickerFieldTakesTheSourceListsDeleteCommands)
{
    selectSource("Growth");
    ASSERT_TRUE(libraryForm::toolbar(window)->item("DeletePortfolio")->isEnabled());
    // The source list's Backspace asks to delete the portfolio while the list is the one in use.
    app.prompts.answers.enqueue(QMessageBox::No);
    // Sent to the list inside the source control, which is the widget that handles the keys. The
    // No queued above keeps Growth from being deleted.
    QTest::keyClick(sourceList()->LibraryList, Qt::Key_Backspace);
    ASSERT_EQ(app.prompts.questions.size(), 1);
    QTest::mouseClick(field(), Qt::LeftButton);
    EXPECT_FALSE(libraryForm::toolbar(window)->item("DeletePortfolio")->isEnabled());
    EXPECT_FALSE(libraryForm::toolbar(window)->item("DeleteInvestments")->isEnabled());
    // No answer is queued this time, because no question may be asked.
    QTest::keyClick(sourceList()->LibraryList, Qt::Key_Backspace);
    EXPECT_EQ(app.prompts.questions.size(), 1) << "the list is no longer the one in use";
}

// The window goes on answering while the reply is awaited; the reply files the study under the
// source row selected when it arrives.
TEST_F(LibraryFetchWindow, TheWindowAnswersClicksWhileTheStudyIsAwaited)
{
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    // The reply is held back for 1500 ms, which leaves time to click while the request is open.
    server.serve(keyedTarget("MSFT"), {200, studyFor("MSFT"), {}, 1500});
    typeTicker("MSFT");
    QTest::keyClick(field(), Qt::Key_Return);
    // Waits until the server has the request, so the clicks below surely fall between sending and
    // reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requested.isEmpty(); }, 5000));
    ASSERT_TRUE(control<HttpChannel>(window, "HttpStockData")->busy());
    clickListRow(stockList(), "QRS");
    EXPECT_TRUE(rowOf(stockList(), "QRS").isCurrent());
    // The selection changes after the request was sent, which makes the row at sending and the row
    // at arrival two different ones.
    selectSource("Growth");
    EXPECT_FALSE(rowOf(stockList(), "QRS")) << "the list shows the portfolio";
    EXPECT_TRUE(control<HttpChannel>(window, "HttpStockData")->busy()) << "the request still waits";
    EXPECT_TRUE(progressWheel()->isVisible());

    awaitEnd();
    EXPECT_FALSE(progressWheel()->isVisible());
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    // The study becomes row 4 and joins study 2 in Growth, which was not yet selected when Return
    // was pressed.
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID=5"), QStringList{"2,4"});
    EXPECT_TRUE(rowOf(stockList(), "MSFT"));
}
