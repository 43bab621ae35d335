/*
 * Works out positions and assembles texts for the printouts without drawing anything. The
 * functions keep no state between calls: callers pass in page sizes, study texts and, where a text
 * has to be measured, a function that measures it. Missing amounts are empty strings throughout,
 * and labelledAmount, labelledRange and zoneRows carry that emptiness through so that no unit or
 * bound is printed for a figure that was not given.
 */
#include "printing/PrintLayout.h"

#include "text/NumberText.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace printout {

const std::array<SectionHeading, 4> &evaluationHeadings()
{
    using F = EvaluationFrame;
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // baselines come to 50, 158, 340 and 597.
    static const std::array<SectionHeading, 4> headings{{
        {"2  EVALUATING MANAGEMENT", F::Section2Top - 10, F::Section2Top - 6},
        {"3  PRICE & EARNINGS HISTORY", F::Section3Top + 18, F::Section3Top + 24},
        {"4  EVALUATING BUY, HOLD, & SELL", F::Section4Top, F::Section4Top + 3},
        {"5  YIELD ANALYSIS", F::line(22), F::line(22.5)},
    }};
    return headings;
}

QString evaluationTitle(const QString &company, const QString &ticker, const QString &sourceDate)
{
    return company + QStringLiteral("  (") + ticker + QStringLiteral(")") + QStringLiteral("  -  ") + sourceDate;
}

QString evaluationFooter(const QString &openedDate, const QString &time, const QString &preparer)
{
    return QStringLiteral("Printed: ") + openedDate + QStringLiteral("   ") + time +
           QStringLiteral("      Prepared by: ") + preparer +
           QStringLiteral("      Using The Merivane by Quolm Software");
}

// A size of 9 is tried at 9, 8 and 7 before any character is cut; the smallest size never goes
// below 1.
FittedText fitText(const QString &text, double width, double size, const TextMeasure &measure)
{
    const double smallest = std::max(1.0, size - 2);
    for (double s = size; s >= smallest; s -= 1) {
        if (measure(text, s) <= width)
            return {text, s};
    }
    const QString ellipsis = QStringLiteral("...");
    QString start = text;
    while (!start.isEmpty() && measure(start + ellipsis, smallest) > width)
        start.chop(1);
    // A start that is not empty has already been measured with its dots, so only the bare "..."
    // still needs checking.
    if (start.isEmpty() && measure(ellipsis, smallest) > width)
        return {QString(), smallest};
    return {start + ellipsis, smallest};
}

// With an anchor of 100 and a width of 23.7 the text starts at 76.3, or at 77 when the width is
// cut to whole points.
double rightAligned(double anchor, double width, bool whole)
{
    return anchor - (whole ? std::trunc(width) : width);
}

QString labelledAmount(const QString &label, const QString &amount, QStringView before, QStringView after)
{
    // The label's trailing blanks go too: "Current Price = " prints as "Current Price =".
    if (amount.isEmpty()) {
        QString alone = label;
        while (alone.endsWith(u' '))
            alone.chop(1);
        return alone;
    }
    QString text = label;
    text.append(before).append(amount).append(after);
    return text;
}

QString labelledRange(const QString &label, const QString &lower, const QString &upper, QStringView to)
{
    if (lower.isEmpty() && upper.isEmpty())
        return labelledAmount(label, QString());
    // The empty labels make labelledAmount return just "$" and the amount, or nothing for a
    // missing end: a lower end of 10.00 alone gives "$10.00 to " after the label.
    QString text = label + labelledAmount(QString(), lower, u"$");
    text.append(to).append(labelledAmount(QString(), upper, u"$"));
    return text;
}

// Neighbouring rows share a bound, so the zones meet without a gap: a low of 20, inner bounds of
// 30 and 40 and a high of 50 give 20 to 30, 30 to 40 and 40 to 50.
std::array<ZoneRow, 3> zoneRows(const QString &zoningType, const QString &lowPrice, double buyZone, double holdZone,
                                const QString &highPrice)
{
    const bool quarters = zoningType == QLatin1String("25");
    // The inner bounds lie between the low and the high; the outer ones are those prices themselves.
    const bool zoned = !lowPrice.isEmpty() && !highPrice.isEmpty();
    const QString buy = zoned ? text::format(buyZone, u"#.00") : QString();
    const QString hold = zoned ? text::format(holdZone, u"#.00") : QString();
    return {{
        {quarters ? QStringLiteral("Lower 1/4 = ") : QStringLiteral("Lower 1/3 = "), lowPrice, buy,
         QStringLiteral("(Buy)")},
        {quarters ? QStringLiteral("Center 1/2 = ") : QStringLiteral("Center 1/3 = "), buy, hold,
         QStringLiteral("(Hold)")},
        {quarters ? QStringLiteral("Upper 1/4 = ") : QStringLiteral("Upper 1/3 = "), hold, highPrice,
         QStringLiteral("(Sell)")},
    }};
}

// Tests for "Normal" where zoneRows tests for "25"; heading and rows agree for those two values,
// so a new zoning type needs a branch in both.
QString zoningHeading(const QString &zoningType)
{
    return zoningType == QLatin1String("Normal") ? QStringLiteral("ZONING (33/33/33)")
                                                 : QStringLiteral("ZONING (25/50/25)");
}

QString summaryTitle(const QString &company, const QString &exchange, const QString &ticker)
{
    return company + QStringLiteral(" (") + exchange + QStringLiteral(": ") + ticker + u')';
}

QString blanks(int n)
{
    // A negative count is raised to 0 before it becomes a string length.
    return QString(std::max(0, n), u' ');
}

QString summaryNotice()
{
    // The year is read from the system clock at each call, not from the study.
    return QStringLiteral(
               "Prepared with The Merivane. Copyright %1 Quolm Software. The Merivane is a product of Quolm Software.")
        .arg(QDate::currentDate().year());
}

// On a page 612 wide the first chart ends at 301.1, past the second's left edge at 300, so the
// second drops to 252.5 and ends at 444.9; captions and all below then shift by 193.9. At 540 the
// charts stay side by side and the shift is 0.
PerformanceLayout performanceLayout(double pageWidth)
{
    const int printWidth = int(pageWidth);
    const double w = printWidth / 2.3;
    const double h = printWidth / 3.18;
    PerformanceLayout layout;
    layout.quarterlyChart = QRectF(35, 50, w, h);
    layout.trailingChart = QRectF(300, 50, w, h);
    if (layout.quarterlyChart.right() > layout.trailingChart.left())
        layout.trailingChart.moveTop(layout.quarterlyChart.bottom() + 10);
    // The captions' capitals stand about 10 points above their baseline.
    const double lowest = std::max(layout.quarterlyChart.bottom(), layout.trailingChart.bottom());
    layout.shift = std::max(0.0, lowest + 14 - layout.captionBaseline);
    layout.captionBaseline += layout.shift;
    return layout;
}

DataGraphLayout dataGraphLayout(double pageWidth, double panelWidth, double panelHeight, double windowScale)
{
    // Undoes the window's zoom before anything is placed; the scale must not be 0.
    panelWidth /= windowScale;
    panelHeight /= windowScale;
    const int w = int(pageWidth);
    DataGraphLayout layout;
    // The chart is centred on the page, whatever size the window showed it at.
    layout.chart = QRectF((w - (w - 70)) / 2.0, 75, w - 70, 0.75 * (w - 70));
    // The panel hangs from the chart's bottom edge, so the chart has to be placed first. On a page
    // 612 wide the chart ends at 481.5 and the panel starts at 491.5.
    layout.panel = QRectF(std::trunc(w / 2.0 - panelWidth / 4 + 45), layout.chart.bottom() + 10, panelWidth / 2 - 70,
                          panelHeight / 2);
    return layout;
}

PriceChartLayout priceChartLayout(double pageWidth, const QString &company, const QString &ticker,
                                  const std::function<double(const QString &)> &titleWidth)
{
    PriceChartLayout layout;
    layout.title = company + QStringLiteral("  (") + ticker + u')';
    // Both halves are cut separately, which keeps x whole: a page of 613 and a title of 101.5 give
    // 306 - 50 = 256.
    layout.titleX = std::trunc(pageWidth / 2) - std::trunc(titleWidth(layout.title) / 2);
    return layout;
}

} // namespace printout
