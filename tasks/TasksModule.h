#pragma once

namespace zarno::tasks {

// Registers the task list and the task window with the window registry, and
// the Tasks menu's commands with the main window.
void registerWindows();

} // namespace zarno::tasks
