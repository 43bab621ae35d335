/*
 * Holds a fixed table of document types and turns a list of their names into file extensions or a
 * dialog's name filter. The filter is built from the extension list, so both accept the same
 * files.
 */
#include "app/FileTypes.h"

#include <array>

namespace FileTypes {

namespace {
// Built on the first call and kept from then on, so references to its rows stay valid. The
// accessors below pick rows by position: a row moved here must be moved there too.
const std::array<FileType, 4> &all()
{
    static const std::array<FileType, 4> types = {{
        {QStringLiteral("application/text"), QStringLiteral(".ssg"), QStringLiteral("SSGS"), QStringLiteral("QOLM")},
        {QStringLiteral("Binary"), QStringLiteral(".ssg"), QStringLiteral("BINA"), QStringLiteral("QOLM")},
        {QStringLiteral("application/ssg"), QStringLiteral(".ssg"), QStringLiteral("SSGS"), QStringLiteral("QOLM")},
        {QStringLiteral("application/rsd"), QStringLiteral(".rsd"), QStringLiteral("BINA"), QStringLiteral("QOLM")},
    }};
    return types;
}
} // namespace

const FileType &ApplicationText()
{
    return all()[0];
}
const FileType &Binary()
{
    return all()[1];
}
const FileType &ApplicationSsg()
{
    return all()[2];
}
const FileType &Applicationrsd()
{
    return all()[3];
}

QStringList extensions(const QString &typeNames)
{
    QStringList result;
    for (const QString &name : typeNames.split(u';', Qt::SkipEmptyParts)) {
        for (const FileType &type : all()) {
            const QString ext = type.Extensions.mid(1).toLower();
            // Names must match exactly, case included. Types sharing an extension add it once:
            // "application/text;application/ssg" gives just "ssg".
            if (type.Name == name && !result.contains(ext))
                result.append(ext);
        }
    }
    return result;
}

QString dialogFilter(const QString &typeNames)
{
    QStringList patterns;
    for (const QString &ext : extensions(typeNames))
        patterns.append(QStringLiteral("*.") + ext);
    if (patterns.isEmpty())
        return {};
    // Only a filter of nothing but rsd gets the library label; a mixed one is labelled as study
    // files.
    const bool library = patterns == QStringList{QStringLiteral("*.rsd")};
    const QString label = library ? QStringLiteral("Library databases") : QStringLiteral("Study files");
    return QStringLiteral("%1 (%2)").arg(label, patterns.join(u' '));
}

} // namespace FileTypes
