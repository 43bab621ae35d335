#pragma once

#include <QString>
#include <QStringView>

namespace text {

// Reads a number from the start of a text, the way every stored or typed value is read:
// leading blanks skipped, an optional sign, digits with at most one decimal point, stopping at
// the first character that cannot continue the number. A text that starts with no number is 0.
double toNumber(QStringView text);

// The same, truncated toward zero, for months, years, counts and window sizes.
// Values outside the 64-bit range are clamped rather than converted (undefined in C++).
qint64 toInteger(QStringView text);

// Whole-text comparison with a fixed word or marker, ignoring letter case.
bool sameWord(QStringView text, QStringView word);

} // namespace text
