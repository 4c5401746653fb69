#include "planner/OccurrenceRules.h"

#include "planner/EventLayout.h"
#include "platform/VbFormat.h"

namespace zarno::planner {

namespace {

const QTime kLastSlot(23, 55);
const QTime kLastMinute(23, 59);

QString dayText(const QDate& day)
{
    return vb::format(day, QStringLiteral("mm/dd/yyyy"));
}

bool sameMinute(const QTime& a, const QTime& b)
{
    return a.hour() == b.hour() && a.minute() == b.minute();
}

QString fixedTime(const QTime& time)
{
    return vb::format(time, QStringLiteral("hh:mm AM/PM"));
}

} // namespace

ScopeOptions deleteOptions(const std::optional<FirstLast>& span, const QDate& day)
{
    const QString d = dayText(day);
    ScopeOptions o;
    o[0].caption = QStringLiteral("Delete occurence of ") + d + QStringLiteral(" only?");
    o[1].caption = QStringLiteral("Delete occurence from ") + d + QStringLiteral(" and later?");
    o[2].caption = QStringLiteral("Delete occurence prior to ") + d + QStringLiteral(" ?");
    o[3].caption = QStringLiteral("Delete all occurences of selected event?");
    if (span) {
        o[0].enabled = true;
        o[1].enabled = day.daysTo(span->Last) > 0;
        o[2].enabled = span->First.daysTo(day) > 0;
        o[3].enabled = span->First.daysTo(span->Last) > 0;
    }
    return o;
}

QString changeModeText(ChangeMode mode, const QTime& selectionStart, const QTime& selectionEnd)
{
    switch (mode) {
    case ChangeMode::Start:
        return QStringLiteral("start time to ") + fixedTime(selectionStart) +
               QStringLiteral(" for ");
    case ChangeMode::End:
        return QStringLiteral("end time to ") + fixedTime(selectionStart) + QStringLiteral(" for ");
    case ChangeMode::Fit:
        return QStringLiteral("start and end time to ") + fixedTime(selectionStart) +
               QStringLiteral(" and ") + fixedTime(selectionEnd) + QStringLiteral(" for ");
    }
    return {};
}

ScopeOptions changeOptions(const std::optional<FirstLast>& span, const QDate& day,
                           const QString& modeText)
{
    const QString d = dayText(day);
    const QString change = QStringLiteral("Change ") + modeText;
    ScopeOptions o;
    o[0] = {change + d + QStringLiteral(" only?"), true};
    o[1].caption = change + d + QStringLiteral(" and later?");
    o[2].caption = change + d + QStringLiteral(" and all events prior?");
    o[3].caption = change + QStringLiteral("all occurences of selected event?");
    if (span) {
        o[1].enabled = day.daysTo(span->Last) >= 1;
        o[2].enabled = span->First.daysTo(day) >= 1;
        o[3].enabled = span->First.daysTo(span->Last) >= 1;
    }
    return o;
}

NewTimes newEventTimes(ChangeMode mode, const QTime& selectionStart, const QTime& selectionEnd,
                       const QTime& occurrenceStart, const QTime& occurrenceEnd)
{
    QTime start(selectionStart.hour(), selectionStart.minute());
    const QTime selEnd(selectionEnd.hour(), selectionEnd.minute());
    switch (mode) {
    case ChangeMode::Start: {
        if (sameMinute(start, kLastMinute))
            start = kLastSlot;
        const int minutes = occurrenceStart.secsTo(occurrenceEnd) / 60;
        QTime end = start.addSecs(minutes * 60);
        if (end < start)
            end = kLastMinute;
        return {start, end, true};
    }
    case ChangeMode::End:
        return {start, selEnd, false};
    case ChangeMode::Fit: {
        QTime end = selEnd;
        if (sameMinute(start, selEnd))
            end = start.addSecs(5 * 60);
        if (end < start)
            end = kLastMinute;
        if (sameMinute(start, kLastSlot)) {
            end = kLastMinute;
        } else if (sameMinute(start, kLastMinute)) {
            start = kLastSlot;
        }
        return {start, end, true};
    }
    }
    return {start, selEnd, true};
}

MoveMenu moveMenu(int currentRow, int rowSel, int eventIndex, double labelTopTwips,
                  int rowHeightTwips)
{
    MoveMenu m;
    m.startCaption = QStringLiteral("&Start time to: ...");
    m.endCaption = QStringLiteral("&End time to: ...");
    m.fitCaption = QStringLiteral("&Fit to new time slot: ...");
    if (currentRow < 0 || eventIndex < 1)
        return m;
    const QString current = rowCaption(currentRow);
    if (rowSel < 0 || rowSel == currentRow) {
        m.startCaption = QStringLiteral("&Start time to: ") + current;
        m.start = true;
        if (double(rowHeightTwips) * currentRow > labelTopTwips) {
            m.endCaption = QStringLiteral("&End time to: ") + current;
            m.end = true;
        }
    }
    const int upper = rowSel < 0 ? currentRow : std::min(currentRow, rowSel);
    const int lower = rowSel < 0 ? currentRow : std::max(currentRow, rowSel);
    m.fitCaption = QStringLiteral("&Fit to new time slot: ") + rowCaption(upper) +
                   QStringLiteral(" to ") + rowCaption(lower);
    m.fit = true;
    return m;
}

} // namespace zarno::planner
