#pragma once

#include "core/ChildWindow.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace zarno::core {

// Opens, re-shows or closes a child window: keeps at most one list window
// (two in the two-window layout) and one property window open, sizes the main
// window to the user's layout and places the child inside it. A closing call
// only closes the property windows and lays the main window out again.
void SubShowChildWindow(QWidget* form, bool closeOnly, bool fromList);

// Moves the main window to the user's screen corner.
void SubPlaceMainWindow();

// Leaves the main window's second-window layout (browser or document panel)
// and restores the layout it was entered from.
void SubEnd2ndWindow();

// Layout constants, in twips.
namespace layout {
inline constexpr int kShortMainHeight = 3495;
inline constexpr int kNarrowMainWidth = 6810;
inline constexpr int kWideMainWidth = 11700;
inline constexpr int kChildTop = 10;
inline constexpr int kLeftColumn = 10;
inline constexpr int kRightColumn = 4910;
inline constexpr int kPlainListHeight = 2750;
inline constexpr int kLowerListTop = 2750;
inline constexpr int kTwoWindowListHeight = 2760;
inline constexpr int kBottomGap = 730;
inline constexpr int kSlideAbove = 50;
inline constexpr int kClosedPanelHeight = 15;
inline constexpr int kSlideMs = 200;
} // namespace layout

// A loaded window as the layout sees it; no kind for windows that are not
// child windows, the main window among them.
struct LoadedWindow {
    QString name;
    std::optional<ChildWindow::Kind> kind;
    int height = 0;
};

struct LayoutInput {
    bool stretch = false;
    bool window2 = false;
    bool mailSending = false;
    QString lastWindow2;
    int stick = 0;
    // The browser or the document panel is shown.
    bool panelVisible = false;
    QSize screenSize;
    QRect workArea;
    QRect mainRect;
    // Loaded windows in load order, the form among them.
    QList<LoadedWindow> windows;
    QString formName;
    std::optional<ChildWindow::Kind> formKind;
    bool closeOnly = false;
    bool fromList = false;
};

// One thing done to a window, in the order the manager does it.
struct LayoutStep {
    enum class Op {
        Unload,
        Reload, // load the form afresh after it was unloaded
        Top,
        Left,
        Height,
        FormatCalendar, // Calendar.SubFormatSize with value as the flag
        Show,           // value 1: also bring to the front
        SlideIn,        // value: the top it starts from
    };
    Op op;
    QString window;
    int value = 0;
    bool operator==(const LayoutStep&) const = default;
};

struct LayoutPlan {
    // False when the call does nothing at all.
    bool active = false;
    QRect mainRect;
    bool calendarShown = false;
    // Set when the call writes gLastWindow2.
    std::optional<QString> lastWindow2;
    QList<LayoutStep> steps;
    bool formShown = false;
};

bool isLeftColumnDialog(const QString& name);

// Where the manager's call puts the main window and what it does to the
// child windows, from the settings, the screen and the loaded windows.
LayoutPlan planChildWindow(const LayoutInput& in);

// The main window's rect at the screen corner stick (0 or an unknown corner
// leaves it where it is); the screen size is the whole screen's.
QRect placeMainWindow(int stick, QSize screenSize, QRect frameRect);
// The rect moved down where its top lies above the work area.
QRect keepTopInWorkArea(QRect frameRect, const QRect& workArea);

// A property window starts its slide this far above the client area.
inline int slideStartTop(int height)
{
    return -height - layout::kSlideAbove;
}

} // namespace zarno::core
