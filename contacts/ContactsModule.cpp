#include "contacts/ContactsModule.h"

#include "contacts/ContactCommands.h"
#include "contacts/ContactHistory.h"
#include "contacts/ContactRecP.h"
#include "contacts/Contacts.h"
#include "core/DatabaseConnection.h"
#include "platform/WindowRegistry.h"

namespace zarno::contacts {

void registerSchema()
{
    core::registerSchemaStep(6, QStringLiteral(":/sql/contacts/006_contacts.sql"));
}

void registerWindows()
{
    auto& registry = WindowRegistry::instance();
    registry.registerFactory(QStringLiteral("Contacts"), [] { return new Contacts; });
    registry.registerFactory(QStringLiteral("ContactRecP"), [] { return new ContactRecP; });
    registry.registerFactory(QStringLiteral("ContactHistory"), [] { return new ContactHistory; });
    registerContactCommands();
}

} // namespace zarno::contacts
