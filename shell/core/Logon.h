#pragma once

namespace zarno::shell {

// Logs on the user selected in the logon window's list.
void SubStartUser();

// Reopens the user's second list window (the task list when none is
// remembered).
void SubShowWindow2();

} // namespace zarno::shell
