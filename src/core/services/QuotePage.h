#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The quick quote: one ticker's quote page, with the last price alone in a "<big><b>" element
// and the 52-week range in the table cell after the "52wk Range" heading.
namespace quotepage {

// The page for `ticker` at `endpoint` (the quote page's base URL in the endpoints table): query
// "s=" and the ticker as typed, percent-encoded.
QUrl quoteUrl(const QUrl &endpoint, const QString &ticker);

struct Quote {
    bool found = false; // a price, and it is a number
    QString price;      // as the page wrote it
    QString range;      // empty when the page holds none where it should
};

// Markers are found without regard to letter case. The price is the text between the first
// "<big><b>" and the first "</b></big>"; the range is what of the 25 characters that begin 44
// after "52wk Range" comes before "</td>".
Quote parsePage(const QByteArray &content);

} // namespace quotepage
