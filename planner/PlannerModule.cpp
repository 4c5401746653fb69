#include "planner/PlannerModule.h"

#include "core/DatabaseConnection.h"
#include "core/ReminderCheck.h"
#include "core/WindowCalls.h"
#include "planner/Anniversary.h"
#include "planner/AnniversaryCommands.h"
#include "planner/AnniversaryProps.h"
#include "planner/AnniversaryStore.h"
#include "planner/Calendar.h"
#include "planner/ChangeEventTime.h"
#include "planner/DeleteEvent.h"
#include "planner/EventProps.h"
#include "planner/EventSearch.h"
#include "planner/PlannerCommands.h"
#include "planner/PlannerSummary.h"
#include "platform/WindowRegistry.h"

namespace zarno::planner {

void registerSchema()
{
    core::registerSchemaStep(3, QStringLiteral(":/sql/planner/003_planner.sql"));
    core::registerSchemaStep(4, QStringLiteral(":/sql/planner/004_summary_and_cities.sql"));
    core::registerSchemaStep(10, QStringLiteral(":/sql/planner/010_anniversaries.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Calendar"),
                                               [] { return new Calendar; });
    WindowRegistry::instance().registerFactory(QStringLiteral("EventProps"),
                                               [] { return new EventProps; });
    // The window, not the menu command of the same name.
    WindowRegistry::instance().registerFactory(QStringLiteral("DeleteEvent"),
                                               [] { return new class DeleteEvent; });
    WindowRegistry::instance().registerFactory(QStringLiteral("ChangeEventTime"),
                                               [] { return new ChangeEventTime; });
    WindowRegistry::instance().registerFactory(QStringLiteral("EventSearch"),
                                               [] { return new EventSearch; });
    WindowRegistry::instance().registerFactory(QStringLiteral("PlannerSummary"),
                                               [] { return new PlannerSummary; });
    WindowRegistry::instance().registerFactory(QStringLiteral("Anniversary"),
                                               [] { return new Anniversary; });
    WindowRegistry::instance().registerFactory(QStringLiteral("AnniversaryProps"),
                                               [] { return new AnniversaryProps; });
    registerPlannerCommands();
    // Deleting a task takes its events off the day shown.
    core::setPlannerDayReload([] {
        auto* c = WindowRegistry::instance().find<Calendar>(QStringLiteral("Calendar"));
        if (c && c->plannerShown()) {
            int none = 0;
            c->SubLoadPlanner(none);
        }
    });
    registerAnniversaryCommands();
    core::setReminderQueries(
        [](qint64 user) { return PlannerStore(core::database()).hasDueNotice(user); },
        [](qint64 user) { return AnniversaryStore(core::database()).hasDueNotice(user); });
}

} // namespace zarno::planner
