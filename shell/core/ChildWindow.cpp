#include "shell/core/ChildWindow.h"

#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "shell/core/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarno::shell {

ChildWindow::ChildWindow(const QString& name, Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    setObjectName(name);
    setProperty("Tag", tag());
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
    m_subWindow = frame->mdiArea()->addSubWindow(this);
    m_subWindow->setObjectName(objectName() + QStringLiteral("Frame"));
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

} // namespace zarno::shell
