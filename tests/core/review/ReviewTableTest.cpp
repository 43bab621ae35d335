/*
 * Checks how a stored study, a set of numbered text lines, becomes one row of the review table,
 * and how such rows are marked, sorted and paged. Most tests start from one complete study,
 * replace a few of its lines, build the row with reviewRow and compare exact cell texts, blanks
 * included, or the cellMark of a column. The sorting tests drive rowLess and sortRows over rows
 * made the same way. The closing tests hold kLinesRead to the lines that shape a row, and compare
 * rows built from line views with rows built from fully split text.
 */
#include "review/ReviewTable.h"

#include "QtPrinters.h"
#include "StudyFixtures.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <functional>
#include <random>

using namespace review;

namespace {

// A complete study with every figure the review reads.
study::StudyLines widgetStudy()
{
    // The figures are picked so that derived cells are easy to check: quarters 214 to 217 add up
    // to 2.10 and 210 to 213 to 1.89, sales go from 100 to 120 and pretax profit from 12 to 18.
    // The tests below rest on these sums, so a value changed here moves expected texts and marks
    // in many of them.
    return withLines({{93, u"1.2"},         {91, u"40"},    {236, u"Fictional Widget Company"},
                      {126, u"0.12"},       {210, u"0.45"}, {211, u"0.46"},
                      {212, u"0.48"},       {213, u"0.50"}, {214, u"0.50"},
                      {215, u"0.52"},       {216, u"0.53"}, {217, u"0.55"},
                      {255, u"12/31/2023"}, {205, u"100"},  {209, u"120"},
                      {318, u"12"},         {322, u"18"},   {92, u"18"},
                      {132, u"20"},         {111, u"25"},   {112, u"15"},
                      {133, u"3.2"},        {197, u"16.4"}, {110, u"30"},
                      {151, u"90"}});
}

// Every cell's text, in column order.
QStringList cellsOf(const Row &row)
{
    // Runs to ColumnCount, so comparing two rows also covers the four change columns at the end.
    QStringList texts;
    for (int column = 0; column < ColumnCount; ++column)
        texts.append(row.cell(column).toString());
    return texts;
}

// Works on its own copy, taken by value, so the same study can be varied again and again. Lines
// not named keep their text, and a line set twice keeps the later text. In nested calls the outer
// values therefore override the inner ones.
study::StudyLines changed(study::StudyLines lines, std::initializer_list<std::pair<int, const char16_t *>> values)
{
    for (const auto &[n, value] : values)
        lines[n] = QString::fromUtf16(value);
    return lines;
}

} // namespace

// Some of the sums behind the texts: yield 1.2 / 40 = 3.00 %, margins 18 / 120 = 15.0 % and 12 /
// 100 = 12.0 %, twelve months 2.10 / 1.89 = up 11.11 %, relative value 18 / 20 = 90.0, the middle
// P/E (25 + 15) / 2 = 20.0, and P/E against growth 18 / 12 = 150.0.
TEST(ReviewTable, EveryCellOfACompleteStudy)
{
    const Row row = reviewRow(widgetStudy());
    // The index is the column number, so the order must follow the column constants. Leading
    // blanks and line breaks belong to the cell text. The last four entries repeat the changes
    // from the quarterly and twelve-month cells as bare figures, without label or percent sign.
    const std::array<const char *, ColumnCount> expected = {
        "1.20",
        "Fictional Widget Company",
        "3.00",
        "12.0",
        "12/23   0.55\n12/22   0.50\n    10.00%",
        "120.0\n100.0\n20.00%",
        "18.0  15.0%\n12.0  12.0%\n50.00%",
        " 2.10\n 1.89\n  11.11%",
        " 18.0",
        " 40.00",
        "90.0",
        "High: 25.0\n Ave: 20.0\n Low: 15.0",
        " 12.0%",
        "  150.0",
        "  3.20",
        "  16.4",
        " 30.0",
        " 90.0",
        "10.00",
        "20.00",
        "50.00",
        "11.11",
    };
    for (int column = 0; column < ColumnCount; ++column)
        EXPECT_EQ(row.cell(column).toString(), QString::fromUtf8(expected[column])) << "column " << column;
    // EPS rose 10.00 % against an estimate of 12 %, yet the row is complete: completeness asks
    // whether the needed figures are there, not whether they are good.
    EXPECT_FALSE(row.nameEmphasised);
    EXPECT_TRUE(isComplete(row));
}

// A blank line and a stored 0 are different inputs. Blank leaves the cell empty or with only its
// fixed text, while 0 is a figure that prints as .00 or .0 and turns a change measured from or to
// it into NMF. Prices differ: 0 or less counts as no price. Quarterly EPS appears as stored, so
// 0.5 stays 0.5, whereas sales and pretax profit are formatted to one decimal.
TEST(ReviewTable, MissingAndZeroFiguresLeaveTheirCellsAsTheRulesSay)
{
    // The initializer_list only refers to its pairs and does not own them. They live as long as
    // the array because the cases are written directly in its initialiser; a Case built elsewhere
    // and copied in would be left pointing at pairs that are gone.
    struct Case {
        const char *what;
        std::initializer_list<std::pair<int, const char16_t *>> lines;
        int column;
        const char *cell;
    };
    const Case cases[] = {
        {"no dividend", {{93, u""}}, Dividend, ""},
        {"a dividend of 0", {{93, u"0"}}, Dividend, ".00"},
        {"no dividend", {{93, u""}}, Yield, ""},
        {"no price", {{91, u""}}, Yield, ""},
        {"no average P/E ratio", {{132, u"0"}}, RelativeValue, ""},
        {"no growth", {{126, u""}}, PEOfGrowth, ""},
        {"no growth", {{126, u""}}, EstimatedEPS, ""},
        {"no growth", {{126, u""}}, EPSRate, ""},
        {"a growth of 0", {{126, u"0"}}, EstimatedEPS, ".0"},
        {"a growth of 0", {{126, u"0"}}, EPSRate, " .0%"},
        {"no average high P/E", {{111, u""}}, FiveYearPE, "High: \n Ave: \n Low: 15.0"},
        {"no average low P/E", {{112, u" "}}, FiveYearPE, "High: 25.0\n Ave: \n Low: "},
        {"no average P/E", {{111, u""}, {112, u""}}, FiveYearPE, "High: \n Ave: \n Low: "},
        {"average P/Es of 0", {{111, u"0"}, {112, u"0"}}, FiveYearPE, "High: .0\n Ave: .0\n Low: .0"},
        {"no return", {{197, u""}}, Return, ""},
        {"a return of 0", {{197, u"0"}}, Return, "  .0"},
        // A change needs a year-ago base and a figure now.
        {"no year-ago EPS", {{213, u""}}, QuarterEPS, "12/23   0.55\n12/22   \n"},
        {"no year-ago EPS", {{213, u""}}, QuarterEPSChange, ""},
        {"a year-ago EPS of 0", {{213, u"0"}}, QuarterEPS, "12/23   0.55\n12/22   0\n    NMF"},
        {"no latest EPS", {{217, u" "}}, QuarterEPSChange, ""},
        {"a latest EPS of 0", {{217, u"0"}}, QuarterEPSChange, "NMF"},
        {"EPS as stored", {{217, u"0.5"}, {213, u"0.5"}}, QuarterEPS, "12/23   0.5\n12/22   0.5\n    .00%"},
        {"no year-ago sales", {{205, u""}}, QuarterSales, "120.0\n\n"},
        {"no latest sales", {{209, u""}}, QuarterSales, "\n100.0\n"},
        {"latest sales of 0", {{209, u"0"}}, QuarterSales, ".0\n100.0\nNMF"},
        {"year-ago sales of 0", {{205, u"0"}}, QuarterSalesChange, "NMF"},
        {"no latest sales", {{209, u""}}, QuarterSalesChange, ""},
        {"no year-ago sales", {{205, u""}}, QuarterPretax, "18.0  15.0%\n12.0  \n50.00%"},
        {"no sales at all", {{205, u""}, {209, u""}}, QuarterPretax, "18.0  \n12.0  \n50.00%"},
        {"no year-ago pretax", {{318, u""}}, QuarterPretaxChange, ""},
        {"no year-ago pretax", {{318, u""}}, QuarterPretax, "18.0  15.0%\n  \n"},
        {"no latest pretax", {{322, u""}}, QuarterPretax, "  \n12.0  12.0%\n"},
        {"no latest pretax", {{322, u""}}, QuarterPretaxChange, ""},
        {"no earlier twelve months", {{210, u""}, {211, u""}, {212, u""}, {213, u""}}, TwelveMonthEPSChange, ""},
        {"no earlier twelve months", {{210, u""}, {211, u""}, {212, u""}, {213, u""}}, TwelveMonthEPS, " 2.10\n \n"},
        {"no latest twelve months", {{214, u""}, {215, u""}, {216, u""}, {217, u""}}, TwelveMonthEPS, " \n 1.89\n"},
        {"earlier twelve months of 0",
         {{210, u"0.1"}, {211, u"-0.1"}, {212, u"0"}, {213, u"0"}},
         TwelveMonthEPSChange,
         "NMF"},
        {"no latest twelve months", {{214, u""}, {215, u""}, {216, u""}, {217, u""}}, TwelveMonthEPSChange, ""},
        // Fewer than four quarters are no twelve months.
        {"a latest quarter of twelve months", {{214, u""}, {215, u""}, {216, u""}}, TwelveMonthEPSChange, ""},
        {"three latest quarters", {{216, u""}}, TwelveMonthEPS, " \n 1.89\n"},
        {"three latest quarters", {{216, u""}}, TwelveMonthEPSChange, ""},
        {"three earlier quarters", {{211, u" "}}, TwelveMonthEPS, " 2.10\n \n"},
        {"three earlier quarters", {{211, u" "}}, TwelveMonthEPSChange, ""},
        {"a loss", {{217, u"-0.10"}}, QuarterEPS, "12/23   -0.10\n12/22   0.50\n    NMF (L)"},
        {"a loss", {{217, u"-0.10"}}, QuarterEPSChange, "NMF (L)"},
        {"negative relative value", {{92, u"-5"}}, RelativeValue, "-25.0"},
        // A study that projects no next year's EPS stores no P/E: nothing rests on one.
        {"no P/E", {{92, u""}}, CurrentPE, ""},
        {"no P/E", {{92, u""}}, RelativeValue, ""},
        {"no P/E", {{92, u""}}, PEOfGrowth, ""},
        {"no P/E", {{92, u""}}, Price, " 40.00"},
        {"up/down above the scale", {{133, u"99.9+"}}, UpDown, "  99.9+"},
        {"no up/down", {{133, u""}}, UpDown, ""},
        {"no low price chosen", {{110, u""}}, LowPrice, ""},
        {"no forecast high price", {{151, u""}}, HighPrice, ""},
        // A price at or below 0 is none, nor the ratio and return that rest on it.
        {"a forecast high price of 0", {{151, u".0"}}, HighPrice, ""},
        {"a forecast high price below 0", {{151, u"-15.7"}}, HighPrice, ""},
        {"a forecast high price below 0", {{151, u"-15.7"}, {133, u"-2.2"}}, UpDown, ""},
        {"a forecast high price below 0", {{151, u"-15.7"}, {197, u"-12.0"}}, Return, ""},
        {"a forecast high price below 0", {{151, u"-15.7"}, {197, u"NMF"}}, Return, ""},
        {"no forecast high price", {{151, u""}}, UpDown, ""},
        {"no forecast high price", {{151, u""}}, Return, ""},
        {"a low price of 0", {{110, u"0"}}, LowPrice, ""},
        {"a low price below 0", {{110, u"-6.0"}}, LowPrice, ""},
        {"a low price below 0", {{110, u"-6.0"}}, UpDown, ""},
        {"a low price below 0", {{110, u"-6.0"}}, Return, "  16.4"},
        {"no low price chosen", {{110, u""}}, UpDown, "  3.20"},
        {"a name of 25 characters", {{236, u"Fictional Widget Companys"}}, Name, "Fictional Widget Companys"},
        {"a name of 26 characters", {{236, u"Fictional Widget Companies"}}, Name, "Fictional Widget Compan..."},
    };
    for (const Case &c : cases) {
        // Each case starts from a new complete study, so no change carries over into the next one.
        const Row row = reviewRow(changed(widgetStudy(), c.lines));
        EXPECT_EQ(row.cell(c.column).toString(), QString::fromUtf8(c.cell)) << c.what << ", column " << c.column;
    }
}

TEST(ReviewTable, ACellSetAnewLeavesEveryOtherCellAsItWas)
{
    Row row = reviewRow(widgetStudy());
    QStringList expected = cellsOf(row);
    // The texts are longer, shorter and of several lines compared with what they replace, and the
    // columns are set from the last to the first. If a new length shifted its neighbours, cells
    // already set or still untouched would come out wrong.
    const std::pair<int, const char *> sets[] = {{Price, "12345678901234567890"}, {Name, ""}, {Dividend, "a\nb"}};
    for (const auto &[column, text] : sets) {
        row.setCell(column, QString::fromUtf8(text));
        // The expectation keeps the earlier replacements, so each round also proves that the
        // previous ones are still in place.
        expected[column] = QString::fromUtf8(text);
        EXPECT_EQ(cellsOf(row), expected) << column;
    }
}

// Without an up/down ratio, or with one resting on a high or low price at or below 0, whatever
// line 133 kept.
TEST(ReviewTable, AStudyWithoutUpDownIsIncompleteAndItsNameEmphasised)
{
    for (const auto &[n, text] : {std::pair{133, u""}, {133, u" "}, {151, u"-15.7"}, {151, u".0"}, {110, u"0"}}) {
        const std::string what = "line " + std::to_string(n) + " \"" + QString::fromUtf16(text).toStdString() + '"';
        // On the complete study the quarterly EPS column would be marked Outside, 10.00 % being
        // below the estimated 12 %. Here the same column must give Incomplete, so that mark takes
        // precedence over the guideline.
        const Row row = reviewRow(changed(widgetStudy(), {{n, text}}));
        EXPECT_TRUE(row.nameEmphasised) << what;
        EXPECT_FALSE(isComplete(row)) << what;
        // Every column greys, also one that would be red on a complete row.
        for (int column = 0; column < ShownColumns; ++column)
            EXPECT_EQ(cellMark(row, column), Mark::Incomplete) << what << ", column " << column;
    }
}

// Without a price the price and what is measured against it show nothing, whatever the lines
// kept from an earlier price, and the study's analysis counts as incomplete.
TEST(ReviewTable, AStudyWithoutAPriceShowsNothingMeasuredAgainstOne)
{
    for (const char16_t *price : {u"", u"0", u"-40"}) {
        const std::string what = "price \"" + QString::fromUtf16(price).toStdString() + '"';
        const Row row = reviewRow(changed(widgetStudy(), {{91, price}}));
        for (int column : {Yield, CurrentPE, Price, RelativeValue, PEOfGrowth, UpDown, Return})
            EXPECT_EQ(row.cell(column).toString(), "") << what << ", column " << column;
        // The average P/Es and the chosen low price do not depend on the present price, so they
        // stay.
        EXPECT_EQ(row.cell(FiveYearPE).toString(), "High: 25.0\n Ave: 20.0\n Low: 15.0") << what;
        EXPECT_EQ(row.cell(LowPrice).toString(), " 30.0") << what;
        EXPECT_TRUE(row.nameEmphasised) << what;
        EXPECT_FALSE(isComplete(row)) << what;
    }
}

TEST(ReviewTable, AnEmptyStudyFillsARowOfEmptiesAndZeros)
{
    const Row row = reviewRow(study::StudyLines{});
    EXPECT_EQ(row.cell(Name).toString(), "");
    // The three blanks between quarter label and EPS are written even when both are empty, giving
    // two lines of blanks. The third line, meant for the change, loses its indent as well when
    // there is no change.
    EXPECT_EQ(row.cell(QuarterEPS).toString(), "   \n   \n");
    EXPECT_FALSE(isComplete(row));
}

TEST(ReviewTable, QuarterLabels)
{
    struct Case {
        const char *date;
        const char *latest;
        const char *yearAgo;
    };
    // The month loses a leading zero and the year keeps two digits, so 2024 and 24 give the same
    // label. The year before wraps within the century: 1/00 is followed back by 1/99. A month
    // above 12, a missing part or an empty year gives two empty labels, not half a pair.
    const Case cases[] = {
        {"12/31/2023", "12/23", "12/22"},
        {"6/30/2023", "6/23", "6/22"},
        {"1/31/2000", "1/00", "1/99"},
        {"3/31/24", "3/24", "3/23"},
        {"03/31/2024", "3/24", "3/23"},
        {"", "", ""},
        {"13/31/2023", "", ""},
        {"12/2023", "", ""},
        {"12/31/", "", ""},
        // A year no calendar holds still gives two digits, and no overflow on the way.
        {"3/31/99999999999999999999", "3/92", "3/91"},
    };
    for (const Case &c : cases) {
        // The pair comes as latest first, year-ago second, the order in which the quarterly EPS
        // cell lists them.
        const auto [latest, yearAgo] = quarterLabels(QString::fromUtf8(c.date));
        EXPECT_EQ(latest, QString::fromUtf8(c.latest)) << c.date;
        EXPECT_EQ(yearAgo, QString::fromUtf8(c.yearAgo)) << c.date;
    }
}

TEST(ReviewTable, ValuesOutsideTheGuidelinesAreMarked)
{
    struct Case {
        const char *what;
        std::initializer_list<std::pair<int, const char16_t *>> lines;
        int column;
        Mark mark;
    };
    const Case cases[] = {
        // EPS up 10.00 % against an estimated growth of 12 % and of 10 %.
        {"EPS slower than the growth", {{126, u"0.12"}}, QuarterEPS, Mark::Outside},
        {"EPS as fast as the growth", {{126, u"0.10"}}, QuarterEPS, Mark::Normal},
        {"EPS up 9.99 %", {{126, u"0.10"}, {217, u"0.54995"}}, QuarterEPS, Mark::Outside},
        {"sales up 20 %", {{126, u"0.20"}}, QuarterSales, Mark::Normal},
        {"sales up 20 % against a shown 20.1 %", {{126, u"0.2006"}}, QuarterSales, Mark::Outside},
        {"pretax up 50 %", {{126, u"0.51"}}, QuarterPretax, Mark::Outside},
        {"twelve months up 11.11 %", {{126, u"0.11"}}, TwelveMonthEPS, Mark::Normal},
        {"twelve months up 11.11 %", {{126, u"0.12"}}, TwelveMonthEPS, Mark::Outside},
        // EPS down 20 % where no growth is estimated: no guideline to fall short of.
        {"EPS falling without a growth estimate", {{126, u""}, {217, u"0.40"}}, QuarterEPS, Mark::Normal},
        {"EPS falling against a growth of 0", {{126, u"0"}, {217, u"0.40"}}, QuarterEPS, Mark::Outside},
        // No change, no guideline to fall short of.
        {"EPS without a year-ago base", {{126, u"0.12"}, {213, u""}}, QuarterEPS, Mark::Normal},
        {"EPS without a latest quarter", {{126, u"0.12"}, {217, u""}}, QuarterEPS, Mark::Normal},
        {"sales without a year-ago base", {{126, u"0.25"}, {205, u"0"}}, QuarterSales, Mark::Normal},
        {"pretax without a year-ago base", {{126, u"0.51"}, {318, u""}}, QuarterPretax, Mark::Normal},
        {"twelve months without an earlier year",
         {{126, u"0.12"}, {210, u""}, {211, u""}, {212, u""}, {213, u""}},
         TwelveMonthEPS,
         Mark::Normal},
        {"twelve months of three quarters", {{126, u"0.12"}, {216, u""}}, TwelveMonthEPS, Mark::Normal},
        {"relative value 79.9", {{92, u"79.9"}, {132, u"100"}}, RelativeValue, Mark::Outside},
        {"relative value 80", {{92, u"80"}, {132, u"100"}}, RelativeValue, Mark::Normal},
        {"relative value 120", {{92, u"120"}, {132, u"100"}}, RelativeValue, Mark::Normal},
        {"relative value 120.1", {{92, u"120.1"}, {132, u"100"}}, RelativeValue, Mark::Outside},
        {"return 14.9", {{197, u"14.9"}}, Return, Mark::Outside},
        {"return 15", {{197, u"15"}}, Return, Mark::Normal},
        {"other columns are never red", {{197, u"1"}, {92, u"500"}}, Price, Mark::Normal},
        {"other columns are never red", {{197, u"1"}}, EPSRate, Mark::Normal},
    };
    for (const Case &c : cases) {
        const Row row = reviewRow(changed(widgetStudy(), c.lines));
        EXPECT_EQ(cellMark(row, c.column), c.mark) << c.what;
    }
}

// A P/E below zero comes from a loss and one of "NMF" from no next year's EPS: the loss shows its
// figure, "NMF" shows as such and what rests on it as none, and neither is outside the guideline,
// which speaks of a price. A return without meaning, or none, is no return below 15 % either.
TEST(ReviewTable, ALossOrAFigureWithoutMeaningIsNeverOutside)
{
    struct Case {
        const char *what;
        std::initializer_list<std::pair<int, const char16_t *>> lines;
        int column;
        const char *cell;
        Mark mark;
    };
    // A P/E of -95.2 over the average of 20 shows as -476.0 and stays Normal although it is far
    // below 80, while a P/E of 3 gives 15.0 and is Outside. The sign of the P/E decides, not the
    // size of the result. A return differs: -3 is a real figure below 15 and is marked.
    const Case cases[] = {
        {"a loss", {{92, u"-95.2"}}, CurrentPE, " -95.2", Mark::Normal},
        {"a loss", {{92, u"-95.2"}}, RelativeValue, "-476.0", Mark::Normal},
        {"a loss", {{92, u"-95.2"}}, PEOfGrowth, "  NMF", Mark::Normal},
        {"shrinking earnings", {{126, u"-0.05"}}, PEOfGrowth, "  NMF", Mark::Normal},
        {"P/E NMF", {{92, u"NMF"}}, CurrentPE, " NMF", Mark::Normal},
        {"P/E NMF", {{92, u"NMF"}}, RelativeValue, "", Mark::Normal},
        {"P/E NMF", {{92, u"NMF"}}, PEOfGrowth, "", Mark::Normal},
        {"no P/E", {{92, u""}}, RelativeValue, "", Mark::Normal},
        {"relative value 15", {{92, u"3"}}, RelativeValue, "15.0", Mark::Outside},
        {"return NMF", {{197, u"NMF"}}, Return, "  NMF", Mark::Normal},
        {"no return", {{197, u""}}, Return, "", Mark::Normal},
        {"a return below zero", {{197, u"-3"}}, Return, "  -3.0", Mark::Outside},
    };
    for (const Case &c : cases) {
        const Row row = reviewRow(changed(widgetStudy(), c.lines));
        EXPECT_EQ(row.cell(c.column).toString(), QString::fromUtf8(c.cell)) << c.what << ", column " << c.column;
        EXPECT_EQ(cellMark(row, c.column), c.mark) << c.what << ", column " << c.column;
    }
}

// A change means something only between two figures above 0. From a loss, or across a zero, the
// quarter is told as the study tells its own ("NMF (P)" turned to a profit, "NMF (L)" to a loss),
// without "%", and it falls short of no growth estimate.
TEST(ReviewTable, AChangeFromALossOrAcrossZeroIsTheStudysMarkerAndNeverOutside)
{
    // Both forms of a change are checked: cell is the full text of the shown column, change the
    // text of the matching change column.
    struct Case {
        const char *what;
        std::initializer_list<std::pair<int, const char16_t *>> lines;
        int column;
        const char *cell;
        const char *change;
    };
    // The twelve-month cases work on sums. The earlier year of -0.30, -0.25, -0.20 and -0.20 gives
    // -.95; a last quarter of -1.80 brings the latest year to 0.50 + 0.52 + 0.53 - 1.80 = -.25,
    // and one of -1.60 to -.05. Margins are still worked out for losses: -20 on sales of 100 is
    // -20.0%.
    const Case cases[] = {
        {"EPS loss to profit",
         {{213, u"-0.20"}, {217, u"0.10"}},
         QuarterEPS,
         "12/23   0.10\n12/22   -0.20\n    NMF (P)",
         "NMF (P)"},
        {"EPS loss to smaller loss",
         {{213, u"-0.30"}, {217, u"-0.20"}},
         QuarterEPS,
         "12/23   -0.20\n12/22   -0.30\n    NMF",
         "NMF"},
        {"EPS profit to loss", {{217, u"-0.05"}}, QuarterEPS, "12/23   -0.05\n12/22   0.50\n    NMF (L)", "NMF (L)"},
        {"EPS from 0", {{213, u"0.00"}}, QuarterEPS, "12/23   0.55\n12/22   0.00\n    NMF", "NMF"},
        {"pretax loss to profit",
         {{318, u"-20"}, {322, u"15"}},
         QuarterPretax,
         "15.0  12.5%\n-20.0  -20.0%\nNMF (P)",
         "NMF (P)"},
        {"pretax loss to smaller loss",
         {{318, u"-20"}, {322, u"-15"}},
         QuarterPretax,
         "-15.0  -12.5%\n-20.0  -20.0%\nNMF",
         "NMF"},
        {"pretax profit to loss", {{322, u"-6"}}, QuarterPretax, "-6.0  -5.0%\n12.0  12.0%\nNMF (L)", "NMF (L)"},
        {"pretax from 0", {{318, u"0"}}, QuarterPretax, "18.0  15.0%\n.0  .0%\nNMF", "NMF"},
        {"twelve months loss to profit",
         {{210, u"-0.30"}, {211, u"-0.25"}, {212, u"-0.20"}, {213, u"-0.20"}},
         TwelveMonthEPS,
         " 2.10\n -.95\n  NMF (P)",
         "NMF (P)"},
        {"twelve months loss to smaller loss",
         {{210, u"-0.30"}, {211, u"-0.25"}, {212, u"-0.20"}, {213, u"-0.20"}, {217, u"-1.80"}},
         TwelveMonthEPS,
         " -.25\n -.95\n  NMF",
         "NMF"},
        {"twelve months profit to loss", {{217, u"-1.60"}}, TwelveMonthEPS, " -.05\n 1.89\n  NMF (L)", "NMF (L)"},
        {"twelve months from 0",
         {{210, u"0.10"}, {211, u"-0.10"}, {212, u"0"}, {213, u"0"}},
         TwelveMonthEPS,
         " 2.10\n .00\n  NMF",
         "NMF"},
        // Sales turn to no profit or loss: only "NMF".
        {"sales from 0", {{205, u"0"}}, QuarterSales, "120.0\n.0\nNMF", "NMF"},
        {"sales to 0", {{209, u"0"}}, QuarterSales, ".0\n100.0\nNMF", "NMF"},
    };
    for (const Case &c : cases) {
        // A growth estimate every change shown here would fall short of.
        const Row row = reviewRow(changed(changed(widgetStudy(), c.lines), {{126, u"0.50"}}));
        EXPECT_EQ(row.cell(c.column).toString(), QString::fromUtf8(c.cell)) << c.what;
        // The four change columns stand in the same order as the four columns they belong to, so
        // one offset, taken from the EPS pair, serves all. Inserting or reordering a column in
        // only one of the groups would break this.
        const int changeColumn = c.column + (QuarterEPSChange - QuarterEPS);
        EXPECT_EQ(row.cell(changeColumn).toString(), QString::fromUtf8(c.change)) << c.what;
        EXPECT_EQ(cellMark(row, c.column), Mark::Normal) << c.what;
    }
}

TEST(ReviewTable, HeadingsThatSort)
{
    for (int column = 0; column < ColumnCount; ++column) {
        // Everything from LowPrice on is refused, which takes in the change columns: they supply
        // the sort values of the quarterly columns but are no headings to sort by themselves.
        const bool refused = column == Dividend || column == EstimatedEPS || column == FiveYearPE || column >= LowPrice;
        EXPECT_EQ(sorts(column), !refused) << column;
    }
}

TEST(ReviewTable, TheQuarterlyColumnsSortByTheirChangeAndNamesAsText)
{
    // By the label alone "3/24" would come after "12/23".
    const Row early = reviewRow(changed(widgetStudy(), {{255, u"3/31/2024"}, {217, u"0.60"}}));
    // Up 10.00 % here against 0.60 / 0.50 = 20.00 % in the other row, so this one comes first when
    // ascending.
    const Row late = reviewRow(widgetStudy());
    EXPECT_TRUE(rowLess(late, early, QuarterEPS));
    EXPECT_FALSE(rowLess(early, late, QuarterEPS));

    // By character code a capital B comes before a small a, so these two names come out right only
    // when case is ignored.
    const Row lower = reviewRow(changed(widgetStudy(), {{236, u"acme"}}));
    const Row upper = reviewRow(changed(widgetStudy(), {{236, u"Bolt"}}));
    EXPECT_TRUE(rowLess(lower, upper, Name));
    EXPECT_FALSE(rowLess(upper, lower, Name));
    // Equal values are equal both ways.
    EXPECT_FALSE(rowLess(late, late, Price));
    // No return is none of 0: it comes after it, either way.
    const Row empty = reviewRow(changed(widgetStudy(), {{197, u""}}));
    const Row zero = reviewRow(changed(widgetStudy(), {{197, u"0"}}));
    // With descending set, rowLess tells which row comes first in descending order. Simply
    // swapping its arguments for that direction would put the empty return ahead of 0.
    for (const bool descending : {false, true}) {
        EXPECT_FALSE(rowLess(empty, zero, Return, descending));
        EXPECT_TRUE(rowLess(zero, empty, Return, descending));
    }
}

// A cell without a figure, empty or "NMF", follows every figure whichever way a column sorts;
// among themselves such cells keep their order.
TEST(ReviewTable, CellsWithoutAFigureSortAfterEveryFigure)
{
    struct Case {
        int column;
        int line;
        QStringList values;   // the line of each study, in the order handed over
        QList<int> ascending; // the studies in the order sorted
        QList<int> descending;
    };
    // In both directions the rows without a figure end the list in the order handed over, so
    // descending is not ascending reversed: the returns give 3, 4, 1 and then 1, 4, 3, each
    // followed by 0, 2. In the twelve-month cases -1.44 cancels 0.46 + 0.48 + 0.50, which makes
    // the earlier year exactly 0 and its change NMF.
    const Case cases[] = {
        {Return, 197, {"", "12", "NMF", "-3", "0"}, {3, 4, 1, 0, 2}, {1, 4, 3, 0, 2}},
        {CurrentPE, 92, {"NMF", "-95.2", "18", ""}, {1, 2, 0, 3}, {2, 1, 0, 3}},
        // The quarterly columns by their change: none without a year-ago base.
        {QuarterEPS, 213, {"", "0.50", "0", "0.60"}, {3, 1, 0, 2}, {1, 3, 0, 2}},
        {TwelveMonthEPS, 210, {"-1.44", "0.45", "-0.9"}, {1, 2, 0}, {2, 1, 0}},
        // A change from a loss, or from 0, has no figure either.
        {QuarterEPS, 213, {"-0.20", "0.50", "0.60", "0"}, {2, 1, 0, 3}, {1, 2, 0, 3}},
        {QuarterPretax, 318, {"-20", "12", "0", "20"}, {3, 1, 0, 2}, {1, 3, 0, 2}},
        {TwelveMonthEPS, 210, {"-2", "0.45", "-1.44"}, {1, 0, 2}, {1, 0, 2}},
    };
    for (const Case &c : cases) {
        for (const bool descending : {false, true}) {
            QVector<Row> rows;
            for (int k = 0; k < c.values.size(); ++k) {
                // Only one line differs between the studies of a case, so the order can come from
                // nothing else.
                study::StudyLines lines = widgetStudy();
                lines[c.line] = c.values[k];
                rows.append(reviewRow(lines));
                // The row carries its original place along through the sort, which is how the
                // resulting order is read back below.
                rows.back().study = k;
            }
            sortRows(rows, c.column, descending);
            QList<int> order;
            for (const Row &row : rows)
                order.append(row.study);
            EXPECT_EQ(order, descending ? c.descending : c.ascending)
                << "column " << c.column << (descending ? " down" : " up");
        }
    }
}

TEST(ReviewTable, SortingManyEqualValuesByEveryColumnIsStableBothWays)
{
    // 200 studies of few distinct values; the low price (a column that never sorts) names each.
    QVector<Row> rows;
    for (int i = 0; i < 200; ++i) {
        const QString id = QString::number(i);
        // Three values over 200 rows make ties in the sorted columns certain. One of them is 0, so
        // a third of the rows have no price and hold empty cells too.
        const QString small = QString::number(i % 3);
        const QString name =
            i % 4 == 0 ? QStringLiteral("Same Name") : QStringLiteral("Name ") + QString::number(i % 7);
        study::StudyLines lines = widgetStudy();
        for (int n : {91, 92, 93, 126, 132, 133, 197, 205, 209, 213, 217, 318, 322})
            lines[n] = small;
        lines[236] = name;
        lines[110] = id;
        if (i % 5 == 0)
            lines[133].clear();
        rows.append(reviewRow(lines));
    }
    // The low price cell is padded and has a decimal, as in " 30.0", so it is read back as a
    // number and cut to an int.
    const auto id = [](const Row &row) { return int(text::toNumber(row.cell(LowPrice))); };
    for (int column = 0; column < ShownColumns; ++column) {
        if (!sorts(column))
            continue;
        for (bool descending : {false, true}) {
            // The rows are not put back between rounds. Each sort starts from the order the
            // previous one left, so stability is measured against these places and not against the
            // order of creation.
            const QVector<Row> before = rows;
            QHash<int, int> placeBefore;
            for (int i = 0; i < before.size(); ++i)
                placeBefore.insert(id(before[i]), i);
            sortRows(rows, column, descending);
            // Stops here if rows were lost or added, since the comparisons of neighbours below
            // would say little about such a list.
            ASSERT_EQ(rows.size(), 200);
            for (int i = 1; i < rows.size(); ++i) {
                const Row &a = rows[i - 1];
                const Row &b = rows[i];
                SCOPED_TRACE(testing::Message()
                             << "column " << column << (descending ? " down" : " up") << " at " << i);
                // Asked with the same direction as the sort: no row may belong before the one
                // ahead of it.
                EXPECT_FALSE(rowLess(b, a, column, descending));
                // Two rows tie when neither comes before the other. Tied rows must keep their
                // earlier places in a descending sort too, which reversing an ascending result
                // would not give.
                if (!rowLess(a, b, column) && !rowLess(b, a, column)) {
                    EXPECT_LT(placeBefore.value(id(a)), placeBefore.value(id(b)));
                }
            }
        }
    }
}

TEST(ReviewTable, PagesOfThirteenStudies)
{
    // No studies still make one page. A full page does not open another: 1001 = 77 * 13 fills
    // exactly 77 pages, and one study more needs the 78th.
    const std::pair<int, int> cases[] = {{0, 1},  {1, 1},  {12, 1},    {13, 1},   {14, 2},
                                         {26, 2}, {27, 3}, {1001, 77}, {1002, 78}};
    for (const auto &[studies, pages] : cases)
        EXPECT_EQ(pageCount(studies), pages) << studies;
}

TEST(ReviewTable, RowHeightFollowsTheWindowHeight)
{
    // The height goes in steps with the upper limit included: 39 up to 750, 42 up to 900 and 47
    // from 901, and it is still 47 at 3075.
    const std::pair<int, int> cases[] = {{580, 39}, {750, 39}, {751, 42}, {900, 42}, {901, 47}, {3075, 47}};
    for (const auto &[height, rowHeightThere] : cases)
        EXPECT_EQ(rowHeight(height), rowHeightThere) << height;
}

TEST(ReviewTable, PrintedNamesDropTheEllipsis)
{
    EXPECT_EQ(printedName(QStringLiteral("Fictional Widget Companys")), "Fictional Widget Companys");
    // One more character goes with the three dots: the shortened text of 26 characters prints as
    // 22. The name of 25 characters, which was never shortened, stays whole.
    EXPECT_EQ(printedName(QStringLiteral("Fictional Widget Compan...")), "Fictional Widget Compa");
}

// kLinesRead is also what splitLines is given below to pick lines from a stored study. If
// reviewRow came to use a line not named there, rows built that way would lack it, so the list has
// to change together with the row's code.
TEST(ReviewTable, ARowHangsOnNoLineButThoseItNamesAsRead)
{
    const auto cells = [](const study::StudyLines &lines) { return cellsOf(reviewRow(lines)); };
    for (const char *name : {"steady-grower", "cyclical-with-loss", "young-no-dividend", "northwind-complete"}) {
        study::StudyLines whole;
        study::splitText(sampleStudy(name), whole);
        // Holds only the named lines and leaves the rest empty, so a cell that draws on any other
        // line filled in the sample would differ from the row of the whole study.
        study::StudyLines named;
        for (int n : kLinesRead)
            named[n] = whole[n];
        EXPECT_EQ(cells(named), cells(whole)) << name;
    }
    // Any other line, set to a figure or emptied, changes nothing.
    const study::StudyLines study = widgetStudy();
    const auto shown = cells(study);
    // This is the opposite check: each line outside the list is tried with a number, a date and
    // nothing, one line at a time on an otherwise complete study.
    for (int n = 1; n <= study::kLastElement; ++n) {
        if (std::find(std::begin(kLinesRead), std::end(kLinesRead), n) != std::end(kLinesRead))
            continue;
        for (const QString &value : {QStringLiteral("7.5"), QStringLiteral("3/31/2024"), QString()}) {
            study::StudyLines other = study;
            other[n] = value;
            EXPECT_EQ(cells(other), shown) << "line " << n;
        }
    }
    // Ascending, each once, as a reader of only these lines takes them.
    EXPECT_TRUE(std::is_sorted(std::begin(kLinesRead), std::end(kLinesRead), std::less_equal<>()));
}

namespace {

// A stored study's bytes with the lines a review reads drawn from figures, dates, names and the
// text a user or an older file may leave: blanks, other scripts, bytes that are no UTF-8.
QByteArray randomStudyBytes(std::mt19937 &random)
{
    // Some entries are cut or invalid UTF-8 and some hold blanks beyond ASCII. Both ways of
    // reading must turn these into the same text, also where two entries are joined into one line.
    static const char *const pieces[] = {
        "12.5",
        "-3",
        " 1.25",
        "\t7",
        "0",
        "-0",
        ".5",
        "5.",
        "+2.75",
        "1e5",
        "1,234.5",
        "12345678901234567890.5",
        "0.000001",
        "999999.995",
        "",
        " ",
        "  \t ",
        "abc",
        "12/31/2023",
        "3/31/24",
        " 6/30/2024 ",
        "1/2/3/4",
        "13/1/2024",
        "0/1/2024",
        "12//",
        "\xc2\xa0",
        "\xc2\xa0"
        "5",
        "\xef\xbc\x91\xef\xbc\x92",
        "\xef\xbb\xbf"
        "12",
        "Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale des \xc3\x89nergies",
        "\xf0\x9f\x93\x88 Growth",
        "\xff",
        "1.5\xe2\x82",
        "\xe2\x82\xac 12",
        "Fictional Widget Company Incorporated",
    };
    const char *const ends[] = {"\r\n", "\n", "\r"};
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<size_t> end(0, std::size(ends) - 1);
    std::uniform_int_distribution<int> digit(0, 9);
    const int count = std::uniform_int_distribution<int>(200, study::kLastElement + 2)(random);
    QByteArray bytes;
    for (int n = 1; n <= count; ++n) {
        // About a third of the lines come from the pieces, half of those joined from two; the
        // others are plain numbers.
        if (random() % 3 == 0) {
            bytes += pieces[piece(random)];
            if (random() % 2)
                bytes += pieces[piece(random)];
        } else {
            // Gives values from -20 to 103.3 with no to three decimals, so losses and figures
            // around 0 turn up as well.
            bytes += QByteArray::number(digit(random) * 13.7 - 20, 'f', digit(random) % 4);
        }
        // The last line gets an ending only half the time, so texts with and without a final line
        // break both occur. Three times in four the remainder by 1 is 0 and picks "\r\n";
        // otherwise any of the three endings may come, which mixes them within one study.
        if (n < count || random() % 2)
            bytes += ends[end(random) % (random() % 4 == 0 ? 3 : 1)];
    }
    return bytes;
}

} // namespace

TEST(ReviewTable, AStoredStudyReadAsViewsOfItsBytesGivesTheRowOfItsLines)
{
    // The fixed seed makes a failure come back on the next run of the same build.
    std::mt19937 random(2026);
    // One text holds every study's lines in turn, as for a review of many.
    QString held;
    // Used again for every study, while the split lines below start empty each time. A short study
    // after a long one would show the earlier study's figures if any view were left over.
    study::LineViews views;
    for (int i = 0; i < 300; ++i) {
        const QByteArray bytes = randomStudyBytes(random);
        study::StudyLines lines;
        // The reference way: decode all the bytes first, then split the text into lines.
        study::splitText(QString::fromUtf8(bytes), lines);
        const Row expected = reviewRow(lines);
        // The way under test starts from the undecoded bytes and asks only for the lines in
        // kLinesRead. The row is built at once, while bytes and held are both still there.
        study::splitLines(bytes, kLinesRead, views, held);
        const Row row = reviewRow(views);
        // Stops at the first difference and prints the study's bytes, which are enough to repeat
        // the case by itself.
        ASSERT_EQ(cellsOf(row), cellsOf(expected)) << bytes.toStdString();
        ASSERT_EQ(row.nameEmphasised, expected.nameEmphasised) << bytes.toStdString();
    }
}
