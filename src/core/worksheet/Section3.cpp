#include "worksheet/Section3.h"

#include "text/NumberText.h"

#include <algorithm>

using text::format;
using text::toNumber;

namespace worksheet {

namespace {

// A P/E cell: the nudged quotient, or "NMF" when it is not positive.
Figure peFigure(double price, double eps)
{
    const double q = nudged(price / eps);
    return q > 0 ? Figure::number(q) : Figure::nmf();
}

} // namespace

PeInput peInput(const study::StudyLines &lines, QStringView yearLow, QStringView yearHigh, QStringView latestDividend)
{
    namespace line = study::line;
    PeInput in;
    in.lastEpsIndex = text::toInteger(lines[line::LastEPSYearIndex]);
    for (int r = 0; r < kPeRows; ++r) {
        const int k = r + 6;
        in.high[size_t(r)] = entry(lines[line::AnnualHighPrice + k - 1]);
        in.low[size_t(r)] = entry(lines[line::AnnualLowPrice + k - 1]);
        // "NA" marks a year left out: no EPS, not one of 0.
        const QString &eps = lines[line::AnnualEPS + k - 1];
        in.eps[size_t(r)] = text::sameWord(eps.trimmed(), u"NA") ? Entry() : entry(eps);
        in.dividend[size_t(r)] = entry(lines[line::AnnualDividend + k - 1]);
    }
    in.yearLow = entry(yearLow);
    in.yearHigh = toNumber(yearHigh);
    in.latestDividend = toNumber(latestDividend);
    in.storedLowEps = entry(lines[line::LowEPS]);
    return in;
}

PeFigures peFigures(const PeInput &in, const YearFlags &leftOut)
{
    PeFigures out;
    out.processedRows = in.lastEpsIndex >= 4 ? 5 : int(std::max<qint64>(in.lastEpsIndex + 1, 0));

    double lowSum = 0, highSum = 0, payoutSum = 0;
    int lowCount = 0, highCount = 0, payoutCount = 0;
    double pairedLow = 0, pairedHigh = 0; // of the years that give both prices
    bool paid = false;                    // a year counted pays out a dividend given, 0 among them
    for (int p = 0; p < out.processedRows; ++p) {
        const size_t r = size_t(4 - p);
        const bool yearLeftOut = leftOut[r + 6];
        PeRowFigures &row = out.rows[r];
        const Entry &high = in.high[r], &low = in.low[r];
        const double eps = in.eps[r].value, dividend = in.dividend[r].value;
        // A price at or below 0 is none: a low of 0 typed counts no more than an empty one.
        if (!yearLeftOut) {
            if (low.givesPrice()) {
                lowSum += low.value;
                ++lowCount;
            }
            if (high.givesPrice()) {
                highSum += high.value;
                ++highCount;
            }
            if (low.givesPrice() && high.givesPrice()) {
                pairedLow += low.value;
                pairedHigh += high.value;
            }
        }
        if (eps != 0) {
            row.peHigh = peFigure(high.value, eps);
            row.peLow = peFigure(low.value, eps);
            // A loss pays out none of its earnings: no payout, nor one in the average.
            const double payout = eps > 0 ? dividend / eps * 100 : 0;
            row.payout = eps > 0 ? Figure::number(payout) : Figure::nmf();
            if (!yearLeftOut && payout != 0) {
                payoutSum += payout;
                ++payoutCount;
            }
            paid = paid || (!yearLeftOut && eps > 0 && in.dividend[r].given);
        }
        if (low.givesPrice())
            row.highYield = Figure::number(dividend / low.value * 100);
    }

    // Recent market low: the lowest of the three latest annual lows and the 52-week low. A price
    // that is not there is not a low of 0, and one not above 0 is no price.
    for (const Entry *low : {&in.low[4], &in.low[3], &in.low[2], &in.yearLow}) {
        if (low->givesPrice() && (!out.severeLow || low->value < *out.severeLow))
            out.severeLow = low->value;
    }

    out.totalLow = lowSum;
    out.totalHigh = highSum;
    if (lowCount > 0)
        out.aveLowPrice = lowSum / lowCount;
    if (highCount > 0)
        out.aveHighPrice = highSum / highCount;
    if (payoutCount > 0)
        out.avePayout = payoutSum / payoutCount;
    else if (paid)
        out.avePayout = 0.0;

    // Dividend support from the highest high yield as the grid shows it.
    double highestYield = 0;
    for (const PeRowFigures &row : out.rows)
        highestYield =
            std::max(highestYield, row.highYield.isNumber() ? shownWithoutSign(row.highYield.value, 1) : 0.0);
    if (highestYield != 0) {
        const double support = in.latestDividend / highestYield * 100;
        if (support > 0)
            out.divSupport = support;
    }

    // Price variant from the totals as the TOTAL row shows them, over the years that give both a
    // low and a high price, so that a year without one tips the ratio neither way: none without low
    // prices or a 52-week high.
    const double totalLow = shownWithoutSign(pairedLow, 1);
    const double totalHigh = shownWithoutSign(pairedHigh, 1);
    if (shownWithoutSign(lowSum, 1) == 0 || !(in.yearHigh > 0))
        out.priceVariant = Figure();
    else if (totalHigh == 0)
        out.priceVariant = Figure::nmf();
    else
        out.priceVariant = Figure::number(totalLow / totalHigh * in.yearHigh);

    // The last year's EPS, none from a year without one.
    const Entry &last = in.eps[4];
    if (last.given)
        out.lowEps = last.value;
    const Entry &stored = in.storedLowEps;
    if (stored.given && stored.value != 0 && !(last.given && stored.value == last.value)) {
        out.lowEps = stored.value;
        out.storedLowEps = true;
    }
    return out;
}

PeHistory peHistory(const study::StudyLines &lines, const YearFlags &leftOut, QStringView yearLow, QStringView yearHigh,
                    QStringView latestDividend)
{
    namespace line = study::line;
    PeHistory out;
    const PeInput in = peInput(lines, yearLow, yearHigh, latestDividend);
    const PeFigures figures = peFigures(in, leftOut);
    out.processedRows = figures.processedRows;

    const double lastYear = toNumber(lines[line::LastFiscalYear]);
    for (int r = 0; r < kPeRows; ++r) {
        PeHistoryRow &row = out.rows[size_t(r)];
        row.yearLeftOut = leftOut[size_t(r + 6)];
        const QString year = plainText(lastYear - (4 - r));
        row.cells[ColYear] = row.yearLeftOut ? u'(' + year + u')' : year;
    }
    for (int p = 0; p < out.processedRows; ++p) {
        const size_t r = size_t(4 - p);
        PeHistoryRow &row = out.rows[r];
        const PeRowFigures &f = figures.rows[r];
        if (in.high[r].given)
            row.cells[ColHighPrice] = format(in.high[r].value, u"#.0");
        if (in.low[r].given)
            row.cells[ColLowPrice] = format(in.low[r].value, u"#.0");
        if (in.eps[r].given)
            row.cells[ColEps] = format(in.eps[r].value, u"-#.00");
        row.cells[ColPeHigh] = figureText(f.peHigh, u"-#.0");
        row.peHighNmf = f.peHigh.kind == Figure::Nmf;
        row.cells[ColPeLow] = figureText(f.peLow, u"-#.0");
        row.peLowNmf = f.peLow.kind == Figure::Nmf;
        row.cells[ColDividend] = lines[line::AnnualDividend + int(r) + 5];
        row.cells[ColPayout] = figureText(f.payout, u"#.0");
        row.cells[ColHighYield] = figureText(f.highYield, u"#.0");
    }

    if (figures.severeLow)
        out.severeLow = format(*figures.severeLow, u"#.0");
    out.totalLow = format(figures.totalLow, u"#.0");
    out.totalHigh = format(figures.totalHigh, u"#.0");
    out.aveLowPrice = figures.aveLowPrice ? format(*figures.aveLowPrice, u"#.0") : kNmf;
    out.aveHighPrice = figures.aveHighPrice ? format(*figures.aveHighPrice, u"#.0") : kNmf;

    // No payout is averaged from none; one of nothing paid shows as it always has.
    if (figures.avePayout)
        out.avePayout = *figures.avePayout != 0 ? format(*figures.avePayout, u"#.0") : QStringLiteral("0.0");
    out.avePayoutInUse = out.avePayout;
    // A blank line stores no payout, as an empty one.
    const QString &storedPayout = lines[line::AveragePayout];
    if (!isEmptyLine(storedPayout)) {
        const QString stored = format(toNumber(storedPayout), u"-#.0");
        if (stored != out.avePayoutInUse) {
            out.avePayoutInUse = stored;
            out.storedPayoutInUse = true;
        }
    }

    if (figures.divSupport)
        out.divSupport = format(*figures.divSupport, u"#.0");
    out.priceVariant = figureText(figures.priceVariant, u"#.0");
    if (figures.lowEps)
        out.lowEps = format(*figures.lowEps, u"#.00");
    out.storedLowEps = figures.storedLowEps;
    return out;
}

QString storedStudyPayout(const study::StudyLines &lines)
{
    // The payout reads no price or range: those inputs are left empty.
    return peHistory(lines, storedYearFlags(lines), {}, {}, {}).avePayoutInUse;
}

PeMean averagePEValue(const std::array<double, kPeRows> &values, const std::array<bool, kPeRows> &given)
{
    double sum = 0;
    int count = 0;
    for (size_t r = 0; r < kPeRows; ++r) {
        if (given[r] && values[r] > 0) {
            sum += values[r];
            ++count;
        }
    }
    return {count > 0 ? nudged(sum / count) : 0.0, count};
}

PeAverage averagePE(const std::array<PeCell, kPeRows> &column)
{
    std::array<double, kPeRows> values{};
    std::array<bool, kPeRows> given{};
    for (size_t r = 0; r < kPeRows; ++r) {
        const PeCell &cell = column[r];
        given[r] = !cell.text.isEmpty() && cell.text != kNmf && !cell.leftOut;
        values[r] = given[r] ? toNumber(cell.text) : 0.0;
    }
    const PeMean mean = averagePEValue(values, given);
    return {format(mean.value, u"-#.0"), mean.count == kPeRows};
}

QString averagePERatio(QStringView aveHighPE, QStringView aveLowPE)
{
    return format((toNumber(aveLowPE) + toNumber(aveHighPE)) / 2, u"-#.0");
}

QString yearHighLabel(QStringView high)
{
    return QStringLiteral("52 Week High= ") + high.toString();
}

QString yearLowLabel(QStringView low)
{
    return QStringLiteral("52 Week Low= ") + low.toString();
}

} // namespace worksheet
