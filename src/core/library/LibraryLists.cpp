#include "library/LibraryLists.h"

#include <QSqlQuery>
#include <QVariant>

namespace library {

namespace {

QVector<SourceRow> portfolioRows(const QSqlDatabase &db, const QString &orderTable, const QString &listTable,
                                 const QString &tagSuffix)
{
    // Table names come from the fixed pairs below, never from outside text.
    QVector<SourceRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ordered = query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + orderTable) && query.next() && query.value(0).toLongLong() > 0;
    const QString sql = ordered ? QStringLiteral("SELECT ID, PortfolioName FROM %1 ORDER BY SortOrder").arg(orderTable)
                                : QStringLiteral("SELECT ID, PortfolioName FROM %1").arg(listTable);
    if (!query.exec(sql))
        return rows;
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0).toString() + tagSuffix});
    return rows;
}

bool matches(const ListRow &row, const QString &search)
{
    const QString upper = search.toUpper();
    return upper.isEmpty() || row.ticker.toUpper().startsWith(upper) || row.name.toUpper().contains(upper);
}

QString idListOf(const QSqlDatabase &db, const QString &table, qint64 id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT IDlist FROM %1 WHERE ID=?").arg(table));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QVector<ListRow> rowsByIds(const QSqlDatabase &db, const QString &table, const QVector<qint64> &ids, const QString &search)
{
    QVector<ListRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ID, StockTicker, Name FROM %1 WHERE ID=?").arg(table));
    for (qint64 id : ids) {
        query.bindValue(0, id);
        if (query.exec() && query.next()) {
            ListRow row{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
            if (matches(row, search))
                rows.append(row);
        }
    }
    return rows;
}

} // namespace

QVector<qint64> parseIdList(const QString &idList)
{
    QVector<qint64> ids;
    for (const QString &field : idList.split(u',')) {
        bool ok = false;
        const qint64 id = field.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

QVector<SourceRow> sourceRows(const QSqlDatabase &db)
{
    QVector<SourceRow> rows = {{QStringLiteral("Stock Library"), QString()}};
    rows += portfolioRows(db, QStringLiteral("ListOrder"), QStringLiteral("PortfolioList"), QString());
    rows += portfolioRows(db, QStringLiteral("iListOrder"), QStringLiteral("InvestList"), QStringLiteral("i"));
    return rows;
}

QVector<ListRow> stockRows(const QSqlDatabase &db, const QString &search)
{
    QVector<ListRow> rows;
    // Read once, front to back: a query that can step back keeps a copy of every row it passes.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, StockTicker, Name FROM Stocks")))
        return rows;
    while (query.next()) {
        ListRow row{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
        if (matches(row, search))
            rows.append(row);
    }
    return rows;
}

QVector<ListRow> portfolioStockRows(const QSqlDatabase &db, qint64 portfolioId, const QString &search)
{
    return rowsByIds(db, QStringLiteral("Stocks"), parseIdList(idListOf(db, QStringLiteral("PortfolioList"), portfolioId)), search);
}

QVector<ListRow> holdingRows(const QSqlDatabase &db, qint64 investListId)
{
    return rowsByIds(db, QStringLiteral("Investments"), parseIdList(idListOf(db, QStringLiteral("InvestList"), investListId)), QString());
}

} // namespace library
