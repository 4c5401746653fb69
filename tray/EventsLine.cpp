#include "tray/EventsLine.h"

#include "platform/VbDate.h"
#include "platform/VbFormat.h"

namespace zarno::tray {

namespace {

NextEvent nextOf(const ComingEvent& event)
{
    return {vb::format(event.leadDate, QStringLiteral("mm/dd/yyyy")), event.startRow};
}

} // namespace

EventsLine eventsLine(const ComingEvent& first, const QDateTime& now)
{
    // Notices are read from now on, so a whole-day count of 0 or more from
    // the notice to now means it falls later today.
    if (vb::dateDiff(vb::Interval::Day, first.noticeDate, now) >= 0) {
        return {QStringLiteral("(") +
                    vb::format(first.noticeDate, QStringLiteral("mm/dd/yy hh:mm Am/Pm")) +
                    QStringLiteral(") ") + first.panelText,
                nextOf(first)};
    }
    if (vb::dateDiff(vb::Interval::Minute, now, first.leadDate) == 0) {
        return {QStringLiteral("(Today at ") +
                    vb::format(first.startTime, QStringLiteral("hh:mm Am/Pm")) +
                    QStringLiteral(") ") + first.panelText,
                nextOf(first)};
    }
    return {QStringLiteral("No events"), std::nullopt};
}

QStringList eventsListRow(const ComingEvent& event)
{
    return {QString::number(event.plannerElementID),
            vb::format(event.leadDate, QStringLiteral("mm/dd/yy hh:mmA/P")), event.panelText,
            QString::number(event.startRow), QString()};
}

NextEvent nextEventOfRow(const QString& leadDateCell, const QString& startRowCell)
{
    return {vb::format(QVariant(leadDateCell), QStringLiteral("mm/dd/yyyy")),
            int(vb::val(startRowCell))};
}

} // namespace zarno::tray
