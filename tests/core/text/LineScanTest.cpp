#include "text/LineScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// One byte at a time, as the walk must answer.
const char *referenceSkip(const char *at, const char *end, int count)
{
    if (count <= 0)
        return at;
    for (const char *p = at + 1; p < end; ++p)
        if (p[-1] == '\r' && *p == '\n' && --count == 0)
            return p + 1;
    return end;
}

// The same where CR+LF, a bare CR and a bare LF each end a line.
const char *referenceSkipAnyEnd(const char *at, const char *end, int count)
{
    if (count <= 0)
        return at;
    for (const char *p = at; p < end; ++p) {
        if (*p != '\r' && *p != '\n')
            continue;
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        if (--count == 0)
            return p + 1;
    }
    return end;
}

// skipCrLfLines counts only CR LF pairs (a bare LF or CR is part of its line); skipLines counts
// every kind of line end, a pair once.
TEST(LineScan, CountsItsLineEndsWhereverTheyFallInAWord)
{
    using Skip = const char *(*)(const char *, const char *, int);
    const Skip crLf = text::skipCrLfLines, every = text::skipLines;
    const struct {
        Skip skip;
        const char *text;
        int count;
        int expected; // offset of the answer
    } cases[] = {
        {crLf, "ab\r\ncd\r\nef", 1, 4},
        {crLf, "ab\r\ncd\r\nef", 2, 8},
        {crLf, "ab\r\ncd\r\nef", 3, 10}, // too few line ends: the end
        {crLf, "ab\ncd\rx\r\n", 1, 9},   // bare LF and CR are part of a line
        {crLf, "\r\r\n", 1, 3},
        {crLf, "1234567\r\nx", 1, 9},          // the pair straddles two words
        {crLf, "123456789abcdef\r\nx", 1, 17}, // ... two blocks of sixteen
        {crLf, "\r\n\r\n\r\n\r\n\r\n", 4, 8},
        {crLf, "abc", 0, 0},
        {crLf, "", 1, 0},
        {every, "ab\ncd\rx\r\ny", 1, 3},
        {every, "ab\ncd\rx\r\ny", 2, 6},
        {every, "ab\ncd\rx\r\ny", 3, 9},
        {every, "ab\ncd\rx\r\ny", 4, 10}, // too few line ends: the end
        {every, "1234567\r\nx", 1, 9},    // the pair straddles two words
        {every, "1234567\r\r\nx", 2, 10},
        {every, "123456789abcdef\r\nx\ny", 1, 17}, // ... two blocks of sixteen
        {every, "123456789abcdef\r\nx\ny", 2, 19},
        {every, "\n\n\r\r\n\r", 4, 5},
        {every, "abc", 0, 0},
        {every, "", 1, 0},
    };
    for (const auto &c : cases) {
        const std::string text = c.text;
        const char *begin = text.data();
        EXPECT_EQ(c.skip(begin, begin + text.size(), c.count) - begin, c.expected)
            << (c.skip == crLf ? "skipCrLfLines " : "skipLines ") << c.text << " " << c.count;
    }
}

TEST(LineScan, AgreesWithAByteWalkOnRandomTextsAtEveryAlignment)
{
    std::mt19937 random(7);
    const char alphabet[] = {'a', '\r', '\n', '\r', '\n', '.'};
    for (int round = 0; round < 400; ++round) {
        std::string text(size_t(random() % 70), ' ');
        for (char &c : text)
            c = alphabet[random() % sizeof alphabet];
        for (size_t offset = 0; offset < std::min<size_t>(text.size(), 9); ++offset) {
            const char *at = text.data() + offset;
            const char *end = text.data() + text.size();
            for (int count = 0; count < 12; ++count) {
                ASSERT_EQ(text::skipCrLfLines(at, end, count), referenceSkip(at, end, count))
                    << "round " << round << " offset " << offset << " count " << count;
                ASSERT_EQ(text::skipLines(at, end, count), referenceSkipAnyEnd(at, end, count))
                    << "any line end: round " << round << " offset " << offset << " count " << count;
            }
        }
    }
}

} // namespace
