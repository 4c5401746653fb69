#pragma once

namespace zarno::contacts {

// The Contacts menu's "Add contact", "View contact" and "Delete contact".
void registerContactCommands();

// The menu's delete: looks the list's current contact up, asks, deletes and
// reloads the list.
void DeleteContact();

} // namespace zarno::contacts
