#pragma once

#include <QRectF>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>

// Where the study window's printouts put things, and the texts they put together: positions in
// points, origin at the top left of the printable area, y down, a text's y its baseline.
namespace printout {

// The evaluation page's grid of fixed positions; only the page width moves the right ends.
struct EvaluationFrame {
    static constexpr int LeftMargin = 35;
    static constexpr int RightMargin = 45;
    static constexpr int LineHeight = 11;
    static constexpr int Section2Top = 60;
    static constexpr int Section2ColumnWidth = 32;
    static constexpr int Section3Top = 140;
    static constexpr int Section4Top = Section3Top + 200;
    static constexpr int LineBase = Section3Top + 215;

    int printWidth = 0;

    explicit EvaluationFrame(double pageWidth) : printWidth(int(pageWidth)) {}
    // Where the title and the tables end.
    int rightEdge() const { return printWidth - RightMargin; }
    // Where the section headings' rules end.
    int ruleEnd() const { return printWidth - 40; }
    // Line n of the grid of sections 4 and 5.
    static double line(double n) { return LineBase + n * LineHeight; }
};

// One section heading of the evaluation page: its text, baseline and rule.
struct SectionHeading {
    const char *text;
    double baseline;
    double rule;
};
const std::array<SectionHeading, 4> &evaluationHeadings();

// "Company  (TICK)  -  source date".
QString evaluationTitle(const QString &company, const QString &ticker, const QString &sourceDate);
QString evaluationFooter(const QString &openedDate, const QString &time, const QString &preparer);

// A text fitted to a column `width` points wide: as it stands where it fits at its `size`, else at
// up to two points smaller, else cut from its end and closed with "..." at that smallest size (no
// text where not even "..." fits). `measure` gives a text's width at a size.
struct FittedText {
    QString text;
    double size = 0;
};
using TextMeasure = std::function<double(const QString &text, double size)>;
FittedText fitText(const QString &text, double width, double size, const TextMeasure &measure);

// A text of n blanks (none for n below 1), for padding a figure within its slot.
QString blanks(int n);

// A right-aligned text starts its width left of its anchor; with `whole`, the width is first cut
// to whole points.
double rightAligned(double anchor, double width, bool whole = false);

// A label and its amount with the amount's unit around it ("$", "%", " to 1"). Without an amount the
// label stands alone, as a field left empty shows nothing: no unit around nothing.
QString labelledAmount(const QString &label, const QString &amount, QStringView before = {}, QStringView after = {});
// A label and a range of amounts in dollars, `to` between its ends; without either end the label
// stands alone, and an end not given prints empty, without its "$".
QString labelledRange(const QString &label, const QString &lower, const QString &upper, QStringView to);

// The three zone rows of the buy, hold and sell block: thirds, or quarter, half and quarter. The
// zones rest on the selected low and the forecast high price: without either the bounds between
// them are none, while the one that is given still bounds its zone.
struct ZoneRow {
    QString label;
    QString lower;
    QString upper;
    QString name;
};
std::array<ZoneRow, 3> zoneRows(const QString &zoningType, const QString &lowPrice, double buyZone, double holdZone,
                                const QString &highPrice);
// The company summary's zoning heading.
QString zoningHeading(const QString &zoningType);

// "Name (EXCH: TICK)".
QString summaryTitle(const QString &company, const QString &exchange, const QString &ticker);
// The company summary's footer line.
QString summaryNotice();

// The company summary's quarterly table: each cell flush right against its column's edge, in the
// column's width; the quarter names have the room from the page's left margin.
struct SummaryColumn {
    double edge;
    double width;
};
inline constexpr std::array<SummaryColumn, 4> SummaryQuarterColumns{{{85, 60}, {140, 41}, {185, 41}, {230, 41}}};

// The performance page's two charts, captions and tables. The charts grow with the page; where the
// first would reach into the second, the second goes below it, and whatever follows the charts
// moves down so no chart covers it.
struct PerformanceLayout {
    QRectF quarterlyChart;
    QRectF trailingChart;
    double captionBaseline = 265;
    double shift = 0; // added to every y below the charts
};
PerformanceLayout performanceLayout(double pageWidth);

// The data graph page: the chart scaled to the page width, and the information panel under it. The
// panel's picture is as the window showed it, `windowScale` times its size on the form; it is laid
// out at the form's size, so it prints the same at any window size.
struct DataGraphLayout {
    QRectF chart;
    QRectF panel;
};
DataGraphLayout dataGraphLayout(double pageWidth, double panelWidth, double panelHeight, double windowScale);

// The portfolio review's landscape table: "PAR" and the title over the frame, then per column where
// its heading and its values start and the rule on its right (the last column's is the frame's
// right edge). A value keeps `RuleClearance` clear of the rules on either side.
struct ReviewFrame {
    static constexpr double Left = 12;
    static constexpr double Top = 51;
    static constexpr double HeadingRule = 94;
    static constexpr double FirstBaseline = 105;
    static constexpr double RowPitch = 35;
    static constexpr double FirstSeparator = 128;
    static constexpr double KeyBaseline = 555;
    static constexpr double LogoBaseline = 30;
    static constexpr double LogoSize = 44;
    static constexpr double TitleBaseline = 44;
    static constexpr double TitleSize = 17;
    static constexpr double RuleClearance = 2;
    static constexpr std::array<int, 18> HeadingX{15,  45,  98,  121, 146, 205, 262, 327, 384,
                                                  417, 450, 469, 516, 555, 591, 625, 655, 688};
    static constexpr std::array<int, 18> ValueX{14,  36,  97,  121, 145, 205, 258, 326, 384,
                                                414, 443, 472, 522, 556, 594, 624, 657, 689};
    static constexpr std::array<int, 17> ColumnRules{32,  95,  117, 141, 201, 255, 323, 379, 410,
                                                     441, 468, 518, 553, 587, 620, 653, 686};

    // The rule under the row in `slot`: the separator, or the frame's bottom at `bottom` under a
    // page's last row.
    static double ruleUnder(int slot, bool lastRow, double bottom)
    {
        return lastRow ? bottom : FirstSeparator + RowPitch * slot;
    }
    // The baseline of line `line` of a value of `lines` lines, the first at `first` and the others
    // `pitch` apart: they close up where the last, reaching `descent` below its baseline, would
    // otherwise reach past the rule at `rule`.
    static double lineBaseline(double first, int line, int lines, double pitch, double descent, double rule)
    {
        if (lines < 2)
            return first;
        const double room = rule - descent - first;
        return first + std::clamp(room / (lines - 1), 0.0, pitch) * line;
    }
    // The width a value of `column` may take, the frame's right edge at `rightEdge`.
    static double valueWidth(int column, double rightEdge)
    {
        return ruleRightOf(column, rightEdge) - RuleClearance - ValueX[size_t(column)];
    }
    // A heading of `column` placed at `x` keeps the values' clearance from the rules: where it
    // starts, and the width it may take.
    static double headingX(int column, double x)
    {
        return std::max(x, (column == 0 ? Left : ColumnRules[size_t(column - 1)]) + RuleClearance);
    }
    static double headingWidth(int column, double x, double rightEdge)
    {
        return ruleRightOf(column, rightEdge) - RuleClearance - headingX(column, x);
    }

private:
    static double ruleRightOf(int column, double rightEdge)
    {
        return column < int(ColumnRules.size()) ? ColumnRules[size_t(column)] : rightEdge;
    }
};

// The price chart page: "Company  (TICK)" centred over the chart picture's 579 by 335 corner,
// scaled into a frame at (25, 50).
struct PriceChartLayout {
    QString title;
    double titleX = 0;
    double titleBaseline = 30;
    QRectF chart{25, 50, 525, 304};
    QRectF source{0, 0, 579, 335};
};
// `titleWidth` measures the title in the font it is printed in.
PriceChartLayout priceChartLayout(double pageWidth, const QString &company, const QString &ticker,
                                  const std::function<double(const QString &)> &titleWidth);

} // namespace printout
