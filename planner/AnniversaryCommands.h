#pragma once

namespace zarno::planner {

// The Anniversary menu's commands.
void AddAnniversary();
void ViewAnniversary();
void DeleteAnniversary();
void registerAnniversaryCommands();

} // namespace zarno::planner
