#pragma once

#include "services/HttpChannel.h"
#include "services/StudyReply.h"

#include <QObject>
#include <QString>

class LibraryMatchList;
class LibraryWindow;
class QLineEdit;
class QPushButton;
class QWidget;

// The library window's fetch of one study for the ticker in its ticker field: the checks, the
// request to the study-data service (or the read of the study folder), and the intake of what
// comes back as a new study filed under the selected source row. Also the field's type-ahead.
// The request waits on the event loop: the window goes on answering meanwhile.
class LibraryFetch : public QObject {
    Q_OBJECT

public:
    // The controls of the window's form that belong to the fetch.
    struct Controls {
        QLineEdit *tickerField;
        LibraryMatchList *matchList;
        QPushButton *fetchButton;
        QWidget *wheel;
    };
    LibraryFetch(LibraryWindow &window, const Controls &controls);

    // "Fetch SSG", Return in the ticker field, or a symbol chosen from the match list.
    void FetchSSG();

    // The window's socket for study requests; a new request abandons the one in flight.
    HttpChannel *HttpStockData = nullptr;

signals:
    // The study of that Stocks ID is now in the library (or the selected portfolio): the window's
    // list is to show it.
    void studyFiled(qint64 stockId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HttpStockData_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                    const QByteArray &content);
    void requestFailed(const RequestFailure &failure);
    // `study` names what was read, for a price it came with that is not taken.
    void take(const studydata::ReplyJudgement &judged, const QString &study);
    void readStudyFolder(const QString &path, const QString &ticker);
    // Stores a study text as a new study of the library, filed under the selected source row;
    // false when the library refused it, which the user has been told.
    bool OpenFile(const QString &text);
    // Files the study already stored for the field's ticker under the selected source row.
    void LinkToSSGinLibrary();

    void efTickerSymbol_TextChange();
    void efTickerSymbol_KeyDown(int key);
    void efTickerSymbol_GotFocus();
    void Matchlist_KeyChosen(const QString &symbol);
    void Matchlist_ClickChosen(const QString &symbol);

    LibraryWindow &m_window;
    Controls m_controls;
    QString m_asked; // the ticker of the request in flight
};
