#pragma once

namespace zarno::tasks {

// Adds the task list's tables to the program's schema.
void registerSchema();

} // namespace zarno::tasks
