#include "shell/MainToolbar.h"

#include "shell/MainToolbarImages.h"

#include "core/SharedRoutines.h"
#include "platform/Toolbar.h"

#include <QAction>

#include <initializer_list>
#include <stdexcept>

namespace zarno::shell {

namespace {

struct EntryDesign {
    const char* caption;
    const char* key;
};

struct ButtonDesign {
    const char* key;
    const char* caption;
    int image;
    std::initializer_list<EntryDesign> entries;
};

constexpr EntryDesign kSeparator{"-", ""};

const ButtonDesign kDesign[] = {
    {"Users",
     "&Users",
     1,
     {{"&Help", "Help"},
      {"&About", "About"},
      kSeparator,
      {"&User preferences", "Prefs"},
      kSeparator,
      {"Start screen saver", "Screensaver"},
      kSeparator,
      {"Compact database", "Compact"},
      {"Backup database", "Backup"},
      kSeparator,
      {"Send feedback to Quorvane", "Feedback"},
      kSeparator,
      {"&Close", "Close"}}},
    {"Calendar",
     "&Calendar",
     2,
     {{"&Add a new event", "New event"},
      kSeparator,
      {"&Delete event", "Delete event"},
      kSeparator,
      {"&View / edit event", "Event props"},
      {"&Search for event", "Event search"},
      {"&Planner Summary", "Planner summary"},
      kSeparator,
      {"Go to &Task", "Go to task"}}},
    // The caption of "AddToFavorites" names the launch group and is set
    // each time the menu drops.
    {"Launcher",
     "&Launcher",
     3,
     {{"&Internet browser", "Web"},
      {"-", "FavoriteSeperator"},
      {"", "AddToFavorites"},
      kSeparator,
      {"Word &Pad", "Word"}}},
    {"Tasks",
     "&Tasks",
     4,
     {{"&Add a new task", "Add task"},
      {"&View / edit task", "Edit task"},
      kSeparator,
      {"&Delete task", "Delete task"},
      kSeparator,
      {"Set task &priority", "Priority"},
      kSeparator,
      {"&Create event for task", "Create event"}}},
    {"Contacts",
     "&Contacts",
     5,
     {{"&Add new contact", "Add contact"},
      {"&View / edit contact", "View contact"},
      kSeparator,
      {"&Delete contact", "Delete contact"}}},
    {"Mail",
     "&Mail check",
     6,
     {{"&Check for new mail", "Check mail"},
      {"&Send Quick note", "QuickMail"},
      kSeparator,
      {"&Properties", "Mail properties"}}},
    {"Anniversary",
     "&Anniversary",
     7,
     {{"&Add a new anniversary", "Add anniversary"},
      {"&View / edit anniversary", "View anniversary"},
      kSeparator,
      {"&Delete anniversary record", "Delete anniversary"}}},
    {"Passwords",
     "&Passwords",
     8,
     {{"&Add a new password", "Add password"},
      {"&View / edit password", "View password"},
      kSeparator,
      {"&Delete password", "Delete password"}}},
};

const QString kFavoriteSeparator = QStringLiteral("FavoriteSeperator");
const QString kAddToFavorites = QStringLiteral("AddToFavorites");

MenuStateStep state(const char* pairs)
{
    return {QString::fromLatin1(pairs), 0};
}

bool gridHasCurrentRow(const DropDownContext& c)
{
    return c.gridRow >= 0 && c.gridRows >= 1;
}

DropDownSteps usersSteps(const DropDownContext& c)
{
    const bool allowed = c.currentUserId > 0 && (c.passwordAccepted || !c.usePassword);
    // User preferences, Compact database, Backup database.
    return {state(allowed ? "4t8t9t" : "4f8f9f")};
}

DropDownSteps calendarSteps(const DropDownContext& c)
{
    // Planner Summary (7) is offered whatever the window shows.
    DropDownSteps steps{state("1f3f5f6f9f")};
    if (!c.plannerShown)
        return steps;
    steps.push_back(state("6t"));
    if (c.dayGridHasRow)
        steps.push_back(state("1t"));
    if (c.selectedEventIndex < 1)
        return steps;
    steps.push_back(state("3t5t"));
    if (c.selectedEventTaskLink > 0)
        steps.push_back(state("9t"));
    return steps;
}

DropDownSteps launcherSteps(const DropDownContext& c)
{
    DropDownSteps steps{MenuVisibleStep{kFavoriteSeparator, false},
                        MenuVisibleStep{kAddToFavorites, false}};
    if (c.browserVisible && c.launcherLoaded && c.launchGroupRow >= 0) {
        steps.push_back(
            MenuCaptionStep{kAddToFavorites, QStringLiteral("Add webpage to launch group >>") +
                                                 c.launchGroupName + QStringLiteral("<<")});
        steps.push_back(MenuVisibleStep{kFavoriteSeparator, true});
        steps.push_back(MenuVisibleStep{kAddToFavorites, true});
    }
    return steps;
}

// The list menus: their record entries are offered only while their own
// window is active and its list has a current row. The add entry always is.
DropDownSteps listSteps(bool ownWindowActive, const DropDownContext& c, const char* off,
                        const char* on)
{
    DropDownSteps steps{state(off)};
    if (ownWindowActive && gridHasCurrentRow(c))
        steps.push_back(state(on));
    return steps;
}

} // namespace

void buildMainToolbar(Toolbar& toolbar)
{
    for (const ButtonDesign& b : kDesign) {
        toolbar.addButton(QString::fromLatin1(b.key), QString::fromLatin1(b.caption), b.image);
        const int index = toolbar.buttonCount();
        for (const EntryDesign& e : b.entries)
            toolbar.addMenuEntry(index, QString::fromLatin1(e.caption), QString::fromLatin1(e.key));
    }
    applyMainToolbarLook(toolbar);
}

DropDownSteps dropDownSteps(const QString& buttonKey, const DropDownContext& context)
{
    const QString& active = context.activeWindow;
    if (buttonKey == QLatin1String("Users"))
        return usersSteps(context);
    if (buttonKey == QLatin1String("Calendar"))
        return calendarSteps(context);
    if (buttonKey == QLatin1String("Launcher"))
        return launcherSteps(context);
    if (buttonKey == QLatin1String("Tasks")) {
        const bool own = active == QLatin1String("Tasks") || active == QLatin1String("TaskProps");
        return listSteps(own, context, "2f4f6f8f", "2t4t6t8t");
    }
    if (buttonKey == QLatin1String("Contacts") || buttonKey == QLatin1String("Anniversary") ||
        buttonKey == QLatin1String("Passwords"))
        return listSteps(active == buttonKey, context, "2f4f", "2t4t");
    // "Mail" and anything else: the menu stays as it is.
    return {};
}

bool applyDropDown(Toolbar& toolbar, int button, const DropDownSteps& steps)
{
    auto entryFor = [&](const QString& key) -> QAction* {
        try {
            return toolbar.menuEntry(button, key);
        } catch (const std::out_of_range&) {
            return nullptr;
        }
    };
    bool ok = true;
    for (const DropDownStep& step : steps) {
        if (const auto* s = std::get_if<MenuStateStep>(&step)) {
            ok = core::SubSetToolbarButtons(toolbar, s->state, button, s->offset) && ok;
        } else if (const auto* v = std::get_if<MenuVisibleStep>(&step)) {
            QAction* entry = entryFor(v->entryKey);
            if (entry)
                entry->setVisible(v->visible);
            ok = entry && ok;
        } else if (const auto* c = std::get_if<MenuCaptionStep>(&step)) {
            QAction* entry = entryFor(c->entryKey);
            if (entry)
                entry->setText(c->caption);
            ok = entry && ok;
        }
    }
    return ok;
}

void disableUnavailable(Toolbar& toolbar, const std::function<bool(int button)>& buttonAvailable,
                        const std::function<bool(const QString& entryKey)>& entryAvailable)
{
    for (int b = 1; b <= toolbar.buttonCount(); ++b) {
        if (!buttonAvailable(b))
            toolbar.setButtonEnabled(b, false);
        for (int e = 1; e <= toolbar.menuEntryCount(b); ++e) {
            QAction* entry = toolbar.menuEntry(b, e);
            if (entry->isSeparator())
                continue;
            if (!entryAvailable(Toolbar::entryKey(entry)))
                entry->setEnabled(false);
        }
    }
}

} // namespace zarno::shell
