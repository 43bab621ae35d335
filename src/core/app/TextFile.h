#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and atomic writes with their failures spelled out for the user.
namespace textfile {

constexpr qint64 kDefaultLimit = 1024 * 1024;

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // what to tell the user when !ok
};

ReadResult readAll(const QString &path, qint64 limit = kDefaultLimit);

// Writes through a temporary file so a failure never leaves a half-written file; error says why.
bool writeAll(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace textfile
