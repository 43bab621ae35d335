/*
 * Feeds company field conversions with tables of stored texts and compares what comes back: popup
 * rows for codes, dates, percentages, labels and flattened notes. The tests share no state, and
 * the table loops print the failing input. Where a result is an optional, an empty one means there
 * is nothing to show, which is different from an empty text. Some conversions are checked in both
 * directions, because several stored forms can fold into one.
 */
#include "study/CompanyFields.h"

#include <gtest/gtest.h>

using namespace study;
using namespace Qt::StringLiterals;

TEST(CompanyFields, ChoosesTheExchangeAndDataSourceRows)
{
    // Case does not matter for "amex" and "other". A code that matches nothing, or an empty one,
    // falls to row 2, while "Other" has a row of its own.
    const struct {
        const char16_t *code;
        int row;
    } exchanges[] = {
        {u"NYSE Arca", 0}, {u"NYSE", 0},  {u"ASE", 1},   {u"AMEX", 1},   {u"amex", 1}, {u"TSXV", 3},
        {u"TSX", 3},       {u"Other", 4}, {u"other", 4}, {u"NASDAQ", 2}, {u"", 2},     {u"LSE", 2},
    };
    for (const auto &c : exchanges)
        EXPECT_EQ(exchangeRow(c.code), c.row) << QString::fromUtf16(c.code).toStdString();
    // Going back from a row gives a single code, so "AMEX" read into row 1 comes out as "ASE".
    EXPECT_EQ(exchangeCode(1), u"ASE");
    EXPECT_EQ(exchangeCode(2), u"NASDAQ");
    // The popup names the row that stores "ASE" as the exchange's common name.
    EXPECT_EQ(exchangeName(exchangeRow(u"ASE")), u"AMEX");
    EXPECT_EQ(exchangeName(exchangeRow(u"LSE")), u"NASDAQ");
    EXPECT_EQ(exchangeName(kExchangeRows), u"");

    // The first letter does not settle the row: "V" is 0 but "Vexo" is 4, and "S" is 1 but
    // "StkCntrl" is 2.
    const struct {
        const char16_t *code;
        int row;
    } sources[] = {
        {u"V", 0},        {u"VL", 0}, {u"Vexo", 4}, {u"S", 1},     {u"NAIC", 1}, {u"BI", 1},
        {u"StkCntrl", 2}, {u"M", 3},  {u"Free", 5}, {u"Other", 5}, {u"", 5},
    };
    for (const auto &c : sources)
        EXPECT_EQ(dataSourceRow(c.code), c.row) << QString::fromUtf16(c.code).toStdString();
    EXPECT_EQ(dataSourceCode(1), u"BI");
    EXPECT_EQ(dataSourceCode(5), u"Other");
}

TEST(CompanyFields, ShowsTheFiscalYearEndFromAnyOfItsForms)
{
    // A bare month takes its day from a fixed month length, so February 2024 still ends on the
    // 28th. Without a month from 1 to 12 the year stands alone, and without a year either there is
    // no text. Only the first line of "9\nmore" counts.
    const struct {
        const char16_t *fiscalYearEnd, *lastFiscalYear;
        std::optional<QString> shown;
    } cases[] = {
        {u"12", u"2023", u"12/31/2023"_s},
        {u"2", u"2024", u"2/28/2024"_s},
        {u"6/30/2023", u"2023", u"6/30/2023"_s},
        {u"SEP", u"2023", u"2023"_s},
        {u"SEP", u"", std::nullopt},
        {u"", u"", std::nullopt},
        {u"13", u"2023", u"2023"_s},
        {u"9\nmore", u"2023", u"9/30/2023"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fiscalYearShown(c.fiscalYearEnd, c.lastFiscalYear), c.shown)
            << QString::fromUtf16(c.fiscalYearEnd).toStdString();
}

TEST(CompanyFields, SectorAndEstimateLabelsFromTheirLines)
{
    const struct {
        const char16_t *line;
        const char16_t *shown;
    } sectors[] = {{u"", u""}, {u"NA", u""}, {u"Tec", u"Tec"}, {u"Technology", u"Technology"}};
    for (const auto &c : sectors)
        EXPECT_EQ(sectorShown(c.line), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.line).toStdString();

    const struct {
        const char16_t *line;
        const char16_t *label;
    } estimates[] = {
        {u"", u"ACE Estimate ="},
        {u"0.125", u"ACE 5-year EPS Growth Estimate: 12.5%"},
        {u"-.04", u"ACE 5-year EPS Growth Estimate: -4.0%"},
    };
    for (const auto &c : estimates)
        EXPECT_EQ(aceEstimateLabel(c.line), QString::fromUtf16(c.label)) << QString::fromUtf16(c.line).toStdString();
}

TEST(CompanyFields, DebtAsAPercentageOfCapitalization)
{
    // The limit is exclusive: 700 of 2000 is 35.00 and not high, 701 is 35.05 and high. A zero
    // capitalization gives no percentage instead of a division by zero.
    const struct {
        const char16_t *debt, *capitalization;
        std::optional<QString> percentage;
        bool high;
    } cases[] = {
        {u"250.00", u"1000.00", u"25.00"_s, false}, {u"400.00", u"1000.00", u"40.00"_s, true},
        {u"700", u"2000", u"35.00"_s, false},       {u"701", u"2000", u"35.05"_s, true},
        {u"400", u".00", std::nullopt, false},
    };
    for (const auto &c : cases) {
        const auto percentage = debtPercentage(c.debt, c.capitalization);
        EXPECT_EQ(percentage, c.percentage) << QString::fromUtf16(c.debt).toStdString();
        if (percentage) {
            EXPECT_EQ(debtPercentageIsHigh(*percentage), c.high);
        }
    }
}

TEST(CompanyFields, InstitutionalSharesAndGrowthEstimates)
{
    EXPECT_EQ(institutionalSharesShown(u"500"), u"0.5");
    EXPECT_EQ(institutionalSharesShown(u"1234567"), u"1,234.6");
    // The second figure counts in thousands of the first: 500 / (2 x 1000) = 25.0%.
    EXPECT_EQ(institutionalOwnership(u"500", u"2"), u"Institutional Ownership = 25.0%"_s);
    EXPECT_EQ(institutionalOwnership(u"500", u""), std::nullopt);

    EXPECT_EQ(growthPercent(u"0.125", u"-#.00"), u"12.50");
    EXPECT_EQ(growthPercent(u"0.125", u"-#.0"), u"12.5");
    EXPECT_EQ(growthPercent(u"-0.05", u"-#.00"), u"-5.00");
    // The way back from percent to fraction keeps four decimals, and text that is no number reads
    // as zero.
    EXPECT_EQ(growthFraction(u"12.55"), u".1255");
    EXPECT_EQ(growthFraction(u"-5"), u"-.0500");
    EXPECT_EQ(growthFraction(u"abc"), u".0000");

    EXPECT_EQ(monthDays(2), u"28");
    EXPECT_EQ(monthDays(12), u"31");
    EXPECT_TRUE(monthDays(0).isEmpty());
}

// The notes line flattens every kind of line break to one blank, a CR LF pair too; notes give a
// line only when flattening them makes exactly that line.
TEST(CompanyFields, NotesFlattenToTheLineTheyGive)
{
    const struct {
        const char16_t *notes, *line;
    } cases[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"a\nb", u"a b"},
        {u"one\ntwo\n", u"one two "},
        {u"\n\n", u"  "},
        {u"a\r\nb", u"a b"},
        {u"a\rb", u"a b"},
        {u"a\r\rb", u"a  b"},
        {u"a\n\r\nb", u"a  b"},
        {u"a\u2028b\u2029c", u"a b c"},
        {u"ends\r", u"ends "},
        {u"\r\n", u" "},
        {u"\u00e9t\u00e9\n", u"\u00e9t\u00e9 "},
    };
    for (const auto &c : cases) {
        const QString notes = QString::fromUtf16(c.notes);
        // Both functions get the same pair, so the comparison cannot drift from the flattening it
        // stands for.
        EXPECT_EQ(notesLine(notes), QString::fromUtf16(c.line)) << notes.toStdString();
        EXPECT_TRUE(givesNotesLine(notes, QString::fromUtf16(c.line))) << notes.toStdString();
    }
    // Near misses: a break left in the line, a CR LF pair counted twice, and texts where one is
    // only the beginning of the other.
    const struct {
        const char16_t *notes, *line;
    } others[] = {
        {u"a\nb", u"a\nb"},
        {u"a\r\nb", u"a  b"},
        {u"ab", u"a"},
        {u"a", u"ab"},
        {u"", u" "},
        {u"a b", u"a c"},
        {u"one\ntwo", u"one tw0"},
        {u"one\ntwo", u"one\ttwo"},
        {u"a\nbc", u"a b"},
    };
    for (const auto &c : others)
        EXPECT_FALSE(givesNotesLine(QString::fromUtf16(c.notes), QString::fromUtf16(c.line)))
            << QString::fromUtf16(c.notes).toStdString();
}
