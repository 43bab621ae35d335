#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The batch quote request: one GET asking the quote service for the last price and date of
// several tickers.
namespace quotes {

// A ticker as the service names it: an exchange prefix ("AU:BHP") becomes the service's suffix
// ("BHP.AX"); a prefix it does not know is dropped; a plain ticker stays as it is.
QString serviceSymbol(const QString &ticker);

// Each ticker's service symbol, with the service's spellings of the few tickers it writes
// differently (BRK.B as BRK-B); empty tickers before the first symbol are left out.
QStringList serviceSymbols(const QStringList &tickers);

// The tickers as the service's list: joined by "+", with the service's spellings of the few
// tickers it writes differently (BRK.B as BRK-B).
QString tickerList(const QStringList &tickers);

// The request for the tickers at `endpoint` (the quote service's base URL in the endpoints
// table): query "f=sl1d1&s=" with each symbol percent-encoded,
// then the flag "r".
QUrl batchQuoteUrl(const QUrl &endpoint, const QStringList &tickers);

} // namespace quotes
