#include "core/WindowManager.h"

#include "core/BrowserPanel.h"
#include "core/Logon.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>
#include <functional>

namespace zarno::core {

namespace {

using Kind = ChildWindow::Kind;
using Op = LayoutStep::Op;

const QString kCalendar = QStringLiteral("Calendar");
const char* const kSlideName = "slideIn";

// Builds a plan step by step, keeping track of which windows are still
// loaded so that later steps only reach the windows that remain.
class Planner {
public:
    explicit Planner(const LayoutInput& in) : m_in(in), m_windows(in.windows) {}

    LayoutPlan run();

private:
    void add(Op op, const QString& window, int value = 0)
    {
        m_plan.steps.append({op, window, value});
    }
    void unloadWhere(const std::function<bool(const LoadedWindow&)>& unload);
    bool isLoaded(const QString& name) const;
    // Loaded list windows in load order, the planner left out on request.
    QStringList listWindows(bool withCalendar) const;
    int mainHeight() const { return m_plan.mainRect.height(); }
    // Taller than any list of the short layouts.
    bool laidOutTall(const QString& name) const
    {
        return std::any_of(m_windows.cbegin(), m_windows.cend(), [&](const LoadedWindow& w) {
            return w.name == name && w.height > layout::kTwoWindowListHeight;
        });
    }

    void propertyPass();
    void twoWindowListPass();
    void placeProperty();
    void placeList();
    void formatCalendar(bool flag);

    const LayoutInput& m_in;
    QList<LoadedWindow> m_windows;
    LayoutPlan m_plan;
    bool m_formUnloaded = false;
};

QRect mainRectFor(const LayoutInput& in)
{
    QRect r = in.mainRect;
    // With a panel shown the main window keeps the height it was given for it.
    if (!in.panelVisible) {
        if (in.stretch) {
            r.setHeight(in.workArea.height());
            if (in.workArea.height() < r.top() + r.height())
                r.moveTop(in.workArea.height() - r.height());
        } else {
            r.setHeight(layout::kShortMainHeight);
        }
    }
    r.setWidth(in.window2 ? layout::kWideMainWidth : layout::kNarrowMainWidth);
    r = placeMainWindow(in.stick, in.screenSize, r);
    if (in.window2 && in.workArea.width() < r.left() + r.width())
        r.moveLeft(in.workArea.width() - r.width());
    // A bottom corner measured from the whole screen would put a window as
    // tall as the work area above the screen, toolbar and all.
    return keepTopInWorkArea(r, in.workArea);
}

LayoutPlan Planner::run()
{
    if (m_in.mailSending)
        return m_plan;
    m_plan.active = true;
    m_plan.calendarShown = m_in.formName == kCalendar && !m_in.window2;
    m_plan.mainRect = mainRectFor(m_in);
    propertyPass();
    twoWindowListPass();
    if (m_in.closeOnly || !m_in.formKind)
        return m_plan;
    if (*m_in.formKind == Kind::Prop)
        placeProperty();
    else
        placeList();
    m_plan.formShown = true;
    return m_plan;
}

void Planner::unloadWhere(const std::function<bool(const LoadedWindow&)>& unload)
{
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        if (unload(m_windows[i])) {
            add(Op::Unload, m_windows[i].name);
            m_windows.removeAt(i--);
        }
    }
}

bool Planner::isLoaded(const QString& name) const
{
    return std::any_of(m_windows.cbegin(), m_windows.cend(),
                       [&](const LoadedWindow& w) { return w.name == name; });
}

QStringList Planner::listWindows(bool withCalendar) const
{
    QStringList names;
    for (const auto& w : m_windows) {
        if (w.kind == Kind::List && (withCalendar || w.name != kCalendar))
            names.append(w.name);
    }
    return names;
}

void Planner::propertyPass()
{
    unloadWhere([this](const LoadedWindow& w) {
        const bool unload =
            w.kind == Kind::Prop && (w.name != m_in.formName || m_in.closeOnly || m_in.fromList);
        if (unload && w.name == m_in.formName)
            m_formUnloaded = true;
        return unload;
    });
}

void Planner::twoWindowListPass()
{
    if (m_in.panelVisible || !m_in.window2)
        return;
    for (const QString& name : listWindows(false)) {
        add(Op::Top, name, layout::kChildTop);
        add(Op::Height, name, mainHeight() - layout::kChildTop - layout::kBottomGap);
    }
}

void Planner::formatCalendar(bool flag)
{
    // The planner is laid out only when it is open; the call never opens it.
    if (isLoaded(kCalendar))
        add(Op::FormatCalendar, kCalendar, flag ? 1 : 0);
}

void Planner::placeProperty()
{
    const QString& form = m_in.formName;
    // A window unloaded by the property pass is referred to again and so
    // comes back as a new one, reading its handed-over record afresh.
    if (m_formUnloaded) {
        add(Op::Reload, form);
        m_windows.append({form, Kind::Prop, 0});
    }
    if (m_in.window2 && !isLeftColumnDialog(form)) {
        add(Op::Left, form, layout::kRightColumn);
        if (m_in.stretch) {
            // The right column's lists move down below the property window.
            for (const QString& name : listWindows(false)) {
                add(Op::Top, name, layout::kLowerListTop);
                add(Op::Height, name, mainHeight() - layout::kLowerListTop - layout::kBottomGap);
            }
        }
    } else {
        add(Op::Left, form, layout::kLeftColumn);
    }
    add(Op::Show, form, 1);
    int height = 0;
    for (const auto& w : m_in.windows) {
        if (w.name == form)
            height = w.height;
    }
    add(Op::SlideIn, form, slideStartTop(height));
}

void Planner::placeList()
{
    const QString& form = m_in.formName;
    const bool isCalendar = form == kCalendar;
    if (!(m_in.stretch && m_in.window2) && !isCalendar)
        m_plan.lastWindow2 = form;

    if (!m_in.window2) {
        unloadWhere([&](const LoadedWindow& w) {
            return w.kind == Kind::List && w.name != form && (!m_in.stretch || w.name != kCalendar);
        });
        if (!m_in.stretch) {
            // A planner the stretched layout left tall takes its compact
            // layout again, or its day grid would lie below its edge.
            if (isCalendar && laidOutTall(form))
                formatCalendar(true);
            add(Op::Top, form, layout::kChildTop);
            add(Op::Left, form, layout::kLeftColumn);
            add(Op::Height, form, layout::kPlainListHeight);
        } else if (isCalendar) {
            add(Op::Top, form, layout::kChildTop);
            add(Op::Left, form, layout::kLeftColumn);
            add(Op::Height, form, mainHeight() - layout::kChildTop - layout::kBottomGap);
            formatCalendar(false);
        } else {
            // The planner stays above the second list window.
            add(Op::Top, form, layout::kLowerListTop);
            add(Op::Left, form, layout::kLeftColumn);
            formatCalendar(true);
            add(Op::Height, form, mainHeight() - layout::kLowerListTop - layout::kBottomGap);
        }
        add(Op::Show, form, 0);
        return;
    }

    // Two windows: the planner on the left, one more list on the right.
    if (!isCalendar) {
        unloadWhere([&](const LoadedWindow& w) {
            return w.kind == Kind::List && w.name != form && w.name != kCalendar;
        });
    }
    add(Op::Top, form, layout::kChildTop);
    add(Op::Left, form, isCalendar ? layout::kLeftColumn : layout::kRightColumn);
    formatCalendar(!m_in.stretch);
    add(Op::Show, form, 0);
    const int height = m_in.stretch ? mainHeight() - layout::kChildTop - layout::kBottomGap
                                    : layout::kTwoWindowListHeight;
    for (const QString& name : listWindows(true))
        add(Op::Height, name, height);
}

} // namespace

bool isLeftColumnDialog(const QString& name)
{
    static const QStringList names{QStringLiteral("About"),       QStringLiteral("ChangeEventTime"),
                                   QStringLiteral("DeleteEvent"), QStringLiteral("EventProps"),
                                   QStringLiteral("EventSearch"), QStringLiteral("PlannerSummary"),
                                   QStringLiteral("UserPrefs")};
    return names.contains(name);
}

LayoutPlan planChildWindow(const LayoutInput& in)
{
    return Planner(in).run();
}

QRect placeMainWindow(int stick, QSize screenSize, QRect frameRect)
{
    QRect r = frameRect;
    const int bottomTop = screenSize.height() - layout::kBottomGap - r.height();
    const int rightLeft = screenSize.width() - r.width();
    switch (stick) {
    case 1:
        r.moveTo(0, 0);
        break;
    case 2:
        r.moveTo(0, bottomTop);
        break;
    case 3:
        r.moveTo(rightLeft, 0);
        break;
    case 4:
        r.moveTo(rightLeft, bottomTop);
        break;
    default:
        break;
    }
    return r;
}

QRect keepTopInWorkArea(QRect frameRect, const QRect& workArea)
{
    if (workArea.isValid() && frameRect.top() < workArea.top())
        frameRect.moveTop(workArea.top());
    return frameRect;
}

// ---- Applying a plan to the real windows ----

namespace {

std::optional<Kind> kindOf(const QWidget* window)
{
    if (const auto* child = qobject_cast<const ChildWindow*>(window))
        return child->kind();
    return std::nullopt;
}

QScreen* mainScreen(MainFrame* frame)
{
    return frame ? frame->widget()->screen() : nullptr;
}

LayoutInput currentInput(QWidget* form, bool closeOnly, bool fromList, MainFrame* frame)
{
    const auto& g = app();
    LayoutInput in;
    in.stretch = g.gStretch;
    in.window2 = g.gWindow2;
    in.mailSending = g.gMailSending;
    in.lastWindow2 = g.gLastWindow2;
    in.stick = g.gStick;
    in.panelVisible = frame && frame->panelsVisible();
    in.screenSize = twips::screenSize(mainScreen(frame));
    in.workArea = frame ? frame->workAreaTwips() : twips::workArea();
    if (frame)
        in.mainRect = frame->frameRectTwips();
    for (QWidget* w : WindowRegistry::instance().windows()) {
        const auto* child = qobject_cast<const ChildWindow*>(w);
        in.windows.append(
            {w->objectName(), kindOf(w), child ? child->geometryTwips().height() : 0});
    }
    in.formName = form->objectName();
    in.formKind = kindOf(form);
    in.closeOnly = closeOnly;
    in.fromList = fromList;
    return in;
}

void stopSlide(QWidget* frameWidget)
{
    auto* slide =
        frameWidget->findChild<QPropertyAnimation*>(kSlideName, Qt::FindDirectChildrenOnly);
    if (!slide)
        return;
    // Deleted once stopped; the name keeps a new slide from finding it.
    slide->setObjectName(QString());
    slide->stop();
}

// The slide runs on after the call returns; being a child of the frame it
// ends with the window, and a new call for the window starts it afresh.
void slideIn(ChildWindow& window)
{
    QWidget* frameWidget = window.frameWidget();
    stopSlide(frameWidget);
    window.setTopTwips(slideStartTop(window.geometryTwips().height()));
    auto* slide = new QPropertyAnimation(frameWidget, "pos", frameWidget);
    slide->setObjectName(QString::fromLatin1(kSlideName));
    slide->setDuration(layout::kSlideMs);
    slide->setStartValue(frameWidget->pos());
    slide->setEndValue(
        QPoint(frameWidget->x(), twips::toPixels(layout::kChildTop, twips::perPixelY())));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

class Executor {
public:
    Executor(QWidget* form, MainFrame* frame)
        : m_form(form), m_formName(form->objectName()), m_frame(frame)
    {
    }

    void apply(const LayoutPlan& plan);

private:
    QWidget* resolve(const QString& name) const;
    void applyStep(const LayoutStep& step);

    QPointer<QWidget> m_form;
    QString m_formName;
    MainFrame* m_frame;
};

QWidget* Executor::resolve(const QString& name) const
{
    if (name == m_formName)
        return m_form;
    return WindowRegistry::instance().find(name);
}

void Executor::apply(const LayoutPlan& plan)
{
    auto& g = app();
    g.gCalendarShown = plan.calendarShown;
    if (m_frame) {
        const QRect& r = plan.mainRect;
        m_frame->setFrameSizeTwips(r.width(), r.height());
        m_frame->setFrameTopLeftTwips(r.left(), r.top());
    }
    if (plan.lastWindow2)
        g.gLastWindow2 = *plan.lastWindow2;
    // Handlers run by a step (close, load) may change the windows; every step
    // looks its window up again and skips one that has gone.
    for (const LayoutStep& step : plan.steps)
        applyStep(step);
}

void Executor::applyStep(const LayoutStep& step)
{
    if (step.op == Op::Reload) {
        m_form = loadChild(step.window);
        return;
    }
    QWidget* window = resolve(step.window);
    if (!window || (m_frame && window == m_frame->widget()))
        return;
    if (step.op == Op::Unload) {
        if (auto* child = qobject_cast<ChildWindow*>(window))
            stopSlide(child->frameWidget());
        WindowRegistry::unload(window);
        if (window == m_form)
            m_form = nullptr;
        return;
    }
    auto* child = qobject_cast<ChildWindow*>(window);
    if (!child)
        return;
    switch (step.op) {
    case Op::Top:
        child->setTopTwips(step.value);
        break;
    case Op::Left:
        child->setLeftTwips(step.value);
        break;
    case Op::Height:
        child->setHeightTwips(step.value);
        break;
    case Op::FormatCalendar: {
        bool flag = step.value != 0;
        child->SubFormatSize(flag);
        break;
    }
    case Op::Show:
        child->showChild(step.value != 0);
        break;
    case Op::SlideIn:
        slideIn(*child);
        break;
    case Op::Unload:
    case Op::Reload:
        break;
    }
}

} // namespace

void SubShowChildWindow(QWidget* form, bool closeOnly, bool fromList)
{
    if (!form || app().gMailSending)
        return;
    // A child window handed in is loaded from now on, as any window is once
    // it is referred to.
    if (qobject_cast<ChildWindow*>(form))
        WindowRegistry::instance().add(form);
    MainFrame* frame = MainFrame::instance();
    const LayoutPlan plan = planChildWindow(currentInput(form, closeOnly, fromList, frame));
    Executor(form, frame).apply(plan);
}

void SubPlaceMainWindow()
{
    MainFrame* frame = MainFrame::instance();
    if (!frame)
        return;
    const QRect now = frame->frameRectTwips();
    const QRect placed =
        keepTopInWorkArea(placeMainWindow(app().gStick, twips::screenSize(mainScreen(frame)), now),
                          twips::workArea(mainScreen(frame)));
    if (placed.topLeft() != now.topLeft())
        frame->setFrameTopLeftTwips(placed.left(), placed.top());
}

void SubEnd2ndWindow()
{
    auto& g = app();
    if (MainFrame* frame = MainFrame::instance()) {
        browserPanelStop();
        const QRect r = frame->frameRectTwips();
        g.gMain2ndTop = r.top();
        g.gMain2ndLeft = r.left();
        g.gMain2ndHeight = r.height();
        frame->setFrameTopLeftTwips(qRound(g.gSavedMainLeft), qRound(g.gSavedMainTop));
        frame->hidePanels();
        frame->setPanelHeightsTwips(layout::kClosedPanelHeight);
    }
    g.gStretch = g.gSavedStretch;
    g.gWindow2 = g.gSavedWindow2;
    // With both panels hidden the manager gives the main window back its
    // layout's size.
    if (g.gSavedCalendarShown)
        SubShowChildWindow(loadChild(kCalendar), false, false);
    else
        SubShowWindow2();
}

} // namespace zarno::core
