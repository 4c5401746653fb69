#pragma once

#include <QObject>
#include <QPoint>

#include <memory>

class QIcon;
class QMenu;

namespace zarno::tray {

// The program's icon in the desktop's notification area. Where the desktop
// has none, a small plain window with the same picture, tip and menu stands
// in for it, so the program can still be shown and closed.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // The mouse messages the icon reports to its window.
    enum Message { LeftButtonDown = 513, RightButtonDown = 516 };

    // The notification-area icon when the desktop offers one, else the
    // stand-in window. The menu is the program's tray menu.
    static std::unique_ptr<TrayIcon> create(const QIcon& picture, const QString& tip, QMenu* menu);

    virtual void add() = 0;
    virtual void remove() = 0;
    virtual bool isAdded() const = 0;

Q_SIGNALS:
    // A button went down on the icon; the menu itself is the desktop's
    // business where it shows it on its own.
    void mouseMessage(int message, const QPoint& globalPos);
    // The stand-in window was closed from its frame.
    void closeRequested();
};

} // namespace zarno::tray
