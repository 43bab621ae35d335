#include "library/StudyRecords.h"

#include "library/IdList.h"
#include "library/Transaction.h"
#include "study/StudyText.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

namespace library {

namespace line = study::line;

QString EscapeSQLData(const QString &text)
{
    QString escaped = text;
    return escaped.replace(u'\'', QStringLiteral("''"));
}

namespace {

// Only while the holding still follows the study: a holding deleted since may have left its ID to
// a holding of another study.
bool updateHolding(Transaction &transaction, QSqlDatabase &db, qint64 holdingId, qint64 stockId, const StudyColumns &c)
{
    const bool withDate = !c.quoteDate.isEmpty();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE Investments SET Price=?%1 WHERE ID=? AND TRIM(SSGid)=?")
                      .arg(withDate ? QStringLiteral(", PriceDate=?") : QString()));
    query.addBindValue(boundText(c.price));
    if (withDate)
        query.addBindValue(c.quoteDate);
    query.addBindValue(holdingId);
    query.addBindValue(QString::number(stockId));
    return transaction.exec(query);
}

bool insertRow(Transaction &transaction, QSqlDatabase &db, const QStringList &values, qint64 *id)
{
    const std::optional<qint64> fresh = newStockId(db);
    if (!fresh) {
        transaction.fail(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, "
                       "Description, Notes, HighPrice, LowPrice, Yield) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    query.addBindValue(*fresh > 0 ? QVariant(*fresh) : QVariant(QMetaType::fromType<qint64>()));
    for (const QString &value : values)
        query.addBindValue(boundText(value));
    // Columns the row does not set stay NULL, as a record insert leaves them.
    for (qsizetype i = values.size(); i < 12; ++i)
        query.addBindValue(QVariant(QMetaType::fromType<QString>()));
    if (!transaction.exec(query))
        return false;
    // Where ID is not the table's row number, the row number is no ID.
    *id = *fresh > 0 ? *fresh : query.lastInsertId().toLongLong();
    return true;
}

std::optional<StoredStudy> studyOf(QSqlQuery &query)
{
    if (!query.next())
        return std::nullopt;
    StoredStudy stored;
    QString *columns[] = {&stored.ssg,        &stored.description, &stored.notes,
                          &stored.projection, &stored.ticker,      &stored.name};
    for (int i = 0; i < 6; ++i)
        *columns[i] = query.value(i).toString();
    return stored;
}

QString readingStatement()
{
    return QStringLiteral("SELECT SSG, Description, Notes, Projection, StockTicker, Name FROM Stocks WHERE ID=?");
}

bool sameTexts(const StoredStudy &a, const StoredStudy &b)
{
    return a.ssg == b.ssg && a.description == b.description && a.notes == b.notes && a.projection == b.projection;
}

QString changesStatement()
{
    return QStringLiteral("SELECT total_changes(), (SELECT data_version FROM pragma_data_version)");
}

// Unknown (own < 0) when the read fails, which never matches a count read.
ConnectionChanges readChanges(QSqlQuery &query)
{
    ConnectionChanges now;
    if (query.exec() && query.next())
        now = {query.value(0).toLongLong(), query.value(1).toLongLong()};
    query.finish();
    return now;
}

// A study saved under another ticker or name elsewhere is still the same study; one whose ticker
// and name both differ is not.
bool sameCompany(const StoredStudy &a, const StoredStudy &b)
{
    const auto same = [](const QString &x, const QString &y) {
        return x.trimmed().compare(y.trimmed(), Qt::CaseInsensitive) == 0;
    };
    return same(a.ticker, b.ticker) || same(a.name, b.name);
}

// A column of another type would store some texts as numbers ("12.50" read back as "12.5"), and
// a text that is no proper UTF-16 is read back changed: only what is stored as bound is known.
bool listedColumnsStoreText(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral(
               "SELECT count(*) FROM pragma_table_info('Stocks') WHERE name COLLATE NOCASE IN ('StockTicker', "
               "'Name', 'UpdateDate', 'Price', 'PriceDate', 'SSG') AND type NOT LIKE '%INT%' AND (type LIKE "
               "'%CHAR%' OR type LIKE '%CLOB%' OR type LIKE '%TEXT%')")) &&
           query.next() && query.value(0).toInt() == 6;
}

// The study text up to the end of the last line the list shows figures of (lines end at CR+LF, as
// the list reads them); none when it is no proper UTF-16, which is stored changed.
std::optional<QStringView> listedLines(QStringView ssg)
{
    const char16_t *const begin = ssg.utf16();
    const char16_t *const end = begin + ssg.size();
    int number = 1;
    for (const char16_t *c = begin; c != end; ++c) {
        if (*c == u'\r' && c + 1 != end && c[1] == u'\n') {
            if (number++ == line::CurrentYield)
                return QStringView(begin, c);
            ++c;
        } else if (QChar::isSurrogate(*c)) {
            if (!QChar::isHighSurrogate(*c) || c + 1 == end || !QChar::isLowSurrogate(c[1]))
                return std::nullopt;
            ++c;
        }
    }
    return ssg;
}

std::optional<StockRow> listedRow(qint64 id, const StudyColumns &c, const QString &priceDate)
{
    const std::optional<QStringView> lines = listedLines(c.ssg);
    if (!lines)
        return std::nullopt;
    StockRow row;
    row.id = id;
    row.ticker = c.ticker;
    row.name = c.name;
    row.updateDate = c.updateDate;
    row.price = c.price;
    row.priceDate = priceDate;
    for (const QString *text : {&row.ticker, &row.name, &row.updateDate, &row.price, &row.priceDate})
        if (!QStringView(*text).isValidUtf16())
            return std::nullopt;
    row.tickerKey = textSortKey(row.ticker);
    fillStudyFigures(row, lines->toUtf8());
    return row;
}

// The row's update as it ends: committed, or the error that stopped it.
SaveResult committedUpdate(Transaction &transaction, qint64 stockId)
{
    SaveResult result;
    if (!transaction.commit()) {
        result.error = transaction.error();
        return result;
    }
    result.outcome = SaveOutcome::Updated;
    result.id = stockId;
    return result;
}

} // namespace

namespace {

// A row's texts are held to a study's bound, as Import Database holds every column of a row.
std::optional<SaveResult> tooLargeToStore(std::initializer_list<const QString *> texts)
{
    qint64 largest = 0;
    for (const QString *text : texts)
        largest = std::max(largest, study::utf8Size(*text));
    if (largest <= study::kLargestStudy)
        return std::nullopt;
    SaveResult result;
    result.outcome = SaveOutcome::TooLarge;
    result.bytes = largest;
    return result;
}

} // namespace

StoredStudy storedAs(const StudyColumns &c)
{
    return {c.ssg, c.description, c.notes, c.projection, c.ticker, c.name};
}

SaveResult saveStudy(QSqlDatabase &db, std::optional<qint64> stockId, const StudyColumns &c,
                     std::optional<qint64> holdingId, const StoredStudy *expected)
{
    return StudyRowWriter().save(db, stockId, c, holdingId, expected);
}

SaveResult StudyRowWriter::save(QSqlDatabase &db, std::optional<qint64> stockId, const StudyColumns &c,
                                std::optional<qint64> holdingId, const StoredStudy *expected)
{
    if (std::optional<SaveResult> refused = tooLargeToStore({&c.ssg, &c.notes, &c.description}))
        return *refused;
    bool keptUsed = false;
    SaveResult result = attempt(db, stockId, c, holdingId, expected, &keptUsed);
    // A statement kept from before its connection closed fails without reaching the file.
    if (result.outcome == SaveOutcome::Failed && keptUsed) {
        for (std::optional<QSqlQuery> &update : m_updates)
            update.reset();
        m_listing.reset();
        result = attempt(db, stockId, c, holdingId, expected, &keptUsed);
    }
    return result;
}

SaveResult StudyRowWriter::attempt(QSqlDatabase &db, std::optional<qint64> stockId, const StudyColumns &c,
                                   std::optional<qint64> holdingId, const StoredStudy *expected, bool *keptUsed)
{
    SaveResult result;
    std::optional<QString> priceDate; // the row's after the save, where the list's row is known
    Transaction transaction(db, Transaction::Begin::Immediate);
    // A row as this writer's last save left it, with nothing in the library changed since, holds
    // what the window wrote: the update need not compare its texts. Each save is counted on once.
    const std::optional<Listing::Written> last =
        m_listing ? std::exchange(m_listing->written, std::nullopt) : std::nullopt;
    if (stockId && expected && last && transaction.ok() && last->stockId == *stockId &&
        sameTexts(last->stored, *expected) && m_listing->changes->driver() == db.driver() &&
        readChanges(*m_listing->changes) == last->changes)
        expected = nullptr;
    // Most saves find the row as it was read, which the update itself checks; only a row it
    // leaves alone is read to tell why (or is written after all, should its texts compare equal
    // only as read).
    bool written = false;
    if (stockId && expected && !(updateRow(transaction, db, *stockId, c, &written, expected, keptUsed) && written)) {
        QSqlQuery read(db);
        read.prepare(readingStatement());
        read.addBindValue(*stockId);
        if (transaction.exec(read)) {
            const std::optional<StoredStudy> now = studyOf(read);
            read.finish();
            if (!now || !sameTexts(*now, *expected)) {
                const bool gone = !now || !sameCompany(*now, *expected);
                result.outcome = gone ? SaveOutcome::RowMissing : SaveOutcome::RowChanged;
                if (!gone)
                    result.found = now;
                return result; // nothing written; the guard rolls back
            }
        }
    }
    if (stockId) {
        bool found = false;
        if (!written && updateRow(transaction, db, *stockId, c, &found, nullptr, keptUsed) && !found) {
            result.outcome = SaveOutcome::RowMissing;
            return result; // nothing written; the guard rolls back
        }
        if (holdingId)
            updateHolding(transaction, db, *holdingId, *stockId, c);
        result.id = *stockId;
        result.outcome = SaveOutcome::Updated;
        // Without a quote date the row keeps its own.
        if (transaction.ok() && listing(db).storedAsBound)
            priceDate = c.quoteDate.isEmpty() ? storedPriceDate(db, *stockId) : std::optional(c.quoteDate);
    } else {
        m_listing.reset(); // the connection may have been opened on another library since
        // The quote date typed is the price's; without one, the study's own date.
        const QString &newPriceDate = c.quoteDate.isEmpty() ? c.updateDate : c.quoteDate;
        insertRow(transaction, db,
                  {c.ticker, c.name, c.updateDate, c.price, newPriceDate, c.ssg, c.projection, c.description, c.notes,
                   c.highPrice, c.lowPrice, c.yield},
                  &result.id);
        result.outcome = SaveOutcome::Inserted;
        if (transaction.ok() && listing(db).storedAsBound)
            priceDate = newPriceDate;
    }
    // After every write of the save, under its lock.
    const ConnectionChanges changes = transaction.ok() ? readChanges(*listing(db).changes) : ConnectionChanges();
    if (!transaction.commit()) {
        result.outcome = SaveOutcome::Failed;
        result.error = transaction.error();
        return result;
    }
    if (changes.own >= 0)
        m_listing->written = {result.id, storedAs(c), changes};
    if (priceDate)
        result.listed = listedRow(result.id, c, *priceDate);
    return result;
}

StudyRowWriter::Listing &StudyRowWriter::listing(QSqlDatabase &db)
{
    if (!m_listing) {
        // Not emplace(): clang takes a nested class with member initialisers for one it cannot
        // make without arguments.
        m_listing = Listing{};
        m_listing->storedAsBound = listedColumnsStoreText(db);
        QSqlQuery encoding(db);
        const bool utf8 = encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next() &&
                          encoding.value(0).toString() == u"UTF-8";
        // As the list reads it: a library in UTF-8 gives its bytes.
        m_listing->priceDate.emplace(db);
        m_listing->priceDate->setForwardOnly(true);
        m_listing->priceDate->prepare(
            QStringLiteral("SELECT %1 FROM Stocks WHERE ID=?")
                .arg(utf8 ? QStringLiteral("CAST(PriceDate AS BLOB)") : QStringLiteral("PriceDate")));
        m_listing->changes.emplace(db);
        m_listing->changes->setForwardOnly(true);
        m_listing->changes->prepare(changesStatement());
    }
    return *m_listing;
}

// Read inside the save's transaction, after its update; a read that fails fails no save.
std::optional<QString> StudyRowWriter::storedPriceDate(QSqlDatabase &db, qint64 stockId)
{
    QSqlQuery &query = *listing(db).priceDate;
    query.bindValue(0, stockId);
    std::optional<QString> date;
    if (query.exec() && query.next())
        date = listedText(query.value(0));
    query.finish();
    return date;
}

// With `expected`, only while the row holds those texts as they read (a NULL as an empty text).
bool StudyRowWriter::updateRow(Transaction &transaction, QSqlDatabase &db, qint64 stockId, const StudyColumns &c,
                               bool *found, const StoredStudy *expected, bool *keptUsed)
{
    const bool withDate = !c.quoteDate.isEmpty();
    std::optional<QSqlQuery> &query = m_updates[(withDate ? 2 : 0) + (expected ? 1 : 0)];
    if (query && query->driver() == db.driver()) {
        *keptUsed = true;
    } else {
        m_listing.reset();
        query.emplace(db);
        query->prepare(
            QStringLiteral("UPDATE Stocks SET StockTicker=?, Name=?, UpdateDate=?, Price=?, %1SSG=?, Projection=?, "
                           "Description=?, Notes=?, HighPrice=?, LowPrice=?, Yield=? WHERE ID=?%2")
                .arg(withDate ? QStringLiteral("PriceDate=?, ") : QString(),
                     expected ? QStringLiteral(" AND COALESCE(SSG, '')=? AND COALESCE(Description, '')=? AND "
                                               "COALESCE(Notes, '')=? AND COALESCE(Projection, '')=?")
                              : QString()));
    }
    int place = 0;
    for (const QString *value : {&c.ticker, &c.name, &c.updateDate, &c.price})
        query->bindValue(place++, boundText(*value));
    if (withDate)
        query->bindValue(place++, c.quoteDate);
    for (const QString *value : {&c.ssg, &c.projection, &c.description, &c.notes, &c.highPrice, &c.lowPrice, &c.yield})
        query->bindValue(place++, boundText(*value));
    query->bindValue(place++, stockId);
    if (expected)
        for (const QString *value : {&expected->ssg, &expected->description, &expected->notes, &expected->projection})
            query->bindValue(place++, boundText(*value));
    if (!transaction.exec(*query))
        return false;
    *found = query->numRowsAffected() > 0;
    query->finish();
    return true;
}

SaveResult writeServiceUpdate(QSqlDatabase &db, qint64 stockId, const StoredStudy &read, const QString &ssg,
                              const QString &updateDate)
{
    if (std::optional<SaveResult> refused = tooLargeToStore({&ssg}))
        return *refused;
    SaveResult result;
    Transaction transaction(db, Transaction::Begin::Immediate);
    QSqlQuery now(db);
    now.prepare(readingStatement());
    now.addBindValue(stockId);
    if (transaction.exec(now)) {
        const std::optional<StoredStudy> found = studyOf(now);
        now.finish();
        if (!found || !sameCompany(*found, read)) {
            result.outcome = SaveOutcome::RowMissing;
            return result; // nothing written; the guard rolls back
        }
        if (!sameTexts(*found, read)) {
            result.outcome = SaveOutcome::RowChanged;
            result.found = found;
            return result;
        }
    }
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE Stocks SET UpdateDate=?, SSG=? WHERE ID=?"));
    update.addBindValue(boundText(updateDate));
    update.addBindValue(boundText(ssg));
    update.addBindValue(stockId);
    transaction.exec(update);
    return committedUpdate(transaction, stockId);
}

ServiceUpdateRows::ServiceUpdateRows(const QSqlDatabase &db) : m_db(db), m_read(db), m_write(db), m_changes(db)
{
    m_read.setForwardOnly(true);
    m_read.prepare(QStringLiteral("SELECT SSG, Description, Notes, Projection, StockTicker, Name, UpdateDate, "
                                  "total_changes(), (SELECT data_version FROM pragma_data_version) "
                                  "FROM Stocks WHERE ID=?"));
    m_write.prepare(QStringLiteral("UPDATE Stocks SET UpdateDate=?, SSG=? WHERE ID=? AND SSG IS ? AND Description IS ? "
                                   "AND Notes IS ? AND Projection IS ? AND StockTicker IS ? AND Name IS ?"));
    m_changes.setForwardOnly(true);
    m_changes.prepare(changesStatement());
}

std::optional<StoredStudy> ServiceUpdateRows::read(qint64 stockId)
{
    m_readId = -1;
    m_read.bindValue(0, stockId);
    if (!m_read.exec())
        return std::nullopt;
    std::optional<StoredStudy> stored = studyOf(m_read);
    if (stored) {
        m_readId = stockId;
        m_readDate = m_read.value(6).toString();
        m_readChanges = {m_read.value(7).toLongLong(), m_read.value(8).toLongLong()};
    }
    // A statement left stepping keeps its read lock, which would hold off every other writer.
    m_read.finish();
    return stored;
}

ServiceUpdateRows::Changes ServiceUpdateRows::changes()
{
    return readChanges(m_changes);
}

// Whether the row still holds exactly what a write of `ssg` and `updateDate` would leave: its last
// read found them, and neither this connection nor any other has changed a row since.
bool ServiceUpdateRows::alreadyHolds(qint64 stockId, const StoredStudy &read, const QString &ssg,
                                     const QString &updateDate)
{
    if (stockId != m_readId || ssg.isEmpty() || updateDate.isEmpty() || ssg != read.ssg || updateDate != m_readDate)
        return false;
    const Changes now = changes();
    return now.own >= 0 && now == m_readChanges;
}

SaveResult ServiceUpdateRows::write(qint64 stockId, const StoredStudy &read, const QString &ssg,
                                    const QString &updateDate)
{
    if (std::optional<SaveResult> refused = tooLargeToStore({&ssg}))
        return *refused;
    SaveResult result;
    if (alreadyHolds(stockId, read, ssg, updateDate)) {
        result.outcome = SaveOutcome::Updated;
        result.id = stockId;
        return result;
    }
    {
        Transaction transaction(m_db);
        m_write.bindValue(0, boundText(updateDate));
        m_write.bindValue(1, boundText(ssg));
        m_write.bindValue(2, stockId);
        // Each column as read: a NULL read binds NULL again, and IS matches it.
        int i = 3;
        for (const QString *value :
             {&read.ssg, &read.description, &read.notes, &read.projection, &read.ticker, &read.name})
            m_write.bindValue(i++, *value);
        if (!transaction.exec(m_write)) {
            result.error = transaction.error();
            return result;
        }
        if (m_write.numRowsAffected() > 0)
            return committedUpdate(transaction, stockId);
    } // nothing written; the guard rolls back
    return writeServiceUpdate(m_db, stockId, read, ssg, updateDate);
}

std::optional<StoredStudy> readStudy(const QSqlDatabase &db, qint64 stockId)
{
    QSqlQuery query(db);
    query.prepare(readingStatement());
    query.addBindValue(stockId);
    if (!query.exec())
        return std::nullopt;
    return studyOf(query);
}

bool readStudyLines(const QSqlDatabase &db, const QVector<qint64> &ids, std::span<const int> lineNumbers,
                    const std::function<void(qsizetype place, const study::LineViews &lines)> &take)
{
    // The IDs go to SQLite as one bound JSON array, so any number of them is one query. A library
    // in UTF-8 gives the studies as their stored bytes: only the few lines wanted become text.
    QStringList json;
    json.reserve(ids.size());
    for (qint64 id : ids)
        json.append(QString::number(id));
    QSqlQuery query(db);
    const bool utf8 =
        query.exec(QStringLiteral("PRAGMA encoding")) && query.next() && query.value(0).toString() == u"UTF-8";
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT j.key, %1 FROM json_each(?) j JOIN Stocks s ON s.ID = j.value")
                      .arg(utf8 ? QStringLiteral("CAST(s.SSG AS BLOB)") : QStringLiteral("s.SSG")));
    query.addBindValue(u'[' + json.join(u',') + u']');
    if (!query.exec())
        return false;
    study::LineViews lines;
    QString text;
    while (query.next()) {
        study::splitLines(query.value(1).toByteArray(), lineNumbers, lines, text);
        take(query.value(0).toLongLong(), lines);
    }
    return !query.lastError().isValid();
}

InsertResult insertStudyText(QSqlDatabase &db, const QString &text)
{
    InsertResult result;
    Transaction transaction(db);
    insertStudyText(transaction, db, text, &result.id);
    result.ok = transaction.commit();
    result.error = transaction.error();
    return result;
}

bool insertStudyText(Transaction &transaction, QSqlDatabase &db, const QString &text, qint64 *id)
{
    study::StudyLines lines;
    study::splitText(text, lines);
    return insertRow(transaction, db,
                     {lines[line::TickerSymbol], lines[line::StudyCompanyName], lines[line::DataDate],
                      lines[line::CurrentPrice], lines[line::DataDate], text},
                     id);
}

std::optional<qint64> newStockId(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // A library written elsewhere may hold IDs that are no whole numbers; text sorts above them all.
    if (!query.exec(QStringLiteral("SELECT max(ifnull((SELECT CAST(max(ID) AS INTEGER) FROM Stocks WHERE typeof(ID) "
                                   "IN ('integer', 'real')), 0), ifnull((SELECT max(CAST(TRIM(SSGid) AS INTEGER)) "
                                   "FROM Investments), 0))")) ||
        !query.next())
        return std::nullopt;
    qint64 highest = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("SELECT IDlist FROM PortfolioList")))
        return std::nullopt;
    while (query.next()) {
        for (const QString &item : query.value(0).toString().split(u',')) {
            bool ok = false;
            const qint64 named = item.trimmed().toLongLong(&ok);
            if (ok)
                highest = std::max(highest, named);
        }
    }
    // Past the last ID there is none: the database then picks a free one itself.
    return highest < std::numeric_limits<qint64>::max() ? highest + 1 : 0;
}

std::optional<qint64> storedStudyOf(const QSqlDatabase &db, const QString &ticker)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT ID FROM Stocks WHERE UPPER(StockTicker)=UPPER(?) ORDER BY ID LIMIT 1"));
    query.addBindValue(boundText(ticker));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

QVector<HoldingRef> holdingsOf(const QSqlDatabase &db, qint64 stockId)
{
    QVector<HoldingRef> holdings;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT ID, StockTicker FROM Investments WHERE TRIM(SSGid)=?"));
    query.addBindValue(QString::number(stockId));
    if (!query.exec())
        return holdings;
    while (query.next())
        holdings.append({query.value(0).toLongLong(), query.value(1).toString(), QString()});
    QSqlQuery lists(db);
    if (!lists.exec(QStringLiteral("SELECT PortfolioName, IDlist FROM InvestList")))
        return holdings;
    while (lists.next()) {
        for (HoldingRef &holding : holdings) {
            if (holding.portfolioName.isEmpty() && idlist::holds(lists.value(1).toString(), holding.id))
                holding.portfolioName = lists.value(0).toString();
        }
    }
    return holdings;
}

namespace {

// Takes the ID out of every list of the table that holds it.
void removeFromLists(Transaction &transaction, QSqlDatabase &db, const QString &table, qint64 id)
{
    QSqlQuery lists(db);
    if (!transaction.exec(lists, QStringLiteral("SELECT ID, IDlist FROM %1").arg(table)))
        return;
    QVector<QPair<qint64, QString>> changed;
    while (lists.next()) {
        const QString list = lists.value(1).toString();
        if (idlist::holds(list, id))
            changed.append({lists.value(0).toLongLong(), idlist::remove(list, id)});
    }
    lists.finish();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE %1 SET IDlist=? WHERE ID=?").arg(table));
    for (const auto &[listId, list] : changed) {
        update.bindValue(0, boundText(list));
        update.bindValue(1, listId);
        if (!transaction.exec(update))
            return;
    }
}

} // namespace

DeleteResult deleteStudy(QSqlDatabase &db, qint64 stockId, HoldingChoice choice)
{
    return deleteStudies(db, {stockId}, choice);
}

DeleteResult deleteStudies(QSqlDatabase &db, const QVector<qint64> &stockIds, HoldingChoice choice)
{
    QVector<HoldingRef> holdings;
    for (qint64 stockId : stockIds)
        holdings += holdingsOf(db, stockId);
    Transaction transaction(db);
    for (qint64 stockId : stockIds) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM Stocks WHERE ID=?"));
        query.addBindValue(stockId);
        transaction.exec(query);
        removeFromLists(transaction, db, QStringLiteral("PortfolioList"), stockId);
    }
    for (const HoldingRef &holding : holdings) {
        QSqlQuery write(db);
        if (choice == HoldingChoice::Delete) {
            write.prepare(QStringLiteral("DELETE FROM Investments WHERE ID=?"));
            write.addBindValue(holding.id);
            transaction.exec(write);
            removeFromLists(transaction, db, QStringLiteral("InvestList"), holding.id);
        } else {
            write.prepare(QStringLiteral("UPDATE Investments SET SSGid=? WHERE ID=?"));
            write.addBindValue(QStringLiteral(""));
            write.addBindValue(holding.id);
            transaction.exec(write);
        }
    }
    DeleteResult result;
    result.ok = transaction.commit();
    result.error = transaction.error();
    return result;
}

} // namespace library
