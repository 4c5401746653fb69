#include "shell/core/ListGrid.h"

#include "platform/FlexGrid.h"
#include "shell/core/ChildWindow.h"

#include <map>

namespace zarno::shell {

namespace {
std::map<QString, ListGridProvider>& providers()
{
    static std::map<QString, ListGridProvider> registered;
    return registered;
}
} // namespace

void registerListGrid(const QString& windowName, ListGridProvider provider)
{
    providers()[windowName] = std::move(provider);
}

void registerOwnListGrid(const QString& windowName)
{
    registerListGrid(windowName, [windowName]() -> FlexGrid* {
        ChildWindow* window = findChildWindow(windowName);
        return window ? window->findChild<FlexGrid*>(QStringLiteral("Grid")) : nullptr;
    });
}

FlexGrid* listGrid(const QString& windowName)
{
    const auto found = providers().find(windowName);
    return found != providers().end() && found->second ? found->second() : nullptr;
}

} // namespace zarno::shell
