#pragma once

// The rules of the dialogs that change or delete some occurrences of an
// event: which scopes apply, what the options say and the new times.

#include "planner/PlannerStore.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>

namespace zarno::planner {

// Which occurrences of an event a change or a delete touches, counted from
// the day shown in the planner.
enum class Scope {
    Only,  // the occurrence of that day
    Later, // that day and every later one
    Prior, // a delete: the days before; a reschedule: that day and before
    All,
};

// One option button of the two dialogs.
struct ScopeOption {
    QString caption;
    bool enabled = false;
};
using ScopeOptions = std::array<ScopeOption, 4>;

// The delete dialog's options; without a span (the event has no dates left)
// all four stay disabled.
ScopeOptions deleteOptions(const std::optional<FirstLast>& span, const QDate& day);

// What the Move menu's entry hands to the reschedule dialog.
enum class ChangeMode { Start = 1, End = 2, Fit = 3 };

// "start time to 10:00 AM for " and the like; the times in the fixed
// "hh:mm AM/PM" form, whatever the regional settings.
QString changeModeText(ChangeMode mode, const QTime& selectionStart, const QTime& selectionEnd);
ScopeOptions changeOptions(const std::optional<FirstLast>& span, const QDate& day,
                           const QString& modeText);

// The times a reschedule writes. In the End mode only the end is written.
struct NewTimes {
    QTime start;
    QTime end;
    bool writesStart = true;
    bool operator==(const NewTimes&) const = default;
};

// From the mode, the grid's selection and the selected occurrence's times.
// 23:59 stands for the end of the day: a start there moves to 23:55, and an
// end that would pass midnight stays at 23:59.
NewTimes newEventTimes(ChangeMode mode, const QTime& selectionStart, const QTime& selectionEnd,
                       const QTime& occurrenceStart, const QTime& occurrenceEnd);

// The Move menu as it drops down.
struct MoveMenu {
    QString startCaption;
    QString endCaption;
    QString fitCaption;
    bool start = false;
    bool end = false;
    bool fit = false;
    bool operator==(const MoveMenu&) const = default;
};

// currentRow and rowSel: the grid's selection; eventIndex: the selected
// label (< 1 none); labelTopTwips: its top, rowHeightTwips: the grid's rows.
MoveMenu moveMenu(int currentRow, int rowSel, int eventIndex, double labelTopTwips,
                  int rowHeightTwips);

} // namespace zarno::planner
