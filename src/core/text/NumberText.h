#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace text {

// Reads a number from the start of a text, the way every stored or typed value is read:
// leading blanks skipped, an optional sign, digits with at most one decimal point, stopping at
// the first character that cannot continue the number, an exponent read with it ("1.5e3"). A text
// that starts with no number is 0, and so is one that writes a number no double holds.
double toNumber(QStringView text);

// Whether a text writes a number that no double holds, which toNumber reads as 0: "nan", "inf" or
// "infinity" in any case and with either sign, digits past the double range with or without an
// exponent ("1e999"), or an older program's "1.#INF". A word or any other text writes none.
bool writesNoFiniteNumber(QStringView text);

// The same after every "," is removed, for the values written with thousands separators.
double toNumberWithoutCommas(QStringView text);
// The same after every ",", "$" and blank is removed, for an amount written as money ("$ 1,234.50").
double moneyToNumber(QStringView text);

// A number as the user types it into a field or a cell, as plain number text ("-1234.5"): blanks
// around it, a minus sign, then a currency sign, digits with thousands separators grouped in
// threes ("1,234,567.5") and at most one decimal point. Where the locale writes a decimal comma, a
// single comma in a text without a point is the decimal point ("12,5" is 12.5). Nothing when the
// text is no such number, so "12,5" in a locale with a decimal point is refused, not read as 125,
// and a number past the double range is refused rather than read as 0.
std::optional<QString> typedNumberText(QStringView typed, QChar decimalPoint);
std::optional<QString> typedNumberText(QStringView typed);
std::optional<double> typedNumber(QStringView typed);

// The same, truncated toward zero, for months, years, counts and window sizes.
// Values outside the 64-bit range are clamped rather than converted (undefined in C++).
qint64 toInteger(QStringView text);
// The same held within +-2^53: the years and months that later steps count on from, so that a
// year far outside any calendar can be added to without overflow.
qint64 toWholeNumber(QStringView text);

// Whole-text comparison with a fixed word or marker, ignoring letter case.
bool sameWord(QStringView text, QStringView word);

// Rounds to the given number of decimals, half-way values away from zero. Half-way is judged on
// the shortest decimal text of the value, so 1.005 rounds to 1.01 as typed. NaN and infinities
// are returned unchanged; decimals below 0 count as 0.
double roundHalfAway(double value, int decimals);

// Writes a number through a display mask:
//   "-"  first: marks a signed mask; a minus sign shows whenever the rounded value is negative
//        and not zero, with or without it
//   "#"  a digit shown only when significant (no leading zero: 0.5 with "-#.00" gives ".50");
//        after the point, a digit dropped when it is a trailing zero ("-#.0#": 7 gives "7.0")
//   "0"  a digit always shown ("0000": 5 gives "0005")
//   "."  the point; the digit places after it are the decimals, rounded half away from zero;
//        the point is left out when no decimal digit is shown
//   ","  anywhere before the point: integer digits grouped in threes
//   "%"  last: the value times 100, followed by "%"
// A value that would show no digit at all (0 with "#" or "-#.##") shows "0". Any other character
// is ignored. NaN and infinities give the empty text, so they never show or get stored as a number.
QString format(double value, QStringView mask);
// A text of several figures and words being put together: a few hundred characters fit without
// an allocation.
using TextBuffer = QVarLengthArray<char16_t, 512>;
// The same at the end of `out`.
void appendFormat(TextBuffer &out, double value, QStringView mask);

} // namespace text
