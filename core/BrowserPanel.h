#pragma once

#include <QString>

#include <functional>

namespace zarno::core {

// The main window's built-in browser panel as the other windows see it: the
// vault and the launcher open addresses in it while it shows. The browser
// installs the real calls when it is built; until then the panel never
// shows and nothing is navigated.
struct BrowserPanelCalls {
    std::function<bool()> shown;
    // Puts the address in the panel's address box and navigates to it.
    std::function<void(const QString& address)> navigate;
    // The address the panel's address box holds.
    std::function<QString()> currentAddress;
    // Stops the page the panel is loading.
    std::function<void()> stop;
    // Lays the panel out to the main window's size while it shows.
    std::function<void()> format;
};
void setBrowserPanelCalls(BrowserPanelCalls calls);
bool browserPanelShown();
void browserPanelNavigate(const QString& address);
QString browserPanelAddress();
void browserPanelStop();
void browserPanelFormat();

} // namespace zarno::core
