#pragma once

#include <QString>

// Makes a folder take no new file for the life of the object, as it does for a user without write
// access to it. Permissions alone do not stop root: running as root, the calling thread (and the
// threads it starts meanwhile) also gives up overriding them. `denied()` is false when neither
// could be done, and the test cannot show what it means to.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool denied() const { return m_denied; }

private:
    QString m_folder;
    bool m_overrideDropped = false;
    bool m_denied = false;
};

// Makes a file take no change for the life of the object, its folder left writable, as for a user
// without write access to the file alone; as ReadOnlyFolder does, also for root.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &file);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool denied() const { return m_denied; }

private:
    QString m_file;
    bool m_overrideDropped = false;
    bool m_denied = false;
};
