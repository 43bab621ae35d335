/*
 * Takes write permission away from a folder or file, then tries a real write to see whether that
 * was enough. If the write still succeeds, the thread's capability to override permissions is
 * dropped and the write is tried again, which settles denied(). The destructors undo both steps.
 * Capabilities belong to a thread, so an object should be destroyed on the thread that made it.
 */
#include "ReadOnlyFolder.h"

#include <QFile>
#include <QFileDevice>

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Turns the calling thread's overriding of file permissions off or back on; false when it cannot.
bool overridePermissions(bool on)
{
#if defined(__linux__)
    // A process id of 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Only the effective set changes; the permitted set is kept, which is what lets the bits be
    // raised again. Both capabilities have numbers below 32, so they sit in the first data word.
    const __u32 bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (on)
        data[0].effective |= bits & data[0].permitted;
    else
        data[0].effective &= ~bits;
    return syscall(SYS_capset, &header, data) == 0;
#else
    Q_UNUSED(on);
    return false;
#endif
}

bool takesNewFile(const QString &folder)
{
    // The probe removes its file again, so a folder that accepts it is left as it was.
    QFile probe(folder + QStringLiteral("/.write-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

// Opening for writing changes nothing in a file that exists.
bool takesChange(const QString &file)
{
    // ExistingOnly keeps the probe from creating a missing file.
    QFile probe(file);
    return probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : m_folder(folder)
{
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (takesNewFile(m_folder))
        m_overrideDropped = overridePermissions(false);
    // Probed afresh, since dropping the override may have failed or not sufficed.
    m_denied = !takesNewFile(m_folder);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_overrideDropped)
        overridePermissions(true);
    // The mode put back is a fixed one, not the one the folder had before.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
}

ReadOnlyFile::ReadOnlyFile(const QString &file) : m_file(file)
{
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (takesChange(m_file))
        m_overrideDropped = overridePermissions(false);
    m_denied = !takesChange(m_file);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_overrideDropped)
        overridePermissions(true);
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
}
