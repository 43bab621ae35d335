#pragma once

#include "dialogs/PageView.h"
#include "ui_Test.h"

#include "services/HttpChannel.h"

#include <QWidget>

// The feed test window: shows a received page's text, loads the stock screener page into a
// small viewer as it opens, and adds the title of each feed it parses to its list. A new window
// each time, not modal; nothing in the menus opens it.
class Test : public QWidget, private Ui::Test {
    Q_OBJECT

public:
    Test();

    // The announcement page the study window received, as text.
    void showPageText(const QString &text);

    void Event_Open() {}
    void HTMLViewer1_Open();
    void FeedgetterSocket_PageReceived(const QUrl &url, int status, const QByteArray &content);
    void ParseFeed(const QString &url, const QByteArray &feed);

    HttpChannel *FeedgetterSocket = nullptr;

private:
    HttpChannel *m_viewerPage = nullptr; // the viewer's own page request
};
