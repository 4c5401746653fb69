#pragma once

namespace zarno::tasks {

// The main menu's task commands, and "Go to task" of the Calendar menu.
void AddTask();
void EditTask();
void DeleteTask();
void PriorityCommand();
void CreateEvent();
void GoToTask();

void registerTaskCommands();

} // namespace zarno::tasks
