#pragma once

#include "services/StudyUpdateQueue.h"

#include <QObject>
#include <QPointer>

class LibraryWindow;
class QNetworkAccessManager;
class QProgressDialog;

// The library toolbar's Update Data: the ticked studies of the stock list refreshed from the data
// service one at a time, with "n of m" and a Cancel in a progress dialog that leaves the window
// free. It belongs to the window and goes when its batch ends.
class BatchUpdate : public QObject {
    Q_OBJECT

public:
    // After the login check, the batch of the ticked rows, begun; none when the check ends it.
    static BatchUpdate *start(LibraryWindow &window);
    QProgressDialog *progress() const;
    // Its library is about to close: the batch stops at once and says so once the other is shown.
    void stopForLibrarySwitch();

private:
    explicit BatchUpdate(LibraryWindow &window);
    void finished(const studydata::BatchEnd &end);
    void refreshKeepingSelection();

    LibraryWindow &m_window;
    QNetworkAccessManager *m_network;
    studydata::StudyUpdateQueue *m_queue;
    QPointer<QProgressDialog> m_progress;
    bool m_librarySwitched = false;
};
