#pragma once

#include <QString>

// The forms a ticker takes. A study names a company listed abroad by a two-letter country code,
// ":" and its exchange symbol (AU:WES); the quote service names it by the symbol and a market
// suffix (WES.AX). A few class shares are spelt differently there (BRK.B as BRK-B). Codes, endings
// and class-share spellings are compared without regard to letter case. None of these fail.
namespace tickerforms {

// The symbol part of a prefixed ticker: what follows the first ":" up to a second one (WES of AU:WES).
QString symbolPart(const QString &ticker);

// AU:WES gives WES.AX; a code without a suffix gives the symbol alone (JP:7203 gives 7203); a
// ticker without ":" stays as it is. The code is the first two characters, the symbol what follows
// the first ":" up to a second one.
QString toQuoteSymbol(const QString &ticker);

// WES.AX gives AU:WES; a class share (BRK.B) stays as it is; another suffix is dropped (XYZ.V
// gives XYZ); a symbol without "." stays as it is.
QString fromQuoteSymbol(const QString &symbol);

// Every class-share ticker in `text` (one ticker or several joined by "+") in the quote
// service's spelling: BRK.A and BRKA as BRK-A, BRK.B and BRKB as BRK-B, RCI.B.TO as RCI-B.TO and
// RCI.A.TO as RCI-A.TO.
QString classShareToQuoteForm(const QString &text);

// BRK-A and BRK-B back as BRK.A and BRK.B; the other spellings are not restored.
QString quoteFormToClassShare(const QString &text);

// Every ":" written "%3A".
QString escapeColon(const QString &text);

// The Australian exchange's query value for an "AU:" ticker: "asx%3A" and the symbol, every
// character of it but the unreserved ones percent-encoded.
QString toAsxQuery(const QString &ticker);

} // namespace tickerforms
