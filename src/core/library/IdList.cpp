/*
 * Edits comma-separated lists of IDs held as text. Both additions first ask holds() and return the
 * list unchanged when the ID is there, so adding twice makes no duplicate; an empty list splits
 * into one empty item, which equals no number.
 */
#include "library/IdList.h"

#include <QStringList>

namespace idlist {

bool holds(const QString &list, qint64 id)
{
    const QString item = QString::number(id);
    const QStringList items = list.split(u',');
    return items.contains(item);
}

QString addToPortfolio(const QString &list, qint64 id)
{
    if (holds(list, id))
        return list;
    const QString item = QString::number(id);
    if (list.isEmpty() || list.endsWith(u','))
        return list + item;
    return list + u',' + item;
}

QString addToInvestments(const QString &list, qint64 id)
{
    if (holds(list, id))
        return list;
    const QString item = QString::number(id);
    return list.isEmpty() ? item : list + u',' + item;
}

QString remove(const QString &list, qint64 id)
{
    const QString item = QString::number(id);
    const QStringList items = list.split(u',');
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool last = i == items.size() - 1;
        if (items[i] == item)
            continue;
        result += items[i];
        if (!last)
            result += u',';
    }
    // The longer run goes first: replace() does not look again at what it has put in, so ",,,"
    // would come out of the second line as ",,".
    result.replace(QStringLiteral(",,,"), QStringLiteral(","));
    result.replace(QStringLiteral(",,"), QStringLiteral(","));
    return result;
}

} // namespace idlist
