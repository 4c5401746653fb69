#include "vault/VaultModule.h"

#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/WindowRegistry.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/MenuCommands.h"
#include "shell/core/ProgramVariables.h"
#include "shell/core/SharedRoutines.h"
#include "shell/core/WindowManager.h"
#include "vault/PasswordProps.h"
#include "vault/Passwords.h"
#include "vault/VaultStore.h"

namespace zarno::vault {

namespace {

Passwords* passwordList()
{
    return qobject_cast<Passwords*>(shell::findChildWindow(QStringLiteral("Passwords")));
}

void openEntryWindow()
{
    shell::SubShowChildWindow(shell::loadChild(QStringLiteral("PasswordProps")), false, true);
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
    shell::registerSchemaStep(9, QStringLiteral(":/sql/vault/009_vault.sql"));
}

void registerWindows()
{
    auto& registry = WindowRegistry::instance();
    registry.registerFactory(QStringLiteral("Passwords"), [] { return new Passwords; });
    registry.registerFactory(QStringLiteral("PasswordProps"), [] { return new PasswordProps; });
    shell::registerMenuCommand(QStringLiteral("Add password"), addPassword);
    shell::registerMenuCommand(QStringLiteral("View password"), viewPassword);
    shell::registerMenuCommand(QStringLiteral("Delete password"), deletePassword);
}

void addPassword()
{
    shell::app().gCurrentPasswordID = 0;
    openEntryWindow();
}

void viewPassword()
{
    if (const qint64 key = currentListKey())
        shell::app().gCurrentPasswordID = key;
    openEntryWindow();
}

void deletePassword()
{
    const qint64 user = shell::app().gCurrentUserID;
    const qint64 key = currentListKey();
    std::optional<PasswordEntry> entry;
    try {
        if (key > 0)
            entry = VaultStore(shell::database()).find(user, key);
    } catch (const db::DbError& e) {
        shell::SubShowError(e.number(), e.description(),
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
        deleted = VaultStore(shell::database()).remove(user, key);
        if (!deleted)
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
    } catch (const db::DbError& e) {
        shell::SubShowError(e.number(), e.description(),
                            QStringLiteral("Error deleting password record!"));
    }
    if (QWidget* entryWindow = shell::findChildWindow(QStringLiteral("PasswordProps")))
        shell::SubShowChildWindow(entryWindow, true, false);
    if (deleted) {
        if (Passwords* list = passwordList())
            list->SubLoadList();
    }
}

} // namespace zarno::vault
