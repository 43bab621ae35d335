#pragma once

#include "app/TextFile.h"
#include "study/StudyLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <span>

// The 537-line study text: study files, the library's stored studies and fetched studies alike.
namespace study {

// Splits a study text into a line array. A line ends at CR+LF, LF or CR, and no line keeps a
// line-end character. Fields 1 to 538 go to the elements of the same number; an empty field leaves
// its element as it was, so a caller that loads a new study clears the array first. Nothing is
// trimmed.
void splitText(QStringView text, StudyLines &lines);

// The lines of a study text as views into it: element n (1 to 538) is line n as splitText splits
// it, empty where the text has none. Nothing is copied, so the text must outlive the views.
using LineViews = std::array<QStringView, kLastElement + 1>;
void splitViews(QStringView text, LineViews &lines);

// Only the lines of these numbers (ascending, 1 to 538) of a study text in UTF-8, split as
// splitText splits it, as views into `text`, which holds them as text; each is set, empty where the
// study has none. A reader of many stored studies that needs a few lines of each is spared the
// conversion and splitting of the rest, and reusing `text` spares it an allocation a line.
void splitLines(QByteArrayView utf8Text, std::span<const int> numbers, LineViews &lines, QString &text);

// Splits at CR+LF alone, as for a downloaded study: non-empty field n goes to element n, up to 538.
void splitTextAtCrLf(QStringView text, StudyLines &lines);

// Line n (from 1) of a stored study text, the n-th CR+LF separated field; empty past the end.
QStringView crLfLine(QStringView text, int n);

// Lines 1 to 537, each followed by CR+LF, written unchanged. Elements 0 and 538 are never written.
QString serialise(const StudyLines &lines);
QString serialise(const LineViews &lines);

// Study file bytes as text, each line on its own: UTF-8 when the line is valid UTF-8, else Latin-1.
QString decodeText(const QByteArray &bytes);

// The lines of a text, each ended by CR+LF, LF or CR; a last line without a line end counts.
qsizetype lineCount(QStringView text);
// A stored study's text as the program writes it: exactly 537 lines.
bool isWholeStudyText(QStringView text);

// A figure line emptied as no figure, with its name for the user and the text it held.
struct NoFigure {
    int line = 0;
    QString name;
    QString text;
};

struct StudyFileText {
    bool ok = false;
    QString text;
    QString error;     // what to tell the user when !ok
    QByteArray digest; // of the bytes read from a file, to tell later whether it changed since
    // The figure lines emptied in `text`, each of which wrote a number no double holds.
    QList<NoFigure> noFigures;
};

// What tells a file's bytes from any others it may hold later.
QByteArray contentDigest(const QByteArray &bytes);

// Who takes a study text: a study window shows any text, the library keeps only whole studies,
// since it opens nothing else.
enum class Taker { Window, Library };

// The largest study, in bytes, as a file or a library row holds it: every reader refuses a larger
// file from its size alone, and no writer writes a larger study, so what the program writes it
// opens again. Far above any notes typed or pasted, far below what would hold the program long or
// run it out of memory.
constexpr qint64 kLargestStudy = 16 * 1024 * 1024;

// The bytes of a text in UTF-8, counted without encoding it.
qint64 utf8Size(QStringView text);
// The bytes of the study file the program writes of these lines (`serialise` in UTF-8).
qint64 writtenSize(const StudyLines &lines);
qint64 writtenSize(const LineViews &lines);

// A size as a message gives it in short: "16 MB", "16.0 MB", "2.5 GB".
QString shortSize(qint64 bytes);
// The end of a sentence about a study or file of `bytes` bytes that starts "it": "holds 16,777,217
// bytes (16.0 MB), and a study holds at most 16,777,216 bytes (16 MB)."
QString tooLarge(qint64 bytes);

// The one check of every opener: a study file's bytes as text (UTF-16 when they start with its
// byte order mark), refused with a message naming the file when they are more than kLargestStudy,
// hold a NUL byte or start with the SQLite header (a library or another binary file), when the text
// cannot be a study (blank, too few lines to name a fiscal year, control characters or markup where
// the figures belong), for the library when they are not a whole study, or when the program would
// write the study larger than kLargestStudy. A line's length is not limited: a field shows a long
// line in part. A figure line that writes no finite number ("inf", "1e999") is emptied, as no
// figure, and listed.
StudyFileText studyFileText(const QByteArray &bytes, const QString &fileName, Taker taker = Taker::Window);

// The bytes of a study file, refused with a message naming the file when it cannot be read, when it
// is larger than kLargestStudy (from its size, before any of it is read), when its start shows a
// library or binary file (before it is read whole), or when there is no memory to hold it.
textfile::ReadResult readStudyBytes(const QString &path);

// A study file's text, refused with a message when it cannot be read or fails the check above, so
// that nothing changes before the refusal.
StudyFileText readStudyFile(const QString &path, Taker taker = Taker::Window);

// "MRV " and the application's three version numbers, as in "MRV 4.5.7".
QString versionStamp();

// What every file save puts into the study itself, whether or not a file then gets written:
// the version stamp and the sector field's text, except that an empty field keeps a stored
// sector it cannot show (two characters or fewer).
void stampForFile(StudyLines &lines, const QString &sector);

// Writes the serialised study as UTF-8, atomically; on failure nothing is replaced and error says why.
// A study larger than kLargestStudy is not written.
bool writeStudyFile(const QString &path, const StudyLines &lines, QString *error = nullptr);

} // namespace study
