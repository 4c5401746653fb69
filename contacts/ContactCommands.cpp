#include "contacts/ContactCommands.h"

#include "contacts/ContactStore.h"
#include "contacts/Contacts.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "shell/core/ChildWindow.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/MainFrame.h"
#include "shell/core/MenuCommands.h"
#include "shell/core/ProgramVariables.h"
#include "shell/core/SharedRoutines.h"
#include "shell/core/WindowManager.h"

#include <QWidget>

namespace zarno::contacts {

namespace {

using namespace dialogs;

const QString kContacts = QStringLiteral("Contacts");
const QString kContactRecP = QStringLiteral("ContactRecP");

// The ContactID in column 0 of the list's current row; 0 without one.
qint64 currentListContact()
{
    shell::ChildWindow* list = shell::findChildWindow(kContacts);
    const FlexGrid* grid = list ? list->findChild<FlexGrid*>(QStringLiteral("Grid")) : nullptr;
    if (!grid || grid->row() < 0 || grid->rows() < 1)
        return 0;
    return grid->textMatrix(grid->row(), 0).toLongLong();
}

void openRecord()
{
    shell::SubShowChildWindow(shell::loadChild(kContactRecP), false, true);
}

void AddContact()
{
    shell::app().gCurrentContactID = 0;
    openRecord();
}

void ViewContact()
{
    shell::app().gCurrentContactID = currentListContact();
    openRecord();
}

void reloadList()
{
    if (auto* list = qobject_cast<Contacts*>(shell::findChildWindow(kContacts)))
        list->SubLoadList();
}

} // namespace

void DeleteContact()
{
    auto& g = shell::app();
    const qint64 id = currentListContact();
    std::optional<Contact> contact;
    ContactStore store(shell::database());
    try {
        contact = store.contact(g.gCurrentUserID, id);
    } catch (const db::DbError& e) {
        shell::SubShowError(e.number(), e.description(),
                            QStringLiteral("Error accessing contact record!"));
        return;
    }
    if (!contact) {
        msgBox(QStringLiteral("Error binding contact record!"), vbOKOnly + vbExclamation,
               QStringLiteral("Data access error"));
        return;
    }
    if (msgBox(QStringLiteral("Delete ") + contact->name() + QStringLiteral(" from contact list?"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete contact")) != vbYes)
        return;
    try {
        store.deleteContact(g.gCurrentUserID, id);
        reloadList();
    } catch (const db::DbError& e) {
        shell::SubShowError(e.number(), e.description(),
                            QStringLiteral("Error deleting contact record!"));
    }
    // Closes the record window, whichever contact it shows.
    if (QWidget* record = shell::findChildWindow(kContactRecP))
        shell::SubShowChildWindow(record, true, false);
    if (shell::MainFrame* frame = shell::MainFrame::instance()) {
        if (QWidget* main = frame->widget()) {
            main->raise();
            main->activateWindow();
        }
    }
}

void registerContactCommands()
{
    shell::registerMenuCommand(QStringLiteral("Add contact"), AddContact);
    shell::registerMenuCommand(QStringLiteral("View contact"), ViewContact);
    shell::registerMenuCommand(QStringLiteral("Delete contact"), DeleteContact);
}

} // namespace zarno::contacts
