#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The events line and the rows of the events list, from the coming notices
// of the planner.
namespace zarno::tray {

// One coming reminder: an occurrence whose notice is due from now on.
struct ComingEvent {
    qint64 plannerElementID = 0;
    QDateTime noticeDate; // when the reminder falls due
    QString panelText;
    QDateTime leadDate; // the occurrence's planner day, at midnight
    int startRow = 0;   // row of the planner's 5-minute day grid
    QTime startTime;
};

// The next event as the main program's planner request names it.
struct NextEvent {
    QString date; // "mm/dd/yyyy"
    int row = 0;
    bool operator==(const NextEvent&) const = default;
};

struct EventsLine {
    QString text;
    // Set when the line names the event; otherwise the request keeps the
    // event named before.
    std::optional<NextEvent> next;
    bool operator==(const EventsLine&) const = default;
};

inline const QString kNoEventsPlanned = QStringLiteral("No events planned!");

// The line for the earliest coming notice.
EventsLine eventsLine(const ComingEvent& first, const QDateTime& now);

// The five cells of an events list row: the key, the lead date as shown,
// the text, the start row, and an empty one.
QStringList eventsListRow(const ComingEvent& event);
// Widths of those columns in twips; the key and row columns stay hidden.
inline constexpr int kEventsListWidths[5] = {0, 1350, 3000, 0, 0};

// The request for a row of the events list, from the cells shown in it.
NextEvent nextEventOfRow(const QString& leadDateCell, const QString& startRowCell);

} // namespace zarno::tray
