#pragma once

#include "ui_updateWindow.h"

#include "services/HttpChannel.h"

#include <QDialog>

// The update check: asks the maker's update feed as it opens, says whether the running version
// is current or offers the version the feed names, and downloads it into the user's Downloads
// folder. One instance, made on first use and shown modally; every close ends it.
class updateWindow : public QDialog, private Ui::updateWindow {
    Q_OBJECT

public:
    static updateWindow &instance();
    // Shows the instance modally without waiting for it to close.
    static void showModal();
    // The instance when there is one.
    static updateWindow *existing();

    // A current version closes the window without saying so. Nothing in the program sets it.
    bool automaticCheck = false;

    void Event_Open();
    void hp_PageReceived(const QUrl &url, int status, const QByteArray &content);
    void askUpgrade(const QString &offered, const QString &description, const QString &url, bool free);
    // The check or the download came to nothing: the alert, `text`, and the window closes.
    void hp_Error(const QString &text);
    void PushButton1_Action();
    void download(const QString &url);
    void hp_ReceiveProgress(qint64 received, qint64 total);
    void hp_DownloadComplete(const QUrl &url, int status, const HttpChannel::Headers &headers,
                             const QByteArray &content);

    HttpChannel *hp = nullptr;

protected:
    void reject() override;

private:
    updateWindow();
    void failed(const RequestFailure &failure);
    // The reason in the words of the check or of the download.
    QString errorText(const QString &reason) const;

    bool m_downloading = false;
};
