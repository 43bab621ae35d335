#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Files larger than any study, each sparse: what it starts with is written and the rest is a hole,
// so that none takes room on the disk or time to make.
struct LargeFile {
    QString path;
    const char *holds; // its size as a refusal names it, "2,147,483,648 bytes (2 GB)"
};

// Writes `start`, then makes the file `size` bytes long with a hole.
void writeSparseFile(const QString &path, const QByteArray &start, qint64 size);

// The steady grower as a study window exports it with `notes` characters of notes, some accented.
QByteArray growerWithNotes(qsizetype notes);

// Into `folder`: a UTF-16 byte order mark, then zeros to 2 GB; the steady grower with 70 KB of
// notes, then a hole to 3 GB, so that its first 64 KB read as a study; 200 MB of text made so; and
// a file one byte over the bound.
QList<LargeFile> writeLargeFiles(const QString &folder);
