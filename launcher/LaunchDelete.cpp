#include "launcher/Launch.h"

#include "core/DatabaseConnection.h"
#include "core/SharedRoutines.h"
#include "launcher/LaunchParts.h"
#include "launcher/LaunchStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

namespace zarno::launcher {

using namespace parts;

void Launch::deleteGroup()
{
    FlexGrid* grid = m_grid[0];
    const int row = grid->row();
    if (row <= 0 || row >= grid->rows())
        return;
    const QString question = QStringLiteral("Delete ") + grid->textMatrix(row, 1) +
                             QStringLiteral(" from list?") + QLatin1Char('\r') +
                             QStringLiteral("All launch names for the deleted group ") +
                             QStringLiteral("will be available under << All launch names >>!");
    if (dialogs::msgBox(question,
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete group")) != dialogs::vbYes)
        return;
    const qint64 key = grid->textMatrix(row, 0).toLongLong();
    const qint64 user = currentUser();
    LaunchStore store(core::database());
    bool found = false;
    try {
        found = store.findGroup(user, key).has_value();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating group record!"));
        return;
    }
    try {
        found = found && store.removeGroup(user, key);
    } catch (const GroupDeleteError& e) {
        if (e.step() == GroupDeleteError::Step::Reassign)
            dialogs::msgBox(
                QStringLiteral("An error was encountered during launch name re-assignment!"),
                dialogs::vbInformation, QStringLiteral("Data write error"));
        else
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error deleting group!"));
        return;
    }
    if (!found) {
        dialogs::msgBox(QStringLiteral("Error binding group record!"), dialogs::vbExclamation,
                        QStringLiteral("Data access error"));
        return;
    }
    SubLoadGroupList();
    core::SubSelectGridRow(*grid, 0, 0, 1, 1, false, false);
    SubLoadFileList();
}

void Launch::deleteEntry()
{
    FlexGrid* grid = m_grid[1];
    const int row = grid->row();
    if (row < 0 || row >= grid->rows())
        return;
    if (dialogs::msgBox(QStringLiteral("Delete ") + grid->textMatrix(row, 2) +
                            QStringLiteral(" from list?"),
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete launch record")) != dialogs::vbYes)
        return;
    const qint64 key = grid->textMatrix(row, 0).toLongLong();
    LaunchStore store(core::database());
    bool found = false;
    try {
        found = store.findEntry(currentUser(), key).has_value();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating launch name record!"));
        return;
    }
    try {
        found = found && store.removeEntry(currentUser(), key);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting launch name!"));
        return;
    }
    if (!found) {
        dialogs::msgBox(QStringLiteral("Error binding launch name record!"), dialogs::vbExclamation,
                        QStringLiteral("Data access error"));
        return;
    }
    SubLoadFileList();
    core::SubSelectGridRow(*grid, 0, 0, 2, 2, false, false);
}

} // namespace zarno::launcher
