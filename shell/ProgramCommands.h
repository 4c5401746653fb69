#pragma once

namespace zarno::shell {

// The Users menu's program commands: help, the screen saver and closing
// the program.
void registerProgramCommands();

} // namespace zarno::shell
