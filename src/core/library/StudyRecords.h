#pragma once

#include "library/LibraryLists.h"
#include "study/StudyText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>
#include <span>

// The library's Stocks rows: saving a study from its window, reading one back, storing a study
// file's text, and deleting a study with every reference to it.
namespace library {

class Transaction;

// Every apostrophe doubled; Description and Notes are stored so.
QString EscapeSQLData(const QString &text);

// The Stocks columns a study window's save writes.
struct StudyColumns {
    QString ticker, name, updateDate, price;
    QString quoteDate; // the price's date as shown; an update leaves PriceDate alone when empty
    QString ssg, projection, description, notes, highPrice, lowPrice, yield;
};

// What a Stocks row holds of a study, as stored.
struct StoredStudy {
    QString ssg, description, notes, projection;
    QString ticker, name; // whose study the row holds
};
std::optional<StoredStudy> readStudy(const QSqlDatabase &db, qint64 stockId);

// The stored studies of these Stocks IDs in one query, for a reader of many that needs a few lines
// of each: `take` gets each found study's lines of these numbers (ascending, split as
// study::splitText splits) with the ID's place in `ids`, in no particular order; a place without a
// row is never taken. The views last until `take` returns. False when the query failed.
bool readStudyLines(const QSqlDatabase &db, const QVector<qint64> &ids, std::span<const int> lineNumbers,
                    const std::function<void(qsizetype place, const study::LineViews &lines)> &take);

// What a save of `columns` leaves in the row.
StoredStudy storedAs(const StudyColumns &columns);

// TooLarge: a text of the row would be larger than any study (study::kLargestStudy), which a study
// file could not hold nor Import Database take again; nothing was written.
enum class SaveOutcome { Updated, Inserted, RowMissing, RowChanged, TooLarge, Failed };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    qint64 id = 0;    // the row written
    qint64 bytes = 0; // TooLarge: the largest text in UTF-8
    QSqlError error;
    std::optional<StoredStudy> found; // RowChanged: what the row holds now
    // Updated or Inserted by a StudyRowWriter: the row as StockRowReader::read gives it back
    // (whatever the search), where the save knows all of it; otherwise it must be read.
    std::optional<StockRow> listed;
};

// A connection's own row changes and the file's version as other connections leave it: while both
// read the same, no row of the library has changed.
struct ConnectionChanges {
    qint64 own = -1, others = -1;
    bool operator==(const ConnectionChanges &) const = default;
};

// Updates row `stockId` (and the price of holding `holdingId` when given and present) or, without
// a row ID, inserts a new row, in one transaction. An update that finds no row writes nothing and
// says so (RowMissing); a new row's PriceDate is the quote date given, else its UpdateDate, and its
// website stays empty.
// With `expected`, the update writes only while the row still holds it, checked under the write
// lock: a row since changed by another save or a new price writes nothing (RowChanged), and a row
// that now holds another company's study counts as gone (RowMissing).
SaveResult saveStudy(QSqlDatabase &db, std::optional<qint64> stockId, const StudyColumns &columns,
                     std::optional<qint64> holdingId = std::nullopt, const StoredStudy *expected = nullptr);

// saveStudy for a window that saves after each edit: its updates of the row are prepared once for
// the connection. Closing the connection finalizes them; a save that then fails, having written
// nothing, is made once more with them prepared again.
class StudyRowWriter {
public:
    SaveResult save(QSqlDatabase &db, std::optional<qint64> stockId, const StudyColumns &columns,
                    std::optional<qint64> holdingId = std::nullopt, const StoredStudy *expected = nullptr);

private:
    SaveResult attempt(QSqlDatabase &db, std::optional<qint64> stockId, const StudyColumns &columns,
                       std::optional<qint64> holdingId, const StoredStudy *expected, bool *keptUsed);
    bool updateRow(Transaction &transaction, QSqlDatabase &db, qint64 stockId, const StudyColumns &columns, bool *found,
                   const StoredStudy *expected, bool *keptUsed);

    // By whether the update sets PriceDate and whether it checks what the row holds.
    std::array<std::optional<QSqlQuery>, 4> m_updates;
    // What the list's row of a save needs of the library: whether the listed columns store a
    // bound text as it is, and a read of the price date an update leaves. With it, the row the
    // last save wrote, what it left there and the connection's changes as it committed. Found
    // again with the updates, and for each new row.
    struct Listing {
        bool storedAsBound = false;
        std::optional<QSqlQuery> priceDate;
        std::optional<QSqlQuery> changes;
        struct Written {
            qint64 stockId = 0;
            StoredStudy stored;
            ConnectionChanges changes;
        };
        std::optional<Written> written;
    };
    Listing &listing(QSqlDatabase &db);
    std::optional<QString> storedPriceDate(QSqlDatabase &db, qint64 stockId);
    std::optional<Listing> m_listing;
};

// The batch update's write of one study: the row's SSG and UpdateDate, nothing else, in one
// transaction, and only while the row still holds `read` (checked under the write lock). A row
// changed since it was read writes nothing (RowChanged); one deleted, or now holding another
// company's study, neither (RowMissing).
SaveResult writeServiceUpdate(QSqlDatabase &db, qint64 stockId, const StoredStudy &read, const QString &ssg,
                              const QString &updateDate);

// The batch update's reads and writes of Stocks rows, their statements prepared once for all the
// studies of a batch. A write goes as one UPDATE that finds the row only while it holds every
// column read, so the usual write needs no read before it; a row that holds anything else, even
// its ticker in another case, is judged and written as writeServiceUpdate does. A write of the
// very SSG and UpdateDate the last read found, into a row that no connection has changed since,
// has nothing to change: it succeeds without a transaction.
class ServiceUpdateRows {
public:
    explicit ServiceUpdateRows(const QSqlDatabase &db);

    std::optional<StoredStudy> read(qint64 stockId);
    SaveResult write(qint64 stockId, const StoredStudy &read, const QString &ssg, const QString &updateDate);

private:
    using Changes = ConnectionChanges;
    Changes changes();
    bool alreadyHolds(qint64 stockId, const StoredStudy &read, const QString &ssg, const QString &updateDate);

    QSqlDatabase m_db;
    QSqlQuery m_read;
    QSqlQuery m_write;
    QSqlQuery m_changes;
    qint64 m_readId = -1; // the row the last read found, its UpdateDate, and the changes then
    QString m_readDate;
    Changes m_readChanges;
};

struct InsertResult {
    bool ok = false;
    qint64 id = 0;
    QSqlError error;
};

// The ID a new study takes: past every Stocks ID, and past every ID a portfolio's list or a
// holding still names, so that a study stored later never joins what a deleted study left behind
// (a library written elsewhere may keep such IDs). None when the library does not answer.
std::optional<qint64> newStockId(const QSqlDatabase &db);

// A study file's whole text as a new row: ticker, name, dates and price from its lines, SSG as read.
InsertResult insertStudyText(QSqlDatabase &db, const QString &text);
// The same inside the caller's transaction; false when the insert failed.
bool insertStudyText(Transaction &transaction, QSqlDatabase &db, const QString &text, qint64 *id);

// The first stored study (the lowest ID) of a ticker, its case disregarded; none when the library
// holds none or does not answer.
std::optional<qint64> storedStudyOf(const QSqlDatabase &db, const QString &ticker);

// A holding that follows a stock, named for the confirmation that deleting the stock asks.
struct HoldingRef {
    qint64 id = 0;
    QString ticker;
    QString portfolioName; // empty when no investment portfolio lists it
};
QVector<HoldingRef> holdingsOf(const QSqlDatabase &db, qint64 stockId);

enum class HoldingChoice { Delete, Detach };

struct DeleteResult {
    bool ok = false;
    QSqlError error;
};

// Deletes the Stocks row, takes its ID out of every portfolio, and deletes its holdings (out of
// their investment portfolios too) or detaches them from it, all in one transaction.
DeleteResult deleteStudy(QSqlDatabase &db, qint64 stockId, HoldingChoice holdings);
// The same for several studies at once: all of them go, or none.
DeleteResult deleteStudies(QSqlDatabase &db, const QVector<qint64> &stockIds, HoldingChoice holdings);

} // namespace library
