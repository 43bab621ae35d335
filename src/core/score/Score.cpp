/*
 * Builds the text values of a fixed list of rows from a study's lines and a few section figures,
 * rates them against fixed edges and turns the sum of points into a letter grade. evaluate runs
 * the steps in order: values fills the texts, band parses each text back into a number and picks
 * its column and points, and grade reads the finished total. The row number alone ties values,
 * band and isCriterion together, so moving a criterion means changing all three. Nothing is kept
 * between calls.
 */
#include "score/Score.h"

#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"
#include "worksheet/YearAgoChange.h"

#include <optional>

namespace score {

namespace line = study::line;
using text::format;
using text::toNumber;

namespace {

// band parses the text this mask produces, so a value near an edge is judged as formatted, not at
// full precision.
constexpr char16_t kMask[] = u"-#.00";

// An empty line gives no value and a marker ("NMF") stays itself: neither is a figure of 0.
bool isFigure(const QString &text)
{
    return !worksheet::isEmptyLine(text) && !worksheet::isChangeMarker(text);
}

QString percentOfFraction(const QString &fraction)
{
    // A fraction of 0.125 becomes 12.5 before formatting; an empty line or a marker passes
    // through, so band can still recognise it as no figure.
    return isFigure(fraction) ? format(toNumber(fraction) * 100.0, kMask) : fraction.trimmed();
}

QString number(const QString &text)
{
    return isFigure(text) ? format(toNumber(text), kMask) : text.trimmed();
}

// The change against the year-ago figure, or its marker where the base or the figure now is no
// profit; empty where either is not given.
QString change(std::optional<double> now, std::optional<double> before)
{
    // This tests whether the figures are given, not their value: a given 0 goes on to
    // earningsChange.
    if (!now || !before)
        return {};
    const worksheet::YearAgoChange c = worksheet::earningsChange(*now, *before);
    return c.isPercent() ? format(c.percent, kMask) : c.marker().toString();
}

std::optional<double> given(const QString &line)
{
    if (worksheet::isEmptyLine(line))
        return std::nullopt;
    return toNumber(line);
}

Band points(int p)
{
    return {p + 2, p};
}

// Upper edges for 0 to 3 points (inclusive when the flag says so); above the last, 4 points.
Band rising(double v, const double (&edges)[4], const bool (&inclusive)[4])
{
    // The first edge that matches wins, so the edges must ascend. With edges 7, 10, 12, 15 and
    // only the last exclusive, 10 earns 1 point and 15 passes every edge for 4.
    for (int p = 0; p < 4; ++p) {
        if (inclusive[p] ? v <= edges[p] : v < edges[p])
            return points(p);
    }
    return points(4);
}

// Lower edges for 0 to 3 points, for the rules where a low value earns the most.
Band falling(double v, const double (&edges)[4], const bool (&inclusive)[4])
{
    // The mirror of rising: the edges must descend, or an earlier one would hide a later one.
    for (int p = 0; p < 4; ++p) {
        if (inclusive[p] ? v >= edges[p] : v > edges[p])
            return points(p);
    }
    return points(4);
}

// Trends earn 2 points at most, and the caller says which word earns them. An unknown or empty
// word gets no band.
Band trend(const QString &value, const char16_t *zero, const char16_t *two)
{
    if (text::sameWord(value, zero))
        return points(0);
    if (text::sameWord(value, u"FLAT"))
        return points(1);
    if (text::sameWord(value, two))
        return points(2);
    return {};
}

} // namespace

bool isCriterion(int row)
{
    // The gaps 0, 12, 13, 23, 24, 30 and 31 are the rows values leaves empty.
    return (row >= 1 && row <= 11) || (row >= 14 && row <= 22) || (row >= 25 && row <= 29) || (row >= 32 && row <= 34);
}

std::array<QString, kRows> values(const study::StudyLines &lines, const Sources &sources)
{
    std::array<QString, kRows> v;
    v[1] = lines[line::HistoricalSalesGrowth];
    v[2] = percentOfFraction(lines[line::EstimatedSalesGrowth]);
    v[3] = lines[line::HistoricalEPSGrowth];
    v[4] = percentOfFraction(lines[line::EstimatedEPSGrowth]);
    v[5] = lines[line::QuarterSalesChange];
    v[6] = lines[line::QuarterEPSChange];
    // The quarters run from oldest to latest, so the later four start at offset 4 and are passed
    // first, as the current figure.
    v[7] = change(worksheet::twelveMonthsEps(lines, line::QuarterEPS + 4),
                  worksheet::twelveMonthsEps(lines, line::QuarterEPS));
    v[8] = change(given(lines[line::QuarterPretaxProfit + 7]), given(lines[line::QuarterPretaxProfit + 3]));
    v[9] = percentOfFraction(lines[line::SustainableGrowth]);
    v[10] = percentOfFraction(lines[line::PreferredGrowthRate]);
    v[11] = percentOfFraction(lines[line::AnalystEPSGrowth]);
    v[14] = number(sources.section2Latest[0]);
    v[15] = number(sources.section2Latest[1]);
    v[16] = lines[line::SalesGrowthRSquared];
    v[17] = lines[line::EPSGrowthRSquared];
    v[18] = number(sources.section2Latest[2]);
    const double liabilities = toNumber(lines[line::PositionCurrent + 5]);
    // The divisor is checked before dividing, and the numerator separately, so that a missing one
    // leaves the cell empty. For example, 300 over 150 gives 2, which band rates at 2 points.
    if (liabilities != 0 && !worksheet::isEmptyLine(lines[line::PositionCurrent + 3]))
        v[19] = format(toNumber(lines[line::PositionCurrent + 3]) / liabilities, kMask);
    if (!worksheet::isEmptyLine(lines[line::InterestCoverage]))
        v[20] = format(text::toNumberWithoutCommas(lines[line::InterestCoverage]), kMask);
    v[21] = percentOfFraction(lines[line::CurrentYield]);
    v[22] = number(sources.latestPayout);
    v[25] = lines[line::UpDownRatio];
    v[26] = lines[line::ProjectedPERatio];
    v[27] = sources.PEGratio;
    v[28] = sources.RV;
    v[29] = number(lines[line::ProjectedAnnualReturn]);
    v[32] = sources.section2Trend[0];
    v[33] = sources.section2Trend[1];
    v[34] = sources.section2Trend[2];
    return v;
}

Band band(int row, const QString &value)
{
    // These markers must be caught before the isFigure check below, which would drop them. The
    // loss marker is the only value that lowers the total; in other rows a marker earns nothing.
    if (row == 6) {
        if (text::sameWord(value.trimmed(), u"NMF (P)"))
            return {1, 2};
        if (text::sameWord(value.trimmed(), u"NMF (L)"))
            return {1, -2};
    }
    // A row without a figure is neither good nor bad: it earns nothing. The trends are words.
    const bool trendRow = row >= 32 && row <= 34;
    if (!trendRow && !isFigure(value))
        return {};
    // The trend rows ignore this number and compare the text itself.
    const double v = toNumber(value);
    switch (row) {
    case 6:
        return rising(v, {7, 10, 12, 15}, {true, true, true, false});
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return rising(v, {7, 10, 12, 15}, {true, true, true, false});
    case 14:
    case 15:
    case 29:
        return rising(v, {10, 12, 15, 20}, {true, true, true, true});
    case 16:
    case 17:
        return rising(v, {0.8, 0.84, 0.89, 0.94}, {true, true, true, true});
    case 18: // 40 itself counts as above 40
        return falling(v, {40, 30, 21, 10}, {true, true, true, false});
    case 19:
    case 20:
        return rising(v, {1, 1.5, 2, 2.9}, {false, true, true, true});
    case 21:
        // A yield of 0 still marks the 0-point column, while a negative one marks none; both add
        // nothing to the total.
        if (v < 0)
            return {};
        return rising(v, {0, 1, 2, 2.9}, {true, true, true, true});
    case 22: // 65 is in "61 to 65", 50 up to 56 in "50 to 55"
        // Values between whole numbers fall to the better band: 60.5 earns 2 points and 55.5 earns
        // 3.
        return falling(v, {65, 61, 56, 50}, {false, true, true, true});
    case 25:
        return rising(v, {2, 2.5, 3, 4}, {false, false, false, false});
    // The lower the P/E, PEG and relative value, the better, but only while there is one: none,
    // "NMF" or one below zero (a loss) is not cheap and earns nothing.
    case 26:
        if (!worksheet::ratesAsRatio(value))
            return {};
        return falling(v, {30, 25, 20, 15}, {false, false, false, true});
    case 27:
        if (!worksheet::ratesAsRatio(value))
            return {};
        return falling(v, {1.3, 1.2, 1.1, 1.01}, {false, false, false, true});
    case 28:
        if (!worksheet::ratesAsRatio(value))
            return {};
        return falling(v, {120, 110, 100, 90}, {true, true, true, true});
    case 32:
    case 33:
        return trend(value, u"DOWN", u"UP");
    case 34:
        // The words are swapped because this row holds the debt trend, where a fall is the good
        // result.
        return trend(value, u"UP", u"DOWN");
    default:
        return {};
    }
}

Grade grade(int total)
{
    // Totals are plain points, not percentages: with every criterion at its best the sum is 44 +
    // 36 + 20 + 6 = 106. Each limit belongs to the better grade, so 60 is a D, and a negative
    // total is an F.
    if (total < 60)
        return {QStringLiteral("F"),
                QStringLiteral("This stock's score is an F. You should further investigate problem areas.")};
    if (total < 70)
        return {QStringLiteral("D"),
                QStringLiteral("This stock's score is a D. You should further investigate problem areas.")};
    if (total < 80)
        return {QStringLiteral("C"),
                QStringLiteral("This stock's score is a C. The company meets some of the Buy criteria.")};
    if (total < 90)
        return {QStringLiteral("B"),
                QStringLiteral("This stock's score is a B. The company meets many of the Buy criteria.")};
    return {QStringLiteral("A"),
            QStringLiteral("This stock's score is an A. The company meets most of the Buy criteria.")};
}

Result evaluate(const study::StudyLines &lines, const Sources &sources)
{
    Result result;
    result.values = values(lines, sources);
    // Headings and blank rows need no skipping, since their empty text yields the default band
    // with 0 points.
    for (int row = 0; row < kRows; ++row) {
        result.bands[size_t(row)] = band(row, result.values[size_t(row)]);
        result.total += result.bands[size_t(row)].points;
    }
    result.grade = grade(result.total);
    return result;
}

Rgb markColour(Rgb preference)
{
    // 0 stands for an unset preference, so it can't be chosen as a colour of its own.
    return preference == 0 ? kDefaultComparisonColor : preference;
}

} // namespace score
