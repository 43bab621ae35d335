// Sections 2 to 5 and the preferred procedure over every sample study, in the variants the study
// window cannot reach without the graph (EPS by year, thirds, a falling growth rate, the yield kept
// as a percent), against golden files.
#include "worksheet/PreferredProcedure.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"

#include "Golden.h"
#include "app/TextFile.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace worksheet;
using namespace Qt::StringLiterals;
namespace line = study::line;

namespace {

// One set of choices a user could make over the same study. The name goes in front of each entry,
// and growth and projected EPS are held as text because the worksheet functions take them that
// way; an empty growth stands for none given.
struct Variant {
    const char *name;
    YearFlags leftOut;
    QString growth;
    QString projectedEps;
    bool thirds;
    bool yieldAsPercent;
};

// Years index the flags directly, counted from 1 to 10, so leaving({7}) sets flags[7] and slot 0
// stays false.
YearFlags leaving(std::initializer_list<int> years)
{
    YearFlags flags{};
    for (int year : years)
        flags[size_t(year)] = true;
    return flags;
}

// Runs the sections in the order they depend on one another: the P/E history gives the averages,
// these give the forecast high and low prices, and those feed the zones, section 5 and the ratios.
// The entries come out in a fixed order, so moving a block changes the golden files even when no
// figure does.
QStringList worksheetOf(const study::StudyLines &lines, const Variant &v)
{
    QStringList out;
    const auto add = [&](const QString &name, const QString &value) {
        // All variants of a study share one golden file, and this prefix is what tells their
        // entries apart.
        out.append(QLatin1String(v.name) + u' ' + goldenEntry(name, value));
    };
    const auto number = [](double value) { return plainText(value); };

    const Section2 s2 = section2(lines, v.leftOut);
    for (int c = 0; c < kSection2Columns; ++c)
        add(u"heading "_s + QString::number(c), s2.headings[size_t(c)]);
    for (int r = 0; r < kSection2Rows; ++r) {
        for (int c = 0; c < kSection2Columns; ++c)
            add(u"section2 %1,%2"_s.arg(r).arg(c), s2.cells[size_t(r)][size_t(c)]);
        add(u"average "_s + QString::number(r), number(s2.averages[size_t(r)]));
        add(u"trend "_s + QString::number(r), s2.trends[size_t(r)]);
    }
    add(u"sustainableGrowth"_s, s2.sustainableGrowth);
    // An empty line is written as (none), so that it stands out in the golden file.
    add(u"sustainableGrowthLine"_s, s2.sustainableGrowthLine.isEmpty() ? u"(none)"_s : s2.sustainableGrowthLine);

    const QString yearLow = lines[line::FiftyTwoWeekLow], yearHigh = lines[line::FiftyTwoWeekHigh];
    // Year y of an annual series sits at offset y - 1, so + 9 is the dividend of year 10.
    const PeHistory h = peHistory(lines, v.leftOut, yearLow, yearHigh, lines[line::AnnualDividend + 9]);
    std::array<PeCell, kPeRows> highs, lows;
    for (int r = 0; r < kPeRows; ++r) {
        const PeHistoryRow &row = h.rows[size_t(r)];
        for (int c = 0; c < kPeColumns; ++c)
            add(u"history %1,%2"_s.arg(r).arg(c), row.cells[size_t(c)]);
        // The two flags are written as adjoining digits, high before low: 10 means the high P/E is
        // NMF and the low one is not.
        add(u"history nmf "_s + QString::number(r), QString::number(row.peHighNmf) + QString::number(row.peLowNmf));
        // The averages need the flag beside the text of each cell, so both are carried over from
        // the history row.
        highs[size_t(r)] = {row.cells[ColPeHigh], row.peHighNmf};
        lows[size_t(r)] = {row.cells[ColPeLow], row.peLowNmf};
    }
    for (const auto &[name, value] : {std::pair{"severeLow", h.severeLow},
                                      {"totalLow", h.totalLow},
                                      {"totalHigh", h.totalHigh},
                                      {"aveLowPrice", h.aveLowPrice},
                                      {"aveHighPrice", h.aveHighPrice},
                                      {"avePayout", h.avePayout},
                                      {"avePayoutInUse", h.avePayoutInUse},
                                      {"divSupport", h.divSupport},
                                      {"priceVariant", h.priceVariant},
                                      {"lowEps", h.lowEps}})
        add(QLatin1String(name), value);
    const PeAverage aveHigh = averagePE(highs), aveLow = averagePE(lows);
    const QString avePE = averagePERatio(aveHigh.text, aveLow.text);
    add(u"aveHighPE"_s, aveHigh.text + u' ' + QString::number(aveHigh.allFiveCount));
    add(u"aveLowPE"_s, aveLow.text + u' ' + QString::number(aveLow.allFiveCount));
    add(u"avePE"_s, avePE);

    const QString high = forecastHighPrice(v.projectedEps, aveHigh.text);
    const QString calcLow = calculatedLowPrice(h.lowEps, aveLow.text);
    add(u"forecastHigh"_s, high);
    add(u"calculatedLow"_s, calcLow);
    const QString price = lines[line::CurrentPrice];
    // Each candidate low price gets its own set of zones against the same high and current price.
    // The low's text is part of the entry name, so two equal lows give entries of the same name
    // that only their order tells apart.
    for (const QString &low : {calcLow, h.aveLowPrice, h.severeLow}) {
        const Zones z = zones(high, low, price, v.thirds);
        for (const auto &[name, value] : {std::pair{"zoning", z.zoning},
                                          {"buy", z.buyZoneText},
                                          {"hold", z.holdZoneText},
                                          {"sell", z.sellZoneText},
                                          {"upDown", z.upDown},
                                          {"recommendation", z.recommendation}})
            add(u"zones "_s + low + u' ' + QLatin1String(name), value);
        add(u"zones "_s + low + u" bounds"_s, number(z.buyZone) + u' ' + number(z.holdZone));
    }

    // Section 5 works on results of the steps above rather than on the study's lines alone, so it
    // has to be filled after the history, the averages and the forecast high.
    Section5Input in;
    in.currentPrice = price;
    in.highPrice = high;
    in.projectedEps = v.projectedEps;
    in.growth = v.growth;
    in.avePayoutLabel = h.avePayout;
    in.avePayout = h.avePayoutInUse;
    in.aveHighPE = aveHigh.text;
    in.aveLowPE = aveLow.text;
    in.avePE = avePE;
    in.currentDividend = lines[line::CurrentDividend];
    // Takes the four quarters at offsets 4 to 7 of the quarterly EPS lines; the same four serve
    // the relative value below.
    for (int q = 0; q < 4; ++q)
        in.quarterEps[size_t(q)] = lines[line::QuarterEPS + 4 + q];
    // The series is indexed by year from 1, as the flags are, while the lines count from 0: year 1
    // reads offset 0 and year 10 reads offset 9. Slot 0 is not filled.
    for (int year = 1; year <= 10; ++year)
        in.epsSeries[size_t(year)] = text::toNumber(lines[line::AnnualEPS + year - 1]);
    in.leftOut = v.leftOut;
    in.yieldAsPercent = v.yieldAsPercent;
    const Section5 s5 = section5(in);
    for (const auto &[name, value] : {std::pair{"fiveYearYield", s5.fiveYearYield},
                                      {"priceTarget", s5.priceTarget},
                                      {"aveTotalReturn", s5.aveTotalReturn},
                                      {"aveYield", s5.aveYield},
                                      {"currentYield", s5.currentYield},
                                      {"aveYieldTotal", s5.aveYieldTotal},
                                      {"appreciation", s5.appreciation},
                                      {"totalReturn", s5.totalReturn},
                                      {"annualReturnLine", s5.annualReturnLine},
                                      {"parAppreciation", s5.parAppreciation},
                                      {"par", s5.par},
                                      {"projectedRatio", s5.projectedRatio},
                                      {"projectedRV", s5.projectedRV},
                                      {"rv", s5.rv}})
        add(QLatin1String(name), value);
    // These two lines are optional values: (none) records that there is no line, which differs
    // from a line that is present but empty.
    add(u"currentYieldLine"_s, s5.currentYieldLine.value_or(u"(none)"_s));
    add(u"projectedPELine"_s, s5.projectedPELine.value_or(u"(none)"_s));
    add(u"section5 numbers"_s, number(s5.fiveYearYieldValue) + u' ' + number(s5.projectedPE) + u' ' +
                                   QString::number(s5.totalReturnBelow15) + QString::number(s5.parBelow15));

    const RelativeValue rv = relativeValue(price, in.quarterEps, avePE);
    add(u"currentPE"_s, rv.currentPE);
    add(u"currentRatio"_s, rv.currentRatio);
    add(u"relativeValue"_s, rv.relativeValue);
    // The projected P/E comes from section 5, while the current one comes from the relative value
    // just worked out, so both must run first.
    const PegRatios peg = pegRatios(rv.currentPE, s5.projectedPE, v.growth);
    add(u"peg"_s, peg.peg + u" | "_s + peg.projectedPeg + u" | "_s + peg.pegRatio);

    PreferredInput pin;
    pin.sharesIssued = lines[line::CommonSharesIssued];
    // Projects sales as 1.6 times those of year 10, so 1000 becomes 1600.
    pin.projectedSales = 1.6 * text::toNumber(lines[line::AnnualSales + 9]);
    pin.yearInUse = latestYearInUse(v.leftOut);
    // With every year left out yearInUse is 0, and the offset would then point one line before the
    // first tax rate. The "nogrowth" variant leaves out 9 and 10, so it reads year 8 at offset 7.
    if (pin.yearInUse > 0)
        pin.taxRate = lines[line::AnnualTaxRate + pin.yearInUse - 1];
    pin.averageMargin = s2.cells[0][kAverageColumn];
    // When the procedure gives no result, neither entry is written, so its absence shows in the
    // golden file as missing lines. The EPS inside a result is optional in its own right.
    if (const auto p = preferredProcedure(pin)) {
        const PreferredSteps &s = p->steps;
        add(u"preferred"_s, p->label + u" | "_s + p->line + u" | "_s + (p->eps ? number(*p->eps) : u"(none)"_s));
        add(u"preferred steps"_s, QStringList{s.sales, s.expenses, s.taxes, s.preferredDividend, s.shares, s.taxRate,
                                              s.earnings, s.total, number(s.income)}
                                      .join(u" | "_s));
    }
    return out;
}

} // namespace

TEST(WorksheetGolden, EveryStudyGivesTheRecordedFigures)
{
    // Leaving out year 7 keeps year 10 as the latest in use, while leaving out 9 and 10 moves it
    // back to 8. Between them the variants cover rising, falling and absent growth, and both ways
    // of zoning and of keeping the yield.
    const Variant variants[] = {
        {"plain", {}, u"12"_s, u"5.85"_s, false, false},
        {"thirds", leaving({7}), u"-4"_s, u"2.10"_s, true, true},
        {"nogrowth", leaving({9, 10}), QString(), u"0"_s, true, false},
    };
    const QStringList studies =
        QDir(QStringLiteral(MERIVANE_TEST_DATA)).entryList({QStringLiteral("*.ssg")}, QDir::Files, QDir::Name);
    // Without this check a wrong data directory would leave the loop nothing to do and the test
    // would pass.
    ASSERT_FALSE(studies.isEmpty());
    for (const QString &name : studies) {
        SCOPED_TRACE(name.toStdString());
        const auto read = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/") + name);
        // A failed ASSERT returns from the test, so the studies after an unreadable one are not
        // compared.
        ASSERT_TRUE(read.ok);
        study::StudyLines lines;
        study::splitText(study::decodeText(read.bytes), lines);
        QStringList entries;
        for (const Variant &v : variants)
            entries += worksheetOf(lines, v);
        // There is one golden file for each study, named after it without the .ssg ending and
        // holding the entries of all variants in turn.
        expectGolden(u"sections/"_s + QFileInfo(name).completeBaseName(), entries);
    }
}
