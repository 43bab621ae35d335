/*
 * Checks how an updated study is merged: the service's lines come from the fresh study and the
 * user's lines stay as stored. Both tests write the line's number into its text, so a merged line
 * shows which study and which place it came from. The first test compares whole texts against a
 * separate table of the user's lines; the second works on line arrays with gaps in the fresh one.
 */
#include "study/ServiceLines.h"
#include "study/StudyText.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace study;

namespace {

// The user's lines, written down apart from the service's ranges so that each checks the other.
constexpr LineRange kUserLines[] = {
    {line::SelectedLowPrice, line::EstimatedSalesGrowth},
    {line::UpDownRatio, line::UpDownRatio},
    {line::ProjectedEPSShown, line::ProjectedHighPrice},
    {line::ProjectedAnnualReturn, line::SpareLines198To201 + 3},
    {line::PreparedBy, line::SpareLines253To254 + 1},
    {line::SpareLines256To269, line::SpareLines256To269 + 13},
    {line::SpareLines272To277, line::SpareLines272To277 + 5},
    {line::SpareLines283To284, line::TotalScore},
    {line::SpareLines287To314, line::SpareLines287To314 + 27},
    {line::SpareLines332To353, line::SpareLines332To353 + 21},
    {line::EPSGrowthRSquared, line::EPSGrowthRSquared},
    {line::SpareLines359To364, line::SpareLines366To400 + 34},
};

bool isUserLine(int n)
{
    // Both ends belong to a range, so a single line is written with the same first and last.
    for (const LineRange &range : kUserLines) {
        if (n >= range.first && n <= range.last)
            return true;
    }
    return false;
}

// A study text whose line n is made by `line`, each ended by CR+LF.
template <typename Make>
QString studyText(int count, Make line)
{
    QString text;
    for (int n = 1; n <= count; ++n)
        text += line(n) + QStringLiteral("\r\n");
    return text;
}

} // namespace

TEST(ServiceLines, TheUpdateTakesTheServicesLinesAndKeepsTheUsersByteForByte)
{
    // The user's lines hold what a careless merge would spoil: blanks, tabs, other scripts.
    const QString storedText =
        studyText(kLineCount, [](int n) { return QStringLiteral("  user %1\t\u00e9\u4e2d ").arg(n); });
    const QString freshText = studyText(kLineCount, [](int n) { return QStringLiteral("fresh %1").arg(n); });
    StudyLines stored;
    StudyLines fresh;
    splitText(storedText, stored);
    splitText(freshText, fresh);
    const QString merged = serialise(mergeServiceLines(stored, fresh));

    int kept = 0;
    int replaced = 0;
    for (int n = 1; n <= kLineCount; ++n) {
        // Each line has to be claimed by exactly one side; a line claimed by both the service and
        // the user, or by neither, shows up here.
        EXPECT_NE(isServiceLine(n), isUserLine(n)) << "line " << n;
        const QStringView got = crLfLine(merged, n);
        if (isUserLine(n)) {
            EXPECT_EQ(got, crLfLine(storedText, n)) << "line " << n;
            ++kept;
        } else {
            EXPECT_EQ(got, crLfLine(freshText, n)) << "line " << n;
            ++replaced;
        }
    }
    // The counts add up to the 537 lines of a text, so a line moved from one side to the other
    // changes both.
    EXPECT_EQ(kept, 156);
    EXPECT_EQ(replaced, 381);
    EXPECT_EQ(lineCount(merged), kLineCount);

    // The texts merge as their lines do, whatever ends the fresh study's lines.
    EXPECT_EQ(mergeServiceText(storedText, freshText), merged);
    // Only the fresh text changes its line ends here; the result still has CR+LF throughout.
    for (const char *ending : {"\n", "\r"})
        EXPECT_EQ(
            mergeServiceText(storedText, QString(freshText).replace(QStringLiteral("\r\n"), QLatin1String(ending))),
            merged);
}

TEST(ServiceLines, AFreshStudyThatStopsEarlyOrLeavesALineOutEmptiesThoseServiceLines)
{
    StudyLines stored;
    for (int n = 1; n <= kLastElement; ++n)
        stored[n] = QStringLiteral("S%1").arg(n);
    StudyLines fresh;
    for (int n = 1; n <= 400; ++n)
        fresh[n] = QStringLiteral("F%1").arg(n);
    fresh[line::DataDate].clear();
    fresh[line::CurrentPrice].clear();

    const StudyLines merged = mergeServiceLines(stored, fresh);
    const struct {
        int line;
        const char *value;
    } cases[] = {
        {line::AnnualHighPrice, "F1"},
        {line::CurrentPrice, ""},
        {line::DataDate, ""},
        {line::TickerSymbol, "F237"},
        {line::CurrentYield, "F354"},
        {line::StudySector, ""},
        {line::MonthlyClosePrice + kMonths - 1, ""},
        {line::SelectedLowPrice, "S110"},
        {line::StudyNotes, "S251"},
        {line::SpareLines366To400 + 34, "S400"},
        {line::SpareLine538, "S538"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(merged[c.line], c.value) << "line " << c.line;
}
