#include "app/Paths.h"
#include "app/FileTypes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileReference, ResolvesBackToTheSameFileOrToNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bibliothèque.rsd"));
    const QString reference = paths::fileReference(path);
    EXPECT_FALSE(reference.contains(u'\n'));
    // A file not yet made, or gone, still resolves to its place; what that means is the caller's.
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

TEST(FileNameComponent, KeepsOuterTextInsideOneName)
{
    const struct {
        QString text, name;
    } cases[] = {
        {u"NWI"_s, u"NWI"_s},   {u"AU:BHP"_s, u"AU_BHP"_s}, {u"../../etc/passwd"_s, u".._.._etc_passwd"_s},
        {u"a\\b"_s, u"a_b"_s},  {u".."_s, u"__"_s},         {u"x\ny"_s, u"x_y"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths::fileNameComponent(c.text), c.name) << c.text.toStdString();
}
