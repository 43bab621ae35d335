/*
 * Turns a list's width text and a page resolution into whole drawing units. columnWidths parses
 * each entry with entryOf, settles the fixed, percentage and hidden columns first, and then
 * divides what remains among the share columns. Fractions are cut rather than rounded, so columns
 * may fall slightly short of the page width but do not creep past it through rounding.
 */
#include "printing/ListGeometry.h"

#include "text/NumberText.h"

#include <QStringList>

namespace listprint {

namespace {

struct Entry {
    enum Kind { Share, Percent, Hidden, Absolute } kind;
    int number;
};

Entry entryOf(const QString &entry)
{
    // The order of the tests decides mixed entries: a star wins over a percent sign. A share count
    // below 1 is raised to 1.
    if (entry.contains(u'*') || entry.trimmed().isEmpty()) {
        QString count = entry;
        count.remove(u'*');
        return {Entry::Share, std::max(1, int(text::toNumber(count.trimmed())))};
    }
    if (entry.contains(u'%')) {
        QString percent = entry;
        percent.remove(u'%');
        return {Entry::Percent, int(text::toNumber(percent.trimmed()))};
    }
    if (entry.trimmed() == u"0")
        return {Entry::Hidden, 0};
    // The 4 is added before the cut, so "50" becomes 54 points.
    return {Entry::Absolute, int(text::toNumber(entry) + 4)};
}

} // namespace

int pixelScale(int dpi, int points)
{
    return int(dpi / 72.0 * points);
}

int textScale(int dpi, int size)
{
    return int(dpi * (size / 120.0));
}

int pageWidth(int available, const QString &widthText)
{
    const QString t = widthText.trimmed();
    if (t.endsWith(u'%')) {
        // The percentage is cut to a whole number first: "50%" of 1000 available gives 50 * 998 /
        // 100 = 499.
        const int percent = int(text::toNumber(t.chopped(1)));
        return int(double(percent * (available - 2)) / 100);
    }
    bool number = false;
    const double value = t.toDouble(&number);
    return number ? int(value) : available - 2;
}

// At 72 dpi, a page width of 500 and "50,20%,1*,2*" leave gaps of 12; the fixed columns take 54
// and 97, the unit is 337 / 3 = 112, and the shares get 112 and 224.
QVector<int> columnWidths(int dpi, int pageWidth, const QString &widthText, int columns)
{
    QVector<Entry> entries;
    for (const QString &entry : widthText.split(u','))
        entries.append(entryOf(entry));
    // A list that names fewer columns than it has: the others share what is left.
    while (entries.size() < columns)
        entries.append({Entry::Share, 1});

    const int gap = pixelScale(dpi, 4 * (int(entries.size()) - 1));
    QVector<int> widths;
    int fixed = 0;
    int shares = 0;
    for (const Entry &e : entries) {
        // Stays -1 for a share column until the second loop fills it in.
        int width = -1;
        switch (e.kind) {
        case Entry::Share:
            shares += e.number;
            break;
        case Entry::Percent:
            width = int(e.number / 100.0 * (pageWidth - gap));
            break;
        case Entry::Hidden:
            width = 0;
            break;
        case Entry::Absolute:
            width = pixelScale(dpi, e.number);
            break;
        }
        if (width >= 0)
            fixed += width;
        widths.append(width);
    }
    // Goes negative when the fixed columns overrun the page, which marks the share columns as not
    // printed.
    const int unit = shares > 0 ? int(double(pageWidth - fixed - gap) / shares) : 0;
    for (int i = 0; i < widths.size(); ++i) {
        if (entries[i].kind == Entry::Share)
            widths[i] = entries[i].number * unit;
    }
    return widths;
}

QString truncated(const QString &text, int width, const std::function<double(const QString &)> &measure)
{
    if (measure(text) <= width - 1)
        return text;
    // The whole text is already known not to fit, so the search starts one character shorter.
    QString start = text.chopped(text.isEmpty() ? 0 : 1);
    const QString ellipsis = QStringLiteral("...");
    while (!start.isEmpty() && measure(start + ellipsis) >= width + 6)
        start.chop(1);
    return start + ellipsis;
}

} // namespace listprint
