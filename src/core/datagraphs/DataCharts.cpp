/*
 * Turns a study's stored lines and its section 2 rows into what five yearly data graphs show, once
 * as chart series and once as the figures of a panel. chartContent and panelFigures each switch on
 * the same chart number and share the helpers for debt to equity and P/E, so both follow one rule
 * on which years have a ratio. They part on years without a usable figure: the chart leaves the
 * point out, while the panel can still show a text such as "NMF". The remaining functions work out
 * the panel's measurements, the company name's placing and the note on a short average.
 */
#include "datagraphs/DataCharts.h"

#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"

#include <optional>

namespace datagraphs {

namespace {

using study::kYears;
namespace line = study::line;

double number(const QString &text)
{
    return text::toNumber(text);
}

double debtSum(const study::StudyLines &lines)
{
    double sum = 0;
    for (int k = 0; k < kYears; ++k)
        sum += number(lines[line::AnnualLongTermDebt + k]);
    return sum;
}

// Shares outstanding times book value for one year, so a negative book value makes the equity
// negative and debtToEquity's result with it.
double equity(const study::StudyLines &lines, int k)
{
    return number(lines[line::AnnualSharesOutstanding + k]) * number(lines[line::AnnualBookValue + k]);
}

const QString kNmf = QStringLiteral("NMF");

// A year's long-term debt to shareholders' equity in percent; none without a debt line or
// equity. One below zero (equity or debt below zero) has no meaning, as in section 2.
std::optional<double> debtToEquity(const study::StudyLines &lines, int k)
{
    const QString &debt = lines[line::AnnualLongTermDebt + k];
    const double e = equity(lines, k);
    if (worksheet::isEmptyLine(debt) || e == 0)
        return std::nullopt;
    // With 50 shares at a book value of 4 the equity is 200, and a debt of 30 gives 100 * 30 / 200
    // = 15 percent. The test for an equity of 0 above keeps this division valid.
    return 100 * number(debt) / e;
}

// A section-2 cell that gives a figure: a year not filled is no 0, and "NMF" is none.
bool charted(const QString &cell)
{
    return cell != kNmf && !worksheet::isEmptyLine(cell);
}

// A section-2 row charted: every year whose cell gives a figure.
void section2Points(Series &s, const std::array<QString, kYears> &cells, double firstYear)
{
    for (int k = 0; k < kYears; ++k) {
        if (!charted(cells[size_t(k)]))
            continue;
        const double year = firstYear + k;
        // The plotted value is read back from the cell's own text, so a point and its label agree.
        s.points.append({worksheet::plainText(year), cells[size_t(k)], year, number(cells[size_t(k)])});
    }
}

struct PeRatio {
    QString text;
    // Set only for a real ratio. "NA" and "NMF" carry a text but leave this false, which is how
    // pePoints skips them while the panel still shows them.
    bool charted = false;
};

// A year's P/E as the panel and the chart show it. Only a price over earnings gives a ratio: a
// year without EPS or without a price (one of 0 is none) gives none, a loss no ratio with meaning
// ("NMF"), and a price and EPS of 0 "NA".
PeRatio peRatio(const study::StudyLines &lines, int priceLine, int k)
{
    const QString &price = lines[priceLine + k];
    const QString &epsLine = lines[line::AnnualEPS + k];
    const double eps = number(epsLine);
    // Zero earnings are settled first, which keeps the division below from meeting a zero divisor.
    if (eps == 0) {
        const bool zeros = number(price) == 0 && !worksheet::isEmptyLine(price) && !worksheet::isEmptyLine(epsLine);
        return {zeros ? QStringLiteral("NA") : QString()};
    }
    // Tested before the price, so a loss year reads "NMF" even when its price is not given.
    if (eps < 0)
        return {kNmf};
    const std::optional<double> priced = worksheet::priceOf(price);
    if (!priced)
        return {};
    // A price of 30 on an EPS of 2 gives 15, shown with two decimals; pePoints plots the number
    // read from this rounded text.
    return {text::format(*priced / eps, u"#.00"), true};
}

// The P/E points; a year without a ratio is left out.
void pePoints(Series &s, const study::StudyLines &lines, int priceLine, double firstYear)
{
    for (int k = 0; k < kYears; ++k) {
        const PeRatio pe = peRatio(lines, priceLine, k);
        if (!pe.charted)
            continue;
        const double year = firstYear + k;
        s.points.append({worksheet::plainText(year), pe.text, year, number(pe.text)});
    }
}

} // namespace

ChartContent chartContent(int chart, const study::StudyLines &lines, const Section2Rows &section2)
{
    ChartContent c;
    // Relies on ReturnOnEquity being the lowest chart number and PERatios the highest; a number
    // outside that range gets content without title, labels or series.
    if (chart < ReturnOnEquity || chart > PERatios)
        return c;
    c.xLabel = QStringLiteral("Year");
    // The yearly lines run from oldest to latest, so index 9 is the last fiscal year: with 2023
    // stored, index 0 stands for 2014.
    const double firstYear = number(lines[line::LastFiscalYear]) - 9;
    const bool noDebt = debtSum(lines) == 0;
    const QString noDebtTitle = QStringLiteral("No Long Term Debt to Plot");

    switch (chart) {
    case ReturnOnEquity: {
        c.title = QStringLiteral("Return On Equity");
        c.yLabel = QStringLiteral("Percent");
        Series s{QStringLiteral("ROE"), QStringLiteral("ROE"), 0x0000CC, {}};
        section2Points(s, section2.returnOnEquity, firstYear);
        c.series.append(s);
        break;
    }
    case PretaxProfit: {
        c.title = QStringLiteral("Percent Pretax Income to Sales");
        c.yLabel = QStringLiteral("Percent");
        Series s{QStringLiteral("%Pretax Profit"), QStringLiteral("% Pretax Profit"), 0xF5781E, {}};
        section2Points(s, section2.pretax, firstYear);
        c.series.append(s);
        break;
    }
    case LongTermDebt: {
        c.title = noDebt ? noDebtTitle : QStringLiteral("Total Long-Term Debt");
        c.yLabel = QStringLiteral("$ Millions");
        Series s{QStringLiteral("Long-Term Debt"), QStringLiteral("Total Debt"), 0xCC0000, {}};
        // When the debts add up to 0 the loop does not run, and the series is still appended,
        // without points, under the title that says there is nothing to plot.
        for (int k = 0; k < kYears && !noDebt; ++k) {
            const QString &debt = lines[line::AnnualLongTermDebt + k];
            if (debt.isEmpty())
                continue;
            const double year = firstYear + k;
            s.points.append({worksheet::plainText(year), debt, year, number(debt)});
        }
        c.series.append(s);
        break;
    }
    case DebtToEquity: {
        c.title = noDebt ? noDebtTitle : QStringLiteral("Long Term Debt to Shareholders' Equity");
        c.yLabel = QStringLiteral("Percent");
        Series s{QStringLiteral("Debt to Equity"), QStringLiteral("Debt to Equity"), 0xCC0011, {}};
        for (int k = 0; k < kYears && !noDebt; ++k) {
            const std::optional<double> ratio = debtToEquity(lines, k);
            // A ratio below zero is left out here, where the panel writes "NMF" for the same year.
            if (!ratio || *ratio < 0)
                continue;
            const double year = firstYear + k;
            s.points.append({worksheet::plainText(year), worksheet::plainText(*ratio), year, *ratio});
        }
        c.series.append(s);
        break;
    }
    case PERatios: {
        c.title = QStringLiteral("High and Low PE Ratios");
        c.yLabel = QStringLiteral("PE Ratio");
        Series high{QStringLiteral("High PE Ratio"), QStringLiteral("High PE"), 0xCC0011, {}};
        pePoints(high, lines, line::AnnualHighPrice, firstYear);
        Series low{QStringLiteral("Low PE Ratio"), QStringLiteral("Low PE"), 0x00CC11, {}};
        pePoints(low, lines, line::AnnualLowPrice, firstYear);
        c.series.append(high);
        c.series.append(low);
        break;
    }
    }
    return c;
}

// Derives the panel's measures from its size, each cut down to a whole number. For 800 by 200 the
// column is 50, the title band 60, the value top 111 and the step 20, which puts the baseline at
// 200 - 20 - 8 = 172.
PanelGeometry panelGeometry(int w, int h)
{
    PanelGeometry g;
    g.column = int(double(w) / 16);
    g.titleBand = int(double(h) / 3.3);
    g.valueTop = int(double(h) / 1.8);
    g.step = int(double(h) / 10);
    g.baseline = h - g.step - 8;
    return g;
}

// Names of up to 19 characters take 16 and the baseline itself; from 20 characters on they take 12
// and a baseline value 5 lower.
NameLayout nameLayout(const QString &companyName, const PanelGeometry &g)
{
    if (companyName.size() < 20)
        return {16, g.baseline, 2 * g.column + 35};
    return {12, g.baseline - 5, 2 * g.column + 36};
}

// Five years are the full span of an average and need no note, and a count of 0 means there is no
// average to explain. A count of 3 gives "over 3 years".
QString averageNote(int years)
{
    if (years >= 5 || years <= 0)
        return {};
    return years == 1 ? QStringLiteral("over 1 year") : QStringLiteral("over %1 years").arg(years);
}

namespace {

const QString kAverageMask = QStringLiteral("-#.00");

// The average of the years that count; without any, none.
void setAverage(PanelFigures &f, double sum, int counted)
{
    // Leaves the figures untouched when no year counted, which also avoids dividing by zero.
    // Otherwise 12, 14 and 16 over three years average to 42 / 3 = 14.
    if (counted <= 0)
        return;
    f.hasAverage = true;
    f.averageYears = counted;
    f.average = {text::format(sum / counted, kAverageMask), 16};
}

} // namespace

// Fills the year headings for any chart number, then the title and cells of the chosen chart.
// Averages cover the years from index 5 on, the latest five, although all years are shown.
PanelFigures panelFigures(int chart, const study::StudyLines &lines, const Section2Rows &section2)
{
    PanelFigures f;
    // Without a last fiscal year the columns have no years to count from.
    const qint64 lastYear = text::toWholeNumber(lines[line::LastFiscalYear]);
    for (int i = 0; i < kYears && !worksheet::isEmptyLine(lines[line::LastFiscalYear]); ++i)
        f.years[size_t(i)] = QString::number(lastYear - 9 + i);

    switch (chart) {
    case ReturnOnEquity:
    case PretaxProfit: {
        f.title = chart == ReturnOnEquity ? QStringLiteral("Return on Equity (%)  -  (Percent Earned on Capital)")
                                          : QStringLiteral("Percent Pretax Profit (%)");
        const auto &row = chart == ReturnOnEquity ? section2.returnOnEquity : section2.pretax;
        double sum = 0;
        int counted = 0;
        for (int i = 5; i < kYears; ++i) {
            if (!charted(row[size_t(i)]))
                continue;
            sum += number(row[size_t(i)]);
            ++counted;
        }
        setAverage(f, sum, counted);
        // The cells are copied as they stand, so an "NMF" left out of the average above still
        // appears in its year.
        for (int i = 0; i < kYears; ++i)
            f.values[size_t(i)] = {row[size_t(i)], 16};
        break;
    }
    case LongTermDebt: {
        f.title = QStringLiteral("Long-Term Debt  ($ Millions)");
        // A year without a debt line shows nothing and counts in no average.
        std::array<QString, kYears> shown;
        int size = 16;
        // All texts are made before any is placed, so one longer than five characters, such as
        // "1234.5", lowers the size from the first year on.
        for (int i = 0; i < kYears; ++i) {
            const QString &debt = lines[line::AnnualLongTermDebt + i];
            if (!worksheet::isEmptyLine(debt))
                shown[size_t(i)] = text::format(number(debt), u"#.0");
            if (shown[size_t(i)].size() > 5)
                size = 14;
        }
        double sum = 0;
        int counted = 0;
        for (int i = 0; i < kYears; ++i) {
            if (shown[size_t(i)].size() > 7)
                size = 13;
            f.values[size_t(i)] = {shown[size_t(i)], size};
            if (i >= 5 && !shown[size_t(i)].isEmpty()) {
                // Adds the stored debt and not the text rounded to one decimal, so rounding does
                // not build up in the average.
                sum += number(lines[line::AnnualLongTermDebt + i]);
                ++counted;
            }
        }
        setAverage(f, sum, counted);
        break;
    }
    case DebtToEquity: {
        f.title = QStringLiteral("Long Term Debt to Shareholders' Equity (%)");
        double sum = 0;
        int counted = 0;
        for (int i = 0; i < kYears; ++i) {
            const std::optional<double> ratio = debtToEquity(lines, i);
            if (!ratio)
                continue;
            if (*ratio < 0) {
                // The year shows that its ratio has no meaning, and the jump keeps it out of the
                // sum and the count.
                f.values[size_t(i)] = {kNmf, 16};
                continue;
            }
            f.values[size_t(i)] = {text::format(*ratio, kAverageMask), 16};
            if (i >= 5) {
                sum += *ratio;
                ++counted;
            }
        }
        setAverage(f, sum, counted);
        break;
    }
    case PERatios:
        f.title = QStringLiteral("High PE Ratios & Low PE Ratios");
        for (int i = 0; i < kYears; ++i) {
            // Only the texts are taken, so "NA" and "NMF" show here. This chart fills its own two
            // rows and sets no average.
            f.highPE[size_t(i)] = peRatio(lines, line::AnnualHighPrice, i).text;
            f.lowPE[size_t(i)] = peRatio(lines, line::AnnualLowPrice, i).text;
        }
        break;
    default:
        break;
    }
    return f;
}

} // namespace datagraphs
