#include "shell/MainRules.h"

#include <cmath>

namespace zarno::shell {

QString uptimeCaption(qint64 uptimeMs)
{
    // Hours are cut to the whole hour, minutes rounded: 3,599,999 ms is
    // "0 hours 60 minutes", as it always read.
    const double hours = double(uptimeMs) / 1000.0 / 60.0 / 60.0;
    const double wholeHours = std::floor(hours);
    const auto minutes = qint64(std::lround((hours - wholeHours) * 60.0));
    return QStringLiteral("Quorvane NVX (%1 hours %2 minutes since Windows startup)")
        .arg(qint64(wholeHours))
        .arg(minutes);
}

FrameSizeResult frameSizeRule(const FrameSizeInput& in)
{
    FrameSizeResult out;
    out.restoreNormal = in.maximized;
    if (in.minimized)
        return out;
    if (in.panelCase) {
        int height = in.maximized ? in.workAreaHeightTwips : in.currentTwips.height();
        if (height < kPanelMinHeight)
            height = kPanelMinHeight;
        out.sizeTwips = QSize(kWideWidth, height);
        return out;
    }
    out.sizeTwips = QSize(in.window2 ? kWideWidth : kNarrowWidth,
                          in.stretch ? in.workAreaHeightTwips : kShortHeight);
    return out;
}

} // namespace zarno::shell
