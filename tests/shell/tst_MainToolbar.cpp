// The main toolbar: its design, and its drop-down rules applied to real
// toolbars.
#include "core/SharedRoutines.h"
#include "platform/Toolbar.h"
#include "shell/MainToolbar.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;

Q_DECLARE_METATYPE(DropDownContext)

namespace {

DropDownContext user(qint64 id, bool usePassword, bool accepted)
{
    DropDownContext c;
    c.currentUserId = id;
    c.usePassword = usePassword;
    c.passwordAccepted = accepted;
    return c;
}

DropDownContext calendar(bool planner, bool gridRow, int event, qint64 taskLink)
{
    DropDownContext c;
    c.plannerShown = planner;
    c.dayGridHasRow = gridRow;
    c.selectedEventIndex = event;
    c.selectedEventTaskLink = taskLink;
    return c;
}

DropDownContext active(const QString& window, int row, int rows)
{
    DropDownContext c;
    c.activeWindow = window;
    c.gridRow = row;
    c.gridRows = rows;
    return c;
}

DropDownContext launcher(bool browser, bool loaded, int groupRow, const QString& name)
{
    DropDownContext c;
    c.browserVisible = browser;
    c.launcherLoaded = loaded;
    c.launchGroupRow = groupRow;
    c.launchGroupName = name;
    return c;
}

// A context where every rule would enable everything it can.
DropDownContext everything(const QString& window)
{
    DropDownContext c = launcher(true, true, 0, QStringLiteral("News"));
    c.currentUserId = 1;
    c.plannerShown = c.dayGridHasRow = true;
    c.selectedEventIndex = 1;
    c.selectedEventTaskLink = 4;
    c.activeWindow = window;
    c.gridRow = 0;
    c.gridRows = 3;
    return c;
}

} // namespace

class TestMainToolbar : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Toolbar> m_toolbar;

    Toolbar& toolbar() { return *m_toolbar; }

    void drop(const QString& key, const DropDownContext& context)
    {
        const int button = toolbar().buttonIndex(key);
        QVERIFY(button > 0);
        QVERIFY(applyDropDown(toolbar(), button, dropDownSteps(key, context)));
    }

private Q_SLOTS:
    void init()
    {
        m_toolbar = std::make_unique<Toolbar>();
        buildMainToolbar(*m_toolbar);
    }
    void cleanup() { m_toolbar.reset(); }

    void design_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("entries"); // "caption|key"

        QTest::newRow("Users") << 1 << "Users"
                               << "&Users"
                               << QStringList{"&Help|Help",
                                              "&About|About",
                                              "-|",
                                              "&User preferences|Prefs",
                                              "-|",
                                              "Start screen saver|Screensaver",
                                              "-|",
                                              "Compact database|Compact",
                                              "Backup database|Backup",
                                              "-|",
                                              "Send feedback to Quorvane|Feedback",
                                              "-|",
                                              "&Close|Close"};
        QTest::newRow("Calendar") << 2 << "Calendar"
                                  << "&Calendar"
                                  << QStringList{"&Add a new event|New event",
                                                 "-|",
                                                 "&Delete event|Delete event",
                                                 "-|",
                                                 "&View / edit event|Event props",
                                                 "&Search for event|Event search",
                                                 "&Planner Summary|Planner summary",
                                                 "-|",
                                                 "Go to &Task|Go to task"};
        QTest::newRow("Launcher") << 3 << "Launcher"
                                  << "&Launcher"
                                  << QStringList{"&Internet browser|Web", "-|FavoriteSeperator",
                                                 "|AddToFavorites", "-|", "Word &Pad|Word"};
        QTest::newRow("Tasks") << 4 << "Tasks"
                               << "&Tasks"
                               << QStringList{"&Add a new task|Add task",
                                              "&View / edit task|Edit task",
                                              "-|",
                                              "&Delete task|Delete task",
                                              "-|",
                                              "Set task &priority|Priority",
                                              "-|",
                                              "&Create event for task|Create event"};
        QTest::newRow("Contacts") << 5 << "Contacts"
                                  << "&Contacts"
                                  << QStringList{"&Add new contact|Add contact",
                                                 "&View / edit contact|View contact", "-|",
                                                 "&Delete contact|Delete contact"};
        QTest::newRow("Mail") << 6 << "Mail"
                              << "&Mail check"
                              << QStringList{"&Check for new mail|Check mail",
                                             "&Send Quick note|QuickMail", "-|",
                                             "&Properties|Mail properties"};
        QTest::newRow("Anniversary")
            << 7 << "Anniversary"
            << "&Anniversary"
            << QStringList{"&Add a new anniversary|Add anniversary",
                           "&View / edit anniversary|View anniversary", "-|",
                           "&Delete anniversary record|Delete anniversary"};
        QTest::newRow("Passwords") << 8 << "Passwords"
                                   << "&Passwords"
                                   << QStringList{"&Add a new password|Add password",
                                                  "&View / edit password|View password", "-|",
                                                  "&Delete password|Delete password"};
    }
    void design()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QStringList, entries);

        QCOMPARE(toolbar().buttonCount(), 8);
        QCOMPARE(toolbar().buttonKey(index), key);
        QCOMPARE(toolbar().button(index)->text(), caption);
        QCOMPARE(toolbar().imageIndex(index), index);
        QCOMPARE(toolbar().button(index)->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(toolbar().isButtonEnabled(index));

        QCOMPARE(toolbar().menuEntryCount(index), entries.size());
        for (int e = 1; e <= entries.size(); ++e) {
            const QAction* entry = toolbar().menuEntry(index, e);
            const QString expected = entries.at(e - 1);
            const bool separator = expected.startsWith(QLatin1String("-|"));
            QCOMPARE(entry->isSeparator(), separator);
            if (!separator)
                QCOMPARE(entry->text(), expected.section(QLatin1Char('|'), 0, 0));
            QCOMPARE(Toolbar::entryKey(entry), expected.section(QLatin1Char('|'), 1));
            QVERIFY(entry->isEnabled());
            QVERIFY(entry->isVisible());
        }
    }

    // Each row: the dropped button, what the rules see, the menu's state left
    // by earlier drops (pairs applied first), and the menu's state after.
    void dropDown_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<DropDownContext>("context");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        const QString users = QStringLiteral("Users");
        QTest::newRow("users: nobody logged on") << users << user(0, false, false) << ""
                                                 << "1t2t3t4f5t6t7t8f9f10t11t12t13t";
        QTest::newRow("users: password asked, not accepted") << users << user(3, true, false) << ""
                                                             << "1t2t3t4f5t6t7t8f9f10t11t12t13t";
        QTest::newRow("users: password accepted") << users << user(3, true, true) << "4f8f9f"
                                                  << "1t2t3t4t5t6t7t8t9t10t11t12t13t";
        QTest::newRow("users: no password") << users << user(3, false, false) << "4f8f9f"
                                            << "1t2t3t4t5t6t7t8t9t10t11t12t13t";
        QTest::newRow("users: accepted flag left over without a user")
            << users << user(0, true, true) << ""
            << "1t2t3t4f5t6t7t8f9f10t11t12t13t";
        QTest::newRow("users: the other entries keep their state")
            << users << user(3, false, false) << "1f6f"
            << "1f2t3t4t5t6f7t8t9t10t11t12t13t";

        const QString cal = QStringLiteral("Calendar");
        QTest::newRow("calendar: city list shown") << cal << calendar(false, false, 0, 0) << ""
                                                   << "1f2t3f4t5f6f7t8t9f";
        QTest::newRow("calendar: city list with a stale selection")
            << cal << calendar(false, true, 2, 5) << ""
            << "1f2t3f4t5f6f7t8t9f";
        QTest::newRow("calendar: planner without current row")
            << cal << calendar(true, false, 0, 0) << ""
            << "1f2t3f4t5f6t7t8t9f";
        QTest::newRow("calendar: planner with current row")
            << cal << calendar(true, true, 0, 0) << ""
            << "1t2t3f4t5f6t7t8t9f";
        QTest::newRow("calendar: event without task link")
            << cal << calendar(true, true, 1, 0) << ""
            << "1t2t3t4t5t6t7t8t9f";
        QTest::newRow("calendar: event with task link")
            << cal << calendar(true, false, 2, 7) << "1f3f5f6f9f"
            << "1f2t3t4t5t6t7t8t9t";
        QTest::newRow("calendar: task link without selected event")
            << cal << calendar(true, true, 0, 7) << ""
            << "1t2t3f4t5f6t7t8t9f";
        QTest::newRow("calendar: planner summary never touched")
            << cal << calendar(true, true, 1, 7) << "7f"
            << "1t2t3t4t5t6t7f8t9t";
        QTest::newRow("calendar: planner summary off stays off on the city list")
            << cal << calendar(false, false, 0, 0) << "7f"
            << "1f2t3f4t5f6f7f8t9f";

        const QString tasks = QStringLiteral("Tasks");
        QTest::newRow("tasks: list with current row")
            << tasks << active("Tasks", 0, 3) << "1f2f4f6f8f"
            << "1f2t3t4t5t6t7t8t";
        QTest::newRow("tasks: task properties active")
            << tasks << active("TaskProps", 2, 5) << "2f4f6f8f"
            << "1t2t3t4t5t6t7t8t";
        QTest::newRow("tasks: no current row") << tasks << active("Tasks", -1, 3) << ""
                                               << "1t2f3t4f5t6f7t8f";
        QTest::newRow("tasks: empty list") << tasks << active("Tasks", 0, 0) << ""
                                           << "1t2f3t4f5t6f7t8f";
        QTest::newRow("tasks: another window active") << tasks << active("Contacts", 0, 3) << ""
                                                      << "1t2f3t4f5t6f7t8f";
        QTest::newRow("tasks: no active window") << tasks << active("", 0, 3) << "1f"
                                                 << "1f2f3t4f5t6f7t8f";

        const QString pw = QStringLiteral("Passwords");
        QTest::newRow("passwords: empty list after a full one")
            << pw << active("Passwords", 0, 0) << "2t4t"
            << "1t2f3t4f";
        QTest::newRow("passwords: no current row") << pw << active("Passwords", -1, 2) << "2t4t"
                                                   << "1t2f3t4f";
        QTest::newRow("passwords: list with current row")
            << pw << active("Passwords", 0, 1) << "1f2f4f"
            << "1f2t3t4t";
        QTest::newRow("passwords: no active window") << pw << active("", 0, 4) << ""
                                                     << "1t2f3t4f";
        QTest::newRow("contacts: list with current row")
            << "Contacts" << active("Contacts", 3, 4) << "2f4f"
            << "1t2t3t4t";
        QTest::newRow("contacts: task properties do not count")
            << "Contacts" << active("TaskProps", 0, 4) << ""
            << "1t2f3t4f";
        QTest::newRow("anniversary: list with current row")
            << "Anniversary" << active("Anniversary", 0, 2) << "2f4f"
            << "1t2t3t4t";
        QTest::newRow("anniversary: contacts active")
            << "Anniversary" << active("Contacts", 0, 2) << "1f"
            << "1f2f3t4f";

        QTest::newRow("mail: nobody, nothing active") << "Mail" << DropDownContext{} << ""
                                                      << "1t2t3t4t";
        QTest::newRow("mail: everything set") << "Mail" << everything("Mail") << ""
                                              << "1t2t3t4t";
    }
    void dropDown()
    {
        QFETCH(QString, button);
        QFETCH(DropDownContext, context);
        QFETCH(QString, before);
        QFETCH(QString, after);

        const int index = toolbar().buttonIndex(button);
        QVERIFY(core::SubSetToolbarButtons(toolbar(), before, index, 0));
        drop(button, context);
        QCOMPARE(toolbar().stateString(index), after);
        // A menu's drop never changes the buttons themselves.
        QCOMPARE(toolbar().stateString(), QStringLiteral("1t2t3t4t5t6t7t8t"));
    }

    void launcherEntries_data()
    {
        QTest::addColumn<DropDownContext>("context");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("caption");

        QTest::newRow("browser, launcher and group")
            << launcher(true, true, 2, "News") << true << "Add webpage to launch group >>News<<";
        QTest::newRow("first group row") << launcher(true, true, 0, "Work & play") << true
                                         << "Add webpage to launch group >>Work & play<<";
        QTest::newRow("group without name")
            << launcher(true, true, 0, "") << true << "Add webpage to launch group >><<";
        QTest::newRow("browser hidden") << launcher(false, true, 2, "News") << false << "";
        QTest::newRow("launcher closed") << launcher(true, false, 2, "News") << false << "";
        QTest::newRow("no group chosen") << launcher(true, true, -1, "News") << false << "";
    }
    void launcherEntries()
    {
        QFETCH(DropDownContext, context);
        QFETCH(bool, shown);
        QFETCH(QString, caption);

        QAction* separator =
            toolbar().menuEntry(LauncherButton, QStringLiteral("FavoriteSeperator"));
        QAction* add = toolbar().menuEntry(LauncherButton, QStringLiteral("AddToFavorites"));
        // An earlier drop showed the entries for another group.
        drop(QStringLiteral("Launcher"), launcher(true, true, 5, QStringLiteral("Old")));
        QVERIFY(separator->isVisible() && add->isVisible());

        drop(QStringLiteral("Launcher"), context);
        QCOMPARE(separator->isVisible(), shown);
        QCOMPARE(add->isVisible(), shown);
        if (shown)
            QCOMPARE(add->text(), caption);
        for (const char* key : {"Web", "Word"}) {
            const QAction* entry = toolbar().menuEntry(LauncherButton, QString::fromLatin1(key));
            QVERIFY(entry->isVisible() && entry->isEnabled());
        }
    }

    void failingStepDoesNotStopTheRest()
    {
        const DropDownSteps steps{MenuStateStep{QStringLiteral("9t"), 0},
                                  MenuVisibleStep{QStringLiteral("Nothing"), false},
                                  MenuCaptionStep{QStringLiteral("Nothing"), QStringLiteral("x")},
                                  MenuStateStep{QStringLiteral("2f"), 0}};
        QVERIFY(!applyDropDown(toolbar(), ContactsButton, steps));
        QCOMPARE(toolbar().stateString(ContactsButton), QStringLiteral("1t2f3t4t"));
    }

    void unavailableStaysDisabled()
    {
        const QSet<QString> missing{QStringLiteral("Go to task"), QStringLiteral("AddToFavorites"),
                                    QStringLiteral("Priority")};
        QStringList asked;
        auto buttonAvailable = [](int button) {
            return button != TasksButton;
        };
        auto entryAvailable = [&](const QString& key) {
            asked << key;
            return !missing.contains(key);
        };

        // Start-up's state: every button off, then logon turns 2 to 8 on.
        QVERIFY(core::SubSetToolbarButtons(toolbar(), QStringLiteral("1f2f3f4f5f6f7f8f"), 0, 0));
        QVERIFY(core::SubSetToolbarButtons(toolbar(), QStringLiteral("2t3t4t5t6t7t8t"), 0, 0));
        disableUnavailable(toolbar(), buttonAvailable, entryAvailable);
        QCOMPARE(toolbar().stateString(), QStringLiteral("1f2t3t4f5t6t7t8t"));
        QVERIFY(!asked.contains(QString()));
        QVERIFY(!asked.contains(QStringLiteral("FavoriteSeperator")));
        QVERIFY(asked.contains(QStringLiteral("Help")));

        // A drop enables what its rules allow; the unavailable entries go off again.
        drop(QStringLiteral("Calendar"), everything(QStringLiteral("Tasks")));
        drop(QStringLiteral("Tasks"), everything(QStringLiteral("Tasks")));
        drop(QStringLiteral("Launcher"), everything(QStringLiteral("Tasks")));
        QCOMPARE(toolbar().stateString(CalendarButton), QStringLiteral("1t2t3t4t5t6t7t8t9t"));
        disableUnavailable(toolbar(), buttonAvailable, entryAvailable);
        QCOMPARE(toolbar().stateString(CalendarButton), QStringLiteral("1t2t3t4t5t6t7t8t9f"));
        QCOMPARE(toolbar().stateString(TasksButton), QStringLiteral("1t2t3t4t5t6f7t8t"));
        QCOMPARE(toolbar().stateString(LauncherButton), QStringLiteral("1t2t3f4t5t"));
        // Disabled but still shown: the rules decide visibility, availability only enabling.
        QVERIFY(toolbar().menuEntry(LauncherButton, QStringLiteral("AddToFavorites"))->isVisible());
    }

    void neverEnables()
    {
        QVERIFY(core::SubSetToolbarButtons(toolbar(), QStringLiteral("1f2f"), 0, 0));
        QVERIFY(core::SubSetToolbarButtons(toolbar(), QStringLiteral("1f"), UsersButton, 0));
        disableUnavailable(
            toolbar(), [](int) { return true; }, [](const QString&) { return true; });
        QCOMPARE(toolbar().stateString(), QStringLiteral("1f2f3t4t5t6t7t8t"));
        QCOMPARE(toolbar().stateString(UsersButton),
                 QStringLiteral("1f2t3t4t5t6t7t8t9t10t11t12t13t"));
    }
};

QTEST_MAIN(TestMainToolbar)
#include "tst_MainToolbar.moc"
