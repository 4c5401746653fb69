// Every button of the main toolbar has the window it opens, and every entry
// of its menus has its command, once all subsystems are known: nothing stays
// disabled for want of one.
#include "core/MenuCommands.h"
#include "platform/HotKey.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/MainToolbar.h"
#include "shell/modules/Modules.h"

#include <QAction>
#include <QtTest>

using namespace zarno;

class tst_EveryEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyButtonAndEntryIsServed()
    {
        registerModules();
        // The main window registers the shell's own commands.
        shell::Main main(std::make_unique<FakeHotKey>(true));
        Toolbar toolbar;
        shell::buildMainToolbar(toolbar);
        // The list window each button opens; "Users" opens the logon window
        // of the shell itself.
        const QMap<QString, QString> windows{{"Calendar", "Calendar"}, {"Launcher", "Launch"},
                                             {"Tasks", "Tasks"},       {"Contacts", "Contacts"},
                                             {"Mail", "Mail"},         {"Anniversary", "Anniversary"},
                                             {"Passwords", "Passwords"}};
        QStringList missing;
        for (int b = 1; b <= toolbar.buttonCount(); ++b) {
            const QString button = toolbar.buttonKey(b);
            if (button != QLatin1String("Users") &&
                !WindowRegistry::instance().hasFactory(windows.value(button)))
                missing << QStringLiteral("window of ") + button;
            for (int e = 1; e <= toolbar.menuEntryCount(b); ++e) {
                QAction* entry = toolbar.menuEntry(b, e);
                if (entry->isSeparator())
                    continue;
                const QString key = Toolbar::entryKey(entry);
                if (!core::hasMenuCommand(key))
                    missing << button + QStringLiteral(" › ") + key;
            }
        }
        QCOMPARE(missing, QStringList());
        QCOMPARE(toolbar.buttonCount(), 8);
    }
};

QTEST_MAIN(tst_EveryEntry)
#include "tst_EveryEntry.moc"
