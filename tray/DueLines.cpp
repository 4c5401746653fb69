#include "tray/DueLines.h"

#include "platform/VbFormat.h"

namespace zarno::tray {

QString countText(const std::optional<qint64>& count)
{
    return count ? vb::str(*count) : QStringLiteral("0");
}

QString tasksLine(const TaskCounts& counts)
{
    return countText(counts.pending) + QStringLiteral(" pending (") + countText(counts.today) +
           QStringLiteral(" today), ") + countText(counts.overdue) + QStringLiteral(" overdue, ");
}

DueCell dueCell(const std::optional<qint64>& dueDays)
{
    if (!dueDays)
        return {};
    if (*dueDays == 0)
        return {QStringLiteral("Today"), true, QColor(255, 255, 0), QColor(0, 0, 255)};
    if (*dueDays < 0)
        return {QString::number(-*dueDays) + QStringLiteral(" days"), true, QColor(255, 0, 0),
                QColor(255, 255, 0)};
    return {QString::number(*dueDays) + QStringLiteral(" days"), true, QColor(0, 255, 0),
            QColor(0, 0, 0)};
}

} // namespace zarno::tray
