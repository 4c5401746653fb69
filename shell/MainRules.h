#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace zarno::shell {

// The main window's caption for a time since the system started.
QString uptimeCaption(qint64 uptimeMs);

// Sizes of the main window, in twips.
inline constexpr int kNarrowWidth = 6810;
inline constexpr int kWideWidth = 11700;
inline constexpr int kShortHeight = 3495;
inline constexpr int kPanelMinHeight = 6500;

struct FrameSizeInput {
    bool maximized = false;
    bool minimized = false;
    // A panel is shown, or the main window is being switched to one.
    bool panelCase = false;
    bool stretch = false;
    bool window2 = false;
    QSize currentTwips;
    int workAreaHeightTwips = 0;
};

struct FrameSizeResult {
    bool restoreNormal = false;
    // The size to give the window; none while minimized.
    std::optional<QSize> sizeTwips;
    bool operator==(const FrameSizeResult&) const = default;
};

// The frame's size rule: the one-column layouts have fixed sizes and cannot
// be maximized; with a panel the window is wide and at least 6500 high.
FrameSizeResult frameSizeRule(const FrameSizeInput& in);

} // namespace zarno::shell
