/*
 * Matches a text against a LIKE pattern by moving two positions forward, one whole character at a
 * time. Literals and "_" are consumed in a loop; only a "%" makes matchFrom call itself, to try
 * the rest of the pattern at successive places in the text.
 */
#include "text/SqlLike.h"

namespace text {

namespace {

// The character at `at`, moving past it; a lone surrogate counts as a character of its own.
char32_t take(QStringView text, qsizetype &at)
{
    const char16_t unit = text[at++].unicode();
    if (QChar::isHighSurrogate(unit) && at < text.size() && text[at].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[at++].unicode());
    return unit;
}

char32_t foldAscii(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

bool matchFrom(QStringView text, qsizetype t, QStringView pattern, qsizetype p, char32_t escape)
{
    while (p < pattern.size()) {
        const char32_t c = take(pattern, p);
        if (c == U'%') {
            // A run of wildcards: each "_" takes one character, then any start of the rest will do.
            while (p < pattern.size()) {
                // Reads ahead on a copy, so that the first character after the run, perhaps the
                // escape, is still unread at p.
                qsizetype after = p;
                const char32_t next = take(pattern, after);
                if (next == U'_') {
                    if (t == text.size())
                        return false;
                    take(text, t);
                } else if (next != U'%') {
                    break;
                }
                p = after;
            }
            if (p == pattern.size())
                return true;
            // For "%ab" on "aab" the try at 0 fails on the second "a" and the one at 1 matches.
            for (;;) {
                if (matchFrom(text, t, pattern, p, escape))
                    return true;
                if (t == text.size())
                    return false;
                take(text, t);
            }
        }
        if (t == text.size())
            return false;
        if (c == U'_') {
            take(text, t);
            continue;
        }
        char32_t literal = c;
        // An escape of 0, the default QChar, turns escaping off.
        if (escape && c == escape) {
            if (p == pattern.size())
                return false;
            literal = take(pattern, p);
        }
        if (foldAscii(literal) != foldAscii(take(text, t)))
            return false;
    }
    // Text left over once the pattern is used up is no match.
    return t == text.size();
}

} // namespace

bool sqlLike(QStringView text, QStringView pattern, QChar escape)
{
    return matchFrom(text, 0, pattern, 0, escape.unicode());
}

} // namespace text
