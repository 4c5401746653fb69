#pragma once

namespace zarno::launcher {

// The launcher's schema step, its window and the main menu's entry that
// adds the browser's page to the selected launch group.
void registerSchema();
void registerWindows();

// "AddToFavorites": the browser's address into the group selected in the
// launcher; nothing while the launcher is not loaded.
void addWebPageToLaunchGroup();

} // namespace zarno::launcher
