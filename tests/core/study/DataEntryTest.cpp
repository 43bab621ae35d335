/*
 * Checks the functions that turn what a user types into the texts a study shows and stores:
 * prices, fiscal dates, share counts, popup rows, grid cells and years. Where an entry can be
 * refused, the result is an empty optional, so the cases tell a refusal from an empty text. The
 * last two tests cover the count of years with figures and the way keys move through a grid.
 */
#include "study/DataEntry.h"
#include "text/NumberText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace study;
using namespace Qt::StringLiterals;

// The shown amounts drop a leading zero, so 0.5 becomes .50 and 0 becomes .00. tidiedPrice makes
// .00 of a text that is no number, while fieldAmountShown leaves an empty text empty.
TEST(DataEntry, PricesLoseTheirCommasAndKeepTwoDecimals)
{
    EXPECT_EQ(tidiedPrice(u"1,234.5"), "1234.50");
    EXPECT_EQ(tidiedPrice(u"0.5"), ".50");
    EXPECT_EQ(tidiedPrice(u"abc"), ".00");
    EXPECT_EQ(fieldAmountShown(u"1234.5"), "1234.50");
    EXPECT_EQ(fieldAmountShown(u"0"), ".00");
    EXPECT_EQ(fieldAmountShown(u""), "") << "a figure never given is no 0";
    EXPECT_EQ(dateShown(QDate(2026, 3, 7)), "03/07/2026");
    EXPECT_EQ(dateShown(QDate(2024, 12, 31)), "12/31/2024");
}

TEST(DataEntry, TheFiscalYearFieldGivesTheYearEndAndTheYear)
{
    // On leaving the field the text stays as typed and a year is found only in a whole date, so
    // 12/31 gives none. On return a text with dashes is cut: 12-31-2023 leaves 12 as the year end
    // and 2023 as the year.
    const FiscalYearLines left = fiscalYearOnLeaving(u"12/31/2023");
    EXPECT_EQ(left.fiscalYearEnd, "12/31/2023");
    EXPECT_EQ(left.lastFiscalYear, "2023");
    EXPECT_EQ(fiscalYearOnLeaving(u"12/31").lastFiscalYear, "");

    const FiscalYearLines returned = fiscalYearOnReturn(u"12-31-2023");
    EXPECT_EQ(returned.fiscalYearEnd, "12");
    EXPECT_EQ(returned.lastFiscalYear, "2023");

    EXPECT_FALSE(isEntered(u""));
    EXPECT_FALSE(isEntered(u" "));
    EXPECT_TRUE(isEntered(u"  "));
}

TEST(DataEntry, InstitutionalSharesAreStoredInThousands)
{
    EXPECT_EQ(institutionalSharesLine(u"1,234.5"), "1234500.000");
    EXPECT_EQ(institutionalSharesLine(u""), "0.000");
}

TEST(DataEntry, PopupRowsAsTheWindowOpens)
{
    EXPECT_EQ(exchangeRowOnOpen(u"NYSE"), 0);
    EXPECT_EQ(exchangeRowOnOpen(u"ase"), 1);
    EXPECT_EQ(exchangeRowOnOpen(u"AMEX"), 2); // only the code "ASE" chooses AMEX here
    EXPECT_EQ(exchangeRowOnOpen(u"TSX"), 3);
    EXPECT_EQ(exchangeRowOnOpen(u"Other"), 4);
    EXPECT_EQ(exchangeRowOnOpen(u""), 2);

    EXPECT_EQ(dataSourceRowOnOpen(u"V"), 0);
    EXPECT_EQ(dataSourceRowOnOpen(u"bi"), 1);
    EXPECT_EQ(dataSourceRowOnOpen(u"StkCntrl"), 2);
    EXPECT_EQ(dataSourceRowOnOpen(u"M"), 3);
    EXPECT_EQ(dataSourceRowOnOpen(u"Vexo"), 4);
    EXPECT_EQ(dataSourceRowOnOpen(u"Free"), 5);
    // A source that is not in the list chooses no row, unlike the exchange popup, which falls back
    // to row 2 for an empty text.
    EXPECT_FALSE(dataSourceRowOnOpen(u"").has_value());
    EXPECT_FALSE(dataSourceRowOnOpen(u"NAIC").has_value());
}

TEST(DataEntry, TypedCellsTakeTheirGridsMasks)
{
    EXPECT_EQ(quarterlyCellShown(1, u"1234.567"), "1234.57");
    EXPECT_EQ(quarterlyCellShown(2, u"-0.5"), "-.50");
    // A quarterly dividend keeps its third decimal.
    EXPECT_EQ(quarterlyCellShown(3, u"0.125"), ".125");
    EXPECT_EQ(annualCellShown(0, u"NA"), "NA");
    EXPECT_EQ(annualCellShown(9, u"2.3456"), "2.346");
}

TEST(DataEntry, AYearCellTakesAYearInTheLastRowAndNAInEvery)
{
    // An empty optional means that the row refuses the text. The year is matched as text and not
    // read as a number: 2024.0, a leading blank and 0999 are refused, and NA keeps the case it was
    // typed in.
    const struct {
        const char16_t *typed;
        std::optional<QString> lastRow;
        std::optional<QString> earlierRow;
    } cases[] = {
        {u"2024", u"2024"_s, std::nullopt},
        {u"na", u"na"_s, u"na"_s},
        {u"NA", u"NA"_s, u"NA"_s},
        {u"95.50", std::nullopt, std::nullopt},
        {u"95", std::nullopt, std::nullopt},
        {u"", std::nullopt, std::nullopt},
        {u"2024.0", std::nullopt, std::nullopt},
        {u"0999", std::nullopt, std::nullopt},
        {u" 2024", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(annualYearShown(true, c.typed), c.lastRow) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(annualYearShown(false, c.typed), c.earlierRow) << QString::fromUtf16(c.typed).toStdString();
    }
    // The fiscal year's end takes the year when it is a whole date.
    EXPECT_EQ(fiscalYearEndInYear(u"12/31/2023", u"2024"), "12/31/2024");
    EXPECT_EQ(fiscalYearEndInYear(u"6", u"2024"), "6");
    EXPECT_EQ(fiscalYearEndInYear(u"", u"2024"), "");
}

TEST(DataEntry, TypedNumbersDropSeparatorsAndCurrencyButNothingElse)
{
    // The minus may stand before the currency sign, so -$1,000 is -1000, and blanks around the
    // figure are dropped. What is left must be one whole figure: a lone $, 12x and 1.2.3 give no
    // value, neither zero nor the part that could be read.
    const struct {
        const char16_t *typed;
        std::optional<double> value;
    } cases[] = {
        {u"2,250.5", 2250.5},     {u"$215.4", 215.4},     {u"-$1,000", -1000.0},
        {u" 12 ", 12.0},          {u".5", 0.5},           {u"7.", 7.0},
        {u"NA", std::nullopt},    {u"abc", std::nullopt}, {u"12x", std::nullopt},
        {u"1.2.3", std::nullopt}, {u"$", std::nullopt},   {u"--5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::typedNumber(c.typed), c.value) << QString::fromUtf16(c.typed).toStdString();
    // A figure that is not a number gives no cell text; the year's cell takes any text.
    EXPECT_EQ(annualCellShown(3, u"NA"), std::nullopt);
    EXPECT_EQ(quarterlyCellShown(1, u"2,250.5"), "2250.50");
    EXPECT_EQ(quarterlyCellShown(2, u"abc"), std::nullopt);
}

TEST(DataEntry, LastEpsYearIndexCountsRowsWithEpsAndSales)
{
    // The index is the count of rows with both cells filled, less one, so no such row gives -1.
    // Row 9 with only column 3 filled does not count; once rows 8 and 9 have columns 3 and 6 the
    // answer is 2 - 1 = 1.
    AnnualCells cells;
    EXPECT_EQ(lastEpsYearIndex(cells), "-1");
    cells[9][3] = QStringLiteral("2.00");
    EXPECT_EQ(lastEpsYearIndex(cells), "-1");
    cells[9][6] = QStringLiteral(" "); // a blank is something
    cells[8][3] = QStringLiteral("1.00");
    cells[8][6] = QStringLiteral("10.000");
    EXPECT_EQ(lastEpsYearIndex(cells), "1");
}

TEST(DataEntry, EditingWalksAlongRowsAndDownColumns)
{
    const QString tab(QChar(9));
    const QString ret(QChar(13));
    const QString enter(QChar(3));
    const QString back(kBackTabKey);
    // A walk is given as the number of rows, the first column and the last column, both included.
    // In the quarterly grid Tab goes from {2,3} to {3,1}; Return goes from {4,3} round to {0,1},
    // where Tab would leave the grid.
    const GridWalk quarterly{5, 1, 3};
    const GridWalk annual{10, 0, 9};
    const GridWalk extended{10, 0, 2};
    const struct {
        GridWalk grid;
        GridCell from;
        QString key;
        GridCell to;
    } cases[] = {
        {quarterly, {0, 1}, tab, {0, 2}},   {quarterly, {2, 3}, tab, {3, 1}}, {quarterly, {1, 2}, ret, {2, 2}},
        {quarterly, {4, 2}, enter, {0, 3}}, {quarterly, {4, 3}, ret, {0, 1}}, {annual, {9, 9}, ret, {0, 0}},
        {annual, {9, 0}, ret, {0, 1}},      {extended, {9, 2}, ret, {0, 0}},  {quarterly, {0, 2}, back, {0, 1}},
        {quarterly, {3, 1}, back, {2, 3}},  {annual, {5, 0}, back, {4, 9}},
    };
    for (const auto &c : cases) {
        const auto next = nextCell(c.grid, c.from, c.key);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, c.to) << c.from.row << "," << c.from.column << " -> " << next->row << "," << next->column;
    }
    // Tab after the last cell and Shift+Tab before the first leave the grid; other keys walk nowhere.
    const struct {
        GridWalk grid;
        GridCell from;
        QString key;
    } leaving[] = {
        {quarterly, {4, 3}, tab},  {annual, {9, 9}, tab},  {extended, {9, 2}, tab},
        {quarterly, {0, 1}, back}, {annual, {0, 0}, back}, {annual, {0, 0}, QStringLiteral("5")},
    };
    for (const auto &c : leaving)
        EXPECT_FALSE(nextCell(c.grid, c.from, c.key).has_value()) << c.from.row << "," << c.from.column;
}
