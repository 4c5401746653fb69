#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

namespace zarno {

// The program's loaded windows in the order they were loaded, and the
// factories that load a window by name. A subsystem registers its windows'
// factories at start-up, so windows of one subsystem open windows of another
// without linking to it.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    // An empty factory takes the name's factory away.
    void registerFactory(const QString& name, Factory factory);
    bool hasFactory(const QString& name) const;

    // Records a window as loaded under its object name; it leaves the list
    // when it is destroyed.
    void add(QWidget* window);
    void remove(QWidget* window);

    // Case matters, as window names do.
    bool isLoaded(const QString& name) const;
    QWidget* find(const QString& name) const;
    template <typename T> T* find(const QString& name) const
    {
        return qobject_cast<T*>(find(name));
    }

    // The loaded window, or a newly loaded hidden one from its factory; null
    // only when the name has no factory.
    QWidget* load(const QString& name);

    // Loaded windows, first loaded first.
    QList<QWidget*> windows() const;

    // Closes and destroys a window as the program's unload does; false when
    // its close handler refused.
    static bool unload(QWidget* window);

Q_SIGNALS:
    void windowLoaded(QWidget* window);

private:
    QList<QPointer<QWidget>> m_windows;
    std::map<QString, Factory> m_factories;
};

} // namespace zarno
