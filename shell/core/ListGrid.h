#pragma once

#include <QString>

#include <functional>

namespace zarno {
class FlexGrid;
} // namespace zarno

namespace zarno::shell {

// The grid of the list a child window belongs to, by the child window's
// name: the drop-down rules read its current row and row count. A list
// window registers its own grid; a property window may register its list's.
using ListGridProvider = std::function<FlexGrid*()>;
void registerListGrid(const QString& windowName, ListGridProvider provider);
// Registers the grid named "Grid" of the loaded window of that name.
void registerOwnListGrid(const QString& windowName);
// Null when the window has no grid registered or it is not loaded.
FlexGrid* listGrid(const QString& windowName);

} // namespace zarno::shell
