#include "AppState.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "Screenshots.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "library_window/LibraryMatchList.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "services/Endpoints.h"
#include "services/HttpChannel.h"
#include "settings/Settings.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A sample study as the study-data service would send it for the ticker.
QByteArray servedStudy(const char *sample, const QString &ticker, const QString &name)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(sample));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    study::StudyLines lines;
    study::splitText(QString::fromUtf8(file.readAll()), lines);
    lines[study::line::TickerSymbol] = ticker;
    lines[study::line::StudyCompanyName] = name;
    return study::serialise(lines).toUtf8();
}

} // namespace

namespace {

// A library of two studies and a portfolio, the NAIC service with a login, a symbols list of
// seven, and the service at `server` answering every study request with a sample study of MSFT
// after `delayMs`.
LibraryWindow &startWithService(FixtureHttpServer &server, int delayMs)
{
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "fetch-screens");
        execAll(db, olderLibraryTables() +
                        QStringList{"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'NWI', 'Northwind "
                                    "Instruments Inc'), (2, 'BRM', 'Blue Ridge Materials Corp')",
                                    "INSERT INTO PortfolioList VALUES (5, 'Growth', '1,')"});
        db = QSqlDatabase();
        closeTestDatabase("fetch-screens");
    }
    App->Event_Open();
    AppSettings &settings = App->settings();
    settings.DataService = QStringLiteral("NAIC");
    settings.email = QStringLiteral("ann@example.com");
    settings.password = QStringLiteral("secret");
    execAll(App->symbolsDb(),
            {"DELETE FROM SymbolsList",
             "INSERT INTO SymbolsList VALUES ('MSFT', 'Microsoft Corp'), ('MSI', 'Motorola Solutions Inc'), "
             "('MSM', 'MSC Industrial Direct Co'), ('MS', 'Morgan Stanley'), ('MSCI', 'MSCI Inc'), "
             "('MSGS', 'Madison Square Garden Sports'), ('MSA', 'MSA Safety Inc')"});
    server.serve(
        QStringLiteral("/ssgfile"),
        {200, servedStudy("steady-grower.ssg", QStringLiteral("MSFT"), QStringLiteral("Microsoft Corp")), {}, delayMs});
    return *App->libraryWindow();
}

} // namespace

// The same for a person at a display: with MERIVANE_TRY_SECONDS set, the library window waits
// that long (or until it is closed) for someone, or xdotool, to use it. Run under Xvfb with
// QT_QPA_PLATFORM=xcb.
TEST(LibraryFetchScreenshots, TryByHand)
{
    const int seconds = qEnvironmentVariableIntValue("MERIVANE_TRY_SECONDS");
    if (seconds <= 0)
        GTEST_SKIP() << "MERIVANE_TRY_SECONDS is not set";
    FreshApp app;
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    LibraryWindow &window = startWithService(server, 600);
    window.resize(1000, 560);
    window.show();
    // Closed or not, the session ends after its time.
    static_cast<void>(QTest::qWaitFor([&] { return !window.isVisible(); }, seconds * 1000));
    for (const QString &message : app.prompts.messages)
        std::printf("message: %s\n", qPrintable(message));
    for (const QString &request : server.requested)
        std::printf("requested: %s\n", qPrintable(request));
    std::fflush(stdout);
    for (QWidget *other : QApplication::topLevelWidgets())
        other->hide();
}

// A user's fetch, step by step, against a local study-data service: the ticker typed with its
// match list, a match chosen, the study in the list, and the study opened.
TEST(LibraryFetchScreenshots, TypePickSeeAndOpen)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);

    FreshApp app;
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    LibraryWindow &window = startWithService(server, 600);
    window.resize(1000, 560);
    window.show();
    QApplication::processEvents();
    QTest::mouseClick(libraryForm::sourceList(&window), Qt::LeftButton); // the source column takes the clicks' focus
    QTest::mouseClick(libraryForm::tickerField(&window), Qt::LeftButton);
    QTest::keyClicks(libraryForm::tickerField(&window), QStringLiteral("ms"));
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/fetch-1-typed.png")));

    LibraryMatchList &matches = *libraryForm::matchList(&window);
    QTreeWidgetItem *msft = nullptr;
    for (int row = 0; row < matches.topLevelItemCount(); ++row) {
        if (matches.topLevelItem(row)->text(0) == QLatin1String("MSFT"))
            msft = matches.topLevelItem(row);
    }
    ASSERT_TRUE(msft);
    const QPoint at = matches.visualItemRect(msft).center();
    QTest::mouseMove(matches.viewport(), at);
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/fetch-2-pointing.png")));

    QTest::mouseClick(matches.viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/fetch-3-waiting.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control<HttpChannel>(window, "HttpStockData")->busy(); }, 10000));
    QApplication::processEvents();
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/fetch-4-stored.png")));

    const QAbstractItemModel *stocks = libraryForm::stockList(&window)->model();
    int stored = -1;
    for (int row = 0; row < stocks->rowCount(); ++row) {
        if (stocks->index(row, 0).data().toString() == QLatin1String("MSFT"))
            stored = row;
    }
    ASSERT_GE(stored, 0);
    const QPoint row = libraryForm::stockList(&window)
                           ->visualRect(libraryForm::stockList(&window)->model()->index(stored, 0))
                           .center();
    QTest::mouseClick(libraryForm::stockList(&window)->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(libraryForm::stockList(&window)->viewport(), Qt::LeftButton, {}, row);
    ASSERT_TRUE(QTest::qWaitFor([] { return ssWindow::frontmost() != nullptr; }, 5000));
    ssWindow *study = ssWindow::frontmost();
    QApplication::processEvents();
    EXPECT_TRUE(study->grab().save(folder + QStringLiteral("/fetch-5-opened.png")));
    study->close();
}
