#include "score/Score.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <utility>

using namespace score;
namespace line = study::line;

TEST(Score, EachRuleBandsItsEdgesAsTheTableSays)
{
    struct Case {
        int row;
        const char *value;
        int points;
    };
    const Case cases[] = {
        // growth
        {1, "7", 0},
        {1, "7.01", 1},
        {1, "10", 1},
        {1, "12", 2},
        {1, "14.99", 3},
        {1, "15", 4},
        {1, "-3", 0},
        // margins and returns
        {14, "10", 0},
        {14, "12", 1},
        {15, "15", 2},
        {29, "20", 3},
        {29, "20.01", 4},
        // R squared
        {16, "0.8", 0},
        {16, "0.84", 1},
        {17, "0.89", 2},
        {17, "0.94", 3},
        {17, "0.95", 4},
        // debt to equity, lower is better; 40 counts as above 40
        {18, "41", 0},
        {18, "40", 0},
        {18, "30", 1},
        {18, "21", 2},
        {18, "10.5", 3},
        {18, "10", 4},
        {18, ".00", 4},
        // current ratio and interest coverage
        {19, "0.99", 0},
        {19, "1", 1},
        {19, "1.5", 1},
        {19, "2", 2},
        {19, "2.9", 3},
        {20, "2.95", 4},
        // dividend yield: only 0 earns nothing
        {21, "0", 0},
        {21, "0.5", 1},
        {21, "2.95", 4},
        // payout, lower is better; 65, 50 and 55.5 go to the labelled bands
        {22, "66", 0},
        {22, "65", 1},
        {22, "61", 1},
        {22, "60", 2},
        {22, "55.5", 3},
        {22, "50", 3},
        {22, "49", 4},
        {22, ".0", 4},
        // price
        {25, "1.99", 0},
        {25, "2", 1},
        {25, "2.5", 2},
        {25, "3", 3},
        {25, "4", 4},
        {25, "99.9+", 4},
        {26, "31", 0},
        {26, "30", 1},
        {26, "25", 2},
        {26, "20", 3},
        {26, "15", 3},
        {26, "14", 4},
        {27, "1.31", 0},
        {27, "1.3", 1},
        {27, "1.2", 2},
        {27, "1.1", 3},
        {27, "1.01", 3},
        {27, "1", 4},
        {28, "120", 0},
        {28, "110", 1},
        {28, "100", 2},
        {28, "90", 3},
        {28, "89", 4},
        // management trends
        {32, "DOWN", 0},
        {32, "FLAT", 1},
        {33, "UP", 2},
        {34, "UP", 0},
        {34, "DOWN", 2},
    };
    for (const Case &c : cases) {
        const Band b = band(c.row, QString::fromUtf8(c.value));
        EXPECT_EQ(b.points, c.points) << "row " << c.row << " value " << c.value;
        EXPECT_EQ(b.column, c.points + 2) << "row " << c.row << " value " << c.value;
    }
}

TEST(Score, ValuesOutsideEveryBandEarnNothing)
{
    EXPECT_EQ(band(21, QStringLiteral("-0.5")), Band{});
    EXPECT_EQ(band(32, QString()), Band{});
    EXPECT_EQ(band(34, QStringLiteral("SIDEWAYS")), Band{});
    EXPECT_EQ(band(0, QStringLiteral("20")), Band{});
    EXPECT_EQ(band(12, QStringLiteral("20")), Band{});
}

// Rows 26 to 28 reward a low P/E, PEG and relative value: one that is not there, has no meaning
// or comes from a loss is not low, and ticks no band.
TEST(Score, APriceRatioWithoutAFigureOrBelowZeroEarnsNothing)
{
    for (const int row : {26, 27, 28}) {
        for (const char *value : {"", " ", "NMF", "nmf", "-111.8", "-11.18", "-564.7", "-0.01", "0", ".00"})
            EXPECT_EQ(band(row, QString::fromUtf8(value)), Band{}) << "row " << row << " value \"" << value << '"';
    }
    EXPECT_EQ(band(26, QStringLiteral("0.1")), (Band{6, 4}));

    // A study with a loss ahead: its ratios are shown as they are and add nothing.
    study::StudyLines lines;
    lines[line::ProjectedPERatio] = "-111.8";
    const Result loss = evaluate(lines, {{}, {}, "", "-11.18", "-564.7"});
    lines[line::ProjectedPERatio].clear();
    const Result none = evaluate(lines, {});
    EXPECT_EQ(loss.values[26], "-111.8");
    EXPECT_EQ(loss.values[27], "-11.18");
    EXPECT_EQ(loss.values[28], "-564.7");
    for (const int row : {26, 27, 28}) {
        EXPECT_EQ(loss.bands[size_t(row)], Band{}) << row;
        EXPECT_EQ(none.bands[size_t(row)], Band{}) << row;
    }
    EXPECT_EQ(loss.total, none.total);
}

// A row without a figure (nothing given, "NMF", a change without meaning) is neither good nor
// bad: no band, no mark, no points. Only the quarterly EPS's own markers score.
TEST(Score, AValueWithoutAFigureEarnsNothing)
{
    const char *none[] = {"", " ", "NMF", "nmf", "NMF (P)", "NMF (L)"};
    for (int row = 1; row <= 29; ++row) {
        if (!isCriterion(row))
            continue;
        for (const char *value : none) {
            const QString text = QString::fromUtf8(value);
            if (row == 6 && text.startsWith(u"NMF ("))
                continue;
            EXPECT_EQ(band(row, text), Band{}) << "row " << row << " value \"" << value << '"';
        }
    }
}

// A study with only its latest year (no quarters, estimates, debt, dividend or price) shows no
// figure it does not have and earns nothing for it.
TEST(Score, ValuesOfLinesNotGivenAreEmpty)
{
    study::StudyLines lines;
    const Result r = evaluate(lines, {{"", "", ""}, {"", "", ""}, "", "", ""});
    for (int row = 1; row <= 29; ++row) {
        EXPECT_EQ(r.values[size_t(row)], "") << row;
        EXPECT_EQ(r.bands[size_t(row)], Band{}) << row;
    }
    EXPECT_EQ(r.total, 0);

    // Markers from the worksheet stay what they are and earn nothing.
    lines[line::ProjectedAnnualReturn] = "NMF";
    const Result nmf = evaluate(lines, {{"NMF", "NMF", "NMF"}, {"", "", ""}, "NMF", "", ""});
    for (int row : {14, 15, 18, 22, 29}) {
        EXPECT_EQ(nmf.values[size_t(row)], "NMF") << row;
        EXPECT_EQ(nmf.bands[size_t(row)], Band{}) << row;
    }

    // A 0 that was typed is a figure and is scored.
    lines[line::CurrentYield] = "0";
    lines[line::EstimatedEPSGrowth] = "0";
    const Result zero = evaluate(lines, {{".0", ".0", ".0"}, {"", "", ""}, ".0", "", ""});
    EXPECT_EQ(zero.values[21], ".00");
    EXPECT_EQ(zero.bands[21], (Band{2, 0}));
    EXPECT_EQ(zero.values[4], ".00");
    EXPECT_EQ(zero.bands[4], (Band{2, 0}));
    EXPECT_EQ(zero.bands[18], (Band{6, 4}));
    EXPECT_EQ(zero.bands[22], (Band{6, 4}));
}

// The twelve months' EPS and the latest quarter's pretax profit change as the study's own latest
// quarter does: only between two figures above 0; from a loss or 0 the marker, which earns nothing.
TEST(Score, AQuarterlyChangeFromALossIsItsMarker)
{
    const struct {
        const char *what;
        const char *before, *now;
        const char *change;
    } cases[] = {
        {"profits", "0.25", "0.30", "20.00"},
        {"a fall", "0.30", "0.15", "-50.00"},
        {"a loss to a profit", "-0.25", "0.10", "NMF (P)"},
        {"a deepening loss", "-0.25", "-0.625", "NMF"},
        {"a narrowing loss", "-0.25", "-0.05", "NMF"},
        {"a profit to a loss", "0.25", "-0.10", "NMF (L)"},
        {"from 0", "0", "0.25", "NMF"},
        {"to 0", "0.25", "0", "NMF"},
    };
    for (const auto &c : cases) {
        study::StudyLines lines;
        for (int q = 0; q < 4; ++q) {
            lines[line::QuarterEPS + q] = c.before;
            lines[line::QuarterEPS + 4 + q] = c.now;
        }
        lines[line::QuarterPretaxProfit + 3] = c.before;
        lines[line::QuarterPretaxProfit + 7] = c.now;
        const Result r = evaluate(lines, {});
        EXPECT_EQ(r.values[7], c.change) << c.what;
        EXPECT_EQ(r.values[8], c.change) << c.what;
        if (QString::fromLatin1(c.change).startsWith(u"NMF")) {
            EXPECT_EQ(r.bands[7], Band{}) << c.what;
            EXPECT_EQ(r.bands[8], Band{}) << c.what;
        }
    }

    // Without the year-ago quarter or the latest one there is no change.
    for (const auto &[before, now] : {std::pair{"", "15.0"}, std::pair{"-20.0", ""}}) {
        study::StudyLines lines;
        lines[line::QuarterPretaxProfit + 3] = before;
        lines[line::QuarterPretaxProfit + 7] = now;
        EXPECT_EQ(values(lines, {})[8], "") << before << " " << now;
    }
}

TEST(Score, QuarterlyEpsMarkersMarkTheValueCell)
{
    EXPECT_EQ(band(6, QStringLiteral("NMF (P)")), (Band{1, 2}));
    EXPECT_EQ(band(6, QStringLiteral("NMF (L)")), (Band{1, -2}));
    EXPECT_EQ(band(6, QStringLiteral("NMF")), Band{});
    EXPECT_EQ(band(6, QStringLiteral("16")), (Band{6, 4}));
}

TEST(Score, TotalsGiveTheirGrades)
{
    const std::pair<int, const char *> cases[] = {{59, "F"}, {60, "D"}, {69, "D"}, {70, "C"}, {79, "C"},
                                                  {80, "B"}, {89, "B"}, {90, "A"}, {-2, "F"}};
    for (const auto &[total, letter] : cases)
        EXPECT_EQ(grade(total).letter, letter) << total;
    EXPECT_EQ(grade(95).advice, "This stock's score is an A. The company meets most of the Buy criteria.");
    EXPECT_EQ(grade(75).advice, "This stock's score is a C. The company meets some of the Buy criteria.");
}

TEST(Score, ValuesComeFromTheStudyAndTheWorksheet)
{
    study::StudyLines lines;
    lines[line::EstimatedEPSGrowth] = "0.1250";
    lines[line::EstimatedSalesGrowth] = "-0.020";
    lines[line::CurrentYield] = "0.025";
    lines[line::QuarterEPSChange] = "NMF (L)";
    lines[line::UpDownRatio] = "99.9+";
    for (int q = 0; q < 4; ++q) {
        lines[line::QuarterEPS + q] = "0.25";
        lines[line::QuarterEPS + 4 + q] = "0.30";
    }
    lines[line::QuarterPretaxProfit + 3] = "0.5";
    lines[line::QuarterPretaxProfit + 7] = "0.6";
    lines[line::PositionCurrent + 3] = "300";
    lines[line::PositionCurrent + 5] = "150";
    lines[line::InterestCoverage] = "1,234.5";
    lines[line::ProjectedAnnualReturn] = "13.2";
    Sources sources{{"18.3", "NMF", "25"}, {"UP", "FLAT", "UP"}, "41.234", "1.05", "95.0"};

    const auto v = values(lines, sources);
    EXPECT_EQ(v[4], "12.50");
    EXPECT_EQ(v[2], "-2.00");
    EXPECT_EQ(v[21], "2.50");
    EXPECT_EQ(v[6], "NMF (L)");
    EXPECT_EQ(v[25], "99.9+");
    EXPECT_EQ(v[7], "20.00");
    EXPECT_EQ(v[8], "20.00");
    EXPECT_EQ(v[19], "2.00");
    EXPECT_EQ(v[20], "1234.50");
    EXPECT_EQ(v[29], "13.20");
    EXPECT_EQ(v[14], "18.30");
    EXPECT_EQ(v[15], "NMF");
    EXPECT_EQ(v[22], "41.23");
    EXPECT_EQ(v[27], "1.05");
    EXPECT_EQ(v[28], "95.0");
    EXPECT_EQ(v[34], "UP");
    for (int row : {0, 12, 13, 23, 24, 30, 31})
        EXPECT_EQ(v[size_t(row)], "") << row;

    // A figure not given, as from a last year without figures or without an estimate, shows none.
    const auto none = values(study::StudyLines{}, {});
    for (int row : {1, 2, 3, 4, 9, 10, 11, 14, 15, 16, 17, 18, 21, 22, 29})
        EXPECT_EQ(none[size_t(row)], "") << row;
}

TEST(Score, QuotientsWithoutADivisorStayEmpty)
{
    study::StudyLines lines;
    lines[line::QuarterEPS + 4] = "1";
    lines[line::QuarterPretaxProfit + 7] = "0.6";
    lines[line::PositionCurrent + 3] = "300";
    const auto v = values(lines, {});
    EXPECT_EQ(v[7], "");
    EXPECT_EQ(v[8], "");
    EXPECT_EQ(v[19], "");
}

// Twelve months' EPS need all four quarters: a sum of fewer is no year's figure, a loss is one,
// and without four quarters now and a year ago there is no change to rate.
TEST(Score, TwelveMonthsEpsNeedAllFourQuarters)
{
    const struct {
        const char *what;
        QStringList before, now;
        const char *change;
    } cases[] = {
        {"no quarter now", {"0.25", "0.25", "0.25", "0.25"}, {"", "", "", ""}, ""},
        {"blanks now", {"0.25", "0.25", "0.25", "0.25"}, {" ", "", "  ", ""}, ""},
        {"one quarter now", {"0.25", "0.25", "0.25", "0.25"}, {"", "", "", "1.5"}, ""},
        {"three quarters now", {"0.25", "0.25", "0.25", "0.25"}, {"0.25", "0.25", "", "0.25"}, ""},
        {"three quarters a year ago", {"0.25", "", "0.25", "0.5"}, {"0.3", "0.3", "0.3", "0.3"}, ""},
        {"four quarters each", {"0.25", "0.25", "0.25", "0.25"}, {"0.3", "0.3", "0.3", "0.3"}, "20.00"},
        {"a loss quarter", {"0.25", "0.25", "0.25", "0.25"}, {"-0.1", "0.3", "0.3", "0.3"}, "-20.00"},
        {"no quarters at all", {"", "", "", ""}, {"", "", "", ""}, ""},
    };
    for (const auto &c : cases) {
        study::StudyLines lines;
        for (int q = 0; q < 4; ++q) {
            lines[line::QuarterEPS + q] = c.before[q];
            lines[line::QuarterEPS + 4 + q] = c.now[q];
        }
        EXPECT_EQ(values(lines, {})[7], QString::fromLatin1(c.change)) << c.what;
    }
}

TEST(Score, TheTotalFollowsTheCurrentValues)
{
    study::StudyLines lines;
    Sources sources{{"", "", ""}, {"UP", "UP", "DOWN"}, "", "", ""};
    const Result before = evaluate(lines, sources);

    // Only the trends earn, 2 each: every other row is without a figure.
    EXPECT_EQ(before.total, 3 * 2);
    EXPECT_EQ(before.bands[32].column, 4);

    sources.section2Trend = {"", "", ""};
    lines[line::CurrentYield] = "-0.01";
    const Result after = evaluate(lines, sources);
    EXPECT_EQ(after.total, 0);
    EXPECT_EQ(after.bands[32], Band{});
    EXPECT_EQ(after.bands[21], Band{});
    EXPECT_EQ(after.grade.letter, "F");
}

TEST(Score, AnUnsetMarkColourFallsBackToPaleYellow)
{
    EXPECT_EQ(markColour(0), 0xFFFF88u);
    EXPECT_EQ(markColour(0x123456), 0x123456u);
}
