#pragma once

// The real main window on a data folder of its own, dialogs answered
// through the seam and time from a mock clock, with users added and the
// first of them logged on. The subsystems' schemas and windows are
// registered before one is made.

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/UserStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HotKey.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zarno::testing {

class LoggedOnMain {
public:
    // The data folder is the process's while this lives. Without a time
    // the program runs on the real clock.
    explicit LoggedOnMain(const std::optional<QDateTime>& now)
    {
        qputenv("ZARNO_HOME", home().toLocal8Bit());
        m_seam = std::make_unique<dialogs::Seam>();
        if (now)
            m_clock = std::make_unique<ScopedMockClock>(*now);
        m_main = std::make_unique<shell::Main>(std::make_unique<FakeHotKey>(true));
    }
    ~LoggedOnMain()
    {
        m_main.reset();
        core::setDatabase(nullptr);
    }
    LoggedOnMain(const LoggedOnMain&) = delete;
    LoggedOnMain& operator=(const LoggedOnMain&) = delete;

    // Loads the main window, which opens on the logon list; false when it
    // does not load.
    bool start()
    {
        if (!m_main->MDIForm_Load())
            return false;
        // The test's own arguments are no request for the program.
        core::app().gCommandLine.clear();
        return true;
    }
    // Adds the users in order; their keys.
    QList<qint64> addUsers(const QStringList& names)
    {
        QList<qint64> keys;
        core::UserStore users(core::database());
        for (const QString& name : names)
            keys.append(users.add(name));
        return keys;
    }
    // Logs on the first user of the logon list; false when nobody is.
    bool logOnFirst()
    {
        auto* logon = qobject_cast<shell::User*>(core::findChildWindow(QStringLiteral("User")));
        if (!logon)
            return false;
        logon->SubLoadUserList();
        logon->selectIndex(0);
        shell::SubStartUser();
        return core::app().gCurrentUserID > 0;
    }
    // All three: the users' keys, none when any step fails.
    QList<qint64> logOn(const QStringList& names = {QStringLiteral("Ann")})
    {
        if (!start())
            return {};
        const QList<qint64> keys = addUsers(names);
        if (!logOnFirst())
            return {};
        return keys;
    }

    shell::Main& main() const { return *m_main; }
    dialogs::Seam& seam() const { return *m_seam; }
    // Null on the real clock.
    ScopedMockClock* clock() const { return m_clock.get(); }
    QString home() const { return m_home.filePath(QStringLiteral("data")); }

private:
    QTemporaryDir m_home;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<ScopedMockClock> m_clock;
    std::unique_ptr<shell::Main> m_main;
};

// What a test class keeps of its main window: the fixture and its parts,
// for tests that hold the window from one slot to the next.
class WithMainWindow {
protected:
    void startMain(const std::optional<QDateTime>& now)
    {
        m_app = std::make_unique<LoggedOnMain>(now);
        m_seam = &m_app->seam();
        m_clock = m_app->clock();
        m_main = &m_app->main();
    }
    void endMain()
    {
        m_main = nullptr;
        m_clock = nullptr;
        m_seam = nullptr;
        m_app.reset();
    }

    std::unique_ptr<LoggedOnMain> m_app;
    dialogs::Seam* m_seam = nullptr;
    ScopedMockClock* m_clock = nullptr;
    shell::Main* m_main = nullptr;
};

} // namespace zarno::testing
