#include "contacts/ContactsModule.h"

#include "shell/core/DatabaseConnection.h"

namespace zarno::contacts {

void registerSchema()
{
    shell::registerSchemaStep(6, QStringLiteral(":/sql/contacts/006_contacts.sql"));
}

void registerWindows() {}

} // namespace zarno::contacts
