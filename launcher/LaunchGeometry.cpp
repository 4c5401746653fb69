#include "launcher/LaunchGeometry.h"

#include <algorithm>

namespace zarno::launcher {

LaunchGeometry launchGeometry(bool stretch, bool window2, int mainHeight)
{
    LaunchGeometry g;
    g.formatCalendar = window2;
    g.left = window2 ? 4910 : 10;
    if (!stretch) {
        g.top = 10;
        g.height = 2750;
        g.gridHeight = 2220;
    } else {
        g.top = window2 ? 10 : 2800;
        g.height = mainHeight - g.top - 740;
        g.gridHeight = g.height - 520;
    }
    return g;
}

int gridHeightFor(int windowHeight, int gridTop)
{
    return std::max(0, windowHeight - gridTop - 50);
}

} // namespace zarno::launcher
