/*
 * Checks the conversions between a study's numbered text lines and the grids that show them:
 * annual, quarterly, latest quarter, capital position and monthly prices. Most cases build a
 * StudyLines, run a fill function, and compare the cell texts exactly, so masks, rounding and the
 * dropped leading zero are part of what is tested. The write-back cases then edit those cells and
 * pass them with the same lines to the matching store function, which may also derive other lines.
 * The fetch cases need a third input, the lines as they stood when the request went out, to tell a
 * user's edit from an old value. Blank, "NA", "n/a" and zero are kept apart throughout, because
 * each leads to a different stored line.
 */
#include "study/StudyGrids.h"

#include "StudyFixtures.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

using namespace study;
using namespace Qt::StringLiterals;

namespace {

// Row names of the quarterly grid from (quarter, year) pairs, oldest first.
std::array<QString, 5> rows(std::initializer_list<std::pair<int, int>> quarters)
{
    // Index 0 is a filler so that a quarter number from 1 to 4 can be used directly as the index.
    // The array returned has five slots and the loop does not check its bound, so a caller may
    // pass at most five pairs; with fewer, the remaining names stay null strings.
    static const char *const ordinal[] = {"", "1st", "2nd", "3rd", "4th"};
    std::array<QString, 5> names;
    int i = 0;
    for (const auto &[quarter, year] : quarters)
        names[i++] = QStringLiteral("%1 Qtr %2").arg(QLatin1String(ordinal[quarter])).arg(year);
    return names;
}

} // namespace

// ---- Annual grid

TEST(AnnualGrid, LabelsTheYearsBackFromTheLastFiscalYear)
{
    // Only the newest year is stored, and the ten rows are counted back from it: with 2023, row 0
    // shows 2014 and row 9 shows 2023.
    StudyLines lines = withLines({{line::LastFiscalYear, u"2023"}});
    const AnnualFill fill = fillAnnual(lines);
    for (int row = 0; row < kYears; ++row)
        EXPECT_EQ(fill.cells[row][0], QString::number(2014 + row));

    // With no year stored the count starts from 0, so the rows run from -9 up to 0 rather than
    // staying empty.
    StudyLines empty;
    const AnnualFill noYear = fillAnnual(empty);
    EXPECT_EQ(noYear.cells[0][0], u"-9");
    EXPECT_EQ(noYear.cells[9][0], u"0");
}

TEST(AnnualGrid, ShowsEachStoredValueThroughItsColumnsMask)
{
    // Each annual figure has ten consecutive lines, oldest year first, so the offset added to the
    // line constant equals the expected row. The masks give two or three decimals and no zero
    // before the point, as in .500. "NA" reads as zero here and shows as .000 or .00 by column,
    // while an empty line leaves its cell empty.
    const struct {
        int line;
        const char16_t *stored;
        int row, column;
        const char16_t *shown;
    } cases[] = {
        {line::AnnualHighPrice + 2, u"12.3456", 2, 1, u"12.346"},
        {line::AnnualLowPrice, u"0.5", 0, 2, u".500"},
        {line::AnnualEPS + 9, u"2", 9, 3, u"2.00"},
        {line::AnnualDividend + 4, u"-2.5", 4, 4, u"-2.500"},
        {line::AnnualBookValue + 1, u"0", 1, 5, u".00"},
        {line::AnnualSales + 3, u"NA", 3, 6, u".000"},
        {line::AnnualNetProfit + 5, u"65", 5, 7, u"65.000"},
        {line::AnnualTaxRate + 6, u"35", 6, 8, u"35.000"},
        {line::AnnualCashFlow + 7, u"1.2345", 7, 9, u"1.235"},
        {line::AnnualEPS + 8, u"NA", 8, 3, u".00"},
    };
    for (const auto &c : cases) {
        // A fresh StudyLines for each case means one line is filled at a time, which is what lets
        // the loop below demand that all other figure cells are empty. Column 0 is left out of
        // that loop because the year is written even when no line holds one.
        StudyLines lines;
        lines[c.line] = QString::fromUtf16(c.stored);
        const AnnualFill fill = fillAnnual(lines);
        EXPECT_EQ(fill.cells[c.row][c.column], QString::fromUtf16(c.shown)) << "line " << c.line;
        // Every other figure cell stays empty.
        for (int row = 0; row < kYears; ++row) {
            for (int column = 1; column < kAnnualColumns; ++column) {
                if (row != c.row || column != c.column) {
                    ASSERT_TRUE(fill.cells[row][column].isEmpty())
                        << "line " << c.line << " cell " << row << "," << column;
                }
            }
        }
    }
}

TEST(AnnualGrid, EmptiesAZeroFirstHighPriceOnlyWithoutASecond)
{
    const struct {
        const char16_t *line1, *line2, *line1After, *cell;
    } cases[] = {
        {u"0", u"", u"", u""},   {u"", u"", u"", u""},        {u".000", u"", u"", u""},
        {u"abc", u"", u"", u""}, {u"0", u"5", u"0", u".000"}, {u"4", u"", u"4", u"4.000"},
    };
    for (const auto &c : cases) {
        StudyLines lines = withLines({{1, c.line1}, {2, c.line2}});
        const AnnualFill fill = fillAnnual(lines);
        EXPECT_EQ(lines[1], QString::fromUtf16(c.line1After)) << QString::fromUtf16(c.line1).toStdString();
        EXPECT_EQ(fill.cells[0][1], QString::fromUtf16(c.cell)) << QString::fromUtf16(c.line1).toStdString();
    }
}

TEST(AnnualGrid, CountsTheEpsYearsIntoLine95)
{
    StudyLines none;
    fillAnnual(none);
    // The stored value is a zero-based index, so -1 stands for no EPS at all. It is written by the
    // fill itself, without any store call.
    EXPECT_EQ(none[line::LastEPSYearIndex], u"-1");

    // The "NA" in the middle does not end the run: the last filled line is the third one, which
    // gives index 2.
    StudyLines three = withLines({{78, u"1"}, {79, u"NA"}, {80, u"1.2"}});
    fillAnnual(three);
    EXPECT_EQ(three[line::LastEPSYearIndex], u"2");
}

TEST(AnnualGrid, ReadsTheYearFlagsAndThePEExclusionList)
{
    StudyLines lines = withLines(
        {{114, u"1"}, {115, u"0"}, {116, u"x"}, {119, u"1"}, {line::PEExclusionList, u"1,0,0,0,0,1,0,0,0,0,"}});
    const AnnualFill fill = fillAnnual(lines);
    EXPECT_EQ(fill.yearFlags[1], YearFlag::LeftOut);
    EXPECT_EQ(fill.yearFlags[2], YearFlag::Used);
    EXPECT_EQ(fill.yearFlags[3], YearFlag::Unset);
    EXPECT_EQ(fill.yearFlags[4], YearFlag::Unset);
    EXPECT_EQ(fill.yearFlags[6], YearFlag::LeftOut);
    EXPECT_EQ(fill.peLeftOut,
              (std::array<bool, 10>{true, false, false, false, false, true, false, false, false, false}));

    // Missing items count as not left out.
    EXPECT_EQ(peExclusions(u"1,"), (std::array<bool, 10>{true}));
    EXPECT_EQ(peExclusions(u""), (std::array<bool, 10>{}));
}

TEST(AnnualGrid, DerivesPretaxProfitFromNetProfitAndTaxRate)
{
    // The result is net / (1 - tax / 100): 65 at 35 gives 65 / 0.65 = 100.00, and 10 at 99.5 gives
    // 10 / 0.005 = 2000.00. An empty tax counts as 0 percent and an empty net profit as 0. The
    // optional separates two outcomes: nullopt for a negative rate, where the write-back leaves
    // the pretax line alone, and an empty string for a rate of 100 or more, where the formula
    // would divide by zero or turn the sign.
    const struct {
        const char16_t *net, *tax;
        std::optional<QString> pretax;
    } cases[] = {
        {u"65", u"35", u"100.00"_s},  {u"10", u"", u"10.00"_s},       {u"", u"35", u".00"_s},
        {u"10", u"-5", std::nullopt}, {u"10", u"100", QString()}, // no pretax profit to give
        {u"10", u"150", QString()},   {u"10", u"99.5", u"2000.00"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pretaxProfit(c.net, c.tax), c.pretax)
            << QString::fromUtf16(c.net).toStdString() << " at " << QString::fromUtf16(c.tax).toStdString();
}

TEST(AnnualGrid, WritesTheCellsBackAndFlagsYearsMarkedNA)
{
    // Two lines are filled beforehand to show what a write-back must not lose: a pretax figure in
    // the row that gets a negative tax rate, and a flag for year 6, whose row holds no "NA".
    StudyLines lines = withLines({{line::AnnualPretaxProfit + 2, u"77.00"}, {line::YearExcludedFlag + 5, u"1"}});
    AnnualCells cells;
    // These year texts must not reach a line: only the one in row 9 is stored, as the last fiscal
    // year, and it is overwritten just below.
    for (int row = 0; row < kYears; ++row)
        cells[row][0] = u"year "_s + QString::number(row);
    cells[9][0] = u"2023"_s;
    cells[0][7] = u"65"_s;
    cells[0][8] = u"35"_s;
    cells[1][6] = u"NA"_s; // sales
    cells[2][1] = u"NA"_s; // high price: flags nothing
    cells[2][8] = u"-5"_s; // negative tax leaves the pretax line
    cells[3][3] = u"na"_s; // letter case does not matter
    cells[4][7] = u"NA"_s; // net profit

    const auto flagged = annualToLines(cells, lines);
    EXPECT_EQ(lines[line::LastFiscalYear], u"2023");
    EXPECT_EQ(lines[line::AnnualNetProfit], u"65");
    EXPECT_EQ(lines[line::AnnualPretaxProfit], u"100.00");
    EXPECT_EQ(lines[line::AnnualPretaxProfit + 2], u"77.00");
    EXPECT_EQ(lines[line::AnnualHighPrice + 2], u"NA");
    EXPECT_EQ(lines[line::AnnualSales + 1], u"NA");
    // The result is indexed by year number, with element 0 unused, so row 1 flags year 2. Sales,
    // EPS and net profit are the columns that flag here, giving years 2, 4 and 5. Year 6 is false
    // although its line holds "1", because the result reports what this call found in the cells
    // and not the state of the lines.
    const std::array<bool, 11> expected{false, false, true, false, true, true, false, false, false, false, false};
    EXPECT_EQ(flagged, expected);
    for (int year = 1; year <= kYears; ++year) {
        const bool flag = expected[year] || year == 6; // year 6 was flagged before and stays
        EXPECT_EQ(lines[line::YearExcludedFlag + year - 1], flag ? u"1"_s : QString()) << "year " << year;
    }

    // The "NA" replaced by a number flags nothing more and clears nothing.
    cells[1][6] = u"12"_s;
    // Flags are set but not withdrawn by a store call, so a year stays excluded after its "NA" has
    // been replaced, until something else clears the line.
    EXPECT_FALSE(annualToLines(cells, lines)[2]);
    EXPECT_EQ(lines[line::YearExcludedFlag + 1], u"1");

    // The newest year cell is stored as it stands, "NA" included, and flags year 10.
    cells[9][0] = u"NA"_s;
    EXPECT_TRUE(annualToLines(cells, lines)[10]);
    EXPECT_EQ(lines[line::LastFiscalYear], u"NA");
}

// A reply's figure goes into its line only while the line holds what it held when the request went
// out, or holds the figure already; what an edit derives follows.
TEST(AnnualGrid, AFetchedFigureTakesOnlyALineNobodyChanged)
{
    // This is the state when the request went out. Each line is judged against it, so it has to be
    // a copy taken before any later edit; compared with the current lines alone, a typed value
    // could not be told from an old one.
    const StudyLines asked = withLines({{line::LastFiscalYear, u"2022"},
                                        {line::AnnualSales + 9, u"100"},
                                        {line::AnnualNetProfit + 9, u"10"},
                                        {line::AnnualTaxRate + 9, u"20"},
                                        {line::AnnualEPS + 8, u"1.5"}});
    StudyLines lines = asked;
    // Now three values are in play: 100 when asked, 777.000 typed, 1238.000 fetched. The line
    // matches neither the old value nor the fetched one, so the typed one wins and the cell is
    // reported as not taken.
    lines[line::AnnualSales + 9] = u"777.000"_s; // typed while the request was out
    lines[line::AnnualEPS + 8] = u"2.25"_s;      // the figure the reply brings, typed already
    // The line was empty when asked and now holds a space. The two count as equal, so the fetched
    // 0.75 still goes in; an exact text comparison would wrongly take the blank for an edit.
    lines[line::AnnualEPS + 5] = u" "_s;         // a blank the grid wrote back: nothing typed

    FetchedAnnual fetched;
    // The ten year cells share one stored line, the last fiscal year. Row 8 therefore has no line
    // of its own, and its year is taken or refused together with that of row 9.
    fetched[9][0] = u"2023"_s;
    fetched[8][0] = u"2022"_s;
    fetched[9][6] = u"1238.000"_s; // sales
    fetched[9][7] = u"50"_s;       // net profit
    fetched[8][3] = u"2.25"_s;     // EPS
    fetched[7][4] = u"NA"_s;       // a dividend: flags nothing
    fetched[6][3] = u"NA"_s;       // an EPS: leaves year 7 out
    fetched[5][3] = u"0.75"_s;
    const AnnualWritten written = fetchedAnnualToLines(fetched, asked, lines);

    const struct {
        int row, column;
        bool taken;
        int line;
        const char16_t *holds;
    } cases[] = {
        {9, 0, true, line::LastFiscalYear, u"2023"},      {8, 0, true, line::LastFiscalYear, u"2023"},
        {9, 6, false, line::AnnualSales + 9, u"777.000"}, {9, 7, true, line::AnnualNetProfit + 9, u"50"},
        {8, 3, true, line::AnnualEPS + 8, u"2.25"},       {7, 4, true, line::AnnualDividend + 7, u"NA"},
        {6, 3, true, line::AnnualEPS + 6, u"NA"},         {5, 3, true, line::AnnualEPS + 5, u"0.75"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(written.cells[c.row][c.column], c.taken);
        EXPECT_EQ(lines[c.line], QString::fromUtf16(c.holds));
    }
    // The derivation runs on the lines as they stand after the fetched figures are in: 50 / (1 -
    // 0.20) = 62.50. The old net profit of 10 would have given 12.50.
    EXPECT_EQ(lines[line::AnnualPretaxProfit + 9], u"62.50") << "from the fetched net profit and the tax rate";
    // The initializer stops at element 7 and the rest are false, so year 7, from the "NA" in row
    // 6, is the only year flagged.
    const std::array<bool, 11> flagged{false, false, false, false, false, false, false, true};
    EXPECT_EQ(written.flagged, flagged);
    EXPECT_EQ(lines[line::YearExcludedFlag + 6], u"1");

    // A last year the user changed keeps every row's year as it is.
    StudyLines typedYear = asked;
    typedYear[line::LastFiscalYear] = u"2021"_s;
    const AnnualWritten kept = fetchedAnnualToLines(fetched, asked, typedYear);
    EXPECT_FALSE(kept.cells[9][0]);
    EXPECT_FALSE(kept.cells[8][0]);
    EXPECT_EQ(typedYear[line::LastFiscalYear], u"2021");
}

// ---- Quarterly grid

TEST(QuarterlyGrid, NamesTheRowsByFiscalQuarter)
{
    // The latest quarter comes from the months between the fiscal year end and the quarter end.
    // With a year ending in June, a quarter ending in March is nine months on, so it is the 3rd,
    // and the rows run from the 3rd quarter of 2020 to the 3rd of 2021. The fiscal year end may be
    // a bare month or a full date. Without a usable quarter end, the rows end at the 4th quarter
    // of the last fiscal year, provided a fiscal year end and that year are both given.
    const struct {
        const char16_t *quarterEnd, *fiscalYearEnd, *lastFiscalYear;
        std::array<QString, 5> rows;
        // Where it is set, it equals the quarter number of the last row. It has no value when the
        // quarter end is missing or does not fall on a fiscal quarter end, such as August with a
        // December year end.
        std::optional<int> numQtrs;
        // True when the fiscal year end gives a month and the latest quarter's year differs from
        // the last fiscal year: 2021 against 2020 is true, 2020 against 2020 is false. No value at
        // all means that a fiscal year end was given without a quarter end.
        std::optional<bool> plotqtrs;
    } cases[] = {
        {u"3/31/2021", u"12", u"2020", rows({{1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}, {1, 2021}}), 1, true},
        {u"12/31/2020", u"12", u"2020", rows({{4, 2019}, {1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}}), 4, false},
        {u"6/30/2021", u"12/31/2020", u"2020", rows({{2, 2020}, {3, 2020}, {4, 2020}, {1, 2021}, {2, 2021}}), 2, true},
        {u"9/30/2020", u"6", u"2020", rows({{1, 2019}, {2, 2019}, {3, 2019}, {4, 2019}, {1, 2020}}), 1, false},
        {u"3/31/2021", u"6", u"2020", rows({{3, 2020}, {4, 2020}, {1, 2021}, {2, 2021}, {3, 2021}}), 3, true},
        {u"12/31/2020", u"9", u"2020", rows({{1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}, {1, 2021}}), 1, true},
        {u"9/30/2020", u"9", u"2020", rows({{4, 2020}, {1, 2021}, {2, 2021}, {3, 2021}, {4, 2021}}), 4, true},
        {u"1/31/2021", u"10", u"2020", rows({{1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}, {1, 2021}}), 1, true},
        {u"8/31/2020", u"12", u"2020", rows({{4, 2019}, {1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}}), std::nullopt,
         false},
        {u"", u"12/31/2020", u"2020", rows({{4, 2019}, {1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}}), std::nullopt,
         std::nullopt},
        {u"3/31/2021", u"Dec", u"2020", rows({{1, 2020}, {2, 2020}, {3, 2020}, {4, 2020}, {1, 2021}}), 1, false},
        // Without a year to count from the rows stay unnamed, not named after year 0.
        {u"", u"", u"2020", {}, std::nullopt, false},
        {u"", u"", u"", {}, std::nullopt, false},
        {u"", u"12/31/2020", u"", {}, std::nullopt, std::nullopt},
        {u"8/31/2020", u"", u"2020", {}, std::nullopt, false},
        {u"8/31/2020", u"12", u"", {}, std::nullopt, true},
        // A quarter end that is a fiscal quarter end names them from its own year.
        {u"6/30/2021", u"", u"", rows({{2, 2020}, {3, 2020}, {4, 2020}, {1, 2021}, {2, 2021}}), 2, false},
        // A two-digit year never equals a four-digit line 94.
        {u"3/31/21", u"12", u"2020", rows({{1, 20}, {2, 20}, {3, 20}, {4, 20}, {1, 21}}), 1, true},
    };
    for (const auto &c : cases) {
        const QuarterNames names = quarterNames(c.quarterEnd, c.fiscalYearEnd, c.lastFiscalYear);
        const std::string what =
            QString::fromUtf16(c.quarterEnd).toStdString() + " / " + QString::fromUtf16(c.fiscalYearEnd).toStdString();
        EXPECT_EQ(names.rows, c.rows) << what;
        EXPECT_EQ(names.numQtrs, c.numQtrs) << what;
        EXPECT_EQ(names.plotqtrs, c.plotqtrs) << what;
    }
}

TEST(QuarterlyGrid, ShowsTheFiveLatestQuartersAndWritesThemBack)
{
    StudyLines lines = withLines(
        {{205, u"12.3"}, {209, u"15"}, {213, u"-0.1"}, {217, u"0.6"}, {221, u"0.1"}, {225, u"0.125"}, {202, u"old"}});
    const QuarterValues values = quarterValues(lines);
    EXPECT_EQ(values[0], (std::array<QString, 3>{u"12.30"_s, u"-.10"_s, u".100"_s}));
    EXPECT_EQ(values[4], (std::array<QString, 3>{u"15.00"_s, u".60"_s, u".125"_s}));
    EXPECT_EQ(values[2], (std::array<QString, 3>{}));

    QuarterValues edited = values;
    edited[2][0] = u" "_s; // a cell never filled holds a blank, stored as it stands
    quarterlyToLines(edited, lines);
    // The cell shows 12.30 while the line holds 12.3. Storing the cell text regardless would
    // rewrite lines that nobody edited, so a cell is compared with what its line would show.
    EXPECT_EQ(lines[205], u"12.3") << "a cell showing its line leaves the line as it is";
    EXPECT_EQ(lines[207], u" ");
    EXPECT_EQ(lines[208], QString());
    EXPECT_EQ(lines[202], u"old");
    // The current dividend is the latest quarterly dividend times four, 0.125 * 4 = .50, and is
    // stored with each write-back.
    EXPECT_EQ(lines[line::CurrentDividend], u".50");

    edited[4][2].clear();
    quarterlyToLines(edited, lines);
    // An emptied dividend counts as zero in that product, so the derived line becomes .00 and does
    // not keep the earlier .50.
    EXPECT_EQ(lines[line::CurrentDividend], u".00");
}

TEST(QuarterlyGrid, AFetchedFigureTakesOnlyALineNobodyChanged)
{
    const StudyLines asked = withLines({{209, u"15"}, {217, u"0.6"}, {225, u"0.125"}});
    StudyLines lines = asked;
    lines[217] = u"0.75"_s; // the latest EPS, typed while the request was out
    FetchedQuarters fetched;
    fetched[4] = {u"16.5"_s, u"0.70"_s, u"0.130"_s};
    fetched[0][0] = u"12"_s;
    const auto written = fetchedQuartersToLines(fetched, asked, lines);
    // Acceptance is decided cell by cell. The EPS typed as 0.75 is kept, while the two other
    // figures of the same quarter are still stored, in the text form in which they were fetched.
    EXPECT_EQ(written[4], (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(written[0], (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(lines[209], u"16.5");
    EXPECT_EQ(lines[217], u"0.75");
    EXPECT_EQ(lines[225], u"0.130");
    EXPECT_EQ(lines[205], u"12");
    EXPECT_EQ(lines[line::CurrentDividend], u".52") << "four times the latest dividend";

    // A current dividend typed while the request was out is not replaced by the one derived.
    lines = asked;
    // The derived line follows the same rule as the fetched ones. It was empty when asked and now
    // holds 2.00, so it stays, even though the dividend it would be derived from has changed.
    lines[line::CurrentDividend] = u"2.00"_s;
    fetchedQuartersToLines(fetched, asked, lines);
    EXPECT_EQ(lines[225], u"0.130");
    EXPECT_EQ(lines[line::CurrentDividend], u"2.00");
}

TEST(QuarterlyGrid, DatesAndLineBreaks)
{
    EXPECT_EQ(slashDate(u"3-31-2021"), u"3/31/2021");
    EXPECT_EQ(beforeLineBreak(u"9\nmore"), u"9");
    EXPECT_EQ(beforeLineBreak(u"12/31/2020\r\nx"), u"12/31/2020");
    EXPECT_EQ(beforeLineBreak(u"6"), u"6");
}

// ---- Latest quarter

TEST(LatestQuarter, ComparesWithTheYearAgoQuarter)
{
    // A percentage is given only when both figures are above zero: (.60 - .50) / .50 = 20.00. A
    // move from loss to profit gives "NMF (P)", from profit to loss "NMF (L)", and two losses or a
    // zero on either side plain "NMF". The percent sign goes into the cell but not into the stored
    // change, and the NMF texts carry none.
    const struct {
        const char16_t *latestEps, *yearAgoEps;
        const char16_t *epsChange, *epsCell;
    } cases[] = {
        {u".60", u".50", u"20.00", u"20.00%"},     {u".20", u"-.10", u"NMF (P)", u"NMF (P)"},
        {u"-.10", u".20", u"NMF (L)", u"NMF (L)"}, {u"-.20", u"-.10", u"NMF", u"NMF"},
        {u".00", u".50", u"NMF", u"NMF"},          {u".50", u".00", u"NMF", u"NMF"},
        {u".50", u".50", u".00", u".00%"},
    };
    for (const auto &c : cases) {
        const LatestQuarter q = latestQuarter(c.latestEps, c.yearAgoEps, u"10.00", u"8.00");
        EXPECT_EQ(q.epsChange, QString::fromUtf16(c.epsChange)) << QString::fromUtf16(c.latestEps).toStdString();
        EXPECT_EQ(q.cells[2][0], QString::fromUtf16(c.epsCell));
        EXPECT_EQ(q.salesChange, u"25.00");
        EXPECT_EQ(q.cells[2][1], u"25.00%");
    }

    // A quarter not filled shows nothing and gives no change: none at all, or one side only.
    const struct {
        const char16_t *latestEps, *yearAgoEps, *latestSales, *yearAgoSales;
        std::array<std::array<QString, 2>, 3> cells;
    } missing[] = {
        {u"", u"", u" ", u"", {{{u""_s, u""_s}, {u""_s, u""_s}, {u""_s, u""_s}}}},
        {u".60", u"", u"10", u" ", {{{u".60"_s, u"10.00"_s}, {u""_s, u""_s}, {u""_s, u""_s}}}},
        {u"", u".00", u"", u"8", {{{u""_s, u""_s}, {u".00"_s, u"8.00"_s}, {u""_s, u""_s}}}},
    };
    for (const auto &c : missing) {
        const LatestQuarter q = latestQuarter(c.latestEps, c.yearAgoEps, c.latestSales, c.yearAgoSales);
        EXPECT_EQ(q.cells, c.cells) << QString::fromUtf16(c.latestEps).toStdString();
        EXPECT_EQ(q.epsChange, u"");
        EXPECT_EQ(q.salesChange, u"");
    }

    // Sales have no profit or loss variants: a negative figure on either side gives plain "NMF".
    EXPECT_EQ(latestQuarter(u"1", u"1", u"10", u"-4").salesChange, u"NMF");
    EXPECT_EQ(latestQuarter(u"1", u"1", u"-10", u"4").salesChange, u"NMF");
}

// ---- Capital position grid

TEST(PositionGrid, ShowsTheItemsWithTheirChangeAndMissingValues)
{
    // An empty line is no zero: it shows empty, with no change beside it.
    const PositionFill empty = fillPosition(StudyLines());
    for (int item : {0, 1, 2, 3, 5})
        EXPECT_EQ(empty.grid.items[item], (std::array<QString, 3>{})) << item;
    // Short-term debt is the exception among the six items: an empty or zero value shows as "n/a",
    // and so does the change beside it. Interest coverage treats a missing value the same way,
    // while total assets stay empty.
    EXPECT_EQ(empty.grid.items[4], (std::array<QString, 3>{u"n/a"_s, u"n/a"_s, u"n/a"_s}));
    EXPECT_EQ(empty.grid.interestCoverage, u"n/a");
    EXPECT_EQ(empty.grid.totalAssets, QString());
    const PositionFill half = fillPosition(withLines({{152, u"110"}, {159, u"100"}, {line::TotalAssets, u"0"}}));
    EXPECT_EQ(half.grid.items[0], (std::array<QString, 3>{u"110.0"_s, QString(), QString()}));
    EXPECT_EQ(half.grid.items[1], (std::array<QString, 3>{QString(), u"100.0"_s, QString()}));
    EXPECT_EQ(half.grid.totalAssets, u"0.0");

    const StudyLines lines = withLines({{152, u"110"},
                                        {158, u"100"},
                                        {153, u"90"},
                                        {159, u"100"},
                                        {154, u"0"},
                                        {160, u"100"},
                                        {155, u"1.04"},
                                        {161, u"1.06"},
                                        {156, u"0.04"},
                                        {162, u"3"},
                                        {157, u"2345.67"},
                                        {163, u"2000"},
                                        {line::InterestCoverage, u"1,234.56"},
                                        {line::TotalAssets, u"12345.67"},
                                        {line::Beta, u"1.234"},
                                        {line::SICCode, u" 3571 "}});
    const PositionFill fill = fillPosition(lines);
    EXPECT_EQ(fill.grid.items[0], (std::array<QString, 3>{u"110.0"_s, u"100.0"_s, u"10.0%"_s}));
    EXPECT_EQ(fill.grid.items[1][2], u"-10.0%");
    EXPECT_EQ(fill.grid.items[2][2], u"-100.0%");
    // The change is taken from the one-decimal values shown.
    EXPECT_EQ(fill.grid.items[3], (std::array<QString, 3>{u"1.0"_s, u"1.1"_s, u"-9.1%"_s}));
    // The 0.04 rounds to 0.0 before the test for zero, so it also counts as no debt.
    EXPECT_EQ(fill.grid.items[4], (std::array<QString, 3>{u"n/a"_s, u"3.0"_s, u"n/a"_s}));
    EXPECT_EQ(fill.grid.items[5], (std::array<QString, 3>{u"2345.7"_s, u"2000.0"_s, u"17.3%"_s}));
    EXPECT_EQ(fill.grid.interestCoverage, u"1,234.6");
    EXPECT_EQ(fill.grid.totalAssets, u"12,345.7");
    EXPECT_EQ(fill.beta, u"1.23");
    EXPECT_EQ(fill.sic, u" 3571 ");
    EXPECT_EQ(fillPosition(withLines({{line::Beta, u"-0.5"}})).beta, u"-0.50");
}

TEST(PositionGrid, StoresTheCellsAndMissingValuesAsZero)
{
    // The store call has to compare the grid with the lines it came from. "n/a" in place of a
    // coverage of 4 is an edit and becomes 0.0, whereas the "n/a" that an empty debt line shows by
    // itself leaves that line empty.
    StudyLines lines = withLines({{line::TotalAssets, u"12345.67"}, {line::InterestCoverage, u"4"}, {163, u"2000"}});
    PositionValues grid = fillPosition(lines).grid;
    grid.items[4][0] = u"0"_s; // typed 0 as short-term debt
    grid.items[0][0] = u"12.34"_s;
    grid.items[1][1] = u"n/a"_s;   // "n/a" outside row 4 reads 0
    grid.items[0][2] = u"typed"_s; // the change column is not read
    grid.interestCoverage = u"n/a"_s;
    positionToLines(grid, lines);
    EXPECT_EQ(lines[152], u"12.3");
    EXPECT_EQ(lines[156], u"0.0");
    EXPECT_EQ(lines[159], u"0.0");
    EXPECT_EQ(lines[163], u"2000.0");
    EXPECT_EQ(lines[line::InterestCoverage], u"0.0");
    // Total assets are stored as shown, thousands separator included, so whatever reads this line
    // must accept the comma.
    EXPECT_EQ(lines[line::TotalAssets], u"12,345.7");
    // What was empty and still shows as empty ("n/a" for short-term debt) stays empty.
    for (int n : {153, 154, 155, 157, 158, 160, 161, 162})
        EXPECT_EQ(lines[n], QString()) << n;

    // Shown again, the stored values come back as they were shown.
    const PositionFill again = fillPosition(lines);
    EXPECT_EQ(again.grid.items[4][0], u"n/a");
    EXPECT_EQ(again.grid.items[4][2], u"n/a");
    EXPECT_EQ(again.grid.interestCoverage, u"n/a");
    EXPECT_EQ(again.grid.totalAssets, u"12,345.7");
}

TEST(PositionGrid, ACellLeftEmptyStoresNoFigure)
{
    const StudyLines full = withLines({{152, u"110"},
                                       {153, u"90"},
                                       {154, u"50"},
                                       {155, u"300"},
                                       {156, u"20"},
                                       {157, u"150"},
                                       {158, u"100"},
                                       {159, u"80"},
                                       {160, u"40"},
                                       {161, u"250"},
                                       {162, u"10"},
                                       {163, u"120"},
                                       {line::InterestCoverage, u"1,234.5"},
                                       {line::TotalAssets, u"12,345.7"}});
    const struct {
        const char *cell;
        int item;   // -1 interest coverage, -2 total assets
        int column; // 0 current, 1 year ago
        int line;
    } cases[] = {
        {"year-ago inventories", 2, 1, 160},
        {"current cash", 0, 0, 152},
        {"year-ago short-term debt", 4, 1, 162},
        {"current liabilities", 5, 0, 157},
        {"interest coverage", -1, 0, line::InterestCoverage},
        {"total assets", -2, 0, line::TotalAssets},
    };
    for (const auto &c : cases) {
        // Both forms of an empty cell are tried, a null string and a single blank, and both must
        // clear the line.
        for (const QString &cleared : {QString(), u" "_s}) {
            StudyLines lines = full;
            PositionValues grid = fillPosition(lines).grid;
            (c.item == -1   ? grid.interestCoverage
             : c.item == -2 ? grid.totalAssets
                            : grid.items[c.item][c.column]) = cleared;
            positionToLines(grid, lines);
            // The expected lines are built in full and compared as a whole, so a change to any
            // unrelated line also fails. The items are rewritten with one decimal, 110 becoming
            // 110.0. Interest coverage and total assets already start in their shown form and so
            // need no conversion here.
            StudyLines expected = full;
            expected[c.line].clear();
            for (int n = 152; n <= 163; ++n)
                if (n != c.line)
                    expected[n] = text::format(text::toNumber(full[n]), u"0.0");
            EXPECT_EQ(lines, expected) << c.cell;

            // Shown again, the cell stays empty and its row shows no change.
            const PositionFill again = fillPosition(lines);
            // Short-term debt is skipped because its empty line shows "n/a" instead of an empty
            // cell.
            if (c.item >= 0 && c.item != 4) {
                EXPECT_EQ(again.grid.items[c.item][c.column], QString()) << c.cell;
                EXPECT_EQ(again.grid.items[c.item][2], QString()) << c.cell;
            }
            // A second edit elsewhere keeps it empty.
            PositionValues next = again.grid;
            // This cell is not among those cleared above, so the edit cannot refill the line being
            // watched.
            next.items[3][1] = u"251"_s;
            positionToLines(next, lines);
            EXPECT_EQ(lines[c.line], QString()) << c.cell;
        }
    }
}

// ---- Monthly prices

TEST(MonthlyGrid, CountsMonthsBackFromTodayBesideTheirPrices)
{
    StudyLines lines;
    for (int n = 478; n <= 537; ++n)
        lines[n] = QString::number(n);
    const auto rows = monthlyRows(lines, QDate(2025, 3, 15));
    EXPECT_EQ(rows[0].month, u"3-2025");
    EXPECT_EQ(rows[3].month, u"12-2024");
    EXPECT_EQ(rows[29].month, u"10-2022");
    EXPECT_EQ(rows[0].olderMonth, u"9-2022");
    EXPECT_EQ(rows[29].olderMonth, u"4-2020");
    EXPECT_EQ(rows[0].price, u"537");
    EXPECT_EQ(rows[29].price, u"508");
    EXPECT_EQ(rows[0].olderPrice, u"507");
    EXPECT_EQ(rows[29].olderPrice, u"478");

    // The 31st is chosen because stepping back by months from the end of a month must not skip or
    // repeat one, and January must roll over into December of the year before.
    EXPECT_EQ(monthlyRows(StudyLines(), QDate(2024, 1, 31))[1].month, u"12-2023");
    EXPECT_TRUE(monthlyRows(StudyLines(), QDate(2024, 1, 31))[1].price.isEmpty());
}
