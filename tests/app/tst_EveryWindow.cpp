// Every window the toolbar and its menus open, inside the real main window
// with every subsystem, in each layout: the user can always leave it, and
// every control it places can be reached.
#include "LoggedOnMain.h"
#include "WidgetShown.h"

#include "core/ChildWindow.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/EventProps.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/modules/Modules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using namespace zarno;
using zarno::checks::shownRect;

namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0));

struct Layout {
    const char* name;
    bool stretch;
    bool window2;
    // The main menu's entry that shows a panel beside the windows.
    const char* panel = nullptr;
};

const Layout kLayouts[] = {{"plain", false, false},
                           {"two windows", false, true},
                           {"stretched", true, false},
                           {"stretched, two windows", true, true},
                           {"browser panel", false, false, "Web"},
                           {"document panel", false, false, "Word"}};

// How a window is opened: a toolbar button's key or a menu entry's key.
struct Opener {
    const char* window;
    const char* button;
    const char* entry;
};

const Opener kOpeners[] = {
    {"Calendar", "Calendar", nullptr},
    {"Launch", "Launcher", nullptr},
    {"Tasks", "Tasks", nullptr},
    {"Contacts", "Contacts", nullptr},
    {"Mail", "Mail", nullptr},
    {"Anniversary", "Anniversary", nullptr},
    {"Passwords", "Passwords", nullptr},
    {"About", nullptr, "About"},
    {"UserPrefs", nullptr, "Prefs"},
    {"SimpleMail", nullptr, "Feedback"},
    {"EventProps", nullptr, "New event"},
    {"EventSearch", nullptr, "Event search"},
    {"PlannerSummary", nullptr, "Planner summary"},
    {"TaskProps", nullptr, "Add task"},
    {"ContactRecP", nullptr, "Add contact"},
    {"SimpleMail", nullptr, "QuickMail"},
    {"MailProps", nullptr, "Mail properties"},
    {"AnniversaryProps", nullptr, "Add anniversary"},
    {"PasswordProps", nullptr, "Add password"},
};

// Widgets the user can give the focus to, shown in window.
QList<QWidget*> focusTargets(QWidget* window)
{
    QList<QWidget*> targets;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
            !w->focusProxy())
            targets.append(w);
    }
    return targets;
}

// The controls a user works with: inputs, buttons, lists and the labels
// the window names (status and value labels; captions have no name).
bool isControl(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w))
        return !w->objectName().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
}

QScrollArea* scrollingPart(const QWidget* w, const QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p);
            area && area->widget() && area->widget()->isAncestorOf(w))
            return area;
    }
    return nullptr;
}

} // namespace

class tst_EveryWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testing::LoggedOnMain> m_app;
    shell::Main* m_main = nullptr;
    dialogs::Seam* m_seam = nullptr;
    // The panel shown, by its menu entry.
    QString m_panel;

    void setLayout(const Layout& layout)
    {
        const QString panel = QString::fromLatin1(layout.panel);
        if (m_main->panelsVisible() && m_panel != panel)
            core::SubEnd2ndWindow();
        m_panel = panel;
        if (layout.panel) {
            // Showing the panel sets the layout it needs.
            if (!m_main->panelsVisible())
                QVERIFY(core::runMenuCommand(panel));
            return;
        }
        core::app().gStretch = layout.stretch;
        core::app().gWindow2 = layout.window2;
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Calendar")), false, false);
    }

    int buttonIndex(const QString& key) const
    {
        for (int b = 1; b <= m_main->toolbar()->buttonCount(); ++b) {
            if (m_main->toolbar()->buttonKey(b) == key)
                return b;
        }
        return 0;
    }

    // Opens the window as the toolbar does; null when it did not show.
    core::ChildWindow* open(const Opener& opener)
    {
        if (opener.button)
            m_main->Toolbar_ButtonClick(buttonIndex(QString::fromLatin1(opener.button)));
        else if (!core::runMenuCommand(QString::fromLatin1(opener.entry)))
            return nullptr;
        auto* window = core::findChildWindow(QString::fromLatin1(opener.window));
        if (!window || !window->isVisible())
            return nullptr;
        // The slide-in ends where it would end by itself.
        QWidget* frame = window->frameWidget();
        if (auto* slide = frame->findChild<QPropertyAnimation*>(QStringLiteral("slideIn")))
            slide->setCurrentTime(slide->duration());
        return window;
    }

    // Escape as typed: to the focused control, or to the active window
    // when none has the focus.
    void shoot(const QString& name)
    {
        const QByteArray dir = qgetenv("ZARNO_SHOT_DIR");
        if (!dir.isEmpty())
            m_main->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }

    static void pressEscape()
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Escape);
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerModules();
        m_app = std::make_unique<testing::LoggedOnMain>(kNow);
        m_main = &m_app->main();
        m_seam = &m_app->seam();
        QVERIFY(!m_app->logOn().isEmpty());
        QTRY_VERIFY(core::findChildWindow(QStringLiteral("Calendar")));
        QApplication::setActiveWindow(m_main);
        QVERIFY(QTest::qWaitForWindowActive(m_main));
    }

    void cleanupTestCase() { m_app.reset(); }

    void init() { m_seam->clear(); }

    // Escape closes the window wherever the focus is inside it, running its
    // close steps; a list window also closes from its close box.
    void everyWindowCanBeLeft_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("opener");
        for (int l = 0; l < int(std::size(kLayouts)); ++l) {
            for (int o = 0; o < int(std::size(kOpeners)); ++o) {
                const Opener& op = kOpeners[o];
                QTest::addRow("%s: %s", kLayouts[l].name, op.entry ? op.entry : op.window)
                    << l << o;
            }
        }
    }
    void everyWindowCanBeLeft()
    {
        QFETCH(int, layout);
        QFETCH(int, opener);
        const Opener& op = kOpeners[opener];
        const QString name = QString::fromLatin1(op.window);
        setLayout(kLayouts[layout]);

        QPointer<core::ChildWindow> window = open(op);
        QVERIFY(window);
        int targets = focusTargets(window).size();
        // Once after a click on a part of the window that takes no focus,
        // then once with the focus on each control.
        for (int t = -1; t < targets; ++t) {
            if (!window)
                window = open(op);
            QVERIFY(window);
            QString where = QStringLiteral("after a click");
            if (t < 0) {
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1, window->height() - 2));
            } else {
                // A window opened afresh may show fewer controls.
                const QList<QWidget*> now = focusTargets(window);
                targets = int(now.size());
                if (t >= targets)
                    break;
                QWidget* target = now.at(t);
                target->setFocus(Qt::TabFocusReason);
                where = target->objectName() + QStringLiteral(" (") +
                        QString::fromLatin1(target->metaObject()->className()) + u')';
                QVERIFY2(target->hasFocus(), qPrintable(where));
            }
            pressEscape();
            QVERIFY2(!window || !window->isVisible(), qPrintable(where));
            QVERIFY2(!core::FormIsLoaded(name), qPrintable(where));
        }

        QTRY_VERIFY(!window);
        window = open(op);
        QVERIFY(window);
        auto* closeBox =
            window->frameWidget()->findChild<QAbstractButton*>(QStringLiteral("CloseBox"));
        if (window->kind() != core::ChildWindow::Kind::List) {
            QVERIFY(!closeBox);
            core::SubShowChildWindow(window, true, false);
            return;
        }
        QVERIFY(closeBox);
        QVERIFY(closeBox->isVisible());
        // In the top-right corner, inside the thin border.
        QWidget* frame = window->frameWidget();
        const QRect box(closeBox->mapTo(frame, QPoint(0, 0)), closeBox->size());
        QVERIFY(frame->rect().contains(box));
        QVERIFY(box.right() >= frame->width() - 4);
        QVERIFY(box.top() <= 3);
        QTest::mouseClick(closeBox, Qt::LeftButton);
        QTRY_VERIFY(!window);
        QVERIFY(!core::FormIsLoaded(name));
    }

    // Every control shows inside the main window's area and the screen's
    // work area, or inside a part that scrolls it into view when it takes
    // the focus.
    void everyControlCanBeReached_data() { everyWindowCanBeLeft_data(); }
    void everyControlCanBeReached()
    {
        QFETCH(int, layout);
        QFETCH(int, opener);
        const Opener& op = kOpeners[opener];
        setLayout(kLayouts[layout]);
        QPointer<core::ChildWindow> window = open(op);
        QVERIFY(window);
        shoot(QStringLiteral("%1-%2").arg(QString::fromLatin1(kLayouts[layout].name),
                                          QString::fromLatin1(op.entry ? op.entry : op.window)));
        // The window as the user first sees it, laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* client = m_main->mdiArea()->viewport();
        const QRect workArea = m_main->screen()->availableGeometry();
        QStringList cut;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!isControl(w) || !w->isVisibleTo(window) || w->focusProxy())
                continue;
            // A control taller than its scrolling part shows as much as fits.
            int fits = w->height();
            if (QScrollArea* area = scrollingPart(w, window)) {
                fits = std::min(fits, area->viewport()->height() - 8);
                if (w->focusPolicy() & Qt::TabFocus) {
                    w->clearFocus();
                    w->setFocus(Qt::TabFocusReason);
                } else {
                    area->ensureWidgetVisible(w, 0, 0);
                }
            }
            const auto shows = [&] {
                const QRect r = shownRect(w, client);
                return r.width() == w->width() && r.height() >= fits;
            };
            // A part scrolls once it is laid out for the focus.
            const bool shown = QTest::qWaitFor(shows, 1000);
            const QRect global = shownRect(w, client).translated(client->mapToGlobal(QPoint(0, 0)));
            if (!shown || !workArea.contains(global))
                cut << QStringLiteral("%1 (%2) at %3,%4 %5x%6, shows %7x%8")
                           .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                           .arg(w->mapTo(client, QPoint(0, 0)).x())
                           .arg(w->mapTo(client, QPoint(0, 0)).y())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(shownRect(w, client).width())
                           .arg(shownRect(w, client).height());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        window->closeByUser();
    }

    // The event editor stays open after a save; the mouse click on Save
    // leaves the focus outside its fields.
    void editorClosesAfterSaveWithTheMouse()
    {
        setLayout(kLayouts[0]);
        QVERIFY(core::runMenuCommand(QStringLiteral("New event")));
        QPointer editor =
            qobject_cast<planner::EventProps*>(core::findChildWindow(QStringLiteral("EventProps")));
        QVERIFY(editor);
        editor->textInp(0)->setFocus();
        QTest::keyClicks(editor->textInp(0), QStringLiteral("Dentist"));
        QTest::mouseClick(editor->toolbar()->button(1), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(m_seam->shown().size(), 0);
        QVERIFY(editor && editor->isVisible());
        pressEscape();
        QTRY_VERIFY(!editor);
    }
};

QTEST_MAIN(tst_EveryWindow)
#include "tst_EveryWindow.moc"
