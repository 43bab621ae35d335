/*
 * Cuts text out of pages by plain searching and turns month names and numbers into text for the
 * page readers. The functions keep no state and return copies, so a result outlives the page view
 * it came from. Absence is told by nullopt in the cutting helpers and by an empty string in the
 * row and month helpers.
 */
#include "services/PageText.h"

#include "text/NameList.h"

namespace pagetext {

namespace {

constexpr const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char *kDays[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};

} // namespace

std::optional<QString> windowAfter(QStringView page, QStringView marker, qsizetype offset, qsizetype length)
{
    const qsizetype at = page.indexOf(marker, 0, Qt::CaseInsensitive);
    // A start exactly at the page's end is allowed and gives an empty string, not nullopt.
    if (at < 0 || at + offset > page.size())
        return std::nullopt;
    return page.mid(at + offset, length).toString();
}

std::optional<QString> upTo(QStringView text, QStringView end)
{
    const qsizetype at = text.indexOf(end, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return text.left(at).toString();
}

// With spanCells false, "<td>1,234</td><td>5</td></tr>" becomes "1234*5*". Tags are matched before
// blanks go, so "<td> <span>" is not taken as a cell opening.
QString statementRow(QStringView row, bool spanCells)
{
    QString cells = upTo(row, u"</tr>").value_or(QString());
    cells.remove(spanCells ? QLatin1String("<td><span>") : QLatin1String("<td>"), Qt::CaseInsensitive);
    cells.remove(u',');
    cells.replace(spanCells ? QLatin1String("</span></td>") : QLatin1String("</td>"), QLatin1String("*"),
                  Qt::CaseInsensitive);
    cells.remove(u' ');
    cells.remove(u'\t');
    cells.remove(u'\n');
    return cells;
}

QString monthNumber(QStringView name)
{
    for (int i = 0; i < 12; ++i) {
        if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            return QString::number(i + 1);
    }
    return {};
}

QString monthDays(qint64 month)
{
    if (month < 1 || month > 12)
        return {};
    return QLatin1String(kDays[month - 1]);
}

QString refusedFigures(const QString &page, const QStringList &refused, const QString &held)
{
    // One arg() call fills the three places in a single pass, so a "%1" inside a figure's name is
    // left alone.
    return QStringLiteral("These figures of %1 are not numbers, so they were not taken and %2: %3.")
        .arg(page, held, text::cappedList(refused));
}

} // namespace pagetext
