// The window manager: its layout plan as tables of cases, then a few
// scenarios on real child windows inside a main window (15 twips a pixel).
#include "core/ChildWindow.h"
#include "core/ProgramVariables.h"
#include "core/SecondWindow.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"
#include "platform/HotKey.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>
#include <QTimer>

#include <map>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;

namespace {

using Kind = core::ChildWindow::Kind;
using Op = core::LayoutStep::Op;

constexpr int kPropHeight = 3000;
constexpr int kTallHeight = 10330;

// "Calendar:L EventProps:P Main": loaded windows in load order; a name
// without a kind is not a child window, "T" is a list laid out tall.
QList<core::LoadedWindow> loaded(const QString& spec)
{
    QList<core::LoadedWindow> windows;
    for (const QString& item : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        core::LoadedWindow w{parts[0], std::nullopt, 0};
        if (parts.size() > 1)
            w.kind = parts[1] == QLatin1String("P") ? Kind::Prop : Kind::List;
        if (w.kind == Kind::Prop)
            w.height = kPropHeight;
        else if (parts.size() > 1 && parts[1] == QLatin1String("T"))
            w.height = kTallHeight;
        windows.append(w);
    }
    return windows;
}

QString describe(const QList<core::LayoutStep>& steps)
{
    QStringList out;
    for (const core::LayoutStep& s : steps) {
        const QString v = QString::number(s.value);
        switch (s.op) {
        case Op::Unload:
            out << "unload " + s.window;
            break;
        case Op::Reload:
            out << "reload " + s.window;
            break;
        case Op::Top:
            out << s.window + ".top=" + v;
            break;
        case Op::Left:
            out << s.window + ".left=" + v;
            break;
        case Op::Height:
            out << s.window + ".height=" + v;
            break;
        case Op::FormatCalendar:
            out << (s.value ? "format(true)" : "format(false)");
            break;
        case Op::Show:
            out << (s.value ? "raise " : "show ") + s.window;
            break;
        case Op::SlideIn:
            out << "slide " + s.window + " from " + v;
            break;
        }
    }
    return out.join(QStringLiteral(", "));
}

// A 1024 × 768 screen with a 30-pixel panel at the bottom; the main window
// away from every edge.
core::LayoutInput baseInput()
{
    core::LayoutInput in;
    in.screenSize = QSize(15360, 11520);
    in.workArea = QRect(0, 0, 15360, 11070);
    in.mainRect = QRect(1500, 600, 6810, 3495);
    in.lastWindow2 = QStringLiteral("Contacts");
    return in;
}

core::LayoutInput inputFor(const QString& windows, const QString& form)
{
    core::LayoutInput in = baseInput();
    in.windows = loaded(windows);
    in.formName = form;
    for (const auto& w : in.windows) {
        if (w.name == form)
            in.formKind = w.kind;
    }
    return in;
}

// Child windows for the scenarios: lists, the planner recording how it is
// laid out, and property windows counting their loads.
class ListWindow : public ChildWindow {
public:
    explicit ListWindow(const QString& name) : ChildWindow(name, Kind::List) { resize(300, 150); }
};

class PlannerWindow : public ChildWindow {
public:
    PlannerWindow() : ChildWindow(QStringLiteral("Calendar"), Kind::List) { resize(300, 150); }
    void SubFormatSize(bool& flag) override { formatCalls.append(flag); }
    QList<bool> formatCalls;
};

std::map<QString, int> g_loads;

class PropWindow : public ChildWindow {
public:
    explicit PropWindow(const QString& name) : ChildWindow(name, Kind::Prop) { resize(300, 200); }
    void Form_Load() override { ++g_loads[objectName()]; }
};

QPropertyAnimation* slideOf(QWidget* frame)
{
    return frame->findChild<QPropertyAnimation*>(QStringLiteral("slideIn"),
                                                 Qt::FindDirectChildrenOnly);
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<Main> m_main;

    QWidget* frameOf(const QString& name) const
    {
        core::ChildWindow* w = core::findChildWindow(name);
        return w ? w->frameWidget() : nullptr;
    }
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        auto& registry = WindowRegistry::instance();
        registry.registerFactory(QStringLiteral("Calendar"), [] { return new PlannerWindow; });
        for (const char* name : {"Tasks", "Contacts", "Mail"}) {
            const QString n = QString::fromLatin1(name);
            registry.registerFactory(n, [n] { return new ListWindow(n); });
        }
        for (const char* name : {"EventProps", "TaskProps"}) {
            const QString n = QString::fromLatin1(name);
            registry.registerFactory(n, [n] { return new PropWindow(n); });
        }
    }
    void init()
    {
        core::app() = core::ProgramVariables{};
        g_loads.clear();
        m_seam = std::make_unique<dialogs::Seam>();
        m_main = std::make_unique<Main>(std::make_unique<FakeHotKey>(false));
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void cleanup()
    {
        for (QWidget* w : WindowRegistry::instance().windows()) {
            if (w != m_main.get())
                WindowRegistry::unload(w);
        }
        flushDeletes();
        m_main.reset();
        m_seam.reset();
        core::app() = core::ProgramVariables{};
    }

    // ---- The plan ----

    void planSteps_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("window2");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("closeOnly");
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("lastWindow2"); // "Contacts" before every call
        QTest::addColumn<bool>("calendarShown");

        // Main window: 3495 high, or 11070 (the work area) when stretched.
        QTest::newRow("plain: a list closes the property window and the other list")
            << false << false << false << "Calendar:L EventProps:P Tasks:L"
            << "Tasks" << false << false
            << "unload EventProps, unload Calendar, Tasks.top=10, Tasks.left=10, "
               "Tasks.height=2750, show Tasks"
            << "Tasks" << false;
        QTest::newRow("plain: Calendar closes the second list")
            << false << false << false << "Main Tasks:L Calendar:L"
            << "Calendar" << false << false
            << "unload Tasks, Calendar.top=10, Calendar.left=10, Calendar.height=2750, "
               "show Calendar"
            << "Contacts" << true;
        QTest::newRow("plain: a planner left tall takes its compact layout")
            << false << false << false << "Main Calendar:T"
            << "Calendar" << false << false
            << "format(true), Calendar.top=10, Calendar.left=10, Calendar.height=2750, "
               "show Calendar"
            << "Contacts" << true;
        QTest::newRow("plain: a list closes the logon window and the password prompt")
            << false << false << false << "Main User:P PasswordInput:P Calendar:L"
            << "Calendar" << false << false
            << "unload User, unload PasswordInput, Calendar.top=10, Calendar.left=10, "
               "Calendar.height=2750, show Calendar"
            << "Contacts" << true;
        QTest::newRow("plain: a property window stays loaded and slides in again")
            << false << false << false << "Calendar:L EventProps:P"
            << "EventProps" << false << false
            << "EventProps.left=10, raise EventProps, slide EventProps from -3050"
            << "Contacts" << false;
        QTest::newRow("plain: fromList loads the property window afresh")
            << false << false << false << "Calendar:L EventProps:P"
            << "EventProps" << false << true
            << "unload EventProps, reload EventProps, EventProps.left=10, raise EventProps, "
               "slide EventProps from -3050"
            << "Contacts" << false;
        QTest::newRow("plain: a property window replaces another")
            << false << false << false << "Tasks:L TaskProps:P EventProps:P"
            << "EventProps" << false << false
            << "unload TaskProps, EventProps.left=10, raise EventProps, "
               "slide EventProps from -3050"
            << "Contacts" << false;
        QTest::newRow("closeOnly unloads even the form's own property window")
            << false << false << false << "Calendar:L EventProps:P TaskProps:P"
            << "EventProps" << true << false << "unload EventProps, unload TaskProps"
            << "Contacts" << false;
        QTest::newRow("closeOnly from the planner still marks it shown")
            << false << false << false << "Calendar:L EventProps:P"
            << "Calendar" << true << false << "unload EventProps"
            << "Contacts" << true;
        QTest::newRow("a window without a kind is not shown")
            << false << false << false << "Main EventProps:P"
            << "Main" << false << false << "unload EventProps"
            << "Contacts" << false;

        QTest::newRow("stretched: the second list runs below the planner")
            << true << false << false << "Calendar:L Mail:L EventProps:P Tasks:L"
            << "Tasks" << false << false
            << "unload EventProps, unload Mail, Tasks.top=2750, Tasks.left=10, format(true), "
               "Tasks.height=7590, show Tasks"
            << "Tasks" << false;
        QTest::newRow("stretched: Calendar closes the second list, formats after sizing")
            << true << false << false << "Tasks:L Calendar:L"
            << "Calendar" << false << false
            << "unload Tasks, Calendar.top=10, Calendar.left=10, Calendar.height=10330, "
               "format(false), show Calendar"
            << "Contacts" << true;
        QTest::newRow("stretched: no planner loaded, none formatted")
            << true << false << false << "Tasks:L"
            << "Tasks" << false << false
            << "Tasks.top=2750, Tasks.left=10, Tasks.height=7590, show Tasks"
            << "Tasks" << false;

        QTest::newRow("two windows: a second list replaces the other, planner kept")
            << false << true << false << "Calendar:L EventProps:P Mail:L Tasks:L"
            << "Tasks" << false << false
            << "unload EventProps, Mail.top=10, Mail.height=2755, Tasks.top=10, "
               "Tasks.height=2755, unload Mail, Tasks.top=10, Tasks.left=4910, format(true), "
               "show Tasks, Calendar.height=2760, Tasks.height=2760"
            << "Tasks" << false;
        QTest::newRow("two windows: Calendar keeps the second list")
            << false << true << false << "Calendar:L Tasks:L"
            << "Calendar" << false << false
            << "Tasks.top=10, Tasks.height=2755, Calendar.top=10, Calendar.left=10, "
               "format(true), show Calendar, Calendar.height=2760, Tasks.height=2760"
            << "Contacts" << false;
        QTest::newRow("two windows: no planner loaded, none formatted")
            << false << true << false << "Tasks:L"
            << "Tasks" << false << false
            << "Tasks.top=10, Tasks.height=2755, Tasks.top=10, Tasks.left=4910, show Tasks, "
               "Tasks.height=2760"
            << "Tasks" << false;
        QTest::newRow("two windows with a panel: no list pass")
            << false << true << true << "Calendar:L Tasks:L"
            << "Tasks" << false << false
            << "Tasks.top=10, Tasks.left=4910, format(true), show Tasks, Calendar.height=2760, "
               "Tasks.height=2760"
            << "Tasks" << false;
        QTest::newRow("two windows: a property window goes to the right column")
            << false << true << false << "Calendar:L Tasks:L TaskProps:P"
            << "TaskProps" << false << false
            << "Tasks.top=10, Tasks.height=2755, TaskProps.left=4910, raise TaskProps, "
               "slide TaskProps from -3050"
            << "Contacts" << false;
        QTest::newRow("two windows: a left-column dialog")
            << false << true << false << "Calendar:L Tasks:L EventSearch:P"
            << "EventSearch" << false << false
            << "Tasks.top=10, Tasks.height=2755, EventSearch.left=10, raise EventSearch, "
               "slide EventSearch from -3050"
            << "Contacts" << false;

        QTest::newRow("stretched two windows: a right property pushes the lists down")
            << true << true << false << "Calendar:L Tasks:L TaskProps:P"
            << "TaskProps" << false << false
            << "Tasks.top=10, Tasks.height=10330, TaskProps.left=4910, Tasks.top=2750, "
               "Tasks.height=7590, raise TaskProps, slide TaskProps from -3050"
            << "Contacts" << false;
        QTest::newRow("stretched two windows: a left dialog leaves the lists")
            << true << true << false << "Calendar:L Tasks:L EventProps:P"
            << "EventProps" << false << false
            << "Tasks.top=10, Tasks.height=10330, EventProps.left=10, raise EventProps, "
               "slide EventProps from -3050"
            << "Contacts" << false;
        QTest::newRow("stretched two windows: gLastWindow2 is kept")
            << true << true << false << "Calendar:L Tasks:L Mail:L"
            << "Mail" << false << false
            << "Tasks.top=10, Tasks.height=10330, Mail.top=10, Mail.height=10330, unload Tasks, "
               "Mail.top=10, Mail.left=4910, format(false), show Mail, Calendar.height=10330, "
               "Mail.height=10330"
            << "Contacts" << false;
    }
    void planSteps()
    {
        QFETCH(bool, stretch);
        QFETCH(bool, window2);
        QFETCH(bool, panel);
        QFETCH(QString, windows);
        QFETCH(QString, form);
        QFETCH(bool, closeOnly);
        QFETCH(bool, fromList);
        QFETCH(QString, steps);
        QFETCH(QString, lastWindow2);
        QFETCH(bool, calendarShown);

        core::LayoutInput in = inputFor(windows, form);
        in.stretch = stretch;
        in.window2 = window2;
        in.panelVisible = panel;
        in.closeOnly = closeOnly;
        in.fromList = fromList;
        const LayoutPlan plan = planChildWindow(in);
        QVERIFY(plan.active);
        QCOMPARE(describe(plan.steps), steps);
        QCOMPARE(plan.lastWindow2.value_or(in.lastWindow2), lastWindow2);
        QCOMPARE(plan.calendarShown, calendarShown);
        QCOMPARE(plan.formShown, steps.contains("show " + form) || steps.contains("raise " + form));
    }

    void planMainWindow_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("window2");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("stick");
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QRect>("after");

        // Screen 15360 × 11520, work area 15360 × 11070.
        const QRect away(1500, 600, 6810, 3495);
        QTest::newRow("plain, no corner: stays") << false << false << false << 0 << away << away;
        QTest::newRow("unknown corner: stays") << false << false << false << 7 << away << away;
        QTest::newRow("plain height restored")
            << false << false << false << 0 << QRect(1500, 600, 11700, 8000) << away;
        QTest::newRow("stretched past the work area: moved up")
            << true << false << false << 0 << away << QRect(1500, 0, 6810, 11070);
        QTest::newRow("two windows past the work area: moved left")
            << false << true << false << 0 << QRect(9000, 600, 6810, 3495)
            << QRect(3660, 600, 11700, 3495);
        QTest::newRow("panel shown: height kept, width set")
            << false << true << true << 0 << QRect(1500, 600, 6810, 7000)
            << QRect(1500, 600, 11700, 7000);
        QTest::newRow("corner 1") << false << false << false << 1 << away
                                  << QRect(0, 0, 6810, 3495);
        QTest::newRow("corner 2: bottom 730 above the screen's")
            << false << false << false << 2 << away << QRect(0, 7295, 6810, 3495);
        QTest::newRow("corner 3") << false << false << false << 3 << away
                                  << QRect(8550, 0, 6810, 3495);
        QTest::newRow("corner 4: bottom 730 above the screen's")
            << false << false << false << 4 << away << QRect(8550, 7295, 6810, 3495);
        QTest::newRow("corner 4, two windows")
            << false << true << false << 4 << away << QRect(3660, 7295, 11700, 3495);
        // As tall as the work area, a bottom corner keeps the top on screen.
        QTest::newRow("corner 2, stretched: top kept on screen")
            << true << false << false << 2 << away << QRect(0, 0, 6810, 11070);
        QTest::newRow("corner 4, stretched: top kept on screen")
            << true << false << false << 4 << away << QRect(8550, 0, 6810, 11070);
    }
    void planMainWindow()
    {
        QFETCH(bool, stretch);
        QFETCH(bool, window2);
        QFETCH(bool, panel);
        QFETCH(int, stick);
        QFETCH(QRect, before);
        QFETCH(QRect, after);

        core::LayoutInput in =
            inputFor(QStringLiteral("Main Calendar:L"), QStringLiteral("Calendar"));
        in.stretch = stretch;
        in.window2 = window2;
        in.panelVisible = panel;
        in.stick = stick;
        in.mainRect = before;
        QCOMPARE(core::planChildWindow(in).mainRect, after);
        // A closing call lays the main window out all the same.
        in.closeOnly = true;
        QCOMPARE(core::planChildWindow(in).mainRect, after);
    }

    void leftColumnDialogs()
    {
        const QStringList left{"About",       "ChangeEventTime", "DeleteEvent", "EventProps",
                               "EventSearch", "PlannerSummary",  "UserPrefs"};
        const QStringList right{"TaskProps", "ContactRecP", "MailProps", "User", "PasswordInput"};
        for (const QString& name : left + right) {
            core::LayoutInput in = inputFor("Calendar:L Tasks:L " + name + ":P", name);
            in.window2 = true;
            const LayoutPlan plan = planChildWindow(in);
            const core::LayoutStep expected{Op::Left, name, left.contains(name) ? 10 : 4910};
            QVERIFY2(plan.steps.contains(expected), qPrintable(name));
        }
    }

    void mailSendingDoesNothing()
    {
        core::LayoutInput in =
            inputFor(QStringLiteral("Calendar:L EventProps:P Tasks:L"), QStringLiteral("Tasks"));
        in.mailSending = true;
        const LayoutPlan plan = planChildWindow(in);
        QVERIFY(!plan.active);
        QVERIFY(plan.steps.isEmpty());
        QVERIFY(!plan.lastWindow2);

        // Nor does the real call move the main window or show anything.
        core::app().gMailSending = true;
        const QRect before = m_main->frameRectTwips();
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        QCOMPARE(m_main->frameRectTwips(), before);
        QVERIFY(!frameOf(QStringLiteral("Tasks"))->isVisible());
        QVERIFY(core::app().gLastWindow2.isEmpty());
    }

    // ---- Real windows ----

    void listWindowInThePlainLayout()
    {
        core::ChildWindow* tasks = core::loadChild(QStringLiteral("Tasks"));
        QWidget* frame = tasks->frameWidget();
        const int width = frame->width();
        core::SubShowChildWindow(tasks, false, false);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->geometry(), QRect(10 / 15, 10 / 15, width, 2750 / 15));
        QTRY_COMPARE(m_main->frameRectTwips().size(), QSize(6810, 3495));
        QCOMPARE(core::app().gLastWindow2, QStringLiteral("Tasks"));
        QVERIFY(!core::app().gCalendarShown);

        QPointer<QWidget> tasksFrame = frame;
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Calendar")), false, false);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Tasks")));
        QTRY_VERIFY(tasksFrame.isNull());
        QVERIFY(frameOf(QStringLiteral("Calendar"))->isVisible());
        QVERIFY(core::app().gCalendarShown);
        QCOMPARE(core::app().gLastWindow2, QStringLiteral("Tasks"));
    }

    void twoWindowLayoutFormatsThePlanner()
    {
        core::app().gWindow2 = true;
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Calendar")), false, false);
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        auto* planner =
            dynamic_cast<PlannerWindow*>(core::findChildWindow(QStringLiteral("Calendar")));
        QVERIFY(planner);
        QCOMPARE(planner->formatCalls, (QList<bool>{true, true}));
        QWidget* calendar = planner->frameWidget();
        QWidget* tasks = frameOf(QStringLiteral("Tasks"));
        QVERIFY(calendar->isVisible() && tasks->isVisible());
        QCOMPARE(calendar->pos(), QPoint(0, 0));
        QCOMPARE(tasks->pos(), QPoint(4910 / 15, 0));
        QCOMPARE(calendar->height(), 2760 / 15);
        QCOMPARE(tasks->height(), 2760 / 15);
        QTRY_COMPARE(m_main->frameRectTwips().size(), QSize(11700, 3495));
        QVERIFY(!core::app().gCalendarShown);
    }

    void stretchedLayoutNeverLoadsThePlanner()
    {
        core::app().gStretch = true;
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Calendar")));
        QWidget* tasks = frameOf(QStringLiteral("Tasks"));
        const int workHeight = twips::workArea().height();
        // The title bar takes its share of the work area.
        const int room = workHeight - m_main->decorationHeightTwips();
        QCOMPARE(tasks->y(), 2750 / 15);
        QCOMPARE(tasks->height(), (room - 2750 - 730) / 15);
        QTRY_COMPARE(m_main->frameGeometry().height(), workHeight / 15);
    }

    void propertyWindowSlidesIn()
    {
        core::ChildWindow* props = core::loadChild(QStringLiteral("EventProps"));
        QWidget* frame = props->frameWidget();
        core::SubShowChildWindow(props, false, false);
        QVERIFY(frame->isVisible());
        // It begins wholly above the client area and comes down to its place.
        QVERIFY(frame->y() <= -frame->height());
        QCOMPARE(frame->x(), 0);
        QTRY_COMPARE(frame->y(), 10 / 15);
        QTRY_VERIFY(!slideOf(frame));
        QCOMPARE(m_main->mdiArea()->activeSubWindow(), frame);
    }

    void propertyWindowsReplaceAndReopen()
    {
        core::SubShowChildWindow(core::loadChild(QStringLiteral("TaskProps")), false, true);
        QPointer<QWidget> taskProps = frameOf(QStringLiteral("TaskProps"));
        core::SubShowChildWindow(core::loadChild(QStringLiteral("EventProps")), false, false);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("TaskProps")));
        QTRY_VERIFY(taskProps.isNull());
        QCOMPARE(g_loads[QStringLiteral("EventProps")], 1);

        // Opened again without fromList it keeps its state...
        QPointer<core::ChildWindow> first = core::findChildWindow(QStringLiteral("EventProps"));
        first->setProperty("typed", 42);
        SubShowChildWindow(first, false, false);
        QCOMPARE(core::findChildWindow(QStringLiteral("EventProps")), first.data());
        QCOMPARE(first->property("typed").toInt(), 42);
        QCOMPARE(g_loads[QStringLiteral("EventProps")], 1);

        // ...with fromList it is a new window that slides in.
        SubShowChildWindow(first, false, true);
        core::ChildWindow* second = core::findChildWindow(QStringLiteral("EventProps"));
        QVERIFY(second && second != first);
        QCOMPARE(g_loads[QStringLiteral("EventProps")], 2);
        QTRY_VERIFY(first.isNull());
        QVERIFY(second->frameWidget()->isVisible());
        QTRY_COMPARE(second->frameWidget()->y(), 0);
    }

    void handlersDuringTheSlideMayCallTheManager()
    {
        // The same window shown again mid-slide starts one slide afresh.
        core::ChildWindow* props = core::loadChild(QStringLiteral("EventProps"));
        QWidget* frame = props->frameWidget();
        core::SubShowChildWindow(props, false, false);
        QTimer::singleShot(layout::kSlideMs / 2, props,
                           [props] { SubShowChildWindow(props, false, false); });
        QTest::qWait(layout::kSlideMs / 2 + 20);
        QCOMPARE(frame->findChildren<QPropertyAnimation*>().size(), 1);
        QTRY_COMPARE(frame->y(), 0);

        // A list opened mid-slide unloads the sliding window; the slide goes
        // with it.
        SubShowChildWindow(props, false, false);
        QPointer<QWidget> sliding = frame;
        QTimer::singleShot(layout::kSlideMs / 2, [] {
            core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        });
        QTRY_VERIFY(sliding.isNull());
        QTest::qWait(layout::kSlideMs);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("EventProps")));
        QVERIFY(frameOf(QStringLiteral("Tasks"))->isVisible());
    }

    void leavingTheSecondWindowLayout_data()
    {
        QTest::addColumn<bool>("savedCalendarShown");
        QTest::addColumn<QString>("reopened");
        QTest::newRow("back to the planner") << true << "Calendar";
        // No second window remembered: the task list.
        QTest::newRow("back to the second window") << false << "Tasks";
    }
    void leavingTheSecondWindowLayout()
    {
        QFETCH(bool, savedCalendarShown);
        QFETCH(QString, reopened);
        auto& g = core::app();
        g.gStretch = false;
        g.gWindow2 = true;
        g.gSavedStretch = true;
        g.gSavedWindow2 = false;
        g.gSavedCalendarShown = savedCalendarShown;
        g.gSavedMainLeft = 450;
        g.gSavedMainTop = 300;
        m_main->browserPanel()->show();
        m_main->setFrameTopLeftTwips(1500, 750);
        m_main->MDIForm_Resize();
        QTRY_COMPARE(m_main->frameRectTwips().size(), QSize(11700, 6500 / 15 * 15));
        const QRect inPanelLayout = m_main->frameRectTwips();

        core::SubEnd2ndWindow();
        QCOMPARE(g.gMain2ndLeft, inPanelLayout.left());
        QCOMPARE(g.gMain2ndTop, inPanelLayout.top());
        QCOMPARE(g.gMain2ndHeight, inPanelLayout.height());
        QVERIFY(!m_main->panelsVisible());
        QCOMPARE(m_main->browserPanel()->height(), 1);
        QCOMPARE(m_main->wordPanel()->height(), 1);
        QVERIFY(g.gStretch);
        QVERIFY(!g.gWindow2);
        QVERIFY(frameOf(reopened)->isVisible());
        // Stretched to the work area's height, so moved up to its top.
        QTRY_COMPARE(m_main->frameGeometry(),
                     QRect(450 / 15, 0, 6810 / 15, twips::workArea().height() / 15));
    }

    // A height kept from an earlier session is cut to the room the work area
    // leaves below the title bar.
    void enteringTheSecondWindowLayoutKeepsTheWindowOnScreen()
    {
        auto& g = core::app();
        const QRect work = twips::workArea();
        g.gMain2ndTop = 0;
        g.gMain2ndLeft = 450;
        g.gMain2ndHeight = work.height() + 3000;
        core::SubEnter2ndWindow();
        m_main->browserPanel()->show();
        m_main->MDIForm_Resize();
        QTRY_COMPARE(m_main->frameRectTwips().height(), m_main->workAreaTwips().height());
        QVERIFY(m_main->frameGeometry().bottom() < work.bottom() / 15 + 1);
        core::SubEnd2ndWindow();
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_WindowManager.moc"
