#pragma once

#include "study/StudyLines.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The 537-line study text: study files, the library's stored studies and fetched studies alike.
namespace study {

// Splits a study text into a line array. The line end is CR+LF when the text's first CR+LF starts
// within its first 538 characters, else LF when its first LF does, else CR. Fields 1 to 538 go to
// the elements of the same number; an empty field leaves its element as it was, so a caller that
// loads a new study clears the array first. Nothing is trimmed.
void splitText(QStringView text, StudyLines &lines);

// Splits at CR+LF alone, as for a downloaded study: non-empty field n goes to element n, up to 538.
void splitTextAtCrLf(QStringView text, StudyLines &lines);

// Line n (from 1) of a stored study text, the n-th CR+LF separated field; empty past the end.
QStringView crLfLine(QStringView text, int n);

// Lines 1 to 537, each followed by CR+LF, written unchanged. Elements 0 and 538 are never written.
QString serialise(const StudyLines &lines);

// Study file bytes as text: UTF-8, or Latin-1 when the bytes are not valid UTF-8.
QString decodeText(const QByteArray &bytes);

// "MRV " and the application's three version numbers, as in "MRV 4.5.7".
QString versionStamp();

// What every file save puts into the study itself, whether or not a file then gets written:
// the version stamp and the sector field's text.
void stampForFile(StudyLines &lines, const QString &sector);

// Writes the serialised study as UTF-8, atomically; on failure nothing is replaced and error says why.
bool writeStudyFile(const QString &path, const StudyLines &lines, QString *error = nullptr);

} // namespace study
