#pragma once

namespace zarno::mail {

// The mail subsystem's schema step, windows and main menu commands.
void registerSchema();
void registerWindows();

} // namespace zarno::mail
