#include "tray/NoticeRules.h"

namespace zarno::tray {

TickPlan planTick(const QDateTime& now, qint64 mailSeconds, double mailInterval)
{
    TickPlan plan;
    plan.reload = now.time().second() == 0;
    plan.mailSeconds = mailSeconds + 1;
    // Equal, not at least: with an interval of 0 the count never matches.
    if (double(plan.mailSeconds) == 60.0 * mailInterval) {
        plan.mailSeconds = 0;
        plan.checkMail = true;
    }
    return plan;
}

TickNotice noticeAfterTick(const NoticeState& state)
{
    TickNotice notice;
    notice.mailLine = QStringLiteral("Mail %1 (Contacts = %2)")
                          .arg(state.gNewMailCount)
                          .arg(state.gContactMailCount);
    notice.newMailFlag = state.gNewMailCount >= 1 && state.gNewMailCount != state.gNewMailSeen;
    notice.raise = state.gAnniversaryState == 1 || notice.newMailFlag || state.gEventsDueCount > 0;
    if (notice.raise) {
        // The events picture stands for exactly one reminder; the strip's
        // text speaks for several.
        notice.noticeImages = {state.gEventsDueCount == 1, state.gNewMailCount > 0,
                               state.gAnniversaryState > 0};
    }
    return notice;
}

ViewPanelResult viewPanel(const NoticeState& state)
{
    ViewPanelResult result;
    result.widenToEvents = state.gEventsDueCount > 1;
    result.state = state;
    if (result.state.gAnniversaryState == 1)
        result.state.gAnniversaryState = 2;
    result.state.gNewMailFlag = false;
    result.state.gEventsDueCount = 0;
    result.state.gNewMailSeen = state.gNewMailCount;
    return result;
}

ImageClickResult popImageClick(int index, int selectedImage, int width, int savedWidth)
{
    ImageClickResult result;
    const bool narrow = width == savedWidth;
    result.selectedImage = narrow ? -1 : selectedImage;
    if (index == result.selectedImage) {
        result.resize = ImageClickResult::Resize::Collapse;
        return result;
    }
    result.mailDisplayVisible = index == 2;
    result.selectedImage = index;
    if (narrow)
        result.resize = ImageClickResult::Resize::Widen;
    return result;
}

int lastStep(int from, int to, int step)
{
    if (step == 0 || (step > 0 && to < from) || (step < 0 && to > from))
        return from;
    return from + (to - from) / step * step;
}

int shownTop(int screenHeight, int windowHeight)
{
    return lastStep(screenHeight, bottomAlignedTop(screenHeight, windowHeight), -10);
}

int slideDownStart(int screenHeight, int windowHeight)
{
    return bottomAlignedTop(screenHeight, windowHeight);
}

int hiddenTop(int screenHeight, int windowHeight)
{
    return lastStep(slideDownStart(screenHeight, windowHeight), screenHeight, 10);
}

int rightAlignedLeft(int screenWidth, int windowWidth)
{
    return screenWidth - windowWidth - kRightGap;
}

int bottomAlignedTop(int screenHeight, int windowHeight)
{
    return screenHeight - windowHeight - kBottomGap;
}

int widenedWidth(int savedWidth)
{
    return lastStep(savedWidth, kWidenLimit, 100);
}

int collapsedLeft(int left, int screenWidth, int savedWidth)
{
    return lastStep(left, screenWidth - savedWidth, 100);
}

} // namespace zarno::tray
