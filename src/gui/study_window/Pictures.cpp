/*
 * Looks each name up in a table kept for the whole run before turning to the resources.
 */
#include "study_window/Pictures.h"

#include <QHash>

static void loadPictureResources()
{
    // The resources live in a static library, so they are registered by hand.
    Q_INIT_RESOURCE(study_window);
}

QPixmap picture(const QString &name)
{
    static QHash<QString, QPixmap> loaded;
    if (const auto found = loaded.constFind(name); found != loaded.cend())
        return *found;
    // Has to come before the first load, or the resource paths would not be found.
    static const bool registered = (loadPictureResources(), true);
    Q_UNUSED(registered);
    QPixmap pixmap(QStringLiteral(":/pictures/%1.png").arg(name));
    if (pixmap.isNull())
        pixmap.load(QStringLiteral(":/pictures/%1.jpg").arg(name));
    // A failed load is kept too, so an unknown name is not tried again.
    loaded.insert(name, pixmap);
    return pixmap;
}

QCursor pictureCursor(const QString &name, int hotX, int hotY)
{
    return QCursor(picture(name), hotX, hotY);
}
