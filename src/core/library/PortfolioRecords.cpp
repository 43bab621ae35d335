/*
 * Keeps portfolios, investment portfolios and holdings in step across their tables. Membership is
 * text in a list row's IDlist column, so adding or removing an item means reading that text,
 * editing it through idlist and writing it back. Public writers open a Transaction, pass it
 * through the helpers so that their statements share one outcome, and end in finish(), which
 * commits and fills in the result. The PortfolioKind picks the pair of tables; functions given a
 * source-list tag work the kind out from its ending.
 */
#include "library/PortfolioRecords.h"

#include "library/IdList.h"
#include "library/StudyRecords.h"
#include "library/Transaction.h"
#include "study/StudyText.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace library {

namespace {

// Table names come from these fixed pairs only.
QString listTable(PortfolioKind kind)
{
    return kind == PortfolioKind::Portfolio ? QStringLiteral("PortfolioList") : QStringLiteral("InvestList");
}

QString orderTable(PortfolioKind kind)
{
    return kind == PortfolioKind::Portfolio ? QStringLiteral("ListOrder") : QStringLiteral("iListOrder");
}

// Gives no value both when no row has the ID and when the statement fails. Callers treat the two
// alike and write nothing more; the difference shows when finish() commits, since a missing row is
// no error. An existing row with an empty list still gives a value, so test the optional and not
// the text.
std::optional<QString> readIdList(Transaction &transaction, QSqlDatabase &db, PortfolioKind kind, qint64 id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT IDlist FROM %1 WHERE ID=?").arg(listTable(kind)));
    query.addBindValue(id);
    if (!transaction.exec(query) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

bool writeIdList(Transaction &transaction, QSqlDatabase &db, PortfolioKind kind, qint64 id, const QString &list)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE %1 SET IDlist=? WHERE ID=?").arg(listTable(kind)));
    query.addBindValue(boundText(list));
    query.addBindValue(id);
    return transaction.exec(query);
}

// True means that the statement ran, even if no row had the ID. A portfolio without an order row
// can therefore be deleted like any other.
bool deleteRow(Transaction &transaction, QSqlDatabase &db, const QString &table, qint64 id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(table));
    query.addBindValue(id);
    return transaction.exec(query);
}

// The last step of a writer: the commit decides `ok`, whatever the earlier statements returned.
RecordResult finish(Transaction &transaction, RecordResult result)
{
    result.ok = transaction.commit();
    result.error = transaction.error();
    // Without a commit no edit was kept, so a `changed` set along the way must not reach the
    // caller.
    if (!result.ok)
        result.changed = false;
    return result;
}

// Works inside a transaction the caller has already opened, so the edit can be joined to other
// writes, as insertStudyInto does. `edit` is a pure text step from the old list to the new one.
// False covers a missing row, a failed statement and an edit that altered nothing.
bool editList(Transaction &transaction, QSqlDatabase &db, PortfolioKind kind, qint64 id,
              QString (*edit)(const QString &, qint64), qint64 item)
{
    if (const auto list = readIdList(transaction, db, kind, id)) {
        const QString edited = edit(*list, item);
        // Comparing the texts is what detects a change: when the edit returns the same text, no
        // UPDATE runs and the result stays unchanged.
        if (edited != *list)
            return writeIdList(transaction, db, kind, id, edited);
    }
    return false;
}

// The form for a single edit that is a whole operation: it owns the transaction and hands the work
// to the overload above.
RecordResult editList(QSqlDatabase &db, PortfolioKind kind, qint64 id, QString (*edit)(const QString &, qint64),
                      qint64 item)
{
    Transaction transaction(db);
    RecordResult result;
    result.changed = editList(transaction, db, kind, id, edit, item);
    return finish(transaction, result);
}

// A holding of the stock whose study has these lines, listed in the investment portfolio; false
// when that portfolio does not exist or a statement failed.
bool insertHolding(Transaction &transaction, QSqlDatabase &db, qint64 investListId, qint64 stockId,
                   const study::StudyLines &lines, qint64 *holdingId)
{
    // The list is read before the insert, so a missing investment portfolio leaves no holding
    // behind that no list names.
    const auto list = readIdList(transaction, db, PortfolioKind::Investments, investListId);
    if (!list)
        return false;
    namespace line = study::line;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Investments (StockTicker, Name, Shares, Price, PriceDate, SSGid) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(boundText(lines[line::TickerSymbol]));
    insert.addBindValue(boundText(lines[line::StudyCompanyName]));
    insert.addBindValue(QStringLiteral("0"));
    insert.addBindValue(boundText(lines[line::CurrentPrice]));
    // The price comes from the study, so the study's own date serves as its price date.
    insert.addBindValue(boundText(lines[line::DataDate]));
    // Stored as plain decimal text, the form in which the study code looks for a stock's holdings:
    // stock 12 becomes "12".
    insert.addBindValue(QString::number(stockId));
    if (!transaction.exec(insert))
        return false;
    *holdingId = insert.lastInsertId().toLongLong();
    // The new ID exists only after the insert, so the list is written last. If this fails, the
    // transaction drops the holding as well.
    return writeIdList(transaction, db, PortfolioKind::Investments, investListId,
                       idlist::addToInvestments(*list, *holdingId));
}

} // namespace

RecordResult newPortfolio(QSqlDatabase &db, PortfolioKind kind)
{
    Transaction transaction(db);
    RecordResult result;
    QSqlQuery query(db);
    qint64 sortOrder = 1;
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first portfolio gets
    // position 1; with a highest position of 4 the new one gets 5.
    if (transaction.exec(query,
                         QStringLiteral("SELECT COALESCE(MAX(SortOrder), 0) + 1 FROM %1").arg(orderTable(kind))) &&
        query.next())
        sortOrder = query.value(0).toLongLong();
    // Ends the SELECT before the writes begin on the same connection.
    query.finish();

    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO %1 (PortfolioName, IDlist) VALUES (?, ?)").arg(listTable(kind)));
    insert.addBindValue(QStringLiteral("Untitled"));
    insert.addBindValue(QStringLiteral(""));
    if (transaction.exec(insert)) {
        result.id = insert.lastInsertId().toLongLong();
        QSqlQuery order(db);
        order.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (ID, PortfolioName, SortOrder) VALUES (?, ?, ?)")
                          .arg(orderTable(kind)));
        order.addBindValue(result.id);
        order.addBindValue(QStringLiteral("Untitled"));
        order.addBindValue(sortOrder);
        // The order row is the second half of the portfolio, so `changed` waits for it.
        result.changed = transaction.exec(order);
    }
    return finish(transaction, result);
}

RecordResult addStockToPortfolio(QSqlDatabase &db, qint64 portfolioId, qint64 stockId)
{
    return editList(db, PortfolioKind::Portfolio, portfolioId, &idlist::addToPortfolio, stockId);
}

RecordResult removeStockFromPortfolio(QSqlDatabase &db, qint64 portfolioId, qint64 stockId)
{
    return editList(db, PortfolioKind::Portfolio, portfolioId, &idlist::remove, stockId);
}

RecordResult removeStocksFromPortfolio(QSqlDatabase &db, qint64 portfolioId, const QVector<qint64> &stockIds)
{
    Transaction transaction(db);
    RecordResult result;
    // The removals are chained on one copy of the text and written once at the end, so the list is
    // read and written at most once however many stocks are given.
    if (const auto list = readIdList(transaction, db, PortfolioKind::Portfolio, portfolioId)) {
        QString edited = *list;
        for (qint64 stockId : stockIds)
            edited = idlist::remove(edited, stockId);
        if (edited != *list)
            result.changed = writeIdList(transaction, db, PortfolioKind::Portfolio, portfolioId, edited);
    }
    return finish(transaction, result);
}

// The study is read first and the holding is written in a transaction of its own. A stock without
// a stored study still gets a holding, with the values of empty study lines; `studyFound` lets the
// caller tell.
RecordResult addHolding(QSqlDatabase &db, qint64 investListId, qint64 stockId, bool *studyFound)
{
    study::StudyLines lines;
    {
        QSqlQuery study(db);
        study.prepare(QStringLiteral("SELECT SSG FROM Stocks WHERE ID=?"));
        study.addBindValue(stockId);
        // Runs outside any transaction, so a failed read counts as "not found" and does not stop
        // the holding from being written.
        const bool found = study.exec() && study.next();
        if (found)
            study::splitText(study.value(0).toString(), lines);
        if (studyFound)
            *studyFound = found;
    }

    Transaction transaction(db);
    RecordResult result;
    result.changed = insertHolding(transaction, db, investListId, stockId, lines, &result.id);
    return finish(transaction, result);
}

RecordResult insertStudyInto(QSqlDatabase &db, const QString &text, const QString &tag)
{
    Transaction transaction(db);
    RecordResult result;
    // Without a stored study there is no ID to list, so the portfolio step is skipped and finish()
    // reports the error.
    if (!insertStudyText(transaction, db, text, &result.id))
        return finish(transaction, result);
    bool ok = false;
    const bool investments = tag.endsWith(u'i');
    // "12i" is chopped to "12" and gives portfolio 12. An empty tag fails to parse, `ok` stays
    // false and only the study is stored.
    const qint64 portfolioId = (investments ? tag.chopped(1) : tag).toLongLong(&ok);
    if (ok && investments) {
        study::StudyLines lines;
        study::splitText(text, lines);
        // Kept apart from `result.id`, which must go on naming the new study and not the holding.
        qint64 holdingId = 0;
        result.changed = insertHolding(transaction, db, portfolioId, result.id, lines, &holdingId);
    } else if (ok) {
        result.changed =
            editList(transaction, db, PortfolioKind::Portfolio, portfolioId, &idlist::addToPortfolio, result.id);
    }
    return finish(transaction, result);
}

RecordResult deletePortfolio(QSqlDatabase &db, qint64 portfolioId)
{
    Transaction transaction(db);
    RecordResult result;
    result.changed = deleteRow(transaction, db, listTable(PortfolioKind::Portfolio), portfolioId) &&
                     deleteRow(transaction, db, orderTable(PortfolioKind::Portfolio), portfolioId);
    return finish(transaction, result);
}

RecordResult updateHolding(QSqlDatabase &db, qint64 holdingId, const HoldingFields &fields)
{
    Transaction transaction(db);
    RecordResult result;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE Investments SET Name=?, Shares=?, Cost=?, Price=?, PriceDate=? WHERE ID=?"));
    // The order of this list must match the placeholders in the statement, with the ID bound last.
    for (const QString *value : {&fields.name, &fields.shares, &fields.cost, &fields.price, &fields.priceDate})
        query.addBindValue(boundText(*value));
    query.addBindValue(holdingId);
    // SQLite counts the rows matched, so saving the same values again still reports a change.
    result.changed = transaction.exec(query) && query.numRowsAffected() > 0;
    return finish(transaction, result);
}

RecordResult removeHolding(QSqlDatabase &db, qint64 investListId, qint64 holdingId)
{
    // The braces make a vector holding this one ID, not a vector of that size.
    return removeHoldings(db, investListId, {holdingId});
}

RecordResult removeHoldings(QSqlDatabase &db, qint64 investListId, const QVector<qint64> &holdingIds)
{
    Transaction transaction(db);
    RecordResult result;
    // The list doubles as the check that the investment portfolio exists: without it no holding is
    // deleted.
    if (const auto list = readIdList(transaction, db, PortfolioKind::Investments, investListId)) {
        QString edited = *list;
        for (qint64 holdingId : holdingIds)
            edited = idlist::remove(edited, holdingId);
        if (edited != *list)
            writeIdList(transaction, db, PortfolioKind::Investments, investListId, edited);
        for (qint64 holdingId : holdingIds) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("DELETE FROM Investments WHERE ID=?"));
            query.addBindValue(holdingId);
            if (transaction.exec(query) && query.numRowsAffected() > 0)
                result.changed = true;
        }
    }
    return finish(transaction, result);
}

RecordResult deleteInvestmentPortfolio(QSqlDatabase &db, qint64 investListId)
{
    Transaction transaction(db);
    RecordResult result;
    // The list must be read before its row goes, because it is what names the holdings to delete.
    if (const auto list = readIdList(transaction, db, PortfolioKind::Investments, investListId)) {
        deleteRow(transaction, db, QStringLiteral("InvestList"), investListId);
        deleteRow(transaction, db, QStringLiteral("iListOrder"), investListId);
        for (const QString &item : list->split(u',')) {
            // An empty list splits into one empty item, which is no number and is skipped.
            bool isId = false;
            const qint64 holdingId = item.toLongLong(&isId);
            if (isId)
                deleteRow(transaction, db, QStringLiteral("Investments"), holdingId);
        }
        // The results of the deletes above are not looked at one by one; the transaction's own
        // state answers for them together.
        result.changed = transaction.ok();
    }
    return finish(transaction, result);
}

namespace {

struct Tagged {
    // The order of these members matters: renamePortfolio unpacks them by position.
    PortfolioKind kind = PortfolioKind::Portfolio;
    qint64 id = 0;
    // False when the tag held no number; `id` then names nothing and must not be used.
    bool isId = false;
};

// "12" gives portfolio 12 and "12i" investment portfolio 12. A lone "i" is chopped to an empty
// text, so `isId` is false.
Tagged fromTag(const QString &tag)
{
    Tagged tagged;
    tagged.kind = tag.endsWith(u'i') ? PortfolioKind::Investments : PortfolioKind::Portfolio;
    tagged.id = (tagged.kind == PortfolioKind::Investments ? tag.chopped(1) : tag).toLongLong(&tagged.isId);
    return tagged;
}

} // namespace

QString portfolioName(const QSqlDatabase &db, const QString &tag)
{
    const Tagged tagged = fromTag(tag);
    if (!tagged.isId)
        return {};
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT PortfolioName FROM %1 WHERE ID=?").arg(listTable(tagged.kind)));
    query.addBindValue(tagged.id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

RecordResult renamePortfolio(QSqlDatabase &db, const QString &tag, const QString &name)
{
    const auto [kind, id, isId] = fromTag(tag);
    Transaction transaction(db);
    RecordResult result;
    if (!isId)
        return finish(transaction, result);
    // The name is stored in both tables, so both are updated; a match in either one counts as a
    // change.
    for (const QString &table : {listTable(kind), orderTable(kind)}) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE %1 SET PortfolioName=? WHERE ID=?").arg(table));
        query.addBindValue(boundText(name));
        query.addBindValue(id);
        if (transaction.exec(query) && query.numRowsAffected() > 0)
            result.changed = true;
    }
    return finish(transaction, result);
}

RecordResult savePortfolioOrder(QSqlDatabase &db, const QVector<qint64> &portfolios, const QVector<qint64> &investments)
{
    Transaction transaction(db);
    RecordResult result;
    for (const PortfolioKind kind : {PortfolioKind::Portfolio, PortfolioKind::Investments}) {
        const QVector<qint64> &ids = kind == PortfolioKind::Portfolio ? portfolios : investments;
        // A portfolio without an order row (as in an older library) gets one.
        QSqlQuery query(db);
        // Selecting from the list table makes an ID without a portfolio yield no row, so nothing
        // is inserted for it. The name is copied afresh from the list row at the same time.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (ID, PortfolioName, SortOrder) "
                                     "SELECT ID, PortfolioName, ? FROM %2 WHERE ID=?")
                          .arg(orderTable(kind), listTable(kind)));
        for (qsizetype n = 0; n < ids.size(); ++n) {
            // Positions start at 1: for the IDs 7, 3 the first pass binds 1 and 7, the second 2
            // and 3. Both values are bound anew on each pass of the one prepared statement.
            query.bindValue(0, n + 1);
            query.bindValue(1, ids[n]);
            if (!transaction.exec(query))
                return finish(transaction, result);
        }
    }
    result.changed = true;
    return finish(transaction, result);
}

} // namespace library
