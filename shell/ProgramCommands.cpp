#include "shell/ProgramCommands.h"

#include "core/MenuCommands.h"
#include "core/SecondWindow.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace zarno::shell {

void registerProgramCommands()
{
    // The help file beside the program goes to the desktop; a desktop that
    // cannot show it says nothing, as the shell's open does.
    core::registerMenuCommand(QStringLiteral("Help"), [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                      QStringLiteral("/ZARNO.hlp")));
    });
    core::registerMenuCommand(QStringLiteral("Screensaver"), [] {
        QProcess::startDetached(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")});
    });
    core::registerMenuCommand(QStringLiteral("Close"), [] {
        if (!core::userMayLeave())
            return;
        core::SubCheckForInfoPanel();
        core::SubCloseAllWindows();
        core::EndProgram(0);
    });
}

} // namespace zarno::shell
