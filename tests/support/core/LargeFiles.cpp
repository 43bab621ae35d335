/*
 * Builds oversized study files by writing a real beginning and then extending the length, so the
 * contents past the beginning read as zeros. growerWithNotes supplies the beginning for the files
 * that have to look like a study at first.
 */
#include "LargeFiles.h"

#include "StudyFixtures.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

void writeSparseFile(const QString &path, const QByteArray &start, qint64 size)
{
    writeFile(path, start);
    // ReadWrite keeps the bytes just written, where WriteOnly alone would truncate them before the
    // resize.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.resize(size);
}

QByteArray growerWithNotes(qsizetype notes)
{
    // The phrase is 16 characters long, so 71,680 notes take 4,481 repeats, cut back to the exact
    // length. The accented letter makes the UTF-8 result longer in bytes than in characters.
    const QString text = editedStudy(sampleStudy("steady-grower"), [notes](study::StudyLines &lines) {
        lines[study::line::StudyNotes] = u"Margins widen \u00e9 "_s.repeated(notes / 16 + 1).left(notes);
    });
    return text.toUtf8();
}

QList<LargeFile> writeLargeFiles(const QString &folder)
{
    const QDir dir(folder);
    const QByteArray grower = growerWithNotes(70 * 1024);
    const struct {
        const char *name;
        QByteArray start;
        qint64 size;
        const char *holds;
    } made[] = {
        {"utf16-zeros.ssg", "\xFF\xFE", 2LL << 30, "2,147,483,648 bytes (2 GB)"},
        {"grower-3gb.ssg", grower, 3LL << 30, "3,221,225,472 bytes (3 GB)"},
        {"text-200mb.ssg", grower, 200LL << 20, "209,715,200 bytes (200 MB)"},
        {"one-over.ssg", grower, study::kLargestStudy + 1, "16,777,217 bytes (16.0 MB)"},
    };
    QList<LargeFile> files;
    for (const auto &m : made) {
        const QString path = dir.filePath(QLatin1String(m.name));
        writeSparseFile(path, m.start, m.size);
        files.append({path, m.holds});
    }
    return files;
}
