#pragma once

namespace zarno {
class HoldToDrag;
}

namespace zarno::documents {

class WebPanel;
class WordPanel;

void registerSchema();
// The main menu's panel commands, the browser panel's calls for the other
// windows and what a logout clears.
void registerModule();

// The one drag timer of the main window's lists.
HoldToDrag& mainDragTimer();
// The browser panel, built into the main window on first use; null while
// there is no main window.
WebPanel* webPanel();
// The document panel, the same way.
WordPanel* wordPanel();

} // namespace zarno::documents
