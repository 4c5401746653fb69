#include "planner/PlannerCommands.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"
#include "core/WindowManager.h"
#include "planner/Calendar.h"
#include "planner/EventLayout.h"
#include "planner/PlannerStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/WindowRegistry.h"

#include <QCalendarWidget>
#include <QLabel>

#include <optional>

namespace zarno::planner {

namespace {

Calendar* calendar()
{
    return qobject_cast<Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
}

void openEventProps()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("EventProps")), false, true);
}

core::PlannerMenuState menuState()
{
    core::PlannerMenuState state;
    Calendar* c = calendar();
    if (!c)
        return state;
    state.plannerShown = c->plannerShown();
    state.dayGridHasRow = c->Timegrid()->row() >= 0;
    const QString tag = c->eventTagOf(core::app().gSelectedEventIndex);
    if (!tag.isEmpty())
        state.selectedTaskLink = parseTag(tag).taskLink;
    return state;
}

// The tray program's events request: the planner at that day, the event's
// row at the top of the day grid.
void openAt(const QDate& day, int row)
{
    Calendar* c = calendar();
    if (!c)
        return;
    c->MonthView()->setSelectedDate(day);
    core::app().gPlannerDate = day;
    int none = 0;
    c->SubLoadPlanner(none);
    c->Timegrid()->setTopRow(row);
    c->Timegrid_Scroll();
}

} // namespace

void NewEvent()
{
    auto& g = core::app();
    g.gSelectedPlannerID = 0;
    g.gSelectedElementID = 0;
    if (Calendar* c = calendar()) {
        int none = 0;
        c->SubSetSelectedEvent(none);
    }
    openEventProps();
}

void EventPropsCommand()
{
    openEventProps();
}

void DeleteEvent()
{
    Calendar* c = calendar();
    const int index = core::app().gSelectedEventIndex;
    QLabel* label = c ? c->LbLEvent(index) : nullptr;
    if (!label || index < 1)
        return;
    if (dialogs::msgBox(QStringLiteral("Delete all of ") + label->text() + QStringLiteral("?"),
                        dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete event")) != dialogs::vbYes)
        return;
    const qint64 plannerID = parseTag(c->eventTagOf(index)).plannerID;
    PlannerStore store(core::database());
    std::optional<bool> found;
    try {
        found = store.eventExists(plannerID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating event record!"));
    }
    if (found && !*found) {
        dialogs::msgBox(QStringLiteral("Error binding event record!"), dialogs::vbExclamation);
    } else if (found) {
        try {
            store.deleteEvent(plannerID);
            int none = 0;
            c->SubLoadPlanner(none);
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error deleting event!"));
        }
    }
    if (auto* props = core::findChildWindow(QStringLiteral("EventProps")))
        core::SubShowChildWindow(props, true, false);
}

void EventSearchCommand()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("EventSearch")), false, false);
}

void PlannerSummaryCommand()
{
    // Its figures are worked out as it loads: an open one gives way to a
    // fresh one.
    if (QWidget* open = WindowRegistry::instance().find(QStringLiteral("PlannerSummary")))
        WindowRegistry::unload(open);
    core::SubShowChildWindow(core::loadChild(QStringLiteral("PlannerSummary")), false, false);
}

void registerPlannerCommands()
{
    core::registerMenuCommand(QStringLiteral("Event search"), EventSearchCommand);
    core::registerMenuCommand(QStringLiteral("Planner summary"), PlannerSummaryCommand);
    core::registerMenuCommand(QStringLiteral("New event"), NewEvent);
    core::registerMenuCommand(QStringLiteral("Delete event"), DeleteEvent);
    core::registerMenuCommand(QStringLiteral("Event props"), EventPropsCommand);
    core::setPlannerMenuState(menuState);
    core::setEventsRequestHandler(openAt);
}

} // namespace zarno::planner
