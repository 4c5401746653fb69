#include "planner/PlannerModule.h"

#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerCommands.h"
#include "platform/WindowRegistry.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/WindowCalls.h"

namespace zarno::planner {

void registerSchema()
{
    shell::registerSchemaStep(3, QStringLiteral(":/sql/planner/003_planner.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Calendar"),
                                               [] { return new Calendar; });
    WindowRegistry::instance().registerFactory(QStringLiteral("EventProps"),
                                               [] { return new EventProps; });
    registerPlannerCommands();
    // Deleting a task takes its events off the day shown.
    shell::setPlannerDayReload([] {
        auto* c = WindowRegistry::instance().find<Calendar>(QStringLiteral("Calendar"));
        if (c && c->plannerShown()) {
            int none = 0;
            c->SubLoadPlanner(none);
        }
    });
}

} // namespace zarno::planner
