#include "shell/StartUser.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/Logon.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"
#include "core/UserSettings.h"
#include "core/UserStore.h"
#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "shell/PasswordInput.h"
#include "shell/User.h"

namespace zarno::shell {

namespace {

// The user's settings as the record holds them, or nothing when the record
// cannot be had (the user has been told why).
std::optional<core::LoadedUserSettings> readSettings(qint64 userID)
{
    std::optional<core::UserRecord> record;
    try {
        record = core::UserStore(core::database()).find(userID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error reading user file!"));
        core::EndProgram(1);
        return std::nullopt;
    }
    if (!record) {
        dialogs::msgBox(QStringLiteral("Error, could not bind user record!"),
                        dialogs::vbInformation, QStringLiteral("Data read error"));
        return std::nullopt;
    }
    return core::loadUserSettings(*record, core::app(), Clock::instance().today(),
                                  core::MainFrame::instanceWorkAreaTwips().height());
}

} // namespace

void SubStartUser()
{
    auto& g = core::app();
    auto* logon = qobject_cast<User*>(core::findChildWindow(QStringLiteral("User")));
    if (!logon || !logon->selectedUserID())
        return;

    // The settings stay the logon's own until the password is accepted:
    // until then nothing of a locked account is the program's current user.
    auto settings = readSettings(*logon->selectedUserID());
    g.gUserListIndex = logon->selectedIndex();
    if (!settings)
        return;
    core::UserVariables& candidate = settings->variables;
    if (candidate.gUsePassword) {
        PasswordInput prompt(candidate.gUserPassword, core::MainFrame::instance()
                                                          ? core::MainFrame::instance()->widget()
                                                          : nullptr);
        if (prompt.Form_Load() == PasswordInput::Outcome::Escaped) {
            core::SubCloseAllWindows();
            core::EndProgram(0);
            return;
        }
        candidate.gPasswordAccepted = true;
    }
    static_cast<core::UserVariables&>(g) = candidate;
    core::applyFrameSteps(settings->frameSteps);

    core::MainFrame* frame = core::MainFrame::instance();
    if (frame && frame->toolbar()) {
        core::SubSetToolbarButtons(*frame->toolbar(), QStringLiteral("2t3t4t5t6t7t8t"), 0, 0);
        frame->disableUnavailable();
    }

    if (!g.gCommandLine.trimmed().isEmpty()) {
        // A request the program was started with is carried out once.
        const QString request = g.gCommandLine;
        g.gCommandLine.clear();
        if (frame)
            frame->handleLinkRequest(request);
    } else {
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Calendar")), false, false);
        if (g.gStretch || g.gWindow2) {
            if (core::isSecondWindowName(g.gLastWindow2))
                core::SubShowChildWindow(core::loadChild(g.gLastWindow2), false, false);
        }
    }
    if (g.gClient)
        core::SubStartPopup();
    if (frame)
        frame->setStatusBarEnabled(true);
}

} // namespace zarno::shell
