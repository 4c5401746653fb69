#include "core/WindowCalls.h"

#include <map>

namespace zarno::core {

namespace {

std::map<QString, std::function<ListGridState()>>& gridProviders()
{
    static std::map<QString, std::function<ListGridState()>> providers;
    return providers;
}

std::function<void()>& plannerDayReload()
{
    static std::function<void()> reload;
    return reload;
}

} // namespace

void registerListGrid(const QString& windowName, std::function<ListGridState()> provider)
{
    if (provider)
        gridProviders()[windowName] = std::move(provider);
    else
        gridProviders().erase(windowName);
}

std::optional<ListGridState> listGridState(const QString& windowName)
{
    const auto it = gridProviders().find(windowName);
    if (it == gridProviders().end())
        return std::nullopt;
    return it->second();
}

void setPlannerDayReload(std::function<void()> reload)
{
    plannerDayReload() = std::move(reload);
}

void reloadPlannerDay()
{
    if (plannerDayReload())
        plannerDayReload()();
}

} // namespace zarno::core
