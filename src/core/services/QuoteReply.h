#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The batch quote reply: one CSV line a symbol, "symbol,last price,date".
namespace quotes {

struct Quote {
    QString symbol; // as the service wrote it, without its double quotes
    QString price;  // as plain number text
    QString date;   // mm/dd/yyyy
};

// The quotes of a reply. Only lines ended by a line end count, so a cut-off reply loses no more
// than its unfinished line; a line whose price is no number above zero or whose date is no
// month/day/year date (the service's "N/A" for a symbol it does not know) carries no quote.
// `refused`, when given, gets each line's symbol with the price it gave that is no number above 0
// ("KO (\"inf\")"), other than "N/A".
QVector<Quote> parseReply(const QByteArray &content, QStringList *refused = nullptr);

// Whether a reply symbol answers a list row's ticker: the symbol is what the request sent for
// the ticker, compared without regard to case.
bool answers(const QString &symbol, const QString &ticker);

} // namespace quotes
