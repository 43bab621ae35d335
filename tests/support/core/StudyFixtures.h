#pragma once

#include "study/StudyLines.h"
#include "study/StudyText.h"

#include <QFile>
#include <QString>

#include <initializer_list>
#include <utility>

// Study lines with only the given lines set.
inline study::StudyLines withLines(std::initializer_list<std::pair<int, const char16_t *>> values)
{
    study::StudyLines lines;
    for (const auto &[n, value] : values)
        lines[n] = QString::fromUtf16(value);
    return lines;
}

// The path of a file in tests/data, named with its ending.
inline QString samplePath(const char *name)
{
    return QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name);
}

// The text of a study in tests/data, named without ".ssg"; empty when it cannot be read.
inline QString sampleStudy(const char *name)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/%1.ssg").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A study text with its lines changed by `edit`, a callable taking study::StudyLines &.
template <typename Edit>
QString editedStudy(const QString &text, Edit edit)
{
    study::StudyLines lines;
    study::splitText(text, lines);
    edit(lines);
    return study::serialise(lines);
}
