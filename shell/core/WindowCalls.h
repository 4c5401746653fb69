#pragma once

#include <QString>

#include <functional>

namespace zarno::shell {

// The current row and the row count of a list window's grid, as the main
// menu's enabling rules read them.
struct ListGridState {
    int row = -1;
    int rows = 0;
};

// A list window registers its grid under its own name and under the name of
// each property window that works on its current row.
void registerListGrid(const QString& windowName, std::function<ListGridState()> provider);
// A window without a registered grid has no current row.
ListGridState listGridState(const QString& windowName);

// Reloads the day planner's day when the planner is loaded and shows it;
// installed by the planner.
void setPlannerDayReload(std::function<void()> reload);
void reloadPlannerDay();

} // namespace zarno::shell
