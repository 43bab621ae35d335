#include "library_window/BatchUpdate.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "library_window/LibraryWindow.h"
#include "services/StudyRequest.h"
#include "settings/Settings.h"
#include "text/NameList.h"

#include <QNetworkAccessManager>
#include <QProgressDialog>
#include <QSet>

namespace {

// From this many ticked studies on, the window says the batch will take a while.
constexpr int kManyStudies = 21;

} // namespace

BatchUpdate *BatchUpdate::start(LibraryWindow &window)
{
    switch (studydata::loginCheck(guiApp()->settings(), studydata::Caller::BatchUpdate)) {
    case studydata::LoginCheck::MissingStop:
        prompts().message(&window, QString::fromLatin1(studydata::kMissingLogin));
        return nullptr;
    case studydata::LoginCheck::MissingGoOn:
        prompts().message(&window, QString::fromLatin1(studydata::kMissingLogin));
        break;
    case studydata::LoginCheck::Complete:
        break;
    }
    return new BatchUpdate(window);
}

BatchUpdate::BatchUpdate(LibraryWindow &window)
    : QObject(&window), m_window(window), m_network(new QNetworkAccessManager(this)),
      m_queue(new studydata::StudyUpdateQueue(guiApp()->libraryDb(), guiApp()->settings(), m_network, this))
{
    StockList *list = window.StockLibrary;
    // Ticked rows of the hidden stock list count for the label, though none is updated.
    QVector<studydata::QueuedStudy> studies;
    int ticked = 0;
    for (int row = 0; row < list->rows()->rowCount(); ++row) {
        if (!list->rows()->isTicked(row))
            continue;
        ++ticked;
        if (list->isVisibleTo(&window))
            studies.append({list->stockId(row), list->rows()->text(row, StockList::Ticker)});
    }
    window.ProgressWheel1->show();
    window.STworking->setVisible(ticked >= kManyStudies);
    window.setUpdatingData(true);

    m_progress = new QProgressDialog(&window);
    m_progress->setObjectName(QStringLiteral("UpdateDataProgress"));
    m_progress->setWindowTitle(QStringLiteral("Update Data"));
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setMinimumDuration(0);
    m_progress->setRange(0, int(studies.size()));
    m_progress->setValue(0);
    m_progress->setLabelText(QStringLiteral("0 of %1").arg(studies.size()));
    connect(m_progress, &QProgressDialog::canceled, m_queue, &studydata::StudyUpdateQueue::cancel);
    connect(m_queue, &studydata::StudyUpdateQueue::begun, this, [this](int number, const QString &ticker) {
        m_progress->setValue(number - 1);
        m_progress->setLabelText(QStringLiteral("%1 of %2: %3").arg(number).arg(m_queue->total()).arg(ticker));
    });
    // Each row shows its new data date as soon as its study is written.
    connect(m_queue, &studydata::StudyUpdateQueue::studyUpdated, list->rows(), &StockListModel::setStudyDate);
    connect(m_queue, &studydata::StudyUpdateQueue::finished, this, &BatchUpdate::finished);
    m_progress->show();
    m_queue->start(studies);
}

QProgressDialog *BatchUpdate::progress() const
{
    return m_progress;
}

void BatchUpdate::stopForLibrarySwitch()
{
    m_librarySwitched = true;
    m_queue->cancel();
}

void BatchUpdate::finished(const studydata::BatchEnd &end)
{
    using Kind = studydata::BatchEnd::Kind;
    // The Cancel that ended the batch may still be in its own click: the dialog goes later.
    m_progress->hide();
    m_progress->deleteLater();
    m_window.ProgressWheel1->hide();
    m_window.STworking->hide();
    m_window.setUpdatingData(false);
    if (m_librarySwitched) {
        // The list is about to show the other library; the box waits for it.
        const QString text =
            QStringLiteral("Update Data stopped because another library was opened: in the library it left, %1 of "
                           "the %2 ticked studies %3 updated and the others are unchanged.")
                .arg(end.updated)
                .arg(m_queue->total())
                .arg(end.updated == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        QMetaObject::invokeMethod(
            &m_window, [window = &m_window, text] { prompts().message(window, text); }, Qt::QueuedConnection);
        deleteLater();
        return;
    }
    refreshKeepingSelection();
    if (end.kind == Kind::Stopped && end.failure)
        tellRequestFailed(&m_window, m_window.ProgressWheel1,
                          QStringLiteral("The data service could not be used for %1").arg(end.ticker), *end.failure,
                          QStringLiteral("Update Data stopped there: the studies before it were updated; %1 and "
                                         "those after it are unchanged.")
                              .arg(end.ticker));
    else if (end.kind == Kind::Stopped)
        prompts().message(&m_window, end.message);
    else if (end.kind == Kind::DatabaseError) {
        guiApp()->DisplayDatabaseError(end.error, false);
        prompts().message(&m_window, end.message);
    }
    if (!end.skipped.isEmpty())
        prompts().message(&m_window, QStringLiteral("These studies changed or left the library while Update Data ran, "
                                                    "so they were not updated:\n\n") +
                                         text::cappedList(end.skipped));
    deleteLater();
}

// The refill shows the new data dates; the rows selected before stay selected.
void BatchUpdate::refreshKeepingSelection()
{
    StockList *list = m_window.StockLibrary;
    const QVector<qint64> selectedIds = m_window.selectedStocks();
    const QSet<qint64> selected(selectedIds.begin(), selectedIds.end());
    const qint64 current = list->currentRow() >= 0 ? list->stockId(list->currentRow()) : 0;
    m_window.UpdateLibraryList();
    for (int row = 0; row < list->rows()->rowCount(); ++row) {
        const qint64 id = list->stockId(row);
        if (id == current)
            list->setCurrentRow(row);
        if (selected.contains(id))
            list->selectionModel()->select(list->rows()->index(row, StockList::Ticker),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

BatchUpdate *LibraryWindow::runningBatch() const
{
    return m_batch;
}

void LibraryWindow::libraryClosing()
{
    if (m_batch)
        m_batch->stopForLibrarySwitch();
}

void LibraryWindow::BatchUpdateSSGdata()
{
    // Its item is off while a batch runs; this holds even so.
    if (!m_batch)
        m_batch = BatchUpdate::start(*this);
}
