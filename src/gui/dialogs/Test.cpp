/*
 * Shows a web page in a viewer and collects RSS feeds in a list. Opening the window requests the
 * screener page at once, and a good reply fills the viewer. Pages that reach the feed socket go on
 * to ParseFeed, which looks for the channel's title and either adds a row or tells the user why it
 * could not. The two channels are separate, so a feed reply never lands in the viewer, but they
 * share one network manager.
 */
#include "dialogs/Test.h"

#include "dialogs/FormFonts.h"
#include "dialogs/Prompts.h"
#include "services/Endpoints.h"
#include "services/RssTitle.h"

#include <QNetworkAccessManager>

namespace {
// The list row's cell keeps the feed it was parsed from.
constexpr int kFeedRole = Qt::UserRole;
} // namespace

Test::Test() : QWidget(nullptr, Qt::Window)
{
    setupUi(this);
    fitFormFonts(this);
    // Qt deletes the window when it closes, so it has to be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // Owned by the window, as are both channels, so closing takes the network objects along.
    auto *network = new QNetworkAccessManager(this);
    FeedgetterSocket = new HttpChannel(network, this);
    FeedgetterSocket->setObjectName(QStringLiteral("FeedgetterSocket"));
    connect(FeedgetterSocket, &HttpChannel::pageReceived, this,
            [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
                FeedgetterSocket_PageReceived(url, status, content);
            });
    m_viewerPage = new HttpChannel(network, this);
    m_viewerPage->setObjectName(QStringLiteral("HTMLViewer1Page"));
    // A failed load of the screener page leaves the viewer empty.
    connect(m_viewerPage, &HttpChannel::pageReceived, this,
            [this](const QUrl &, int status, const HttpChannel::Headers &, const QByteArray &content) {
                if (status == 200)
                    HTMLViewer1->setHtml(QString::fromUtf8(content));
            });
    // Comes after the connections above, so the handler is in place before the page is requested.
    HTMLViewer1_Open();
    Event_Open();
}

void Test::showPageText(const QString &text)
{
    // Plain text keeps any markup in the page visible as characters instead of rendering it.
    TextArea1->setPlainText(text);
}

void Test::HTMLViewer1_Open()
{
    QUrl page = endpoints::endpoint(endpoints::Service::Screener).base();
    // Replaces whatever query the endpoint's base address carries, so the request asks for this
    // one type alone.
    page.setQuery(QStringLiteral("type=SS"));
    m_viewerPage->send(page, RequestLimits::page(), {{"User-Agent", endpoints::table().userAgent}});
}

void Test::FeedgetterSocket_PageReceived(const QUrl &url, int, const QByteArray &content)
{
    ParseFeed(url.toString(), content);
}

void Test::ParseFeed(const QString &, const QByteArray &feed)
{
    const rss::Title title = rss::channelTitle(feed);
    // Two failures are told apart: a feed that cannot be parsed is reported with the parser's
    // error and ends here, while one that parses but has no channel title gets the message about
    // its form below. Neither adds a row.
    if (!title.parsed) {
        prompts().message(this, QStringLiteral("An error occurred adding the RSS feed: ") + title.error);
        return;
    }
    if (title.found) {
        // Passing the list as parent appends the row and gives the list ownership of it. The row
        // also keeps the feed's raw bytes, so the feed can be read again without another request.
        auto *row = new QListWidgetItem(title.title, FeedListBox);
        row->setData(kFeedRole, feed);
    } else {
        prompts().message(this, QStringLiteral("The RSS feed does not appear to be well formed."));
    }
    // The document node's own value, which an XML reader gives as empty.
    prompts().message(this, QString());
}
