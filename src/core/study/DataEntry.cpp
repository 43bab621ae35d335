/*
 * Converts between the text of the study window's fields and cells and the text of the study
 * lines, for the most part by reading a number and formatting it again. The functions keep no
 * state and store nothing: a caller passes the text in and gets a new value back. An empty
 * optional means that no value, row or cell follows from the input, and what becomes of the old
 * one is left to the caller.
 */
#include "study/DataEntry.h"

#include "text/NumberText.h"

using text::format;
using text::sameWord;
using text::toNumber;

namespace study {

namespace {

constexpr QChar kEnter(3);
constexpr QChar kTab(9);
constexpr QChar kReturn(13);

// With fewer than three fields the result is empty, so a field holding just "06" gives an empty
// last fiscal year.
QString thirdField(const QList<QStringView> &fields)
{
    return fields.size() > 2 ? fields[2].toString() : QString();
}

} // namespace

bool isEntered(QStringView text)
{
    return !text.isEmpty() && text != u" ";
}

QString priceShown(QStringView line)
{
    return format(toNumber(line), u"#.00");
}

QString fieldAmountShown(QStringView line)
{
    // The blank test comes first: once converted, a missing figure could not be told from a 0.
    return line.trimmed().isEmpty() ? QString() : priceShown(line);
}

QString tidiedPrice(QStringView text)
{
    QString plain = text.toString();
    plain.remove(u',');
    return priceShown(plain);
}

QString dateShown(QDate date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

FiscalYearLines fiscalYearOnLeaving(QStringView field)
{
    // Splits at "/" alone: "06-30-2025" is a single field here and leaves the year empty.
    return {field.toString(), thirdField(field.split(u'/'))};
}

FiscalYearLines fiscalYearOnReturn(QStringView field)
{
    QString slashed = field.toString();
    slashed.replace(u'-', u'/');
    // The fields are views into slashed, which must live until they are copied below. "06-30-2025"
    // gives "06" and "2025".
    const QList<QStringView> fields = QStringView(slashed).split(u'/');
    return {fields[0].toString(), thirdField(fields)};
}

QString institutionalSharesLine(QStringView field)
{
    return format(text::toNumberWithoutCommas(field) * 1000, u"0.000");
}

int exchangeRowOnOpen(QStringView code)
{
    // Row 2 has no code of its own: the loop skips it and the fallback returns it.
    static const QStringView codes[] = {u"NYSE", u"ASE", {}, u"TSX", u"Other"};
    for (int row = 0; row < 5; ++row) {
        if (!codes[row].isEmpty() && sameWord(code, codes[row]))
            return row;
    }
    return 2;
}

std::optional<int> dataSourceRowOnOpen(QStringView code)
{
    static const std::pair<QStringView, int> codes[] = {
        {u"V", 0}, {u"BI", 1}, {u"StkCntrl", 2}, {u"M", 3}, {u"Vexo", 4}, {u"Other", 5}, {u"Free", 5},
    };
    for (const auto &[name, row] : codes) {
        if (sameWord(code, name))
            return row;
    }
    return std::nullopt;
}

QString lastEpsYearIndex(const AnnualCells &cells)
{
    constexpr int epsColumn = 3;
    constexpr int salesColumn = 6;
    int rows = 0;
    // Counts filled rows wherever they stand: rows 0, 1 and 3 filled give "2", and no filled row
    // gives "-1".
    for (const auto &row : cells)
        rows += !row[epsColumn].isEmpty() && !row[salesColumn].isEmpty() ? 1 : 0;
    return QString::number(rows - 1);
}

std::optional<QString> quarterlyCellShown(int column, QStringView typed)
{
    const auto value = text::typedNumber(typed);
    if (!value)
        return std::nullopt;
    return format(*value, column == 3 ? u"-#.000" : u"-#.00");
}

std::optional<QString> annualCellShown(int column, QStringView typed)
{
    if (column == 0)
        return typed.toString();
    const auto value = text::typedNumber(typed);
    if (!value)
        return std::nullopt;
    return format(*value, u"-#.000");
}

std::optional<QString> annualYearShown(bool lastRow, QStringView typed)
{
    if (sameWord(typed, u"NA"))
        return typed.toString();
    if (!lastRow || typed.size() != 4)
        return std::nullopt;
    for (const QChar c : typed) {
        // Compares with the plain digits, as QChar::isDigit would let the digits of other scripts
        // through too.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Together with the length test this keeps a typed year within 1000 to 9999.
    if (typed.front() == u'0')
        return std::nullopt;
    return typed.toString();
}

QString fiscalYearEndInYear(QStringView fiscalYearEnd, QStringView year)
{
    const QStringView date = beforeLineBreak(fiscalYearEnd);
    const QList<QStringView> fields = date.split(u'/');
    // A month alone has no year to replace and comes back unchanged; "06/30/2024" with the year
    // 2025 gives "06/30/2025".
    if (fields.size() < 3)
        return fiscalYearEnd.toString();
    return fields[0].toString() + u'/' + fields[1].toString() + u'/' + year.toString();
}

std::optional<GridCell> nextCell(const GridWalk &grid, GridCell from, QStringView key)
{
    if (key.size() != 1)
        return std::nullopt;
    const QChar k = key[0];
    // Tab past the last cell and Shift+Tab before the first leave the grid: nothing to walk to.
    if (k == kTab) {
        if (from.column < grid.lastColumn)
            return GridCell{from.row, from.column + 1};
        if (from.row + 1 < grid.rows)
            return GridCell{from.row + 1, grid.firstColumn};
        return std::nullopt;
    }
    if (k == kBackTabKey) {
        if (from.column > grid.firstColumn)
            return GridCell{from.row, from.column - 1};
        if (from.row > 0)
            return GridCell{from.row - 1, grid.lastColumn};
        return std::nullopt;
    }
    if (k == kReturn || k == kEnter) {
        if (from.row < grid.rows - 1)
            return GridCell{from.row + 1, from.column};
        // In a grid of columns 1 to 3, the bottom of column 2 leads to the top of column 3, and
        // the bottom of column 3 to the top of column 1.
        return GridCell{0, from.column < grid.lastColumn ? from.column + 1 : grid.firstColumn};
    }
    return std::nullopt;
}

} // namespace study
