#pragma once

// The real main window on a data folder of its own, with one user logged
// on and the planner open, dialogs answered through the seam and time from
// a mock clock.

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/UserStore.h"
#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerModule.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HotKey.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"
#include "tasks/TasksSchema.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace zarno::planner::testing {

class LoggedOnPlanner {
public:
    // Call from initTestCase: the data folder is the process's.
    explicit LoggedOnPlanner(const QDateTime& now)
    {
        qputenv("ZARNO_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
        tasks::registerSchema();
        planner::registerSchema();
        planner::registerWindows();
        m_seam = std::make_unique<dialogs::Seam>();
        m_clock = std::make_unique<ScopedMockClock>(now);
        m_main = std::make_unique<shell::Main>(std::make_unique<FakeHotKey>(true));
    }
    ~LoggedOnPlanner()
    {
        m_main.reset();
        core::setDatabase(nullptr);
    }

    // Starts the program and logs its one user on; false on any failure.
    bool logOn()
    {
        if (!m_main->MDIForm_Load())
            return false;
        core::UserStore(core::database()).add(QStringLiteral("Ann"));
        auto* logon = qobject_cast<shell::User*>(core::findChildWindow(QStringLiteral("User")));
        if (!logon)
            return false;
        logon->SubLoadUserList();
        logon->selectIndex(0);
        shell::SubStartUser();
        return calendar() != nullptr;
    }

    shell::Main& main() const { return *m_main; }
    dialogs::Seam& seam() const { return *m_seam; }
    Calendar* calendar() const
    {
        return qobject_cast<Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
    }
    EventProps* editor() const
    {
        return qobject_cast<EventProps*>(core::findChildWindow(QStringLiteral("EventProps")));
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<ScopedMockClock> m_clock;
    std::unique_ptr<shell::Main> m_main;
};

} // namespace zarno::planner::testing
