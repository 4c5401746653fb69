#include "planner/AnniversaryCommands.h"

#include "planner/Anniversary.h"
#include "planner/AnniversaryStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/MenuCommands.h"
#include "shell/core/ProgramVariables.h"
#include "shell/core/SharedRoutines.h"
#include "shell/core/WindowManager.h"

namespace zarno::planner {

namespace {

Anniversary* list()
{
    return qobject_cast<Anniversary*>(shell::findChildWindow(QStringLiteral("Anniversary")));
}

void openProps()
{
    shell::SubShowChildWindow(shell::loadChild(QStringLiteral("AnniversaryProps")), false, true);
}

} // namespace

void AddAnniversary()
{
    auto& g = shell::app();
    g.gCurrentAnniversaryID = 0;
    g.gCurrentAnniversaryDatesID = 0;
    openProps();
}

void ViewAnniversary()
{
    Anniversary* window = list();
    if (!window || window->Grid()->row() < 0 || window->Grid()->rows() < 1)
        return;
    auto& g = shell::app();
    const int row = window->Grid()->row();
    g.gCurrentAnniversaryID = window->Grid()->textMatrix(row, 0).toLongLong();
    g.gCurrentAnniversaryDatesID = window->Grid()->textMatrix(row, 4).toLongLong();
    openProps();
}

void DeleteAnniversary()
{
    Anniversary* window = list();
    if (!window || window->Grid()->row() < 0 || window->Grid()->rows() < 1)
        return;
    const int row = window->Grid()->row();
    const qint64 anniversaryID = window->Grid()->textMatrix(row, 0).toLongLong();
    // The question comes from the list, before any lookup.
    if (dialogs::msgBox(QStringLiteral("Delete all occurances of ") +
                            window->Grid()->textMatrix(row, 3),
                        dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete anniversary")) != dialogs::vbYes)
        return;
    const qint64 user = shell::app().gCurrentUserID;
    AnniversaryStore store(shell::database());
    bool found = false;
    try {
        found = store.rootDescription(user, anniversaryID).has_value();
    } catch (const db::DbError& e) {
        shell::SubShowError(e.number(), e.description(),
                            QStringLiteral("Error reading anniversary record!"));
    }
    if (!found) {
        dialogs::msgBox(QStringLiteral("Error binding anniversary record!"), dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
    } else {
        try {
            store.deleteSeries(user, anniversaryID);
            window->SubLoadAnniversaries();
        } catch (const db::DbError& e) {
            shell::SubShowError(e.number(), e.description(),
                                QStringLiteral("Error deleting anniversary record"));
        }
    }
    if (auto* props = shell::findChildWindow(QStringLiteral("AnniversaryProps")))
        shell::SubShowChildWindow(props, true, false);
}

void registerAnniversaryCommands()
{
    shell::registerMenuCommand(QStringLiteral("Add anniversary"), AddAnniversary);
    shell::registerMenuCommand(QStringLiteral("View anniversary"), ViewAnniversary);
    shell::registerMenuCommand(QStringLiteral("Delete anniversary"), DeleteAnniversary);
}

} // namespace zarno::planner
