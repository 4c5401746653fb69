#include "core/SecondWindow.h"

#include "core/Logon.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/WindowManager.h"
#include "platform/Twips.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarno::core {

namespace {
std::vector<std::function<void()>>& logoutHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<bool()>>& leaveChecks()
{
    static std::vector<std::function<bool()>> checks;
    return checks;
}
} // namespace

void SubEnter2ndWindow()
{
    auto& g = app();
    MainFrame* frame = MainFrame::instance();
    const QRect r = frame ? frame->frameRectTwips() : QRect();
    g.gSavedCalendarShown = g.gCalendarShown;
    g.gSavedMainTop = r.top();
    g.gSavedMainLeft = r.left();
    g.gSavedStretch = g.gStretch;
    g.gSavedWindow2 = g.gWindow2;
    g.gStretch = false;
    g.gWindow2 = true;
    SubShowWindow2();
    g.gMain2ndMode = true;
    if (!frame)
        return;
    const QRect work = frame->workAreaTwips();
    frame->setFrameWidthTwips(layout::kWideMainWidth);
    frame->setFrameTopTwips(g.gMain2ndTop != 0 ? g.gMain2ndTop : work.top());
    if (g.gMain2ndLeft == 0)
        g.gMain2ndLeft = qint32(std::lround(frame->frameRectTwips().left()));
    else
        frame->setFrameLeftTwips(g.gMain2ndLeft);
    // A height kept from before the title bar came on top of it may not fit.
    frame->setFrameHeightTwips(
        g.gMain2ndHeight != 0 ? std::min<int>(g.gMain2ndHeight, work.height()) : work.height());
}

void addLogoutHook(std::function<void()> hook)
{
    logoutHooks().push_back(std::move(hook));
}

void runLogoutHooks()
{
    for (const auto& hook : logoutHooks())
        hook();
}

void addLeaveCheck(std::function<bool()> check)
{
    leaveChecks().push_back(std::move(check));
}

bool userMayLeave()
{
    for (const auto& check : leaveChecks()) {
        if (!check())
            return false;
    }
    return true;
}

} // namespace zarno::core
