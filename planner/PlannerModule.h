#pragma once

namespace zarno::planner {

// Adds the planner's tables and views to the program's schema.
void registerSchema();
// Makes the planner's windows known to the window registry.
void registerWindows();

} // namespace zarno::planner
