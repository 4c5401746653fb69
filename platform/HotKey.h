#pragma once

#include <QObject>

#include <memory>

namespace zarno {

// A system-wide key that brings the main window to the front.
class HotKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Takes Shift+Enter for this program; false when the desktop cannot give
    // it (no X11, or another program holds it).
    virtual bool registerShiftEnter() = 0;

    // The X11 key grab where the program runs on X11, else one that always
    // refuses.
    static std::unique_ptr<HotKey> createDefault();

Q_SIGNALS:
    void activated();
};

// For tests: grants or refuses as told, and fires on demand.
class FakeHotKey : public HotKey {
    Q_OBJECT
public:
    explicit FakeHotKey(bool available) : m_available(available) {}
    bool registerShiftEnter() override { return m_registered = m_available; }
    bool isRegistered() const { return m_registered; }
    void press() { Q_EMIT activated(); }

private:
    bool m_available;
    bool m_registered = false;
};

} // namespace zarno
