#pragma once

namespace zarno::contacts {

void registerSchema();
// The address book's windows and the Contacts menu's commands.
void registerWindows();

} // namespace zarno::contacts
