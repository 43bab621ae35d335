#include "text/LineScan.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace text {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// The high bit of every byte of `word` that equals `byte`, and no other bit (no carries between
// bytes, so no false matches).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ (kOnes * byte);
    return ~(((x & kLow7) + kLow7) | x) & kHigh;
}

const char *skipByBytes(const char *at, const char *end, int count, char previous)
{
    for (; at < end; previous = *at++)
        if (*at == '\n' && previous == '\r' && --count == 0)
            return at + 1;
    return end;
}

const char *skipLinesByBytes(const char *at, const char *end, int count, char previous)
{
    for (; at < end; previous = *at++) {
        if ((*at == '\r' || (*at == '\n' && previous != '\r')) && --count == 0)
            return at + (*at == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1);
    }
    return end;
}

} // namespace

const char *skipCrLfLines(const char *at, const char *end, int count)
{
    if (count <= 0)
        return at;
    char previous = '\0'; // a CR before `at` ends no line within the text
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - at >= 8; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            // Each byte's predecessor in the same lane: a CR ending the last word pairs with an LF
            // starting this one.
            const std::uint64_t before = (word << 8) | static_cast<unsigned char>(previous);
            const std::uint64_t ends = bytesEqual(word, '\n') & bytesEqual(before, '\r');
            // One bit a byte: a multiply adds them up (no popcount instruction on the base x86-64).
            const int found = int(((ends >> 7) * kOnes) >> 56);
            if (found >= count)
                return skipByBytes(at, at + 8, count, previous);
            count -= found;
            previous = at[7];
        }
    }
    return skipByBytes(at, end, count, previous);
}

const char *skipLines(const char *at, const char *end, int count)
{
    if (count <= 0)
        return at;
    char previous = '\0';
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - at >= 8; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            // An LF ends a line unless a CR just before it, in this word or the last, already did.
            const std::uint64_t before = (word << 8) | static_cast<unsigned char>(previous);
            const std::uint64_t ends = bytesEqual(word, '\r') | (bytesEqual(word, '\n') & ~bytesEqual(before, '\r'));
            const int found = int(((ends >> 7) * kOnes) >> 56);
            if (found >= count)
                return skipLinesByBytes(at, end, count, previous);
            count -= found;
            previous = at[7];
        }
    }
    return skipLinesByBytes(at, end, count, previous);
}

} // namespace text
