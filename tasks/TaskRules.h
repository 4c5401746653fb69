#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zarno::tasks {

// The task list's filters, in the order of its drop-down list.
const QStringList& filterEntries();
inline constexpr int kNotCompletedFilter = 4;
inline constexpr int kAllFilter = 6;

// The SQL condition of a filter on TaskQ's columns; empty for "All" and for
// an index that names no filter.
QString filterCondition(int filterIndex);

// The pattern a search text asks for: empty when the text is only blanks,
// else the text as typed between two "*".
QString searchPattern(const QString& searchText);

// The due column of a task's row. No colour means the grid's own.
struct DueCell {
    QString text;
    std::optional<QColor> back;
    std::optional<QColor> fore;
    bool operator==(const DueCell&) const = default;
};
DueCell dueCell(bool completed, const QString& performanceText, std::optional<qint64> dueDays);

// The task window's due-by label. A fore colour that is not set is the
// system's button text.
struct DueByLabel {
    QString text;
    QColor back;
    std::optional<QColor> fore;
    bool operator==(const DueByLabel&) const = default;
};
DueByLabel dueByLabel(const QDate& due, bool completed, const QDate& today);

// A task's three dates as its window holds them; no completion = open.
struct TaskDates {
    QDate assigned;
    QDate due;
    std::optional<QDate> completion;
    bool operator==(const TaskDates&) const = default;
};
// The dates after the user changed picker 0 (assignment), 1 (due) or 2
// (completion): no date may fall before the assignment date.
TaskDates applyDateRule(int picker, TaskDates dates);

// The priority list's entries: " " (no priority), then "00" to "50".
QStringList priorityEntries();
// The entry a stored priority preselects: its value plus one, an empty text
// counting as 0.
int priorityListIndex(const QString& priorityText);
// What choosing an entry stores: its text, or NULL for the blank entry.
QVariant priorityOfEntry(int index);

// The hidden date columns' text.
QString gridDateText(const std::optional<QDate>& date);

} // namespace zarno::tasks
