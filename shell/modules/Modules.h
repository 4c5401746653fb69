#pragma once

namespace zarno {

// Makes every subsystem of the main program known: its schema steps, its
// windows and its menu commands. The program installs the real web engine
// itself; tests that need every subsystem call this alone.
void registerModules();

} // namespace zarno
