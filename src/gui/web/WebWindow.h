#pragma once

#include "app/WebWindows.h"
#include "controls/ElasticWindow.h"
#include "menus/MenuHandler.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

class ButtonCanvas;
class ProgressWheel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWebEngineDownloadRequest;
class QWebEngineView;

// A small browser for research pages: the chart button, the News and Data menus of research
// sites, a ticker field, the picture back button over its own list of finished pages, and an
// address bar. Each opening makes a new window; nothing of it is kept after it closes.
class WebWindow : public ElasticWindow, public MenuHandler {
    Q_OBJECT

public:
    static constexpr int DesignWidth = 798;
    static constexpr int DesignHeight = 600;
    // The text the address bar shows until it is clicked.
    static constexpr const char *kAddressCue = "Enter URLs Here";

    WebWindow();
    ~WebWindow() override;

    // Opens a new window as the toolbars ask: titled, shown, with the study's ticker and size.
    static WebWindow *open(const WebWindowRequest &request);

    // The addresses of finished pages, oldest first; the back button steps through them.
    QStringList urlcache;
    // The address at which the load under way began; the next finished page is recorded under it.
    QString LoadedURL;
    bool isloading = false;
    // After a step back, finished pages are not recorded until a News or Data choice.
    bool BackbuttonPushed = false;
    // The company's own web site, for the Data menu's "Company Website".
    QString cowebsite;
    // The set-up last confirmed with Page Setup here; empty until then.
    QString PrinterSettings;

    QWebEngineView *HTML = nullptr;
    QLabel *StaticText1 = nullptr;
    QComboBox *NewsMenu = nullptr;
    QLabel *StaticText2 = nullptr;
    QComboBox *pmDataMenu = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *efURLAddressbar = nullptr;
    ButtonCanvas *btnBackButton = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    ProgressWheel *PWwebpage = nullptr;
    QLineEdit *eftickersymbol = nullptr;
    QLabel *StaticText5 = nullptr;
    QTimer *WebTimer = nullptr;
    QPushButton *PushButton1 = nullptr;

    void Event_EnableMenuItems(MenuBar &bar) override;

signals:
    // A print job ended: sent to the printer, cancelled or failed.
    void printDone();

protected:
    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void load(const QString &address);

    void HTML_CancelLoad(const QUrl &url);
    void HTML_DocumentBegin();
    void HTML_DocumentProgressChanged(int percent);
    void HTML_DocumentComplete();
    void HTML_DownloadRequested(QWebEngineDownloadRequest *download);
    void downloadStateChanged(quint32 id);
    void discardDownload(quint32 id);
    void efURLAddressbar_Open();
    bool efURLAddressbar_MouseDown();
    bool efURLAddressbar_KeyDown(const QString &key);
    void WebTimer_Action();
    void PushButton1_Action();
    void btnBackButton_Action();
    void NewsMenu_Change();
    void pmDataMenu_Change();

    bool _filepagesetup_Action();
    bool _fileprintpage_Action();
    void printPdf(const QByteArray &pdf);

    bool m_printing = false;
    // The downloads the user was asked about, by id.
    QSet<quint32> m_askedDownloads;
    // A download under way, and what of it may be in its folder.
    struct Download {
        QPointer<QWebEngineDownloadRequest> request;
        QString target; // the file it becomes
        QString part;   // the unfinished file the engine writes first; empty when unknown
    };
    QHash<quint32, Download> m_downloads;
    friend class WebPage;
};

// The opener the program installs, making a WebWindow for each request. The browser engine ends
// the whole program when it cannot start its sandbox, as for a user running as root: there it says
// why and opens nothing, so what is unsaved in the other windows stays.
class WebWindows : public WebWindowOpener {
public:
    void open(const WebWindowRequest &request) override;
};
