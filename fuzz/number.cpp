// Reading numbers from text: any text reads as a finite number, decided by its start alone.
#include "text/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void read(const QString &text)
{
    const double value = text::toNumber(text);
    check(std::isfinite(value));
    // Text after the number, and blanks before it, change nothing.
    check(text::toNumber(text + u'x') == value);
    check(text::toNumber(u' ' + text) == value);
    check(std::isfinite(text::toNumberWithoutCommas(text)));

    const qint64 whole = text::toInteger(text);
    if (std::fabs(value) < 9e18)
        check(whole == qint64(std::trunc(value)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    read(QString::fromUtf8(bytes, qsizetype(size)));
    read(QString::fromLatin1(bytes, qsizetype(size)));
    return 0;
}
