#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace zarno::core {

// A task dragged from the task list onto the day planner. The data names the
// process it was made in, so a drop from another program is never taken for
// a task.
inline constexpr char kTaskMimeType[] = "application/x-zarno-task";

struct DraggedTask {
    qint64 taskId = 0;
    QString description;
};

QMimeData* taskMimeData(const DraggedTask& task);
// The task a drop carries; nothing for any other data, and for a task
// dragged out of another process.
std::optional<DraggedTask> draggedTask(const QMimeData* data);

} // namespace zarno::core
