#include "planner/AnniversaryCommands.h"

#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/Anniversary.h"
#include "planner/AnniversaryStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

namespace zarno::planner {

namespace {

Anniversary* list()
{
    return qobject_cast<Anniversary*>(core::findChildWindow(QStringLiteral("Anniversary")));
}

void openProps()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("AnniversaryProps")), false, true);
}

} // namespace

void AddAnniversary()
{
    auto& g = core::app();
    g.gCurrentAnniversaryID = 0;
    g.gCurrentAnniversaryDatesID = 0;
    openProps();
}

void ViewAnniversary()
{
    Anniversary* window = list();
    if (!window || window->Grid()->row() < 0 || window->Grid()->rows() < 1)
        return;
    auto& g = core::app();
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
    const qint64 user = core::app().gCurrentUserID;
    AnniversaryStore store(core::database());
    bool found = false;
    bool lookedUp = false;
    try {
        found = store.rootDescription(user, anniversaryID).has_value();
        lookedUp = true;
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading anniversary record!"));
    }
    // A lookup that failed has said so; only one that ran can miss the record.
    if (lookedUp && !found) {
        dialogs::msgBox(QStringLiteral("Error binding anniversary record!"), dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
    } else if (found) {
        try {
            store.deleteSeries(user, anniversaryID);
            window->SubLoadAnniversaries();
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error deleting anniversary record"));
        }
    }
    if (auto* props = core::findChildWindow(QStringLiteral("AnniversaryProps")))
        core::SubShowChildWindow(props, true, false);
}

void registerAnniversaryCommands()
{
    core::registerMenuCommand(QStringLiteral("Add anniversary"), AddAnniversary);
    core::registerMenuCommand(QStringLiteral("View anniversary"), ViewAnniversary);
    core::registerMenuCommand(QStringLiteral("Delete anniversary"), DeleteAnniversary);
}

} // namespace zarno::planner
