/*
 * Joins names into message text, converting only those it lists.
 */
#include "text/NameList.h"

#include "text/ShownText.h"

#include <QLocale>

#include <algorithm>

namespace text {

QString cappedList(const QStringList &names, int listed)
{
    QStringList shown;
    // first() must not be asked for more names than exist.
    for (const QString &name : names.first(std::min<qsizetype>(names.size(), listed)))
        shown.append(shownInLine(name));
    if (names.size() <= listed)
        return shown.join(QStringLiteral(", "));
    // The fixed locale keeps comma grouping whatever the user's: 1234 left over gives "1,234".
    const QString more = QLocale(QLocale::English, QLocale::UnitedStates).toString(names.size() - listed);
    return shown.join(QStringLiteral(", ")) + QStringLiteral(" \u2026 and %1 more").arg(more);
}

} // namespace text
