#include "tray/TrayIcon.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QWidget>

namespace zarno::tray {

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    SystemTrayIcon(const QIcon& picture, const QString& tip, QMenu* menu)
    {
        m_icon.setIcon(picture);
        m_icon.setToolTip(tip);
        // The desktop shows the menu at the pointer on a right click itself.
        m_icon.setContextMenu(menu);
        connect(&m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        Q_EMIT mouseMessage(LeftButtonDown, QCursor::pos());
                });
    }
    void add() override { m_icon.show(); }
    void remove() override { m_icon.hide(); }
    bool isAdded() const override { return m_icon.isVisible(); }

private:
    QSystemTrayIcon m_icon;
};

class StandInWindow : public QWidget {
public:
    StandInWindow(TrayIcon* owner, const QIcon& picture, const QString& tip) : m_owner(owner)
    {
        setObjectName(QStringLiteral("TrayStandIn"));
        setWindowTitle(tip);
        setWindowIcon(picture);
        setToolTip(tip);
        auto* layout = new QHBoxLayout(this);
        auto* image = new QLabel(this);
        image->setPixmap(picture.pixmap(24, 24));
        layout->addWidget(image);
        layout->addWidget(new QLabel(tip, this));
        setFixedSize(sizeHint());
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Q_EMIT m_owner->mouseMessage(TrayIcon::LeftButtonDown,
                                         event->globalPosition().toPoint());
        else if (event->button() == Qt::RightButton)
            Q_EMIT m_owner->mouseMessage(TrayIcon::RightButtonDown,
                                         event->globalPosition().toPoint());
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Closing the only handle on the program ends it, as "&Close" does.
        event->ignore();
        Q_EMIT m_owner->closeRequested();
    }

private:
    TrayIcon* m_owner;
};

class StandInIcon : public TrayIcon {
public:
    StandInIcon(const QIcon& picture, const QString& tip) : m_window(this, picture, tip) {}
    void add() override { m_window.show(); }
    void remove() override { m_window.hide(); }
    bool isAdded() const override { return m_window.isVisible(); }

private:
    StandInWindow m_window;
};

} // namespace

std::unique_ptr<TrayIcon> TrayIcon::create(const QIcon& picture, const QString& tip, QMenu* menu)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<SystemTrayIcon>(picture, tip, menu);
    return std::make_unique<StandInIcon>(picture, tip);
}

} // namespace zarno::tray
