#include "web/WebWindow.h"
#include "AppState.h"
#include "FixtureHttpServer.h"
#include "FullDisk.h"
#include "KeyPresses.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "controls/ButtonCanvas.h"
#include "controls/FormControls.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "services/WebPages.h"
#include "study_window/ssWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kPageWait = 20000;

FixtureHttpServer::Reply htmlPage(const QByteArray &title, const QByteArray &body = {})
{
    return {200,
            "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>",
            {{"Content-Type", "text/html; charset=utf-8"}}};
}

// The web windows on show, newest last.
QList<WebWindow *> webWindows()
{
    QList<WebWindow *> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<WebWindow *>(top); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

void closeWebWindows()
{
    for (WebWindow *window : webWindows())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window has finished the page at that address; the history may or may not have taken it.
bool showing(WebWindow *window, const QUrl &url)
{
    return QTest::qWaitFor([&] { return !window->isloading && window->HTML->url() == url; }, kPageWait);
}

// The page the window shows first, 1.5 s after it opens.
bool firstPageShown(WebWindow *window)
{
    return QTest::qWaitFor([&] { return !window->urlcache.isEmpty() && !window->isloading; }, kPageWait) &&
           window->urlcache == QStringList{webpages::blog().toString()};
}

QImage shown(ButtonCanvas *button)
{
    return button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage face(ButtonCanvas *button, ButtonCanvas::Face which)
{
    QImage image(button->size() * button->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(button->devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.drawPixmap(0, 0, ButtonCanvas::picture(which));
    return image;
}

// A box of a page's own on show: the alert, confirm or prompt box, whoever made it.
QDialog *pageBox()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QDialog *>(top); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Each box a page shows, answered from inside the wait as the user answers it: `answer` gets the
// box and its number, counting from 0, and presses its buttons. Gives up after `most` boxes.
class PageBoxes : public QObject {
public:
    PageBoxes(std::function<void(QDialog *, int)> answer, int most = 25) : m_answer(std::move(answer)), m_most(most)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QDialog *box = pageBox();
            if (!box || box == m_last || shown.size() >= m_most)
                return;
            m_last = box;
            QStringList texts;
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts.append(label->text());
            shown.append(texts.join(u'|'));
            modalities.append(box->windowModality());
            m_answer(box, int(shown.size()) - 1);
        });
        m_timer.start(50);
    }

    QStringList shown;
    QList<Qt::WindowModality> modalities;

private:
    std::function<void(QDialog *, int)> m_answer;
    int m_most;
    QTimer m_timer;
    QPointer<QDialog> m_last;
};

// A click on the box's button of that role (OK, Cancel).
void press(QDialog *box, QDialogButtonBox::StandardButton which)
{
    QAbstractButton *button = nullptr;
    if (auto *buttons = box->findChild<QDialogButtonBox *>())
        button = buttons->button(which);
    ASSERT_TRUE(button) << "no such button";
    QTest::mouseClick(button, Qt::LeftButton);
}

void stopMoreBoxes(QDialog *box)
{
    auto *stop = box->findChild<QCheckBox *>();
    ASSERT_TRUE(stop) << "no way to stop the page's boxes";
    EXPECT_EQ(stop->text(), "Stop this page from showing more dialogs");
    QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(5, stop->height() / 2));
    EXPECT_TRUE(stop->isChecked());
}

class WebWindowTest : public ::testing::Test {
protected:
    WebWindowTest()
    {
        server.serve("/blog", htmlPage("Blog"));
        for (const char *name : {"a", "b", "c", "d"})
            server.serve(QLatin1String("/") + QLatin1String(name), htmlPage(name));
    }
    ~WebWindowTest() override { closeWebWindows(); }

    // What the server was asked for, without the viewer's own requests for a site's icon.
    QStringList pagesAsked() const
    {
        QStringList pages = server.requested;
        pages.removeAll(QStringLiteral("/favicon.ico"));
        return pages;
    }
    QUrl page(const char *name) const { return server.url(QLatin1String("/") + QLatin1String(name)); }
    // Types into the address bar as the user does and ends with `key`.
    void typeAddress(WebWindow *window, const QString &text, Qt::Key key = Qt::Key_Return)
    {
        window->efURLAddressbar->setFocus();
        window->efURLAddressbar->selectAll();
        QTest::keyClick(window->efURLAddressbar, Qt::Key_Delete);
        QTest::keyClicks(window->efURLAddressbar, text);
        QTest::keyClick(window->efURLAddressbar, key);
    }
    // A press and release on the back button.
    void back(WebWindow *window)
    {
        QTest::mousePress(window->btnBackButton, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(shown(window->btnBackButton), face(window->btnBackButton, ButtonCanvas::Face::Down));
        QTest::mouseRelease(window->btnBackButton, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // Nothing starts loading for a while.
    static bool loadsNothing(WebWindow *window, const std::function<void()> &action)
    {
        QSignalSpy started(window->HTML, &QWebEngineView::loadStarted);
        action();
        QTest::qWait(500);
        return started.isEmpty();
    }

    FreshApp app;
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
};

} // namespace

// ---- Opening

class WebFromTheLibrary : public LibraryWindowFixture {
protected:
    ~WebFromTheLibrary() override { closeWebWindows(); }
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
};

TEST_F(WebFromTheLibrary, OpensEmptyAtItsDesignSizeAndShowsTheBlog)
{
    server.serve("/blog", htmlPage("Blog"));
    writeLibrary({"INSERT INTO Stocks (StockTicker, Name) VALUES ('KO', 'Coca-Cola')"});
    start();
    tick(stockList(), "KO");
    pressLibraryToolbar("Web");
    pressLibraryToolbar("Web");
    const QList<WebWindow *> opened = webWindows();
    ASSERT_EQ(opened.size(), 2) << "each opening makes a window";
    WebWindow *web = opened.last();
    EXPECT_EQ(web->windowTitle(), "Web Browser");
    EXPECT_EQ(web->eftickersymbol->text(), "");
    EXPECT_EQ(web->contentSize(), QSize(WebWindow::DesignWidth, WebWindow::DesignHeight));
    EXPECT_EQ(web->efURLAddressbar->text(), WebWindow::kAddressCue);
    EXPECT_TRUE(web->urlcache.isEmpty());
    EXPECT_TRUE(firstPageShown(web));
    EXPECT_EQ(web->HTML->title(), "Blog");
    EXPECT_EQ(web->btnBackButton->myURLindex, 0);
    EXPECT_TRUE(web->ProgressBar1->isHidden());
    EXPECT_TRUE(web->PWwebpage->isHidden());
    EXPECT_EQ(web->efURLAddressbar->text(), WebWindow::kAddressCue) << "a load leaves the address bar alone";
}

// As root, the engine would end the whole program rather than start without its sandbox: the
// command says why instead, and the study window's unsaved typing is still there.
TEST_F(WebWindowTest, AsRootWithTheSandboxOnItSaysWhyAndOpensNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root is refused by the engine";
    App->openUntitledStudyWindow();
    ASSERT_EQ(studyWindows().size(), 1);
    ssWindow *study = studyWindows().first();
    typeAnEdit(study);
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", disabled); });
    auto *toolbar = study->findChild<MRVtoolbar *>(QStringLiteral("MRVtoolbar1"));
    QTest::mouseClick(toolbar->widgetForAction(toolbar->item(QStringLiteral("WebButton"))), Qt::LeftButton);
    EXPECT_TRUE(webWindows().isEmpty());
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains(QStringLiteral("root"))) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(study->hasUnsavedChanges());
    closeStudyWindowsUnsaved();
}

// Placing the controls is the elastic window's, telling the user of its failure the window's own.
TEST_F(WebWindowTest, AFailedResizeIsTold)
{
    WebWindow *web = WebWindow::open({});
    const QString text = QStringLiteral("An Elastic Window error occurred.\n\nType: Out Of Bounds Exception\n");
    emit web->resizeFailed(text);
    EXPECT_EQ(app.prompts.messages, QStringList{text});
}

TEST_F(WebWindowTest, FromAStudyItTakesTheTickerAndSizeAndTheMenusUseTheTicker)
{
    App->openUntitledStudyWindow();
    ASSERT_EQ(studyWindows().size(), 1);
    ssWindow *study = studyWindows().first();
    auto *ticker = study->findChild<QLineEdit *>(QStringLiteral("efTickerSymbol"));
    QTest::keyClicks(ticker, "ko");
    auto *toolbar = study->findChild<MRVtoolbar *>(QStringLiteral("MRVtoolbar1"));
    QTest::mouseClick(toolbar->widgetForAction(toolbar->item(QStringLiteral("WebButton"))), Qt::LeftButton);
    ASSERT_EQ(webWindows().size(), 1);
    WebWindow *web = webWindows().first();
    EXPECT_EQ(web->windowTitle(), "Web Browser");
    EXPECT_EQ(web->eftickersymbol->text(), "KO");
    // The study's size, as far as the window's minimum allows.
    EXPECT_EQ(web->height(), study->height());
    EXPECT_EQ(web->width(), std::max(study->width(), web->minimumSizeHint().width()));
    ASSERT_TRUE(firstPageShown(web));
    closeStudyWindowsUnsaved();

    const struct {
        QComboBox *menu;
        const char *typed; // chooses the first row that begins with it
        const char *row;
        const char *target;
    } choices[] = {
        {web->NewsMenu, "M", "MarketWatch News", "/tools/quotes/news.asp?symb=KO"},
        {web->pmDataMenu, "F", "Finviz Screening", "/screener.ashx"},
        {web->pmDataMenu, "Q", "Quolm Software", "/"},
        {web->NewsMenu, "S", "Seeking Alpha", "/"},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.row);
        server.requested.clear();
        QSignalSpy finished(web->HTML, &QWebEngineView::loadFinished);
        c.menu->setFocus();
        // Letters typed close together search for one row.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(c.menu, c.typed);
        EXPECT_EQ(c.menu->currentText(), c.row) << "the menu keeps showing the row chosen";
        ASSERT_TRUE(finished.wait(kPageWait));
        EXPECT_EQ(pagesAsked(), QStringList{c.target});
    }
    // The ticker goes in encoded: it cannot add to the query.
    web->eftickersymbol->setText("A&B");
    server.requested.clear();
    QSignalSpy finished(web->HTML, &QWebEngineView::loadFinished);
    QTest::mouseClick(web->PushButton1, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(kPageWait));
    EXPECT_EQ(pagesAsked().value(0), "/advchart/frames/frames.asp?symb=A%26B&insttype=&time=8&freq=1");
    // The blank row loads nothing.
    EXPECT_TRUE(loadsNothing(web, [&] {
        web->NewsMenu->setFocus();
        QTest::keyClick(web->NewsMenu, Qt::Key_Home);
    }));
    EXPECT_EQ(web->NewsMenu->currentIndex(), 0);
}

// Help > Merivane Help and F1 open the help window, as they do in the other windows.
TEST_F(WebWindowTest, HelpAndF1OpenTheHelpWindow)
{
    WebWindow *web = WebWindow::open({});
    QApplication::setActiveWindow(web);
    ASSERT_TRUE(QTest::qWaitForWindowActive(web));
    const struct {
        const char *how;
        std::function<bool()> command;
    } commands[] = {
        {"the menu", [&] { return chooseMenuItem(*web, "HelpMRVHelp"); }},
        {"F1",
         [&] {
             web->efURLAddressbar->setFocus();
             QTest::keyClick(web->efURLAddressbar, Qt::Key_F1);
             return true;
         }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.how);
        EXPECT_TRUE(c.command()) << "enabled";
        ASSERT_TRUE(HelpWindow::existing());
        EXPECT_TRUE(HelpWindow::existing()->isVisible());
        delete HelpWindow::existing();
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// ---- The address bar and the history

TEST_F(WebWindowTest, TheAddressBarCompletesWhatIsTypedAndBackStepsThroughTheHistory)
{
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    // A click takes the cue away; an empty or blank address loads nothing.
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
    EXPECT_EQ(web->efURLAddressbar->text(), "");
    EXPECT_TRUE(loadsNothing(web, [&] { typeAddress(web, ""); }));
    EXPECT_TRUE(loadsNothing(web, [&] { typeAddress(web, " "); }));
    // Only Return, Enter and Tab load: Ctrl+A, Ctrl+C (a copy) and Ctrl+M do what they do in any field.
    EXPECT_TRUE(loadsNothing(web, [&] {
        web->efURLAddressbar->clear();
        QTest::keyClicks(web->efURLAddressbar, page("a").toString());
        for (const Qt::Key letter : {Qt::Key_A, Qt::Key_C, Qt::Key_M})
            pressCtrlLetter(web->efURLAddressbar, letter);
    }));
    EXPECT_EQ(web->efURLAddressbar->text(), page("a").toString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page("a").toString());

    // Without a scheme "http://" goes in front; Tab loads as well and moves on.
    const QString bare = page("a").toString().mid(int(qstrlen("http://")));
    typeAddress(web, bare, Qt::Key_Tab);
    EXPECT_EQ(web->efURLAddressbar->text(), page("a").toString());
    EXPECT_FALSE(web->efURLAddressbar->hasFocus());
    ASSERT_TRUE(showing(web, page("a")));
    EXPECT_EQ(web->HTML->title(), "a");
    typeAddress(web, page("b").toString(), Qt::Key_Enter);
    ASSERT_TRUE(showing(web, page("b")));
    const QString capitals = page("c").toString().replace("http://", "HTTP://");
    typeAddress(web, capitals);
    EXPECT_EQ(web->efURLAddressbar->text(), capitals) << "a scheme in capitals is left as typed";
    ASSERT_TRUE(showing(web, page("c")));
    typeAddress(web, page("d").toString());
    ASSERT_TRUE(showing(web, page("d")));
    const QString blog = webpages::blog().toString();
    EXPECT_EQ(web->urlcache, QStringList({blog, page("a").toString(), page("b").toString(), page("c").toString(),
                                          page("d").toString()}));
    EXPECT_EQ(web->btnBackButton->myURLindex, 4);
    EXPECT_EQ(shown(web->btnBackButton), face(web->btnBackButton, ButtonCanvas::Face::On));

    // Back loads c, then b.
    back(web);
    ASSERT_TRUE(showing(web, page("c")));
    back(web);
    ASSERT_TRUE(showing(web, page("b")));
    EXPECT_EQ(web->urlcache, QStringList({blog, page("a").toString(), page("b").toString()}));
    EXPECT_EQ(web->btnBackButton->myURLindex, 2);

    // After a step back a typed page is not recorded; after a News choice the next page is.
    typeAddress(web, page("d").toString());
    ASSERT_TRUE(showing(web, page("d")));
    EXPECT_EQ(web->urlcache.size(), 3);
    web->NewsMenu->setFocus();
    QTest::keyClicks(web->NewsMenu, "CNBC");
    ASSERT_TRUE(showing(web, server.url("/")));
    EXPECT_EQ(web->urlcache.size(), 4);
    EXPECT_EQ(web->urlcache.last(), server.url("/").toString());
}

TEST_F(WebWindowTest, BackAtTheStartLoadsNothingButStopsRecording)
{
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
    typeAddress(web, page("a").toString());
    ASSERT_TRUE(showing(web, page("a")));
    EXPECT_EQ(web->btnBackButton->myURLindex, 1);
    EXPECT_EQ(shown(web->btnBackButton), face(web->btnBackButton, ButtonCanvas::Face::Off));
    EXPECT_TRUE(loadsNothing(web, [&] { back(web); }));
    EXPECT_EQ(shown(web->btnBackButton), face(web->btnBackButton, ButtonCanvas::Face::Off));
    typeAddress(web, page("b").toString());
    ASSERT_TRUE(showing(web, page("b")));
    EXPECT_EQ(web->urlcache.size(), 2);
}

// ---- Printing, downloads

TEST_F(WebWindowTest, PrintsThePageShownThroughThePrintDialog)
{
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    // Page Setup cancelled changes nothing and is still answered.
    EXPECT_TRUE(chooseMenuItem(*web, "FilePageSetup"));
    EXPECT_TRUE(web->PrinterSettings.isEmpty());

    const QTemporaryDir folder;
    const QString pdf = folder.filePath("page.pdf");
    app.prompts.printTo.enqueue(pdf);
    QSignalSpy done(web, &WebWindow::printDone);
    EXPECT_TRUE(chooseMenuItem(*web, "FilePrintPage"));
    ASSERT_TRUE(done.wait(kPageWait));
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
    QPdfDocument printed;
    ASSERT_EQ(printed.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 1);

    // A cancelled print dialog prints nothing and says nothing.
    QSignalSpy again(web, &WebWindow::printDone);
    EXPECT_TRUE(chooseMenuItem(*web, "FilePrintPage"));
    ASSERT_TRUE(again.wait(kPageWait));
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    EXPECT_EQ(app.prompts.printSettings.size(), 3) << "page setup, then two print dialogs";
}

TEST_F(WebWindowTest, ADownloadIsSavedOnlyWhereTheUserSays)
{
    server.serve("/report.csv",
                 {200,
                  "Year,EPS\n2024,1.00\n",
                  {{"Content-Type", "text/csv"}, {"Content-Disposition", "attachment; filename=report.csv"}}});
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    const QTemporaryDir folder;
    const QString chosen = folder.filePath("kept.csv");
    app.prompts.files.enqueue(QString()); // the first save dialog is cancelled
    app.prompts.files.enqueue(chosen);
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
    typeAddress(web, server.url("/report.csv").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.proposedPaths.size() == 1; }, kPageWait));
    EXPECT_TRUE(app.prompts.proposedPaths[0].endsWith("/report.csv"));
    typeAddress(web, server.url("/report.csv").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(chosen).size() > 0; }, kPageWait));
    QFile saved(chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Year,EPS\n2024,1.00\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.csv"});
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// The save dialog starts in the home folder when there is no Downloads folder, and makes none; a
// download that fails says why, and its place is asked once.
TEST_F(WebWindowTest, AFailedDownloadSaysWhyAndAsksOnce)
{
    const QList<QPair<QByteArray, QByteArray>> attachment = {{"Content-Type", "text/csv"},
                                                             {"Content-Disposition", "attachment"}};
    server.serve("/report.csv", {200, "Year,EPS\n2024,1.00\n", attachment});
    server.serve("/cut.csv", {200, QByteArray(20'000, 'x'), attachment, 0, false, 1'000'000});
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    const QString downloads = app.home.file("Downloads");
    ASSERT_FALSE(QFileInfo::exists(downloads));
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
    typeAddress(web, server.url("/report.csv").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.proposedPaths.size() == 1; }, kPageWait));
    EXPECT_EQ(app.prompts.proposedPaths[0], app.home.file("report.csv"));
    QTest::qWait(500);
    EXPECT_FALSE(QFileInfo::exists(downloads)) << "no folder before the user chooses one";

    const QTemporaryDir folder;
    writeFile(folder.filePath("notes"), "a file, not a folder");
    const struct {
        const char *what;
        const char *target;
        QString chosen;
        QString message;
    } cases[] = {
        {"a folder that cannot be written", "/report.csv", folder.filePath("notes/kept.csv"),
         QStringLiteral("The download was not saved: \"%1\" is not a folder that can be written to. Choose another "
                        "folder and download it again.")
             .arg(QDir::toNativeSeparators(folder.filePath("notes")))},
        {"cut off by the server", "/cut.csv", folder.filePath("cut.csv"),
         QStringLiteral("The download of \"cut.csv\" did not finish: the connection broke off before the whole file "
                        "came. Nothing was saved.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.prompts.messages.clear();
        app.prompts.proposedPaths.clear();
        app.prompts.files.enqueue(c.chosen);
        typeAddress(web, server.url(QLatin1String(c.target)).toString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, kPageWait));
        QTest::qWait(1500);
        EXPECT_EQ(app.prompts.messages, QStringList{c.message});
        EXPECT_EQ(app.prompts.proposedPaths.size(), 1) << "asked once";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes"});
    }
    EXPECT_FALSE(QFileInfo::exists(downloads));
}

// A disk that fills up part-way through a download: the user is told, and nothing of the download
// is left in the folder, under its own name or as an unfinished ".download" file; a file it was to replace, and one
// of the unfinished file's name (the engine then numbers its own), stay as they were. On a full disk the engine keeps
// its unfinished file for a resume, and cancelling does not remove it.
TEST_F(WebWindowTest, ADownloadOntoAFullDiskSaysSoAndLeavesNothing)
{
    // Longer than the disk holds before the engine has its place: what it began elsewhere
    // outgrows the disk.
    server.serve("/data.bin", {200,
                               QByteArray(6'000'000, 'd'),
                               {{"Content-Type", "application/octet-stream"}, {"Content-Disposition", "attachment"}},
                               0,
                               false,
                               -1,
                               40'000'000});
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);

    // Any file of this process stops growing at 4 MB: less also fails the engine's own shared
    // memory, and the download never starts.
    const auto sizeLimit = [](const QString &) -> std::shared_ptr<void> {
        rlimit before{};
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4 * 1024 * 1024, before.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        return std::shared_ptr<void>(nullptr, [before, ignored](void *) {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, ignored);
        });
    };
    const auto fullDisk = [](const QString &folder) -> std::shared_ptr<void> {
        return std::make_shared<FullDisk>(folder, 3 * 1024 * 1024);
    };
    const struct {
        const char *what;
        std::function<std::shared_ptr<void>(const QString &)> fill;
        const char *older; // a file of the chosen name already there, which the user chose to replace
        const char *part;  // a file of the engine's unfinished name already there, the user's or left before
        const char *reason;
    } cases[] = {
        {"a full disk", fullDisk, nullptr, nullptr, "Insufficient space on the target drive"},
        {"a full disk and a file to replace", fullDisk, "an older file", nullptr,
         "Insufficient space on the target drive"},
        {"a full disk and an unfinished file there before", fullDisk, nullptr, "the user's own",
         "Insufficient space on the target drive"},
        {"a file size limit", sizeLimit, nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // On a file system of its own, as a small disk is: the engine copies what it began
        // elsewhere into its unfinished file there, and the copy fills the disk.
        const QTemporaryDir folder(QStringLiteral("/dev/shm/merivane-full-XXXXXX"));
        if (!folder.isValid())
            GTEST_SKIP() << "no writable /dev/shm for a file system of its own";
        const QString chosen = folder.filePath("data.bin");
        if (c.older)
            writeFile(chosen, c.older);
        if (c.part)
            writeFile(chosen + ".download", c.part);
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        app.prompts.messages.clear();
        app.prompts.files.enqueue(chosen);
        const std::shared_ptr<void> filled = c.fill(folder.path());
        typeAddress(web, server.url("/data.bin").toString());
        const bool told = QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, kPageWait);
        ASSERT_TRUE(told) << "the download ended without a word";
        QTest::qWait(500);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
        if (c.older) {
            EXPECT_EQ(readFile(chosen), c.older);
        }
        if (c.part) {
            EXPECT_EQ(readFile(chosen + ".download"), c.part);
        }
        ASSERT_EQ(app.prompts.messages.size(), 1) << app.prompts.messages.join(u'|').toStdString();
        const QString start =
            QStringLiteral("The download to \"%1\" did not finish: ").arg(QDir::toNativeSeparators(chosen));
        if (c.reason) {
            EXPECT_EQ(app.prompts.messages[0], start + QLatin1String(c.reason) + ". Nothing was saved.");
        }
        EXPECT_TRUE(app.prompts.messages[0].startsWith(start)) << app.prompts.messages[0].toStdString();
        EXPECT_TRUE(app.prompts.messages[0].endsWith(" Nothing was saved.")) << app.prompts.messages[0].toStdString();
    }
}

// A download under way when its window closes, by itself or as the program quits, stops and is
// told why; what the engine wrote of it goes, and a file of its unfinished name from before stays.
TEST_F(WebWindowTest, ADownloadUnderWayStopsWithItsWindow)
{
    // A part, then silence: the download stays under way.
    server.serve("/slow.bin", {200,
                               QByteArray(100'000, 's'),
                               {{"Content-Type", "application/octet-stream"}, {"Content-Disposition", "attachment"}},
                               0,
                               false,
                               10'000'000,
                               0,
                               FixtureHttpServer::Ending::Silent});
    const struct {
        const char *how;
        std::function<void(WebWindow *)> close;
        const char *why;
    } cases[] = {
        {"the window closed", [](WebWindow *web) { EXPECT_TRUE(web->close()); }, "the web window was closed"},
        {"File > Quit", [](WebWindow *web) { EXPECT_TRUE(chooseMenuItem(*web, "FileQuit")); },
         "the program is quitting"},
        {"Ctrl+Q", [](WebWindow *web) { QTest::keyClick(web->efURLAddressbar, Qt::Key_Q, Qt::ControlModifier); },
         "the program is quitting"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // A quit leaves the program quitting: each case starts as the program does.
        resetApplicationState();
        QPointer<WebWindow> web = WebWindow::open({});
        ASSERT_TRUE(firstPageShown(web));
        const QTemporaryDir folder;
        const QString chosen = folder.filePath("slow.bin");
        writeFile(chosen + ".download", "the user's own");
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        app.prompts.messages.clear();
        app.prompts.files.enqueue(chosen);
        QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
        typeAddress(web, server.url("/slow.bin").toString());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size() > before.size(); },
            kPageWait))
            << "the engine wrote nothing";
        c.close(web);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(web);
        QTest::qWait(1000);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
        EXPECT_EQ(readFile(chosen + ".download"), "the user's own");
        EXPECT_EQ(app.prompts.messages,
                  QStringList{QStringLiteral("The download to \"%1\" did not finish: %2. Nothing was saved.")
                                  .arg(QDir::toNativeSeparators(chosen), QLatin1String(c.why))});
    }
}

// A link that asks for a new window opens in this one; a page's script opens none.
TEST_F(WebWindowTest, NewWindowsOpenInThisOne)
{
    server.serve("/links",
                 htmlPage("Links", "<a href=\"/b\" target=\"_blank\" style=\"display:block;height:400px\">b</a>"));
    server.serve("/popup", htmlPage("Popup", "<script>window.open('/c');</script>"));
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
    typeAddress(web, server.url("/links").toString());
    ASSERT_TRUE(showing(web, server.url("/links")));
    QWidget *content = web->HTML->focusProxy();
    ASSERT_TRUE(content);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(100, 200));
    ASSERT_TRUE(showing(web, page("b")));
    EXPECT_EQ(webWindows().size(), 1);

    server.requested.clear();
    typeAddress(web, server.url("/popup").toString());
    ASSERT_TRUE(showing(web, server.url("/popup")));
    QTest::qWait(500);
    EXPECT_FALSE(pagesAsked().contains("/c"));
    EXPECT_EQ(web->HTML->url(), server.url("/popup"));
    EXPECT_EQ(webWindows().size(), 1);
}

// ---- A page's own boxes

// A page that shows box after box holds up only its own window: the library window goes on while
// a box waits, and the user stops the page's further boxes.
TEST_F(WebFromTheLibrary, APagesBoxesHoldUpOnlyItsWindowAndCanBeStopped)
{
    server.serve("/blog", htmlPage("Blog"));
    server.serve("/boxes", htmlPage("Boxes", "<script>for (let i = 0; i < 20; ++i) alert('Box ' + i); "
                                             "document.title = 'Went on';</script>"));
    writeLibrary({"INSERT INTO Stocks (StockTicker, Name) VALUES ('KO', 'Coca-Cola')",
                  "INSERT INTO Stocks (StockTicker, Name) VALUES ('PEP', 'PepsiCo')"});
    start();
    tick(stockList(), "KO");
    pressLibraryToolbar("Web");
    ASSERT_EQ(webWindows().size(), 1);
    WebWindow *web = webWindows().first();
    ASSERT_TRUE(firstPageShown(web));

    ASSERT_TRUE(rowOf(stockList(), "PEP"));
    bool libraryWentOn = false;
    PageBoxes boxes([&](QDialog *box, int n) {
        if (n == 0) {
            EXPECT_TRUE(box->parentWidget() && box->parentWidget()->window() == web);
            clickListRow(stockList(), "PEP");
            libraryWentOn = rowOf(stockList(), "PEP").isCurrent();
            stopMoreBoxes(box);
        }
        press(box, QDialogButtonBox::Ok);
    });
    QTest::mouseClick(web->efURLAddressbar, Qt::LeftButton);
    web->efURLAddressbar->setText(server.url("/boxes").toString());
    QTest::keyClick(web->efURLAddressbar, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->HTML->title() == "Went on"; }, kPageWait));
    EXPECT_EQ(boxes.shown, QStringList{"Box 0"});
    EXPECT_EQ(boxes.modalities, QList<Qt::WindowModality>{Qt::WindowModal});
    EXPECT_TRUE(libraryWentOn) << "the library window answered a click while the box waited";
}

// What the user answers goes back to the page: OK or Cancel, the text typed, and nothing once
// the page's boxes are stopped.
TEST_F(WebWindowTest, AConfirmOrPromptAnswerGoesBackToThePage)
{
    server.serve("/ask", htmlPage("Ask", "<script>document.title = [confirm('Go on?'), "
                                         "prompt('Which ticker?', 'KO')].join('|');</script>"));
    WebWindow *web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    const struct {
        const char *how;
        std::function<void(QDialog *, int)> answer;
        const char *title;
        int boxes;
    } cases[] = {
        {"OK, a ticker typed",
         [](QDialog *box, int n) {
             if (n == 1) {
                 auto *answer = box->findChild<QLineEdit *>();
                 ASSERT_TRUE(answer);
                 EXPECT_EQ(answer->text(), "KO");
                 answer->selectAll();
                 QTest::keyClicks(answer, "pep");
             }
             press(box, QDialogButtonBox::Ok);
         },
         "true|pep", 2},
        {"Cancel", [](QDialog *box, int) { press(box, QDialogButtonBox::Cancel); }, "false|", 2},
        {"stopped at the first",
         [](QDialog *box, int) {
             stopMoreBoxes(box);
             press(box, QDialogButtonBox::Ok);
         },
         "true|", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        PageBoxes boxes(c.answer);
        typeAddress(web, server.url("/ask").toString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return web->HTML->title() != "Ask" && web->HTML->title().contains(u'|'); },
                                    kPageWait));
        EXPECT_EQ(web->HTML->title(), c.title);
        ASSERT_EQ(boxes.shown.size(), c.boxes);
        EXPECT_EQ(boxes.shown[0], "Go on?");
        typeAddress(web, page("a").toString());
        ASSERT_TRUE(showing(web, page("a")));
    }
}

// The window closed while a box of its page waits, as quitting closes it: the box goes with it and
// the page shows no more.
TEST_F(WebWindowTest, AWindowClosedWhileItsPageWaitsShowsNoMoreBoxes)
{
    server.serve("/boxes", htmlPage("Boxes", "<script>for (let i = 0; i < 5; ++i) alert('Box ' + i);</script>"));
    QPointer<WebWindow> web = WebWindow::open({});
    ASSERT_TRUE(firstPageShown(web));
    PageBoxes boxes([&](QDialog *, int) { web->close(); });
    typeAddress(web, server.url("/boxes").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !web; }, kPageWait));
    QTest::qWait(1000);
    EXPECT_EQ(boxes.shown, QStringList{"Box 0"});
    EXPECT_EQ(pageBox(), nullptr);
}
