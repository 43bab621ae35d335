#pragma once

#include <QString>
#include <QStringList>

// The program's document types, referred to by name wherever a dialog or a drop target filters files.
struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
};

namespace FileTypes {

const FileType &ApplicationText();
const FileType &Binary();
const FileType &ApplicationSsg();
const FileType &Applicationrsd();

// A filter of type names joined by ";" (for example "application/text;application/ssg")
// as a file dialog's name filter; unknown names are ignored.
QString dialogFilter(const QString &typeNames);

// The extensions (without the point, lower case) that a filter accepts.
QStringList extensions(const QString &typeNames);

} // namespace FileTypes
