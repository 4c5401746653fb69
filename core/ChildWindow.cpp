#include "core/ChildWindow.h"

#include "core/MainFrame.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include "core/WindowManager.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarno::core {

ChildWindow::ChildWindow(const QString& name, Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    setObjectName(name);
    setProperty("Tag", tag());
    // Without a frame of its own the window paints its whole area.
    setAutoFillBackground(true);
}

ChildWindow::~ChildWindow() = default;

QString ChildWindow::tag() const
{
    return m_kind == Kind::List ? QStringLiteral("List") : QStringLiteral("Prop");
}

void ChildWindow::embed()
{
    if (m_subWindow)
        return;
    MainFrame* frame = MainFrame::instance();
    if (!frame || !frame->mdiArea() || frame->widget() == this)
        return;
    // No title bar: the sizes the windows are given leave room for a thin
    // border only. Each window closes through its own buttons, Escape and
    // the window manager.
    m_subWindow = frame->mdiArea()->addSubWindow(this, Qt::FramelessWindowHint);
    m_subWindow->setObjectName(objectName() + QStringLiteral("Frame"));
    m_subWindow->setContentsMargins(1, 1, 1, 1);
    m_subWindow->setStyleSheet(
        QStringLiteral("QMdiSubWindow#%1 { border: 1px solid palette(mid); }")
            .arg(m_subWindow->objectName()));
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_subWindow->setWindowTitle(windowTitle());
    connect(this, &QWidget::windowTitleChanged, m_subWindow, &QWidget::setWindowTitle);
}

QWidget* ChildWindow::frameWidget()
{
    embed();
    return m_subWindow ? static_cast<QWidget*>(m_subWindow) : this;
}

const QWidget* ChildWindow::frameWidget() const
{
    return m_subWindow ? static_cast<const QWidget*>(m_subWindow) : this;
}

QRect ChildWindow::geometryTwips() const
{
    const QWidget* w = frameWidget();
    return twips::fromPixels(w->geometry());
}

void ChildWindow::setTopTwips(int top)
{
    QWidget* w = frameWidget();
    w->move(w->x(), twips::toPixels(top, twips::perPixelY()));
}

void ChildWindow::setLeftTwips(int left)
{
    QWidget* w = frameWidget();
    w->move(twips::toPixels(left, twips::perPixelX()), w->y());
}

void ChildWindow::setHeightTwips(int height)
{
    QWidget* w = frameWidget();
    w->resize(w->width(), std::max(1, twips::toPixels(height, twips::perPixelY())));
}

void ChildWindow::showChild(bool raise)
{
    QWidget* w = frameWidget();
    w->show();
    show();
    if (raise) {
        w->raise();
        if (m_subWindow && m_subWindow->mdiArea())
            m_subWindow->mdiArea()->setActiveSubWindow(m_subWindow);
    }
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes a property window the way the manager closes it.
    if (m_kind == Kind::Prop && event->key() == Qt::Key_Escape &&
        event->modifiers() == Qt::NoModifier) {
        SubShowChildWindow(this, true, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

ChildWindow* findChildWindow(const QString& name)
{
    return qobject_cast<ChildWindow*>(WindowRegistry::instance().find(name));
}

ChildWindow* loadChild(const QString& name)
{
    auto& registry = WindowRegistry::instance();
    if (auto* loaded = findChildWindow(name))
        return loaded;
    auto* window = qobject_cast<ChildWindow*>(registry.load(name));
    if (window)
        window->Form_Load();
    return window;
}

} // namespace zarno::core
