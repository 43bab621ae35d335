#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>

// New prices from the quote service, written into the library's stocks and holdings.
namespace library {

// The stored study with a new current price: line 91, and, when the row gives a projected high
// price (`worksheet::priceOf`), the up/down ratio (line 133, as the worksheet stores it; with a low
// price given too) and projected return (197) it had a place for, recomputed from its high and low
// prices and five-year yield, and its current yield (354: a fraction, a percent figure where line
// 239 is "M"). Every other line stays as it was.
QString studyWithPrice(const QString &studyText, const QString &price, QStringView highPrice, QStringView lowPrice,
                       double averageYield);

struct QuoteWrite {
    qint64 id = 0; // Stocks or Investments ID
    QString price;
    QString date;
};

struct QuoteWriteResult {
    bool ok = false;
    QSqlError error;
    QVector<qint64> written;      // the rows found and written; a row that is gone is left out
    QHash<qint64, QString> study; // a stock's study text as written
};

// Every quote in one transaction: all are written, or none. A stock's price, price date and study
// (when its stored text is a whole study); a holding's price and price date.
QuoteWriteResult writeStockQuotes(QSqlDatabase &db, const QVector<QuoteWrite> &quotes);
QuoteWriteResult writeHoldingQuotes(QSqlDatabase &db, const QVector<QuoteWrite> &quotes);

} // namespace library
