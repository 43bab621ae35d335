#include "text/LineScan.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
    // Sixteen bytes at a time, every x86-64 has the instructions: a library's start reads a few
    // hundred lines of each of its studies, and this walk was a third of the reading.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), ones = _mm_set1_epi8(1);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        // Each byte's predecessor's CR moved into its lane, the last block's into the first.
        const __m128i crBefore =
            _mm_or_si128(_mm_slli_si128(_mm_cmpeq_epi8(bytes, cr), 1), _mm_cvtsi32_si128(previous == '\r' ? 0xFF : 0));
        const __m128i ends = _mm_and_si128(_mm_cmpeq_epi8(bytes, lf), crBefore);
        // The ends counted as bytes of one, summed in each half.
        const __m128i sums = _mm_sad_epu8(_mm_and_si128(ends, ones), _mm_setzero_si128());
        const int found = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
        if (found >= count)
            return skipByBytes(at, at + 16, count, previous);
        count -= found;
        previous = at[15];
    }
#endif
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
#if defined(__SSE2__)
    // Sixteen bytes at a time as above: a review reads a few hundred lines of every study.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), ones = _mm_set1_epi8(1);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i crs = _mm_cmpeq_epi8(bytes, cr);
        const __m128i crBefore = _mm_or_si128(_mm_slli_si128(crs, 1), _mm_cvtsi32_si128(previous == '\r' ? 0xFF : 0));
        // Every CR, and every LF that no CR just before it has already counted.
        const __m128i ends = _mm_or_si128(crs, _mm_andnot_si128(crBefore, _mm_cmpeq_epi8(bytes, lf)));
        const __m128i sums = _mm_sad_epu8(_mm_and_si128(ends, ones), _mm_setzero_si128());
        const int found = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
        if (found >= count)
            return skipLinesByBytes(at, end, count, previous);
        count -= found;
        previous = at[15];
    }
#endif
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
