#include "resources/ProjectPictures.h"

#include <QFile>
#include <QHash>

// Resources compiled into a static library need an explicit start; outside any namespace.
static void initToolbarResources()
{
    Q_INIT_RESOURCE(toolbar);
}

QIcon projectIcon(const QString &name)
{
    static QHash<QString, QIcon> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.cend())
        return *it;
    static const bool ready = (initToolbarResources(), true);
    Q_UNUSED(ready);
    const QString path = QStringLiteral(":/toolbar/") + name + QStringLiteral(".png");
    // QIcon picks up NAME@2x.png beside it for high-density screens.
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    loaded.insert(name, icon);
    return icon;
}
