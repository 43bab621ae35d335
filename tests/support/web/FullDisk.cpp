#include "FullDisk.h"

#include <QDir>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

// The process's own write and pwrite64, which the browser engine's library calls in place of the C
// library's: each passes straight to the system unless a full folder is set and the file is in it.

namespace {

// The folder with a trailing "/", set before `full` turns on.
char fullFolder[4096];
size_t fullFolderLength = 0;
std::atomic<bool> full{false};
std::atomic<int> refusedWrites{0};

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

bool refuse(int fd)
{
    if (!inFullFolder(fd))
        return false;
    ++refusedWrites;
    errno = ENOSPC;
    return true;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *data, size_t size)
{
    if (refuse(fd))
        return -1;
    return ::syscall(SYS_write, fd, data, size);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    if (refuse(fd))
        return -1;
    return ::syscall(SYS_pwrite64, fd, data, size, offset);
}

} // extern "C"

FullDisk::FullDisk(const QString &folder)
{
    const std::string path = QDir(folder).canonicalPath().toStdString() + '/';
    if (path.size() >= sizeof fullFolder)
        return;
    std::memcpy(fullFolder, path.c_str(), path.size() + 1);
    fullFolderLength = path.size();
    refusedWrites = 0;
    full = true;
}

FullDisk::~FullDisk()
{
    full = false;
}

int FullDisk::refused()
{
    return refusedWrites;
}
