// The evaluation page (the back page): worksheet sections 2 to 5 of the study
// on one page.
#include "study_window/ssWindow.h"

#include "study_window/CompanyDataPageView.h"

#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"
#include "study/AnalysisCommands.h"
#include "study/DataEntry.h"
#include "text/ShownText.h"
#include "worksheet/Section3.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>

namespace line = study::line;
using printout::EvaluationFrame;

namespace {

const QColor Black(0, 0, 0);
// Red marks figures the user typed or left out of an average, and weighted averages. The up/down
// ratio is red as well, whatever its source, so the colour alone does not prove an override.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor RuleGreen(0, 0x7D, 0);

// The Analysis page's labels, as the worksheet prints them.
const QString HighPriceHeading = QStringLiteral("A.  CALCULATED HIGH PRICE - 5 YEARS");
const QString LowPriceHeading = QStringLiteral("B. CALCULATED LOW PRICE - 5 YEARS");
const QString ZonesHeading = QStringLiteral("C. BUY/HOLD/SELL ZONES");
const QString UpsideHeading = QStringLiteral("D. UPSIDE RISK ANALYSIS");
const QString LowPELabel = QStringLiteral("(a) Avg. Low P/E");
const QString AveLowLabel = QStringLiteral("(b) Avg. Low Price of Last 5 Years = ");
const QString SevereLowLabel = QStringLiteral("(c) Recent Market Low =");
const QString DivSupportLabel = QStringLiteral("(d) Dividend Price Support =");
const QString PriceVariantLabel = QStringLiteral("(e) Price Variant =");
const QString SelectedLowLabel = QStringLiteral("Selected Estimated Low Price   $");
const QString YieldLabel = QStringLiteral("Average Yield");
const QString AppreciationLabel = QStringLiteral("Annual Appreciation");
const QString ReturnLabel = QStringLiteral("Compounded Annual Return");
const QString ParHeading = QStringLiteral("P.A.R");
const QString TotalReturnHeading = QStringLiteral("Tot. Ret.");

// Cuts off the fraction: 23.9 becomes 23. A text placed at its edge minus this width can therefore
// end up to a point past the edge.
int truncatedWidth(const PageSurface &g, const QString &text)
{
    return int(g.textWidth(text));
}

// A text that ends at `anchor`, fitted to its column `width` wide.
void drawRight(PageSurface &g, const QString &text, double anchor, double y, double width)
{
    // The box runs from anchor - width to anchor. An anchor of 500 with a width of 33 gives a
    // figure the room from 467 to 500.
    g.drawFitted(text, anchor - width, y, width, true);
}

// A figure placed at `x` where it fits its column; one too wide fitted flush
// right against the column's end.
void drawFigure(PageSurface &g, const QString &text, double x, double y, double columnEnd, double width)
{
    // The caller works out x, possibly from a width measured at another text size, while this test
    // measures at the size in force. Only the too wide figure is placed by columnEnd.
    if (g.textWidth(text) <= width)
        g.drawText(text, x, y);
    else
        g.drawFitted(text, columnEnd - width, y, width, true);
}

// The most a figure's slot in a row of pieces takes, its blanks included.
constexpr double FigureSlot = 45;

// A row drawn piece by piece: each piece starts where the one before ended, in
// whole points. A figure is fitted to its slot, so the row keeps its length
// whatever the figures.
struct PieceRow {
    PageSurface &g;
    double x;
    double y;
    // Held in whole points, so each piece loses the fraction of its own width: at offset 10, a
    // piece 20.7 wide moves the next one to 30.
    int offset = 0;

    void put(const QString &text)
    {
        // The width is taken with the style in force, so size, bold and italic have to be set
        // before the call; changing them afterwards would put the next piece in the wrong place.
        g.drawText(text, x + offset, y);
        offset = int(offset + g.textWidth(text));
    }
    void putFigure(const QString &text, double slot = FigureSlot)
    {
        // The fitted size stays in force while put draws and measures, so the row moves on by the
        // width really drawn. The caller's size comes back afterwards for the next label.
        const printout::FittedText fit = g.fitted(text, slot);
        const double size = g.textSize;
        g.textSize = fit.size;
        put(fit.text);
        g.textSize = size;
    }
    // A value that is red and italic while the user's own figure is in force.
    void putOverride(const QString &text, bool red)
    {
        // Italic is set before the figure is fitted because it can change the width. Underlining
        // is left to the caller, and the colour ends as black whatever it was before.
        g.foreColor = red ? Red : Black;
        g.italic = red;
        putFigure(text);
        g.foreColor = Black;
        g.italic = false;
    }
};

void heading(PageSurface &g, const EvaluationFrame &frame, int section)
{
    // Sections 2 to 5 use entries 0 to 3. The number is not checked, so any other section would
    // read outside the headings.
    const printout::SectionHeading &h = printout::evaluationHeadings()[section - 2];
    g.textSize = 11;
    g.foreColor = Blue;
    g.bold = true;
    g.drawText(QString::fromLatin1(h.text), EvaluationFrame::LeftMargin, h.baseline);
    // Section 4 goes on in bold for its first caption, while sections 3 and 5 switch bold off
    // themselves. The colour is left green and the pen at 2, so a caller has to set its own before
    // drawing.
    if (section == 2)
        g.bold = false;
    g.foreColor = RuleGreen;
    g.penHeight = 2;
    g.drawLine(EvaluationFrame::LeftMargin, h.rule, frame.ruleEnd(), h.rule);
}

} // namespace

// The figures already follow the study: printing works nothing out anew.
void ssWindow::PrintBack(PageSurface &g, const QString &)
{
    const EvaluationFrame frame(g.width());

    g.foreColor = Black;
    g.textSize = 10;
    const QString title = printout::evaluationTitle(text::shownInLine(m_document.line(line::StudyCompanyName)),
                                                    text::shownInLine(m_document.line(line::TickerSymbol)),
                                                    text::shownInLine(m_document.line(line::DataDate)));
    // The title ends at the right edge. It is measured after the size is set to 10, since a width
    // taken at another size would shift it.
    g.drawText(title, frame.rightEdge() - truncatedWidth(g, title), EvaluationFrame::Section2Top - 10);

    // The sections share one surface and hand on its colour, size and pen. Each sets what it needs
    // after its heading, so a section added here must do the same.
    printManagement(g, frame);
    printPriceHistory(g, frame);
    printBuyHoldSell(g, frame);
    printYield(g, frame);

    // Set again because the sections leave the size at 9.
    g.textSize = 8;
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    // The name on show: a new window's field holds the preferences' name before line 242 does.
    g.drawText(printout::evaluationFooter(study::dateShown(QDate::currentDate()), time,
                                          m_companyPage->fieldText(CompanyDataPageView::Field::Preparer)),
               EvaluationFrame::LeftMargin, EvaluationFrame::line(34));
}

void ssWindow::printManagement(PageSurface &g, const EvaluationFrame &frame)
{
    const worksheet::Section2 s = m_document.section2();
    using F = EvaluationFrame;
    constexpr int L = F::LeftMargin;
    constexpr int Top = F::Section2Top;
    constexpr int Col = F::Section2ColumnWidth;
    heading(g, frame, 2);
    g.foreColor = Black;
    g.textSize = 8;

    // Two-line labels straddle the baseline of their figures: 23 and 31 lie around the row at 27,
    // 43 and 52 around the one at 48. The single-line label shares its row's 69.
    const struct {
        const char *text;
        int y;
    } labels[] = {{"% Pretax Profit on Sales", 23},
                  {"(Net Before Tax/Sales)", 31},
                  {"% Earned on Invested", 43},
                  {"Capital (EPS/Book Val)", 52},
                  {"% Debt to Equity", 69}};
    for (const auto &label : labels)
        g.drawText(QString::fromLatin1(label.text), L + 3, Top + label.y);

    // Placed by their widths at the labels' size, drawn a size larger, as the
    // worksheet was.
    int widths[4][12] = {};
    // Rows 0 to 2 hold the widths of the figures and row 3 those of the headings. The twelfth
    // column has a heading but no cells, so the inner loop stops before it and its three figure
    // widths stay 0.
    for (int c = 0; c < 12; ++c) {
        widths[3][c] = truncatedWidth(g, s.headings[size_t(c)]);
        for (int r = 0; r < 3 && c < 11; ++r)
            widths[r][c] = truncatedWidth(g, s.cells[size_t(r)][size_t(c)]);
    }

    g.textSize = 9;
    const int rowY[3] = {Top + 27, Top + 48, Top + 69};
    // A year's figures end 6 points short of its column's right rule; the
    // average's 11 short.
    constexpr int yearWidth = Col - 8;
    for (int c = 0; c < 10; ++c) {
        // The first year's edge is 26 points right of the rule at L + 94 that opens its column.
        // Edge and rule both move by Col per year, so that distance holds for all ten.
        const int edge = L + 120 + c * Col;
        g.drawText(s.headings[size_t(c)], edge - widths[3][c], Top + 10);
        for (int r = 0; r < 3; ++r)
            drawFigure(g, s.cells[size_t(r)][size_t(c)], edge - widths[r][c], rowY[r], edge, yearWidth);
    }
    // The average's heading is placed from L + 131 + 10 * Col, two points right of the edge its
    // figures use.
    g.drawText(s.headings[10], L + 121 + 10 * Col + 10 - widths[3][10], Top + 10);
    for (int r = 0; r < 3; ++r) {
        const int edge = L + 120 + 10 * Col + 9;
        // The width comes to 129 - 96 = 33 points, so a fitted average starts two points clear of
        // the rule at L + 94 + 10 * Col.
        drawFigure(g, s.cells[size_t(r)][10], edge - widths[r][10], rowY[r], edge, edge - (L + 96 + 10 * Col));
    }
    // Half the width is taken off, so this heading is centred on its point and not set against an
    // edge like the others.
    g.drawText(s.headings[11], L + 124 + 11 * Col - widths[3][11] / 2.0, Top + 10);

    const auto &trends = s.trends;
    for (int r = 0; r < 3; ++r) {
        // The shorter the word, the further right it starts, at 120, 115 or 112, so that all three
        // sit near the middle of the column. Any other text leaves the cell blank.
        if (trends[size_t(r)] == QLatin1String("UP"))
            g.drawText(QStringLiteral("UP"), L + 120 + 11 * Col, rowY[r]);
        else if (trends[size_t(r)] == QLatin1String("DOWN"))
            g.drawText(QStringLiteral("DOWN"), L + 112 + 11 * Col, rowY[r]);
        else if (trends[size_t(r)] == QLatin1String("FLAT"))
            g.drawText(QStringLiteral("FLAT"), L + 115 + 11 * Col, rowY[r]);
    }

    g.foreColor = RuleGreen;
    g.penHeight = 1;
    const int right = frame.rightEdge();
    // The top rule starts at L + 94 and the left one only at Top + 14, so the corner above the row
    // labels stays open.
    g.drawLine(L + 94, Top, right, Top);
    for (int y : {Top + 14, Top + 34, Top + 55, Top + 76})
        g.drawLine(L, y, right, y);
    g.drawLine(L, Top + 14, L, Top + 76);
    g.drawLine(L + 108 + 11 * Col, Top, L + 108 + 11 * Col, Top + 76);
    g.drawLine(right, Top, right, Top + 76);
    // Eleven rules open the ten years and the average. The rule that closes the average stands at
    // L + 108 + 11 * Col, which makes that column 14 points wider than a year's.
    for (int k = 0; k <= 10; ++k)
        g.drawLine(L + 94 + k * Col, Top, L + 94 + k * Col, Top + 76);
}

void ssWindow::printPriceHistory(PageSurface &g, const EvaluationFrame &frame)
{
    const worksheet::PeHistory history = m_document.section3();
    const worksheet::AnalysisEntries entries = m_document.analysisEntries();
    using F = EvaluationFrame;
    constexpr double L = F::LeftMargin;
    constexpr double Top = F::Section3Top;
    constexpr double LH = F::LineHeight;
    const double right = frame.rightEdge();
    heading(g, frame, 3);
    g.bold = false;
    g.textSize = 9;
    g.foreColor = Black;

    // Each text keeps to its place in the box, those under it to the section's
    // rule.
    const double ruleEnd = frame.ruleEnd();
    // A price never given prints as a blank, not as a price of 0.
    g.drawFitted(QStringLiteral("Current Price: ") + study::fieldAmountShown(m_document.line(line::CurrentPrice)), L,
                 Top + 40, 195);
    // The three boxes start at 0, 200 and 400. The first two are 195 wide, which keeps five points
    // between neighbours; the last one takes what is left up to the right edge.
    g.drawFitted(worksheet::yearHighLabel(m_document.line(line::FiftyTwoWeekHigh)), L + 200, Top + 40, 195);
    g.drawFitted(worksheet::yearLowLabel(m_document.line(line::FiftyTwoWeekLow)), L + 400, Top + 40, right - L - 400);
    g.drawFitted(QStringLiteral("Average Price Earnings Ratio: ") + m_document.line(line::AveragePERatio), L + 5,
                 Top + 122 + 3.2 * LH, 278);
    const worksheet::Analysis analysis = m_document.analysis();
    // This box ends two points inside the right edge, and the one before it at L + 283, two points
    // short of the rule between them.
    g.drawFitted(QStringLiteral("Current Price Earnings Ratio: ") + analysis.relativeValue.currentPE, L + 290,
                 Top + 122 + 3.2 * LH, right - L - 292);
    g.drawFitted(analysis.relativeValue.currentRatio, L + 265, Top + 122 + 4.4 * LH, ruleEnd - L - 265);
    g.drawFitted(analysis.section5.projectedRatio, L + 265, Top + 122 + 5.5 * LH, ruleEnd - L - 265);

    // The two ratios stand at 3.2 lines, so this rule passes 0.3 of a line below them.
    const double bottom = Top + 122 + 3.5 * LH;
    const double underAve = Top + 122 + 2.3 * LH;
    g.foreColor = RuleGreen;
    g.penHeight = 1;
    g.drawLine(L, Top + 44, right, Top + 44);
    g.drawLine(L, Top + 59, right, Top + 59);
    g.drawLine(L, Top + 44, L, bottom);
    g.drawLine(right, Top + 44, right, bottom);
    g.penHeight = 2;
    g.drawLine(L, Top + 122, right, Top + 122);
    g.penHeight = 1;
    for (double y : {Top + 122 + 1.2 * LH, underAve, bottom})
        g.drawLine(L, y, right, y);
    // These stop under the averages, because the row below is split in two only, by the rule at L
    // + 285.
    for (int x : {45, 105, 167, 220, 340, 400, 443})
        g.drawLine(L + x, Top + 44, L + x, underAve);
    g.drawLine(L + 285, Top + 44, L + 285, bottom);

    const struct {
        const char *text;
        int x;
    } headings[] = {{"Year", 10},    {"High Price", 52}, {"Low Price", 112}, {"EPS", 185},       {"PE High", 235},
                    {"PE Low", 295}, {"Dividend", 352},  {"Payout", 407},    {"High Yield", 447}};
    // The headings take the green still in force from the rules; black is set again before the
    // figures.
    for (const auto &h : headings)
        g.drawText(QString::fromLatin1(h.text), L + h.x, Top + 55);

    // Column 0 is drawn from its left side and needs no width. The widths are taken upright at
    // size 9, before any row turns italic.
    int widths[5][6] = {};
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 5; ++c)
            widths[r][c] = truncatedWidth(g, history.rows[size_t(r)].cells[size_t(c)]);
    // A P/E value left out of its average, or none to average.
    const std::array<bool, 10> peLeftOut = m_document.peValuesLeftOut();
    // The flags hold the high P/Es first and the low ones after them: row 2 uses entry 2 for its
    // high and kPeRows + 2 for its low. Every column other than ColPeHigh counts as low, so only
    // the two P/E columns may be asked about.
    const auto peExcluded = [&](int r, int c) {
        const worksheet::PeHistoryRow &row = history.rows[size_t(r)];
        return c == worksheet::ColPeHigh ? peLeftOut[size_t(r)] || row.peHighNmf
                                         : peLeftOut[size_t(worksheet::kPeRows + r)] || row.peLowNmf;
    };

    g.foreColor = Black;
    g.textSize = 9;
    // Edge minus left rule minus 2 gives a column's room: 88 - 45 - 2 = 41 for the high price and
    // 325 - 285 - 2 = 38 for the low P/E. The totals and averages below repeat these widths as
    // plain numbers, so both have to change together.
    const int rightEdges[6] = {0, 88, 147, 202, 265, 325};
    // Figures end at their edge, clear of the rule left of them; the last three
    // start after theirs.
    const int leftRules[6] = {0, 45, 105, 167, 220, 285};
    // Each leaves two points before the next rule: 360 + 38 = 398 against 400, and 415 + 26 = 441
    // against 443.
    const double lastWidths[3] = {38, 26, right - L - 470};
    for (int r = 0; r < 5; ++r) {
        const auto &cells = history.rows[size_t(r)].cells;
        const double y = Top + 58 + (r + 1) * LH;
        // The five rows are entries 6 to 10 for yearLeftOut: r = 0 asks for 6 and r = 4 for 10.
        const bool excluded = m_document.yearLeftOut(r + 6);
        const auto rowStyle = [&] {
            g.foreColor = excluded ? Red : Black;
            g.italic = excluded;
        };
        rowStyle();
        g.drawFitted(cells[0], L + 10, y, 33);
        for (int c = 1; c <= 5; ++c) {
            // A P/E can be left out while its year counts, so these two cells may be red in a
            // black row. The row's own style is put back after each.
            if (c >= 4) {
                const bool leftOut = excluded || peExcluded(r, c);
                g.foreColor = leftOut ? Red : Black;
                g.italic = leftOut;
            }
            drawFigure(g, cells[size_t(c)], L + rightEdges[c] - widths[r][c], y, L + rightEdges[c],
                       rightEdges[c] - leftRules[c] - 2);
            if (c >= 4)
                rowStyle();
        }
        rowStyle();
        g.drawFitted(cells[6], L + 360, y, lastWidths[0]);
        g.drawFitted(cells[7], L + 415, y, lastWidths[1]);
        g.drawFitted(cells[8], L + 468, y, lastWidths[2]);
    }
    // The last row may have been a left-out one, and its red italic would otherwise run on into
    // the totals.
    g.foreColor = Black;
    g.textSize = 9;
    g.italic = false;

    const double totalY = Top + 122 + LH;
    g.drawText(QStringLiteral("TOTAL"), L + 5, totalY);
    drawRight(g, history.totalHigh, L + 88, totalY, 41);
    drawRight(g, history.totalLow, L + 147, totalY, 40);

    const double aveY = Top + 123 + 2 * LH;
    g.drawText(QStringLiteral("AVE"), L + 8, aveY);
    // Weighted averages are red and carry a "(w) " that has to fit the same column as the figure.
    // Otherwise the document's own averages are printed in black.
    if (m_document.weightedPE().inForce) {
        // While the weighted averages are in force the fields hold them; the labels
        // the standard ones.
        g.foreColor = Red;
        drawRight(g, QStringLiteral("(w) ") + entries.aveHighPE, L + 265, aveY, 43);
        drawRight(g, QStringLiteral("(w) ") + entries.aveLowPE, L + 325, aveY, 38);
    } else {
        drawRight(g, m_document.averagePE(true).text, L + 265, aveY, 43);
        drawRight(g, m_document.averagePE(false).text, L + 325, aveY, 38);
    }
    g.foreColor = Black;
    drawRight(g, history.aveHighPrice, L + 88, aveY, 41);
    // Anchor and width are both one less than in the total above, so the text ends a point earlier
    // while its box still starts at L + 107.
    drawRight(g, history.aveLowPrice, L + 146, aveY, 39);
    g.drawFitted(history.avePayout, L + 415, aveY, lastWidths[1]);
}

void ssWindow::printBuyHoldSell(PageSurface &g, const EvaluationFrame &frame)
{
    const worksheet::PeHistory history = m_document.section3();
    const worksheet::AnalysisEntries entries = m_document.analysisEntries();
    // Tells for each of the four factors below whether the user's own figure is in force;
    // putOverride turns it into red italics.
    const study::StudyDocument::TypedOver typed = m_document.typedOver();
    const QString lowPrice = m_document.selectedLowPrice();
    // Without a selected low price nothing is zoned anew: the zones worked out last stay.
    const study::StudyDocument::ZonesShown zone = m_document.zonesShown();
    using F = EvaluationFrame;
    constexpr double L = F::LeftMargin;
    const QString pad = QStringLiteral("  ");
    heading(g, frame, 4);
    g.foreColor = Black;
    g.textSize = 9;
    g.bold = true;

    const worksheet::Analysis analysis = m_document.analysis();

    // A: calculated high price.
    g.drawText(HighPriceHeading, L, F::Section4Top + 15);
    g.bold = false;
    PieceRow a{g, L, F::Section4Top + 2.0 * F::LineHeight + 6};
    a.put(QStringLiteral("Ave High PE  "));
    g.underline = true;
    // The blanks belong to the text, so the underline reaches past the figure on both sides. They
    // also count towards the 45 points of the slot.
    a.putOverride(pad + entries.aveHighPE + pad, typed.highPE);
    g.underline = false;
    a.put(QStringLiteral("  X  Estimated High Earnings/Share   "));
    g.underline = true;
    a.putOverride(pad + entries.projectedEps + pad, typed.projectedEps);
    g.underline = false;
    a.put(QStringLiteral("     Projected High Price =      $"));
    g.underline = true;
    // The price has twice the blanks of the factors, hence a slot of 45 + 15 = 60.
    a.putFigure(pad + pad + analysis.highPrice + pad + pad, FigureSlot + 15);
    g.underline = false;

    // B: calculated low price and the candidates for it.
    g.bold = true;
    g.drawText(LowPriceHeading, L, F::line(3));
    g.bold = false;
    PieceRow b{g, L, F::line(4)};
    b.put(LowPELabel + pad);
    g.underline = true;
    b.putOverride(pad + entries.aveLowPE + pad, typed.lowPE);
    g.underline = false;
    b.put(QStringLiteral("    X    Estimated Low Earnings/Share    "));
    g.underline = true;
    b.putOverride(pad + entries.lowEps + pad, typed.lowEps);
    g.underline = false;
    b.put(QStringLiteral("   =        $"));
    g.underline = true;
    b.putFigure(SP(3) + analysis.calculatedLow + SP(3), FigureSlot + 15);
    g.underline = false;

    const QString dollar = QStringLiteral("  $");
    // The left column's candidates end at L + 278, the variant's 150 further on.
    drawRight(g, printout::labelledAmount(AveLowLabel, history.aveLowPrice, dollar), L + 278, F::line(5), 278);
    // The variant's box runs from L + 282 to L + 428 and so starts four points after the left
    // column ends.
    drawRight(g, printout::labelledAmount(PriceVariantLabel, history.priceVariant, dollar), L + 428, F::line(5), 146);
    drawRight(g, printout::labelledAmount(SevereLowLabel, history.severeLow, dollar), L + 278, F::line(6), 278);
    if (!history.divSupport.isEmpty()) {
        drawRight(g, DivSupportLabel + dollar + history.divSupport, L + 278, F::line(7), 278);
    } else {
        // A company without dividends leaves a blank to fill in.
        const QString slot = pad + pad + pad + pad + pad;
        g.underline = true;
        drawRight(g, slot, L + 278, F::line(7), 278);
        // Measured while underlining is still on, then used to end the label exactly where the
        // blank starts. Label and blank together keep to the 278 points of the other candidates.
        const int slotWidth = truncatedWidth(g, slot);
        g.underline = false;
        drawRight(g, DivSupportLabel + dollar, L + 278 - slotWidth, F::line(7), 278 - slotWidth);
    }
    PieceRow selected{g, double(frame.printWidth - 250), F::line(8)};
    selected.put(SelectedLowLabel);
    g.underline = true;
    selected.putFigure(SP(2) + lowPrice + SP(2));
    g.underline = false;

    // C: the zones.
    g.bold = true;
    g.drawText(ZonesHeading, L, F::line(10));
    g.bold = false;
    g.drawText(zone.zones.zoning, L, F::line(11));
    // Only the zoning "25" has its note printed, to the right of the zone rows.
    if (m_document.zoning() == QLatin1String("25")) {
        g.bold = true;
        g.drawText(study::zoningChoice(m_document.zoning()).note, 450, F::line(12) + 3);
        g.bold = false;
    }
    const auto zones =
        printout::zoneRows(m_document.zoning(), lowPrice, zone.zones.buyZone, zone.zones.holdZone, analysis.highPrice);
    for (int k = 0; k < 3; ++k) {
        const double y = F::line(12 + k) + 3;
        g.drawText(zones[k].label, L, y);
        g.underline = true;
        // The columns at 138, 160 and 210 are counted from the edge of the page, not from L. The
        // lower price therefore gets 138 - L - 60 points, which ends it where "To" begins.
        g.drawFitted(SP(3) + printout::labelledAmount(QString(), zones[k].lower, u"$") + SP(3), L + 60, y,
                     138 - L - 60);
        g.underline = false;
        g.drawText(QStringLiteral("  To  "), 138, y);
        g.underline = true;
        g.drawFitted(SP(3) + printout::labelledAmount(QString(), zones[k].upper, u"$") + SP(3), 160, y, 50);
        g.underline = false;
        g.drawText(SP(4) + zones[k].name, 210, y);
    }

    // D: upside and downside. Before anything is zoned the page shows the form's captions there,
    // which are no figures to print.
    const auto figure = [&zone](const QString &text) { return zone.unzoned() ? QString() : text; };
    g.bold = true;
    g.drawText(UpsideHeading, L, F::line(17));
    g.bold = false;
    PieceRow up{g, L + 10, F::line(18)};
    // Captions are set at 8 and figures at 9. The size has to change before each piece, because
    // the row measures a piece as it draws it.
    g.textSize = 8;
    up.put(QStringLiteral("High Price "));
    g.textSize = 9;
    g.underline = true;
    up.putFigure(SP(2) + figure(zone.highPrice) + SP(2));
    g.underline = false;
    g.textSize = 8;
    up.put(QStringLiteral(" - Current Price "));
    // Keeps the place where the current price starts. That slot ends at L + 10 + n + 45, five
    // points before the equals sign at L + n + 60, so the ratio moves along when a figure before
    // it is longer.
    const int n = up.offset;
    g.textSize = 9;
    g.underline = true;
    g.drawFitted(SP(2) + figure(zone.currentPrice) + SP(2), up.x + up.offset, up.y, FigureSlot);
    g.underline = false;

    g.penHeight = 1;
    g.foreColor = Black;
    g.drawLine(L, F::line(18) + 6, L + 195, F::line(18) + 6);
    const double ratioY = F::line(18.5);
    g.bold = true;
    g.drawText(QStringLiteral(" = "), L + n + 60, ratioY);
    const QString &upDown = m_document.line(line::UpDownRatio);
    // A ratio held in the study goes before the one of the zones. If both are empty, the equals
    // sign is still drawn but " to 1" is left off.
    const QString ratio = upDown.isEmpty() ? zone.zones.upDown : upDown;
    g.foreColor = Red;
    g.drawFitted(ratio, L + n + 80, ratioY, 30);
    g.foreColor = Black;
    if (!ratio.isEmpty())
        g.drawText(QStringLiteral(" to 1"), L + n + 110, ratioY);
    g.drawFitted(zone.zones.recommendation, L + 295, ratioY, frame.ruleEnd() - L - 295);
    g.bold = false;
    // Both PEG texts end at L + 378, two points before the relative value texts that share their
    // lines.
    g.drawFitted(analysis.peg.peg, L + 295, F::line(20), 83);
    g.drawFitted(analysis.peg.projectedPeg, L + 295, F::line(21), 83);

    PieceRow down{g, L + 10, F::line(19.5)};
    g.textSize = 8;
    down.put(QStringLiteral("Current Price "));
    g.textSize = 9;
    g.underline = true;
    down.putFigure(SP(2) + figure(zone.currentPrice) + SP(2));
    g.underline = false;
    g.textSize = 8;
    down.put(QStringLiteral(" - Low Price "));
    g.textSize = 9;
    g.underline = true;
    down.putFigure(SP(2) + figure(zone.lowPrice) + SP(2));
    g.underline = false;
    // Drawn after the downside row, with underlining off again, as these are texts and not slots
    // for a figure.
    g.drawFitted(analysis.relativeValue.relativeValue, L + 380, F::line(20), frame.ruleEnd() - L - 380);
    g.drawFitted(analysis.section5.projectedRV, L + 380, F::line(21), frame.ruleEnd() - L - 380);
}

void ssWindow::printYield(PageSurface &g, const EvaluationFrame &frame)
{
    // The yields of a payout the user typed over the computed one show red.
    const bool ownPayout = m_document.section3().storedPayoutInUse;
    using F = EvaluationFrame;
    constexpr double L = F::LeftMargin;
    heading(g, frame, 5);
    g.foreColor = Black;
    g.textSize = 9;
    g.bold = false;

    const worksheet::Section5 s = m_document.analysis().section5;
    const double ruleEnd = frame.ruleEnd();
    g.drawFitted(s.currentYield, L, F::line(24), ruleEnd - L);
    // The current yield above stays black: of the texts at the left only the five-year yield turns
    // red with the user's payout.
    g.foreColor = ownPayout ? Red : Black;
    g.drawFitted(s.fiveYearYield, L, F::line(25), ruleEnd - L);
    g.foreColor = Black;
    // Clear of the column heading and of the label ending at 465 on their lines.
    g.drawFitted(s.priceTarget, L, F::line(27), 475 - L - 5);
    // The room ends five points before "Average Yield", which is set flush against 465 on the same
    // line. With L at 30 and a label 60 wide it is 465 - 60 - 30 - 5 = 370, so the text ends at
    // 400 and the label starts at 405. The minimum matches the cap the label itself gets below.
    g.drawFitted(s.aveTotalReturn, L, F::line(28), 465 - std::min(g.textWidth(YieldLabel), 465 - L - 5) - L - 5);
    g.drawText(ParHeading, 475, F::line(27));
    g.drawText(TotalReturnHeading, 516, F::line(27));
    // The labels end before the first column of figures; each figure keeps to its
    // column.
    const double labelWidth = 465 - L - 5;
    drawRight(g, YieldLabel, 465, F::line(28), labelWidth);
    drawRight(g, AppreciationLabel, 465, F::line(29), labelWidth);
    drawRight(g, ReturnLabel, 465, F::line(30) + 2, labelWidth);
    g.foreColor = ownPayout ? Red : Black;
    // The first column runs from 467 to 500 and the second from 504 to 550, so neither can touch
    // the other or the labels that end at 465.
    drawRight(g, s.aveYield, 500, F::line(28), 33);
    drawRight(g, s.aveYieldTotal, 550, F::line(28), 46);
    g.foreColor = Black;
    drawRight(g, s.parAppreciation, 500, F::line(29), 33);
    drawRight(g, s.appreciation, 550, F::line(29), 46);
    g.underline = true;
    // Twelve underlined blanks serve as the sum line over the returns. They end four points past
    // each column, at 504 and 554, and lie two points below the appreciation figures.
    const double blanks = g.textWidth(SP(12));
    g.drawText(SP(12), 500 - blanks + 4, F::line(29) + 2);
    g.drawText(SP(12), 550 - blanks + 4, F::line(29) + 2);
    g.underline = false;
    // The sums stand two points lower than their line, as their label does, to stay clear of the
    // rule above.
    drawRight(g, s.par, 500, F::line(30) + 2, 33);
    drawRight(g, s.totalReturn, 550, F::line(30) + 2, 46);
}
