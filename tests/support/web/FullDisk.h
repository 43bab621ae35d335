#pragma once

#include <QString>

// Makes one folder act as a small disk for the life of the object: a file there takes `bytes`, and
// every write past them, by this process and its threads, fails with "no space left on the
// device". The browser engine then stops a download there as on a full disk, which a test cannot
// make otherwise without mounting a small file system, a thing only the administrator may do.
class FullDisk {
public:
    FullDisk(const QString &folder, qint64 bytes);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};
