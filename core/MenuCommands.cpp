#include "core/MenuCommands.h"

#include <map>

namespace zarno::core {

namespace {

std::map<QString, std::function<void()>>& commands()
{
    static std::map<QString, std::function<void()>> map;
    return map;
}

std::function<PlannerMenuState()>& plannerProvider()
{
    static std::function<PlannerMenuState()> provider;
    return provider;
}

} // namespace

void registerMenuCommand(const QString& key, std::function<void()> command)
{
    commands()[key] = std::move(command);
}

bool hasMenuCommand(const QString& key)
{
    return commands().count(key) > 0;
}

bool runMenuCommand(const QString& key)
{
    const auto it = commands().find(key);
    if (it == commands().end())
        return false;
    it->second();
    return true;
}

void setPlannerMenuState(std::function<PlannerMenuState()> provider)
{
    plannerProvider() = std::move(provider);
}

PlannerMenuState plannerMenuState()
{
    return plannerProvider() ? plannerProvider()() : PlannerMenuState{};
}

} // namespace zarno::core
