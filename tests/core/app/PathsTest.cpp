#include "app/FileTypes.h"
#include "app/Paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileReference, ResolvesBackToTheSameFileOrToNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bibliothèque.rsd"));
    const QString reference = paths::fileReference(path);
    EXPECT_FALSE(reference.contains(u'\n'));
    // A file not yet made still resolves: the library is created there.
    EXPECT_EQ(paths::resolveFileReference(reference), path);

    const QString gone = paths::fileReference(dir.filePath(QStringLiteral("no/such/folder/lib.rsd")));
    EXPECT_TRUE(paths::resolveFileReference(gone).isEmpty());
    EXPECT_TRUE(paths::resolveFileReference(QStringLiteral("%%%not base64")).isEmpty());
    EXPECT_TRUE(paths::resolveFileReference(QString::fromLatin1(QByteArray("relative.rsd").toBase64())).isEmpty());
}

TEST(FileTypesTest, FiltersOfferOnlyTheirExtensions)
{
    EXPECT_EQ(FileTypes::extensions(QStringLiteral("application/text;application/ssg")), QStringList({"ssg"}));
    EXPECT_EQ(FileTypes::extensions(FileTypes::Applicationrsd().Name), QStringList({"rsd"}));
    EXPECT_EQ(FileTypes::dialogFilter(QStringLiteral("application/rsd")), QStringLiteral("Library databases (*.rsd)"));
    EXPECT_EQ(FileTypes::dialogFilter(QStringLiteral("application/ssg")), QStringLiteral("Study files (*.ssg)"));
    EXPECT_TRUE(FileTypes::extensions(QStringLiteral("image/png")).isEmpty());
}
