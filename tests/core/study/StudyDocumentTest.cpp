/*
 * Checks that a study document recomputes what depends on a changed input, leaves the rest alone
 * and announces each change once. Most tests load a sample study, keep the figures as they are,
 * call a setter and compare figures and notifications afterwards. Reading the figures before the
 * change matters, since a result kept from that first read would then show. Other tests cover the
 * file digest, P/E values left out, marks, zones and user edits. A long random run compares one
 * much edited document with others loaded afresh.
 */
#include "study/StudyDocument.h"

#include "AnalysisFigures.h"
#include "StudyFixtures.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>

using namespace study;
using namespace Qt::StringLiterals;

namespace {

StudyLines sampleLines(const char *name)
{
    StudyLines lines;
    splitText(sampleStudy(name), lines);
    return lines;
}

// Collects the changes a document announces, in order. The handler runs inside the emitting call,
// so the list is up to date when a setter returns. It holds a pointer to the log and stays
// connected as long as the document lives, so the log must stay where it was made and the document
// must not announce anything after the log is gone; the tests declare the log after the document
// in the same scope.
struct ChangeLog {
    QList<StudyDocument::Changes> seen;
    explicit ChangeLog(StudyDocument &document)
    {
        QObject::connect(&document, &StudyDocument::changed,
                         [this](StudyDocument::Changes what) { seen.append(what); });
    }
};

// The cells of section 2 that differ between two runs, as (row, column).
std::set<std::pair<int, int>> section2Differences(const worksheet::Section2 &a, const worksheet::Section2 &b)
{
    std::set<std::pair<int, int>> cells;
    for (int r = 0; r < worksheet::kSection2Rows; ++r)
        for (int c = 0; c < worksheet::kSection2Columns; ++c)
            if (a.cells[size_t(r)][size_t(c)] != b.cells[size_t(r)][size_t(c)])
                cells.insert({r, c});
    return cells;
}

} // namespace

// One annual figure changed: the document says so once, and of everything it computes only what
// depends on that figure moves: last year's pretax margin, its five-year average and trend in
// section 2, the two score rows that read them, and the graph's sales trend and projection. The
// EPS trend and projection, section 3 and sections 4 and 5 read no sales and stay.
TEST(StudyDocument, ChangingOneAnnualFigureMovesOnlyWhatDependsOnIt)
{
    StudyDocument document;
    StudyLines study = sampleLines("steady-grower");
    // Both growth estimates are filled in so that the graph has an EPS and a sales projection to
    // compare.
    study[line::EstimatedSalesGrowth] = QStringLiteral(".08");
    study[line::EstimatedEPSGrowth] = QStringLiteral(".1");
    const StudyLines before = study;
    ASSERT_FALSE(before[line::AnnualSales + 9].isEmpty());
    document.setLines(before);
    // These entries let the zones be worked out, which the assertion on analysisBefore demands;
    // with blank figures, finding sections 4 and 5 unchanged would prove little.
    worksheet::AnalysisEntries entries;
    entries.projectedEps = QStringLiteral("6.00");
    entries.aveHighPE = QStringLiteral("20.0");
    entries.aveLowPE = QStringLiteral("10.0");
    entries.lowEps = QStringLiteral("2.50");
    entries.lowPrice = QStringLiteral("25.0");
    entries.growth = QStringLiteral("10");
    entries.avePayout = QStringLiteral("20.0");
    document.setAnalysisEntries(entries);
    // Held by value, so they keep the figures from before the change when the document recomputes
    // its own.
    const worksheet::Section2 section2Before = document.section2();
    const score::Result scoreBefore = document.score();
    const worksheet::PeHistory section3Before = document.section3();
    const worksheet::Analysis analysisBefore = document.analysis();
    ASSERT_TRUE(analysisBefore.zones);
    const semilog::GraphFigures graphBefore = document.graphFigures();
    ASSERT_TRUE(graphBefore.epsProjection && graphBefore.salesProjection);
    ASSERT_EQ(section2Before.trends[0], QStringLiteral("FLAT")) << "the fixture's margins are steady";

    ChangeLog log(document);
    // Half the sales: last year's margin doubles, far above its average.
    const QString halved = QString::number(before[line::AnnualSales + 9].toDouble() / 2);
    document.setLine(line::AnnualSales + 9, halved);

    EXPECT_EQ(log.seen, QList<StudyDocument::Changes>{StudyDocument::Change::Lines});
    for (int n = 0; n <= kLastElement; ++n)
        EXPECT_EQ(document.line(n), n == line::AnnualSales + 9 ? halved : before[n]) << "line " << n;
    EXPECT_FALSE(document.isModified()) << "the window marks typing, not the document's writes";

    const worksheet::Section2 &section2After = document.section2();
    // Row 0 is the pretax margin and column 9 the last year. That cell moves, and with it the
    // row's average and trend; a further cell in the set would be one that does not read last
    // year's sales.
    const std::set<std::pair<int, int>> moved{{0, 9}, {0, worksheet::kAverageColumn}, {0, worksheet::kTrendColumn}};
    EXPECT_EQ(section2Differences(section2Before, section2After), moved);
    EXPECT_EQ(section2After.trends[0], QStringLiteral("UP"));
    EXPECT_NEAR(section2After.cells[0][9].toDouble(), 2 * section2Before.cells[0][9].toDouble(), 0.11);
    EXPECT_EQ(section2After.trends[1], section2Before.trends[1]);
    EXPECT_EQ(section2After.trends[2], section2Before.trends[2]);
    EXPECT_EQ(section2After.sustainableGrowth, section2Before.sustainableGrowth);

    const score::Result &scoreAfter = document.score();
    // Rows are compared by the value they show. Row 14 repeats the margin from section 2 and row
    // 32 its trend, so these two must move and no other.
    std::set<int> movedRows;
    for (int row = 0; row < score::kRows; ++row)
        if (scoreAfter.values[size_t(row)] != scoreBefore.values[size_t(row)])
            movedRows.insert(row);
    EXPECT_EQ(movedRows, (std::set<int>{14, 32})) << "pretax margin and its trend";
    EXPECT_DOUBLE_EQ(scoreAfter.values[14].toDouble(), section2After.cells[0][9].toDouble());
    EXPECT_EQ(scoreAfter.values[32], QStringLiteral("UP"));
    // The total is added up again from the points of each row, which shows that it was recomputed
    // along with the rows and not kept from before.
    int total = 0;
    for (int row = 0; row < score::kRows; ++row)
        total += scoreAfter.bands[size_t(row)].points;
    EXPECT_EQ(scoreAfter.total, total);
    EXPECT_NE(scoreAfter.total, scoreBefore.total);

    const worksheet::PeHistory &section3After = document.section3();
    for (int r = 0; r < worksheet::kPeRows; ++r)
        EXPECT_EQ(section3After.rows[size_t(r)].cells, section3Before.rows[size_t(r)].cells) << "row " << r;
    EXPECT_EQ(section3After.aveHighPrice, section3Before.aveHighPrice);
    EXPECT_EQ(section3After.avePayout, section3Before.avePayout);
    EXPECT_EQ(section3After.lowEps, section3Before.lowEps);
    EXPECT_EQ(movedFigures(analysisBefore, document.analysis()), std::set<QString>{});

    const semilog::GraphFigures &graphAfter = document.graphFigures();
    EXPECT_DOUBLE_EQ(graphAfter.eps.rate, graphBefore.eps.rate);
    EXPECT_EQ(graphAfter.epsProjection->projected, graphBefore.epsProjection->projected);
    EXPECT_NE(graphAfter.sales.rate, graphBefore.sales.rate);
    ASSERT_TRUE(graphAfter.salesProjection);
    EXPECT_LT(graphAfter.salesProjection->plotted, graphBefore.salesProjection->plotted)
        << "half the last year's sales projects less";
}

// What the Analysis page's figures give and the years left out reach the score and section 2 at
// once; setting what is already there says nothing.
TEST(StudyDocument, InputsOtherThanLinesRecomputeAndSayWhatChanged)
{
    StudyDocument document;
    document.setLines(sampleLines("steady-grower"));
    // A projected P/E of 8 on next year's EPS (1.1 x 4.00) at a growth of 10 %: a PEG of 0.8.
    document.setLine(line::CurrentPrice, QStringLiteral("35.2"));
    worksheet::AnalysisEntries entries;
    entries.growth = QStringLiteral("10");
    document.setAnalysisEntries(entries);
    // The latest four quarters' EPS: rows 1 to 4 of the quarterly grid.
    for (int row = 1; row <= 4; ++row)
        document.setLine(line::QuarterEPS + 3 + row, QStringLiteral("1"));
    ChangeLog log(document);

    const auto averages = document.section2().averages;
    // Years are numbered from 1 here, so 10 is the year at offset 9 of the annual lines.
    document.setYearLeftOut(10, true);
    EXPECT_NE(document.section2().averages, averages) << "the averages leave the last year out";
    EXPECT_TRUE(document.yearLeftOut(10));

    EXPECT_EQ(document.score().values[27], QStringLiteral(".80"));

    // Of the seven calls from here on, three write what is already there and must stay silent: the
    // second setModified, the setLine with the line's own text, and the edit that assigns an equal
    // copy. With the year left out above that makes five notifications; setFile and setStockRowId
    // give one Links each.
    document.setModified(true);
    document.setModified(true);
    document.setFile(QStringLiteral("/studies/SGR.ssg"));
    document.setStockRowId(QStringLiteral("7"));
    document.setLine(line::TickerSymbol, document.line(line::TickerSymbol));
    document.edit([](StudyLines &lines) { lines[line::TickerSymbol] = QString(lines[line::TickerSymbol]); });
    document.edit([](StudyLines &lines) { lines[line::CurrentPrice] = QStringLiteral("1.00"); });
    EXPECT_EQ(log.seen, (QList<StudyDocument::Changes>{StudyDocument::Change::YearsLeftOut,
                                                       StudyDocument::Change::Modified, StudyDocument::Change::Links,
                                                       StudyDocument::Change::Links, StudyDocument::Change::Lines}));
}

// The pretax income derived into the lines is a change of them like any other: the pages that
// show it hear of it, once, and of nothing when it stays.
TEST(StudyDocument, DerivedPretaxIncomeSaysWhenItMoved)
{
    StudyDocument document;
    StudyLines study = sampleLines("steady-grower");
    // Derived only while no year holds a pretax income of its own.
    for (int year = 0; year < kYears; ++year)
        study[line::AnnualPretaxProfit + year].clear();
    ASSERT_FALSE(study[line::AnnualTaxRate + 9].isEmpty());
    document.setLines(study);
    ChangeLog log(document);

    // The first call finds no pretax income in any year and may derive it; all the lines it fills
    // count as one change. The second call finds years that hold one and has nothing to write.
    document.derivePretaxProfit();
    EXPECT_FALSE(document.line(line::AnnualPretaxProfit + 9).isEmpty());
    document.derivePretaxProfit();
    EXPECT_EQ(log.seen, QList<StudyDocument::Changes>{StudyDocument::Change::Lines});
}

// What the graph finds follows every input it reads, with no drawing: a setter that forgot to
// mark the figures stale would leave an old projection in the study.
TEST(StudyDocument, GraphFiguresFollowEachInputTheGraphReads)
{
    using Figures = semilog::GraphFigures;
    // One input of the graph: change sets it, and moved tells from the figures before and after
    // whether the right ones followed. A new setter that the graph reads needs a case here to be
    // covered.
    struct Case {
        const char *what;
        std::function<void(StudyDocument &)> change;
        std::function<bool(const Figures &before, const Figures &after)> moved;
    };
    // value() throws when a change has removed the projection, so the case fails instead of
    // comparing what is not there.
    const auto epsProjected = [](const Figures &f) { return f.epsProjection.value().projected; };
    const auto salesProjected = [](const Figures &f) { return f.salesProjection.value().projected; };
    const Case cases[] = {
        {"last year's EPS", [](StudyDocument &d) { d.setLine(line::AnnualEPS + 9, QStringLiteral("9.99")); },
         [&](const Figures &b, const Figures &a) {
             return a.eps.rate != b.eps.rate && epsProjected(a) != epsProjected(b);
         }},
        {"last year's sales", [](StudyDocument &d) { d.setLine(line::AnnualSales + 9, QStringLiteral("99999")); },
         [&](const Figures &b, const Figures &a) {
             return a.sales.rate != b.sales.rate && salesProjected(a) != salesProjected(b);
         }},
        {"the EPS estimate", [](StudyDocument &d) { d.setLine(line::EstimatedEPSGrowth, QStringLiteral("0.2")); },
         [&](const Figures &b, const Figures &a) { return epsProjected(a) != epsProjected(b); }},
        {"the sales estimate", [](StudyDocument &d) { d.setLine(line::EstimatedSalesGrowth, QStringLiteral("0.2")); },
         [&](const Figures &b, const Figures &a) { return salesProjected(a) != salesProjected(b); }},
        {"a year left out", [](StudyDocument &d) { d.setYearLeftOut(10, true); },
         [](const Figures &b, const Figures &a) { return a.epsProjection->base == 9 && b.epsProjection->base == 10; }},
        {"the trend projection", [](StudyDocument &d) { d.setProjectionType(2); },
         [](const Figures &b, const Figures &a) { return a.epsProjection->eps != b.epsProjection->eps; }},
        {"the quarters after the year",
         [](StudyDocument &d) {
             // Projection 1 with two extra quarters starts half a year after year ten, so the base
             // is 10 + 2/4 = 10.5, and its EPS is the quarterly entry at index 2, which is 7.5.
             // The other entries are 0, so a wrong index cannot give the same figure.
             d.setProjectionType(1);
             d.setQuarterlyEps({0, 0, 7.5, 0, 0});
             d.setExtraQuarters(2);
         },
         [](const Figures &, const Figures &a) {
             return a.epsProjection->base == 10.5 && a.epsProjection->eps == 7.5;
         }},
        {"the sales scale", [](StudyDocument &d) { d.setGraphScales({.sales = 1000}); },
         [](const Figures &b, const Figures &a) {
             // The graph chooses a sales scale of 100 for this sample, as the next test shows. A
             // scale of 1000 plots the sales ten times lower, so ten times the new height equals
             // the old one within rounding.
             return std::abs(a.salesProjection->plotted * 10 - b.salesProjection->plotted) <
                    1e-9 * b.salesProjection->plotted;
         }},
    };
    for (const Case &c : cases) {
        StudyDocument document;
        document.setLines(sampleLines("steady-grower"));
        // This first read makes the document work the figures out. Without it there would be no
        // old result to hand back, and a setter that leaves the figures stale would go unnoticed.
        const Figures before = document.graphFigures();
        ASSERT_TRUE(before.epsProjection && before.salesProjection) << "the fixture has both estimates";
        c.change(document);
        EXPECT_TRUE(c.moved(before, document.graphFigures())) << c.what;
        EXPECT_FALSE(document.isModified()) << c.what;
    }
}

// Taking the figures writes them where the worksheet reads them, as a drawing did, and marks
// nothing changed; the second take finds the same.
TEST(StudyDocument, TakingTheGraphFiguresWritesTheGrowthLinesAndANewProjectionIsTakenOnce)
{
    StudyDocument document;
    StudyLines lines = sampleLines("steady-grower");
    // The lines to be written are emptied first, so a text found in them later came from the take
    // and not from the sample.
    lines[line::LastEPSYearIndex].clear();
    for (int n : {line::HistoricalEPSGrowth, line::EPSGrowthRSquared, line::HistoricalSalesGrowth,
                  line::SalesGrowthRSquared, line::ProjectedEPS})
        lines[n].clear();
    document.setLines(lines);
    // takeGraphFigures writes the year index, the growth rates and their R squared but leaves
    // ProjectedEPS alone. takeNewProjection is the call that fills that line, and its answer tells
    // whether there was a projection not yet taken, so a repeated call answers false.
    document.takeGraphFigures();
    EXPECT_TRUE(document.line(line::ProjectedEPS).isEmpty()) << "taken only as the projected EPS in use";
    EXPECT_TRUE(document.takeNewProjection());
    const semilog::GraphFigures &figures = document.graphFigures();
    EXPECT_EQ(document.line(line::LastEPSYearIndex), QStringLiteral("9")) << "repaired from the ten EPS years";
    EXPECT_EQ(document.line(line::HistoricalEPSGrowth), text::format(figures.eps.rate, u"-#.00"));
    EXPECT_EQ(document.line(line::HistoricalSalesGrowth), text::format(figures.sales.rate, u"-#.00"));
    EXPECT_FALSE(document.line(line::EPSGrowthRSquared).isEmpty());
    EXPECT_FALSE(document.line(line::SalesGrowthRSquared).isEmpty());
    EXPECT_EQ(document.line(line::ProjectedEPS), figures.epsProjection->projected);
    EXPECT_FLOAT_EQ(document.projection().eps, document.line(line::ProjectedEPS).toFloat());
    EXPECT_EQ(document.projection().lastYear, 10);
    EXPECT_GT(document.projection().sales, 0);
    EXPECT_EQ(document.graphScales().sales, 100) << "the scales the graph chose";
    EXPECT_FALSE(document.isModified());

    const StudyLines taken = document.lines();
    document.takeGraphFigures();
    EXPECT_FALSE(document.takeNewProjection());
    EXPECT_EQ(document.lines(), taken);
}

// A typed average high P/E moves the forecast high price and what is figured from it and from the
// average P/E of the typed averages, and nothing else: not the low price, not the yields, not the
// relative value or the PEG ratio (which read section 3's average P/E), not the lines, sections 2
// and 3 or the score.
TEST(StudyDocument, TypingTheAverageHighPEMovesOnlyWhatDependsOnIt)
{
    StudyDocument document;
    document.setLines(sampleLines("steady-grower"));
    document.setLine(line::CurrentPrice, QStringLiteral("21"));
    // The forecast high price is the projected EPS times the average high P/E: 5.00 x 18.0 = 90.0
    // at first and 5.00 x 20.0 = 100.0 after the change. The low price is an entry of its own and
    // stays at 20.0.
    worksheet::AnalysisEntries entries;
    entries.projectedEps = QStringLiteral("5.00");
    entries.aveHighPE = QStringLiteral("18.0");
    entries.aveLowPE = QStringLiteral("9.0");
    entries.lowEps = QStringLiteral("2.00");
    entries.lowPrice = QStringLiteral("20.0");
    entries.growth = QStringLiteral("10");
    entries.avePayout = QStringLiteral("25.0");
    document.setAnalysisEntries(entries);
    document.setZoning(QStringLiteral("Normal"));
    const QString quarters[] = {QStringLiteral("1.00"), QStringLiteral("1.10"), QStringLiteral("1.20"),
                                QStringLiteral("1.30")};
    for (int row = 1; row <= 4; ++row)
        document.setLine(line::QuarterEPS + 3 + row, quarters[row - 1]);

    const StudyLines lines = document.lines();
    const worksheet::Section2 section2 = document.section2();
    const worksheet::PeHistory section3 = document.section3();
    const worksheet::Analysis before = document.analysis();
    const StudyDocument::Valuation valuation = document.valuation();
    const score::Result score = document.score();
    ASSERT_EQ(document.analysis().highPrice, QStringLiteral("90.0"));

    ChangeLog log(document);
    // The same entries are set twice, but the second call brings nothing new, so one Analysis
    // change is logged. Lines is not among the changes, as typing on the Analysis page leaves the
    // study's lines untouched.
    entries.aveHighPE = QStringLiteral("20.0");
    document.setAnalysisEntries(entries);
    document.setAnalysisEntries(entries);

    EXPECT_EQ(log.seen, QList<StudyDocument::Changes>{StudyDocument::Change::Analysis});
    EXPECT_EQ(document.analysis().highPrice, QStringLiteral("100.0"));
    const std::set<QString> moved{"highPrice",    "zoning",      "buyZone",          "holdZone",        "sellZone",
                                  "upDown",       "priceTarget", "aveTotalReturn",   "aveYield",        "aveYieldTotal",
                                  "appreciation", "totalReturn", "annualReturnLine", "parAppreciation", "par"};
    EXPECT_EQ(movedFigures(before, document.analysis()), moved);
    // Normal zoning cuts the range from 20 to 100 in thirds of about 26.67, so the buy zone ends
    // near 46.67 and a price of 21 lies inside it.
    EXPECT_EQ(document.analysis().zones->recommendation, QStringLiteral("Current price of $21 is in the BUY zone"));
    EXPECT_EQ(document.valuation(), valuation);
    EXPECT_EQ(document.score().values, score.values);
    EXPECT_EQ(document.lines(), lines);
    EXPECT_EQ(document.section2().cells, section2.cells);
    for (int r = 0; r < worksheet::kPeRows; ++r)
        EXPECT_EQ(document.section3().rows[size_t(r)].cells, section3.rows[size_t(r)].cells);
}

// Section 3 follows the lines and the years left out, as section 2 does.
TEST(StudyDocument, SectionThreeFollowsTheLines)
{
    StudyDocument document;
    document.setLines(sampleLines("steady-grower"));
    document.setLine(line::LastEPSYearIndex, QStringLiteral("9")); // as loading finds it
    const worksheet::PeHistory before = document.section3();
    ASSERT_EQ(before.processedRows, worksheet::kPeRows);

    // Section 3 shows the last five of the ten years, so offset 9 of the annual lines is row 4.
    // Row 3 is the year before and must keep its cells.
    document.setLine(line::AnnualHighPrice + 9, QStringLiteral("1000"));
    EXPECT_EQ(document.section3().rows[4].cells[worksheet::ColHighPrice], QStringLiteral("1000.0"));
    EXPECT_NE(document.section3().totalHigh, before.totalHigh);
    EXPECT_EQ(document.section3().rows[3].cells, before.rows[3].cells);

    // Even with the high price raised to 1000 the total falls below the first one, because a year
    // left out adds nothing to it.
    document.setYearLeftOut(10, true);
    EXPECT_TRUE(document.section3().rows[4].yearLeftOut);
    EXPECT_LT(document.section3().totalHigh.toDouble(), before.totalHigh.toDouble())
        << "the year left out leaves the totals";
}

// The file counts as changed against the bytes the study was read from, not against the file as it
// was when the window took it over: a change made while a question was open still counts.
TEST(StudyDocument, AFileChangedSinceItWasReadIsTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BRM.ssg"));
    // The file closes when the lambda ends, so the bytes are written out before the next step
    // reads them. Opening it for writing empties it, so each call replaces the content. A failed
    // ASSERT_TRUE leaves the lambda, not the test.
    const auto write = [&](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("as read\n");
    const QByteArray read = contentDigest("as read\n");
    write("changed meanwhile\n");

    StudyDocument document;
    EXPECT_FALSE(document.fileChangedSince()) << "no file";
    // With a digest given, the file is compared with the bytes that were read and counts as
    // changed. Without one, setFile takes the content found at that moment as the base, so the
    // same file then counts as unchanged.
    document.setFile(path, read);
    EXPECT_TRUE(document.fileChangedSince());
    document.setFile(path);
    EXPECT_FALSE(document.fileChangedSince()) << "taken as it is now";
    QFile::remove(path);
    EXPECT_FALSE(document.fileChangedSince()) << "a file gone loses nothing when written again";
}

// A P/E value left out, as a click in the P/E history leaves it, goes from its own column's average
// and from the average P/E that sections 4 and 5 read, and the study keeps it in line 252; taken
// back in, everything is as before.
TEST(StudyDocument, APEValueLeftOutLeavesOnlyItsOwnAverage)
{
    StudyDocument document;
    document.setLines(sampleLines("steady-grower"));
    // The ten EPS years, as loading counts them.
    document.setLine(line::LastEPSYearIndex, QStringLiteral("9"));
    // A copy of the history with every value counted. Each case reckons its expected average from
    // it, which works because each case ends by taking its value back in.
    const worksheet::PeHistory history = document.section3();
    ASSERT_EQ(history.processedRows, worksheet::kPeRows);
    const QString highBefore = document.averagePE(true).text;
    const QString lowBefore = document.averagePE(false).text;
    const QString ratioBefore = document.averagePERatio();
    ASSERT_TRUE(document.averagePE(true).allFiveCount);

    const struct {
        int row;
        bool high;
    } cases[] = {{0, true}, {4, true}, {2, false}, {4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + (c.high ? " high" : " low"));
        const int column = c.high ? worksheet::ColPeHigh : worksheet::ColPeLow;
        // The expected average leaves out one row: the other four values are added and divided by
        // 4. The tolerance of 0.051 allows for an average rounded to one decimal.
        double sum = 0;
        for (int row = 0; row < worksheet::kPeRows; ++row)
            if (row != c.row)
                sum += history.rows[size_t(row)].cells[size_t(column)].toDouble();
        // The list has ten items, each followed by a comma: items 0 to 4 are the high values of
        // rows 0 to 4, items 5 to 9 the low ones. Leaving out the low value of row 2 sets item 5 +
        // 2 = 7, so the eighth figure in the list is 1 and the rest are 0.
        QString list;
        for (int item = 0; item < 10; ++item)
            list += item == (c.high ? c.row : worksheet::kPeRows + c.row) ? QStringLiteral("1,") : QStringLiteral("0,");

        document.setPeValueLeftOut(c.row, c.high, true);
        EXPECT_EQ(document.line(line::PEExclusionList), list);
        EXPECT_NEAR(document.averagePE(c.high).text.toDouble(), sum / (worksheet::kPeRows - 1), 0.051);
        EXPECT_FALSE(document.averagePE(c.high).allFiveCount);
        EXPECT_EQ(document.averagePE(!c.high).text, c.high ? lowBefore : highBefore);
        EXPECT_EQ(document.averagePERatio(),
                  worksheet::averagePERatio(document.averagePE(true).text, document.averagePE(false).text))
            << "the average P/E follows the averages left";
        // A second document gets nothing but the lines and must find the same relative value, so
        // the choice has to reach the analysis through the stored list and not through state held
        // beside it.
        EXPECT_EQ(document.analysis().relativeValue.relativeValue, [&] {
            StudyDocument fresh;
            fresh.setLines(document.lines());
            return fresh.analysis().relativeValue.relativeValue;
        }()) << "what the document finds follows the study alone";

        document.setPeValueLeftOut(c.row, c.high, false);
        EXPECT_EQ(document.averagePE(c.high).text, c.high ? highBefore : lowBefore);
        EXPECT_EQ(document.averagePERatio(), ratioBefore);
    }
}

// The marks in the P/E history reach line 252 only when stored: they start as the stored list, a
// value without a meaningful figure stays marked after its figure comes back, and a line written
// meanwhile by other means neither changes the marks nor survives the next store.
TEST(StudyDocument, PEMarksReachTheListOnlyWhenStored)
{
    StudyDocument document;
    document.setLine(line::PEExclusionList, u"0,1,0,0,0,0,0,0,0,0,"_s);
    EXPECT_EQ(document.peMarkList(), u"0,0,0,0,0,0,0,0,0,0,"_s) << "not marked before the list is shown";
    document.markPeValuesAsStored();
    EXPECT_TRUE(document.peValueMarked(1, true));

    // Row 3 has a low P/E without a meaningful figure, so its mark is set. The blank history that
    // follows has no such row, yet the mark stays: markNmfPeValues adds marks and takes none away.
    worksheet::PeHistory history;
    history.rows[3].peLowNmf = true;
    document.markNmfPeValues(history);
    document.markNmfPeValues(worksheet::PeHistory{});
    EXPECT_TRUE(document.peValueMarked(3, false));
    EXPECT_EQ(document.line(line::PEExclusionList), u"0,1,0,0,0,0,0,0,0,0,"_s);

    // Marked so far are high 1 and low 3. Year 5 comes before the five years of the history and
    // marks nothing; year 10 is row 4 and marks its high and low, items 4 and 9. The flip clears
    // high 1. Low 3 is item 8, so items 4, 8 and 9 are stored as 1, over the text written just
    // before.
    document.markPeYear(5, true);
    document.markPeYear(10, true);
    document.flipPeValueMark(1, true);
    document.setLine(line::PEExclusionList, u"1,"_s);
    document.storePeMarks();
    EXPECT_EQ(document.line(line::PEExclusionList), u"0,0,0,0,1,0,0,0,1,1,"_s);

    document.markPeYear(10, false);
    document.flipPeValueMark(3, false);
    document.storePeMarks();
    EXPECT_EQ(document.line(line::PEExclusionList), u"0,0,0,0,0,0,0,0,0,0,"_s);
    // kPeRows is one past the last row; asking about it answers that nothing is marked.
    EXPECT_FALSE(document.peValueMarked(worksheet::kPeRows, true));
}

namespace {

// Everything a document computes, as "name=value" texts: sections 2 and 3, the analysis, the
// score, the graph's series and figures, and what is found from them on request.
QStringList derivedFigures(const StudyDocument &d)
{
    // The entries stand in a fixed order, so two lists can be compared item by item and the first
    // difference names its figure. A new figure of the document is covered by the random test only
    // once it is added here.
    QStringList out;
    const auto add = [&out](const QString &name, const QString &value) { out.append(name + u'=' + value); };
    // 17 significant digits bring a double back exactly, so two values that differ in the last bit
    // also differ as text.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    const auto numbers = [&number](const auto &values) {
        QStringList texts;
        for (const auto value : values)
            texts.append(number(double(value)));
        return texts.join(u' ');
    };

    const worksheet::Section2 &s2 = d.section2();
    add(u"section2 headings"_s, QStringList(s2.headings.begin(), s2.headings.end()).join(u'|'));
    for (int r = 0; r < worksheet::kSection2Rows; ++r)
        add(u"section2 row "_s + QString::number(r),
            QStringList(s2.cells[size_t(r)].begin(), s2.cells[size_t(r)].end()).join(u'|'));
    add(u"section2 averages"_s, numbers(s2.averages));
    add(u"section2 trends"_s, QStringList(s2.trends.begin(), s2.trends.end()).join(u'|'));
    add(u"sustainable growth"_s,
        s2.sustainableGrowth + u'|' + (s2.sustainableGrowthLine.isEmpty() ? u"none"_s : s2.sustainableGrowthLine));

    const worksheet::PeHistory &s3 = d.section3();
    for (int r = 0; r < worksheet::kPeRows; ++r) {
        const worksheet::PeHistoryRow &row = s3.rows[size_t(r)];
        add(u"section3 row "_s + QString::number(r),
            QStringList(row.cells.begin(), row.cells.end()).join(u'|') +
                u" %1%2%3"_s.arg(row.yearLeftOut).arg(row.peHighNmf).arg(row.peLowNmf));
    }
    add(u"section3"_s,
        QStringList{QString::number(s3.processedRows), s3.severeLow, s3.totalLow, s3.totalHigh, s3.aveLowPrice,
                    s3.aveHighPrice, s3.avePayout, s3.avePayoutInUse, QString::number(s3.storedPayoutInUse),
                    s3.divSupport, s3.priceVariant, s3.lowEps, QString::number(s3.storedLowEps)}
            .join(u'|'));
    add(u"average P/E"_s, d.averagePE(true).text + u'|' + d.averagePE(false).text + u'|' + d.averagePERatio());

    const worksheet::Analysis &a = d.analysis();
    for (const auto &[name, text] : analysisFigures(a))
        add(name, text);
    if (a.zones)
        add(u"zone bounds"_s, number(a.zones->buyZone) + u' ' + number(a.zones->holdZone));
    const StudyDocument::Valuation v = d.valuation();
    add(u"valuation"_s, v.latestPayout + u'|' + v.pegRatio + u'|' + v.relativeValue + u'|' +
                            (v.fiveYearYield ? number(*v.fiveYearYield) : u"(none)"_s));
    const score::Result &score = d.score();
    add(u"score"_s,
        QStringList(score.values.begin(), score.values.end()).join(u'|') + u" total "_s + QString::number(score.total));

    const SSGgraph &g = d.graphSeries();
    for (const auto &[name, series] :
         {std::pair{"eps", &g.eYvalue}, std::pair{"sales", &g.sYvalue}, std::pair{"pretax", &g.pYvalue},
          std::pair{"cash flow", &g.cYvalue}, std::pair{"high", &g.YrHighPrice}, std::pair{"low", &g.YrLowPrice},
          std::pair{"year", &g.Xvalue}})
        add(u"graph "_s + QLatin1String(name), numbers(*series));
    add(u"graph eps by year"_s, numbers(d.graphEps()));
    const semilog::GraphFigures &f = d.graphFigures();
    for (const auto &[name, trend] : {std::pair{"eps", &f.eps}, std::pair{"sales", &f.sales}})
        add(u"trend "_s + QLatin1String(name),
            numbers(std::array{trend->intercept, trend->slope, trend->rate, trend->R2}));
    add(u"bottom decade"_s, f.bottomDecade ? QString::number(*f.bottomDecade) : u"none"_s);
    // An absent projection adds no entry. If only one of two documents has it, the later entries
    // no longer line up or the lists differ in length, and either shows in the comparison.
    if (const auto &p = f.epsProjection)
        add(u"eps projection"_s, numbers(std::array{p->base, p->eps, p->start, p->value}) + u' ' + p->projected);
    if (const auto &p = f.salesProjection)
        add(u"sales projection"_s, QString::number(p->year) + u' ' + number(p->plotted) + u' ' + p->projected);
    add(u"end year"_s, number(f.endYear));
    if (const auto preferred = d.preferred())
        add(u"preferred"_s, preferred->label + u'|' + preferred->line);
    return out;
}

// A document given what `lived` holds, computing everything anew.
void loadFrom(StudyDocument &fresh, const StudyDocument &lived)
{
    // Copies the inputs, not the results. An input that some figure reads but that is not passed
    // on here would make the two documents differ although no figure is stale. The P/E values left
    // out need no call of their own, since they travel in the lines.
    fresh.setLines(lived.lines());
    fresh.setYearsLeftOut(lived.yearsLeftOut());
    fresh.setProjectionType(lived.projectionType());
    fresh.setExtraQuarters(lived.extraQuarters());
    fresh.setQuartersReported(lived.quartersReported());
    fresh.setGraphScales(lived.graphScales());
    fresh.setQuarterlyEps(lived.quarterlyEps());
    fresh.setProjection(lived.projection());
    fresh.setAnalysisEntries(lived.analysisEntries());
    fresh.setYieldAsPercent(lived.yieldAsPercent());
    fresh.setZoning(lived.zoning());
    fresh.setProjectionTaken(lived.projectionTaken());
}

} // namespace

// One document lives through thousands of edits drawn at random, each made through the setter a
// view uses; after each, every figure it computes must be what a document given the same study
// finds anew, and once worked out and saved it stores what a document opened from it stores. A setter that forgets to
// mark a figure stale leaves an old one here.
TEST(StudyDocument, NoFigureOutlivesAnEditItDependsOn)
{
    // The fixed seed gives the same edits on each run with the same standard library, so a failure
    // reported after some step can be reached again. Adding an edit to the table or another draw
    // shifts all that follow.
    std::mt19937 random(20261215);
    const auto pick = [&random](int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random);
    };
    const auto chance = [&pick](int percent) { return pick(1, 100) <= percent; };
    // Mostly ordinary figures, some empty, zero, negative or not a number at all.
    const auto figure = [&](double scale) {
        // Four of the ten draws give an empty text, 0, a negative figure and NA; the other six
        // give 1 to 2000 hundredths of the scale. A scale of 10 makes that 0.10 to 200.00, a scale
        // of 1 makes it 0.01 to 20.00.
        switch (pick(0, 9)) {
        case 0:
            return QString();
        case 1:
            return u"0"_s;
        case 2:
            return u"-"_s + QString::number(pick(1, 500) * scale / 100, 'f', 2);
        case 3:
            return u"NA"_s;
        default:
            return QString::number(pick(1, 2000) * scale / 100, 'f', 2);
        }
    };
    const auto fraction = [&] { return chance(15) ? QString() : QString::number(pick(-20, 40) / 100.0, 'f', 3); };

    struct Edit {
        const char *what;
        std::function<void(StudyDocument &)> make;
    };
    const Edit edits[] = {
        {"an annual figure",
         [&](StudyDocument &d) {
             // Each entry is the line of a block's first year, and an offset of 0 to 9 chooses the
             // year. pick includes both ends, so the highest index is the size less one.
             const int block[] = {
                 line::AnnualHighPrice,    line::AnnualLowPrice,          line::AnnualSales,   line::AnnualTaxRate,
                 line::AnnualNetProfit,    line::AnnualBookValue,         line::AnnualEPS,     line::AnnualDividend,
                 line::AnnualLongTermDebt, line::AnnualSharesOutstanding, line::AnnualCashFlow};
             d.setLine(block[pick(0, std::size(block) - 1)] + pick(0, kYears - 1), figure(10));
         }},
        {"a quarterly figure",
         [&](StudyDocument &d) {
             const int block[] = {line::QuarterSales, line::QuarterEPS, line::QuarterDividend,
                                  line::QuarterPretaxProfit};
             d.setLine(block[pick(0, std::size(block) - 1)] + pick(0, 7), figure(1));
         }},
        {"a company figure",
         [&](StudyDocument &d) {
             const int lines[] = {line::CurrentPrice,
                                  line::CurrentDividend,
                                  line::FiftyTwoWeekHigh,
                                  line::FiftyTwoWeekLow,
                                  line::CommonSharesIssued,
                                  line::CommonSharesAuthorized,
                                  line::PreferredDividend,
                                  line::Debt,
                                  line::LastEPSYearIndex,
                                  line::SelectedLowPrice,
                                  line::AverageHighPE,
                                  line::AverageLowPE,
                                  line::LowEPS,
                                  line::AveragePayout};
             // The year index is a count less one, so it is drawn from -1, no year, to 9, all ten.
             // The other lines take a figure.
             const int n = lines[pick(0, std::size(lines) - 1)];
             d.setLine(n, n == line::LastEPSYearIndex ? QString::number(pick(-1, 9)) : figure(10));
         }},
        {"several lines at once",
         [&](StudyDocument &d) {
             d.edit([&](StudyLines &lines) {
                 for (int k = pick(1, 4); k > 0; --k)
                     lines[line::AnnualEPS + pick(0, kYears - 1)] = figure(1);
             });
         }},
        {"the graph's estimates",
         [&](StudyDocument &d) {
             d.setLine(chance(50) ? line::EstimatedEPSGrowth : line::EstimatedSalesGrowth, fraction());
         }},
        {"the projection", [&](StudyDocument &d) { d.setProjectionType(pick(0, 3)); }},
        {"the quarters after the year",
         [&](StudyDocument &d) {
             switch (pick(0, 2)) {
             case 0:
                 d.setExtraQuarters(pick(0, 4));
                 break;
             case 1:
                 d.setQuartersReported(chance(50));
                 break;
             default: {
                 std::array<double, 5> eps = d.quarterlyEps();
                 eps[size_t(pick(0, 4))] = pick(-100, 900) / 100.0;
                 d.setQuarterlyEps(eps);
             }
             }
         }},
        {"a year left out", [&](StudyDocument &d) { d.setYearLeftOut(pick(1, kYears), chance(40)); }},
        {"the years left out",
         [&](StudyDocument &d) {
             // The list is indexed by year number, so items 1 to 10 are drawn, while item 0 and
             // those after 10 stay false.
             QList<bool> years(16, false);
             for (int year = 1; year <= kYears; ++year)
                 years[year] = chance(10);
             d.setYearsLeftOut(years);
         }},
        {"the graph's scales",
         [&](StudyDocument &d) {
             const qint64 factors[] = {0, 1, 10, 100, 1000, 10000};
             StudyDocument::GraphScales scales = d.graphScales();
             qint64 *scale[] = {&scales.sales, &scales.pretax, &scales.cashFlow};
             *scale[pick(0, 2)] = factors[pick(0, std::size(factors) - 1)];
             scales.extraCycles = chance(20) ? pick(-1, 2) : scales.extraCycles;
             d.setGraphScales(scales);
         }},
        {"the Analysis page's entries",
         [&](StudyDocument &d) {
             worksheet::AnalysisEntries entries = d.analysisEntries();
             // The pointers lead into the local copy, so writing through entry changes one field,
             // and setAnalysisEntries then hands over all of them. The address also tells whether
             // the field is an average P/E, whose text is brought to one decimal first.
             QString *field[] = {&entries.projectedEps, &entries.aveHighPE, &entries.aveLowPE, &entries.lowEps,
                                 &entries.lowPrice,     &entries.growth,    &entries.avePayout};
             QString *entry = field[pick(0, std::size(field) - 1)];
             *entry = figure(1);
             // The average fields enter what is typed to one place.
             if (entry == &entries.aveHighPE || entry == &entries.aveLowPE)
                 *entry = text::format(text::toNumber(*entry), u"-#.0");
             d.setAnalysisEntries(entries);
         }},
        {"a P/E value left out", [&](StudyDocument &d) { d.setPeValueLeftOut(pick(0, 4), chance(50), chance(40)); }},
        {"the zoning", [&](StudyDocument &d) { d.setZoning(chance(50) ? u"Normal"_s : u"25"_s); }},
        {"the yield as a percentage", [&](StudyDocument &d) { d.setYieldAsPercent(chance(50)); }},
        {"the graph's figures taken", [](StudyDocument &d) { d.takeGraphFigures(); }},
        {"the study worked out", [](StudyDocument &d) { d.workOutAnalysis(); }},
    };

    StudyDocument lived;
    StudyLines study = sampleLines("steady-grower");
    study[line::EstimatedSalesGrowth] = u".08"_s;
    lived.setLines(study);
    for (int step = 1; step <= 3000; ++step) {
        const Edit &edit = edits[pick(0, std::size(edits) - 1)];
        edit.make(lived);
        // The fresh document gets the study as it is after the edit and has no earlier results to
        // keep. The lived one is read at each step too, so it carries worked-out figures into the
        // next edit; a figure that is not marked stale there differs from the fresh one.
        StudyDocument fresh;
        loadFrom(fresh, lived);
        const QStringList found = derivedFigures(lived);
        const QStringList anew = derivedFigures(fresh);
        // The texts are compared up to the shorter list, so the index stays in range and the first
        // differing figure is named; the lengths are checked afterwards.
        for (qsizetype k = 0; k < std::min(found.size(), anew.size()); ++k)
            ASSERT_EQ(found[k].toStdString(), anew[k].toStdString()) << "after step " << step << ", " << edit.what;
        ASSERT_EQ(found.size(), anew.size()) << "after step " << step << ", " << edit.what;

        // Then worked out as a window follows a change, and saved: reopened, the study stores the
        // same lines again.
        lived.workOutAnalysis();
        // The order matters: the analysis is worked out first, then the figures in use go into the
        // lines, and only then is the reopened document loaded from them. The same two calls there
        // must leave the lines as they are, so saving twice equals saving once. The lived document
        // keeps the stored lines, and the next step edits those.
        lived.storeFiguresInUse();
        StudyDocument reopened;
        loadFrom(reopened, lived);
        reopened.workOutAnalysis();
        reopened.storeFiguresInUse();
        for (int n = 1; n < kLineCount; ++n)
            ASSERT_EQ(lived.line(n).toStdString(), reopened.line(n).toStdString())
                << "line " << n << " after step " << step << ", " << edit.what;
    }
}

// Which figures the user typed over and the weighted averages in force are the study's: each says
// it changed once, and nothing when set again as they are.
TEST(StudyDocument, AnalysisMarksSayOnceThatTheyChanged)
{
    // The cases run on one document in this order. The refilled average counts as a change because
    // the case before it set 17.3 in its place.
    const struct {
        const char *what;
        std::function<void(StudyDocument &)> set;
    } cases[] = {
        {"a low EPS typed over",
         [](StudyDocument &d) {
             StudyDocument::TypedOver typed;
             typed.lowEps = true;
             d.setTypedOver(typed);
         }},
        {"weighted averages",
         [](StudyDocument &d) {
             d.setWeightedPE({true, u"17.3"_s, u"8.7"_s});
         }},
        {"a weighted average refilled",
         [](StudyDocument &d) {
             d.setWeightedPE({true, QString(), u"8.7"_s});
         }},
        {"the zoning line cleared", [](StudyDocument &d) { d.clearZoningLine(); }},
    };
    StudyDocument document;
    document.setLines(sampleLines("steady-grower"));
    ChangeLog log(document);
    for (const auto &c : cases) {
        const StudyLines lines = document.lines();
        log.seen.clear();
        // The second call repeats the same values, so a single Marks entry proves that equal input
        // is silent. The marks are no part of the lines, which must stay as they were.
        c.set(document);
        c.set(document);
        EXPECT_EQ(log.seen, QList<StudyDocument::Changes>{StudyDocument::Change::Marks}) << c.what;
        EXPECT_EQ(document.lines(), lines) << c.what;
    }
}

// Without a selected low price nothing is zoned anew: the zones and the prices they came from stay as
// last worked out, also for a cleared zoning line, until a low price zones them again. Another study
// starts from the blank worksheet, with no figure typed over and the plain averages.
TEST(StudyDocument, ZonesStayAsLastWorkedOutAndMarksGoWithTheStudy)
{
    StudyDocument document;
    // Before a study is loaded the zones shown are the blank worksheet's, with HPrice in place of
    // a price. The copy is compared again at the end, after another study has been started.
    const StudyDocument::ZonesShown blank = document.zonesShown();
    EXPECT_EQ(blank.highPrice, u"HPrice"_s);
    EXPECT_TRUE(blank.zones.zoning.startsWith(u"Selected High Price $____"_s));
    document.setLines(sampleLines("steady-grower"));
    document.setLine(line::CurrentPrice, u"60"_s);
    document.setZoning(u"Normal"_s);
    worksheet::AnalysisEntries entries;
    // The high price is 5.00 x 20.0 = 100. The range from 40 to 100 is 60 wide and a third of it
    // is 20, so the buy zone ends at 60 and the hold zone at 80.
    entries.projectedEps = u"5.00"_s;
    entries.aveHighPE = u"20.0"_s;
    entries.lowPrice = u"40.0"_s;
    document.setAnalysisEntries(entries);
    const StudyDocument::ZonesShown zoned = document.zonesShown();
    EXPECT_EQ(zoned.highPrice, u"100.0"_s);
    EXPECT_EQ(zoned.currentPrice, u"60"_s);
    EXPECT_EQ(zoned.lowPrice, u"40.0"_s);
    EXPECT_EQ(zoned.zones.buyZone, 60);
    EXPECT_EQ(zoned.zones.holdZone, 80);

    // The projected EPS and the current price change while the low price is gone. Zones worked out
    // now would show 6.00 x 20.0 = 120.0 and a price of 70, so finding 100.0 and 60 proves that
    // the earlier ones were kept. analysis() has no zones at this point; zonesShown() still does.
    entries.lowPrice.clear();
    entries.projectedEps = u"6.00"_s;
    document.setAnalysisEntries(entries);
    document.setLine(line::CurrentPrice, u"70"_s);
    EXPECT_FALSE(document.analysis().zones);
    EXPECT_EQ(document.zonesShown().highPrice, u"100.0"_s);
    EXPECT_EQ(document.zonesShown().currentPrice, u"60"_s);
    EXPECT_EQ(document.zonesShown().zones.recommendation, zoned.zones.recommendation);
    document.clearZoningLine();
    EXPECT_EQ(document.zonesShown().zones.zoning, QString());
    EXPECT_EQ(document.zonesShown().zones.buyZone, 60);

    // Once the low price is back the zones follow the present entries, with a high price of 6.00 x
    // 20.0 = 120.0. The line is cleared after that and yet shown filled, so clearing lasts only
    // while there is nothing to zone from.
    entries.lowPrice = u"40.0"_s;
    document.setAnalysisEntries(entries);
    document.clearZoningLine();
    EXPECT_EQ(document.zonesShown().zones.zoning, document.analysis().zones->zoning) << "zoned anew";
    EXPECT_EQ(document.zonesShown().highPrice, u"120.0"_s);

    StudyDocument::TypedOver typed;
    typed.highPE = typed.lowPE = typed.projectedEps = typed.lowEps = true;
    document.setTypedOver(typed);
    document.setWeightedPE({true, u"17.3"_s, u"8.7"_s});
    // startStudy comes before the new lines. The marks set above must be gone afterwards, and the
    // zones kept from the first study must give way to the blank ones, as no low price has been
    // entered for the new study.
    document.startStudy();
    document.setLines(sampleLines("cyclical-with-loss"));
    EXPECT_EQ(document.typedOver(), StudyDocument::TypedOver());
    EXPECT_EQ(document.weightedPE(), StudyDocument::WeightedPE());
    EXPECT_EQ(document.zonesShown().highPrice, blank.highPrice);
    EXPECT_EQ(document.zonesShown().zones.zoning, blank.zones.zoning);
}

// A line a user's edit changes marks the study changed; the same text, a line written by no edit
// of the user's, and the score's line rated from the study do not.
TEST(StudyDocument, AUsersEditThatChangesALineMarksTheStudy)
{
    // userEdit tells whether the write runs inside a UserEdit, and marked is what isModified must
    // answer afterwards. The same price is written once inside and once outside such a scope, so
    // the scope decides; the cases that write nothing new show that the scope by itself marks
    // nothing.
    const struct {
        const char *what;
        bool userEdit;
        std::function<void(StudyDocument &)> write;
        bool marked;
    } cases[] = {
        {"a line typed", true, [](StudyDocument &d) { d.setLine(line::CurrentPrice, u"41.00"_s); }, true},
        {"many lines at once", true,
         [](StudyDocument &d) { d.edit([](StudyLines &l) { l[line::AnnualEPS] = u"9.99"_s; }); }, true},
        {"a line typed again as it stands", true,
         [](StudyDocument &d) { d.setLine(line::CurrentPrice, d.line(line::CurrentPrice)); }, false},
        {"an edit that writes nothing new", true, [](StudyDocument &d) { d.edit([](StudyLines &) {}); }, false},
        {"a line worked out, no edit of the user's", false,
         [](StudyDocument &d) { d.setLine(line::CurrentPrice, u"41.00"_s); }, false},
        {"the score rated", false, [](StudyDocument &d) { d.keepScoreLine(); }, false},
        {"a split", true, [](StudyDocument &d) { d.split(*splitRatio(u"2", u"1")); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StudyDocument document;
        document.setLines(sampleLines("steady-grower"));
        // Gives the score line a value that rating the study can replace; outside a user's edit
        // that change must not mark the study.
        document.setLine(line::TotalScore, u"0"_s);
        ASSERT_FALSE(document.isModified());
        if (c.userEdit) {
            // UserEdit works by its lifetime: the write happens while two of them are open, and
            // both end with the block. The second checks that they nest, since inUserEdit has to
            // be false again once both are gone.
            const StudyDocument::UserEdit edit(document);
            const StudyDocument::UserEdit nested(document);
            c.write(document);
        } else {
            c.write(document);
        }
        EXPECT_EQ(document.isModified(), c.marked);
        EXPECT_FALSE(document.inUserEdit());
    }
}
