#pragma once

namespace zarno::planner {

// The Calendar menu's commands and what its enabling rules read of the
// planner window.
void registerPlannerCommands();

void NewEvent();
void DeleteEvent();
void EventPropsCommand();
void EventSearchCommand();
void PlannerSummaryCommand();

} // namespace zarno::planner
