#include "shell/ProgramCommands.h"

#include "shell/core/MenuCommands.h"
#include "shell/core/SharedRoutines.h"
#include "shell/core/TrayLink.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace zarno::shell {

void registerProgramCommands()
{
    // The help file beside the program goes to the desktop; a desktop that
    // cannot show it says nothing, as the shell's open does.
    registerMenuCommand(QStringLiteral("Help"), [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                      QStringLiteral("/ZARNO.hlp")));
    });
    registerMenuCommand(QStringLiteral("Screensaver"), [] {
        QProcess::startDetached(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")});
    });
    registerMenuCommand(QStringLiteral("Close"), [] {
        SubCheckForInfoPanel();
        SubCloseAllWindows();
        EndProgram(0);
    });
}

} // namespace zarno::shell
