#pragma once

namespace zarno::shell {

// Hands the database to the compaction program, or to the backup program,
// after asking: a running tray program is told to end, and once it has let
// go of the file the program is started and the main program ends at once,
// so that the file is free.
void SubCompactDB();
void SubBackup();

// The Users menu's "About", "Compact" and "Backup", and the About window.
void registerMaintenanceCommands();

} // namespace zarno::shell
