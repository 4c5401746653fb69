#pragma once

// The real main window with one user logged on and the planner open.

#include "LoggedOnMain.h"
#include "core/ChildWindow.h"
#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerModule.h"
#include "tasks/TasksSchema.h"

#include <memory>

namespace zarno::testing {

class LoggedOnPlanner {
public:
    // Call from initTestCase: the data folder is the process's.
    explicit LoggedOnPlanner(const QDateTime& now)
    {
        tasks::registerSchema();
        planner::registerSchema();
        planner::registerWindows();
        m_app = std::make_unique<LoggedOnMain>(now);
    }

    // Starts the program and logs its one user on; false on any failure.
    bool logOn() { return !m_app->logOn().isEmpty() && calendar() != nullptr; }

    shell::Main& main() const { return m_app->main(); }
    dialogs::Seam& seam() const { return m_app->seam(); }
    planner::Calendar* calendar() const
    {
        return qobject_cast<planner::Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
    }
    planner::EventProps* editor() const
    {
        return qobject_cast<planner::EventProps*>(
            core::findChildWindow(QStringLiteral("EventProps")));
    }

private:
    std::unique_ptr<LoggedOnMain> m_app;
};

} // namespace zarno::testing
