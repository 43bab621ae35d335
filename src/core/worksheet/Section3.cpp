#include "worksheet/Section3.h"

#include "text/NumberText.h"

#include <algorithm>

using text::format;
using text::toNumber;

namespace worksheet {

namespace {

// A P/E cell: the nudged quotient with one decimal, or "NMF" when it is not positive.
QString peText(double price, double eps)
{
    const double q = nudged(price / eps);
    return q > 0 ? format(q, u"-#.0") : kNmf;
}

} // namespace

PeHistory peHistory(const study::StudyLines &lines, const YearFlags &leftOut, QStringView yearLow,
                    QStringView yearHigh, QStringView latestDividend)
{
    namespace line = study::line;
    PeHistory out;

    const qint64 lastEpsIndex = text::toInteger(lines[line::LastEPSYearIndex]);
    out.processedRows = lastEpsIndex >= 4 ? 5 : int(std::max<qint64>(lastEpsIndex + 1, 0));

    const double lastYear = toNumber(lines[line::LastFiscalYear]);
    for (int r = 0; r < kPeRows; ++r) {
        const int k = r + 6;
        PeHistoryRow &row = out.rows[size_t(r)];
        row.yearLeftOut = leftOut[size_t(k)];
        const QString year = plainText(lastYear - (4 - r));
        row.cells[ColYear] = row.yearLeftOut ? u'(' + year + u')' : year;
    }

    double lowSum = 0, highSum = 0, payoutSum = 0;
    int lowCount = 0, highCount = 0, payoutCount = 0;
    for (int p = 0; p < out.processedRows; ++p) {
        const int r = 4 - p;
        const int k = 10 - p;
        PeHistoryRow &row = out.rows[size_t(r)];
        const QString &h = lines[line::AnnualHighPrice + k - 1];
        const QString &l = lines[line::AnnualLowPrice + k - 1];
        const QString &e = lines[line::AnnualEPS + k - 1];
        const QString &d = lines[line::AnnualDividend + k - 1];
        const double high = toNumber(h), low = toNumber(l), eps = toNumber(e), dividend = toNumber(d);

        if (!h.isEmpty())
            row.cells[ColHighPrice] = format(high, u"#.0");
        if (!l.isEmpty())
            row.cells[ColLowPrice] = format(low, u"#.0");
        if (!row.yearLeftOut) {
            if (!l.isEmpty()) {
                lowSum += low;
                ++lowCount;
            }
            if (!h.isEmpty()) {
                highSum += high;
                ++highCount;
            }
        }
        if (!e.isEmpty())
            row.cells[ColEps] = format(eps, u"-#.00");
        if (eps != 0) {
            row.cells[ColPeHigh] = peText(high, eps);
            row.peHighNmf = row.cells[ColPeHigh] == kNmf;
            row.cells[ColPeLow] = peText(low, eps);
            row.peLowNmf = row.cells[ColPeLow] == kNmf;
        }
        row.cells[ColDividend] = d;
        if (eps != 0) {
            const double payout = dividend / eps * 100;
            row.cells[ColPayout] = format(payout, u"#.0");
            if (!row.yearLeftOut && payout != 0) {
                payoutSum += payout;
                ++payoutCount;
            }
        }
        if (low != 0)
            row.cells[ColHighYield] = format(dividend / low * 100, u"#.0");
    }

    // Recent market low: the lowest of the three latest annual lows and the 52-week low. A price
    // that is not there is not a low of 0.
    double severe = 0;
    bool anyLow = false;
    const auto consider = [&](QStringView price) {
        if (price.isEmpty())
            return;
        const double value = toNumber(price);
        if (!anyLow || value < severe)
            severe = value;
        anyLow = true;
    };
    for (int k = 10; k >= 8; --k)
        consider(lines[line::AnnualLowPrice + k - 1]);
    consider(yearLow);
    if (anyLow)
        out.severeLow = format(severe, u"#.0");

    out.totalLow = format(lowSum, u"#.0");
    out.totalHigh = format(highSum, u"#.0");
    out.aveLowPrice = lowCount > 0 ? format(lowSum / lowCount, u"#.0") : kNmf;
    out.aveHighPrice = highCount > 0 ? format(highSum / highCount, u"#.0") : kNmf;

    out.avePayout = payoutCount > 0 ? format(payoutSum / payoutCount, u"#.0") : QStringLiteral("0.0");
    out.avePayoutInUse = out.avePayout;
    const QString &storedPayout = lines[line::AveragePayout];
    if (!storedPayout.isEmpty()) {
        const QString stored = format(toNumber(storedPayout), u"-#.0");
        if (stored != out.avePayoutInUse) {
            out.avePayoutInUse = stored;
            out.storedPayoutInUse = true;
        }
    }

    // Dividend support from the highest high yield as the grid shows it.
    double highestYield = 0;
    for (const PeHistoryRow &row : out.rows)
        highestYield = std::max(highestYield, toNumber(row.cells[ColHighYield]));
    if (highestYield != 0) {
        const double support = toNumber(latestDividend) / highestYield * 100;
        if (support != 0)
            out.divSupport = format(support, u"#.0");
    }

    // Price variant from the TOTAL row as shown.
    const double totalLow = toNumber(out.totalLow);
    const double totalHigh = toNumber(out.totalHigh);
    if (totalLow == 0)
        out.priceVariant = format(0, u"#.0");
    else if (totalHigh == 0)
        out.priceVariant = kNmf;
    else
        out.priceVariant = format(totalLow / totalHigh * toNumber(yearHigh), u"#.0");

    const double lastEps = toNumber(lines[line::AnnualEPS + 9]);
    out.lowEps = format(lastEps, u"#.00");
    const QString &storedLowEps = lines[line::LowEPS];
    if (!storedLowEps.isEmpty() && toNumber(storedLowEps) != 0 && toNumber(storedLowEps) != lastEps) {
        out.lowEps = format(toNumber(storedLowEps), u"#.00");
        out.storedLowEps = true;
    }
    return out;
}

PeAverage averagePE(const std::array<PeCell, kPeRows> &column)
{
    double sum = 0;
    int count = 0;
    for (const PeCell &cell : column) {
        if (cell.text.isEmpty() || cell.text == kNmf || cell.leftOut)
            continue;
        const double value = toNumber(cell.text);
        if (value > 0) {
            sum += value;
            ++count;
        }
    }
    const double average = count > 0 ? nudged(sum / count) : 0.0;
    return {format(average, u"-#.0"), count == kPeRows};
}

QString averagePERatio(QStringView aveHighPE, QStringView aveLowPE)
{
    return format((toNumber(aveLowPE) + toNumber(aveHighPE)) / 2, u"-#.0");
}

} // namespace worksheet
