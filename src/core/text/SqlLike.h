#pragma once

#include <QChar>
#include <QStringView>

namespace text {

// Whether `text` matches `pattern` as SQLite's LIKE decides it: "%" matches any run of characters,
// "_" exactly one (a character, not half of a surrogate pair), and letters match regardless of case
// for ASCII only ("é" and "É" differ). With an escape character, which must be neither "%" nor "_",
// the character after it matches only itself; an escape ending the pattern matches nothing. The
// text is never NULL here: "%" matches the empty text.
bool sqlLike(QStringView text, QStringView pattern, QChar escape = QChar());

} // namespace text
