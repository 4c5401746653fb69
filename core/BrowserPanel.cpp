#include "core/BrowserPanel.h"

namespace zarno::core {

namespace {

BrowserPanelCalls& calls()
{
    static BrowserPanelCalls installed;
    return installed;
}

} // namespace

void setBrowserPanelCalls(BrowserPanelCalls installed)
{
    calls() = std::move(installed);
}

bool browserPanelShown()
{
    return calls().shown && calls().shown();
}

void browserPanelNavigate(const QString& address)
{
    if (calls().navigate)
        calls().navigate(address);
}

QString browserPanelAddress()
{
    return calls().currentAddress ? calls().currentAddress() : QString();
}

void browserPanelStop()
{
    if (calls().stop)
        calls().stop();
}

void browserPanelFormat()
{
    if (calls().format)
        calls().format();
}

} // namespace zarno::core
