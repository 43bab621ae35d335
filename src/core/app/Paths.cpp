/*
 * Works out where the program's files live and makes names for new ones. The folder functions
 * build on the system's standard locations, and the file functions append fixed names to them. The
 * functions here only compute and look at the disk; creating a folder or file is left to the
 * caller.
 */
#include "app/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace paths {

QString preferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString applicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Merivane 4");
}

QString downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Never made here: a folder appears only where the user saves.
QString saveFolder()
{
    // The system can name a downloads folder that does not exist, so it is checked before use; the
    // home folder stands in.
    const QString downloads = downloadsFolder();
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return QDir::homePath();
}

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Merivane 4");
}

namespace {
QString resourcesOverride;
}

// An empty folder lifts the override and brings back the search in resourcesFolder().
void setResourcesFolder(const QString &folder)
{
    resourcesOverride = folder;
}

QString resourcesFolder()
{
    if (!resourcesOverride.isEmpty())
        return resourcesOverride;
    // A build tree keeps them in resources/ beside the executable; an installed program in share/merivane.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/merivane");
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    // The last resort is the folder fixed at build time, returned without a check that it exists.
    return QStringLiteral(MERIVANE_DATADIR);
}

QString settingsFile()
{
    return preferencesFolder() + QStringLiteral("/MRV3 prefs");
}

QString windowSizeFile()
{
    return preferencesFolder() + QStringLiteral("/MRV3_window");
}

QString defaultLibraryFile()
{
    return documentsFolder() + QStringLiteral("/StockLibrary.rsd");
}

QString symbolsDatabaseFile()
{
    return applicationSupportFolder() + QStringLiteral("/StockSymbols.rsd");
}

// The path is made absolute first, so the reference does not depend on the working folder when it
// is read back. Base64 output is plain ASCII, so Latin-1 loses nothing, whatever characters the
// path holds.
QString fileReference(const QString &absolutePath)
{
    return QString::fromLatin1(QFileInfo(absolutePath).absoluteFilePath().toUtf8().toBase64());
}

QString resolveFileReference(const QString &reference)
{
    // Decoding stops at the first invalid character; by default Qt would skip it and might yield a
    // different path.
    const auto decoded = QByteArray::fromBase64Encoding(reference.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    const QString path = QString::fromUtf8(decoded.decoded);
    const QFileInfo info(path);
    // Only the folder has to exist. A reference to a missing file in an existing folder still
    // resolves, and the caller must deal with the absent file.
    if (!info.isAbsolute() || !info.absoluteDir().exists())
        return {};
    return info.absoluteFilePath();
}

QString damagedFileName(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(" damaged");
    QString name = stem + suffix;
    // exists() follows links and is false for a dangling one, so links are tested separately to
    // count that name as taken.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + u' ' + QString::number(n) + suffix;
    return name;
}

QString downloadPartFile(const QString &target)
{
    constexpr int kMostNumbers = 100;
    const auto taken = [](const QString &name) { return QFileInfo::exists(name) || QFileInfo(name).isSymLink(); };
    // Tries "x.pdf.download", then "x.pdf (1).download" up to "(100)", 101 names in all; when
    // every one is taken the result is empty, which callers must handle.
    for (int n = 0; n <= kMostNumbers; ++n) {
        const QString part =
            target + (n == 0 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".download");
        if (!taken(part))
            return part;
    }
    return {};
}

QString fileNameComponent(const QString &text)
{
    QString name = text;
    // Each unsuitable character is replaced by one underscore, so the length stays the same: "A/B:
    // C" becomes "A_B_ C". Empty text stays empty.
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c == QChar(0x7F) || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    // These two names mean the folder itself and its parent, so they become "_" and "__".
    if (name == u"." || name == u"..")
        name.fill(u'_');
    return name;
}

} // namespace paths
