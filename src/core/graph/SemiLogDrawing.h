#pragma once

#include "graph/DisplayList.h"
#include "graph/GraphFigures.h"
#include "graph/SSGgraph.h"
#include "graph/SemiLogPass.h"

#include <QRect>
#include <QString>

#include <array>
#include <optional>

// The semi-log graph drawn once for the Graph page's canvas and for the printed graph page: one
// pass over the graph record, set by its surface's geometry and by a Look that holds the
// surface's pens, text sizes and texts.
namespace semilog {

// Round to a whole pixel (or point), held far inside the int range so a line running off to a
// distant crossing point still has end points.
int px(double v);

constexpr Rgb rgb(int r, int g, int b)
{
    return Rgb(r) << 16 | Rgb(g) << 8 | Rgb(b);
}

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kGrey = 0xA0A0A0;
constexpr Rgb kRed = 0xFF0000;
// A point letter's least distance from the value axis, so the axis never runs through it.
constexpr int kLetterAxisGap = 2;

// Where the graph lies on its surface and how years and values map to positions on it. The
// margins given are the printed page's.
struct Geometry {
    int GraphWidth = 0;
    int GraphHeight = 690;
    int Xoffset = 55;
    int Yoffset = 160;
    int Xinset = 35;
    int Yinset = 31;
    double Xscale = 0;
    double YearStep = 1;
    double ColumnWidth = 0;
    int FirstYear = 0;
    double MaxPlotValue = 0;
    double MinPlotValue = 0;
    int BottomDecade = 0;
    int DecadeCount = 1;
    double Yscale = 0;
    // False when the study has no positive value to set a scale by: the frame, the year columns
    // and the texts are drawn, and no value has a height.
    bool hasValues = false;

    int bottom() const { return GraphHeight - Yinset; }
    int right() const { return GraphWidth - Xinset; }
    // The x of a year position.
    int XPos(double p) const;
    // The y of a value; none for a value with no logarithm or a graph without a scale.
    std::optional<int> YPos(double v) const;
    // The y of a base-10 logarithm.
    std::optional<int> YL(double lg) const;
    // Year columns 0 to columnCount() - 1.
    int columnCount() const;
    int columnX(int i) const;
};

// The EPS year count of study line 95: years 11 - N to 10 are plotted; 0 to 10.
int epsYearCount(const QString &lastEpsYearIndex);

// Sets the year scale of a graph GraphWidth wide: fourteen years across between the margins.
void setYearScale(Geometry &g);

// The value scale from the graph record: the largest sales or positive pretax value sets the
// top, the smallest positive EPS (and scaled cash flow when it counts) the bottom. A study
// missing one end takes it from the other group; one with no positive value has none.
void setValueScale(Geometry &g, const SSGgraph &plot, qint64 cScaleFactor, bool cashCounts, RangeLimits limits,
                   qint64 extraCycles);

// What sets one surface's drawing apart besides its geometry; the defaults are the printed
// page's. Most of the differences are the screen's older rules for odd figures, kept as they are.
struct Look {
    // Value scale.
    RangeLimits limits;
    bool cashAlwaysSetsRange = false;     // even when the cash-flow line is not plotted
    bool infiniteValuesOffTheTop = false; // an infinite value is drawn far above the graph
    // Value grid and year columns.
    int decadeLabelGap = 7; // between a decade's label and the value axis
    int yearLabelSize = 11;
    bool yearFlagOfColumnYear = true; // a column's label shows its own year left out, not column + 1's
    // Series lines and the values at their ends.
    bool everyNonPositiveSinks = true; // a zero EPS or pretax sinks to the axis too
    bool heavySeriesPen = false;       // EPS and pretax segments three wide
    int valueLabelSize = 10;
    QString lossPretaxName = QStringLiteral(" Pretax Inc");
    QString lossNetName = QStringLiteral(" Pretax Inc");
    QString lossEpsName = QStringLiteral(" EPS");
    int epsLabelDx = 14, epsLabelDy = -12; // from the EPS line's end
    int lossEpsLabelDx = 14, lossEpsLabelDy = -12;
    // Quarters and trends.
    std::optional<Rgb> quarterColour = rgb(101, 200, 73); // none: the EPS colour
    bool quarterPenUnlinked = false;                      // each quarter sets the pen, drawn or not
    bool trendOffWhenLevelOnly = false;                   // only a level trend below the scale stays off
    // Projections.
    int projectionPenWidth = 1, projectionPenHeight = 2, projectionTextSize = 10;
    QString projectionDots = QStringLiteral("110000");
    int projectionLabelGap = 1, projectionLabelRise = 0; // the label's right end and baseline from the line's end
    bool thirdBaseWithoutQuarters = false;               // a latest-quarter base needs no quarter counted
    bool projectsWithoutKeptYear = false;                // all years left out: projects from the tenth
    bool wholeEndYear = false;                           // the projection's end year taken as an int
};

// The figures a drawing by `look` over `in` finds, once its scale factors and year count are set.
FigureInput figureInput(const PassInput &in, const Look &look, int yearCount, qint64 sScaleFactor, qint64 cScaleFactor);

// The steps both surfaces draw, in the order they draw them, and what they work out on the way.
class SemiLogDrawing {
public:
    SemiLogDrawing(const SSGgraph &plot, const PassInput &input, const Look &look, const TextMetrics &metrics,
                   DisplayList &list);
    virtual ~SemiLogDrawing() = default;

    // The axes, value grid, year columns, growth guides, series lines, their end values,
    // quarters, point letters, price bars, trend lines and projections.
    void drawGraph();

protected:
    double at(const QList<double> &series, int i) const { return i >= 0 && i < series.size() ? series[i] : 0.0; }
    bool dontPlot(int i) const { return i >= 0 && i < int(in.DontPlot.size()) && in.DontPlot[size_t(i)]; }
    bool cashDontPlot(int i) const { return i >= 0 && i < int(in.cashDontPlot.size()) && in.cashDontPlot[size_t(i)]; }
    std::optional<int> lastKeptYear() const;
    int firstSeriesYear() const { return 11 - yearCount; }
    std::optional<int> Y(double v) const;
    // Sets the first year and the value scale of G from the graph record, once its width and
    // scale factors are set.
    void setScales();
    QString historicalEps() const;
    QString historicalSales() const;

    // The results box's rows of the latest quarter, the quarter a year before and the change: a
    // label, an underline under each column and the column's cell set flush right against its
    // edge; then the quarter's end. Places are from the box's top-left corner.
    struct QuarterRows {
        std::array<int, 2> salesRule{}, epsRule{}; // the underlines' ends
        std::array<int, 3> salesEdge{}, epsEdge{}; // row by row
        int epsShift = 0;                          // moves the EPS cells after they are set flush
        QString salesPrefix = {}, epsPrefix = {};  // blanks before the cells, left out of the measure
        bool centredPen = false; // the surface centres a pen on its line, so a rule drops clear by half of it
    };
    void quarterRows(const QuarterRows &rows);

    // The results box's place in the graph: where the value grid starts above its bottom edge,
    // which year columns stop at it, and its frame, drawn with the grid or with a column.
    virtual int gridStartOverBox() const = 0;
    virtual bool columnStopsAtBox(int i, int x) const = 0;
    virtual void boxWithGrid() {}
    virtual void boxWithColumn(int) {}

    const SSGgraph &P;
    const PassInput &in;
    const Look &look;
    Graphics g;
    Geometry G;
    int yearCount = 0;
    qint64 sScaleFactor = 1, pScaleFactor = 1, cScaleFactor = 1;

    // The trends and projections, found once the scales are set.
    GraphFigures figures;

private:
    void valueGrid();
    void yearColumns();
    void growthGuides();
    void seriesLines();
    void endLabels();
    void quarters();
    void pointLetters();
    void priceBars();
    void priceBar(double p, double low, double high);
    // Where the current year's price bar stands, when the 52-week range is shown.
    std::optional<QRect> currentPriceBar() const;
    // The baseline that keeps a label clear of the sales projection's line: its own, or one under
    // the line where the line runs through it.
    int belowSalesProjection(const QRect &label) const;
    void trendLines();
    void projections();

    struct Point {
        int x = 0;
        int y = 0;
    };
    // End of each series line (EPS, sales, pretax, cash flow): the end of its last segment, or
    // its single starting point when it drew none.
    std::array<std::optional<Point>, 4> ends;
};

} // namespace semilog
