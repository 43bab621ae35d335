#include "printing/PrintLayout.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace printout;

TEST(EvaluationFrameTest, OnlyThePageWidthMovesTheRightEnds)
{
    for (double width : {576.0, 612.7, 756.0}) {
        const EvaluationFrame frame(width);
        EXPECT_EQ(frame.rightEdge(), int(width) - 45);
        EXPECT_EQ(frame.ruleEnd(), int(width) - 40);
    }
    EXPECT_EQ(EvaluationFrame::line(22), 597);
    EXPECT_EQ(EvaluationFrame::line(22.5), 602.5);
    EXPECT_EQ(EvaluationFrame::line(34), 729);
}

TEST(EvaluationTextsTest, TitleAndFooterKeepTheirBlanks)
{
    EXPECT_EQ(evaluationTitle(QStringLiteral("Acme Corp"), QStringLiteral("ACM"), QStringLiteral("3/31/2024")),
              "Acme Corp  (ACM)  -  3/31/2024");
    EXPECT_EQ(evaluationTitle(QString(), QString(), QString()), "  ()  -  ");
    EXPECT_EQ(evaluationFooter(QStringLiteral("01/02/2025"), QStringLiteral("9:05 AM"), QStringLiteral("Pat")),
              "Printed: 01/02/2025   9:05 AM      Prepared by: Pat      Using The Merivane by Quolm Software");
    EXPECT_EQ(summaryTitle(QStringLiteral("Acme Corp"), QString(), QStringLiteral("ACM")), "Acme Corp (: ACM)");
}

TEST(BlanksTest, NoneBelowOne)
{
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(-3), "");
    EXPECT_EQ(blanks(12), QString(12, u' '));
}

TEST(RightAlignedTest, WholeWidthsCutTheFraction)
{
    EXPECT_DOUBLE_EQ(rightAligned(100, 23.7), 76.3);
    EXPECT_DOUBLE_EQ(rightAligned(100, 23.7, true), 77);
}

// Every character half as wide as the size: a text of n characters at size 10 is 5n wide.
TEST(FitTextTest, FitsSmallerThenCuts)
{
    const TextMeasure half = [](const QString &text, double size) { return text.size() * size * 0.5; };
    struct Case {
        const char *text;
        double width;
        const char *fitted;
        double size;
    } cases[] = {
        {"12.5", 20, "12.5", 10},                                              // fits as it stands
        {"123.45", 30, "123.45", 10},                                          // to the point
        {"123.45", 27, "123.45", 9},                                           // a point smaller
        {"123.45", 24, "123.45", 8},                                           // two smaller
        {"12345678901234567890", 40, "1234567...", 8},                         // cut at the smallest size
        {"Projected PE Ratio of [19.4]", 100, "Projected PE Ratio of ...", 8}, // a label likewise
        {"1234", 10, "", 8},                                                   // not even "..." fits
        {"", 0, "", 10},
    };
    for (const Case &c : cases) {
        const FittedText fit = fitText(QLatin1String(c.text), c.width, 10, half);
        EXPECT_EQ(fit.text, QLatin1String(c.fitted)) << c.text << " in " << c.width;
        EXPECT_EQ(fit.size, c.size) << c.text << " in " << c.width;
        EXPECT_LE(half(fit.text, fit.size), c.width) << c.text;
    }
}

TEST(ZoneRowsTest, QuartersOrThirds)
{
    const auto quarters = zoneRows(QStringLiteral("25"), QStringLiteral("20"), 25.5, 35.5, QStringLiteral("41.0"));
    EXPECT_EQ(quarters[0].label, "Lower 1/4 = ");
    EXPECT_EQ(quarters[1].label, "Center 1/2 = ");
    EXPECT_EQ(quarters[2].label, "Upper 1/4 = ");
    EXPECT_EQ(quarters[0].lower, "20");
    EXPECT_EQ(quarters[0].upper, "25.50");
    EXPECT_EQ(quarters[1].lower, "25.50");
    EXPECT_EQ(quarters[1].upper, "35.50");
    EXPECT_EQ(quarters[2].lower, "35.50");
    EXPECT_EQ(quarters[2].upper, "41.0");
    EXPECT_EQ(quarters[2].name, "(Sell)");
    for (const char *type : {"Normal", "", "33"}) {
        const auto thirds =
            zoneRows(QString::fromLatin1(type), QStringLiteral("20"), 25.5, 35.5, QStringLiteral("41.0"));
        EXPECT_EQ(thirds[1].label, "Center 1/3 = ") << type;
        EXPECT_EQ(thirds[0].upper, "25.50") << type;
    }
    // Without a low price chosen, or a forecast high price, there are no zones: no bound between
    // them, not $.00; the price that is given still bounds its own zone.
    for (const auto &[low, high] : {std::pair{QString(), QStringLiteral("41.0")}, {QStringLiteral("20"), QString()}}) {
        SCOPED_TRACE(low.toStdString() + " to " + high.toStdString());
        const auto rows = zoneRows(QStringLiteral("Normal"), low, 0, 0, high);
        const QString bounds[] = {rows[0].lower, rows[0].upper, rows[1].lower,
                                  rows[1].upper, rows[2].lower, rows[2].upper};
        const QString expected[] = {low, {}, {}, {}, {}, high};
        for (size_t k = 0; k < std::size(bounds); ++k)
            EXPECT_EQ(bounds[k], expected[k]) << k;
    }
    EXPECT_EQ(zoningHeading(QStringLiteral("Normal")), "ZONING (33/33/33)");
    EXPECT_EQ(zoningHeading(QStringLiteral("25")), "ZONING (25/50/25)");
    EXPECT_EQ(zoningHeading(QStringLiteral("other")), "ZONING (25/50/25)");
}

TEST(PerformanceLayoutTest, ChartsThatWouldOverlapGoOneBelowTheOther)
{
    // A letter page with the usual margins: the positions as designed.
    const PerformanceLayout letter = performanceLayout(576.4);
    EXPECT_EQ(letter.quarterlyChart, QRectF(35, 50, 576 / 2.3, 576 / 3.18));
    EXPECT_EQ(letter.trailingChart.topLeft(), QPointF(300, 50));
    EXPECT_EQ(letter.captionBaseline, 265);
    EXPECT_EQ(letter.shift, 0);

    // A landscape page: the first chart would reach into the second.
    const PerformanceLayout wide = performanceLayout(756);
    EXPECT_FALSE(wide.quarterlyChart.intersects(wide.trailingChart));
    EXPECT_EQ(wide.trailingChart.top(), wide.quarterlyChart.bottom() + 10);
    EXPECT_GT(wide.captionBaseline - 10, wide.trailingChart.bottom());
    EXPECT_EQ(wide.shift, wide.captionBaseline - 265);
}

TEST(DataGraphLayoutTest, ChartFitsThePageAndThePanelStandsBelowIt)
{
    for (double width : {576.0, 756.0}) {
        const DataGraphLayout layout = dataGraphLayout(width, 759, 90, 1);
        EXPECT_EQ(layout.chart.width(), width - 70);
        EXPECT_EQ(layout.chart.height(), 0.75 * (width - 70));
        EXPECT_EQ(layout.chart.left(), 35);
        EXPECT_EQ(layout.chart.top(), 75);
        EXPECT_GT(layout.panel.top(), layout.chart.bottom());
        EXPECT_EQ(layout.panel.left(), int(width / 2 - 759 / 4.0 + 45));
        EXPECT_EQ(layout.panel.size(), QSizeF(759 / 2.0 - 70, 45));
    }
}

// The panel's picture grows with the window; the page shows it as at the form's size.
TEST(DataGraphLayoutTest, ThePanelPrintsTheSameAtAnyWindowSize)
{
    const struct {
        double scale;
        double panelWidth, panelHeight;
    } windows[] = {{1.5, 759 * 1.5, 90 * 1.5}, {1.8, 759 * 1.8, 90 * 1.8}, {2.5, 759 * 2.5, 90 * 2.5}};
    for (double pageWidth : {576.0, 756.0}) {
        const DataGraphLayout atFormSize = dataGraphLayout(pageWidth, 759, 90, 1);
        for (const auto &w : windows) {
            const DataGraphLayout layout = dataGraphLayout(pageWidth, w.panelWidth, w.panelHeight, w.scale);
            EXPECT_EQ(layout.panel, atFormSize.panel) << pageWidth << " at " << w.scale;
            EXPECT_GE(layout.panel.left(), 0) << pageWidth << " at " << w.scale;
            EXPECT_LE(layout.panel.right(), pageWidth) << pageWidth << " at " << w.scale;
        }
    }
}

namespace {

// Widths of Helvetica (and Arial, which shares them), in thousandths of the size.
double helvetica(const QString &text, double size)
{
    static const QHash<QChar, int> widths = {
        {u' ', 278}, {u'.', 278}, {u'-', 333}, {u'%', 889}, {u'$', 556}, {u'0', 556}, {u'1', 556}, {u'2', 556},
        {u'3', 556}, {u'4', 556}, {u'5', 556}, {u'6', 556}, {u'7', 556}, {u'8', 556}, {u'9', 556}, {u'C', 722},
        {u'M', 833}, {u'Q', 778}, {u'a', 556}, {u'd', 556}, {u'e', 556}, {u'h', 556}, {u'i', 222}, {u'l', 222},
        {u'n', 556}, {u'o', 556}, {u'p', 556}, {u'r', 333}, {u's', 500}, {u't', 278},
    };
    double thousandths = 0;
    for (const QChar c : text) {
        EXPECT_TRUE(widths.contains(c)) << "no width for " << QString(c).toStdString();
        thousandths += widths.value(c);
    }
    return thousandths * size / 1000;
}

} // namespace

// The quarter names are printed whole, at the size of the figures, and no column runs into the next.
TEST(SummaryQuarterColumnsTest, QuarterNamesFitWhole)
{
    const auto &columns = SummaryQuarterColumns;
    for (const char *name : {"1st Qtr 2023", "2nd Qtr 2025", "4th Qtr 2024"}) {
        const FittedText fit = fitText(QLatin1String(name), columns[0].width, 10, helvetica);
        EXPECT_EQ(fit.text, QLatin1String(name));
        EXPECT_EQ(fit.size, 10) << name;
    }
    EXPECT_GE(columns[0].edge - columns[0].width, 25) << "the page's left margin";
    for (size_t c = 1; c < columns.size(); ++c)
        EXPECT_LT(columns[c - 1].edge, columns[c].edge - columns[c].width) << c;
}

// Times Bold rises 0.676 of its size above the baseline and falls 0.217 below it; the rules are a
// point wide.
TEST(ReviewFrameTest, TheTitleClearsTheLogoAndTheTableRule)
{
    using F = ReviewFrame;
    EXPECT_GE(F::TitleBaseline - 0.676 * F::TitleSize, F::LogoBaseline + 2) << "clear of PAR";
    EXPECT_LE(F::TitleBaseline + 0.217 * F::TitleSize, F::Top - 0.5 - 2) << "clear of the table's top rule";
}

// The widest value of each column as the review shows it, blanks and all: each prints whole, at
// the rows' 9 points where its column has the room, and clear of the rules on either side.
TEST(ReviewFrameTest, ValuesKeepClearOfTheRules)
{
    using F = ReviewFrame;
    const double rightEdge = 787;
    const auto ruleLeftOf = [](int column) { return column == 0 ? F::Left : F::ColumnRules[size_t(column - 1)]; };
    const auto ruleRightOf = [&](int column) {
        return column < int(F::ColumnRules.size()) ? F::ColumnRules[size_t(column)] : rightEdge;
    };
    const struct {
        int column;
        const char *text;
        double size;
    } cases[] = {
        {0, ".00", 9},    {0, "4.00", 8},  {2, "1.33", 9},  {2, "1.85", 9},   {3, "15.0", 9},   {4, "-9.09%", 9},
        {7, " 6.55%", 9}, {8, "22.0", 9},  {9, "76.00", 9}, {10, "120.0", 9}, {12, "10.0%", 9}, {13, "  366.7", 9},
        {14, "3.60", 9},  {15, "13.5", 9}, {16, "18.0", 9}, {17, "96.0", 9},
    };
    for (const auto &c : cases) {
        const double x = F::ValueX[size_t(c.column)];
        const FittedText fit = fitText(QLatin1String(c.text), F::valueWidth(c.column, rightEdge), 9, helvetica);
        EXPECT_EQ(fit.text, QLatin1String(c.text)) << "cut in column " << c.column;
        EXPECT_EQ(fit.size, c.size) << c.text << " in column " << c.column;
        EXPECT_LE(x + helvetica(fit.text, fit.size), ruleRightOf(c.column) - F::RuleClearance)
            << c.text << " in column " << c.column;
    }
    for (int column = 0; column < int(F::ValueX.size()); ++column)
        EXPECT_GE(F::ValueX[size_t(column)], ruleLeftOf(column) + F::RuleClearance) << column;
    // A name wraps within its width: "Materials Corp" no longer fills its line up to the rule.
    EXPECT_LT(F::valueWidth(1, rightEdge), helvetica(QStringLiteral("Materials Corp"), 9));
    EXPECT_LE(F::ValueX[1] + F::valueWidth(1, rightEdge), F::ColumnRules[1] - F::RuleClearance);
}

TEST(PriceChartLayoutTest, TheTitleIsCentredInWholePoints)
{
    const struct {
        double pageWidth;
        double titleWidth;
        double titleX;
    } cases[] = {{612, 101, 256}, {611, 101, 255}, {612, 100.9, 256}, {576, 700, 288 - 350}};
    for (const auto &c : cases) {
        QString measured;
        const PriceChartLayout layout =
            priceChartLayout(c.pageWidth, QStringLiteral("Acme Tools"), QStringLiteral("ACM"), [&](const QString &t) {
                measured = t;
                return c.titleWidth;
            });
        EXPECT_EQ(measured, QStringLiteral("Acme Tools  (ACM)"));
        EXPECT_EQ(layout.title, measured);
        EXPECT_EQ(layout.titleX, c.titleX) << c.pageWidth << " " << c.titleWidth;
        EXPECT_EQ(layout.chart, QRectF(25, 50, 525, 304));
        EXPECT_EQ(layout.source, QRectF(0, 0, 579, 335));
    }
}
