#include "app/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace textfile {

ReadResult readAll(const QString &path, qint64 limit)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file \"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    if (file.size() > limit) {
        result.error = QStringLiteral("The file \"%1\" is too large to be read (more than %2 KB).")
                           .arg(QFileInfo(path).fileName())
                           .arg(limit / 1024);
        return result;
    }
    result.bytes = file.read(limit + 1);
    if (result.bytes.size() > limit) {
        result.error = QStringLiteral("The file \"%1\" is too large to be read.").arg(QFileInfo(path).fileName());
        result.bytes.clear();
        return result;
    }
    result.ok = true;
    return result;
}

bool writeAll(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be written: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace textfile
