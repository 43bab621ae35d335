#include "app/TextFile.h"

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What a write in a child process gave: 0 written, 1 refused with a reason, 2 refused without one,
// 3 claimed success without writing everything.
int writeInChild(const std::function<void()> &prepare, const QString &path, const QByteArray &bytes)
{
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        QString error;
        const bool ok = textfile::writeAll(path, bytes, &error);
        if (ok)
            _exit(QFileInfo(path).size() == bytes.size() ? 0 : 3);
        _exit(error.isEmpty() ? 2 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A disk that fills up after `bytes` bytes of any one file.
std::function<void()> fileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(WholeFileWrite, AFullDiskKeepsTheOriginalAndSaysWhy)
{
    TempHome home;
    const QString path = home.file(u"study.ssg"_s);
    const QByteArray original(6000, 'o');
    const QByteArray longer(200000, 'n');
    struct Case {
        const char *what;
        rlim_t limit;
        QByteArray bytes;
    } cases[] = {
        {"nothing fits", 0, longer},
        {"a first block fits", 4096, longer},
        {"all but the end fits", 199999, longer},
        {"a short text, held in a buffer until the end", 100, QByteArray(1000, 's')},
    };
    for (const Case &c : cases) {
        writeFile(path, original);
        EXPECT_EQ(writeInChild(fileSizeLimit(c.limit), path, c.bytes), 1) << c.what;
        EXPECT_EQ(readFile(path), original) << c.what;
        EXPECT_EQ(entries(home.path()), QStringList{u"study.ssg"_s}) << c.what << ": no temporary file stays";
    }
    EXPECT_EQ(writeInChild([] {}, path, longer), 0);
    EXPECT_EQ(readFile(path), longer);
}

TEST(WholeFileWrite, AFolderThatRefusesNewFilesIsWrittenInPlace)
{
    TempHome home;
    const QString folder = home.file(u"shared"_s);
    const QString path = folder + u"/study.ssg"_s;
    const QByteArray original(6000, 'o');
    writeFile(path, original);
    // Only the file may be written: nothing may be created beside it. Root is not held back by
    // permissions, so the child gives them up first.
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(QFile::encodeName(home.path()).constData(), 0711), 0);
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const auto unprivileged = [nobody] {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(50);
    };

    const QByteArray shorter("new\r\n");
    EXPECT_EQ(writeInChild(unprivileged, path, shorter), 0);
    EXPECT_EQ(readFile(path), shorter);

    // A failure there still keeps the original and is reported.
    writeFile(path, original);
    const auto full = [unprivileged] {
        unprivileged();
        fileSizeLimit(10000)();
    };
    EXPECT_EQ(writeInChild(full, path, QByteArray(50000, 'n')), 1);
    EXPECT_EQ(readFile(path), original);

    // A file that is not there cannot be written in place either.
    EXPECT_EQ(writeInChild(unprivileged, folder + u"/other.ssg"_s, shorter), 1);
    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(entries(folder), QStringList{u"study.ssg"_s});
}

// Every byte up to the limit is read, whatever size the file reports (/proc's report none).
TEST(WholeFileRead, ReadsEveryByteUpToTheLimit)
{
    TempHome home;
    const QString path = home.file(u"study.ssg"_s);
    const qint64 limit = 5000;
    for (const qint64 size : {0, 1, 4999, 5000}) {
        const QByteArray bytes(size, 'b');
        writeFile(path, bytes);
        const textfile::ReadResult read = textfile::readAll(path, limit);
        EXPECT_TRUE(read.ok) << size;
        EXPECT_EQ(read.bytes, bytes) << size;
    }
    writeFile(path, QByteArray(limit + 1, 'b'));
    const textfile::ReadResult tooLarge = textfile::readAll(path, limit);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.bytes.isEmpty());
    EXPECT_TRUE(tooLarge.error.contains(u"too large"_s)) << tooLarge.error.toStdString();

    const QString reportsNoSize = u"/proc/self/status"_s;
    ASSERT_EQ(QFileInfo(reportsNoSize).size(), 0);
    const textfile::ReadResult status = textfile::readAll(reportsNoSize, 1024 * 1024);
    EXPECT_TRUE(status.ok);
    EXPECT_TRUE(status.bytes.startsWith("Name:")) << status.bytes.left(40).toStdString();
    EXPECT_TRUE(status.bytes.contains("VmRSS:"));
    EXPECT_TRUE(status.bytes.endsWith('\n'));
    const textfile::ReadResult statusWhole = textfile::readAll(reportsNoSize, textfile::kNoLimit);
    EXPECT_TRUE(statusWhole.ok) << statusWhole.error.toStdString();
    EXPECT_TRUE(statusWhole.bytes.contains("VmRSS:"));
    EXPECT_TRUE(statusWhole.bytes.endsWith('\n'));
    const textfile::ReadResult statusTooLarge = textfile::readAll(reportsNoSize, 16);
    EXPECT_FALSE(statusTooLarge.ok);
    EXPECT_TRUE(statusTooLarge.bytes.isEmpty());
    EXPECT_TRUE(statusTooLarge.error.contains(u"too large"_s)) << statusTooLarge.error.toStdString();

    // An ordinary file whose reading fails is not read as empty.
    const textfile::ReadResult failing = textfile::readAll(u"/proc/self/mem"_s);
    EXPECT_FALSE(failing.ok);
    EXPECT_TRUE(failing.bytes.isEmpty());
    EXPECT_TRUE(failing.error.contains(u"could not be read"_s)) << failing.error.toStdString();
}
