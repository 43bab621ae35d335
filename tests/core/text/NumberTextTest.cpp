#include "text/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace text;
using namespace Qt::StringLiterals;

namespace {

struct FormatCase {
    double value;
    const char16_t *mask;
    const char16_t *expected;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const FormatCase kFormatCases[] = {
    // "#" drops insignificant digits, "0" always shows one.
    {0.5, u"-#.000", u".500"},
    {-1.25, u"-#.000", u"-1.250"},
    {12.3456, u"-#.000", u"12.346"},
    {0, u"-#.00", u".00"},
    {-0.05, u"-#.0", u"-.1"},
    {0.5, u"0.0", u"0.5"},
    {0.004, u"0.00", u"0.00"},
    {0.0625, u"0.000", u"0.063"},
    {5, u"0000", u"0005"},
    {2023, u"0000", u"2023"},
    {0, u"#", u"0"},
    {4.5, u"#", u"5"},
    // Half-way values round away from zero, judged on the decimal text.
    {1.005, u"-#.00", u"1.01"},
    {-1.005, u"-#.00", u"-1.01"},
    {2.5, u"-#", u"3"},
    {-2.5, u"-#", u"-3"},
    {9.995, u"-#.00", u"10.00"},
    {0.999, u"-#.00", u"1.00"},
    // A value that rounds to zero shows no minus sign; any other negative value shows it under
    // every mask, so the text never reads back as a positive figure.
    {-0.004, u"-#.00", u".00"},
    {-0.0, u"-#.00", u".00"},
    {-0.004, u"#.00", u".00"},
    {-2, u"#.00", u"-2.00"},
    {-0.5, u"#.00", u"-.50"},
    {-0.64, u"#.0", u"-.6"},
    {-20, u"0.00", u"-20.00"},
    {-1.5, u"0.0", u"-1.5"},
    {-1234.5, u"###,###", u"-1,235"},
    {-0.1, u"0.0%", u"-10.0%"},
    // Thousands grouping wherever the "," stands before the point.
    {1234567.891, u"-,#.00", u"1,234,567.89"},
    {-1234567.891, u"-,#.00", u"-1,234,567.89"},
    {0.5, u"-,#.00", u".50"},
    {1234.5, u"-#,.00", u"1,234.50"},
    {12345.67, u"-0,.0", u"12,345.7"},
    {-1234, u"-0,.0", u"-1,234.0"},
    {0, u"-0,.0", u"0.0"},
    {123.4, u"0,.0", u"123.4"},
    {1500, u"###,###", u"1,500"},
    {999, u"###,###", u"999"},
    {0, u"###,###", u"0"},
    // "%" multiplies by 100 exactly (0.0185 x 100 in binary is 1.8499...).
    {0.123, u"-#.0%", u"12.3%"},
    {0.0185, u"-#.0%", u"1.9%"},
    {-0.1, u"-0.0%", u"-10.0%"},
    {0.125, u"0.0%", u"12.5%"},
    {0, u"-#.0%", u".0%"},
    // Decimal places written with "#" are dropped when they are trailing zeros.
    {7, u"-#.0#", u"7.0"},
    {12.5, u"-#.0#", u"12.5"},
    {-3.25, u"-#.0#", u"-3.25"},
    {0.5, u"-#.0#", u".5"},
    {1.256, u"-#.0#", u"1.26"},
    {2, u"-#.##", u"2"},
    {1.5, u"-#.##", u"1.5"},
    {0, u"-#.##", u"0"},
    {-0.3, u"-#", u"0"},
    {0.125, u"-#.0000", u".1250"},
    {1e20, u"-#", u"100000000000000000000"},
    {1e-300, u"-#.00", u".00"},
    // Undefined arithmetic never shows as a number.
    {kNaN, u"-#.00", u""},
    {kInf, u"-#.00", u""},
    {-kInf, u"0.0%", u""},
};

} // namespace

TEST(NumberText, FormatsThroughMasks)
{
    for (const auto &c : kFormatCases) {
        const QString mask = QString::fromUtf16(c.mask);
        EXPECT_EQ(format(c.value, mask), QString::fromUtf16(c.expected)) << c.value << " with " << mask.toStdString();
        // Put after a text already made, as a cell of several figures is.
        TextBuffer cell;
        cell.append(u"High: ", 6);
        appendFormat(cell, c.value, mask);
        EXPECT_EQ(QStringView(cell.constData(), cell.size()).toString(), u"High: "_s + QString::fromUtf16(c.expected))
            << c.value << " with " << mask.toStdString();
    }
}

TEST(NumberText, RoundsHalfAwayFromZero)
{
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {1.005, 2, 1.01}, {-1.005, 2, -1.01}, {2.5, 0, 3},      {-2.5, 0, -3},     {1234.5678, 2, 1234.57},
        {0.0049, 2, 0},   {9.995, 2, 10},     {0.125, 2, 0.13}, {1e300, 2, 1e300}, {123.456, -1, 123},
        {-0.4, 0, 0},     {2.675, 2, 2.68},   {1e-320, 3, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfAway(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    EXPECT_TRUE(std::isnan(roundHalfAway(kNaN, 2)));
    EXPECT_EQ(roundHalfAway(-kInf, 2), -kInf);
}

// The masks and the drawing round through the same rule, so a formatted value reads back as the
// rounded one.
TEST(NumberText, FormatAgreesWithRounding)
{
    std::mt19937_64 random(537);
    std::uniform_real_distribution<double> wide(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        const double value = i < 10000 ? (i - 5000) / 2000.0 : wide(random);
        ASSERT_EQ(toNumber(format(value, u"-#.000")), roundHalfAway(value, 3)) << value;
        ASSERT_EQ(toNumberWithoutCommas(format(value, u"-,#.00")), roundHalfAway(value, 2)) << value;
    }
    // Half-way decimals and their binary neighbours, at every scale up to where digits run out.
    const QString masks[] = {u"-#"_s, u"-#.0"_s, u"-#.00"_s, u"-#.000"_s, u"-#.0000"_s};
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 40000; ++i) {
        const int decimals = i % 5;
        const double whole = std::floor(unit(random) * std::pow(10.0, double(i % 17)));
        const double half = (whole + 0.5) / std::pow(10.0, decimals);
        for (double value : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), -half}) {
            ASSERT_EQ(toNumber(format(value, masks[decimals])), roundHalfAway(value, decimals))
                << value << " to " << decimals;
        }
    }
}

TEST(NumberText, ReadsTheLeadingNumber)
{
    const struct {
        const char16_t *text;
        double expected;
    } cases[] = {
        {u"12.5%", 12.5},
        {u"99.9+", 99.9},
        {u"1,000", 1},
        {u"  4.10", 4.1},
        {u"\t7", 7},
        {u"abc", 0},
        {u"", 0},
        {u"NMF", 0},
        {u"-3.5x", -3.5},
        {u"+2", 2},
        {u".5", 0.5},
        {u"-.25", -0.25},
        {u"1.2.3", 1.2},
        {u"- 5", 0},
        {u"-", 0},
        {u".", 0},
        {u"1e5", 1e5},
        {u"7.", 7},
        {u"-0", 0},
        {u"3/31/2024", 3},
        // An exponent is read with its number, and a number past the double range as 0.
        {u"-2.5E-2", -0.025},
        {u"1e+3x", 1000},
        {u"3e", 3},
        {u"5each", 5},
        {u"1e999", 0},
        {u"-1e999", 0},
        {u"1e-999", 0},
        {u"0.001e309", 1e306},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toNumber(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
    EXPECT_FALSE(std::signbit(toNumber(u"-0")));
    // A number too long for a double reads as 0 rather than infinity.
    EXPECT_EQ(toNumber(QString(400, u'9')), 0);
}

// Short figures are read by a division of whole numbers, long ones by the library's reading: both
// give the double nearest the decimal, as strtod does.
TEST(NumberText, ReadsTheNearestDoubleAtEveryLength)
{
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        const int length = 1 + int(random() % 24);
        std::string digits;
        for (int k = 0; k < length; ++k)
            digits.push_back(char('0' + random() % 10));
        if (round % 4 != 0)
            digits.insert(random() % (digits.size() + 1), 1, '.');
        const double expected = std::strtod(digits.c_str(), nullptr);
        ASSERT_EQ(toNumber(QString::fromLatin1(digits)), expected) << digits;
        ASSERT_EQ(toNumber(QString::fromLatin1('-' + digits)), expected == 0 ? 0 : -expected) << digits;
    }
}

TEST(NumberText, ReadsNoNumberFromNonFiniteTexts)
{
    // The spellings a double conversion elsewhere would take as NaN or infinity, and those of an
    // older program, which would read as their first digit.
    for (const char16_t *text : {u"nan", u"NaN", u"-nan", u"inf", u"-inf", u"+INF", u"Infinity", u" nan(ind)",
                                 u"1.#INF", u"-1.#IND00", u"1.#QNAN"}) {
        EXPECT_EQ(toNumber(text), 0) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(toInteger(text), 0) << QString::fromUtf16(text).toStdString();
    }
}

TEST(NumberText, TellsATextThatWritesNoFiniteNumber)
{
    const QString pastTheRange = u'1' + QString(401, u'0');
    const struct {
        QString text;
        bool noFiniteNumber;
    } cases[] = {
        {u"inf"_s, true},        {u"-Infinity"_s, true},  {u" nan"_s, true},   {u"1e999"_s, true},
        {u"-1E+400"_s, true},    {pastTheRange, true},    {u"1.#INF"_s, true}, {u"12.5"_s, false},
        {u"1e5"_s, false},       {u"1e-999"_s, false},    {u""_s, false},      {u"NA"_s, false},
        {u"NMF (P)"_s, false},   {u"99.9+"_s, false},     {u"1,234"_s, false}, {u"information"_s, false},
        {u"nanometre"_s, false}, {u"3/31/2024"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(writesNoFiniteNumber(c.text), c.noFiniteNumber) << c.text.toStdString();
}

TEST(NumberText, ReadsWithoutThousandsSeparators)
{
    EXPECT_EQ(toNumberWithoutCommas(u"12,345.7"), 12345.7);
    EXPECT_EQ(toNumberWithoutCommas(u"-1,234,567.89"), -1234567.89);
    EXPECT_EQ(toNumberWithoutCommas(u"n/a"), 0);
}

TEST(NumberText, ReadsMoneyWithoutItsSignsAndBlanks)
{
    const struct {
        const char16_t *money;
        double value;
    } cases[] = {
        {u"$1,234.50", 1234.5},
        {u" $ 1 234 567.25 ", 1234567.25}, // blanks inside the figure go too
        {u"-$12.75", -12.75},
        {u"- $ 3", -3},
        {u"12.5$", 12.5},
        {u"$", 0},
        {u"", 0},
        {u"USD 40", 0}, // no number left at its start
        {u"(12.00)", 0},
        {u"7.5 million", 7.5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(moneyToNumber(c.money), c.value) << QString::fromUtf16(c.money).toStdString();
}

TEST(NumberText, ReadsTypedNumbersByTheirSeparators)
{
    const QChar point(u'.');
    const QChar comma(u',');
    const struct {
        const char16_t *typed;
        QChar decimalPoint;
        const char16_t *plain; // nullptr: refused
    } cases[] = {
        // Commas group thousands in threes, or the text is no number.
        {u"1,234", point, u"1234"},
        {u"1,234,567.5", point, u"1234567.5"},
        {u"-$1,000", point, u"-1000"},
        {u"$ 215.4", point, u"215.4"},
        {u" 12 ", point, u"12"},
        {u".5", point, u".5"},
        {u"7.", point, u"7."},
        {u"12,5", point, nullptr},
        {u"1,23,456", point, nullptr},
        {u"1234,567", point, nullptr},
        {u",500", point, nullptr},
        {u"1,234.5,6", point, nullptr},
        {u"1.234,5", point, nullptr},
        {u"1,,234", point, nullptr},
        {u"NA", point, nullptr},
        {u"12x", point, nullptr},
        {u"1.2.3", point, nullptr},
        {u"--5", point, nullptr},
        {u"$", point, nullptr},
        {u"", point, nullptr},
        // Where the locale writes a decimal comma, a lone comma is the point.
        {u"12,5", comma, u"12.5"},
        {u"-0,25", comma, u"-0.25"},
        {u"1,234", comma, u"1.234"},
        {u"1,234,567.5", comma, u"1234567.5"},
        {u"1,234.5", comma, u"1234.5"},
        {u"12.5", comma, u"12.5"},
        {u"12,5,0", comma, nullptr},
        {u",", comma, nullptr},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const std::optional<QString> plain = typedNumberText(typed, c.decimalPoint);
        if (c.plain)
            EXPECT_EQ(plain, QString::fromUtf16(c.plain))
                << typed.toStdString() << " with " << char(c.decimalPoint.unicode());
        else
            EXPECT_EQ(plain, std::nullopt) << typed.toStdString() << " with " << char(c.decimalPoint.unicode());
    }

    // Digits past the largest double are no number, however written; digits below the smallest
    // step are one, read as 0.
    const QString largest = u"17976931348623157"_s + QString(292, u'0');
    const QString past = u"17976931348623159"_s + QString(292, u'0');
    const QString tiny = u"0."_s + QString(400, u'0') + u'1';
    const struct {
        QString typed;
        std::optional<double> value; // nothing: refused
    } lengths[] = {
        {u"1"_s + QString(401, u'0'), std::nullopt},
        {u"-$1"_s + QString(401, u'0') + u".5"_s, std::nullopt},
        {u"1"_s + QString(402, u'0').replace(u"000"_s, u",000"_s), std::nullopt},
        {past, std::nullopt},
        {largest, std::numeric_limits<double>::max()},
        {u"-"_s + largest, -std::numeric_limits<double>::max()},
        {tiny, 0.0},
    };
    for (const auto &c : lengths) {
        EXPECT_EQ(typedNumber(c.typed), c.value) << c.typed.left(24).toStdString() << " of " << c.typed.size();
        EXPECT_EQ(typedNumberText(c.typed, u'.').has_value(), c.value.has_value()) << c.typed.left(24).toStdString();
    }
    EXPECT_EQ(toNumber(past), 0) << "a stored figure past the range still reads as 0";
}

TEST(NumberText, TypedNumbersFollowTheLocalesDecimalMark)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<double> german = typedNumber(u"12,5");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::optional<double> english = typedNumber(u"12,5");
    const std::optional<double> thousands = typedNumber(u"1,234");
    QLocale::setDefault(before);
    EXPECT_EQ(german, 12.5);
    EXPECT_EQ(english, std::nullopt);
    EXPECT_EQ(thousands, 1234.0);
}

TEST(NumberText, ReadsWholeNumbersTruncated)
{
    EXPECT_EQ(toInteger(u"2023.9"), 2023);
    EXPECT_EQ(toInteger(u"-3.7"), -3);
    EXPECT_EQ(toInteger(u"12/31/2023"), 12);
    EXPECT_EQ(toInteger(QString(30, u'9')), std::numeric_limits<qint64>::max());
    EXPECT_EQ(toInteger(u"-"_s + QString(30, u'9')), std::numeric_limits<qint64>::min());
    // Years and months stay where counting on from them cannot overflow.
    EXPECT_EQ(toWholeNumber(u"2023.9"), 2023);
    EXPECT_EQ(toWholeNumber(QString(30, u'9')), qint64(1) << 53);
    EXPECT_EQ(toWholeNumber(u"-"_s + QString(30, u'9')), -(qint64(1) << 53));
}

TEST(NumberText, ComparesWholeWordsIgnoringCase)
{
    EXPECT_TRUE(sameWord(u"na", u"NA"));
    EXPECT_TRUE(sameWord(u"helptags", u"Helptags"));
    EXPECT_TRUE(sameWord(u"", u""));
    EXPECT_FALSE(sameWord(u"NA ", u"NA"));
    EXPECT_FALSE(sameWord(u"NMF (P)", u"NMF"));
}
