/*
 * Runs an update check from the first request to the saved download over one HttpChannel. The
 * constructor wires the channel and sends the feed request; the reply goes to hp_PageReceived,
 * which reports a current version or makes the offer. Choosing the download sets m_downloading,
 * and from then on the same pageReceived signal leads to hp_DownloadComplete. That flag also
 * chooses the wording of errors and whether progress is shown. Closing deletes the window and its
 * channel, so the next use starts a new check.
 */
#include "dialogs/updateWindow.h"

#include "app/Paths.h"
#include "app/TextFile.h"
#include "app/UrlOpener.h"
#include "app/Version.h"
#include "dialogs/FormFonts.h"
#include "dialogs/Prompts.h"
#include "services/Endpoints.h"
#include "services/UpdateFeed.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>

#include <limits>

namespace {

// Becomes null by itself when the closed window is deleted, which is how instance() knows to make
// another.
QPointer<updateWindow> shared;

HttpChannel::Headers userAgent()
{
    return {{"User-Agent", endpoints::table().userAgent}};
}

int clampedInt(qint64 value)
{
    // The progress bar takes int, so a larger count stops at the maximum instead of wrapping:
    // 3,000,000,000 gives 2,147,483,647.
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

updateWindow &updateWindow::instance()
{
    // Making the window also sends the feed request, so the first call starts the check even
    // before the window is shown.
    if (!shared)
        shared = new updateWindow;
    return *shared;
}

updateWindow *updateWindow::existing()
{
    return shared.data();
}

void updateWindow::showModal()
{
    updateWindow &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
}

updateWindow::updateWindow()
{
    setupUi(this);
    fitFormFonts(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // CustomizeWindowHint drops the default title bar parts, so each one wanted has to be listed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    hp = new HttpChannel(new QNetworkAccessManager(this), this);
    hp->setObjectName(QStringLiteral("hp"));
    // Both requests answer through this one signal. The flag is read when the reply arrives, so
    // download() has to set it before sending.
    connect(hp, &HttpChannel::pageReceived, this,
            [this](const QUrl &url, int status, const HttpChannel::Headers &headers, const QByteArray &content) {
                if (m_downloading)
                    hp_DownloadComplete(url, status, headers, content);
                else
                    hp_PageReceived(url, status, content);
            });
    connect(hp, &HttpChannel::requestFailed, this, &updateWindow::failed);
    connect(hp, &HttpChannel::receiveProgress, this, &updateWindow::hp_ReceiveProgress);
    connect(PushButton1, &QPushButton::clicked, this, &updateWindow::PushButton1_Action);
    // Comes last because it uses the progress bar from setupUi and sends on hp, whose signals must
    // be connected by then.
    Event_Open();
}

void updateWindow::Event_Open()
{
    // A maximum of 0 makes the bar a busy indicator.
    ProgressBar1->setMaximum(0);
    hp->send(endpoints::endpoint(endpoints::Service::UpdateFeed).base(), RequestLimits::updateFeed(), userAgent());
}

// The feed is used only when it came whole with status 200 and every element in it.
void updateWindow::hp_PageReceived(const QUrl &url, int status, const QByteArray &content)
{
    if (status != 200) {
        failed(RequestFailure::ofStatus(url, status));
        return;
    }
    const auto feed = updates::parseFeed(content);
    if (!feed) {
        hp_Error(errorText(updates::notAFeedReason()));
        return;
    }
    ProgressBar1->hide();
    if (updates::isCurrent(feed->version, version::major, version::minor, version::patch)) {
        StaticText1->setText(QStringLiteral("This version is current."));
        // Paints the label at once instead of waiting for the event loop, so the text is up before
        // the message or the close.
        StaticText1->repaint();
        if (!automaticCheck)
            prompts().message(this, QStringLiteral("You are using the current version. No update is available."));
        close();
        return;
    }
    askUpgrade(feed->version, feed->description, feed->downloadUrl, feed->isFree());
}

void updateWindow::askUpgrade(const QString &offered, const QString &description, const QString &url, bool free)
{
    const QStringList answers = {QStringLiteral("Download"), QStringLiteral("Go to Website"), QStringLiteral("Cancel")};
    // The result is read as a position in answers: 0 downloads, 1 opens the site, and any other
    // value, Cancel's 2 included, closes.
    const int chosen =
        prompts().offer(this, QStringLiteral("New version available!"),
                        updates::offerText(offered, QLatin1String(version::text), free), description, answers);
    if (chosen == 0) {
        download(url);
    } else if (chosen == 1) {
        // Only the origin of the feed's address is used, with the root path, so the browser does
        // not open the feed itself.
        QUrl home = endpoints::endpoint(endpoints::Service::UpdateFeed).origin();
        home.setPath(QStringLiteral("/"));
        urlOpener().open(home);
    } else {
        close();
    }
}

void updateWindow::failed(const RequestFailure &failure)
{
    // Bad HTTP statuses arrive here too, wrapped by RequestFailure::ofStatus, so they share one
    // route with failed requests.
    hp_Error(errorText(updates::failureReason(failure)));
}

QString updateWindow::errorText(const QString &reason) const
{
    return m_downloading ? updates::downloadError(reason) : updates::communicationError(reason);
}

void updateWindow::hp_Error(const QString &text)
{
    // Aborted before the message, so that a request still running does not go on behind it.
    hp->abort();
    QApplication::beep();
    prompts().message(this, text);
    close();
}

void updateWindow::PushButton1_Action()
{
    hp->abort();
    close();
}

// Escape and the title bar's close button end the request as Cancel does.
void updateWindow::reject()
{
    // QDialog's close handling calls reject() while the dialog is visible, so close() passes
    // through here as well and the abort can run twice.
    hp->abort();
    QDialog::reject();
}

void updateWindow::download(const QString &url)
{
    const updates::DownloadAddress address = updates::downloadAddress(url);
    // Set before the address is checked, so that a bad address is reported in the words of a
    // download.
    m_downloading = true;
    if (!address.url.isValid()) {
        hp_Error(errorText(address.reason));
        return;
    }
    hp->send(address.url, RequestLimits::download(), userAgent());
}

// The feed is a few hundred bytes: while it comes the window keeps saying that it checks.
void updateWindow::hp_ReceiveProgress(qint64 received, qint64 total)
{
    if (!m_downloading)
        return;
    StaticText1->setText(updates::progressText(received));
    // hp_PageReceived hid the bar once the feed was read.
    ProgressBar1->show();
    // With no positive total the maximum stays 0 and the bar goes on as a busy indicator.
    if (total > 0)
        ProgressBar1->setMaximum(clampedInt(updates::kilobytes(total)));
    ProgressBar1->setValue(clampedInt(updates::kilobytes(received)));
}

// The release is written under a name no file in the Downloads folder has, and never opened:
// the user is told where it is and may have its folder shown. Only the archive is written: a site
// that answers an outage with its error page and status 200 has sent no update.
void updateWindow::hp_DownloadComplete(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                       const QByteArray &content)
{
    if (status != 200) {
        failed(RequestFailure::ofStatus(url, status));
        return;
    }
    QByteArray contentType;
    for (const auto &[name, value] : headers) {
        // Header names are compared without case. If the header is repeated the last value wins;
        // if it is absent the type stays empty.
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = value;
    }
    if (const std::optional<QString> refused = updates::notAnArchive(contentType, content)) {
        hp_Error(errorText(*refused));
        return;
    }
    const QString folder = paths::downloadsFolder();
    // Prepared for a folder that is empty or cannot be made; writeAll gets the same string for its
    // own reason.
    QString error = QStringLiteral("The Downloads folder \"%1\" could not be made.").arg(folder);
    QString path;
    bool saved = false;
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        path = updates::freePath(folder, updates::downloadFileName(url));
        saved = textfile::writeAll(path, content, &error);
    }
    if (!saved) {
        prompts().message(this, QStringLiteral("The update was downloaded but could not be saved.\n\n") + error);
        close();
        return;
    }
    // Native separators are for reading only; the URL opened below is built from the unconverted
    // path.
    const QString text = QStringLiteral("The file '") + QFileInfo(path).fileName() +
                         QStringLiteral("' is in your Downloads folder:\n") + QDir::toNativeSeparators(folder) +
                         QStringLiteral("\n\nWould you like to see it in its folder?");
    const int chosen = prompts().offer(this, QStringLiteral("Download Complete!"), text, QString(),
                                       {QStringLiteral("Show Folder"), QStringLiteral("No")});
    if (chosen == 0)
        urlOpener().open(QUrl::fromLocalFile(folder));
    close();
}
