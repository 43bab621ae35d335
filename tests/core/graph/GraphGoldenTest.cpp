// The semi-log graph of every sample study, as the Graph page's canvas and as the printed graph
// page, against golden files: every drawn item and every figure the drawings hand back, in
// variants that reach each of their branches. A change of any position, pen or text shows here.
#include "graph/GraphPreparation.h"
#include "graph/SemiLogPass.h"
#include "printing/GraphPage.h"

#include "Golden.h"
#include "app/TextFile.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace semilog;
namespace line = study::line;

namespace {

// Every character half as wide as the text size, a bold one a tenth wider; lines two pixels
// taller than the size: measures that do not hang on the fonts a machine has.
class FixedMetrics : public TextMetrics {
public:
    double width(const QString &text, int size, bool bold) const override
    {
        // Ten characters at size 12 measure 60, or 66 in bold.
        return text.size() * size * (bold ? 0.55 : 0.5);
    }
    int height(int size, bool) const override { return size + 2; }
};

// One set of options, applied to each study on screen and page. The defaults let a variant name
// only what it changes, and its initialisers must follow the order of the members here. The name
// leads each golden entry of the variant, so two variants must not share one.
struct Variant {
    const char *name;
    int width = 530, height = 527; // of the screen canvas
    // Only the width of the page varies; pageOf gives it a fixed height of 792.
    double pageWidth = 612;
    QList<int> leftOut = {}; // fiscal years left out besides those the study flags
    qint64 extraCycles = -1;
    bool cashFlow = false, dotted = false, largeLayout = false, netIncome = false, emptyYearIndex = false;
    bool losses = false;     // the last two years lost money: EPS, pretax income and cash flow below 0
    bool cashLosses = false; // only their cash flow below 0
    int projectionType = 0;
    int quarters = 0; // quarters past the last fiscal year, plotted when any
    QString epsGrowth = {}, salesGrowth = {};
    // The screen takes these as they stand; for the page they first go through printScaleFactors.
    qint64 salesScale = 0, pretaxScale = 0, cashScale = 0;
};

// Seventeen significant digits tell any two doubles apart, so even a change in the last bit of a
// result shows in the golden file.
QString number(double v)
{
    return QString::number(v, 'g', 17);
}

// The quotes keep an empty text, written "", apart from no text at all, written (none).
QString optionalText(const std::optional<QString> &text)
{
    return text ? u'"' + *text + u'"' : u"(none)"_s;
}

// One drawn item a line: its kind, colour, corners or ends, pen, and for a text its size, weight
// and text.
QStringList drawn(const DisplayList &list)
{
    // Indexed by the value of Primitive::Kind, so the words must stand in the order of that enum,
    // and a new kind needs its word at the same place.
    static const char *const kinds[] = {"line", "fill", "frame", "oval", "text"};
    QStringList out;
    for (const Primitive &p : list) {
        QString item =
            QLatin1String(kinds[int(p.kind)]) + u' ' + QString::number(p.colour, 16).rightJustified(6, u'0') +
            u" %1,%2 %3,%4 pen %5x%6"_s.arg(p.x1).arg(p.y1).arg(p.x2).arg(p.y2).arg(p.penWidth).arg(p.penHeight);
        if (p.kind == Primitive::Kind::Text)
            item += u" size %1%2 \"%3\""_s.arg(p.textSize).arg(p.bold ? u" bold"_s : QString(), p.text);
        out.append(item);
    }
    return out;
}

// What a sample file yields before a variant is applied. It is built once for each study and only
// read after that, so one variant cannot change what the next one starts from.
struct Study {
    study::StudyLines lines;
    study::AnnualFill annual;
    GraphGridFill fill;
};

// Works in the order the data needs: bytes to text, text to study lines, lines to the annual grid,
// and last the graph grid, which takes cells of the annual one.
Study prepared(const QString &path)
{
    Study s;
    const auto read = textfile::readAll(path);
    // An ASSERT cannot be used in a function that returns a value, so a failed read is reported
    // and the work goes on with whatever bytes there are.
    EXPECT_TRUE(read.ok) << path.toStdString();
    study::splitText(study::decodeText(read.bytes), s.lines);
    s.annual = study::fillAnnual(s.lines);
    std::array<AnnualGraphCells, study::kYears> cells;
    for (int row = 0; row < study::kYears; ++row) {
        const auto &r = s.annual.cells[size_t(row)];
        // The graph grid takes just these three columns of the annual grid, and takes them in this
        // order.
        cells[size_t(row)] = {r[7], r[8], r[9]};
    }
    s.fill = graphDataGrid(s.lines, cells);
    return s;
}

// Builds a new plot for each drawing. screenOf reads offsets, insets and the scale back from the
// plot after the pass, so a plot shared between variants could carry figures from one to the next.
SSGgraph plotOf(const Study &s, const Variant &v)
{
    SSGgraph plot;
    fillPlot(plot, QList<GraphRow>(s.fill.rows.begin(), s.fill.rows.end()));
    // The plot's lists are indexed by year from 1, so 9 and 10 are the last two years.
    for (int year : {9, 10}) {
        for (QList<double> *series : {&plot.eYvalue, &plot.pYvalue, &plot.cYvalue})
            if (v.losses || (v.cashLosses && series == &plot.cYvalue))
                (*series)[year] = -std::abs((*series)[year]) - 0.5;
    }
    return plot;
}

// Shared by screen and page, so both are drawn from the same figures. They differ in the size
// passed here and in the scale factors, which pageOf replaces afterwards.
PassInput passInput(const Study &s, const Variant &v, int width, int height)
{
    const study::StudyLines &lines = s.lines;
    PassInput in;
    in.width = width;
    in.height = height;
    in.lastEpsYearIndex = v.emptyYearIndex ? QString() : lines[line::LastEPSYearIndex];
    for (int row = 0; row < study::kYears; ++row)
        in.epsCells[size_t(row)] = s.annual.cells[size_t(row)][3];
    in.sScaleFactor = v.salesScale;
    in.pScaleFactor = v.pretaxScale;
    in.cScaleFactor = v.cashScale;
    in.ExtraCycles = v.extraCycles;
    // DontPlot, cashDontPlot and the year flags are indexed by year from 1, unlike the EPS cells
    // above, whose rows start at 0.
    for (int year = 1; year <= study::kYears; ++year) {
        // A variant can only leave out more years; it cannot bring back one the study flags.
        in.DontPlot[size_t(year)] =
            s.annual.yearFlags[size_t(year)] == study::YearFlag::LeftOut || v.leftOut.contains(year);
        in.cashDontPlot[size_t(year)] = s.fill.cashDontPlot[size_t(year)];
    }
    in.PretaxPlotSymbol = v.netIncome ? u"N"_s : s.fill.PretaxPlotSymbol.value_or(u"P"_s);
    in.PlotCashFlow = v.cashFlow;
    in.UseDottedLine = v.dotted;
    in.currentPrice = lines[line::CurrentPrice];
    in.yearHigh = lines[line::FiftyTwoWeekHigh];
    in.yearLow = lines[line::FiftyTwoWeekLow];
    in.yearHighField = lines[line::FiftyTwoWeekHigh];
    in.yearLowField = lines[line::FiftyTwoWeekLow];
    in.numQtrs = v.quarters;
    in.plotqtrs = v.quarters > 0;
    // Twelve months' EPS after each later quarter: the last year's, each quarter a step higher.
    const double lastEps = text::toNumber(lines[line::AnnualEPS + 9]);
    // Each step is 4 % of the last year's EPS and does not compound: from 2.00 the quarters go
    // 2.08, 2.16, 2.24. Entry 0 is not set.
    for (int k = 1; k <= v.quarters; ++k)
        in.QTRdata[size_t(k)] = lastEps * (1 + 0.04 * k);
    in.ProjectionType = v.projectionType;
    in.EstEPSGrowth = v.epsGrowth;
    in.EstSalesGrowth = v.salesGrowth;
    // Row 0 takes the entry at offset 7 and row 1 the one at offset 3, four quarters before it.
    // Row 2, set below, holds the changes.
    for (int row = 0; row < 2; ++row) {
        in.lastQuarter[size_t(row)][0] = lines[line::QuarterEPS + 7 - 4 * row];
        in.lastQuarter[size_t(row)][1] = lines[line::QuarterSales + 7 - 4 * row];
    }
    in.lastQuarter[2] = {lines[line::QuarterEPSChange], lines[line::QuarterSalesChange]};
    in.quarterEnds = u"3/31/2024"_s;
    in.largeLayout = v.largeLayout;
    return in;
}

// Lists the figures the pass hands back first and then the drawn items, numbered in drawing order.
// An item added or dropped in the middle therefore changes the entries of those after it as well.
QStringList screenOf(const Study &s, const Variant &v)
{
    SSGgraph plot = plotOf(s, v);
    DisplayList list;
    const PassResult r = plotSemiLog(plot, passInput(s, v, v.width, v.height), FixedMetrics(), list);
    QStringList out;
    const auto add = [&](const QString &name, const QString &value) {
        out.append(QLatin1String(v.name) + u" screen "_s + goldenEntry(name, value));
    };
    const Scales &c = r.scales;
    add(u"scales"_s,
        QStringList{QString::number(c.plotWidth), QString::number(c.plotHeight), number(c.Xscale), number(c.YearStep),
                    number(c.ColumnSpacing), QString::number(c.YearCount), QString::number(c.FirstYear),
                    number(c.MaxValue), number(c.MinValue), QString::number(c.BottomDecade), QString::number(c.Decades),
                    number(c.Yscale), QString::number(c.hasValues)}
            .join(u' '));
    // Read from the plot and not from the result, so this has to come after the pass.
    add(u"record"_s,
        u"%1 %2 %3 %4 "_s.arg(plot.Xoffset).arg(plot.Yoffset).arg(plot.Xinset).arg(plot.Yinset) + number(plot.Xscale));
    add(u"lastEpsYearIndex"_s, optionalText(r.lastEpsYearIndex));
    add(u"scaleFactors"_s, u"%1 %2 %3"_s.arg(r.sScaleFactor).arg(r.pScaleFactor).arg(r.cScaleFactor));
    add(u"stPretax"_s, optionalText(r.stPretax));
    add(u"growth"_s, QStringList{r.epsGrowth, r.epsR2, r.salesGrowth, r.salesR2}.join(u" | "_s));
    add(u"labels"_s, QStringList{r.HistoricalEPS, r.stEPSr2, r.HistoricalSales, r.stSalesR2}.join(u" | "_s));
    // A missing projection gets an entry of its own, so one that appears or vanishes shows up as a
    // changed value and not as a missing line.
    if (const auto &p = r.epsProjection)
        add(u"epsProjection"_s, number(p->lastyearnumplotted) + u' ' + number(p->lastepsplotted) + u' ' +
                                    p->projectedEps + u' ' + number(p->ProjEPS));
    else
        add(u"epsProjection"_s, u"(none)"_s);
    add(u"ProjSales"_s, r.ProjSales ? number(*r.ProjSales) : u"(none)"_s);
    const QStringList items = drawn(list);
    for (qsizetype i = 0; i < items.size(); ++i)
        add(QString::number(i), items[i]);
    return out;
}

// The counterpart of screenOf for the printed page, with "page" in place of "screen" in the entry
// names, so that both can stand in one golden file.
QStringList pageOf(const Study &s, const Variant &v)
{
    const study::StudyLines &lines = s.lines;
    graphpage::Input in;
    in.width = v.pageWidth;
    in.graph = passInput(s, v, int(v.pageWidth), 792);
    // The page works out its own three factors from the variant's. They overwrite those passInput
    // has just set, so this has to follow that call.
    const graphpage::ScaleFactors factors = graphpage::printScaleFactors(v.salesScale, v.pretaxScale, v.cashScale);
    in.graph.sScaleFactor = factors.sales;
    in.graph.pScaleFactor = factors.pretax;
    in.graph.cScaleFactor = factors.cash;
    // Date, time, preparer and the other texts written out here are fixed, since a value taken
    // from the clock or the machine would change the golden entries from run to run.
    in.date = u"4/15/2024"_s;
    in.estimatedSalesLabel = u"(2) Estimated Sales Growth "_s;
    in.estimatedEpsLabel = u"(4) Estimated EPS Growth "_s;
    in.aceEstimate = u"Analysts' estimate: 11%"_s;
    in.currentPriceField = lines[line::CurrentPrice];
    in.exchange = lines[line::ExchangeCode];
    in.industry = u"Instruments"_s;
    in.prefAuth = lines[line::PreferredSharesAuthorized];
    in.prefIssued = lines[line::PreferredSharesIssued];
    in.commonAuth = lines[line::CommonSharesAuthorized];
    in.commonIssued = lines[line::CommonSharesIssued];
    in.diluted = lines[line::PotentialDilution];
    in.prefDiv = lines[line::PreferredDividend];
    in.debt = lines[line::Debt];
    in.capital = u"12.5"_s;
    in.preparer = u"A. Reader"_s;
    in.time = u"9:41 AM"_s;
    DisplayList list;
    const graphpage::Result r = graphpage::drawGraphPage(plotOf(s, v), in, FixedMetrics(), list);
    QStringList out;
    const auto add = [&](const QString &name, const QString &value) {
        out.append(QLatin1String(v.name) + u" page "_s + goldenEntry(name, value));
    };
    const graphpage::Geometry &g = r.geometry;
    add(u"geometry"_s,
        QStringList{QString::number(g.GraphWidth), QString::number(g.GraphHeight), QString::number(g.Xoffset),
                    QString::number(g.Yoffset), QString::number(g.Xinset), QString::number(g.Yinset), number(g.Xscale),
                    number(g.YearStep), number(g.ColumnWidth), QString::number(g.FirstYear), number(g.MaxPlotValue),
                    number(g.MinPlotValue), QString::number(g.BottomDecade), QString::number(g.DecadeCount),
                    number(g.Yscale), QString::number(g.hasValues)}
            .join(u' '));
    add(u"N"_s, QString::number(r.N));
    add(u"historical"_s, r.HistoricalSales + u" | "_s + r.HistoricalEPS);
    add(u"projected"_s, optionalText(r.projectedEps) + u' ' + optionalText(r.projectedSales));
    const QStringList items = drawn(list);
    for (qsizetype i = 0; i < items.size(); ++i)
        add(QString::number(i), items[i]);
    return out;
}

} // namespace

// Each study as it opens (the canvas's usual size, no projection), then with the window's large
// layout, cash flow, a dotted projection from each base, quarters, years left out, more or fewer
// log cycles, other scale factors, narrower surfaces and losses in the last two years.
TEST(GraphGolden, EveryStudyDrawsTheRecordedGraphOnScreenAndPage)
{
    // Between them the variants cover falling estimates as well as rising ones, and three kinds of
    // loss: EPS, pretax income and cash flow below 0 with cash flow plotted, the same without it
    // on a 300 by 300 canvas, and cash flow alone below 0.
    const Variant variants[] = {
        {.name = "opened"},
        {.name = "projected", .extraCycles = 0, .epsGrowth = u"12"_s, .salesGrowth = u"9.5"_s},
        {.name = "quarterly",
         .width = 700,
         .height = 600,
         .extraCycles = 0,
         .cashFlow = true,
         .dotted = true,
         .largeLayout = true,
         .projectionType = 1,
         .quarters = 3,
         .epsGrowth = u"11"_s,
         .salesGrowth = u"8"_s},
        {.name = "trend",
         .leftOut = {4},
         .extraCycles = 1,
         .cashFlow = true,
         .netIncome = true,
         .emptyYearIndex = true,
         .projectionType = 2,
         .quarters = 2,
         .epsGrowth = u"-6"_s,
         .salesGrowth = u"15"_s,
         .salesScale = 50,
         .pretaxScale = 20,
         .cashScale = 3},
        {.name = "latest",
         .width = 400,
         .height = 380,
         .pageWidth = 400,
         .leftOut = {10},
         .extraCycles = -2,
         .dotted = true,
         .largeLayout = true,
         .projectionType = 3,
         .quarters = 4,
         .epsGrowth = u"25"_s,
         .salesGrowth = u"-3"_s,
         .salesScale = 1000,
         .pretaxScale = 1,
         .cashScale = 10},
        {.name = "losses", .cashFlow = true, .losses = true, .projectionType = 3, .epsGrowth = u"10"_s},
        {.name = "losses-net",
         .width = 300,
         .height = 300,
         .pageWidth = 300,
         .extraCycles = 0,
         .netIncome = true,
         .losses = true},
        {.name = "cash-losses", .cashFlow = true, .cashLosses = true, .epsGrowth = u"8"_s},
    };
    const QStringList studies =
        QDir(QStringLiteral(MERIVANE_TEST_DATA)).entryList({QStringLiteral("*.ssg")}, QDir::Files, QDir::Name);
    // With no study found the loop below would not run and the test would pass without comparing
    // anything.
    ASSERT_FALSE(studies.isEmpty());
    for (const QString &name : studies) {
        SCOPED_TRACE(name.toStdString());
        const Study s = prepared(QStringLiteral(MERIVANE_TEST_DATA "/") + name);
        QStringList entries;
        // One golden file holds a study's entries for the whole list of variants, the screen
        // before the page in each, so reordering the variants changes the order of the entries.
        for (const Variant &v : variants)
            entries += screenOf(s, v) + pageOf(s, v);
        // completeBaseName drops only the last suffix: "a.b.ssg" gives "a.b", so studies that
        // differ after an earlier dot keep separate golden files.
        expectGolden(u"graph/"_s + QFileInfo(name).completeBaseName(), entries);
    }
}
