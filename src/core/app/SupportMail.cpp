/*
 * Builds the mailto URL for a support message, its subject and body carried as query items; the
 * overload without an argument picks the system's name and passes it to the other.
 */
#include "app/SupportMail.h"

#include "app/Version.h"

#include <QSysInfo>
#include <QUrlQuery>

namespace support {

QUrl mailUrl(const QString &system)
{
    const QString version = QStringLiteral("%1.%2.%3").arg(version::major).arg(version::minor).arg(version::patch);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QLatin1String(kAddress));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QStringLiteral("[MRV]Help with MRV ") + version + QStringLiteral(" for ") + system);
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("Describe your problem here."));
    url.setQuery(query);
    return url;
}

QUrl mailUrl()
{
    // macOS is named "Macintosh" in the subject; every other system goes by Qt's readable product
    // name.
    return mailUrl(QSysInfo::productType() == QLatin1String("macos") ? QStringLiteral("Macintosh")
                                                                     : QSysInfo::prettyProductName());
}

} // namespace support
