#pragma once

#include <QString>

#include <functional>

namespace zarno::core {

// The commands of the main toolbar's menus, by entry key. Each subsystem
// registers its own at start-up; an entry without a command stays disabled.
void registerMenuCommand(const QString& key, std::function<void()> command);
bool hasMenuCommand(const QString& key);
// False when the key has no command.
bool runMenuCommand(const QString& key);

// What the Calendar menu's enabling rules read of the planner window.
struct PlannerMenuState {
    bool plannerShown = false; // the day planner, not the city list, is shown
    bool dayGridHasRow = false;
    qint64 selectedTaskLink = 0;
};
void setPlannerMenuState(std::function<PlannerMenuState()> provider);
PlannerMenuState plannerMenuState();

} // namespace zarno::core
