#include "platform/WindowRegistry.h"

#include <QMdiSubWindow>

namespace zarno {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerFactory(const QString& name, Factory factory)
{
    if (!factory) {
        m_factories.erase(name);
        return;
    }
    m_factories[name] = std::move(factory);
}

bool WindowRegistry::hasFactory(const QString& name) const
{
    return m_factories.count(name) > 0;
}

void WindowRegistry::add(QWidget* window)
{
    if (!window)
        return;
    for (const auto& w : m_windows) {
        if (w == window)
            return;
    }
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        m_windows.removeIf([gone](const QPointer<QWidget>& w) { return !w || w == gone; });
    });
    Q_EMIT windowLoaded(window);
}

void WindowRegistry::remove(QWidget* window)
{
    m_windows.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
}

bool WindowRegistry::isLoaded(const QString& name) const
{
    return find(name) != nullptr;
}

QWidget* WindowRegistry::find(const QString& name) const
{
    for (const auto& w : m_windows) {
        if (w && w->objectName() == name)
            return w;
    }
    return nullptr;
}

QWidget* WindowRegistry::load(const QString& name)
{
    if (QWidget* loaded = find(name))
        return loaded;
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end())
        return nullptr;
    QWidget* window = factory->second();
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(name);
    add(window);
    return window;
}

QList<QWidget*> WindowRegistry::windows() const
{
    QList<QWidget*> list;
    for (const auto& w : m_windows) {
        if (w)
            list.append(w);
    }
    return list;
}

bool WindowRegistry::unload(QWidget* window)
{
    if (!window)
        return true;
    // A window inside the main window's area closes with its frame.
    QWidget* outer = window;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        outer = frame;
    if (!outer->close())
        return false;
    instance().remove(window);
    outer->hide();
    outer->deleteLater();
    return true;
}

} // namespace zarno
