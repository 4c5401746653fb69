#include "vault/VaultModule.h"

#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/WindowRegistry.h"
#include "vault/PasswordProps.h"
#include "vault/Passwords.h"
#include "vault/VaultStore.h"

namespace zarno::vault {

namespace {

Passwords* passwordList()
{
    return qobject_cast<Passwords*>(core::findChildWindow(QStringLiteral("Passwords")));
}

void openEntryWindow()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("PasswordProps")), false, true);
}

// The key of the list's current row; 0 when the list has none.
qint64 currentListKey()
{
    Passwords* list = passwordList();
    if (!list || list->grid()->rows() < 1 || list->grid()->row() < 0)
        return 0;
    return list->grid()->textMatrix(list->grid()->row(), 0).toLongLong();
}

} // namespace

void registerSchema()
{
    core::registerSchemaStep(9, QStringLiteral(":/sql/vault/009_vault.sql"));
}

void registerWindows()
{
    auto& registry = WindowRegistry::instance();
    registry.registerFactory(QStringLiteral("Passwords"), [] { return new Passwords; });
    registry.registerFactory(QStringLiteral("PasswordProps"), [] { return new PasswordProps; });
    core::registerMenuCommand(QStringLiteral("Add password"), addPassword);
    core::registerMenuCommand(QStringLiteral("View password"), viewPassword);
    core::registerMenuCommand(QStringLiteral("Delete password"), deletePassword);
}

void addPassword()
{
    core::app().gCurrentPasswordID = 0;
    openEntryWindow();
}

void viewPassword()
{
    if (const qint64 key = currentListKey())
        core::app().gCurrentPasswordID = key;
    openEntryWindow();
}

void deletePassword()
{
    const qint64 user = core::app().gCurrentUserID;
    const qint64 key = currentListKey();
    std::optional<PasswordEntry> entry;
    try {
        if (key > 0)
            entry = VaultStore(core::database()).find(user, key);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating password record!"));
        return;
    }
    if (!entry) {
        dialogs::msgBox(QStringLiteral("Error binding password record!"), dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
        return;
    }
    const int answer = dialogs::msgBox(
        QStringLiteral("Delete ") + entry->Description.value_or(QString()) + QStringLiteral("?"),
        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
        QStringLiteral("Delete password"));
    if (answer != dialogs::vbYes)
        return;
    bool deleted = false;
    try {
        deleted = VaultStore(core::database()).remove(user, key);
        if (!deleted)
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting password record!"));
    }
    if (QWidget* entryWindow = core::findChildWindow(QStringLiteral("PasswordProps")))
        core::SubShowChildWindow(entryWindow, true, false);
    if (deleted) {
        if (Passwords* list = passwordList())
            list->SubLoadList();
    }
}

} // namespace zarno::vault
