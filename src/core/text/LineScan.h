#pragma once

namespace text {

// Where the text from `at` stands after `count` line ends, a line end being CR+LF only (a bare CR
// or LF is part of its line); `end` when the text has fewer. A study's line is a few bytes long,
// so a library of thousands of studies is walked a word at a time rather than a call a line.
const char *skipCrLfLines(const char *at, const char *end, int count);
// The same where a line ends at CR+LF, a bare CR or a bare LF, as a study read as text splits; an
// LF at `at` ends a line of its own.
const char *skipLines(const char *at, const char *end, int count);

} // namespace text
