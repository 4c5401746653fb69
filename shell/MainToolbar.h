#pragma once

#include <QLatin1String>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

namespace zarno {
class Toolbar;
} // namespace zarno

namespace zarno::shell {

// The main toolbar's buttons, by their 1-based position.
enum MainButton : int {
    UsersButton = 1,
    CalendarButton,
    LauncherButton,
    TasksButton,
    ContactsButton,
    MailButton,
    AnniversaryButton,
    PasswordsButton,
};

// What the status bar shows while the mouse is over the toolbar.
inline constexpr QLatin1String kToolbarHint{
    "Shift + enter to bring to front of screen, [F1] for help"};

// Adds the eight drop-down buttons and their menus, every entry enabled and
// visible. Commands go by entry key; the enabling rules go by position, so
// separators are entries too.
void buildMainToolbar(Toolbar& toolbar);

// Everything the drop-down rules look at, gathered by the main window at the
// moment a button's arrow is clicked.
struct DropDownContext {
    // The logged-on user and their password.
    qint64 currentUserId = 0; // 0 = nobody
    bool usePassword = false;
    bool passwordAccepted = false;

    // The Calendar window; all off while it is not open.
    bool plannerShown = false; // its day planner, not the city list, is visible
    bool dayGridHasRow = false;
    int selectedEventIndex = 0; // 0 = no event label selected
    // The selected label's task link, read from its tag.
    qint64 selectedEventTaskLink = 0;

    // The browser panel and the launcher.
    bool browserVisible = false;
    bool launcherLoaded = false;
    qint64 launchGroupRow = -1;
    QString launchGroupName;

    // The active child window (empty for none) and the grid of its list:
    // the window's own, or the Tasks window's while TaskProps is active.
    QString activeWindow;
    int gridRow = -1;
    int gridRows = 0;
};

// One step of a drop-down, applied to the dropped button's menu.
struct MenuStateStep {
    QString state; // digit and t/f pairs of entry positions
    int offset = 0;
    bool operator==(const MenuStateStep&) const = default;
};
struct MenuVisibleStep {
    QString entryKey;
    bool visible = true;
    bool operator==(const MenuVisibleStep&) const = default;
};
struct MenuCaptionStep {
    QString entryKey;
    QString caption;
    bool operator==(const MenuCaptionStep&) const = default;
};
using DropDownStep = std::variant<MenuStateStep, MenuVisibleStep, MenuCaptionStep>;
using DropDownSteps = std::vector<DropDownStep>;

// The steps that bring a button's menu up to date, in the order they are
// applied. Entries no step names keep what the previous drop left them.
DropDownSteps dropDownSteps(const QString& buttonKey, const DropDownContext& context);

// Applies the steps to the menu of the button. A failing step does not stop
// the ones after it; returns false when any failed.
bool applyDropDown(Toolbar& toolbar, int button, const DropDownSteps& steps);

// Disables every button and every command entry that is not available yet,
// so that no enabling step can offer a window or command that does not
// exist. It never enables anything; separators are left alone.
void disableUnavailable(Toolbar& toolbar, const std::function<bool(int button)>& buttonAvailable,
                        const std::function<bool(const QString& entryKey)>& entryAvailable);

} // namespace zarno::shell
