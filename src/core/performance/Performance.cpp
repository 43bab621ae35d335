/*
 * Turns a study's quarterly and annual lines into the formatted texts of tables and grids.
 * historyLine() maps a quarter counted back from the latest to its study line, and the quarterly
 * fills read through it. quarterlyTable() has to run before trailingTable(), which adds up its
 * rounded cells. Changes pass through percentChange(), giving a percentage or a marker, and
 * chartValue() and changeColour() read those texts back. A missing figure stays an empty text, and
 * no results are kept between calls.
 */
#include "performance/Performance.h"

#include "study/DataEntry.h"
#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"
#include "worksheet/YearAgoChange.h"

#include <algorithm>

namespace performance {

namespace line = study::line;
using text::format;
using text::toNumber;

namespace {

// Quarters 0 to 7 back lie in the recent block of study lines, 8 to 19 in the older one.
constexpr int kRecent = 8;

// A blank typed into a cell is no figure, as an empty one.
bool present(const QString &text)
{
    return !worksheet::isEmptyLine(text);
}

// A ratio as the tables hold it: single precision before it is formatted. From a loss, or
// across a zero, the study's marker.
using ChangeRule = worksheet::YearAgoChange (*)(double now, double before);
QString percentChange(ChangeRule rule, double now, double before)
{
    // The rule decides before the division, so it must turn away a `before` of zero. 12 against 10
    // gives 0.2, narrowed to float only after the double arithmetic.
    const worksheet::YearAgoChange change = rule(now, before);
    if (!change.isPercent())
        return change.marker().toString();
    return format(float(now / before - 1.0), u"-#.0%");
}

QString share(double part, double whole)
{
    // There is no check for zero here; callers must pass a positive whole.
    return format(float(part / whole), u"-#.0%");
}

} // namespace

int historyLine(Figure figure, int back)
{
    static const int recent[] = {line::QuarterSales, line::QuarterPretaxProfit, line::QuarterEPS};
    static const int older[] = {line::OlderQuarterSales, line::OlderQuarterPretaxProfit, line::OlderQuarterEPS};
    // Used as an index, so the order of Figure must match both arrays: Sales, Pretax, EPS.
    const int f = int(figure);
    // Both blocks run from oldest to newest. Back 0 is recent + 7 and back 7 is recent + 0; back 8
    // is older + 11 and back 19 is older + 0.
    return back < kRecent ? recent[f] + kRecent - 1 - back : older[f] + kHistory - 1 - back;
}

std::optional<QStringList> periodLabels(const QString &quarterEndDate, int count, bool wholeYear)
{
    if (quarterEndDate.isEmpty())
        return std::nullopt;
    // The date is read as month/day/year and the day is ignored. "3/31/2024" with a count of 3
    // gives 3-24, 12-23 and 9-23.
    const QStringList fields = quarterEndDate.split(u'/');
    qint64 month = text::toWholeNumber(fields.value(0));
    qint64 year = text::toWholeNumber(fields.value(2));
    QStringList labels;
    for (int back = 0; back < count; ++back) {
        if (back > 0) {
            month -= 3;
            // Zero has to wrap too: March less three is 0, which stands for December of the year
            // before.
            if (month <= 0) {
                month += 12;
                year -= 1;
            }
        }
        const QString yearText = QString::number(year);
        labels << QString::number(month) + u'-' + (wholeYear ? yearText : yearText.right(2));
    }
    return labels;
}

QuarterlyTable quarterlyTable(const study::StudyLines &lines)
{
    QuarterlyTable t;
    if (const auto labels = periodLabels(lines[line::QuarterEndDate], kShown, false)) {
        t.labelled = true;
        for (int r = 0; r < kShown; ++r)
            t.cells[size_t(r)][0] = labels->at(r);
    }
    auto cell = [&t](int r, int c) -> QString & { return t.cells[size_t(r)][size_t(c)]; };

    // Values, then their changes: against the one-decimal cells a year back where the table
    // shows them, against the study lines for the four rows whose year-ago quarter it does not.
    auto valueAndChange = [&](Figure figure, ChangeRule rule, int valueColumn, int changeColumn) {
        // The whole value column must be filled before the changes are worked out, because row r
        // reads row r + 4.
        for (int r = 0; r < kShown; ++r) {
            const QString &own = lines[historyLine(figure, r)];
            cell(r, valueColumn) = present(own) ? format(toNumber(own), u"-#.0") : QString();
        }
        for (int r = 0; r < kShown; ++r) {
            // Rows 0 to 11 compare two rounded cells. Rows 12 to 15 would need rows 16 to 19,
            // which the table lacks, so both sides come from the study lines; mixing a rounded
            // figure with an unrounded one would skew the change.
            const QString &now = r + 4 < kShown ? cell(r, valueColumn) : lines[historyLine(figure, r)];
            const QString &before = r + 4 < kShown ? cell(r + 4, valueColumn) : lines[historyLine(figure, r + 4)];
            cell(r, changeColumn) =
                present(now) && present(before) ? percentChange(rule, toNumber(now), toNumber(before)) : QString();
        }
    };
    valueAndChange(Figure::Sales, worksheet::salesChange, 1, 2);
    valueAndChange(Figure::Pretax, worksheet::earningsChange, 3, 5);
    for (int r = 0; r < kShown; ++r) {
        const double sales = toNumber(cell(r, 1));
        // The share is taken from the rounded cells. Requiring positive sales also keeps share()
        // from dividing by zero.
        cell(r, 4) = sales > 0 && present(cell(r, 3)) ? share(toNumber(cell(r, 3)), sales) : QString();
    }

    // All twenty quarters are needed, as row 15 compares with quarter 19. EPS changes use these
    // single-precision figures, not the two-decimal cells.
    std::array<float, kHistory> eps{};
    for (int back = 0; back < kHistory; ++back)
        eps[size_t(back)] = float(toNumber(lines[historyLine(Figure::EPS, back)]));
    for (int r = 0; r < kShown; ++r) {
        // Presence is tested on the study line, since the array holds a number even for a quarter
        // without a figure.
        const bool has = present(lines[historyLine(Figure::EPS, r)]);
        cell(r, 6) = has ? format(eps[size_t(r)], u"-#.00") : QString();
        const bool hasBefore = present(lines[historyLine(Figure::EPS, r + 4)]);
        cell(r, 7) =
            has && hasBefore ? percentChange(worksheet::earningsChange, eps[size_t(r)], eps[size_t(r + 4)]) : QString();
    }
    return t;
}

TrailingTable trailingTable(const study::StudyLines &lines, const QuarterlyTable &quarterly)
{
    TrailingTable t;
    auto total = [&](Figure figure, int quarterlyColumn, int m) -> QString {
        double sum = 0;
        for (int q = m; q < m + 4; ++q) {
            // The last quarter needed for m = 11 is 14, still inside the quarterly table. From m =
            // 12 on, all four quarters come from the study lines, even those the table shows.
            const QString &source =
                m < 12 ? quarterly.cells[size_t(q)][size_t(quarterlyColumn)] : lines[historyLine(figure, q)];
            // One missing quarter leaves the total empty, so a sum of three quarters never passes
            // for a year.
            if (!present(source))
                return {};
            sum += toNumber(source);
        }
        return format(sum, u"-#.0");
    };
    for (int m = 0; m < kShown; ++m) {
        auto &row = t[size_t(m)];
        row[0] = total(Figure::Sales, 1, m);
        row[1] = total(Figure::Pretax, 3, m);
        // EPS comes from the study lines in every row, unlike sales and pretax. When no
        // twelve-month figure results, the cell stays empty.
        const auto eps = [&](int q) { return QStringView(lines[historyLine(Figure::EPS, q)]); };
        if (const auto twelve = worksheet::twelveMonthsEps({eps(m), eps(m + 1), eps(m + 2), eps(m + 3)}))
            row[3] = format(*twelve, u"-#.00");
        const double sales = toNumber(row[0]);
        row[2] = sales > 0 && present(row[1]) ? share(toNumber(row[1]), sales) : QString();
    }
    // A separate pass, since row m needs the finished row m + 4. Rows 12 to 15 have no such row
    // and keep their change columns empty.
    for (int m = 0; m + 4 < kShown; ++m) {
        // Value column, change column and rule; column 2, the share of sales, has no change of its
        // own.
        static const struct {
            int value;
            int change;
            ChangeRule rule;
        } pairs[] = {
            {0, 4, worksheet::salesChange}, {1, 5, worksheet::earningsChange}, {3, 6, worksheet::earningsChange}};
        for (const auto &p : pairs) {
            const QString &now = t[size_t(m)][size_t(p.value)];
            const QString &before = t[size_t(m + 4)][size_t(p.value)];
            t[size_t(m)][size_t(p.change)] =
                present(now) && present(before) ? percentChange(p.rule, toNumber(now), toNumber(before)) : QString();
        }
    }
    return t;
}

std::optional<double> chartValue(const QString &cell)
{
    // A change from a loss or across a zero has no size to draw.
    if (!present(cell) || worksheet::isChangeMarker(cell))
        return std::nullopt;
    return toNumber(cell);
}

Rgb changeColour(const QString &cell)
{
    // A change without meaning is no fall.
    if (worksheet::isChangeMarker(cell))
        return 0x000000;
    // The bands apply to the percentage as shown: zero or less is red, below 10 blue, 10 to 15
    // with both ends black, above 15 green.
    const double v = toNumber(cell);
    if (v <= 0)
        return 0xFF0000;
    if (v < 10)
        return 0x0000FF;
    if (v <= 15)
        return 0x000000;
    return 0x009900;
}

HistoryGrid historyGrid(const study::StudyLines &lines, HistoryFill fill)
{
    HistoryGrid g;
    // The Extended fill has two-digit years, sales to two decimals and EPS in double precision.
    // The Quarterly fill has four-digit years, sales to one decimal and EPS narrowed to float,
    // which can tip the rounding of a borderline value.
    const bool extended = fill == HistoryFill::Extended;
    if (const auto labels = periodLabels(lines[line::QuarterEndDate], kHistory, !extended)) {
        g.labelled = true;
        for (int r = 0; r < kHistory; ++r)
            g.cells[size_t(r)][0] = labels->at(r);
    }
    for (int r = 0; r < kHistory; ++r) {
        const QString &sales = lines[historyLine(Figure::Sales, r)];
        const QString &pretax = lines[historyLine(Figure::Pretax, r)];
        const QString &eps = lines[historyLine(Figure::EPS, r)];
        auto &row = g.cells[size_t(r)];
        row[1] = present(sales) ? format(toNumber(sales), extended ? u"#.00" : u"#.0") : QString();
        row[2] = present(pretax) ? format(toNumber(pretax), u"-#.0") : QString();
        const double e = extended ? toNumber(eps) : double(float(toNumber(eps)));
        row[3] = present(eps) ? format(e, u"-#.00") : QString();
    }
    return g;
}

VariantHistoryGrid variantHistoryGrid(const study::StudyLines &lines)
{
    const HistoryGrid quarterly = historyGrid(lines, HistoryFill::Quarterly);
    // Cells start as none, which differs from an empty text: none leaves the cell alone, an empty
    // text blanks it.
    VariantHistoryGrid g;
    if (quarterly.labelled) {
        g.latestPeriod = quarterly.cells[0][0];
        for (int back = 1; back < kHistory; ++back)
            g.cells[size_t(kHistory - back)][0] = quarterly.cells[size_t(back)][0];
    }
    // These columns are not turned round like the periods: row r holds the figures of quarter r
    // back, while its period is that of quarter 20 - r.
    for (int r = 0; r < kHistory; ++r) {
        if (r >= kRecent)
            g.cells[size_t(r)][1] = quarterly.cells[size_t(r)][1];
        for (int column = 2; column < 4; ++column)
            g.cells[size_t(r)][size_t(column)] = quarterly.cells[size_t(r)][size_t(column)];
    }
    return g;
}

std::optional<NextQuarter> nextQuarter(const QString &quarterEndDate)
{
    if (quarterEndDate.isEmpty())
        return std::nullopt;
    const QStringList fields = quarterEndDate.split(u'/');
    // The numbers are written afresh, so a month "03" becomes "3" before advancing.
    return advanced(
        {QString::number(text::toInteger(fields.value(0))), QString::number(text::toInteger(fields.value(2)))});
}

NextQuarter advanced(const NextQuarter &quarter)
{
    qint64 month = text::toWholeNumber(quarter.month) + 3;
    // December itself does not wrap: 9 and 2024 give 12 and 2024, while 12 and 2024 give 3 and
    // 2025.
    if (month > 12)
        return {QString::number(month - 12), QString::number(text::toWholeNumber(quarter.year) + 1)};
    return {QString::number(month), quarter.year};
}

std::optional<QString> historyCellTidied(int column, const QString &typed)
{
    // A Period cell or a blank comes back as a filled optional, even when its text is empty; only
    // a value that is no number gives none.
    if (column < 1 || column > 3 || typed.isEmpty() || typed == u" ")
        return typed;
    const auto value = text::typedNumber(typed);
    if (!value)
        return std::nullopt;
    return format(*value, column == 3 ? u"-#.00" : u"-#.0");
}

std::optional<Cell> historyNextCell(Cell from, const QString &key, int gridRows)
{
    if (key.size() != 1)
        return std::nullopt;
    const QChar k = key[0];
    if (k == u'\t' || k == study::kBackTabKey) {
        const auto next = study::nextCell({gridRows, 0, 3}, {from.row, from.column}, key);
        return next ? std::optional<Cell>(Cell{next->row, next->column}) : std::nullopt;
    }
    if (k == u'\r' || k == QChar(3)) {
        // The wrap depends on kHistory, not on gridRows: from row 19, column 1 goes to row 0,
        // column 2, and column 3 goes to row 0, column 0. Return therefore never leaves the grid.
        if (from.row < kHistory - 1)
            return Cell{from.row + 1, from.column};
        return Cell{0, from.column < 3 ? from.column + 1 : 0};
    }
    return std::nullopt;
}

std::array<std::array<QString, 3>, 10> extendedAnnual(const study::StudyLines &lines)
{
    std::array<std::array<QString, 3>, 10> rows;
    const double lastYear = toNumber(lines[line::LastFiscalYear]);
    for (int k = 0; k < 10; ++k) {
        // Years are written from the bottom up: with 2024 as the last year, row 9 is 2024 and row
        // 0 is 2015. Without a last year the column stays empty, but the figures are still filled.
        if (!lines[line::LastFiscalYear].trimmed().isEmpty())
            rows[size_t(9 - k)][0] = format(lastYear - k, u"0000");
        // A year not filled shows nothing, not a figure of 0.
        for (const auto &[column, first] :
             {std::pair{1, int(line::AnnualLongTermDebt)}, std::pair{2, int(line::AnnualSharesOutstanding)}}) {
            // These lines already run from oldest to newest, so line k goes to row k without
            // turning.
            const QString &stored = lines[first + k];
            rows[size_t(k)][size_t(column)] = stored.trimmed().isEmpty() ? QString() : format(toNumber(stored), u"#.0");
        }
    }
    return rows;
}

} // namespace performance
