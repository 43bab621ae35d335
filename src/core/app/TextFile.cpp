#include "app/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <new>

namespace textfile {

namespace {

QString unreadable(const QFile &file)
{
    return QStringLiteral("The file \"%1\" could not be read: %2")
        .arg(QFileInfo(file.fileName()).fileName(), file.errorString());
}

// Opens an ordinary file for reading; otherwise result.error says why not.
bool openToRead(QFile &file, ReadResult &result)
{
    // A pipe or device would block the program for ever, a folder holds no text.
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile()) {
        result.error =
            QStringLiteral("The file \"%1\" could not be read: it is not an ordinary file.").arg(info.fileName());
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = unreadable(file);
        return false;
    }
    return true;
}

} // namespace

ReadResult readAll(const QString &path, qint64 limit)
{
    ReadResult result;
    QFile file(path);
    if (!openToRead(file, result))
        return result;
    const qint64 size = file.size();
    if (size > limit) {
        result.error = QStringLiteral("The file \"%1\" is too large to be read (more than %2 KB).")
                           .arg(QFileInfo(path).fileName())
                           .arg(limit / 1024);
        return result;
    }
    // Room for what the file says it holds, not for the limit: a buffer that large is a mapping of
    // its own, made and unmapped at every read, which stalls the process's other threads. A file
    // that holds more than it says (as /proc's do) is read on, a part at a time, up to the limit.
    const qint64 room = size + 1;
    result.bytes = file.read(room);
    constexpr qint64 kPart = 1024 * 1024;
    while (result.bytes.size() >= room && result.bytes.size() <= limit && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min(kPart, limit - result.bytes.size() + 1));
        if (more.isEmpty())
            break;
        result.bytes += more;
    }
    // A read cut short by an error gives what came before it, which is not the file.
    if (file.error() != QFileDevice::NoError) {
        result.error = unreadable(file);
        result.bytes.clear();
        return result;
    }
    if (result.bytes.size() > limit) {
        result.error = QStringLiteral("The file \"%1\" is too large to be read.").arg(QFileInfo(path).fileName());
        result.bytes.clear();
        return result;
    }
    result.ok = true;
    return result;
}

ReadResult readStart(const QString &path, qint64 count)
{
    ReadResult result;
    QFile file(path);
    if (!openToRead(file, result))
        return result;
    result.bytes = file.read(count);
    if (file.error() != QFileDevice::NoError) {
        result.error = unreadable(file);
        result.bytes.clear();
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("The file \"%1\" could not be written: %2").arg(QFileInfo(path).fileName(), reason);
}

// Unbuffered, so a full disk shows at the write that meets it rather than in a flush whose
// failure the commit does not always see.
bool writeEverything(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

// Only for a writable file in a folder that takes no new files: there is nowhere else to write.
// On a failure the old bytes go back, which fit where they were.
bool writeInPlace(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    QByteArray original;
    try {
        if (file.open(QIODevice::ReadOnly))
            original = file.readAll();
    } catch (const std::bad_alloc &) {
        // Without its old bytes a failed write could not be undone.
        if (error)
            *error = writeError(path, QStringLiteral("there is not enough memory to keep what it holds."));
        return false;
    }
    file.close();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (error)
            *error = writeError(path, file.errorString());
        return false;
    }
    const bool written = file.resize(0) && writeEverything(file, bytes);
    const QString reason = file.errorString();
    if (!written && file.resize(0))
        writeEverything(file, original);
    file.close();
    if (!written && error)
        *error = writeError(path, reason);
    return written;
}

bool folderRefusesNewFiles(const QString &path)
{
    const QFileInfo target(path);
    return target.isFile() && target.isWritable() && !QFileInfo(target.absolutePath()).isWritable();
}

} // namespace

bool writeAll(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (folderRefusesNewFiles(path))
            return writeInPlace(path, bytes, error);
        if (error)
            *error = writeError(path, file.errorString());
        return false;
    }
    if (!writeEverything(file, bytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        if (error)
            *error = writeError(path, reason);
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = writeError(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace textfile
