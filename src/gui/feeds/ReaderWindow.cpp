/*
 * Fetches RSS feeds one at a time and leads the user from feed to headline to item page. The first
 * show starts Timer1, whose timeout runs CallData; fetchNext then sends one request, and
 * feedReceived or feedFailed calls it again until m_next passes the last path. Parsed feeds
 * collect in m_feeds, and list rows hold positions in it, so feeds must not be removed or
 * reordered while rows exist. Selection changes carry those positions on to ViewItem, which builds
 * the page; the arrow keys only move the headline selection.
 */
#include "feeds/ReaderWindow.h"

#include "app/Paths.h"
#include "app/UrlOpener.h"
#include "controls/FormControls.h"
#include "dialogs/PageView.h"
#include "dialogs/Printing.h"
#include "dialogs/Prompts.h"
#include "menus/MenuBar.h"
#include "printing/DocumentPages.h"
#include "resources/ProjectPictures.h"
#include "services/CommentaryFeeds.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

// Resources compiled into a static library need an explicit start; outside any namespace.
static void initFeedResources()
{
    Q_INIT_RESOURCE(feeds);
}

namespace {

// A row's cell keeps the position of its feed, or of its item within the feed.
constexpr int kIndexRole = Qt::UserRole;

// The form's content size, from which the anchored controls grow and shrink.
constexpr QSize kDesignSize(800, 500);

// A file that cannot be opened gives an empty string, the same result as an empty template.
QString readTemplate(const QString &name)
{
    QFile file(paths::resourcesFolder() + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Written whole or not at all; the page shown does not depend on it.
bool writeItemFile(const QString &page)
{
    if (!QDir().mkpath(paths::cacheFolder()))
        return false;
    // QSaveFile writes to a temporary file and replaces the real one only at commit(), so leaving
    // early keeps the previous page's file.
    QSaveFile file(ReaderWindow::itemFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = page.toUtf8();
    // The count is compared in UTF-8 bytes, not characters. A short write skips commit(), and the
    // temporary file is discarded.
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QString ReaderWindow::itemFile()
{
    return paths::cacheFolder() + QStringLiteral("/item.html");
}

ReaderWindow::ReaderWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReaderWindow"));
    setWindowTitle(QStringLiteral("Zacks News"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setMenuBar(new MenuBar(menus::Menu(), this));
    auto *content = new QWidget(this);
    setCentralWidget(content);

    // The static's initializer runs for the first window only. The comma expression gives the void
    // call a value to store.
    static const bool ready = (initFeedResources(), true);
    Q_UNUSED(ready);
    Canvas1 = new QLabel(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas1->setPixmap(projectPicture(QStringLiteral("ZacksLogo")));
    ProgressWheel1 = new ProgressWheel(content);
    ProgressWheel1->hide();

    FeedListBox = new QListWidget(content);
    FeedListBox->setObjectName(QStringLiteral("FeedListBox"));
    QFont small = FeedListBox->font();
    small.setPointSize(10);
    FeedListBox->setFont(small);
    HeadlinesListBox = new QListWidget(content);
    HeadlinesListBox->setObjectName(QStringLiteral("HeadlinesListBox"));
    for (QListWidget *list : {FeedListBox, HeadlinesListBox}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setDragEnabled(false);
    }
    // The list would handle the arrow keys itself, so the window has to see them first, in
    // eventFilter.
    HeadlinesListBox->installEventFilter(this);
    ItemViewer = new PageView(content);
    ItemViewer->setObjectName(QStringLiteral("ItemViewer"));
    setTabOrder(ItemViewer, FeedListBox);
    setTabOrder(FeedListBox, HeadlinesListBox);
    ItemViewer->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    FeedGetterSocket = new HttpChannel(new QNetworkAccessManager(this), this);
    FeedGetterSocket->setObjectName(QStringLiteral("FeedGetterSocket"));

    connect(Timer1, &QTimer::timeout, this, &ReaderWindow::CallData);
    // Drops the headers and reorders the arguments to suit feedReceived.
    connect(FeedGetterSocket, &HttpChannel::pageReceived, this,
            [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &body) {
                feedReceived(status, url, body);
            });
    connect(FeedGetterSocket, &HttpChannel::requestFailed, this, &ReaderWindow::feedFailed);
    connect(FeedListBox, &QListWidget::itemSelectionChanged, this, &ReaderWindow::FeedListBox_Change);
    connect(HeadlinesListBox, &QListWidget::itemSelectionChanged, this, &ReaderWindow::HeadlinesListBox_Change);
    connect(ItemViewer, &QTextBrowser::anchorClicked, this, &ReaderWindow::ItemViewer_LinkClicked);

    // Read once and kept for the window's life; ViewItem reuses them for each page.
    m_blankTemplate = readTemplate(QStringLiteral("blankTemplate.html"));
    m_itemTemplate = readTemplate(QStringLiteral("itemTemplate.html"));

    // The menu bar takes height from the window, while the design size describes the content
    // alone. With a bar 24 high the window opens at 800 x 524 and the content gets 800 x 500.
    setMinimumSize(400, 400 + menuBar()->sizeHint().height());
    resize(kDesignSize.width(), kDesignSize.height() + menuBar()->sizeHint().height());
    placeControls();
}

// ---- Opening and fetching

void ReaderWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window can be shown again after being hidden; the flag keeps that from starting a second
    // fetch, which would add the feeds twice.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void ReaderWindow::Event_Open()
{
    ProgressWheel1->show();
    Timer1->start();
}

void ReaderWindow::moveToScreensRightEdge()
{
    // On a screen 1920 wide, a window 800 wide goes to x = 1100 and ends at 1900. With no primary
    // screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - width() - 20, y());
}

void ReaderWindow::CallData()
{
    moveToScreensRightEdge();
    show();
    raise();
    activateWindow();
    ProgressWheel1->show();
    // Starts at the first path; m_feeds is not emptied, so a second run would append its feeds
    // after the earlier ones.
    m_next = 0;
    fetchNext();
}

// One feed at a time, each asked only while the machine is online; the wheel turns until the
// last has come or failed.
void ReaderWindow::fetchNext()
{
    const QStringList &paths = commentary::feedPaths();
    // Connectivity is asked again for each path. While offline the paths are skipped, not
    // postponed, so being offline throughout runs m_next to the end and finishes without a
    // request.
    while (m_next < paths.size() && !reachability::online())
        ++m_next;
    if (m_next >= paths.size()) {
        m_fetched = true;
        ProgressWheel1->hide();
        return;
    }
    const QUrl url = commentary::feedUrl(endpoints::endpoint(endpoints::Service::Commentary).base(), paths[m_next]);
    // Advanced before sending, so a feed that fails is not tried again: the next call takes the
    // following path.
    ++m_next;
    FeedGetterSocket->send(url, RequestLimits::commentaryFeed(), {{"User-Agent", endpoints::table().userAgent}});
}

void ReaderWindow::feedReceived(int status, const QUrl &url, const QByteArray &content)
{
    if (status != 200) {
        feedFailed(RequestFailure::ofStatus(url, status));
        return;
    }
    // ParseAndAddFeed may show a message, and the window may be closed and deleted meanwhile. The
    // pointer is then null, and no member may be touched.
    const QPointer<ReaderWindow> self(this);
    ParseAndAddFeed(content);
    if (self)
        fetchNext();
}

void ReaderWindow::feedFailed(const RequestFailure &failure)
{
    const QPointer<ReaderWindow> self(this);
    // A failed feed does not stop the sequence; once the message is done, the next path is
    // fetched.
    prompts().message(this, QStringLiteral("An error occurred adding the RSS feed: ") + failure.reason() + u'.');
    if (self)
        fetchNext();
}

void ReaderWindow::ParseAndAddFeed(const QByteArray &content)
{
    rss::Feed feed = rss::readFeed(content);
    // Two failures are told apart: content that could not be parsed, shown with the parser's
    // error, and content that parsed but has no feed title. Both return before m_feeds or the list
    // changes.
    if (!feed.title.parsed) {
        prompts().message(this, QStringLiteral("An error occurred adding the RSS feed: ") + feed.title.error);
        return;
    }
    if (!feed.title.found) {
        prompts().message(this, QStringLiteral("The RSS feed does not appear to be well formed."));
        return;
    }
    auto *row = new QListWidgetItem(commentary::feedName(feed.title.title));
    // Taken before the append, so it equals the position the feed is about to get: the third feed
    // stores 2.
    row->setData(kIndexRole, int(m_feeds.size()));
    m_feeds.append(std::move(feed));
    // Added after the feed is stored, so the row's position is valid as soon as it can be
    // selected.
    FeedListBox->addItem(row);
}

// ---- The lists and the item page

void ReaderWindow::FeedListBox_Change()
{
    const QList<QListWidgetItem *> selected = FeedListBox->selectedItems();
    // An empty selection leaves the headlines as they are.
    if (!selected.isEmpty())
        PopulateHeadlinesListBox(selected.first()->data(kIndexRole).toInt());
}

// Every item that has a title, in the feed's order, from the feed kept with its row.
void ReaderWindow::PopulateHeadlinesListBox(int feed)
{
    // If a headline was selected, clearing drops the selection, which runs HeadlinesListBox_Change
    // and blanks the viewer. This happens before m_shownFeed changes, so no old row is looked up
    // in the new feed.
    HeadlinesListBox->clear();
    m_shownFeed = feed;
    const QList<rss::Item> &items = m_feeds[feed].items;
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].title)
            continue;
        auto *row = new QListWidgetItem(commentary::headline(*items[i].title), HeadlinesListBox);
        // Untitled items get no row, so row numbers and item positions can differ: of items 0, 1
        // and 2 with 1 untitled, the second row stores 2.
        row->setData(kIndexRole, i);
    }
    HeadlinesListBox->scrollToTop();
}

void ReaderWindow::HeadlinesListBox_Change()
{
    const QList<QListWidgetItem *> selected = HeadlinesListBox->selectedItems();
    if (selected.isEmpty() || m_shownFeed < 0) {
        ViewItem(nullptr);
        return;
    }
    // The pointer leads into m_feeds and is good only for this call, since a later append may move
    // the feeds. ViewItem does not keep it.
    ViewItem(&m_feeds[m_shownFeed].items[selected.first()->data(kIndexRole).toInt()]);
}

void ReaderWindow::ViewItem(const rss::Item *item)
{
    const QString page =
        item ? commentary::itemPage(m_itemTemplate, *item,
                                    QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat))
             : m_blankTemplate;
    // A folder that cannot be written changes nothing on screen.
    writeItemFile(page);
    ItemViewer->setHtml(page);
}

void ReaderWindow::NextHeadline()
{
    // The current row can remain set with nothing selected, so the selection decides. -1 makes
    // Down choose row 0; in an empty list -1 is not below -1 and nothing happens. With three rows,
    // row 2 is the last and stays.
    const int row = HeadlinesListBox->selectedItems().isEmpty() ? -1 : HeadlinesListBox->currentRow();
    if (row < HeadlinesListBox->count() - 1)
        HeadlinesListBox->setCurrentRow(row + 1);
}

void ReaderWindow::PrevHeadline()
{
    // With nothing selected, or on the first row, Up does nothing; it does not wrap to the end.
    const int row = HeadlinesListBox->selectedItems().isEmpty() ? -1 : HeadlinesListBox->currentRow();
    if (row > 0)
        HeadlinesListBox->setCurrentRow(row - 1);
}

// The arrows step through the headlines from the headline list and from the window itself; the
// feed list keeps its own, to move among the feeds.
bool ReaderWindow::arrowKey(int key)
{
    if (key == Qt::Key_Down)
        NextHeadline();
    else if (key == Qt::Key_Up)
        PrevHeadline();
    else
        return false;
    // Also true when the selection could not move, so an arrow at either end of the list is still
    // used up.
    return true;
}

void ReaderWindow::keyPressEvent(QKeyEvent *event)
{
    // Arrows pressed with a modifier such as Shift go on to the default handling.
    if (event->modifiers() == Qt::NoModifier && arrowKey(event->key()))
        return;
    QMainWindow::keyPressEvent(event);
}

bool ReaderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == HeadlinesListBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the press from the list, which would otherwise move a second row
        // for the same key.
        if (key->modifiers() == Qt::NoModifier && arrowKey(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The page is outside text: only a web address leaves it, for the browser; nothing loads here.
void ReaderWindow::ItemViewer_LinkClicked(const QUrl &url)
{
    // Other schemes, such as file or mailto, are ignored without a message. QUrl holds the scheme
    // in lower case, so the comparison can be exact.
    if (url.scheme() == u"http" || url.scheme() == u"https")
        urlOpener().open(url);
}

// ---- Layout

// Each control follows the window edges it is anchored to. The feed list keeps its height, so
// that a taller window does not run it over the viewer below it.
void ReaderWindow::placeControls()
{
    // Differences from the design size are added to the widths and heights that stretch. Content
    // of 1000 x 600 gives dw 200 and dh 100: headlines 793 wide, viewer 962 x 407. At the minimum
    // of 400 x 400 they are -400 and -100, leaving 193 and 362 x 207, still positive.
    const QSize size = centralWidget()->size();
    const int dw = size.width() - kDesignSize.width();
    const int dh = size.height() - kDesignSize.height();
    Canvas1->setGeometry(284, 0, 231, 50);
    ProgressWheel1->setGeometry(73, 11, 33, 28);
    FeedListBox->setGeometry(18, 56, 160, 110);
    HeadlinesListBox->setGeometry(187, 56, 593 + dw, 110);
    ItemViewer->setGeometry(18, 176, 762 + dw, 307 + dh);
}

void ReaderWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The controls are in no layout, so nothing else moves them when the size changes.
    placeControls();
}

// ---- The menus

bool ReaderWindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    // Ties menu item names to their handlers. A command enabled in Event_EnableMenuItems needs its
    // entry here to reach a method.
    static const MenuAction<ReaderWindow> actions[] = {
        {"FilePageSetup", &ReaderWindow::_filepagesetup_Action},
        {"FilePrintPage", &ReaderWindow::_fileprintpage_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void ReaderWindow::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("FilePrintPage"));
    bar.enable(QStringLiteral("FilePageSetup"));
    // The library window's commands, which neither this window nor the application answers.
    for (const char *name :
         {"NewPortfolio", "FileExportDatabase", "EditReorder", "HelpStockQuote", "HelpEmailQuolmSoftware"})
        bar.enable(QLatin1String(name), false);
}

bool ReaderWindow::_filepagesetup_Action()
{
    // The dialog starts from the platform's defaults; a cancelled one changes nothing.
    QString chosen;
    setUpPages(this, chosen);
    if (!chosen.isEmpty())
        printersettings = chosen;
    return true;
}

bool ReaderWindow::_fileprintpage_Action()
{
    QString settings;
    // Prints the viewer's current document, meaning the page ViewItem last set, and not the file
    // written beside it.
    printPages(this, settings, [this](PageSurface &page) { drawDocumentPages(page, *ItemViewer->document()); });
    return true;
}
