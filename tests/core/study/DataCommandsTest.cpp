/*
 * Exercises the commands that rewrite a study's numbered lines: adding a quarter or a year,
 * undoing that, reading the quarters after the fiscal year, and splitting the stock. The commands
 * that change a study do so in place, and the additions also return what the grid and date field
 * are to show, so the tests compare both. Series run oldest first, and adding a period moves their
 * values one line back and empties the last. Undoing needs three states in order: the study before
 * the addition, right after it, and as it is now.
 */
#include "study/DataCommands.h"

#include "QtPrinters.h"

#include "StudyFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace study;

namespace {

// Eight quarters of sales, EPS and dividends: quarter k (0 the oldest) holds 100 + k, 1.k0 and .2k.
void fillQuarters(StudyLines &lines)
{
    // The value tells both the series and the quarter, so a value moved by the wrong distance or
    // into the wrong block cannot pass: quarter 3 has sales of 103 and a dividend of .23.
    for (int k = 0; k < kQuarters; ++k) {
        lines[line::QuarterSales + k] = QString::number(100 + k);
        lines[line::QuarterEPS + k] = QStringLiteral("1.%10").arg(k);
        lines[line::QuarterDividend + k] = QStringLiteral(".2%1").arg(k);
    }
}

} // namespace

// ---- Add 1 Quarter

TEST(AddQuarter, TheDateMovesToTheLastDayThreeMonthsOn)
{
    // The day in the field plays no part: 6/15/2020 gives 9/30/2020, the last day of the month
    // three months on. Passing December also raises the year, and February 2024 gets its 29th day.
    const struct {
        const char16_t *from;
        const char16_t *to;
    } cases[] = {
        {u"12/31/2020", u"3/31/2021"}, {u"6/15/2020", u"9/30/2020"},  {u"11/30/2023", u"2/29/2024"},
        {u"11/30/2024", u"2/28/2025"}, {u"11/30/2099", u"2/29/2100"}, {u"9/30/2020", u"12/31/2020"},
    };
    for (const auto &c : cases) {
        // The study starts empty, so the new date can come only from the field passed in.
        StudyLines lines;
        const auto added = addQuarter(c.from, lines);
        // The assertion ends the test here on failure, because the next lines read through the
        // optional.
        ASSERT_TRUE(added.has_value()) << QString::fromUtf16(c.from).toStdString();
        EXPECT_EQ(added->quarterEnd, QString::fromUtf16(c.to));
        EXPECT_EQ(lines[line::QuarterEndDate], QString::fromUtf16(c.to));
    }
}

TEST(AddQuarter, OnlyMonthsOneToTwelveAreAccepted)
{
    for (const char16_t *field : {u"", u"0/31/2020", u"13/31/2020", u"22/1/2020", u"-3/31/2020", u"Mar 31"}) {
        StudyLines lines;
        fillQuarters(lines);
        // A date is stored beforehand so that a refused addition that still wrote one would show
        // up in the comparison with the copy.
        lines[line::QuarterEndDate] = QStringLiteral("12/31/2020");
        const StudyLines before = lines;
        EXPECT_FALSE(isQuarterEndMonth(field));
        EXPECT_FALSE(addQuarter(field, lines).has_value()) << QString::fromUtf16(field).toStdString();
        EXPECT_EQ(lines, before);
    }
    // The check looks at the month alone: January passes although few fiscal years have a quarter
    // ending then, and so does "12" without day or year.
    EXPECT_TRUE(isQuarterEndMonth(u"1/31/2020"));
    EXPECT_TRUE(isQuarterEndMonth(u"12"));
}

TEST(AddQuarter, TheQuartersMoveBackAndTheLatestWaitsEmpty)
{
    StudyLines lines;
    fillQuarters(lines);
    const auto added = addQuarter(u"12/31/2020", lines);
    ASSERT_TRUE(added.has_value());
    // Place k now holds what place k + 1 held, so sales start at 101. The loop stops one short
    // because the last place has no later quarter to take from.
    for (int k = 0; k < kQuarters - 1; ++k) {
        EXPECT_EQ(lines[line::QuarterSales + k], QString::number(101 + k));
        EXPECT_EQ(lines[line::QuarterEPS + k], QStringLiteral("1.%10").arg(k + 1));
        EXPECT_EQ(lines[line::QuarterDividend + k], QStringLiteral(".2%1").arg(k + 1));
    }
    for (int block : {line::QuarterSales, line::QuarterEPS, line::QuarterDividend})
        EXPECT_TRUE(lines[block + kQuarters - 1].isEmpty());

    // The grid's rows 0 to 3 show the quarters that were rows 1 to 4, in the grid's masks.
    EXPECT_EQ(added->values[0], (std::array<QString, 3>{"104.00", "1.40", ".240"}));
    // The five grid rows are places 3 to 7 of the eight-quarter block. After the move place 3
    // holds 104 and place 6 holds 107, which leaves row 4 for the new, still empty quarter.
    EXPECT_EQ(added->values[3], (std::array<QString, 3>{"107.00", "1.70", ".270"}));
    EXPECT_EQ(added->values[4], (std::array<QString, 3>{}));
}

TEST(AddQuarter, RowsAreNamedByFiscalQuarter)
{
    const QStringList none;
    // In these cases the newest row takes its year from the new quarter's end date, and the others
    // count back from it, dropping a year on passing the 1st quarter. From 12/31/2020 the new end
    // is 3/31/2021, the third quarter of a June year: 3rd, 2nd and 1st Qtr 2021, then 4th and 3rd
    // Qtr 2020.
    const struct {
        const char16_t *fiscalYearEnd;
        const char16_t *from;
        QStringList rows;
        std::optional<int> numQtrs;
        std::optional<bool> plotqtrs;
    } cases[] = {
        // A June year end: September is the first quarter of the next year's count.
        {u"6/30/2020",
         u"6/30/2020",
         {"1st Qtr 2019", "2nd Qtr 2019", "3rd Qtr 2019", "4th Qtr 2019", "1st Qtr 2020"},
         1,
         false},
        {u"6",
         u"9/30/2020",
         {"2nd Qtr 2019", "3rd Qtr 2019", "4th Qtr 2019", "1st Qtr 2020", "2nd Qtr 2020"},
         2,
         false},
        {u"6",
         u"12/31/2020",
         {"3rd Qtr 2020", "4th Qtr 2020", "1st Qtr 2021", "2nd Qtr 2021", "3rd Qtr 2021"},
         3,
         true},
        // November is no quarter end of a June year: the rows are the last fiscal year's.
        {u"6",
         u"8/31/2020",
         {"4th Qtr 2019", "1st Qtr 2020", "2nd Qtr 2020", "3rd Qtr 2020", "4th Qtr 2020"},
         std::nullopt,
         false},
        // No month in line 232: calendar quarters, and the plotting flag keeps its value.
        {u"Jun",
         u"12/31/2021",
         {"1st Qtr 2021", "2nd Qtr 2021", "3rd Qtr 2021", "4th Qtr 2021", "1st Qtr 2022"},
         1,
         std::nullopt},
    };
    for (const auto &c : cases) {
        StudyLines lines = withLines({{line::FiscalYearEnd, c.fiscalYearEnd}, {line::LastFiscalYear, u"2020"}});
        const auto added = addQuarter(c.from, lines);
        ASSERT_TRUE(added.has_value());
        EXPECT_EQ(QStringList(added->rows.begin(), added->rows.end()), c.rows)
            << QString::fromUtf16(c.from).toStdString();
        // An empty numQtrs is a result too: it says the new month ends no fiscal quarter.
        // Comparing the optionals keeps that apart from a number.
        EXPECT_EQ(added->numQtrs, c.numQtrs) << QString::fromUtf16(c.from).toStdString();
        EXPECT_EQ(added->plotqtrs, c.plotqtrs) << QString::fromUtf16(c.from).toStdString();
    }
}

// ---- Add 1 Year

TEST(AddYear, TheYearsMoveUpAndAnEmptyRowComesIn)
{
    StudyLines lines;
    lines[line::LastFiscalYear] = QStringLiteral("2019");
    // Column 0 of the grid is the year itself and is not filled from here, so the loop starts at
    // 1. A cell names its year and column: "2013.2" is column 2 of 2013.
    for (int row = 0; row < kYears; ++row) {
        for (int column = 1; column < kAnnualColumns; ++column)
            lines[annualColumnLine(column) + row] = QStringLiteral("%1.%2").arg(2010 + row).arg(column);
    }
    // A marker instead of a number, to show that the move carries text along unchanged: row 4 of
    // the EPS column goes to row 3.
    lines[line::AnnualEPS + 4] = QStringLiteral("NA");
    // Row 9 is 2019 here. After the move 2019 sits in row 8, and the index has to follow it.
    lines[line::LastEPSYearIndex] = QStringLiteral("9");

    const YearAddition added = addYear(u"12/31/2019", lines);
    EXPECT_EQ(lines[line::LastFiscalYear], "2020");
    EXPECT_EQ(lines[line::LastEPSYearIndex], "8") << "the new year has no EPS to count";
    EXPECT_EQ(added.fiscalYearField, "12/31/2020");
    for (int row = 0; row < kYears - 1; ++row) {
        EXPECT_EQ(added.cells[row][0], QString::number(2011 + row));
        for (int column = 1; column < kAnnualColumns; ++column) {
            const QString expected =
                column == 3 && row == 3 ? QStringLiteral("NA") : QStringLiteral("%1.%2").arg(2011 + row).arg(column);
            EXPECT_EQ(added.cells[row][column], expected);
        }
    }
    EXPECT_EQ(added.cells[9][0], "2020");
    for (int column = 1; column < kAnnualColumns; ++column)
        EXPECT_TRUE(added.cells[9][column].isEmpty());
    // The lines move with the grid: the new year's line waits empty.
    EXPECT_EQ(lines[line::AnnualHighPrice + 8], "2019.1");
    EXPECT_EQ(lines[line::AnnualHighPrice + 9], "");
}

TEST(AddYear, AFullFiscalYearEndMovesOnWithTheYear)
{
    // Only a stored full date has a year to move on; a bare month or an empty line must stay as it
    // is. The field passed in is the same full date each time, so the returned field moves on in
    // all three cases.
    const struct {
        const char *stored;
        const char *after;
    } cases[] = {{"9/30/2023", "9/30/2024"}, {"9", "9"}, {"", ""}};
    for (const auto &c : cases) {
        StudyLines lines;
        lines[line::LastFiscalYear] = QStringLiteral("2023");
        lines[line::FiscalYearEnd] = QLatin1String(c.stored);
        const StudyLines before = lines;
        EXPECT_EQ(addYear(u"9/30/2023", lines).fiscalYearField, "9/30/2024");
        EXPECT_EQ(lines[line::FiscalYearEnd], c.after) << c.stored;
        // Undone directly after the addition, the whole study must come back, including the stored
        // fiscal year end that addYear may have rewritten.
        EXPECT_EQ(AdditionUndo(Period::Year, before, lines).undone(lines).lines, before);
    }
}

// An empty field gets two slashes and the year; one that shows the year alone, the new year alone.
TEST(AddYear, TheFieldKeepsItsFormWithTheNewYear)
{
    // The empty field shows that the new year comes from the stored last fiscal year, 2019 + 1,
    // and not from the field. A date without a year, "6/30", has it appended.
    const struct {
        const char *field;
        const char *after;
    } cases[] = {{"", "//2020"}, {"2019", "2020"}, {"12/31/2019", "12/31/2020"}, {"6/30", "6/30/2020"}};
    for (const auto &c : cases) {
        StudyLines lines;
        lines[line::LastFiscalYear] = QStringLiteral("2019");
        EXPECT_EQ(addYear(QString::fromLatin1(c.field), lines).fiscalYearField, QLatin1String(c.after)) << c.field;
    }
}

// ---- The series the additions move, and their undo

namespace {

// Each line holding its own number, so that where a value went shows where it came from.
StudyLines numberedLines()
{
    StudyLines lines;
    // Lines are numbered from 1, so a line's text equals its index.
    for (int n = 1; n <= kLineCount; ++n)
        lines[n] = QString::number(n);
    return lines;
}

// A series' lines, oldest first, from runs of consecutive lines.
QList<int> lineRun(std::initializer_list<std::pair<int, int>> runs)
{
    // Both ends of a run belong to it, and the runs join in the order given. That order matters:
    // the test below takes the next entry as the source of the value that moves in, so a later run
    // must hold later periods.
    QList<int> lines;
    for (const auto &[first, last] : runs) {
        for (int n = first; n <= last; ++n)
            lines.append(n);
    }
    return lines;
}

// Every per-year and per-quarter series of the study text: the older quarters of sales, EPS and
// pretax profit run on into their eight-quarter blocks.
const QList<QList<int>> kYearSeries = {
    lineRun({{1, 10}}),    lineRun({{11, 20}}),   lineRun({{21, 30}}),   lineRun({{31, 40}}), lineRun({{41, 50}}),
    lineRun({{51, 60}}),   lineRun({{61, 70}}),   lineRun({{71, 80}}),   lineRun({{81, 90}}), lineRun({{114, 123}}),
    lineRun({{165, 174}}), lineRun({{175, 184}}), lineRun({{185, 194}}),
};
const QList<QList<int>> kQuarterSeries = {
    lineRun({{402, 413}, {202, 209}}),
    lineRun({{414, 425}, {210, 217}}),
    lineRun({{426, 437}, {315, 322}}),
    lineRun({{218, 225}}),
};

} // namespace

TEST(Additions, EverySeriesMovesOnePeriodBackAndNothingElseMoves)
{
    // The series are held by reference, which is fine because the two lists live as long as the
    // program.
    const struct {
        Period period;
        const QList<QList<int>> &series;
    } cases[] = {{Period::Year, kYearSeries}, {Period::Quarter, kQuarterSeries}};
    for (const auto &c : cases) {
        // The expected text is built from the untouched copy, so a value already moved is never
        // moved a second time.
        const StudyLines before = numberedLines();
        StudyLines expected = before;
        for (const QList<int> &series : c.series) {
            for (qsizetype k = 0; k + 1 < series.size(); ++k)
                expected[series[k]] = before[series[k + 1]];
            expected[series.last()] = QString();
        }
        StudyLines lines = before;
        // The move is called on its own because addQuarter and addYear also rewrite dates and the
        // year, which would break the rule that nothing else changes.
        moveBack(c.period, lines);
        for (int n = 1; n <= kLastElement; ++n)
            EXPECT_EQ(lines[n], expected[n]) << "line " << n << (c.period == Period::Year ? " (year)" : " (quarter)");
    }
}

TEST(Additions, UndoGivesBackTheStudyAndKeepsWhatWasTypedSince)
{
    // Both additions are made once, and the cases below work on copies of their results.
    const StudyLines before = numberedLines();
    StudyLines quarterAdded = before;
    ASSERT_TRUE(addQuarter(u"12/31/2020", quarterAdded).has_value());
    StudyLines yearAdded = before;
    addYear(u"12/31/94", yearAdded);

    // Changes after the addition, and what the undo gives back.
    const struct {
        const char *after;
        Period period;
        std::function<void(StudyLines &)> since;
        // True when the undo gives back precisely the study before the addition, false when it had
        // to keep something typed since.
        bool exact;
        std::function<void(StudyLines &)> expectedChange; // from the study before the addition
    } cases[] = {
        {"nothing", Period::Quarter, [](StudyLines &) {}, true, [](StudyLines &) {}},
        {"nothing", Period::Year, [](StudyLines &) {}, true, [](StudyLines &) {}},
        // Pages shown after the addition compute their results from the empty new period.
        {"results computed", Period::Year,
         [](StudyLines &l) {
             // These lines differ from the state right after the addition, yet they do not count
             // as typed. The undo puts the earlier results back and still reports an exact return.
             l[line::ProjectedEPS] = QStringLiteral(".00");
             l[line::ProjectedEPSShown] = QStringLiteral(".00");
             l[line::ProjectedHighPrice] = QStringLiteral(".0");
             l[line::ProjectedAnnualReturn].clear();
             l[line::TotalScore] = QStringLiteral("46");
             // A result can also land in the new period's own line. It must give way to the value
             // that stood there before the years moved.
             l[line::AnnualPretaxProfit + 9] = QStringLiteral(".00");
         },
         true, [](StudyLines &) {}},
        {"results computed", Period::Quarter, [](StudyLines &l) { l[line::QuarterEPSChange] = QStringLiteral("NMF"); },
         true, [](StudyLines &) {}},
        // A price typed: it stays, and the results are left to be computed from it.
        {"a price typed", Period::Quarter,
         [](StudyLines &l) {
             l[line::CurrentPrice] = QStringLiteral("50.00");
             // This result was worked out from the typed price. Putting the older ratio back
             // beside the new price would leave two lines that do not belong together.
             l[line::UpDownRatio] = QStringLiteral("2.0");
         },
         false,
         [](StudyLines &l) {
             l[line::CurrentPrice] = QStringLiteral("50.00");
             l[line::UpDownRatio] = QStringLiteral("2.0");
         }},
        // A figure typed for an earlier period stays with that period; the added one goes. Line 95
        // keeps the addition's count, left to the window as the other results are.
        {"an earlier year's debt and the new year's typed", Period::Year,
         [](StudyLines &l) {
             // Row 4 after the addition is the year that was in row 5 before it, so 77.0 has to
             // return to row 5. Row 9 is the added year, so 88.0 goes away with it and the old row
             // 9 comes back.
             l[line::AnnualLongTermDebt + 4] = QStringLiteral("77.0");
             l[line::AnnualLongTermDebt + 9] = QStringLiteral("88.0");
         },
         false,
         [&yearAdded](StudyLines &l) {
             l[line::AnnualLongTermDebt + 5] = QStringLiteral("77.0");
             l[line::LastEPSYearIndex] = yearAdded[line::LastEPSYearIndex];
         }},
        {"an earlier quarter's older sales typed", Period::Quarter,
         [](StudyLines &l) { l[line::OlderQuarterSales + 11] = QStringLiteral("5.0"); }, false,
         [](StudyLines &l) { l[line::QuarterSales] = QStringLiteral("5.0"); }},
    };
    for (const auto &c : cases) {
        const StudyLines &added = c.period == Period::Year ? yearAdded : quarterAdded;
        // The undo takes both states because comparing the current study with the one right after
        // the addition tells later typing from the addition's own changes.
        const AdditionUndo undo(c.period, before, added);
        StudyLines current = added;
        c.since(current);
        const AdditionUndo::Undone back = undo.undone(current);
        StudyLines expected = before;
        c.expectedChange(expected);
        EXPECT_EQ(back.exact, c.exact) << c.after;
        for (int n = 1; n <= kLastElement; ++n)
            EXPECT_EQ(back.lines[n], expected[n]) << c.after << ", line " << n;
    }
}

TEST(Additions, AnEmptyUndoGivesBackWhatItIsGiven)
{
    const StudyLines lines = numberedLines();
    // With nothing remembered, the undo has to pass the given study through. Taking its own empty
    // texts as the earlier state would wipe the lines.
    AdditionUndo undo(Period::Year, StudyLines(), StudyLines());
    undo.clear();
    EXPECT_TRUE(undo.isEmpty());
    EXPECT_EQ(undo.undone(lines).lines, lines);
}

// ---- Quarters reported after the fiscal year

TEST(ExtraQuarters, TheLatestQuarterDecidesTheTrailingYears)
{
    StudyLines lines;
    for (int k = 0; k < kQuarters; ++k)
        lines[line::QuarterEPS + k] = QString::number(k + 1); // 1 to 8, line 217 the latest
    lines[line::FiscalYearEnd] = QStringLiteral("6/30/2020");
    lines[line::QuarterEndDate] = QStringLiteral("12/31/2020");

    // December is the second quarter of a June year.
    ExtraQuarters extra = extraQuarters(u"8.00", u"12/31/2020", lines);
    EXPECT_TRUE(extra.plotqtrs);
    // The index counts quarters since the fiscal year end, and the entry for the latest quarter
    // sums the last four EPS figures. December is number 2, so entry 2 is 5 + 6 + 7 + 8 = 26, and
    // entry 1 ends a quarter earlier at 4 + 5 + 6 + 7 = 22.
    EXPECT_EQ(extra.trailingEps[1], 4 + 5 + 6 + 7);
    EXPECT_EQ(extra.trailingEps[2], 5 + 6 + 7 + 8);
    EXPECT_EQ(extra.trailingEps[3], 0);
    EXPECT_EQ(extra.quarterOptionsEnabled, true);

    extra = extraQuarters(u"8.00", u"3/31/2021", lines);
    // March is the third quarter, so entry 1 now ends two quarters before the latest: 3 + 4 + 5 +
    // 6 = 18. The total of 26 moves on to entry 3.
    EXPECT_EQ(extra.trailingEps[1], 3 + 4 + 5 + 6);
    EXPECT_EQ(extra.trailingEps[3], 5 + 6 + 7 + 8);

    // A whole new fiscal year: no match, the options stay as they are.
    extra = extraQuarters(u"8.00", u"6/30/2021", lines);
    EXPECT_FALSE(extra.plotqtrs);
    EXPECT_EQ(extra.trailingEps, (std::array<double, 4>{}));
    EXPECT_FALSE(extra.quarterOptionsEnabled.has_value());

    // No latest earnings: no quarter.
    EXPECT_FALSE(extraQuarters(u"", u"12/31/2020", lines).plotqtrs);
}

TEST(ExtraQuarters, AFiscalYearEqualToTheProjectionMonthDisablesTheQuarters)
{
    StudyLines lines;
    lines[line::QuarterEndDate] = QStringLiteral("3/31/2021");
    // Lines 232 and 270 both empty: both read 0.
    const ExtraQuarters extra = extraQuarters(u"1.00", u"3/31/2021", lines);
    EXPECT_FALSE(extra.plotqtrs);
    // False differs from the empty optional of the whole-year case above: it switches the options
    // off, whereas empty leaves them alone.
    EXPECT_EQ(extra.quarterOptionsEnabled, false);

    // No quarter end: calendar quarters, yet line 232 still meets line 270.
    lines[line::QuarterEndDate].clear();
    lines[line::FiscalYearEnd] = QStringLiteral("6");
    lines[line::QuarterlyProjectionMonth] = QStringLiteral("6");
    EXPECT_EQ(extraQuarters(u"1.00", u"3/31/2021", lines).quarterOptionsEnabled, false);
}

// ---- Stock split

TEST(StockSplit, OnlyARatioOfTwoNumbersSplits)
{
    // Both sides must be numbers other than zero, because each one is the divisor of one of the
    // two factors.
    for (const auto &[newShares, oldShares] : std::initializer_list<std::pair<const char16_t *, const char16_t *>>{
             {u"", u"1.0"}, {u"2.0", u""}, {u"0", u"1.0"}, {u"2.0", u".0"}, {u"abc", u"1"}}) {
        EXPECT_FALSE(splitRatio(newShares, oldShares).has_value());
    }
    const auto threeForTwo = splitRatio(u"3", u"2");
    ASSERT_TRUE(threeForTwo.has_value());
    // The two factors are inverses: three new shares for two old ones leave 2/3 of a per-share
    // figure and make 3/2 as many shares.
    EXPECT_DOUBLE_EQ(threeForTwo->perShare, 2.0 / 3);
    EXPECT_DOUBLE_EQ(threeForTwo->shareCount, 1.5);
}

TEST(StockSplit, PerShareLinesHalveAndShareCountsDouble)
{
    // The number of decimals belongs to the line and not to the value: the current price 50
    // becomes "25.000", but the selected low price 30.0 becomes "15.00". A thousands separator is
    // read correctly, 1,234.50 giving 617.250, and results below one lose their leading zero.
    const struct {
        int line;
        const char16_t *before;
        const char16_t *after;
    } cases[] = {
        {line::CurrentPrice, u"50", u"25.000"},
        {line::AnnualHighPrice, u"80", u"40.000"},
        {line::AnnualLowPrice + 9, u"41", u"20.500"},
        {line::AnnualEPS + 9, u"3.10", u"1.550"},
        {line::CurrentDividend, u"1.00", u".500"},
        {line::FiftyTwoWeekLow, u"30", u"15.000"},
        {line::SplitScaledLine109, u"7", u"3.50"},
        {line::SelectedLowPrice, u"30.0", u"15.00"},
        {line::LowEPS, u"2.10", u"1.05"},
        {line::ProjectedEPS, u"5.00", u"2.50"},
        {line::ProjectedEPSShown, u"5.00", u"2.50"},
        {line::AnnualCashFlow + 3, u"4", u"2.000"},
        {line::QuarterEPS + 7, u".81", u".405"},
        {line::QuarterDividend, u".25", u".125"},
        {line::OlderQuarterEPS + 11, u".6", u".300"},
        {line::MonthlyClosePrice + 59, u"1,234.50", u"617.250"},
        {line::CommonSharesIssued, u"100", u"200.000"},
        {line::PreferredSharesAuthorized, u"1.5", u"3.000"},
        {line::PotentialDilution, u"4", u"8.000"},
        {line::AnnualSharesOutstanding + 9, u"98.5", u"197.00"},
        // Ratios and percentages do not change with the number of shares.
        {line::ProjectedPERatio, u"20.0", u"20.0"},
        {line::AverageHighPE, u"20.0", u"20.0"},
        {line::AverageLowPE, u"12.0", u"12.0"},
        {line::QuarterEPSChange, u"15.00", u"15.00"},
        // Neither do money amounts, markers and empty lines.
        {line::Debt, u"700", u"700"},
        {line::AnnualSales, u"1000", u"1000"},
        {line::AnnualEPS, u"NA", u"NA"},
        {line::AnnualEPS + 1, u"", u""},
        {line::QuarterEPS, u"NMF", u"NMF"},
    };
    StudyLines lines;
    // The cases go into one study that is split once, so a line may appear only once in the table.
    // A second entry would overwrite the first.
    for (const auto &c : cases)
        lines[c.line] = QString::fromUtf16(c.before);
    // Two for one gives the factors 0.5 and 2, so the price goes from 50 to 25 and the issued
    // shares from 100 to 200.
    applySplit(*splitRatio(u"2.0", u"1.0"), lines);
    for (const auto &c : cases)
        EXPECT_EQ(lines[c.line], QString::fromUtf16(c.after)) << "line " << c.line;
}

TEST(StockSplit, TheDialogKeepsOneDecimal)
{
    // Further decimals are rounded and not cut off, 1.26 giving 1.3. Text that is no number
    // becomes ".0", a zero that splitRatio refuses.
    EXPECT_EQ(splitFieldText(u"2"), "2.0");
    EXPECT_EQ(splitFieldText(u"1.26"), "1.3");
    EXPECT_EQ(splitFieldText(u"1.75"), "1.8");
    EXPECT_EQ(splitFieldText(u"0.5"), ".5");
    EXPECT_EQ(splitFieldText(u"abc"), ".0");
}
