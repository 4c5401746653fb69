#include "tasks/TaskCommands.h"

#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowCalls.h"
#include "core/WindowManager.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/WindowRegistry.h"
#include "tasks/TaskProps.h"
#include "tasks/TaskStore.h"
#include "tasks/Tasks.h"
#include "tasks/TasksModule.h"

#include <QFrame>
#include <QLineEdit>

namespace zarno::tasks {

namespace {

Tasks* taskList()
{
    return qobject_cast<Tasks*>(core::findChildWindow(QStringLiteral("Tasks")));
}

// The task list's current row, or -1.
int currentRow(Tasks* list)
{
    if (!list || list->Grid()->rows() < 1)
        return -1;
    return list->Grid()->row();
}

void openTaskProps()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("TaskProps")), false, true);
}

void closeTaskProps()
{
    if (auto* props = core::findChildWindow(QStringLiteral("TaskProps")))
        core::SubShowChildWindow(props, true, false);
}

core::ListGridState taskGridState()
{
    Tasks* list = taskList();
    if (!list)
        return {};
    return {list->Grid()->row(), list->Grid()->rows()};
}

} // namespace

void AddTask()
{
    core::app().gCurrentTaskID = 0;
    openTaskProps();
}

void EditTask()
{
    Tasks* list = taskList();
    const int row = currentRow(list);
    if (row < 0)
        return;
    core::app().gCurrentTaskID = list->Grid()->textMatrix(row, Tasks::ColId).toLongLong();
    openTaskProps();
}

void DeleteTask()
{
    Tasks* list = taskList();
    const int row = currentRow(list);
    if (row < 0)
        return;
    FlexGrid* grid = list->Grid();
    if (dialogs::msgBox(QStringLiteral("Delete ") + grid->textMatrix(row, Tasks::ColDescription) +
                            QStringLiteral(" from task list?"),
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete task")) != dialogs::vbYes)
        return;
    const qint64 taskId = grid->textMatrix(row, Tasks::ColId).toLongLong();
    try {
        if (!TaskStore(core::database(), core::app().gCurrentUserID).remove(taskId)) {
            dialogs::msgBox(QStringLiteral("Error binding task record!"), dialogs::vbExclamation,
                            QStringLiteral("Data read error"));
        } else {
            core::reloadPlannerDay();
            list->SubLoadToDo();
            core::SubSelectGridRow(*grid, Tasks::ColId, 0, Tasks::ColDescription,
                                   Tasks::ColDescription, false, false);
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error deleting task!"));
    }
    closeTaskProps();
}

void PriorityCommand()
{
    if (Tasks* list = taskList())
        list->togglePriorityList();
}

void CreateEvent()
{
    Tasks* list = taskList();
    const int row = currentRow(list);
    if (row < 0)
        return;
    auto& g = core::app();
    g.gSelectedPlannerID = 0;
    g.gSelectedElementID = 0;
    g.gDragTaskID = list->Grid()->textMatrix(row, Tasks::ColId).toLongLong();
    g.gDragTaskText = list->Grid()->textMatrix(row, Tasks::ColDescription);
    core::ChildWindow* calendar = core::loadChild(QStringLiteral("Calendar"));
    if (!calendar)
        return;
    core::SubShowChildWindow(calendar, false, false);
    auto* cities = calendar->findChild<QFrame*>(QStringLiteral("Frame0"));
    auto* planner = calendar->findChild<QFrame*>(QStringLiteral("Frame1"));
    if (planner && planner->isHidden() && !g.gStretch) {
        if (cities)
            cities->hide();
        planner->show();
        g.gShowPlanner = true;
        bool full = true;
        calendar->SubFormatSize(full);
    }
}

void GoToTask()
{
    const qint64 taskId = core::plannerMenuState().selectedTaskLink;
    auto* list = qobject_cast<Tasks*>(core::loadChild(QStringLiteral("Tasks")));
    if (!list)
        return;
    core::SubShowChildWindow(list, false, false);
    list->SearchText()->clear();
    list->SearchText_Change();
    list->setFilter(kAllFilter);
    core::SubSelectGridRow(*list->Grid(), Tasks::ColId, taskId, Tasks::ColDescription,
                           Tasks::ColDescription, true, false);
}

void registerTaskCommands()
{
    core::registerMenuCommand(QStringLiteral("Add task"), AddTask);
    core::registerMenuCommand(QStringLiteral("Edit task"), EditTask);
    core::registerMenuCommand(QStringLiteral("Delete task"), DeleteTask);
    core::registerMenuCommand(QStringLiteral("Priority"), PriorityCommand);
    core::registerMenuCommand(QStringLiteral("Create event"), CreateEvent);
    core::registerMenuCommand(QStringLiteral("Go to task"), GoToTask);
    // The menu's task entries work on the list's current row, also while the
    // task window is the active one.
    core::registerListGrid(QStringLiteral("TaskProps"), taskGridState);
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Tasks"), [] { return new Tasks; });
    WindowRegistry::instance().registerFactory(QStringLiteral("TaskProps"),
                                               [] { return new TaskProps; });
    registerTaskCommands();
}

} // namespace zarno::tasks
