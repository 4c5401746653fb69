#include "shell/modules/Modules.h"

#include "contacts/ContactsModule.h"
#include "documents/DocumentsModule.h"
#include "launcher/LauncherModule.h"
#include "mail/MailModule.h"
#include "planner/PlannerModule.h"
#include "tasks/TasksModule.h"
#include "tasks/TasksSchema.h"
#include "vault/VaultModule.h"

namespace zarno {

void registerModules()
{
    tasks::registerSchema();
    planner::registerSchema();
    planner::registerWindows();
    tasks::registerWindows();
    vault::registerSchema();
    vault::registerWindows();
    documents::registerModule();
    launcher::registerSchema();
    launcher::registerWindows();
    contacts::registerSchema();
    contacts::registerWindows();
    mail::registerSchema();
    mail::registerWindows();
}

} // namespace zarno
