#include "printing/PrintLayout.h"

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
        const auto thirds = zoneRows(QString::fromLatin1(type), QString(), 0, 0, QString());
        EXPECT_EQ(thirds[1].label, "Center 1/3 = ") << type;
        EXPECT_EQ(thirds[0].upper, ".00") << type;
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
        const DataGraphLayout layout = dataGraphLayout(width, 759, 90);
        EXPECT_EQ(layout.chart.width(), width - 70);
        EXPECT_EQ(layout.chart.height(), 0.75 * (width - 70));
        EXPECT_EQ(layout.chart.left(), 35);
        EXPECT_EQ(layout.chart.top(), 75);
        EXPECT_GT(layout.panel.top(), layout.chart.bottom());
        EXPECT_EQ(layout.panel.left(), int(width / 2 - 759 / 4.0 + 45));
        EXPECT_EQ(layout.panel.size(), QSizeF(759 / 2.0 - 70, 45));
    }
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
