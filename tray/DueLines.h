#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace zarno::tray {

// The tasks line from the three counts; a count with no row reads "0".
// Counts carry the leading blank of a number that is not negative:
// " 5 pending ( 2 today), 0 overdue, ".
struct TaskCounts {
    std::optional<qint64> pending;
    std::optional<qint64> today;
    std::optional<qint64> overdue;
};
QString tasksLine(const TaskCounts& counts);
// One count's part of the line, for a line built step by step.
QString countText(const std::optional<qint64>& count);

// The due cell of a task in the tasks list.
struct DueCell {
    QString text;
    bool coloured = false; // false: the cell keeps the grid's colours
    QColor back;
    QColor fore;
};
DueCell dueCell(const std::optional<qint64>& dueDays);

} // namespace zarno::tray
