/*
 * Starts an update batch for the ticked studies, follows it in a progress dialog and reports how
 * it ended. Control enters at start(), which checks the login; the constructor then gathers the
 * ticked rows, wires the queue's signals to the dialog and the list, and sets the queue going.
 * From there the queue drives everything through its signals, until finished() takes the dialog
 * down, has the list refilled, gives its messages and deletes the object. A library switch takes a
 * shorter way through finished(): m_librarySwitched, set before the cancel, makes it leave the
 * list alone and post one message for later.
 */
#include "library_window/BatchUpdate.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "library_window/StockList.h"
#include "services/PageText.h"
#include "services/StudyReply.h"
#include "services/StudyRequest.h"
#include "settings/Settings.h"
#include "text/NameList.h"
#include "text/ShownText.h"

#include <QNetworkAccessManager>
#include <QProgressDialog>
#include <QSet>

namespace {

// From this many ticked studies on, the window says the batch will take a while.
constexpr int kManyStudies = 21;

} // namespace

BatchUpdate *BatchUpdate::start(QWidget &window, StockList &list)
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
    // The constructor makes the window the parent, so a batch still running is destroyed with the
    // window and the caller has nothing to delete.
    return new BatchUpdate(window, list);
}

BatchUpdate::BatchUpdate(QWidget &window, StockList &list)
    : QObject(&window), m_window(window), m_list(list), m_network(new QNetworkAccessManager(this)),
      m_queue(new studydata::StudyUpdateQueue(guiApp()->libraryDb(), guiApp()->settings(), m_network, this))
{
    // Ticked rows of the hidden stock list count for the label, though none is updated.
    QVector<studydata::QueuedStudy> studies;
    for (int row = 0; row < list.rows()->rowCount(); ++row) {
        if (!list.rows()->isTicked(row))
            continue;
        ++m_ticked;
        // A hidden list leaves `studies` empty while m_ticked still counts, so takesAWhile() can
        // be true for a batch of 0 studies.
        if (list.isVisibleTo(&window))
            studies.append({list.stockId(row), list.rows()->text(row, StockList::Ticker)});
    }

    m_progress = new QProgressDialog(&window);
    m_progress->setObjectName(QStringLiteral("UpdateDataProgress"));
    m_progress->setWindowTitle(QStringLiteral("Update Data"));
    m_progress->setWindowModality(Qt::NonModal);
    // With no study queued the range is 0 to 0 and setValue(0) already reaches the maximum; auto
    // reset would take that as the end. Hiding the dialog is left to finished().
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setMinimumDuration(0);
    m_progress->setRange(0, int(studies.size()));
    m_progress->setValue(0);
    m_progress->setLabelText(QStringLiteral("0 of %1").arg(studies.size()));
    connect(m_progress, &QProgressDialog::canceled, m_queue, &studydata::StudyUpdateQueue::cancel);
    connect(m_queue, &studydata::StudyUpdateQueue::begun, this, [this](int number, const QString &ticker) {
        // The bar counts the studies already done, the label the one in hand: at the third of five
        // the bar stands at 2 and the label begins "3 of 5".
        m_progress->setValue(number - 1);
        m_progress->setLabelText(
            QStringLiteral("%1 of %2: %3").arg(number).arg(m_queue->total()).arg(text::shownInLine(ticker)));
    });
    // Each row shows its new data date as soon as its study is written.
    connect(m_queue, &studydata::StudyUpdateQueue::studyUpdated, list.rows(), &StockListModel::setStudyDate);
    connect(m_queue, &studydata::StudyUpdateQueue::finished, this, &BatchUpdate::finished);
    m_progress->show();
    // Started last, when the connections are in place, so that no signal of the queue is missed.
    m_queue->start(studies);
}

QProgressDialog *BatchUpdate::progress() const
{
    // Null once the dialog has been deleted, since m_progress is a QPointer.
    return m_progress;
}

bool BatchUpdate::takesAWhile() const
{
    // 20 ticked rows give false, 21 give true.
    return m_ticked >= kManyStudies;
}

void BatchUpdate::stopForLibrarySwitch()
{
    // Set before the cancel because finished() reads it, and would otherwise refill and report as
    // for an ordinary end.
    m_librarySwitched = true;
    m_queue->cancel();
}

void BatchUpdate::finished(const studydata::BatchEnd &end)
{
    using Kind = studydata::BatchEnd::Kind;
    // The Cancel that ended the batch may still be in its own click: the dialog goes later.
    m_progress->hide();
    m_progress->deleteLater();
    // Sent before the messages below, so the window has stopped showing the batch by the time they
    // come up.
    emit ended();
    if (m_librarySwitched) {
        // The list is about to show the other library; the box waits for it.
        const QString text =
            QStringLiteral("Update Data stopped because another library was opened: in the library it left, %1 of "
                           "the %2 ticked studies %3 updated and the others are unchanged.")
                .arg(end.updated)
                .arg(m_queue->total())
                .arg(end.updated == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        // The lambda holds the window and the finished text, not this object, which may be gone
        // when the event loop runs it. With the window as context, the call is dropped if the
        // window is destroyed first.
        QMetaObject::invokeMethod(
            &m_window, [window = &m_window, text] { prompts().message(window, text); }, Qt::QueuedConnection);
        deleteLater();
        return;
    }
    // Done before the messages, so the list behind them already shows what was written.
    refreshKeepingSelection();
    if (end.kind == Kind::Stopped && end.failure)
        tellRequestFailed(
            &m_window, nullptr,
            QStringLiteral("The data service could not be used for %1").arg(text::shownInLine(end.ticker)),
            *end.failure,
            QStringLiteral("Update Data stopped there: the studies before it were updated; %1 and "
                           "those after it are unchanged.")
                .arg(text::shownInLine(end.ticker)));
    else if (end.kind == Kind::Stopped)
        prompts().message(&m_window, end.message);
    else if (end.kind == Kind::DatabaseError) {
        guiApp()->DisplayDatabaseError(end.error, false);
        prompts().message(&m_window, end.message);
    }
    // This and the next two tests stand apart from the chain above: a batch that stopped early can
    // also have skipped studies and refused values to tell of.
    if (!end.skipped.isEmpty())
        prompts().message(&m_window, QStringLiteral("These studies changed or left the library while Update Data ran, "
                                                    "so they were not updated:\n\n") +
                                         text::cappedList(end.skipped));
    if (!end.refusedPrices.isEmpty())
        prompts().message(&m_window, studydata::refusedPrices(end.refusedPrices,
                                                              QStringLiteral("the studies keep the prices they had")));
    if (!end.refusedFigures.isEmpty())
        prompts().message(&m_window, pagetext::refusedFigures(QStringLiteral("the studies fetched"), end.refusedFigures,
                                                              QStringLiteral("the studies were updated without them")));
    // Not a plain delete: this runs inside a signal of m_queue, which is a child of this object.
    deleteLater();
}

// The refill shows the new data dates; the rows selected before stay selected.
void BatchUpdate::refreshKeepingSelection()
{
    // The hidden stock list (holdings shown) keeps no selection of its own to restore.
    QSet<qint64> selected;
    if (m_list.isVisibleTo(&m_window)) {
        for (int row : m_list.selectedRows())
            selected.insert(m_list.stockId(row));
    }
    // Remembered by study ID, as the refill may put a study on another row; 0 stands for no
    // current row.
    const qint64 current = m_list.currentRow() >= 0 ? m_list.stockId(m_list.currentRow()) : 0;
    // The refill has to be done when the signal returns, because the loop below reads the new
    // rows. A study that has left the list matches no row and drops out of the selection.
    emit listStale();
    for (int row = 0; row < m_list.rows()->rowCount(); ++row) {
        const qint64 id = m_list.stockId(row);
        if (id == current)
            m_list.setCurrentRow(row);
        // Select without Clear adds this row to those the loop has already restored.
        if (selected.contains(id))
            m_list.selectionModel()->select(m_list.rows()->index(row, StockList::Ticker),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}
