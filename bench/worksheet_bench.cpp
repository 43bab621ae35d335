// Recomputing one study's worksheet as the study window does after a figure is typed: the
// document's computed lines found again from the text of its lines (the graph's trends and
// projection, sections 2 to 5, the score) and written back as text. Its baseline reads the same
// input lines as numbers, does the same arithmetic on doubles in a bare loop (no rounding of
// figures as shown) and writes as many lines of figures as text. Printed beside it, without a
// goal: sections 2 to 5 on numbers already read, and from and to texts without the document,
// each against the bare loop alone.
#include "BenchRatio.h"

#include "app/TextFile.h"
#include "study/StudyDocument.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace worksheet;
namespace line = study::line;

namespace {

struct Study {
    study::StudyLines lines;
    YearFlags leftOut{};
    QString price, yearLow, yearHigh, projectedEps = QStringLiteral("5.85"), growth = QStringLiteral("12");
    std::array<QString, 4> quarters;
};

Study loadStudy()
{
    Study s;
    const auto read = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/northwind-complete.ssg"));
    if (!read.ok) {
        std::fprintf(stderr, "cannot read the sample study\n");
        std::exit(1);
    }
    study::splitText(study::decodeText(read.bytes), s.lines);
    s.price = s.lines[line::CurrentPrice];
    s.yearLow = s.lines[line::FiftyTwoWeekLow];
    s.yearHigh = s.lines[line::FiftyTwoWeekHigh];
    for (int q = 0; q < 4; ++q)
        s.quarters[size_t(q)] = s.lines[line::QuarterEPS + 4 + q];
    return s;
}

// The worksheet's inputs as numbers, as the fields and lines give them.
struct Inputs {
    AnnualInput annual;
    PeInput pe;
    Section5Numbers section5;
    double projectedEps = 0, growth = 0;
};

Inputs inputsOf(const Study &s)
{
    Inputs in;
    in.annual = annualInput(s.lines);
    in.pe = peInput(s.lines, s.yearLow, s.yearHigh, s.lines[line::AnnualDividend + 9]);
    Section5Input text;
    text.currentPrice = s.price;
    text.projectedEps = s.projectedEps;
    text.growth = s.growth;
    text.currentDividend = s.lines[line::CurrentDividend];
    text.quarterEps = s.quarters;
    for (int year = 1; year <= 10; ++year)
        text.epsSeries[size_t(year)] = in.annual.eps[size_t(year - 1)].value;
    in.section5 = section5Numbers(text);
    in.projectedEps = text::toNumber(s.projectedEps);
    in.growth = text::toNumber(s.growth);
    return in;
}

// Sections 2 to 5 on numbers, each figure that a later step takes as shown rounded as shown.
void recomputeOnNumbers(const Inputs &in, const YearFlags &leftOut)
{
    const Section2Figures s2 = section2Figures(in.annual, leftOut);
    const PeFigures pe = peFigures(in.pe, leftOut);
    std::array<double, kPeRows> highs{}, lows{};
    std::array<bool, kPeRows> highGiven{}, lowGiven{};
    for (size_t r = 0; r < kPeRows; ++r) {
        highGiven[r] = pe.rows[r].peHigh.isNumber();
        highs[r] = highGiven[r] ? shown(pe.rows[r].peHigh.value, 1) : 0;
        lowGiven[r] = pe.rows[r].peLow.isNumber();
        lows[r] = lowGiven[r] ? shown(pe.rows[r].peLow.value, 1) : 0;
    }
    const PeMean aveHigh = averagePEValue(highs, highGiven);
    const PeMean aveLow = averagePEValue(lows, lowGiven);
    const double highPE = shown(aveHigh.value, 1), lowPE = shown(aveLow.value, 1);
    const double avePE = shown((highPE + lowPE) / 2, 1);

    const double high = shownWithoutSign(in.projectedEps * highPE, 1);
    const double calculatedLow = shownWithoutSign(shownWithoutSign(pe.lowEps.value_or(0), 2) * lowPE, 2);
    const ZoneFigures zones = zoneFigures(high, calculatedLow, in.section5.currentPrice, false);

    Section5Numbers n = in.section5;
    n.highPrice = high;
    n.avePayoutLabel = n.avePayout = shownWithoutSign(pe.avePayout.value_or(0), 1);
    n.aveHighPE = highPE;
    n.aveLowPE = lowPE;
    n.avePE = avePE;
    const Section5Figures s5 = section5Figures(n);

    const double quarters = n.twelveMonthsEps.value_or(0);
    const double currentPE = shown(n.currentPrice / quarters, 1);
    const double relativeValue = 100 * currentPE / avePE;
    const double peg = currentPE / in.growth, projectedPeg = s5.projectedPE / in.growth;

    benchmark::DoNotOptimize(s2);
    benchmark::DoNotOptimize(pe);
    benchmark::DoNotOptimize(zones);
    benchmark::DoNotOptimize(s5);
    benchmark::DoNotOptimize(relativeValue);
    benchmark::DoNotOptimize(peg);
    benchmark::DoNotOptimize(projectedPeg);
}

// The same arithmetic on plain doubles: no figure rounded, nothing left out, no texts.
struct Bare {
    double sales[10], pretax[10], eps[10], bookValue[10], debt[10], shares[10], lastDividend;
    double high[5], low[5], peEps[5], dividend[5], yearLow, yearHigh, latestDividend;
    double projectedEps, growth, price, currentDividend, quarters, epsSeries[11];
};

Bare bareOf(const Inputs &in)
{
    Bare b{};
    for (size_t k = 0; k < 10; ++k) {
        b.sales[k] = in.annual.sales[k].value;
        b.pretax[k] = in.annual.pretax[k].value;
        b.eps[k] = in.annual.eps[k].value;
        b.bookValue[k] = in.annual.bookValue[k].value;
        b.debt[k] = in.annual.debt[k].value;
        b.shares[k] = in.annual.shares[k];
    }
    b.lastDividend = in.annual.lastDividend;
    for (size_t r = 0; r < 5; ++r) {
        b.high[r] = in.pe.high[r].value;
        b.low[r] = in.pe.low[r].value;
        b.peEps[r] = in.pe.eps[r].value;
        b.dividend[r] = in.pe.dividend[r].value;
    }
    b.yearLow = in.pe.yearLow.value;
    b.yearHigh = in.pe.yearHigh;
    b.latestDividend = in.pe.latestDividend;
    b.projectedEps = in.projectedEps;
    b.growth = in.growth;
    b.price = in.section5.currentPrice;
    b.currentDividend = in.section5.currentDividend.value_or(0);
    b.quarters = in.section5.twelveMonthsEps.value_or(0);
    for (size_t y = 0; y < 11; ++y)
        b.epsSeries[y] = in.section5.epsSeries[y];
    return b;
}

void bareLoop(const Bare &b)
{
    // Section 2: three ratios a year, five-year averages, trends, sustainable growth.
    double cells[3][10];
    for (int k = 0; k < 10; ++k) {
        cells[0][k] = 100 * b.pretax[k] / b.sales[k];
        cells[1][k] = 100 * b.eps[k] / b.bookValue[k];
        cells[2][k] = 100 * b.debt[k] / (b.shares[k] * b.bookValue[k]);
    }
    double averages[3];
    int trends[3];
    for (int r = 0; r < 3; ++r) {
        double sum = 0;
        for (int k = 5; k < 10; ++k)
            sum += cells[r][k];
        averages[r] = sum / 5;
        trends[r] = cells[r][9] < 0.95 * averages[r] ? 0 : cells[r][9] > 1.05 * averages[r] ? 1 : 2;
    }
    const double sustainable = (1 - b.lastDividend / b.eps[9]) * cells[1][9];

    // Section 3: P/E, payout and yield a year, totals, averages, the low-price candidates.
    double highSum = 0, lowSum = 0, peHighSum = 0, peLowSum = 0, payoutSum = 0, highestYield = 0;
    for (int r = 0; r < 5; ++r) {
        peHighSum += b.high[r] / b.peEps[r];
        peLowSum += b.low[r] / b.peEps[r];
        payoutSum += b.dividend[r] / b.peEps[r] * 100;
        highestYield = std::max(highestYield, b.dividend[r] / b.low[r] * 100);
        highSum += b.high[r];
        lowSum += b.low[r];
    }
    const double severeLow = std::min({b.low[4], b.low[3], b.low[2], b.yearLow});
    const double aveHighPE = peHighSum / 5, aveLowPE = peLowSum / 5, avePE = (aveHighPE + aveLowPE) / 2;
    const double avePayout = payoutSum / 5;
    const double divSupport = b.latestDividend / highestYield * 100;
    const double priceVariant = lowSum / highSum * b.yearHigh;

    // Section 4: forecast high, calculated low, zones, up/down ratio.
    const double high = b.projectedEps * aveHighPE;
    const double calculatedLow = b.peEps[4] * aveLowPE;
    const double width = (high - calculatedLow) / 4;
    const double buyZone = calculatedLow + width, holdZone = buyZone + 2 * width;
    const double upDown = (high - b.price) / (b.price - calculatedLow);
    const int zone = b.price > holdZone ? 2 : b.price <= buyZone ? 0 : 1;

    // Section 5: yields, appreciation, total return, P.A.R, projected P/E and relative value.
    const double fiveYearEps = b.epsSeries[10] * std::pow(1 + b.growth / 100, 3);
    const double fiveYearYield = avePayout * fiveYearEps / b.price;
    const double appreciation = (100 * high / b.price - 100) / 5;
    const double aveTotalReturn = appreciation + fiveYearYield;
    const double parYield = avePayout / avePE;
    const double currentYield = b.currentDividend / b.price;
    const double highYield = b.projectedEps * avePayout / high;
    const double growthToHigh = (std::pow(high / b.price, 0.2) - 1) * 100;
    const double compounded = growthToHigh + highYield;
    const double parGrowth = 100 * (std::pow(b.projectedEps * avePE / b.price, 0.2) - 1);
    const double par = parYield + parGrowth;
    const double quarters = b.quarters;
    const double projectedPE = b.price / ((1 + b.growth / 100) * quarters);
    const double relative = 100 * projectedPE / avePE;
    const double currentPE = b.price / quarters;
    const double relativeValue = 100 * currentPE / avePE;
    const double peg = currentPE / b.growth, projectedPeg = projectedPE / b.growth;

    for (const double v :
         {sustainable, averages[0], averages[1], averages[2], severeLow, divSupport, priceVariant, buyZone, holdZone,
          upDown, aveTotalReturn, currentYield, compounded, par, relative, relativeValue, peg, projectedPeg})
        benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(trends);
    benchmark::DoNotOptimize(zone);
}

// The graph's part in bare arithmetic: least-squares lines through the logarithms of EPS and
// sales over the ten years, their yearly rates and fits, and the EPS five years out.
std::array<double, 5> bareTrends(const Bare &b)
{
    const auto fit = [](const double *values, double &slope, double &r2) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
        for (int k = 0; k < 10; ++k) {
            const double x = k + 1, y = std::log10(values[k]);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            syy += y * y;
        }
        slope = (10 * sxy - sx * sy) / (10 * sxx - sx * sx);
        const double r = (10 * sxy - sx * sy) / std::sqrt((10 * sxx - sx * sx) * (10 * syy - sy * sy));
        r2 = r * r;
        return (sy - slope * sx) / 10;
    };
    double epsSlope = 0, epsR2 = 0, salesSlope = 0, salesR2 = 0;
    const double epsIntercept = fit(b.eps, epsSlope, epsR2);
    fit(b.sales, salesSlope, salesR2);
    return {100 * (std::pow(10, epsSlope) - 1), epsR2, 100 * (std::pow(10, salesSlope) - 1), salesR2,
            std::pow(10, epsIntercept + epsSlope * 15)};
}

// The figures of the bare loop and the graph's, for the baseline to write as text.
std::array<double, 23> bareFigures(const Bare &b)
{
    std::array<double, 23> out{};
    const std::array<double, 5> trends = bareTrends(b);
    std::copy(trends.begin(), trends.end(), out.begin());
    // The loop's last figures, worked out again where the baseline can keep them.
    const double quarters = b.quarters;
    double peHighSum = 0, peLowSum = 0, payoutSum = 0;
    for (int r = 0; r < 5; ++r) {
        peHighSum += b.high[r] / b.peEps[r];
        peLowSum += b.low[r] / b.peEps[r];
        payoutSum += b.dividend[r] / b.peEps[r] * 100;
    }
    const double aveHighPE = peHighSum / 5, aveLowPE = peLowSum / 5, avePE = (aveHighPE + aveLowPE) / 2;
    const double high = b.projectedEps * aveHighPE, low = b.peEps[4] * aveLowPE;
    const double figures[] = {aveHighPE,
                              aveLowPE,
                              avePE,
                              payoutSum / 5,
                              high,
                              low,
                              (high - b.price) / (b.price - low),
                              b.currentDividend / b.price,
                              (100 * high / b.price - 100) / 5,
                              b.price / quarters,
                              100 * b.price / quarters / avePE,
                              b.price / ((1 + b.growth / 100) * quarters),
                              100 * b.eps[9] / b.bookValue[9],
                              100 * b.pretax[9] / b.sales[9],
                              (1 - b.lastDividend / b.eps[9]) * 100 * b.eps[9] / b.bookValue[9],
                              b.price / quarters / b.growth,
                              low + (high - low) / 4,
                              low + 3 * (high - low) / 4};
    std::copy(std::begin(figures), std::end(figures), out.begin() + 5);
    return out;
}

// A line's number read and a figure written as text the plainest way: the standard library's
// conversions, no masks, no rounding as shown. (QString's own reading goes through the locale's
// and costs several times the program's.)
double bareNumber(const QString &text)
{
    char bytes[64];
    const qsizetype size = std::min<qsizetype>(text.size(), sizeof bytes);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(text[i].unicode());
    double value = 0;
    std::from_chars(bytes, bytes + size, value);
    return value;
}

QString bareText(double value)
{
    char bytes[64];
    const auto end = std::to_chars(bytes, bytes + sizeof bytes, value, std::chars_format::fixed, 2).ptr;
    return QString::fromLatin1(bytes, end - bytes);
}

// What the document's recompute reads and what it writes as text, found by emptying each line of
// the recomputed study in turn: a line it writes comes back, and a line it reads changes another
// line or a figure of sections 2 and 3, which the window shows without storing them as lines.
struct Recompute {
    std::vector<int> read, written;
    int figuresShown = 0; // the texts of sections 2 and 3 besides the lines
};

struct Recomputed {
    study::StudyLines lines;
    QStringList figures;
};

Recomputed recomputed(const study::StudyLines &lines)
{
    study::StudyDocument document;
    document.setLines(lines);
    document.workOutAnalysis();
    document.storeFiguresInUse();
    Recomputed out{document.lines(), {}};
    for (const auto &row : document.section2().cells)
        for (const QString &cell : row)
            out.figures.append(cell);
    for (const PeHistoryRow &row : document.section3().rows)
        for (const QString &cell : row.cells)
            out.figures.append(cell);
    return out;
}

Recompute recomputeOf(const study::StudyLines &lines)
{
    const Recomputed whole = recomputed(recomputed(lines).lines);
    Recompute used;
    for (const QString &figure : whole.figures)
        used.figuresShown += figure.isEmpty() ? 0 : 1;
    for (int n = 1; n <= study::kLineCount; ++n) {
        if (whole.lines[n].isEmpty())
            continue;
        study::StudyLines emptied = whole.lines;
        emptied[n].clear();
        const Recomputed again = recomputed(emptied);
        if (again.lines[n] == whole.lines[n]) {
            used.written.push_back(n);
            continue;
        }
        bool changed = again.figures != whole.figures;
        for (int m = 1; m <= study::kLineCount && !changed; ++m)
            changed = m != n && again.lines[m] != whole.lines[m];
        if (changed)
            used.read.push_back(n);
    }
    return used;
}

// Sections 2 to 5 from and to texts, as the study window calls them.
void recomputeWithTexts(const Study &s)
{
    const Section2 s2 = section2(s.lines, s.leftOut);
    const PeHistory history = peHistory(s.lines, s.leftOut, s.yearLow, s.yearHigh, s.lines[line::AnnualDividend + 9]);
    std::array<PeCell, kPeRows> highs, lows;
    for (size_t r = 0; r < kPeRows; ++r) {
        highs[r] = {history.rows[r].cells[ColPeHigh], history.rows[r].peHighNmf};
        lows[r] = {history.rows[r].cells[ColPeLow], history.rows[r].peLowNmf};
    }
    const QString aveHigh = averagePE(highs).text;
    const QString aveLow = averagePE(lows).text;
    const QString avePE = averagePERatio(aveHigh, aveLow);
    const QString high = forecastHighPrice(s.projectedEps, aveHigh);
    const QString calcLow = calculatedLowPrice(history.lowEps, aveLow);
    const Zones z = zones(high, calcLow, s.price, false);

    Section5Input in;
    in.currentPrice = s.price;
    in.highPrice = high;
    in.projectedEps = s.projectedEps;
    in.growth = s.growth;
    in.avePayoutLabel = history.avePayout;
    in.avePayout = history.avePayoutInUse;
    in.aveHighPE = aveHigh;
    in.aveLowPE = aveLow;
    in.avePE = avePE;
    in.currentDividend = s.lines[line::CurrentDividend];
    in.quarterEps = s.quarters;
    const Section5 s5 = section5(in);
    const RelativeValue rv = relativeValue(s.price, s.quarters, avePE);
    const PegRatios peg = pegRatios(rv.currentPE, s5.projectedPE, in.growth);
    benchmark::DoNotOptimize(s2);
    benchmark::DoNotOptimize(z);
    benchmark::DoNotOptimize(peg);
}

} // namespace

int main()
{
    const Study study = loadStudy();
    const Inputs inputs = inputsOf(study);
    const Bare bare = bareOf(inputs);
    const YearFlags leftOut{};

    // A price typed into the study, one way and back, and everything the study computes found again.
    study::StudyDocument document;
    document.setLines(study.lines);
    document.workOutAnalysis();
    document.storeFiguresInUse();
    const std::array<QString, 2> prices = {study.price, text::format(text::toNumber(study.price) + 0.01, u"-#.00")};
    int typed = 0;
    const auto window = [&] {
        document.setLine(line::CurrentPrice, prices[size_t(++typed % 2)]);
        document.workOutAnalysis();
        document.storeFiguresInUse();
    };
    // The same texts read, the arithmetic done bare, as many figures written as text.
    const Recompute used = recomputeOf(study.lines);
    std::vector<QString> inputTexts;
    for (int n : used.read)
        inputTexts.push_back(document.line(n));
    const size_t outputs = used.written.size() + size_t(used.figuresShown);
    study::StudyLines written;
    std::vector<QString> shownFigures(size_t(used.figuresShown));
    const auto baseline = [&] {
        double sum = 0;
        for (const QString &text : inputTexts)
            sum += bareNumber(text);
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
        bareLoop(bare);
        const std::array<double, 23> figures = bareFigures(bare);
        for (size_t k = 0; k < outputs; ++k) {
            QString text = bareText(figures[k % figures.size()]);
            if (k < used.written.size())
                written[used.written[k]] = std::move(text);
            else
                shownFigures[k - used.written.size()] = std::move(text);
        }
    };

    const auto numbers = [&] {
        benchmark::ClobberMemory();
        recomputeOnNumbers(inputs, leftOut);
    };
    const auto loop = [&] {
        benchmark::ClobberMemory();
        bareLoop(bare);
    };
    const auto texts = [&] {
        benchmark::ClobberMemory();
        recomputeWithTexts(study);
    };
    std::printf("the recompute reads %zu lines and writes %zu, besides %d figures of sections 2 and 3\n",
                used.read.size(), used.written.size(), used.figuresShown);
    bench::print("a figure typed: the study's lines recomputed", "the same lines read, bare loop, written",
                 bench::compare(window, baseline), 10);
    bench::print("  sections 2-5 on numbers already read", "bare loop on doubles", bench::compare(numbers, loop));
    bench::print("  sections 2-5 from and to texts", "bare loop on doubles", bench::compare(texts, loop));
    return 0;
}
