/*
 * Loads named pictures from the compiled-in resources and keeps them in one cache per kind. Each
 * loader looks in its cache first, registers its resource set once before the first file access,
 * and stores what it got under the name.
 */
#include "resources/ProjectPictures.h"

#include <QFile>
#include <QHash>

// Resources compiled into a static library need an explicit start; outside any namespace.
static void initToolbarResources()
{
    Q_INIT_RESOURCE(toolbar);
}

static void initStudyWindowResources()
{
    Q_INIT_RESOURCE(study_window);
}

QIcon projectIcon(const QString &name)
{
    static QHash<QString, QIcon> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.cend())
        return *it;
    // A static local is initialised once, so the resource set is registered on the first miss and
    // not again.
    static const bool ready = (initToolbarResources(), true);
    Q_UNUSED(ready);
    const QString path = QStringLiteral(":/toolbar/") + name + QStringLiteral(".png");
    // QIcon picks up NAME@2x.png beside it for high-density screens.
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    // A null icon is stored too, so an unknown name is looked up in the resources just once.
    loaded.insert(name, icon);
    return icon;
}

QPixmap projectPicture(const QString &name)
{
    static QHash<QString, QPixmap> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.cend())
        return *it;
    static const bool ready = (initStudyWindowResources(), true);
    Q_UNUSED(ready);
    QPixmap picture(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
    // The .png wins where both exist; the .jpg is tried when no .png could be loaded.
    if (picture.isNull())
        picture.load(QStringLiteral(":/pictures/") + name + QStringLiteral(".jpg"));
    loaded.insert(name, picture);
    return picture;
}

static void initSourceListResources()
{
    Q_INIT_RESOURCE(source_list);
}

QImage sourceListPicture(const QString &name)
{
    static QHash<QString, QImage> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.cend())
        return *it;
    static const bool ready = (initSourceListResources(), true);
    Q_UNUSED(ready);
    const QImage picture(QStringLiteral(":/source_list/") + name + QStringLiteral(".png"));
    loaded.insert(name, picture);
    return picture;
}

QCursor projectCursor(const QString &name, int hotX, int hotY)
{
    return QCursor(projectPicture(name), hotX, hotY);
}
