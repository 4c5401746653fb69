#include "core/TaskDrag.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace zarno::core {

QMimeData* taskMimeData(const DraggedTask& task)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(QCoreApplication::applicationPid()) << task.taskId << task.description;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTaskMimeType), bytes);
    return data;
}

std::optional<DraggedTask> draggedTask(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kTaskMimeType)))
        return std::nullopt;
    QDataStream in(data->data(QString::fromLatin1(kTaskMimeType)));
    qint64 pid = 0;
    DraggedTask task;
    in >> pid >> task.taskId >> task.description;
    if (in.status() != QDataStream::Ok || pid != QCoreApplication::applicationPid() ||
        task.taskId <= 0)
        return std::nullopt;
    return task;
}

} // namespace zarno::core
