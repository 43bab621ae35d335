#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// What the library window lists: its source rows and the studies or holdings of one source row.
namespace library {

struct SourceRow {
    QString text;
    QString tag; // "" for "Stock Library", a PortfolioList ID, or an InvestList ID followed by "i"
};

struct ListRow {
    qint64 id = 0;
    QString ticker;
    QString name;
};

// IDs of an IDlist text ("3,5,,9,"); empty or non-numeric fields match no row and are dropped.
QVector<qint64> parseIdList(const QString &idList);

QVector<SourceRow> sourceRows(const QSqlDatabase &db);

// Stocks whose upper-cased ticker begins with, or whose upper-cased name contains, the search text.
QVector<ListRow> stockRows(const QSqlDatabase &db, const QString &search);
QVector<ListRow> portfolioStockRows(const QSqlDatabase &db, qint64 portfolioId, const QString &search);
QVector<ListRow> holdingRows(const QSqlDatabase &db, qint64 investListId);

} // namespace library
