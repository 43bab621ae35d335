#include "study/DataCommands.h"

#include "study/CompanyFields.h"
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

} // namespace

// ---- Snapshots

void LineSnapshot::take(const StudyLines &lines, std::initializer_list<std::pair<int, int>> ranges)
{
    m_lines.clear();
    for (const auto &[first, last] : ranges) {
        for (int n = first; n <= last; ++n)
            m_lines.append({n, lines[n]});
    }
}

void LineSnapshot::restore(StudyLines &lines) const
{
    for (const auto &[n, text] : m_lines)
        lines[n] = text;
}

LineSnapshot quarterSnapshot(const StudyLines &lines)
{
    LineSnapshot snapshot;
    snapshot.take(lines, {{line::QuarterSales, line::QuarterDividend + kQuarters - 1},
                          {line::QuarterEndDate, line::QuarterEndDate}});
    return snapshot;
}

LineSnapshot yearSnapshot(const StudyLines &lines)
{
    LineSnapshot snapshot;
    snapshot.take(lines, {{line::AnnualHighPrice, line::AnnualDividend + kYears - 1},
                          {line::LastFiscalYear, line::LastEPSYearIndex},
                          {line::FiscalYearEnd, line::FiscalYearEnd},
                          {line::YearExcludedFlag, line::YearExcludedFlag + kYears - 1},
                          {line::AnnualCashFlow, line::AnnualCashFlow + kYears - 1}});
    return snapshot;
}

// ---- Add 1 Quarter

bool isQuarterEndMonth(QStringView quarterEndField)
{
    const qint64 month = monthAndYear(quarterEndField).first;
    return month >= 1 && month <= 12;
}

std::optional<QuarterAddition> addQuarter(QStringView quarterEndField, StudyLines &lines)
{
    if (!isQuarterEndMonth(quarterEndField))
        return std::nullopt;
    auto [month, year] = monthAndYear(quarterEndField);
    qint64 newMonth = month + 3;
    if (newMonth > 12) {
        year += 1;
        newMonth = month - 9;
    }
    const QString day = year % 4 == 0 && newMonth == 2 ? QStringLiteral("29") : monthDays(newMonth);

    QuarterAddition added;
    added.quarterEnd = QString::number(newMonth) + u'/' + day + u'/' + QString::number(year);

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

    for (const int block : {line::QuarterSales, line::QuarterEPS, line::QuarterDividend}) {
        for (int k = 0; k < kQuarters - 1; ++k)
            lines[block + k] = lines[block + k + 1];
        lines[block + kQuarters - 1].clear();
    }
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
    lines[line::LastFiscalYear] = plainNumber(lastYear + 1);
    added.cells[kYears - 1][0] = lines[line::LastFiscalYear];

    const QList<QStringView> fields = fiscalYearField.split(u'/');
    added.fiscalYearField = fields.value(0).toString() + u'/' + fields.value(1).toString() + u'/'
                            + lines[line::LastFiscalYear];
    // A full date in line 232 moves on with the year, so that the field and the line agree.
    const QStringView fiscalYearEnd = beforeLineBreak(lines[line::FiscalYearEnd]);
    if (const QList<QStringView> date = fiscalYearEnd.split(u'/'); date.size() > 2)
        lines[line::FiscalYearEnd] = date[0].toString() + u'/' + date[1].toString() + u'/' + lines[line::LastFiscalYear];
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
