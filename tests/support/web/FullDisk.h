#pragma once

#include <QString>

// Makes one folder act as a full disk for the life of the object: every write into a file there,
// by this process and its threads, fails with "no space left on the device", as the system says
// on a disk with no room. The browser engine then stops a download there as on a full disk, which
// a test cannot make otherwise without mounting a small file system.
class FullDisk {
public:
    explicit FullDisk(const QString &folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Writes refused so far.
    static int refused();
};
