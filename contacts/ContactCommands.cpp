#include "contacts/ContactCommands.h"

#include "contacts/ContactStore.h"
#include "contacts/Contacts.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QWidget>

namespace zarno::contacts {

namespace {

using namespace dialogs;

const QString kContacts = QStringLiteral("Contacts");
const QString kContactRecP = QStringLiteral("ContactRecP");

// The ContactID in column 0 of the list's current row; 0 without one.
qint64 currentListContact()
{
    core::ChildWindow* list = core::findChildWindow(kContacts);
    const FlexGrid* grid = list ? list->findChild<FlexGrid*>(QStringLiteral("Grid")) : nullptr;
    if (!grid || grid->row() < 0 || grid->rows() < 1)
        return 0;
    return grid->textMatrix(grid->row(), 0).toLongLong();
}

void openRecord()
{
    core::SubShowChildWindow(core::loadChild(kContactRecP), false, true);
}

void AddContact()
{
    core::app().gCurrentContactID = 0;
    openRecord();
}

void ViewContact()
{
    core::app().gCurrentContactID = currentListContact();
    openRecord();
}

void reloadList()
{
    if (auto* list = qobject_cast<Contacts*>(core::findChildWindow(kContacts)))
        list->SubLoadList();
}

} // namespace

void DeleteContact()
{
    auto& g = core::app();
    const qint64 id = currentListContact();
    std::optional<Contact> contact;
    ContactStore store(core::database());
    try {
        contact = store.contact(g.gCurrentUserID, id);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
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
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting contact record!"));
    }
    // Closes the record window, whichever contact it shows.
    if (QWidget* record = core::findChildWindow(kContactRecP))
        core::SubShowChildWindow(record, true, false);
    if (core::MainFrame* frame = core::MainFrame::instance()) {
        if (QWidget* main = frame->widget()) {
            main->raise();
            main->activateWindow();
        }
    }
}

void registerContactCommands()
{
    core::registerMenuCommand(QStringLiteral("Add contact"), AddContact);
    core::registerMenuCommand(QStringLiteral("View contact"), ViewContact);
    core::registerMenuCommand(QStringLiteral("Delete contact"), DeleteContact);
}

} // namespace zarno::contacts
