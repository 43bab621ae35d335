#pragma once

// Times a program from its launch to the first paint of its first window, as the X server sees it:
// a client of the same display listens for the windows made on the root and asks the server's
// DAMAGE extension to report the first drawing into each one once it is mapped. The program needs
// no hook of its own; it runs as users start it. Only for an X server with no window manager
// (Xvfb), where the top-level windows are children of the root.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace firstpaint {

struct Launch {
    bool painted = false;
    double nanoseconds = 0; // launch to first paint
    qint64 residentKiB = 0; // VmRSS once the window is painted and `settle` has passed
    QString failure;        // why there was no paint, with the program's error output
};

// The resident memory of a running process in KiB, or 0.
inline qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

class Watch {
public:
    Watch()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            m_error = QStringLiteral("no X display to watch");
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &s_damage);
        if (!damage || !damage->present) {
            m_error = QStringLiteral("the X server has no DAMAGE extension");
            return;
        }
        m_damageEvent = damage->first_event;
        // The extension answers nothing before its version is agreed.
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t clientMajor, clientMinor;
        } version{0, 0, 0, 1, 1};
        const unsigned int cookie = send(0, false, &version, sizeof version);
        free(xcb_wait_for_reply(m_connection, cookie, nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Watch() { xcb_disconnect(m_connection); }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // Why no program can be watched, or empty.
    QString error() const { return m_error; }

    // Starts `program`, waits for its first paint, reads its memory after `settle` and ends it.
    Launch run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               std::chrono::milliseconds settle = {}, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        Launch launch;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
        QSet<xcb_window_t> made, mapped;
        // Kept in a file, so a full pipe never holds the program up; read only when it fails.
        QTemporaryFile errors;
        errors.open();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(errors.fileName());
        const auto start = std::chrono::steady_clock::now();
        process.start(program, arguments);
        const auto deadline = start + limit;
        while (!launch.painted && std::chrono::steady_clock::now() < deadline) {
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&descriptor, 1, 50);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                    // Every window the server reports is watched from its making, before it can be drawn.
                    struct {
                        uint8_t major, minor;
                        uint16_t length;
                        uint32_t damage, drawable;
                        uint8_t level, pad[3];
                    } create{0, 1, 0, xcb_generate_id(m_connection), created->window, 0, {}};
                    send(1, true, &create, sizeof create);
                    made.insert(created->window);
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto *shown = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (made.contains(shown->window))
                        mapped.insert(shown->window);
                } else if (type == m_damageEvent) {
                    // The event's drawable follows its type, level and sequence number.
                    uint32_t drawable = 0;
                    std::memcpy(&drawable, reinterpret_cast<const char *>(event) + 4, sizeof drawable);
                    if (mapped.contains(drawable) && !launch.painted) {
                        launch.painted = true;
                        launch.nanoseconds =
                            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
                    }
                }
                free(event);
            }
            xcb_flush(m_connection);
            if (!launch.painted && process.state() == QProcess::NotRunning)
                break;
            if (!launch.painted)
                process.waitForFinished(0);
        }
        if (launch.painted) {
            std::this_thread::sleep_for(settle);
            launch.residentKiB = residentKiB(process.processId());
        } else {
            launch.failure = process.state() == QProcess::NotRunning
                                 ? QStringLiteral("%1 ended (status %2) before its first paint")
                                       .arg(program)
                                       .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1)
                                 : QStringLiteral("%1 painted nothing within %2 s").arg(program).arg(limit.count());
        }
        process.kill();
        process.waitForFinished(10000);
        if (!launch.painted)
            launch.failure += QStringLiteral(":\n") + QString::fromLocal8Bit(errors.readAll());
        return launch;
    }

private:
    unsigned int send(uint8_t opcode, bool isVoid, void *request, size_t size)
    {
        iovec parts[4] = {};
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        xcb_protocol_request_t protocol{2, &s_damage, opcode, isVoid};
        return xcb_send_request(m_connection, 0, parts + 2, &protocol);
    }

    static inline xcb_extension_t s_damage = {"DAMAGE", 0};
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
    QString m_error;
};

} // namespace firstpaint
