/*
 * Swaps the home and XDG variables for paths inside a temporary folder until the object is
 * destroyed, with two helpers for file bytes.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char *const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"};
}

TempHome::TempHome()
{
    for (const char *name : kVariables)
        m_saved.append({name, qgetenv(name)});
    const QByteArray home = m_dir.path().toUtf8();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    // Left set, it could still name a folder outside the temporary home.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

TempHome::~TempHome()
{
    for (const auto &[name, value] : m_saved) {
        // qgetenv gives a null array for an unset variable but an empty one for a variable set to
        // nothing, so this tells which to restore.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
