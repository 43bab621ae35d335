/*
 * Holds the rules the worksheet sections share for reading and showing numbers: which text is a
 * price, which years count, how a value is rounded for display and when a result is empty or
 * "NMF". Texts are parsed by text::toNumber, and aboveZero() is the one test behind hasPrice(),
 * priceOf() and ratesAsRatio(), so these agree on what they accept. Missing input is mostly passed
 * on as an empty optional or text, which keeps it apart from a real 0.
 */
#include "worksheet/WorksheetBasics.h"

#include "text/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace worksheet {

// Searches back from year 10. The 0 returned when every year is left out is still a valid index:
// section 5 finds an EPS of 0 there and so projects nothing.
int latestYearInUse(const YearFlags &leftOut)
{
    for (int year = 10; year >= 1; --year) {
        if (!leftOut[size_t(year)])
            return year;
    }
    return 0;
}

YearFlags storedYearFlags(const study::StudyLines &lines)
{
    YearFlags leftOut{};
    // The ten flags lie on consecutive lines, year 1 first; element 0 has no line and stays false.
    for (int year = 1; year <= 10; ++year)
        leftOut[size_t(year)] = text::sameWord(lines[study::line::YearExcludedFlag + year - 1], u"1");
    return leftOut;
}

QString plainText(double value)
{
    if (!std::isfinite(value))
        return {};
    // + 0.0 so that -0 is written "0".
    return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
}

namespace {

// Whether the plain text of a positive value ends in "5": its shortest digits end in 5 and no
// zeros of the whole part follow them.
bool plainTextEndsInFive(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return plainText(value).endsWith(u'5');
    const char *begin = buffer;
    const char *e = std::find(begin, static_cast<const char *>(end), 'e');
    int exponent = 0;
    // std::from_chars rejects a leading plus sign, so it is stepped over, while a minus is left
    // for it to read.
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    const long digits = std::count_if(begin, e, [](char c) { return c != '.'; });
    // 12.5 is written 1.25e+01: three digits and exponent 1, so the plain text ends in 5. 50 is
    // 5e+01: one digit and exponent 1, so a zero follows the 5 and the answer is no.
    return e[-1] == '5' && exponent < digits;
}

bool aboveZero(QStringView text)
{
    const double value = text::toNumber(text);
    // Infinity is refused as well, so a text that passes can serve as a divisor.
    return value > 0 && std::isfinite(value);
}

} // namespace

// 12.5 becomes 12.51, while 12.4, 50 and negative values come back unchanged.
double nudged(double value)
{
    if (value > 0 && std::isfinite(value) && plainTextEndsInFive(value))
        return value + 0.01;
    return value;
}

double shown(double value, int decimals)
{
    // A value that is not finite becomes 0, so sums of shown terms stay finite and tests for a
    // positive price fail.
    return std::isfinite(value) ? text::roundHalfAway(value, decimals) : 0.0;
}

double shownWithoutSign(double value, int decimals)
{
    // Whatever the formatter's rule for a mask without "-", asked once.
    static const bool dropsSign = text::format(-1, u"#") == u"1";
    const double rounded = shown(value, decimals);
    // Keeps the number in step with its label: if the formatter prints -1 as "1", -2.34 at one
    // decimal becomes 2.3, otherwise -2.3.
    return dropsSign ? std::fabs(rounded) : rounded;
}

Entry entry(QStringView text)
{
    return {text::toNumber(text), !text.isEmpty()};
}

bool Entry::givesPrice() const
{
    return given && value > 0 && std::isfinite(value);
}

void GivenFigures::add(double value)
{
    // The first value added becomes both least and greatest, because value_or() falls back to it.
    least = std::min(least.value_or(value), value);
    greatest = std::max(greatest.value_or(value), value);
}

GivenFigures givenPrices(const study::StudyLines &lines, int first, int count)
{
    GivenFigures figures;
    for (int n = first; n < first + count; ++n) {
        if (const std::optional<double> price = priceOf(lines[n]))
            figures.add(*price);
    }
    return figures;
}

std::optional<double> twelveMonthsEps(const std::array<QStringView, 4> &quarters)
{
    double total = 0;
    for (const QStringView quarter : quarters) {
        // One blank quarter voids the whole sum, so a partial year is not taken for twelve months;
        // a quarter of "0" still counts.
        if (isEmptyLine(quarter))
            return std::nullopt;
        total += text::toNumber(quarter);
    }
    return total;
}

std::optional<double> twelveMonthsEps(const study::StudyLines &lines, int first)
{
    return twelveMonthsEps({lines[first], lines[first + 1], lines[first + 2], lines[first + 3]});
}

Figure Figure::number(double value)
{
    return std::isfinite(value) ? Figure{Number, value} : Figure{};
}

QString figureText(const Figure &figure, QStringView mask)
{
    switch (figure.kind) {
    case Figure::None:
        return {};
    case Figure::Nmf:
        return kNmf;
    case Figure::Number:
        break;
    }
    return text::format(figure.value, mask);
}

bool hasPrice(QStringView price)
{
    return aboveZero(price);
}

std::optional<double> priceOf(QStringView text)
{
    if (!aboveZero(text))
        return std::nullopt;
    return text::toNumber(text);
}

bool isEmptyLine(QStringView text)
{
    // A text of spaces alone counts as empty too.
    return text.trimmed().isEmpty();
}

bool ratesAsRatio(QStringView text)
{
    return aboveZero(text);
}

QString formatOrNmf(double value, QStringView mask)
{
    // section5Figures() marks a ratio it cannot form with NaN, and this is where that turns into
    // "NMF".
    if (!std::isfinite(value))
        return kNmf;
    return text::format(value, mask);
}

} // namespace worksheet
