#include "text/ShownText.h"

namespace text {

namespace {

// The first `most` characters at most, shortened by one where they would end between the two
// halves of a surrogate pair.
qsizetype wholeCharacters(const QString &text, qsizetype most)
{
    if (most <= 0)
        return 0;
    if (QChar::isHighSurrogate(text[most - 1].unicode()))
        return most - 1;
    return most;
}

} // namespace

QString shownInLine(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    return text.left(wholeCharacters(text, most - 1)) + u'\u2026';
}

QString shownInField(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    return text.left(wholeCharacters(text, most));
}

} // namespace text
