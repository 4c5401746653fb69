#include "platform/HotKey.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace zarno {

namespace {

class NoHotKey : public HotKey {
public:
    bool registerShiftEnter() override { return false; }
};

// Grabs Shift+Enter on the root window. The grab is made for the lock
// modifiers too, or Caps Lock or Num Lock would hide the key.
class X11HotKey : public HotKey, public QAbstractNativeEventFilter {
public:
    X11HotKey(Display* display, xcb_connection_t* connection)
        : m_display(display), m_connection(connection)
    {
    }

    ~X11HotKey() override
    {
        if (!m_keycode)
            return;
        qApp->removeNativeEventFilter(this);
        const xcb_window_t root = rootWindow();
        for (uint16_t mods : modifierSets())
            xcb_ungrab_key(m_connection, m_keycode, root, mods);
        xcb_flush(m_connection);
    }

    bool registerShiftEnter() override
    {
        if (m_keycode)
            return true;
        const xcb_keycode_t code = XKeysymToKeycode(m_display, XK_Return);
        if (!code)
            return false;
        const xcb_window_t root = rootWindow();
        bool granted = true;
        for (uint16_t mods : modifierSets()) {
            auto cookie = xcb_grab_key_checked(m_connection, 1, root, mods, code,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                free(error);
                granted = false;
            }
        }
        if (!granted) {
            for (uint16_t mods : modifierSets())
                xcb_ungrab_key(m_connection, code, root, mods);
            xcb_flush(m_connection);
            return false;
        }
        m_keycode = code;
        qApp->installNativeEventFilter(this);
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->detail != m_keycode || !(key->state & XCB_MOD_MASK_SHIFT))
            return false;
        Q_EMIT activated();
        return true;
    }

private:
    static std::initializer_list<uint16_t> modifierSets()
    {
        static const std::initializer_list<uint16_t> sets = {
            XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK,
            XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2,
            XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
        return sets;
    }

    xcb_window_t rootWindow() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    Display* m_display;
    xcb_connection_t* m_connection;
    xcb_keycode_t m_keycode = 0;
};

} // namespace

std::unique_ptr<HotKey> HotKey::createDefault()
{
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (x11->display() && x11->connection())
            return std::make_unique<X11HotKey>(x11->display(), x11->connection());
    }
    return std::make_unique<NoHotKey>();
}

} // namespace zarno
