#include "shell/StartUser.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "shell/PasswordInput.h"
#include "shell/User.h"
#include "shell/core/ChildWindow.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/Logon.h"
#include "shell/core/MainFrame.h"
#include "shell/core/ProgramVariables.h"
#include "shell/core/SharedRoutines.h"
#include "shell/core/TrayLink.h"
#include "shell/core/UserSettings.h"
#include "shell/core/UserStore.h"
#include "shell/core/WindowManager.h"

namespace zarno::shell {

namespace {

// The user's settings as the record holds them, or nothing when the record
// cannot be had (the user has been told why).
std::optional<LoadedUserSettings> readSettings(qint64 userID)
{
    std::optional<UserRecord> record;
    try {
        record = UserStore(database()).find(userID);
    } catch (const db::DbError& e) {
        SubShowError(e.number(), e.description(), QStringLiteral("Error reading user file!"));
        EndProgram(1);
        return std::nullopt;
    }
    if (!record) {
        dialogs::msgBox(QStringLiteral("Error, could not bind user record!"),
                        dialogs::vbInformation, QStringLiteral("Data read error"));
        return std::nullopt;
    }
    return loadUserSettings(*record, app(), Clock::instance().today(), twips::workArea().height());
}

} // namespace

void SubStartUser()
{
    auto& g = app();
    auto* logon = qobject_cast<User*>(findChildWindow(QStringLiteral("User")));
    if (!logon || !logon->selectedUserID())
        return;

    // The settings stay the logon's own until the password is accepted:
    // until then nothing of a locked account is the program's current user.
    auto settings = readSettings(*logon->selectedUserID());
    g.gUserListIndex = logon->selectedIndex();
    if (!settings)
        return;
    UserVariables& candidate = settings->variables;
    if (candidate.gUsePassword) {
        PasswordInput prompt(candidate.gUserPassword,
                             MainFrame::instance() ? MainFrame::instance()->widget() : nullptr);
        if (prompt.Form_Load() == PasswordInput::Outcome::Escaped) {
            SubCloseAllWindows();
            EndProgram(0);
            return;
        }
        candidate.gPasswordAccepted = true;
    }
    static_cast<UserVariables&>(g) = candidate;
    applyFrameSteps(settings->frameSteps);

    MainFrame* frame = MainFrame::instance();
    if (frame && frame->toolbar()) {
        SubSetToolbarButtons(*frame->toolbar(), QStringLiteral("2t3t4t5t6t7t8t"), 0, 0);
        frame->disableUnavailable();
    }

    if (!g.gCommandLine.trimmed().isEmpty()) {
        // A request the program was started with is carried out once.
        const QString request = g.gCommandLine;
        g.gCommandLine.clear();
        if (frame)
            frame->handleLinkRequest(request);
    } else {
        SubShowChildWindow(loadChild(QStringLiteral("Calendar")), false, false);
        if (g.gStretch || g.gWindow2) {
            if (isSecondWindowName(g.gLastWindow2))
                SubShowChildWindow(loadChild(g.gLastWindow2), false, false);
        }
    }
    if (g.gClient)
        SubStartPopup();
    if (frame)
        frame->setStatusBarEnabled(true);
}

} // namespace zarno::shell
