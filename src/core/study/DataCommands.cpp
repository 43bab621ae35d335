#include "study/DataCommands.h"

#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include <algorithm>

using text::format;
using text::toNumber;

namespace study {

namespace {

// Months and years far outside any calendar are held where adding to them cannot overflow.
qint64 wholeNumber(QStringView text)
{
    constexpr qint64 limit = qint64(1) << 53;
    return std::clamp(text::toInteger(text), -limit, limit);
}

QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// A date field's month (first "/" field) and year (third); 0 where a field is missing.
std::pair<qint64, qint64> monthAndYear(QStringView date)
{
    if (date.isEmpty())
        return {0, 0};
    const QList<QStringView> fields = date.split(u'/');
    return {wholeNumber(fields[0]), fields.size() > 2 ? wholeNumber(fields[2]) : 0};
}

// A whole text that is a number, thousands separators allowed; anything else is a marker or a
// word that a split must not turn into a zero.
bool holdsNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u',' || point)
            return false;
    }
    return digits;
}

struct ScaledLines {
    int first;
    int last;
    bool shareCount; // multiplied; otherwise a per-share value, divided
    QStringView mask;
};

constexpr ScaledLines kSplitLines[] = {
    {line::AnnualHighPrice, line::AnnualLowPrice + kYears - 1, false, u"-#.000"},
    {line::AnnualBookValue, line::AnnualDividend + kYears - 1, false, u"-#.000"},
    {line::CurrentPrice, line::CurrentPrice, false, u"-#.000"},
    {line::CurrentDividend, line::CurrentDividend, false, u"-#.000"},
    {line::FiftyTwoWeekHigh, line::FiftyTwoWeekLow, false, u"-#.000"},
    {line::CommonSharesIssued, line::PreferredSharesAuthorized, true, u"-#.000"},
    {line::PotentialDilution, line::PotentialDilution, true, u"-#.000"},
    {line::SplitScaledLines106To107, line::SplitScaledLines106To107 + 1, false, u"-#.000"},
    {line::SplitScaledLine109, line::SelectedLowPrice, false, u"-#.00"},
    {line::LowEPS, line::LowEPS, false, u"-#.00"},
    {line::ProjectedEPS, line::ProjectedEPS, false, u"-#.00"},
    {line::ProjectedEPSShown, line::ProjectedEPSShown, false, u"-#.00"},
    {line::AnnualSharesOutstanding, line::AnnualSharesOutstanding + kYears - 1, true, u"-#.00"},
    {line::AnnualCashFlow, line::AnnualCashFlow + kYears - 1, false, u"-#.000"},
    {line::QuarterEPS, line::QuarterDividend + kQuarters - 1, false, u"-#.000"},
    {line::OlderQuarterEPS, line::OlderQuarterEPS + kOlderQuarters - 1, false, u"-#.000"},
    {line::MonthlyClosePrice, line::MonthlyClosePrice + kMonths - 1, false, u"-#.000"},
};

// A series of one value a period, oldest first: its lines are the runs in order.
struct Run {
    int first;
    int count;
};
struct Series {
    Period period;
    Run older; // empty for a series without older periods
    Run recent;
};

constexpr Series kSeries[] = {
    {Period::Year, {}, {line::AnnualHighPrice, kYears}},
    {Period::Year, {}, {line::AnnualLowPrice, kYears}},
    {Period::Year, {}, {line::AnnualSales, kYears}},
    {Period::Year, {}, {line::AnnualTaxRate, kYears}},
    {Period::Year, {}, {line::AnnualPretaxProfit, kYears}},
    {Period::Year, {}, {line::AnnualNetProfit, kYears}},
    {Period::Year, {}, {line::AnnualBookValue, kYears}},
    {Period::Year, {}, {line::AnnualEPS, kYears}},
    {Period::Year, {}, {line::AnnualDividend, kYears}},
    {Period::Year, {}, {line::YearExcludedFlag, kYears}},
    {Period::Year, {}, {line::AnnualLongTermDebt, kYears}},
    {Period::Year, {}, {line::AnnualSharesOutstanding, kYears}},
    {Period::Year, {}, {line::AnnualCashFlow, kYears}},
    {Period::Quarter, {line::OlderQuarterSales, kOlderQuarters}, {line::QuarterSales, kQuarters}},
    {Period::Quarter, {line::OlderQuarterEPS, kOlderQuarters}, {line::QuarterEPS, kQuarters}},
    {Period::Quarter, {line::OlderQuarterPretaxProfit, kOlderQuarters}, {line::QuarterPretaxProfit, kQuarters}},
    {Period::Quarter, {}, {line::QuarterDividend, kQuarters}},
};

QList<int> seriesLines(const Series &series)
{
    QList<int> lines;
    for (const Run &run : {series.older, series.recent}) {
        for (int k = 0; k < run.count; ++k)
            lines.append(run.first + k);
    }
    return lines;
}

// The results the window computes from the figures (the worksheet, the trend lines, the score),
// section 4's choices among them, which a page shown after an addition computes anew.
struct Lines {
    int first;
    int last;
};
constexpr Lines kComputedLines[] = {
    {line::AnnualPretaxProfit, line::AnnualPretaxProfit + kYears - 1},
    {line::ProjectedPERatio, line::ProjectedPERatio},
    {line::LastEPSYearIndex, line::LastEPSYearIndex},
    {line::SelectedLowPrice, line::AverageLowPE},
    {line::LowEPS, line::EstimatedEPSGrowth},
    {line::QuarterSalesChange, line::QuarterSalesChange},
    {line::HistoricalEPSGrowth, line::UpDownRatio},
    {line::PreferredProcedureEPS, line::ProjectedEPS},
    {line::HistoricalSalesGrowth, line::HistoricalSalesGrowth},
    {line::CalculatedLowPrice, line::CalculatedLowPrice},
    {line::AveragePayout, line::AveragePayout},
    {line::ProjectedEPSShown, line::ProjectedHighPrice},
    {line::ProjectedAnnualReturn, line::ProjectedAnnualReturn},
    {line::SustainableGrowth, line::SustainableGrowth},
    {line::PreferredGrowthRate, line::PreferredGrowthRate},
    {line::PEExclusionList, line::PEExclusionList},
    {line::TotalScore, line::TotalScore},
    {line::CurrentYield, line::CurrentYield},
    {line::EPSGrowthRSquared, line::EPSGrowthRSquared},
    {line::SalesGrowthRSquared, line::SalesGrowthRSquared},
};

// The lines an addition moves on besides its series.
QList<int> datedLines(Period period)
{
    if (period == Period::Year)
        return {line::LastFiscalYear, line::FiscalYearEnd};
    return {line::QuarterEndDate};
}

} // namespace

bool isComputed(int n)
{
    return std::any_of(std::begin(kComputedLines), std::end(kComputedLines),
                       [n](const Lines &l) { return n >= l.first && n <= l.last; });
}

// ---- The series an addition moves

void moveBack(Period period, StudyLines &lines)
{
    for (const Series &series : kSeries) {
        if (series.period != period)
            continue;
        const QList<int> ordered = seriesLines(series);
        for (qsizetype k = 0; k + 1 < ordered.size(); ++k)
            lines[ordered[k]] = lines[ordered[k + 1]];
        lines[ordered.last()].clear();
    }
}

AdditionUndo::Undone AdditionUndo::undone(const StudyLines &current) const
{
    Undone back{current, true};
    if (!m_period)
        return back;
    for (int n = 1; n <= kLastElement; ++n) {
        if (!isComputed(n) && current[n] != m_added[n])
            back.exact = false;
    }
    for (const Series &series : kSeries) {
        if (series.period != *m_period)
            continue;
        const QList<int> ordered = seriesLines(series);
        for (qsizetype k = ordered.size() - 1; k > 0; --k)
            back.lines[ordered[k]] = current[ordered[k - 1]];
        back.lines[ordered.first()] = m_before[ordered.first()];
    }
    for (const int n : datedLines(*m_period))
        back.lines[n] = m_before[n];
    if (back.exact) {
        for (int n = 1; n <= kLastElement; ++n) {
            if (isComputed(n))
                back.lines[n] = m_before[n];
        }
    }
    return back;
}

// ---- Add 1 Quarter

bool isQuarterEndMonth(QStringView quarterEndField)
{
    const qint64 month = monthAndYear(quarterEndField).first;
    return month >= 1 && month <= 12;
}

std::optional<QString> nextQuarterEnd(QStringView quarterEnd)
{
    if (!isQuarterEndMonth(quarterEnd))
        return std::nullopt;
    auto [month, year] = monthAndYear(quarterEnd);
    qint64 newMonth = month + 3;
    if (newMonth > 12) {
        year += 1;
        newMonth = month - 9;
    }
    const QString day = year % 4 == 0 && newMonth == 2 ? QStringLiteral("29") : monthDays(newMonth);
    return QString::number(newMonth) + u'/' + day + u'/' + QString::number(year);
}

std::optional<QuarterAddition> addQuarter(QStringView quarterEndField, StudyLines &lines)
{
    const auto quarterEnd = nextQuarterEnd(quarterEndField);
    if (!quarterEnd)
        return std::nullopt;
    const auto [newMonth, year] = monthAndYear(*quarterEnd);

    QuarterAddition added;
    added.quarterEnd = *quarterEnd;

    const qint64 fiscalMonth = wholeNumber(lines[line::FiscalYearEnd]);
    const qint64 fiscalYear = wholeNumber(lines[line::LastFiscalYear]);
    qint64 fiscalQuarterEnd[5] = {};
    for (int i = 1; i <= 4; ++i) {
        fiscalQuarterEnd[i] = fiscalMonth + 3 * i;
        if (fiscalQuarterEnd[i] > 12) {
            fiscalQuarterEnd[i] -= 12;
            added.plotqtrs = true;
        }
    }
    if (QString::number(year) == lines[line::LastFiscalYear])
        added.plotqtrs = false;

    added.rows = quarterRun(4, fiscalYear);
    for (int i = 1; i <= 4; ++i) {
        if (newMonth == fiscalQuarterEnd[i]) {
            added.rows = quarterRun(i, year);
            added.numQtrs = i;
            break;
        }
    }

    // The grid shows the four later quarters one row higher; the latest row waits for the new one.
    for (int row = 0; row < kQuarterRows - 1; ++row) {
        added.values[size_t(row)] = {
            format(toNumber(lines[line::QuarterSales + 4 + row]), u"-#.00"),
            format(toNumber(lines[line::QuarterEPS + 4 + row]), u"-#.00"),
            format(toNumber(lines[line::QuarterDividend + 4 + row]), u"-#.000"),
        };
    }

    moveBack(Period::Quarter, lines);
    lines[line::QuarterEndDate] = added.quarterEnd;
    return added;
}

// ---- Add 1 Year

YearAddition addYear(QStringView fiscalYearField, StudyLines &lines)
{
    const double lastYear = toNumber(lines[line::LastFiscalYear]);
    YearAddition added;
    for (int row = 0; row < kYears - 1; ++row) {
        added.cells[size_t(row)][0] = plainNumber(lastYear - (kYears - 2 - row));
        for (int column = 1; column < kAnnualColumns; ++column)
            added.cells[size_t(row)][size_t(column)] = lines[annualColumnLine(column) + row + 1];
    }
    moveBack(Period::Year, lines);
    // The new year has no EPS yet: it counts among the EPS years once it has, as a study read
    // again counts them.
    lines[line::LastEPSYearIndex] = epsYearIndex(lines);
    lines[line::LastFiscalYear] = plainNumber(lastYear + 1);
    added.cells[kYears - 1][0] = lines[line::LastFiscalYear];

    // A field that shows the year alone, as it does for a study without a fiscal year end, shows
    // the new year alone.
    const QList<QStringView> fields = fiscalYearField.split(u'/');
    if (fields.size() == 1 && !fiscalYearField.trimmed().isEmpty())
        added.fiscalYearField = lines[line::LastFiscalYear];
    else
        added.fiscalYearField =
            fields.value(0).toString() + u'/' + fields.value(1).toString() + u'/' + lines[line::LastFiscalYear];
    // A full date in line 232 moves on with the year, so that the field and the line agree.
    lines[line::FiscalYearEnd] = fiscalYearEndInYear(lines[line::FiscalYearEnd], lines[line::LastFiscalYear]);
    return added;
}

// ---- Quarters reported after the fiscal year

ExtraQuarters extraQuarters(QStringView latestEarnings, QStringView quarterEndField, const StudyLines &lines)
{
    ExtraQuarters extra;
    const qint64 latestMonth =
        !latestEarnings.isEmpty() && !quarterEndField.isEmpty() ? monthAndYear(quarterEndField).first : 0;
    const qint64 fiscalMonth = lines[line::QuarterEndDate].isEmpty() ? 0 : wholeNumber(lines[line::FiscalYearEnd]);

    for (int k = 1; k <= 3; ++k) {
        qint64 quarterEnd = fiscalMonth + 3 * k;
        if (quarterEnd > 12)
            quarterEnd -= 12;
        if (latestMonth != quarterEnd)
            continue;
        // The n-th trailing year ends k - n quarters before the latest quarter (line 217).
        for (int n = 1; n <= k; ++n) {
            const int lastLine = line::QuarterEPS + kQuarters - 1 - (k - n);
            for (int l = lastLine - 3; l <= lastLine; ++l)
                extra.trailingEps[size_t(n)] += toNumber(lines[l]);
        }
        extra.plotqtrs = true;
        extra.quarterOptionsEnabled = true;
        break;
    }

    // A fiscal year end equal to the data service's projection month has no quarters to plot.
    if (toNumber(lines[line::FiscalYearEnd]) == toNumber(lines[line::QuarterlyProjectionMonth])) {
        extra.plotqtrs = false;
        extra.quarterOptionsEnabled = false;
    }
    return extra;
}

// ---- Stock split

std::optional<SplitRatio> splitRatio(QStringView newShares, QStringView oldShares)
{
    const double newCount = toNumber(newShares);
    const double oldCount = toNumber(oldShares);
    if (newShares.isEmpty() || oldShares.isEmpty() || newCount == 0 || oldCount == 0)
        return std::nullopt;
    return SplitRatio{oldCount / newCount, newCount / oldCount};
}

void applySplit(const SplitRatio &ratio, StudyLines &lines)
{
    for (const ScaledLines &scaled : kSplitLines) {
        const double factor = scaled.shareCount ? ratio.shareCount : ratio.perShare;
        for (int n = scaled.first; n <= scaled.last; ++n) {
            if (holdsNumber(lines[n]))
                lines[n] = format(text::toNumberWithoutCommas(lines[n]) * factor, scaled.mask);
        }
    }
}

QString splitFieldText(QStringView text)
{
    return format(toNumber(text), u"#.0");
}

} // namespace study
