/*
 * Checks file references, file-type filters, the cleaning of file names and the choice of a
 * download's unfinished file name. The reference and download tests work in temporary folders,
 * because their answers depend on what the disk holds; the other two only compare text. No test
 * leaves anything for another, so their order does not matter.
 */
#include "app/Paths.h"
#include "TempHome.h"
#include "app/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileReference, ResolvesBackToTheSameFileOrToNothing)
{
    QTemporaryDir dir;
    // The accented letter checks that a name outside ASCII survives the round trip.
    const QString path = dir.filePath(QStringLiteral("Bibliothèque.rsd"));
    const QString reference = paths::fileReference(path);
    EXPECT_FALSE(reference.contains(u'\n'));
    // A file not yet made, or gone, still resolves to its place; what that means is the caller's.
    EXPECT_EQ(paths::resolveFileReference(reference), path);

    // Here the folder is missing too, not just the file, and the reference resolves to nothing.
    const QString gone = paths::fileReference(dir.filePath(QStringLiteral("no/such/folder/lib.rsd")));
    EXPECT_TRUE(paths::resolveFileReference(gone).isEmpty());
    EXPECT_TRUE(paths::resolveFileReference(QStringLiteral("%%%not base64")).isEmpty());
    // This one decodes cleanly, but to a relative path, which is refused.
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
    // Each separator, colon or line break becomes one underscore, so the three slashes of
    // "../../etc/passwd" give three. Dots stay, except in a name that is only "..".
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

// The browser engine's unfinished file for a download: its name is never one already taken, by a
// file or by a link that leads nowhere.
TEST(DownloadPartFile, IsTheEnginesNameThatNothingHeld)
{
    const struct {
        const char *what;
        QStringList files, links;
        QString part;
    } cases[] = {
        {"an empty folder", {}, {}, u"data.bin.download"_s},
        {"the name taken", {u"data.bin.download"_s}, {}, u"data.bin (1).download"_s},
        {"two names taken", {u"data.bin.download"_s, u"data.bin (1).download"_s}, {}, u"data.bin (2).download"_s},
        {"a gap", {u"data.bin (1).download"_s}, {}, u"data.bin.download"_s},
        {"a link to nothing", {}, {u"data.bin.download"_s}, u"data.bin (1).download"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir dir;
        for (const QString &name : c.files)
            writeFile(dir.filePath(name), {});
        // The link's target is never made, so a check that follows links would report the name as
        // free.
        for (const QString &name : c.links)
            ASSERT_TRUE(QFile::link(dir.filePath(u"gone"_s), dir.filePath(name)));
        EXPECT_EQ(paths::downloadPartFile(dir.filePath(u"data.bin"_s)), dir.filePath(c.part));
    }

    const QTemporaryDir full;
    writeFile(full.filePath(u"data.bin.download"_s), {});
    // With the plain name, 101 names are now taken and the answer is empty.
    // WebWindow::discardDownload then removes no file.
    for (int n = 1; n <= 100; ++n)
        writeFile(full.filePath(u"data.bin (%1).download"_s.arg(n)), {});
    EXPECT_TRUE(paths::downloadPartFile(full.filePath(u"data.bin"_s)).isEmpty()) << "every name taken";
}
