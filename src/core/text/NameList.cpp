#include "text/NameList.h"

#include <QLocale>

namespace text {

QString cappedList(const QStringList &names, int listed)
{
    if (names.size() <= listed)
        return names.join(QStringLiteral(", "));
    const QString more = QLocale(QLocale::English, QLocale::UnitedStates).toString(names.size() - listed);
    return names.first(listed).join(QStringLiteral(", ")) + QStringLiteral(" \u2026 and %1 more").arg(more);
}

} // namespace text
