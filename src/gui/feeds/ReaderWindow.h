#pragma once

#include "menus/MenuHandler.h"
#include "services/HttpChannel.h"
#include "services/RssFeed.h"

#include <QMainWindow>

class PageView;
class ProgressWheel;
class QLabel;
class QListWidget;
class QTimer;

// The research service's commentary: the feeds fetched on the left, the chosen feed's headlines
// on the right and the chosen headline's item below them. A new window each time, not modal.
// A second after it opens it fetches the feeds one after another, answering the user meanwhile;
// a feed that fails or is no feed adds no row. Items are shown from memory by a viewer that runs
// nothing and loads nothing; only http and https links open, in the browser.
class ReaderWindow : public QMainWindow, public MenuHandler {
    Q_OBJECT

public:
    ReaderWindow();

    // Where each item page shown is also written.
    static QString itemFile();

    // The page set-up last confirmed here; printing starts from the platform's own.
    QString printersettings;

    QLabel *Canvas1 = nullptr;
    ProgressWheel *ProgressWheel1 = nullptr;
    QListWidget *FeedListBox = nullptr;
    QListWidget *HeadlinesListBox = nullptr;
    PageView *ItemViewer = nullptr;
    QTimer *Timer1 = nullptr;
    HttpChannel *FeedGetterSocket = nullptr;

    // Whether every feed has come, failed or been skipped.
    bool fetched() const { return m_fetched; }
    // Its right edge 20 pixels from the main screen's, at the height it has.
    void moveToScreensRightEdge();

    void Event_EnableMenuItems(MenuBar &bar) override;

protected:
    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Event_Open();
    void CallData();
    void fetchNext();
    void feedReceived(int status, const QUrl &url, const QByteArray &content);
    void feedFailed(const RequestFailure &failure);
    void ParseAndAddFeed(const QByteArray &content);
    void PopulateHeadlinesListBox(int feed);
    void FeedListBox_Change();
    void HeadlinesListBox_Change();
    void ViewItem(const rss::Item *item);
    void NextHeadline();
    void PrevHeadline();
    bool arrowKey(int key);
    void ItemViewer_LinkClicked(const QUrl &url);
    void placeControls();

    bool _filepagesetup_Action();
    bool _fileprintpage_Action();

    QList<rss::Feed> m_feeds; // one for each row of the feed list, in its order
    int m_shownFeed = -1;     // the feed whose headlines are listed
    int m_next = 0;           // the next feed to fetch
    bool m_fetched = false;
    bool m_opened = false;
    QString m_blankTemplate;
    QString m_itemTemplate;
};
