#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zarno::core {

// The current row and the row count of a list window's grid, as the main
// menu's enabling rules read them.
struct ListGridState {
    int row = -1;
    int rows = 0;
};

// A list window's own grid is found by its name "Grid". A property window
// whose menu works on its list's current row registers that list's grid
// under its own name.
void registerListGrid(const QString& windowName, std::function<ListGridState()> provider);
// Nothing for a window that registered no grid.
std::optional<ListGridState> listGridState(const QString& windowName);

// Reloads the day planner's day when the planner is loaded and shows it;
// installed by the planner.
void setPlannerDayReload(std::function<void()> reload);
void reloadPlannerDay();

} // namespace zarno::core
