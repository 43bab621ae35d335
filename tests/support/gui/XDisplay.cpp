#include "XDisplay.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#if defined(MERIVANE_X11) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

xcb_connection_t *connection()
{
    // Null when Qt runs on another platform plugin, so callers test the connection before using
    // it.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// XCB allocates replies with malloc and leaves them to the caller, so they must go back through
// free, not delete.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The key that gives the symbol with no modifier held, as the server's keyboard map has it.
xcb_keycode_t keyCode(xcb_connection_t *x, quint32 keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(x);
    // Keycodes lie between 8 and 255, so the count is at most 248 and fits the request's one byte.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Owned<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, setup->min_keycode, quint8(count)), nullptr),
        &std::free);
    if (!map)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int code = 0; code < count; ++code) {
        // The map holds keysyms_per_keycode symbols for each key, the unmodified one first. With 7
        // per key and a lowest keycode of 8, entry 30 is read at index 210 and stands for keycode
        // 38.
        if (symbols[code * map->keysyms_per_keycode] == keysym)
            return xcb_keycode_t(setup->min_keycode + code);
    }
    // Zero is no valid keycode, so it can mean that no key gives the symbol.
    return 0;
}

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    // The 0 asks the server to create a name it does not know yet, so an unfamiliar name still
    // yields an atom.
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, quint16(qstrlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window property's bytes; empty when it is not set.
QByteArray property(xcb_connection_t *x, xcb_window_t window, xcb_atom_t name)
{
    // The property is left in place, and the length limit counts 32-bit units, so at most 4096
    // bytes come back.
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->format == 0)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()) * (reply->format / 8));
}

std::vector<quint32> words(const QByteArray &bytes)
{
    std::vector<quint32> out(size_t(bytes.size()) / sizeof(quint32));
    // Copying avoids reading 32-bit values through a byte pointer that may not be aligned for
    // them.
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(quint32));
    return out;
}

} // namespace

bool xdisplay::available()
{
    // The name is tested first, so the connection is asked for only under xcb.
    return QGuiApplication::platformName() == QLatin1String("xcb") && connection();
}

void xdisplay::clickKey(QWidget *widget, quint32 keysym, quint16 state)
{
    xcb_connection_t *x = connection();
    const xcb_keycode_t code = x ? keyCode(x, keysym) : 0;
    if (!code)
        return;
    // Keys go to the top-level window, and Qt passes them on to the widget that has the focus.
    // Asking for winId() creates the native window if there is none yet.
    const xcb_window_t window = xcb_window_t(widget->window()->winId());
    for (const quint8 type : {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        event.event = window;
        event.same_screen = 1;
        event.state = state;
        xcb_send_event(x, 0, window, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char *>(&event));
    }
    // XCB buffers requests, so without the flush the wait below could begin with the events still
    // unsent.
    xcb_flush(x);
    // The release comes back after the press, so the press has been handled once it is seen.
    struct ReleaseSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen = seen || event->type() == QEvent::KeyRelease;
            // Returning false lets the event go on to its receiver; the filter only watches.
            return false;
        }
    } release;
    // Installing the filter after sending loses nothing, because Qt delivers the events only once
    // the wait runs its loop. The wait gives up quietly after two seconds.
    qApp->installEventFilter(&release);
    (void)QTest::qWaitFor([&] { return release.seen; }, 2000);
    qApp->removeEventFilter(&release);
}

xdisplay::WindowHints xdisplay::hintsOf(QWidget *window)
{
    WindowHints hints;
    xcb_connection_t *x = connection();
    if (!x)
        return hints;
    const xcb_window_t id = xcb_window_t(window->winId());
    hints.title = QString::fromUtf8(property(x, id, atom(x, "_NET_WM_NAME")));
    // The window manager's own hints: which functions and decorations the window asks for.
    enum : quint32 { Functions = 1, Decorations = 2 };
    enum : quint32 { FunctionsAll = 1, Resize = 2, Minimise = 8, Maximise = 16 };
    enum : quint32 { DecorationsAll = 1, ResizeHandle = 4, MinimiseButton = 32, MaximiseButton = 64 };
    const std::vector<quint32> motif = words(property(x, id, atom(x, "_MOTIF_WM_HINTS")));
    // Field 0 holds flags telling which other fields count; a field not flagged restricts nothing.
    // When the "all" bit is set, the other bits name what is taken away, hence the inequality.
    // Functions of 17 (1 + 16) offer minimise but not maximise, while 10 (2 + 8) offers resize and
    // minimise alone.
    const auto offers = [&](int field, quint32 flag, quint32 all, quint32 bit) {
        if (motif.size() <= size_t(field) || !(motif[0] & flag))
            return true;
        return bool(motif[size_t(field)] & all) != bool(motif[size_t(field)] & bit);
    };
    hints.minimise =
        offers(1, Functions, FunctionsAll, Minimise) && offers(2, Decorations, DecorationsAll, MinimiseButton);
    hints.maximise =
        offers(1, Functions, FunctionsAll, Maximise) && offers(2, Decorations, DecorationsAll, MaximiseButton);
    // The size hints: a least size that is also the greatest leaves nothing to resize.
    enum : quint32 { LeastSize = 16, GreatestSize = 32 };
    const std::vector<quint32> size = words(property(x, id, XCB_ATOM_WM_NORMAL_HINTS));
    // Words 5 and 6 are the least width and height, 7 and 8 the greatest. A least and greatest
    // size of 400 by 300 is fixed; if either flag is missing, the window counts as resizable here.
    const bool fixed = size.size() >= 9 && (size[0] & LeastSize) && (size[0] & GreatestSize) && size[5] == size[7] &&
                       size[6] == size[8];
    hints.resizable = !fixed && offers(1, Functions, FunctionsAll, Resize);
    return hints;
}

#else

bool xdisplay::available()
{
    return false;
}

// Returns without sending anything, so a test that needs the key to arrive has to ask available()
// first.
void xdisplay::clickKey(QWidget *, quint32, quint16) {}

xdisplay::WindowHints xdisplay::hintsOf(QWidget *)
{
    return {};
}

#endif
