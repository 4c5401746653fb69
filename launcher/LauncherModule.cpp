#include "launcher/LauncherModule.h"

#include "launcher/Launch.h"
#include "platform/WindowRegistry.h"
#include "shell/core/BrowserPanel.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/MenuCommands.h"
#include "shell/core/ProgramVariables.h"

namespace zarno::launcher {

void registerSchema()
{
    shell::registerSchemaStep(11, QStringLiteral(":/sql/launcher/011_launcher.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Launch"), [] { return new Launch; });
    shell::registerMenuCommand(QStringLiteral("AddToFavorites"), addWebPageToLaunchGroup);
}

void addWebPageToLaunchGroup()
{
    auto* launcher = qobject_cast<Launch*>(shell::findChildWindow(QStringLiteral("Launch")));
    if (!launcher)
        return;
    launcher->SubAddNewURL(shell::app().gLaunchGroupRow, shell::browserPanelAddress());
}

} // namespace zarno::launcher
