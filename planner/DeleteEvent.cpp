#include "planner/DeleteEvent.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/OccurrenceStore.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace zarno::planner {

namespace {
constexpr int kTops[4] = {30, 600, 1200, 1800};

// The occurrence the editor has loaded: the one its Delete button means, even
// when another day has been picked in the planner since.
ScopeTarget editorOccurrence()
{
    const auto* editor =
        qobject_cast<EventProps*>(WindowRegistry::instance().find(QStringLiteral("EventProps")));
    if (!editor || !editor->loadedDay().isValid())
        return plannerSelection();
    return {editor->loadedPlannerID(), editor->loadedElementID(), editor->loadedDay()};
}
} // namespace

DeleteEvent::DeleteEvent()
    : ScopeDialog(QStringLiteral("DeleteEvent"), QStringLiteral("&Delete"), kTops, 4600,
                  QRect(3505, 2350, 1215, 345))
{
    setWindowTitle(QStringLiteral("Delete event"));
    // Tab order: the first three options, the button, the last option.
    setTabOrder(BtnOption(0), BtnOption(1));
    setTabOrder(BtnOption(1), BtnOption(2));
    setTabOrder(BtnOption(2), CmdButton(0));
    setTabOrder(CmdButton(0), BtnOption(3));
}

void DeleteEvent::Form_Load()
{
    setTopTwips(30);
    setLeftTwips(30);
    showChild(true);
    openOn(editorOccurrence());
    std::optional<FirstLast> span;
    try {
        span = PlannerStore(core::database()).firstLast(plannerID());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error obtaining date range of event!"));
        return;
    }
    applyOptions(deleteOptions(span, day()));
}

void DeleteEvent::CmdButton_Click(int index)
{
    if (index != 0)
        return;
    releasePlanner();
    deleteChosen();
    int selected = core::app().gSelectedEventIndex;
    reloadPlanner(selected);
    // The window manager closes this dialog and the editor; it does so once
    // this handler has returned.
    QTimer::singleShot(0, this, [this] {
        if (Calendar* calendar = loadedCalendar())
            core::SubShowChildWindow(calendar, false, false);
        else
            WindowRegistry::unload(this);
    });
}

void DeleteEvent::deleteChosen()
{
    const std::optional<Scope> scope = chosenScope();
    try {
        if (!OccurrenceStore(core::database())
                 .deleteOccurrences(plannerID(), elementID(), day(), scope))
            dialogs::msgBox(QStringLiteral("Error binding event record!"), dialogs::vbExclamation,
                            QStringLiteral("Data read error"));
    } catch (const db::DbError& e) {
        const bool bulk = scope == Scope::Later || scope == Scope::Prior;
        core::SubShowError(e.number(), e.description(),
                           bulk ? QStringLiteral("Error deleting events!")
                                : QStringLiteral("Error deleting event record!"));
    }
}

} // namespace zarno::planner
