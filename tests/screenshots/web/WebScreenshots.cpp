/*
 * Drives the web window against pages of a local server and saves what it shows. It is opened
 * first from the library and then from a study; the second window goes on through typed addresses,
 * the back button, the news menu and printing. Page loads run in the background, so each step
 * waits until the expected path has finished loading before the next one starts. The steps build
 * on each other: the back button relies on the order in which the addresses were typed.
 */
#include "AppState.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "Screenshots.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "controls/ButtonCanvas.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "study_window/ssWindow.h"
#include "web/WebWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Title and text go into the HTML unescaped, so they must already be valid markup. The title is
// used for the heading as well.
FixtureHttpServer::Reply page(const QByteArray &title, const QByteArray &text)
{
    return {200,
            "<html><head><title>" + title +
                "</title><style>body{font-family:sans-serif;margin:2em}</style></head><body><h1>" + title + "</h1><p>" +
                text + "</p><p><a href=\"/a\">A link to another page</a></p></body></html>",
            {{"Content-Type", "text/html; charset=utf-8"}}};
}

// Returns the last visible web window in the list, or null if there is none. The test closes the
// library's web window before it opens the study's, so the two are not mixed up.
WebWindow *newestWebWindow()
{
    WebWindow *newest = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<WebWindow *>(top); window && window->isVisible())
            newest = window;
    }
    return newest;
}

// Checks the path as well as the loading flag, because the flag alone could still be clear from
// the page before. The path leaves out the query, so news.asp matches whatever its symb is. Gives
// false after 20 seconds.
bool idleAt(WebWindow *web, const QString &path)
{
    return QTest::qWaitFor([&] { return !web->isloading && web->HTML->url().path() == path; }, 20000);
}

void save(QWidget *window, const QString &name)
{
    // The viewer paints a moment after it finishes.
    QTest::qWait(700);
    EXPECT_TRUE(window->grab().save(screenshotFolder() + u'/' + name));
}

} // namespace

// The web window opened from the library and from a study, on pages of a local server: the first
// page, a typed address, a step back, a News choice and the page printed.
TEST(WebScreenshots, BothOpenersTheAddressBarBackAndNews)
{
    FreshApp app;
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    server.serve("/blog", page("Quolm Blog", "The maker's blog, the window's first page."));
    server.serve("/a", page("Page A", "A page typed into the address bar."));
    server.serve("/b", page("Page B", "Another typed page."));
    server.serve("/c", page("Page C", "A third page."));
    // The ticker in this query is the one typed into the study further down.
    server.serve("/tools/quotes/news.asp?symb=KO", page("KO news", "The news page of the ticker KO."));
    App->Event_Open();
    LibraryWindow *library = App->libraryWindow();
    ASSERT_TRUE(library);
    execAll(App->libraryDb(), {"INSERT INTO Stocks (StockTicker, Name) VALUES ('KO', 'Coca-Cola')"});
    // The row was inserted straight into the database, past the window, so the list has to be read
    // again to show it.
    library->UpdateLibraryList();
    // Ticks the first row through the model, in place of a click on its check box.
    libraryForm::stockList(library)->rows()->setData(libraryForm::stockList(library)->model()->index(0, 0), Qt::Checked,
                                                     Qt::CheckStateRole);
    QApplication::processEvents();
    QAction *web = libraryForm::toolbar(library)->item(QStringLiteral("Web"));
    QTest::mouseClick(libraryForm::toolbar(library)->widgetForAction(web), Qt::LeftButton);
    WebWindow *fromLibrary = newestWebWindow();
    ASSERT_TRUE(fromLibrary);
    ASSERT_TRUE(idleAt(fromLibrary, "/blog"));
    save(fromLibrary, QStringLiteral("web-from-library.png"));
    fromLibrary->close();

    App->openUntitledStudyWindow();
    QApplication::processEvents();
    ssWindow *study = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ssWindow *>(top); window && window->isVisible())
            study = window;
    }
    ASSERT_TRUE(study);
    QTest::keyClicks(study->findChild<QLineEdit *>(QStringLiteral("efTickerSymbol")), "KO");
    auto *toolbar = study->findChild<MRVtoolbar *>(QStringLiteral("MRVtoolbar1"));
    // The button is clicked through the widget the toolbar made for its action, so the click takes
    // the same way as a user's.
    QTest::mouseClick(toolbar->widgetForAction(toolbar->item(QStringLiteral("WebButton"))), Qt::LeftButton);
    WebWindow *fromStudy = newestWebWindow();
    ASSERT_TRUE(fromStudy);
    ASSERT_TRUE(idleAt(fromStudy, "/blog"));
    for (const char *path : {"/a", "/b", "/c"}) {
        QTest::mouseClick(fromStudy->efURLAddressbar, Qt::LeftButton);
        // The old address is selected so that the typing replaces it.
        fromStudy->efURLAddressbar->selectAll();
        QTest::keyClicks(fromStudy->efURLAddressbar, server.url(QLatin1String(path)).toString().mid(7));
        QTest::keyClick(fromStudy->efURLAddressbar, Qt::Key_Return);
        // Waiting for each page puts /a, /b and /c into the history one by one; this is why the
        // back button below must lead to /b.
        ASSERT_TRUE(idleAt(fromStudy, QLatin1String(path)));
    }
    save(fromStudy, QStringLiteral("web-typed-address.png"));
    QTest::mouseClick(fromStudy->btnBackButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(idleAt(fromStudy, "/b"));
    save(fromStudy, QStringLiteral("web-back.png"));
    fromStudy->NewsMenu->setFocus();
    // Typed letters pick the entry by its name, so the test does not depend on its place in the
    // list.
    QTest::keyClicks(fromStudy->NewsMenu, "MarketWatch");
    ASSERT_TRUE(idleAt(fromStudy, "/tools/quotes/news.asp"));
    save(fromStudy, QStringLiteral("web-news-menu.png"));

    app.prompts.printTo.enqueue(screenshotFolder() + QStringLiteral("/web-print.pdf"));
    // The spy must exist before printing is triggered, or an early signal would be missed.
    QSignalSpy printed(fromStudy, &WebWindow::printDone);
    MenuBar::of(fromStudy)->prepare();
    MenuBar::of(fromStudy)->item(QStringLiteral("FilePrintPage"))->trigger();
    // Printing finishes later than the trigger, so the window stays open until the signal arrives.
    EXPECT_TRUE(printed.wait(20000));
    fromStudy->close();
    study->close();
}
