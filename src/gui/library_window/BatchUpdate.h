#pragma once

#include "services/StudyUpdateQueue.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QProgressDialog;
class QWidget;
class StockList;

// The library toolbar's Update Data: the ticked studies of the stock list refreshed from the data
// service one at a time, with "n of m" and a Cancel in a progress dialog that leaves the window
// free. It belongs to the window and goes when its batch ends. It reaches the window's list and
// nothing else of its form: the window shows the batch running while it runs and refills the
// list when asked.
class BatchUpdate : public QObject {
    Q_OBJECT

public:
    // After the login check, the batch of the list's ticked rows, begun; none when the check ends
    // it. `window` holds its messages and its progress dialog.
    static BatchUpdate *start(QWidget &window, StockList &list);
    QProgressDialog *progress() const;
    // So many studies are ticked that the window says the batch will take a while.
    bool takesAWhile() const;
    // Its library is about to close: the batch stops at once and says so once the other is shown.
    void stopForLibrarySwitch();

signals:
    // The batch is over: the window no longer shows it running.
    void ended();
    // The list is to show what the batch wrote: the window refills it from the library.
    void listStale();

private:
    BatchUpdate(QWidget &window, StockList &list);
    void finished(const studydata::BatchEnd &end);
    void refreshKeepingSelection();

    QWidget &m_window;
    StockList &m_list;
    int m_ticked = 0;
    QNetworkAccessManager *m_network;
    studydata::StudyUpdateQueue *m_queue;
    QPointer<QProgressDialog> m_progress;
    bool m_librarySwitched = false;
};
