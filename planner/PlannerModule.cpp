#include "planner/PlannerModule.h"

#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerCommands.h"
#include "platform/WindowRegistry.h"
#include "shell/core/DatabaseConnection.h"

namespace zarno::planner {

void registerSchema()
{
    shell::registerSchemaStep(3, QStringLiteral(":/sql/planner/003_planner.sql"));
    shell::registerSchemaStep(10, QStringLiteral(":/sql/planner/010_anniversaries.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Calendar"),
                                               [] { return new Calendar; });
    WindowRegistry::instance().registerFactory(QStringLiteral("EventProps"),
                                               [] { return new EventProps; });
    registerPlannerCommands();
}

} // namespace zarno::planner
