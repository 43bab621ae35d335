#include "web/WebWindow.h"

#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "controls/ButtonCanvas.h"
#include "controls/ControlEvents.h"
#include "controls/EntryMask.h"
#include "controls/FormControls.h"
#include "dialogs/FormFonts.h"
#include "dialogs/Printing.h"
#include "dialogs/Prompts.h"
#include "menus/MenuBar.h"
#include "menus/MenuTables.h"
#include "printing/PageSurface.h"
#include "printing/PrinterSetup.h"
#include "services/WebPages.h"
#include "web/WebPage.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// One profile for every web window, kept in memory: no cookies, cache or history reach the disk.
QWebEngineProfile *sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    }
    return profile;
}

// The engine refuses to run as root with its sandbox on, and ends the process rather than fail.
bool engineWouldEndTheProgram()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    const QByteArrayList flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    return !flags.contains("--no-sandbox") && !QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
}

} // namespace

void WebWindows::open(const WebWindowRequest &request)
{
    if (engineWouldEndTheProgram()) {
        prompts().message(QApplication::activeWindow(),
                          QStringLiteral("The web window cannot open while the program runs as the system "
                                         "administrator (root): its browser engine does not start there. Start the "
                                         "program as your own user to use it."));
        return;
    }
    WebWindow::open(request);
}

WebWindow *WebWindow::open(const WebWindowRequest &request)
{
    auto *window = new WebWindow;
    window->setWindowTitle(QStringLiteral("Web Browser"));
    if (!request.ticker.isEmpty())
        window->eftickersymbol->setText(request.ticker);
    // Shown at the design size first, so the controls are recorded there and follow the new size.
    window->show();
    if (!request.size.isEmpty())
        window->resize(request.size);
    window->raise();
    window->activateWindow();
    return window;
}

WebWindow::WebWindow()
{
    connect(this, &ElasticWindow::resizeFailed, this,
            [this](const QString &message) { prompts().message(this, message); });
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WebWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    setMenuBar(new MenuBar(menus::Menu(), this));
    buildForm();

    connect(HTML, &QWebEngineView::loadStarted, this, &WebWindow::HTML_DocumentBegin);
    connect(HTML, &QWebEngineView::loadProgress, this, &WebWindow::HTML_DocumentProgressChanged);
    connect(HTML, &QWebEngineView::loadFinished, this, &WebWindow::HTML_DocumentComplete);
    connect(PushButton1, &QPushButton::clicked, this, &WebWindow::PushButton1_Action);
    connect(btnBackButton, &ButtonCanvas::Action, this, &WebWindow::btnBackButton_Action);
    connect(NewsMenu, &QComboBox::currentIndexChanged, this, &WebWindow::NewsMenu_Change);
    connect(pmDataMenu, &QComboBox::currentIndexChanged, this, &WebWindow::pmDataMenu_Change);
    connect(WebTimer, &QTimer::timeout, this, &WebWindow::WebTimer_Action);
    ControlEvents::of(efURLAddressbar).mouseDown = [this](int, int) { return efURLAddressbar_MouseDown(); };
    ControlEvents::of(efURLAddressbar).keyDown = [this](const QString &key) { return efURLAddressbar_KeyDown(key); };

    connect(sharedProfile(), &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest *download) {
        if (download->page() == HTML->page())
            HTML_DownloadRequested(download);
    });

    BackbuttonPushed = false;
    efURLAddressbar_Open();
    WebTimer->start();
}

WebWindow::~WebWindow()
{
    for (const quint32 id : m_downloads.keys())
        discardDownload(id);
    ControlEvents::windowGoing(this);
    static_cast<WebPage *>(HTML->page())->windowGoing();
    // The page goes before the profile it uses, which outlives every window.
    delete HTML;
    HTML = nullptr;
}

void WebWindow::buildForm()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    content->setMinimumSize(DesignWidth, DesignHeight);
    setMaximumSize(32000, 32000);
    resize(DesignWidth, DesignHeight);

    const auto label = [content](const char *name, const char *text, const QRect &place) {
        auto *made = new QLabel(QLatin1String(text), content);
        made->setObjectName(QLatin1String(name));
        made->setAlignment(Qt::AlignCenter);
        made->setGeometry(place);
        return made;
    };
    const auto sized = [](QWidget *control, int points) {
        QFont font = control->font();
        font.setPointSize(points);
        control->setFont(font);
    };

    HTML = new QWebEngineView(content);
    HTML->setObjectName(QStringLiteral("HTML"));
    HTML->setPage(new WebPage(sharedProfile(), this, HTML));
    HTML->setGeometry(0, 47, 798, 553);
    StaticText1 = label("StaticText1", "Charts", QRect(31, 0, 68, 20));

    NewsMenu = new QComboBox(content);
    NewsMenu->setObjectName(QStringLiteral("NewsMenu"));
    NewsMenu->addItems(webpages::rows(webpages::Menu::News));
    NewsMenu->setGeometry(131, 18, 125, 19);
    sized(NewsMenu, 9);
    StaticText2 = label("StaticText2", "News", QRect(159, 0, 68, 20));
    StaticText2->setBuddy(NewsMenu);

    pmDataMenu = new QComboBox(content);
    pmDataMenu->setObjectName(QStringLiteral("pmDataMenu"));
    for (const QString &row : webpages::rows(webpages::Menu::Data)) {
        if (row.isEmpty() && pmDataMenu->count() > 0)
            pmDataMenu->insertSeparator(pmDataMenu->count());
        else
            pmDataMenu->addItem(row);
    }
    pmDataMenu->setGeometry(260, 18, 125, 19);
    sized(pmDataMenu, 9);
    StaticText3 = label("StaticText3", "Data", QRect(286, 0, 68, 20));
    StaticText3->setBuddy(pmDataMenu);

    efURLAddressbar = new QLineEdit(content);
    efURLAddressbar->setObjectName(QStringLiteral("efURLAddressbar"));
    efURLAddressbar->setAccessibleName(QStringLiteral("Address"));
    efURLAddressbar->setGeometry(509, 14, 285, 18);
    sized(efURLAddressbar, 10);

    btnBackButton = new ButtonCanvas(content);
    btnBackButton->setObjectName(QStringLiteral("btnBackButton"));
    btnBackButton->setGeometry(479, 14, 28, 24);

    ProgressBar1 = new QProgressBar(content);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(509, 32, 283, 14);
    ProgressBar1->hide();

    PWwebpage = new ProgressWheel(content);
    PWwebpage->setObjectName(QStringLiteral("PWwebpage"));
    PWwebpage->setGeometry(462, 17, 16, 16);
    PWwebpage->hide();

    eftickersymbol = new QLineEdit(content);
    eftickersymbol->setObjectName(QStringLiteral("eftickersymbol"));
    eftickersymbol->setValidator(new EntryMask(QStringLiteral(">aaaaCaa"), eftickersymbol, QStringLiteral(".:-")));
    eftickersymbol->setAlignment(Qt::AlignCenter);
    eftickersymbol->setGeometry(391, 15, 65, 20);
    sized(eftickersymbol, 10);
    StaticText5 = label("StaticText5", "Ticker", QRect(391, -3, 65, 20));
    StaticText5->setBuddy(eftickersymbol);

    WebTimer = new QTimer(this);
    WebTimer->setObjectName(QStringLiteral("WebTimer"));
    WebTimer->setInterval(1500);
    WebTimer->setSingleShot(true);

    PushButton1 = new QPushButton(QStringLiteral("Big Charts"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(20, 16, 99, 20);
    PushButton1->setDefault(true);

    fitFormFonts(content);
    setTabOrder(PushButton1, NewsMenu);
    setTabOrder(NewsMenu, pmDataMenu);
    setTabOrder(pmDataMenu, eftickersymbol);
    setTabOrder(eftickersymbol, btnBackButton);
    setTabOrder(btnBackButton, efURLAddressbar);
    setTabOrder(efURLAddressbar, HTML);
}

void WebWindow::load(const QString &address)
{
    HTML->load(QUrl(address));
}

// ---- The viewer's events

void WebWindow::HTML_CancelLoad(const QUrl &url)
{
    // Redirects and frames announced during a load leave the page's address alone.
    if (!isloading)
        LoadedURL = url.toString();
}

void WebWindow::HTML_DocumentBegin()
{
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    PWwebpage->show();
    isloading = true;
}

void WebWindow::HTML_DocumentProgressChanged(int percent)
{
    ProgressBar1->setMaximum(percent == -1 ? 0 : 100);
    ProgressBar1->setValue(percent);
}

void WebWindow::HTML_DocumentComplete()
{
    ProgressBar1->hide();
    PWwebpage->hide();
    if (!BackbuttonPushed) {
        urlcache.append(LoadedURL);
        btnBackButton->myURLindex = int(urlcache.size()) - 1;
        btnBackButton->update();
    }
    isloading = false;
}

// A download is saved only where the user says, and the user is asked once for it: the engine
// starts a download that broke off again under the same id, and that is told instead.
void WebWindow::HTML_DownloadRequested(QWebEngineDownloadRequest *download)
{
    const quint32 id = download->id();
    if (m_askedDownloads.contains(id)) {
        download->cancel();
        discardDownload(id);
        prompts().message(this, QStringLiteral("The download of \"%1\" did not finish: the connection broke off before "
                                               "the whole file came. Nothing was saved.")
                                    .arg(download->downloadFileName()));
        return;
    }
    m_askedDownloads.insert(id);
    const QString proposed = QDir(paths::saveFolder()).filePath(download->downloadFileName());
    const QString path = prompts().saveFile(this, QStringLiteral("Save Download"), proposed, QString());
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        download->cancel();
        prompts().message(this, QStringLiteral("The download was not saved: \"%1\" is not a folder that can be "
                                               "written to. Choose another folder and download it again.")
                                    .arg(QDir::toNativeSeparators(folder.filePath())));
        return;
    }
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    // The engine writes into an unfinished file of its own naming, and keeps it for a resume
    // nobody will ask for when a full disk interrupts the download, cancelled or not. The name is
    // taken before the engine makes the file, so that what is removed at the end is this
    // download's alone, never a file that was there. A file the user chose to replace is touched
    // only as the download finishes.
    const QString saved = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
    m_downloads.insert(id, {download, saved, paths::downloadPartFile(saved)});
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this, id] { downloadStateChanged(id); });
    download->accept();
}

void WebWindow::downloadStateChanged(quint32 id)
{
    using State = QWebEngineDownloadRequest::DownloadState;
    const Download download = m_downloads.value(id);
    if (!download.request)
        return;
    const State state = download.request->state();
    if (state == State::DownloadCompleted) {
        disconnect(download.request, nullptr, this, nullptr);
        m_downloads.remove(id);
        return;
    }
    if (state != State::DownloadInterrupted && state != State::DownloadCancelled)
        return;
    const QString reason = state == State::DownloadInterrupted ? download.request->interruptReasonString()
                                                               : QStringLiteral("it could not be written there");
    discardDownload(id);
    prompts().message(this, QStringLiteral("The download to \"%1\" did not finish: %2. Nothing was saved.")
                                .arg(QDir::toNativeSeparators(download.target), reason));
}

// The download stops for good and what the engine wrote of it goes, so that nothing is saved.
void WebWindow::discardDownload(quint32 id)
{
    const Download download = m_downloads.take(id);
    if (download.request) {
        disconnect(download.request, nullptr, this, nullptr);
        download.request->cancel();
    }
    if (!download.part.isEmpty())
        QFile::remove(download.part);
}

// A download under way goes with its window, as when the program quits, rather than go on
// unwatched or stay with the engine for a resume.
void WebWindow::closeEvent(QCloseEvent *event)
{
    const QString why = guiApp() && guiApp()->quitting() ? QStringLiteral("the program is quitting")
                                                         : QStringLiteral("the web window was closed");
    for (const quint32 id : m_downloads.keys()) {
        // A message box waits in an event loop, where another download may end.
        if (!m_downloads.contains(id))
            continue;
        const QString target = m_downloads.value(id).target;
        discardDownload(id);
        prompts().message(this, QStringLiteral("The download to \"%1\" did not finish: %2. Nothing was saved.")
                                    .arg(QDir::toNativeSeparators(target), why));
    }
    ElasticWindow::closeEvent(event);
}

// ---- The controls

void WebWindow::efURLAddressbar_Open()
{
    efURLAddressbar->setText(QLatin1String(kAddressCue));
    QPalette cue = efURLAddressbar->palette();
    cue.setColor(QPalette::Text, QColor(102, 102, 102));
    efURLAddressbar->setPalette(cue);
}

bool WebWindow::efURLAddressbar_MouseDown()
{
    if (efURLAddressbar->text() == QLatin1String(kAddressCue)) {
        efURLAddressbar->clear();
        // The palette's own text colour, which stays readable on a dark ground.
        efURLAddressbar->setPalette(QPalette());
    }
    return false;
}

bool WebWindow::efURLAddressbar_KeyDown(const QString &key)
{
    if (key != QLatin1String("\t") && key != QLatin1String("\x03") && key != QLatin1String("\r"))
        return false;
    if (const std::optional<QString> address = webpages::typedAddress(efURLAddressbar->text())) {
        if (*address != efURLAddressbar->text())
            efURLAddressbar->setText(*address);
        load(*address);
    }
    // The key goes on: Tab still moves the focus.
    return false;
}

void WebWindow::WebTimer_Action()
{
    HTML->load(webpages::blog());
}

void WebWindow::PushButton1_Action()
{
    HTML->load(webpages::bigCharts(eftickersymbol->text()));
}

void WebWindow::btnBackButton_Action()
{
    if (urlcache.size() > 2) {
        load(urlcache.at(urlcache.size() - 2));
        urlcache.removeLast();
    }
    btnBackButton->myURLindex = int(urlcache.size()) - 1;
    BackbuttonPushed = true;
}

void WebWindow::NewsMenu_Change()
{
    BackbuttonPushed = false;
    if (const auto page = webpages::researchPage(webpages::Menu::News, NewsMenu->currentText(), eftickersymbol->text()))
        HTML->load(*page);
}

void WebWindow::pmDataMenu_Change()
{
    BackbuttonPushed = false;
    const QString caption = pmDataMenu->currentText();
    const std::optional<QUrl> page =
        caption == QLatin1String(webpages::kCompanyWebsite)
            ? webpages::companyWebsite(cowebsite)
            : webpages::researchPage(webpages::Menu::Data, caption, eftickersymbol->text());
    if (page)
        HTML->load(*page);
}

bool WebWindow::event(QEvent *event)
{
    // The window takes the focus itself as it becomes active, so no control keeps it.
    if (event->type() == QEvent::WindowActivate)
        centralWidget()->setFocus(Qt::ActiveWindowFocusReason);
    return ElasticWindow::event(event);
}

// ---- The menus

bool WebWindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    static const MenuAction<WebWindow> actions[] = {
        {"FilePageSetup", &WebWindow::_filepagesetup_Action},
        {"FilePrintPage", &WebWindow::_fileprintpage_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void WebWindow::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("FilePageSetup"));
    bar.enable(QStringLiteral("FilePrintPage"));
    // The library window's commands, which neither this window nor the application answers.
    for (const char *name :
         {"NewPortfolio", "FileExportDatabase", "EditReorder", "HelpStockQuote", "HelpEmailQuolmSoftware"})
        bar.enable(QLatin1String(name), false);
}

bool WebWindow::_filepagesetup_Action()
{
    // The dialog starts from the platform's defaults; a cancelled one changes nothing.
    QString chosen;
    setUpPages(this, chosen);
    if (!chosen.isEmpty())
        PrinterSettings = chosen;
    return true;
}

// The viewer lays the page out on the set-up's paper; the pages then go through the print dialog
// as every printout does.
bool WebWindow::_fileprintpage_Action()
{
    if (m_printing)
        return true;
    m_printing = true;
    const PrinterSetup setup =
        PrinterSettings.isEmpty() ? PrinterSetup::platformDefault() : PrinterSetup::fromText(PrinterSettings);
    // Pages the size of the printable area, which the printer's own margins then surround.
    const QPageLayout pages(QPageSize(setup.layout.paintRect(QPageLayout::Point).size(), QPageSize::Point),
                            QPageLayout::Portrait, QMarginsF());
    QPointer<WebWindow> self(this);
    HTML->page()->printToPdf(
        [self](const QByteArray &pdf) {
            if (self)
                self->printPdf(pdf);
        },
        pages);
    return true;
}

void WebWindow::printPdf(const QByteArray &pdf)
{
    m_printing = false;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (pdf.isEmpty() || document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        prompts().message(this, QStringLiteral("The page could not be laid out for printing."));
        emit printDone();
        return;
    }
    printPages(this, PrinterSettings, [&document](PageSurface &page) {
        // Pictures of twice the page's points, enough for text to print clearly.
        constexpr double kDotsPerPoint = 2.5;
        for (int n = 0; n < document.pageCount(); ++n) {
            if (n > 0)
                page.nextPage();
            const QSizeF points = document.pagePointSize(n);
            const QImage picture = document.render(n, (points * kDotsPerPoint).toSize());
            const double fit = std::min(page.width() / points.width(), page.height() / points.height());
            page.drawPicture(picture, QRectF(0, 0, points.width() * fit, points.height() * fit),
                             QRectF(picture.rect()));
        }
    });
    emit printDone();
}
