#include "FullDisk.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

// The process's own write, pwrite64 and sendfile64, which the browser engine's library calls in
// place of the C library's: each passes straight to the system unless a full folder is set and the
// file written is in it.

namespace {

// The folder with a trailing "/", set before `full` turns on.
char fullFolder[4096];
size_t fullFolderLength = 0;
std::atomic<bool> full{false};
std::atomic<long long> room{0};

bool inFullFolder(int fd)
{
    if (!full.load())
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    return size_t(length) > fullFolderLength && std::strncmp(path, fullFolder, fullFolderLength) == 0;
}

// How much of `size` bytes at `offset` fits: -1, with the error set, when nothing does.
ssize_t fitting(int fd, size_t size, long long offset)
{
    if (!inFullFolder(fd))
        return ssize_t(size);
    if (offset < 0)
        offset = ::lseek(fd, 0, SEEK_CUR);
    const long long left = room.load() - offset;
    if (left <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return ssize_t(std::min<long long>(left, (long long)size));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *data, size_t size)
{
    const ssize_t fits = fitting(fd, size, -1);
    return fits < 0 ? -1 : ::syscall(SYS_write, fd, data, size_t(fits));
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    const ssize_t fits = fitting(fd, size, offset);
    return fits < 0 ? -1 : ::syscall(SYS_pwrite64, fd, data, size_t(fits), offset);
}

// The engine copies a file across file systems with it, as when it moves an unfinished download into the folder.
ssize_t sendfile64(int outFd, int inFd, off64_t *offset, size_t size)
{
    const ssize_t fits = fitting(outFd, size, -1);
    return fits < 0 ? -1 : ::syscall(SYS_sendfile, outFd, inFd, offset, size_t(fits));
}

} // extern "C"

FullDisk::FullDisk(const QString &folder, qint64 bytes)
{
    room = bytes;
    const std::string path = QDir(folder).canonicalPath().toStdString() + '/';
    if (path.size() >= sizeof fullFolder)
        return;
    std::memcpy(fullFolder, path.c_str(), path.size() + 1);
    fullFolderLength = path.size();
    full = true;
}

FullDisk::~FullDisk()
{
    full = false;
}
