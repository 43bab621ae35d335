#pragma once

#include <QByteArray>
#include <QString>

#include <limits>

// Whole-file reads and atomic writes with their failures spelled out for the user.
namespace textfile {

constexpr qint64 kDefaultLimit = 1024 * 1024;
// The whole file, whatever its size.
constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // what to tell the user when !ok
};

ReadResult readAll(const QString &path, qint64 limit = kDefaultLimit);

// The first `count` bytes of a file, or the whole of a shorter one: enough to tell what a file
// holds before the rest is read.
ReadResult readStart(const QString &path, qint64 count);

// The one writer of every file the program writes. Writes through a temporary file beside the
// target, checking every write and the commit, so a failure leaves the original as it was; only a
// writable file in a folder that refuses new files is written in place, its old bytes put back on
// a failure. On false, error says why for the user.
bool writeAll(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace textfile
