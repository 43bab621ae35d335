/*
 * Turns the texts of list cells into sort keys, tints and derived amounts. Texts are parsed into
 * numbers or date fields first, and each comparison shares its parser with the matching numeric
 * sort key, so sorting by either gives the same order. Holding amounts go from text to number, to
 * formatted text and back, because later figures are worked out from the shown ones. Nothing is
 * kept between calls.
 */
#include "library/ListFigures.h"

#include "text/NumberText.h"

#include <array>

namespace library {

namespace {

// Puts the year first, so that the array's own comparison is date order: "3/5/2021" gives {2021,
// 3, 5}. A field the text lacks counts as 0.
std::array<qint64, 3> dateFields(const QString &date)
{
    const QStringList fields = date.split(u'/');
    auto field = [&](int i) { return i < fields.size() ? text::toInteger(fields[i]) : 0; };
    return {field(2), field(0), field(1)};
}

double cellNumber(const QString &cell)
{
    return text::toNumberWithoutCommas(cell);
}

// A cell that starts with a number; an empty cell, a marker ("NMF") or other text is none.
bool isFigure(const QString &cell)
{
    // One sign and then one point are skipped, in that order, so "-.5" is a figure and ".-5" is
    // not. Only the next character is tested, which lets "99.9+" through.
    QStringView t = QStringView(cell).trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t = t.mid(1);
    if (t.startsWith(u'.'))
        t = t.mid(1);
    return !t.isEmpty() && t.front().isDigit();
}

} // namespace

bool numberLess(const QString &a, const QString &b)
{
    return cellNumber(a) < cellNumber(b);
}

double numberSortKey(const QString &cell)
{
    return cellNumber(cell);
}

bool dateLess(const QString &a, const QString &b)
{
    return dateFields(a) < dateFields(b);
}

std::array<qint64, 3> dateSortKey(const QString &date)
{
    return dateFields(date);
}

TextSortKey textSortKey(QStringView text)
{
    TextSortKey key;
    key.plain = true;
    key.whole = text.size() <= 8;
    key.made = true;
    // Always eight turns: a shorter text is filled with zero bytes at the end, which puts "ab"
    // before "abc".
    for (qsizetype i = 0; i < 8; ++i) {
        char16_t c = i < text.size() ? text[i].unicode() : 0;
        // Zero is allowed only as filling past the end. A NUL inside the text would look the same
        // in the pack, so it clears `plain`, as does a character whose high bits the pack drops.
        if (c >= 0x80 || c == 0)
            key.plain = key.plain && c == 0 && i >= text.size();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        key.packed = key.packed << 8 | (c & 0xFF);
    }
    return key;
}

QString dateKey(const QString &date)
{
    // Fields are joined as typed, without leading zeros, so as plain text "2021-10-5" comes before
    // "2021-3-5". A missing field leaves its place empty.
    const QStringList fields = date.split(u'/');
    auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
    return field(2) + u'-' + field(0) + u'-' + field(1);
}

Tint studyDateTint(const QString &date, const QDate &today)
{
    const auto [year, month, day] = dateFields(date);
    const QDate studied{int(year), int(month), int(day)};
    // Calendar days, so a change of clock time between the two dates moves no study across the line.
    return !studied.isValid() || studied.daysTo(today) > 120 ? Tint::Red : Tint::Black;
}

// A cell without a figure (empty, "NMF") is no value, low or high: it takes no colour.
Tint upDownTint(const QString &cell)
{
    if (!isFigure(cell))
        return Tint::Default;
    const double v = text::toNumber(cell);
    // 0.5 is still red and 2 is already green; blue lies strictly between them.
    return v <= 0.5 ? Tint::Red : v < 2 ? Tint::Blue : Tint::Green;
}

Tint growthTint(const QString &cell)
{
    if (!isFigure(cell))
        return Tint::Default;
    const double v = text::toNumber(cell);
    // From 10 up to but not including 15 the cell keeps the default colour.
    return v >= 15 ? Tint::Green : v < 10 ? Tint::Red : Tint::Default;
}

Tint gainTint(const QString &gain, const QString &percentGain)
{
    return cellNumber(gain) < 0 || cellNumber(percentGain) < 0 ? Tint::Red : Tint::Black;
}

double marketValue(const HoldingCells &cells)
{
    return cellNumber(cells.shares) * cellNumber(cells.price);
}

HoldingFigures holdingFigures(const HoldingCells &cells, double portfolioValue)
{
    HoldingFigures figures;
    const double shares = cellNumber(cells.shares);
    // Later figures rest on the amounts as shown, so they add up on screen.
    figures.totalCost = cells.totalCost.trimmed().isEmpty()
                            ? text::format(shares * cellNumber(cells.unitCost), u"-,#.00")
                            : cells.totalCost;
    // Read back from the text, so a given cost and a computed one are treated alike: 3 shares at
    // 33.333 count as 100.00, not 99.999.
    const double totalCost = cellNumber(figures.totalCost);
    const double value = marketValue(cells);
    figures.value = text::format(value, u"-,#.00");
    figures.gain = text::format(cellNumber(figures.value) - totalCost, u"-,#.00");
    if (totalCost != 0)
        figures.percentGain = text::format(cellNumber(figures.gain) / totalCost * 100, u"-#.00");
    // Takes the unrounded value, unlike the gain, and stays empty rather than divide by zero.
    if (portfolioValue != 0)
        figures.portfolioPct = text::format(value / portfolioValue * 100, u"-#.00");
    return figures;
}

QString portfolioTotalText(double portfolioValue)
{
    return portfolioValue == 0 ? QString() : QStringLiteral("Total: $") + text::format(portfolioValue, u"-#,.00");
}

bool readHoldingAmount(const QString &typed, double *value)
{
    // Stored as typed, so taken only where every later figure reads it as this one does: plain
    // number text, which "1e5" or "$5" is not.
    const QString stored = storedAmount(typed);
    // Separators are already gone here, so "1,200" is checked as "1200". On refusal `*value` is
    // left untouched.
    if (text::typedNumberText(stored, u'.') != stored)
        return false;
    const double read = text::toNumber(stored);
    if (read < 0)
        return false;
    *value = read;
    return true;
}

QString storedAmount(const QString &typed)
{
    // Commas go before the trim, so a blank beside an outer comma is removed too; blanks inside
    // the text stay.
    QString plain = typed;
    plain.remove(u',');
    return plain.trimmed();
}

QString portfolioAverages(const QVector<QStringList> &figureColumns)
{
    static const struct {
        const char *label;
        const char *unit;
    } columns[] = {{"AVG: Up/Down:", ""}, {"   Rtn:", "%"}, {"   EPS:", "%"}, {"   ACE:", "%"}, {"   Yield:", "%"}};
    QString out;
    for (int column = 0; column < 5; ++column) {
        double sum = 0;
        int count = 0;
        // A column missing from the input reads as an empty list, so its label still appears,
        // without a number. Skipped cells do not count in the divisor: "10", "NMF" and "20"
        // average 15.
        for (const QString &cell : figureColumns.value(column)) {
            if (!isFigure(cell))
                continue;
            sum += text::toNumber(cell);
            ++count;
        }
        out += QLatin1String(columns[column].label);
        if (count > 0)
            out += text::format(sum / count, u"-#.0") + QLatin1String(columns[column].unit);
    }
    return out;
}

} // namespace library
