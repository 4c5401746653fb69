#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// The notice panel's rules, apart from any window: what a tick of the
// one-second timer does, what "&View panel" acknowledges, what a category
// image does to the panel's width, and where the panel stands on the screen.
namespace zarno::tray {

// What is due and what the user has seen of it, program-wide.
struct NoticeState {
    int gEventsDueCount = 0;   // reminders due at the last events load
    int gAnniversaryState = 0; // 0 nothing to show, 1 not yet seen, 2 seen
    int gNewMailCount = 0;     // unread messages at the last mail check
    int gContactMailCount = 0; // of those, from known contacts
    int gNewMailSeen = 0;      // the unread count when the user last looked
    bool gNewMailFlag = false; // unread mail not seen yet

    bool operator==(const NoticeState&) const = default;
};

// What one tick does before it looks at the notices. The mail count is kept
// by the caller between ticks.
struct TickPlan {
    bool reload = false;    // events, tasks and anniversaries, at second 0
    bool checkMail = false; // the timed mail check
    qint64 mailSeconds = 0; // the count after this tick

    bool operator==(const TickPlan&) const = default;
};
TickPlan planTick(const QDateTime& now, qint64 mailSeconds, double mailInterval);

// What the tick then shows, from the notice state as the reloads left it.
struct TickNotice {
    QString mailLine;
    bool newMailFlag = false;
    bool raise = false; // slide the panel in and show the notification strip
    // The strip's pictures, shown only while raising: events, mail,
    // anniversaries.
    std::array<bool, 3> noticeImages{};

    bool operator==(const TickNotice&) const = default;
};
TickNotice noticeAfterTick(const NoticeState& state);

// "&View panel": everything becomes seen. With more than one reminder due
// the events list opens beside the panel.
struct ViewPanelResult {
    NoticeState state;
    bool widenToEvents = false;
};
ViewPanelResult viewPanel(const NoticeState& state);

// A category image brings its list to the front and widens the panel, or
// collapses it when the same image is clicked again while wide.
struct ImageClickResult {
    enum class Resize { None, Widen, Collapse };
    int selectedImage = -1;
    Resize resize = Resize::None;
    // Set when the mail list's filter label is to be shown or hidden.
    std::optional<bool> mailDisplayVisible;

    bool operator==(const ImageClickResult&) const = default;
};
ImageClickResult popImageClick(int index, int selectedImage, int width, int savedWidth);

// ------------------------------------------------------------- placement
// All in twips.

// The panel's width with the events list open.
inline constexpr int kEventsWidth = 8680;
// The widening grows in steps of 100 up to this width.
inline constexpr int kWidenLimit = 8685;
// Gaps to the screen's right and bottom edges.
inline constexpr int kRightGap = 100;
inline constexpr int kBottomGap = 500;

// The last value a loop from "from" towards "to" in steps of "step" sets:
// it never passes "to". A loop that does not run leaves "from".
int lastStep(int from, int to, int step);

// Where a slide up in steps of 10 stops: just short of 500 above the
// bottom when the height is not a multiple of the step.
int shownTop(int screenHeight, int windowHeight);
// The top from which a slide down starts.
int slideDownStart(int screenHeight, int windowHeight);
// Where a slide down from there stops, at or above the screen's bottom.
int hiddenTop(int screenHeight, int windowHeight);
int rightAlignedLeft(int screenWidth, int windowWidth);
int bottomAlignedTop(int screenHeight, int windowHeight);
// The width a widening from the narrow width ends at.
int widenedWidth(int savedWidth);
// Where a collapse slide of the wide panel to the right stops.
int collapsedLeft(int left, int screenWidth, int savedWidth);

} // namespace zarno::tray
