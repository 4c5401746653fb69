#include "shell/MaintenanceLaunch.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/SecondWindow.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"
#include "core/WindowManager.h"
#include "platform/DataFolder.h"
#include "platform/DatabaseLock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramStart.h"
#include "platform/WindowRegistry.h"
#include "shell/About.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zarno::shell {

namespace {

struct Launch {
    QString firstLine;
    QString secondLine;
    QString title;
    QString program;
};

// How long a closing tray program may take to let go of the database.
constexpr int kTrayReleaseMs = 5000;

// The tray program holds the database as well: it is told to end, as the
// "Close client" setting does, and the file is free once its lock is gone.
// No events are taken while waiting, or the minute check could start it
// again.
bool releaseTray()
{
    const QString lock = DatabaseLock::pathIn(DataFolder::path());
    if (!DatabaseLock::isHeld(lock, DatabaseLock::Holder::TrayProgram))
        return true;
    core::pokeTray(core::kDdeQuit);
    const QDeadlineTimer deadline(kTrayReleaseMs);
    while (DatabaseLock::isHeld(lock, DatabaseLock::Holder::TrayProgram)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void launch(const Launch& job)
{
    const QString question = job.firstLine + QStringLiteral("\r\n\r\n") + job.secondLine;
    const int answer = dialogs::msgBox(
        question, dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2, job.title);
    if (answer != dialogs::vbYes || !core::userMayLeave())
        return;
    if (!releaseTray()) {
        dialogs::msgBox(QStringLiteral("The NVX notice panel could not be closed!\r\n\r\n"
                                       "Close it and try again."),
                        dialogs::vbExclamation, job.title);
        core::linkForReceiving();
        return;
    }
    StartFailure failure;
    if (!startProgram(QCoreApplication::applicationDirPath() + job.program, {}, &failure)) {
        core::SubShowError(failure.number, failure.description,
                           QStringLiteral("Could not complete the requested operation!"));
        return;
    }
    // The end comes at once: the layout is not written, but the file is
    // closed before the started program wants it.
    core::SubCloseAllWindows();
    core::setDatabase(nullptr);
    core::EndProgram(0);
}

} // namespace

void SubCompactDB()
{
    launch({QStringLiteral("NVX will have to close in order to compact the database!"),
            QStringLiteral("Do you wand to continue compacting the database?"),
            QStringLiteral("Compacting database"), QStringLiteral("/ZARNOPAK")});
}

void SubBackup()
{
    launch({QStringLiteral("NVX will have to close in order to backup the database!"),
            QStringLiteral("Do you wand to continue repairing the database?"),
            QStringLiteral("Database backup"), QStringLiteral("/ZARNOPAKW")});
}

void registerMaintenanceCommands()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("About"), [] { return new About; });
    core::registerMenuCommand(QStringLiteral("About"), [] {
        core::SubShowChildWindow(core::loadChild(QStringLiteral("About")), false, false);
    });
    core::registerMenuCommand(QStringLiteral("Compact"), [] { SubCompactDB(); });
    core::registerMenuCommand(QStringLiteral("Backup"), [] { SubBackup(); });
}

} // namespace zarno::shell
