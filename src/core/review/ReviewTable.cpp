#include "review/ReviewTable.h"

#include "text/NumberText.h"

#include <algorithm>

namespace review {

namespace {

namespace line = study::line;

constexpr int LongestName = 25;
constexpr int ShortenedName = 23;
constexpr int PrintedNameOfShortened = 22;

double number(const study::StudyLines &lines, int n)
{
    return text::toNumber(lines[n]);
}

bool isEmptyLine(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The change from `before` to `now` in percent; 0 without a base.
double change(double now, double before)
{
    return before != 0 ? (now - before) / before * 100 : 0;
}

double percentOf(double part, double whole)
{
    return whole != 0 ? 100 * part / whole : 0;
}

QString f(double value, const char16_t *mask)
{
    return text::format(value, QStringView(mask));
}

QString lines3(const QString &first, const QString &second, const QString &third)
{
    return first + u'\n' + second + u'\n' + third;
}

double cellNumber(const Row &row, int column)
{
    return text::toNumber(row.cells[column]);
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

std::pair<QString, QString> quarterLabels(const QString &quarterEndDate)
{
    const QStringList fields = quarterEndDate.trimmed().split(u'/');
    if (fields.size() != 3)
        return {};
    const qint64 month = text::toInteger(fields[0]);
    if (month < 1 || month > 12 || fields[2].trimmed().isEmpty())
        return {};
    // A two-digit year gives the same labels as its four-digit form.
    const qint64 year = 2000 + text::toWholeNumber(fields[2]);
    const auto label = [month](qint64 y) { return QString::number(month) + u'/' + QString::number(y).right(2); };
    return {label(year), label(year - 1)};
}

Row reviewRow(const study::StudyLines &lines)
{
    Row row;
    auto &c = row.cells;

    const double dividend = number(lines, line::CurrentDividend);
    const double price = number(lines, line::CurrentPrice);
    const double growth = number(lines, line::EstimatedEPSGrowth);
    const double pe = number(lines, line::ProjectedPERatio);

    c[Dividend] = f(dividend, u"#.00");

    const QString name = lines[line::StudyCompanyName];
    c[Name] = name.size() > LongestName ? name.left(ShortenedName) + QStringLiteral("...") : name;
    row.nameEmphasised = isEmptyLine(lines[line::UpDownRatio]);

    if (!isEmptyLine(lines[line::CurrentDividend]) && price != 0)
        c[Yield] = f(100 * dividend / price, u"-#.00");

    c[EstimatedEPS] = f(100 * growth, u"-#.0");

    // The latest quarter is the eighth of each quarterly block, a year earlier the fourth.
    const int latestEPS = line::QuarterEPS + 7;
    const int yearAgoEPS = line::QuarterEPS + 3;
    const int latestSales = line::QuarterSales + 7;
    const int yearAgoSales = line::QuarterSales + 3;
    const int latestPretax = line::QuarterPretaxProfit + 7;
    const int yearAgoPretax = line::QuarterPretaxProfit + 3;

    const auto [latestLabel, yearAgoLabel] = quarterLabels(lines[line::QuarterEndDate]);
    const double epsChange = change(number(lines, latestEPS), number(lines, yearAgoEPS));
    c[QuarterEPS] = lines3(latestLabel + QStringLiteral("   ") + lines[latestEPS],
                           yearAgoLabel + QStringLiteral("   ") + lines[yearAgoEPS],
                           QStringLiteral("    ") + f(epsChange, u"-#.00") + u'%');
    c[QuarterEPSChange] = f(epsChange, u"-#.00");

    const double salesNow = number(lines, latestSales);
    const double salesBefore = number(lines, yearAgoSales);
    const double salesChange = change(salesNow, salesBefore);
    c[QuarterSales] = lines3(f(salesNow, u"#.0"), f(salesBefore, u"#.0"), f(salesChange, u"-#.00") + u'%');
    c[QuarterSalesChange] = f(salesChange, u"-#.00");

    const double pretaxNow = number(lines, latestPretax);
    const double pretaxBefore = number(lines, yearAgoPretax);
    const double pretaxChange = change(pretaxNow, pretaxBefore);
    c[QuarterPretax] =
        lines3(f(pretaxNow, u"#.0") + QStringLiteral("  ") + f(percentOf(pretaxNow, salesNow), u"-#.0") + u'%',
               f(pretaxBefore, u"#.0") + QStringLiteral("  ") + f(percentOf(pretaxBefore, salesBefore), u"-#.0") + u'%',
               f(pretaxChange, u"-#.00") + u'%');
    c[QuarterPretaxChange] = f(pretaxChange, u"-#.00");

    double twelveNow = 0;
    double twelveBefore = 0;
    for (int k = 0; k < 4; ++k) {
        twelveBefore += number(lines, line::QuarterEPS + k);
        twelveNow += number(lines, line::QuarterEPS + 4 + k);
    }
    const double twelveChange = twelveBefore != 0 ? 100 * (twelveNow - twelveBefore) / twelveBefore : 0;
    c[TwelveMonthEPS] = lines3(u' ' + f(twelveNow, u"#.00"), u' ' + f(twelveBefore, u"#.00"),
                               QStringLiteral("  ") + f(twelveChange, u"-#.00") + u'%');
    c[TwelveMonthEPSChange] = f(twelveChange, u"-#.00");

    c[CurrentPE] = u' ' + f(pe, u"#.0");
    c[Price] = u' ' + f(price, u"#.00");

    if (const double average = number(lines, line::AveragePERatio); average != 0)
        c[RelativeValue] = f(100 * pe / average, u"#.0");

    const double high = number(lines, line::AverageHighPE);
    const double low = number(lines, line::AverageLowPE);
    c[FiveYearPE] =
        lines3(QStringLiteral("High: ") + f(high, u"#.0"), QStringLiteral(" Ave: ") + f((low + high) / 2, u"#.0"),
               QStringLiteral(" Low: ") + f(low, u"#.0"));

    c[EPSRate] = u' ' + f(100 * growth, u"#.0") + u'%';
    if (growth != 0)
        c[PEOfGrowth] = QStringLiteral("  ") + f(pe / growth, u"#.0");
    if (!row.nameEmphasised)
        c[UpDown] = QStringLiteral("  ") + f(number(lines, line::UpDownRatio), u"-#.00");
    if (!isEmptyLine(lines[line::ProjectedAnnualReturn]))
        c[Return] = QStringLiteral("  ") + f(number(lines, line::ProjectedAnnualReturn), u"#.0");
    c[LowPrice] = u' ' + f(number(lines, line::SelectedLowPrice), u"#.0");
    c[HighPrice] = u' ' + f(number(lines, line::ProjectedHighPrice), u"#.0");
    return row;
}

bool isComplete(const Row &row)
{
    return !row.cells[UpDown].isEmpty();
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
        // Growing more slowly than the estimated EPS growth.
        outside = cellNumber(row, valueColumn(column)) < cellNumber(row, EPSRate);
        break;
    case RelativeValue: {
        const double value = cellNumber(row, RelativeValue);
        outside = value < 80 || value > 120;
        break;
    }
    case Return:
        outside = cellNumber(row, Return) < 15;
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

bool rowLess(const Row &a, const Row &b, int column)
{
    if (column == Name)
        return QString::compare(a.cells[Name], b.cells[Name], Qt::CaseInsensitive) < 0;
    const int from = valueColumn(column);
    return cellNumber(a, from) < cellNumber(b, from);
}

void sortRows(QVector<Row> &rows, int column, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [column, descending](const Row &a, const Row &b) {
        return descending ? rowLess(b, a, column) : rowLess(a, b, column);
    });
}

int pageCount(int studies)
{
    return std::max(1, (studies + StudiesPerPage - 1) / StudiesPerPage);
}

QString printedName(const QString &nameCell)
{
    return nameCell.size() > LongestName ? nameCell.left(PrintedNameOfShortened) : nameCell;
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
