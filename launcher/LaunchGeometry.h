#pragma once

namespace zarno::launcher {

// Where the launcher sits for the user's layout, in twips.
struct LaunchGeometry {
    bool formatCalendar = false; // lay the planner out first (compact off)
    int left = 0;
    int top = 0;
    int height = 0;
    int gridHeight = 0;
};
LaunchGeometry launchGeometry(bool stretch, bool window2, int mainHeight);

// The grids' height for a window height; never below 0.
int gridHeightFor(int windowHeight, int gridTop);

} // namespace zarno::launcher
