#include "review/ReviewTable.h"

#include "text/NumberText.h"
#include "text/ShownText.h"
#include "worksheet/Section4.h"
#include "worksheet/WorksheetBasics.h"
#include "worksheet/YearAgoChange.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace review {

namespace {

namespace line = study::line;

constexpr int LongestName = 25;
constexpr int ShortenedName = 23;
constexpr int PrintedNameOfShortened = 22;

double number(const study::LineViews &lines, int n)
{
    return text::toNumber(lines[n]);
}

using worksheet::isEmptyLine;

// A change needs both figures given; one from a loss, or across a zero, is the study's marker.
using ChangeRule = worksheet::YearAgoChange (*)(double now, double before);
std::optional<worksheet::YearAgoChange> change(ChangeRule rule, double now, double before, bool given, bool beforeGiven)
{
    if (!given || !beforeGiven)
        return std::nullopt;
    return rule(now, before);
}

double percentOf(double part, double whole)
{
    return whole != 0 ? 100 * part / whole : 0;
}

// A figure of a cell made of several: the value through the mask; nothing without a mask.
struct Figure {
    double value;
    const char16_t *mask;
};

// A quarter's label ("12/23"), the month and the year's last two digits; nothing for no quarter.
struct QuarterLabel {
    const std::optional<std::pair<qint64, qint64>> &monthAndYear;
    int yearsBack;
};

// A cell already written, again inside another.
struct Written {
    int column;
};

// The last line of a quarterly cell: a change already written, indented and in percent; nothing
// where there is no change.
struct ChangeLine {
    int column;
    const char16_t *indent;
};

// A change's figure or marker, with nothing to show where there is none.
struct ChangeText {
    std::optional<worksheet::YearAgoChange> change;
};

// The month and the year of a quarter-end date month/day/year; nothing when it is no such date.
std::optional<std::pair<qint64, qint64>> quarterOf(QStringView quarterEndDate)
{
    const QStringView date = quarterEndDate.trimmed();
    const qsizetype first = date.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : date.indexOf(u'/', first + 1);
    if (second < 0 || date.indexOf(u'/', second + 1) >= 0)
        return std::nullopt;
    const qint64 month = text::toInteger(date.first(first));
    const QStringView yearField = date.sliced(second + 1);
    if (month < 1 || month > 12 || yearField.trimmed().isEmpty())
        return std::nullopt;
    // A two-digit year gives the same labels as its four-digit form.
    return std::pair{month, 2000 + text::toWholeNumber(yearField)};
}

void appendLabel(text::TextBuffer &out, const QuarterLabel &label)
{
    if (!label.monthAndYear)
        return;
    const auto [month, year] = *label.monthAndYear;
    char buffer[48];
    char *end = std::to_chars(buffer, buffer + 24, month).ptr;
    *end++ = '/';
    char *const yearStart = end;
    end = std::to_chars(end, buffer + sizeof buffer, year - label.yearsBack).ptr;
    // The month and its "/", then the year's last two digits.
    for (const char *c = buffer; c != yearStart; ++c)
        out.append(char16_t(*c));
    for (const char *c = std::max<const char *>(yearStart, end - 2); c != end; ++c)
        out.append(char16_t(*c));
}

double cellNumber(const Row &row, int column)
{
    return text::toNumber(row.cell(column));
}

// Whether a cell shows a figure: it is neither empty nor "NMF", nor a change's marker.
bool givesFigure(QStringView cell)
{
    return !cell.trimmed().isEmpty() && !worksheet::isChangeMarker(cell);
}

// The column whose number a sort or a guideline reads for a shown column.
int valueColumn(int column)
{
    switch (column) {
    case QuarterEPS:
    case QuarterSales:
    case QuarterPretax:
    case TwelveMonthEPS:
        return column + (QuarterEPSChange - QuarterEPS);
    default:
        return column;
    }
}

} // namespace

// Writes a row's cells one after another into one buffer, a cell of several figures and lines
// put together in place; the row's text takes them all at once.
class CellWriter {
public:
    explicit CellWriter(Row &row) : m_row(row), m_base(row.m_text.size()) {}

    template <typename... Parts>
    void operator()(int column, const Parts &...parts)
    {
        const qsizetype start = m_text.size();
        (append(parts), ...);
        m_row.m_cells[size_t(column)] = {int(m_base + start), int(m_text.size() - start)};
    }

    void finish()
    {
        const auto *characters = reinterpret_cast<const QChar *>(m_text.constData());
        if (m_row.m_text.isEmpty())
            m_row.m_text = QString(characters, m_text.size());
        else
            m_row.m_text.append(characters, m_text.size());
    }

private:
    void append(QStringView part) { m_text.append(part.utf16(), part.size()); }
    template <size_t N>
    void append(const char16_t (&word)[N])
    {
        m_text.append(word, qsizetype(N) - 1);
    }
    void append(const Figure &figure)
    {
        if (figure.mask)
            text::appendFormat(m_text, figure.value, QStringView(figure.mask));
    }
    void append(const QuarterLabel &label) { appendLabel(m_text, label); }
    void append(const ChangeText &change)
    {
        if (!change.change)
            return;
        if (change.change->isPercent())
            text::appendFormat(m_text, change.change->percent, u"-#.00");
        else
            append(change.change->marker());
    }
    void append(const ChangeLine &line)
    {
        const auto [start, size] = m_row.m_cells[size_t(line.column)];
        if (size == 0)
            return;
        append(QStringView(line.indent));
        append(Written{line.column});
        if (givesFigure(QStringView(m_text.constData() + (start - m_base), size)))
            append(u"%");
    }
    void append(Written cell)
    {
        // Copied by place: the buffer may move as it grows.
        const auto [start, size] = m_row.m_cells[size_t(cell.column)];
        const qsizetype to = m_text.size();
        m_text.resize(to + size);
        std::copy_n(m_text.constData() + (start - m_base), size, m_text.data() + to);
    }

    Row &m_row;
    const qsizetype m_base;
    text::TextBuffer m_text;
};

void Row::setCell(int column, QStringView text)
{
    CellWriter cell(*this);
    cell(column, text);
    cell.finish();
}

std::pair<QString, QString> quarterLabels(const QString &quarterEndDate)
{
    const auto quarter = quarterOf(quarterEndDate);
    if (!quarter)
        return {};
    const auto label = [&quarter](int yearsBack) {
        text::TextBuffer text;
        appendLabel(text, QuarterLabel{quarter, yearsBack});
        return QStringView(text.constData(), text.size()).toString();
    };
    return {label(0), label(1)};
}

Row reviewRow(const study::StudyLines &lines)
{
    study::LineViews views;
    for (const int n : kLinesRead)
        views[size_t(n)] = lines[n];
    return reviewRow(views);
}

Row reviewRow(const study::LineViews &lines)
{
    Row row;
    CellWriter cell(row);

    const double dividend = number(lines, line::CurrentDividend);
    const double price = number(lines, line::CurrentPrice);
    const double growth = number(lines, line::EstimatedEPSGrowth);
    const double pe = number(lines, line::ProjectedPERatio);

    // A dividend not given is none, not one of 0.
    if (!isEmptyLine(lines[line::CurrentDividend]))
        cell(Dividend, Figure{dividend, u"#.00"});

    const QStringView name = lines[line::StudyCompanyName];
    if (name.size() > LongestName)
        cell(Name, name.first(ShortenedName), u"...");
    else
        cell(Name, name);
    // Without a price the study has no up/down ratio to review, whatever line 133 kept, nor
    // without the high and low prices it rests on; nor a return without the high.
    const bool priced = worksheet::hasPrice(lines[line::CurrentPrice]);
    const worksheet::StoredZoning zoning =
        worksheet::storedZoning(lines[line::ProjectedHighPrice], lines[line::SelectedLowPrice],
                                lines[line::UpDownRatio], lines[line::ProjectedAnnualReturn]);
    row.nameEmphasised = isEmptyLine(zoning.upDown) || !priced;

    if (!isEmptyLine(lines[line::CurrentDividend]) && priced)
        cell(Yield, Figure{100 * dividend / price, u"-#.00"});

    // No growth estimate, no figure: the study claims no growth of 0.
    const bool estimated = !isEmptyLine(lines[line::EstimatedEPSGrowth]);
    if (estimated)
        cell(EstimatedEPS, Figure{100 * growth, u"-#.0"});

    // The latest quarter is the eighth of each quarterly block, a year earlier the fourth.
    const int latestEPS = line::QuarterEPS + 7;
    const int yearAgoEPS = line::QuarterEPS + 3;
    const int latestSales = line::QuarterSales + 7;
    const int yearAgoSales = line::QuarterSales + 3;
    const int latestPretax = line::QuarterPretaxProfit + 7;
    const int yearAgoPretax = line::QuarterPretaxProfit + 3;

    const auto quarter = quarterOf(lines[line::QuarterEndDate]);
    const auto changeOf = [&lines](ChangeRule rule, int now, int before) {
        return ChangeText{change(rule, number(lines, now), number(lines, before), !isEmptyLine(lines[now]),
                                 !isEmptyLine(lines[before]))};
    };
    cell(QuarterEPSChange, changeOf(worksheet::earningsChange, latestEPS, yearAgoEPS));
    // As stored, as far as a line shows it: a study can hold megabytes in any line.
    const auto shown = [](QStringView stored) { return stored.first(std::min(stored.size(), text::kShownInLine)); };
    cell(QuarterEPS, QuarterLabel{quarter, 0}, u"   ", shown(lines[latestEPS]), u"\n", QuarterLabel{quarter, 1}, u"   ",
         shown(lines[yearAgoEPS]), u"\n", ChangeLine{QuarterEPSChange, u"    "});

    // A quarter's line not filled shows no figure, and a margin needs its pretax profit and sales.
    const auto given = [&lines](int n, const char16_t *mask) {
        return isEmptyLine(lines[n]) ? Figure{0, nullptr} : Figure{number(lines, n), mask};
    };
    const auto margin = [&lines](int pretax, int sales) {
        const bool hasMargin = !isEmptyLine(lines[pretax]) && number(lines, sales) != 0;
        return std::pair{hasMargin ? Figure{percentOf(number(lines, pretax), number(lines, sales)), u"-#.0"}
                                   : Figure{0, nullptr},
                         QStringView(hasMargin ? u"%\n" : u"\n")};
    };

    cell(QuarterSalesChange, changeOf(worksheet::salesChange, latestSales, yearAgoSales));
    cell(QuarterSales, given(latestSales, u"#.0"), u"\n", given(yearAgoSales, u"#.0"), u"\n",
         ChangeLine{QuarterSalesChange, u""});

    cell(QuarterPretaxChange, changeOf(worksheet::earningsChange, latestPretax, yearAgoPretax));
    const auto [marginNow, endNow] = margin(latestPretax, latestSales);
    const auto [marginBefore, endBefore] = margin(yearAgoPretax, yearAgoSales);
    cell(QuarterPretax, given(latestPretax, u"#.0"), u"  ", marginNow, endNow, given(yearAgoPretax, u"#.0"), u"  ",
         marginBefore, endBefore, ChangeLine{QuarterPretaxChange, u""});

    const auto twelveMonths = [&lines](int first) {
        return worksheet::twelveMonthsEps({lines[first], lines[first + 1], lines[first + 2], lines[first + 3]});
    };
    const std::optional<double> twelveNow = twelveMonths(line::QuarterEPS + 4);
    const std::optional<double> twelveBefore = twelveMonths(line::QuarterEPS);
    cell(TwelveMonthEPSChange,
         ChangeText{change(worksheet::earningsChange, twelveNow.value_or(0), twelveBefore.value_or(0),
                           twelveNow.has_value(), twelveBefore.has_value())});
    cell(TwelveMonthEPS, u" ", twelveNow ? Figure{*twelveNow, u"#.00"} : Figure{0, nullptr}, u"\n ",
         twelveBefore ? Figure{*twelveBefore, u"#.00"} : Figure{0, nullptr}, u"\n",
         ChangeLine{TwelveMonthEPSChange, u"  "});

    // The P/E and what rests on it are ratios to the price: none without one, nor without a P/E
    // stored (no next year's EPS). A P/E without meaning is shown as such, and what rests on it
    // as none.
    const bool meaningless = text::sameWord(lines[line::ProjectedPERatio].trimmed(), worksheet::kNmf);
    const bool hasPE = priced && !isEmptyLine(lines[line::ProjectedPERatio]) && !meaningless;
    if (priced) {
        if (hasPE)
            cell(CurrentPE, u" ", Figure{pe, u"#.0"});
        else if (meaningless)
            cell(CurrentPE, u" ", worksheet::kNmf);
        cell(Price, u" ", Figure{price, u"#.00"});
        if (const double average = number(lines, line::AveragePERatio); hasPE && average != 0)
            cell(RelativeValue, Figure{100 * pe / average, u"#.0"});
    }

    // An average P/E not given is shown as none, and the mean of the two needs both.
    const double high = number(lines, line::AverageHighPE);
    const double low = number(lines, line::AverageLowPE);
    const bool hasHigh = !isEmptyLine(lines[line::AverageHighPE]);
    const bool hasLow = !isEmptyLine(lines[line::AverageLowPE]);
    cell(FiveYearPE, u"High: ", Figure{high, hasHigh ? u"#.0" : nullptr}, u"\n Ave: ",
         Figure{(low + high) / 2, hasHigh && hasLow ? u"#.0" : nullptr}, u"\n Low: ",
         Figure{low, hasLow ? u"#.0" : nullptr});

    if (estimated)
        cell(EPSRate, u" ", Figure{100 * growth, u"#.0"}, u"%");
    // From a loss or shrinking earnings it has no meaning, as the comparison's PEG.
    if (hasPE && growth != 0) {
        if (pe < 0 || growth < 0)
            cell(PEOfGrowth, u"  ", worksheet::kNmf);
        else
            cell(PEOfGrowth, u"  ", Figure{pe / growth, u"#.0"});
    }
    // A ratio without downside keeps its mark: it is no ratio of 99.9.
    if (!row.nameEmphasised) {
        if (text::sameWord(zoning.upDown.trimmed(), worksheet::kNoDownside))
            cell(UpDown, u"  ", worksheet::kNoDownside);
        else
            cell(UpDown, u"  ", Figure{text::toNumber(zoning.upDown), u"-#.00"});
    }
    // A return kept from an earlier price is none of this study's; one without meaning is shown
    // as such.
    if (priced && !isEmptyLine(zoning.annualReturn)) {
        if (text::sameWord(zoning.annualReturn.trimmed(), worksheet::kNmf))
            cell(Return, u"  ", worksheet::kNmf);
        else
            cell(Return, u"  ", Figure{text::toNumber(zoning.annualReturn), u"#.0"});
    }
    // A low price never chosen, or a study that projects no high price, has none to show, nor one
    // at or below 0.
    if (zoning.low)
        cell(LowPrice, u" ", Figure{*zoning.low, u"#.0"});
    if (zoning.high)
        cell(HighPrice, u" ", Figure{*zoning.high, u"#.0"});
    cell.finish();
    return row;
}

bool isComplete(const Row &row)
{
    return !row.cell(UpDown).isEmpty();
}

Mark cellMark(const Row &row, int column)
{
    if (!isComplete(row))
        return Mark::Incomplete;
    bool outside = false;
    switch (column) {
    case QuarterEPS:
    case QuarterSales:
    case QuarterPretax:
    case TwelveMonthEPS:
        // Growing more slowly than the estimated EPS growth; without an estimate, or without a
        // change, no guideline.
        outside = !row.cell(EPSRate).isEmpty() && givesFigure(row.cell(valueColumn(column))) &&
                  cellNumber(row, valueColumn(column)) < cellNumber(row, EPSRate);
        break;
    case RelativeValue: {
        // One below zero rests on a loss: it says nothing of the price.
        const double value = cellNumber(row, RelativeValue);
        outside = worksheet::ratesAsRatio(row.cell(RelativeValue)) && (value < 80 || value > 120);
        break;
    }
    case Return:
        // A loss is a return too; none, or one without meaning, is not.
        outside = givesFigure(row.cell(Return)) && cellNumber(row, Return) < 15;
        break;
    default:
        break;
    }
    return outside ? Mark::Outside : Mark::Normal;
}

bool sorts(int column)
{
    switch (column) {
    case Dividend:
    case EstimatedEPS:
    case FiveYearPE:
        return false;
    default:
        return column >= 0 && column < LowPrice;
    }
}

bool rowLess(const Row &a, const Row &b, int column, bool descending)
{
    if (column == Name) {
        const int order = a.cell(Name).compare(b.cell(Name), Qt::CaseInsensitive);
        return descending ? order > 0 : order < 0;
    }
    const int from = valueColumn(column);
    // A cell without a figure is no 0: it goes after every figure, whichever the direction.
    const bool aGives = givesFigure(a.cell(from));
    if (aGives != givesFigure(b.cell(from)))
        return aGives;
    if (!aGives)
        return false;
    return descending ? cellNumber(b, from) < cellNumber(a, from) : cellNumber(a, from) < cellNumber(b, from);
}

void sortRows(QVector<Row> &rows, int column, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [column, descending](const Row &a, const Row &b) { return rowLess(a, b, column, descending); });
}

int pageCount(int studies)
{
    return std::max(1, (studies + StudiesPerPage - 1) / StudiesPerPage);
}

QString printedName(QStringView nameCell)
{
    return (nameCell.size() > LongestName ? nameCell.first(PrintedNameOfShortened) : nameCell).toString();
}

int rowHeight(int windowHeight)
{
    if (windowHeight > 900)
        return 47;
    if (windowHeight > 750)
        return 42;
    return 39;
}

} // namespace review
