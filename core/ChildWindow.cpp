#include "core/ChildWindow.h"

#include "core/MainFrame.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include "core/WindowManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

namespace zarno::core {

namespace {

const char* const kCloseBoxName = "CloseBox";
constexpr int kCloseBoxSize = 13;

bool isPlainEscape(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

} // namespace

// Watches the frame for the window: subclasses filter events of their own
// and need not pass these on.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(ChildWindow* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isPlainEscape(event)) {
            m_window->closeByUser();
            return true;
        }
        switch (event->type()) {
        case QEvent::Resize:
            // A size the window gives its frame itself is the size it wants.
            if (!m_window->m_fitting)
                m_window->m_wantedSize = static_cast<QResizeEvent*>(event)->size();
            m_window->fitToArea();
            // The window's own widget is laid over the box on every resize.
            m_window->placeCloseBox();
            break;
        case QEvent::Move:
        case QEvent::Show:
            m_window->fitToArea();
            m_window->placeCloseBox();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ChildWindow* m_window;
};

// Escape typed while no control has the focus reaches the main window: it
// closes the child window in front, as the user sees it as the active one.
class AreaWatcher : public QObject {
public:
    explicit AreaWatcher(QMdiArea* area) : QObject(area), m_area(area) {}

    static void watch(QMdiArea* area, QWidget* mainWindow)
    {
        static const char* const watched = "childWindowsWatched";
        if (area->property(watched).toBool())
            return;
        area->setProperty(watched, true);
        auto* watcher = new AreaWatcher(area);
        mainWindow->installEventFilter(watcher);
        area->viewport()->installEventFilter(watcher);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The main window's area grew or shrank: its windows fit it again.
        if (watched == m_area->viewport()) {
            if (event->type() == QEvent::Resize) {
                for (QMdiSubWindow* frame : m_area->subWindowList()) {
                    if (auto* child = qobject_cast<ChildWindow*>(frame->widget()))
                        child->fitToArea();
                }
            }
            return QObject::eventFilter(watched, event);
        }
        if (!isPlainEscape(event) || QApplication::focusWidget())
            return QObject::eventFilter(watched, event);
        if (ChildWindow* front = frontWindow()) {
            front->closeByUser();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ChildWindow* frontWindow() const
    {
        const QList<QMdiSubWindow*> stack = m_area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
            auto* child = qobject_cast<ChildWindow*>((*it)->widget());
            if (child && (*it)->isVisible())
                return child;
        }
        return nullptr;
    }

    QMdiArea* m_area;
};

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
    // A click on a part that takes no focus leaves the focus on the frame;
    // Escape typed there closes the window too.
    m_wantedSize = m_subWindow->size();
    m_subWindow->installEventFilter(new FrameWatcher(this));
    AreaWatcher::watch(frame->mdiArea(), frame->widget());
    if (m_kind == Kind::List) {
        // The close box the title bar would have carried, inside the border.
        auto* box = new QToolButton(m_subWindow);
        box->setObjectName(QString::fromLatin1(kCloseBoxName));
        box->setAutoRaise(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setToolTip(tr("Close"));
        box->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        box->setIconSize(QSize(kCloseBoxSize - 4, kCloseBoxSize - 4));
        box->setFixedSize(kCloseBoxSize, kCloseBoxSize);
        connect(box, &QToolButton::clicked, this, &ChildWindow::closeByUser);
        placeCloseBox();
    }
}

void ChildWindow::placeCloseBox()
{
    if (!m_subWindow)
        return;
    auto* box = m_subWindow->findChild<QToolButton*>(QString::fromLatin1(kCloseBoxName),
                                                     Qt::FindDirectChildrenOnly);
    if (!box)
        return;
    const QMargins border = m_subWindow->contentsMargins();
    box->move(m_subWindow->width() - border.right() - box->width(), border.top());
    box->raise();
}

void ChildWindow::fitToArea()
{
    if (!m_subWindow || !m_subWindow->mdiArea() || m_fitting || !m_wantedSize.isValid())
        return;
    const QWidget* area = m_subWindow->mdiArea()->viewport();
    // A window sliding in is measured from where the slide ends.
    const int top =
        std::max(m_subWindow->y(), twips::toPixels(layout::kChildTop, twips::perPixelY()));
    const int left = std::max(m_subWindow->x(), 0);
    const QSize room(std::max(1, area->width() - left), std::max(1, area->height() - top));
    const QSize size = m_wantedSize.boundedTo(room);
    if (size == m_subWindow->size())
        return;
    m_fitting = true;
    m_subWindow->resize(size);
    m_fitting = false;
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
    const int pixels = std::max(1, twips::toPixels(height, twips::perPixelY()));
    if (!m_subWindow) {
        w->resize(w->width(), pixels);
        return;
    }
    // The width asked for before stays asked for, whatever room there was.
    m_wantedSize.setHeight(pixels);
    w->resize(m_wantedSize);
    fitToArea();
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

void ChildWindow::closeByUser()
{
    if (m_kind == Kind::Prop)
        SubShowChildWindow(this, true, false);
    else
        WindowRegistry::unload(this);
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape that no control of the window took for itself.
    if (isPlainEscape(event)) {
        closeByUser();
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
