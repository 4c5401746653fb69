#pragma once

namespace zarno::vault {

// The vault's schema step, its two windows and its menu commands.
void registerSchema();
void registerWindows();

// The Passwords menu's commands, as the main toolbar runs them.
void addPassword();
void viewPassword();
void deletePassword();

} // namespace zarno::vault
