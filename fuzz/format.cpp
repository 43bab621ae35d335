// Number masks: input = 8 bytes of a double, a byte choosing one of the program's masks (or, past
// the list, the rest of the input as the mask). The text holds only mask characters, never
// "nan" or "inf", and reads back as the value rounded by the shared rounding rule, sign and all.
#include "text/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct KnownMask {
    const char16_t *mask;
    int decimals;
};

constexpr KnownMask kMasks[] = {
    {u"-#.00", 2},  {u"-#.0", 1},    {u"#.00", 2},  {u"#.0", 1},   {u"-#.000", 3}, {u"#.000", 3}, {u"-#.0000", 4},
    {u"0.0", 1},    {u"0.00", 2},    {u"0.000", 3}, {u"-0.00", 2}, {u"-0,.0", 1},  {u"0,.0", 1},  {u"-,#.00", 2},
    {u"-#,.00", 2}, {u"###,###", 0}, {u"-#", 0},    {u"#", 0},     {u"0", 0},      {u"0000", 0},  {u"-#.0#", 2},
    {u"-#.##", 2},  {u"-#.0%", 1},   {u"-0.0%", 1}, {u"0.0%", 1},
};
constexpr size_t kMaskCount = sizeof kMasks / sizeof kMasks[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const size_t choice = data[8];

    if (choice >= kMaskCount) {
        const QString mask = QString::fromLatin1(reinterpret_cast<const char *>(data) + 9, qsizetype(size - 9));
        const QString text = text::format(value, mask);
        for (const QChar c : text)
            check(QStringView(u"-0123456789.,%").contains(c));
        check(std::isfinite(value) || text.isEmpty());
        return 0;
    }

    const KnownMask &known = kMasks[choice];
    const QStringView mask(known.mask);
    const QString text = text::format(value, mask);
    if (!std::isfinite(value)) {
        check(text.isEmpty());
        return 0;
    }
    for (const QChar c : text)
        check(QStringView(u"-0123456789.,%").contains(c));
    if (mask.endsWith(u'%')) {
        check(text.endsWith(u'%'));
        return 0;
    }
    const double expected = text::roundHalfAway(value, known.decimals);
    check(text::toNumberWithoutCommas(text) == expected);
    check(text::roundHalfAway(expected, known.decimals) == expected);
    return 0;
}
