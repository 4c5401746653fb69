#pragma once

#include <functional>

namespace zarno::core {

// Enters the main window's second-window layout, which the browser and the
// document panels share: the layout in force is saved for SubEnd2ndWindow,
// the user's second list window opens and the window widens to 11700 twips
// at the user's remembered place and height (the work area's top and height
// the first time).
void SubEnter2ndWindow();

// Runs when a user logs out, before their variables are forgotten, so that
// nothing a window shows of them is left for the next user.
void addLogoutHook(std::function<void()> hook);
void runLogoutHooks();

// Asked before the user's work goes: at logout, at the main menu's "Close"
// and at the program's end. A check offers unsaved work for keeping and
// returns false when work the user wanted kept was not kept: the step that
// asked then stops.
void addLeaveCheck(std::function<bool()> check);
bool userMayLeave();

} // namespace zarno::core
