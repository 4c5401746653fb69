#include "launcher/LauncherModule.h"

#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "launcher/Launch.h"
#include "platform/WindowRegistry.h"

namespace zarno::launcher {

void registerSchema()
{
    core::registerSchemaStep(11, QStringLiteral(":/sql/launcher/011_launcher.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Launch"), [] { return new Launch; });
    core::registerMenuCommand(QStringLiteral("AddToFavorites"), addWebPageToLaunchGroup);
}

void addWebPageToLaunchGroup()
{
    auto* launcher = qobject_cast<Launch*>(core::findChildWindow(QStringLiteral("Launch")));
    if (!launcher)
        return;
    launcher->SubAddNewURL(core::app().gLaunchGroupRow, core::browserPanelAddress());
}

} // namespace zarno::launcher
