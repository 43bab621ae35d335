#include "text/NumberText.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace text {

namespace {

// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether the word at `from`, where a number's digits would begin, is how a conversion elsewhere
// writes NaN or an infinity: "nan", "inf" or "infinity", in any case.
bool nonFiniteWord(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QStringView word = text.mid(from, end - from);
    for (const char16_t *spelled : {u"nan", u"inf", u"infinity"}) {
        if (word.compare(QStringView(spelled), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether the digits end in an older program's mark of NaN or an infinity ("1.#INF", "-1.#IND00").
// Whatever follows the mark changes nothing, as text after a number never does.
bool nonFiniteMark(QStringView text, qsizetype from)
{
    const QStringView rest = text.mid(from);
    for (const char16_t *mark : {u"#inf", u"#ind", u"#qnan", u"#snan"}) {
        if (rest.startsWith(QStringView(mark), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The length of the exponent ("e5", "E-12") that begins at `from`; 0 where none does.
qsizetype exponentLength(QStringView text, qsizetype from)
{
    qsizetype i = from;
    if (i >= text.size() || (text[i] != u'e' && text[i] != u'E'))
        return 0;
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    return i > digits ? i - from : 0;
}

// Whether a number no double holds is past the largest one rather than below the smallest: its
// first significant digit stands before the point, the exponent counted.
bool pastTheTop(std::string_view number)
{
    constexpr long long kFar = 1'000'000'000'000;
    long long place = 0; // of the first significant digit: 0 the units, -1 the tenths
    bool point = false;
    bool significant = false;
    size_t k = 0;
    for (; k < number.size() && number[k] != 'e' && number[k] != 'E'; ++k) {
        const char c = number[k];
        if (c == '.') {
            point = true;
        } else if (!significant) {
            place -= point;
            significant = c != '0';
        } else if (!point) {
            ++place;
        }
    }
    long long exponent = 0;
    bool below = false;
    if (k < number.size()) {
        ++k;
        if (k < number.size() && (number[k] == '-' || number[k] == '+'))
            below = number[k++] == '-';
        for (; k < number.size(); ++k)
            exponent = std::min(kFar, exponent * 10 + (number[k] - '0'));
    }
    return place + (below ? -exponent : exponent) > 0;
}

// The number toNumber reads at the start of `text`; nothing when the text writes one that no double
// holds: past the double range, NaN or an infinity.
std::optional<double> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const qsizetype start = i;
    // The digits as a whole number, and how many stand after the point.
    std::uint64_t whole = 0;
    int digitCount = 0;
    int decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            if (++digitCount <= 19)
                whole = whole * 10 + (c.unicode() - u'0');
            decimals += point;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digitCount == 0)
        return i < n && !point && nonFiniteWord(text, i) ? std::nullopt : std::optional(0.0);
    if (i < n && text[i] == u'#' && nonFiniteMark(text, i))
        return std::nullopt;
    const qsizetype exponent = exponentLength(text, i);
    double value = 0.0;
    if (exponent == 0 && digitCount <= 15 && decimals < int(std::size(kPowersOfTen))) {
        // Both exact, so the one division rounds as reading the text does: most stored figures.
        value = double(whole) / kPowersOfTen[decimals];
    } else {
        std::string number; // short enough for the small-string buffer in nearly every case
        for (qsizetype k = start; k < i + exponent; ++k)
            number.push_back(char(text[k].unicode()));
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec == std::errc::result_out_of_range)
            return pastTheTop(number) ? std::nullopt : std::optional(0.0);
        if (ec != std::errc() || !std::isfinite(value))
            return 0.0;
    }
    // + 0.0 turns -0 into 0, so "-0" never comes back as a signed zero.
    return (negative ? -value : value) + 0.0;
}

} // namespace

double toNumber(QStringView text)
{
    return leadingNumber(text).value_or(0.0);
}

bool writesNoFiniteNumber(QStringView text)
{
    return !leadingNumber(text);
}

double toNumberWithoutCommas(QStringView text)
{
    if (!text.contains(u','))
        return toNumber(text);
    QString plain = text.toString();
    plain.remove(u',');
    return toNumber(plain);
}

double moneyToNumber(QStringView text)
{
    QString plain = text.toString();
    for (const QChar dropped : {u',', u'$', u' '})
        plain.remove(dropped);
    return toNumber(plain);
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The digits before the point: plain, or grouped in threes by commas ("1,234,567").
bool isWholePart(QStringView whole)
{
    if (!whole.contains(u','))
        return allDigits(whole);
    const QList<QStringView> groups = whole.split(u',');
    if (groups[0].isEmpty() || groups[0].size() > 3 || !allDigits(groups[0]))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> typedNumberText(QStringView typed, QChar decimalPoint)
{
    QStringView rest = typed.trimmed();
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    if (rest.startsWith(u'$'))
        rest = rest.mid(1).trimmed();
    QString number = rest.toString();
    if (decimalPoint == u',' && number.count(u',') == 1 && !number.contains(u'.'))
        number.replace(u',', u'.');

    const qsizetype point = number.indexOf(u'.');
    const QStringView whole = QStringView(number).left(point < 0 ? number.size() : point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(number).mid(point + 1);
    if (!isWholePart(whole) || !allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    QString plain = whole.toString();
    plain.remove(u',');
    if (point >= 0)
        plain += u'.' + fraction.toString();
    // A figure no double holds would read as 0: it is no number the program can take.
    if (!leadingNumber(plain))
        return std::nullopt;
    return negative ? u'-' + plain : plain;
}

std::optional<QString> typedNumberText(QStringView typed)
{
    const QString point = QLocale().decimalPoint();
    return typedNumberText(typed, point.size() == 1 ? point[0] : QChar(u'.'));
}

std::optional<double> typedNumber(QStringView typed)
{
    const std::optional<QString> plain = typedNumberText(typed);
    if (!plain)
        return std::nullopt;
    return toNumber(*plain);
}

qint64 toInteger(QStringView text)
{
    const double value = std::trunc(toNumber(text));
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

qint64 toWholeNumber(QStringView text)
{
    constexpr qint64 limit = qint64(1) << 53;
    return std::clamp(toInteger(text), -limit, limit);
}

bool sameWord(QStringView text, QStringView word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

namespace {

// |value| = 0.d1d2d3... x 10^point: `point` digits stand before the decimal point (it may be
// 0 or less for values below 0.1). Zero has no digits. Working on the decimal digits rather than
// on the binary value makes half-way cases and the "%" shift exact.
struct Decimal {
    std::string digits;
    qsizetype point = 0;
    bool negative = false;
};

Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    // The shortest text that reads back as the same double, as "d.ddde+xx".
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    if (ec != std::errc())
        return d;
    const char *p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits.push_back(*p);
    }
    int exponent = 0;
    if (p < end) {
        ++p;
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    d.point = d.digits.empty() ? 0 : exponent + 1;
    return d;
}

void roundTo(Decimal &d, qsizetype decimals)
{
    const qsizetype keep = d.point + decimals;
    if (keep >= qsizetype(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9')
            d.digits.pop_back();
        if (d.digits.empty()) {
            // 9.99 -> 10.0: one digit more before the point.
            d.digits = "1";
            d.point += 1;
            return;
        }
        ++d.digits.back();
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.point = 0;
}

struct Mask {
    bool sign = false;
    bool percent = false;
    bool grouped = false;
    qsizetype minIntegerDigits = 0;
    qsizetype decimals = 0;
    qsizetype minDecimals = 0;
};

Mask parseMask(QStringView mask)
{
    Mask m;
    qsizetype begin = 0;
    qsizetype end = mask.size();
    if (end > 0 && mask[0] == u'-') {
        m.sign = true;
        begin = 1;
    }
    if (end > begin && mask[end - 1] == u'%') {
        m.percent = true;
        --end;
    }
    bool fraction = false;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = mask[i];
        if (!fraction) {
            if (c == u'.')
                fraction = true;
            else if (c == u'0')
                ++m.minIntegerDigits;
            else if (c == u',')
                m.grouped = true;
        } else if (c == u'0' || c == u'#') {
            ++m.decimals;
            if (c == u'0')
                m.minDecimals = m.decimals;
        }
    }
    return m;
}

} // namespace

namespace {

// The most decimals the binary value may be rounded to.
constexpr int kFarDecimals = 8;

// The rounding done on the binary value, when that cannot differ from rounding the shortest text:
// the scaled value is far enough from a half that the text (within half a unit in the last place)
// and the product's own error cannot cross it. The rounded |value| x 10^decimals, a whole number
// below 10^15; empty when the decimal digits must decide.
std::optional<double> roundedFar(double value, int decimals)
{
    if (decimals > kFarDecimals)
        return std::nullopt;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < 1e15))
        return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= 1e-9 + scaled * 1e-14)
        return std::nullopt;
    return fraction > 0.5 ? whole + 1 : whole;
}

std::optional<double> roundFar(double value, int decimals)
{
    const std::optional<double> rounded = roundedFar(value, decimals);
    if (!rounded)
        return std::nullopt;
    if (*rounded == 0)
        return 0.0;
    // Both exact, so the quotient is the double nearest the decimal, as reading its text gives.
    const double result = *rounded / kPowersOfTen[decimals];
    return std::signbit(value) ? -result : result;
}

// `value` x 10^shift rounded to `decimals` as decimal digits: from the binary value where
// roundedFar may decide, which spares most figures the shortest text.
Decimal roundedDecimal(double value, qsizetype shift, qsizetype decimals)
{
    if (const std::optional<double> rounded = roundedFar(value, int(shift + decimals))) {
        Decimal d;
        d.negative = std::signbit(value);
        if (*rounded == 0)
            return d;
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::uint64_t(*rounded));
        d.point = (end - buffer) - decimals;
        const char *last = end;
        while (last[-1] == '0')
            --last;
        d.digits.assign(buffer, size_t(last - buffer));
        return d;
    }
    Decimal d = toDecimal(value);
    if (!d.digits.empty())
        d.point += shift;
    roundTo(d, decimals);
    return d;
}

} // namespace

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    decimals = std::max(decimals, 0);
    if (const std::optional<double> fast = roundFar(value, decimals))
        return *fast;
    Decimal d = toDecimal(value);
    roundTo(d, decimals);
    if (d.digits.empty())
        return 0.0;
    // digits x 10^(point - count) read back as the nearest double.
    const std::string text =
        (d.negative ? "-" : "") + d.digits + 'e' + std::to_string(d.point - qsizetype(d.digits.size()));
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

namespace {

using Figure = QVarLengthArray<char16_t, 64>;

// A finite value through the mask, at the end of `out`.
template <qsizetype Prealloc>
void appendFigure(QVarLengthArray<char16_t, Prealloc> &out, double value, QStringView mask)
{
    const Mask m = parseMask(mask);
    const Decimal d = roundedDecimal(value, m.percent ? 2 : 0, m.decimals);

    const auto digitAt = [&d](qsizetype i) {
        return char16_t(i >= 0 && i < qsizetype(d.digits.size()) ? d.digits[size_t(i)] : '0');
    };

    // The text is put together in place and made a string once: a figure is a few characters, and
    // growing a string character by character costs more than finding the digits.
    const qsizetype integerDigits = std::max(d.point, m.minIntegerDigits);
    qsizetype fractionDigits = m.decimals;
    while (fractionDigits > m.minDecimals && digitAt(d.point + fractionDigits - 1) == u'0')
        --fractionDigits;
    // A negative value keeps its sign under every mask: a text that lost it would read back as a
    // positive figure in every later step.
    if (d.negative && !d.digits.empty())
        out.append(u'-');
    // Only a zero can come out without digits; an empty text would read as "no value".
    if (integerDigits <= 0 && fractionDigits == 0)
        out.append(u'0');
    for (qsizetype i = 0; i < integerDigits; ++i) {
        if (m.grouped && i > 0 && (integerDigits - i) % 3 == 0)
            out.append(u',');
        // Zeros the mask asks for stand before the value's own digits.
        const qsizetype padding = integerDigits - std::max<qsizetype>(d.point, 0);
        out.append(i < padding ? u'0' : digitAt(i - padding));
    }
    if (fractionDigits > 0) {
        out.append(u'.');
        for (qsizetype j = 0; j < fractionDigits; ++j)
            out.append(digitAt(d.point + j));
    }
    if (m.percent)
        out.append(u'%');
}

} // namespace

QString format(double value, QStringView mask)
{
    if (!std::isfinite(value))
        return {};
    Figure out;
    appendFigure(out, value, mask);
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

void appendFormat(TextBuffer &out, double value, QStringView mask)
{
    if (std::isfinite(value))
        appendFigure(out, value, mask);
}

} // namespace text
