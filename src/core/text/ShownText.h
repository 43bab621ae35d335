#pragma once

#include <QString>

namespace text {

// How many characters of a stored text a line of the screen shows: a list's cell, a window's
// title, a tool tip. More than any screen holds; a library can hold names of millions of
// characters, and a view lays out the whole of what it is given on every paint.
inline constexpr qsizetype kShownInLine = 1000;
// How many a field shows: a line field holds no more.
inline constexpr qsizetype kShownInField = 32767;
// How many of a typed text a message quotes: enough to know it by, and the message box, which
// cannot break a word, stays narrower than the screen.
inline constexpr qsizetype kShownInMessage = 40;

// The text as a line of the screen shows it: whole when it fits, else its first characters and
// "…". A character is never split from its surrogate pair.
QString shownInLine(const QString &text, qsizetype most = kShownInLine);
// The text as a field shows it: whole when it fits, else its first characters, with no mark a
// save could take for part of the text.
QString shownInField(const QString &text, qsizetype most = kShownInField);
// Whether a field shows only part of the text.
inline bool isCutInField(const QString &text, qsizetype most = kShownInField)
{
    return text.size() > most;
}

} // namespace text
