#include "tasks/TaskRules.h"

#include "platform/VbFormat.h"

#include <algorithm>
#include <cmath>

namespace zarno::tasks {

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);
const QColor kLightGrey(0xE0, 0xE0, 0xE0);

} // namespace

const QStringList& filterEntries()
{
    static const QStringList entries{QStringLiteral("Today & Overdue"),
                                     QStringLiteral("Today & Compl."),
                                     QStringLiteral("Today"),
                                     QStringLiteral("Overdue"),
                                     QStringLiteral("Not completed"),
                                     QStringLiteral("Completed"),
                                     QStringLiteral("All")};
    return entries;
}

QString filterCondition(int filterIndex)
{
    switch (filterIndex) {
    case 0:
        return QStringLiteral("DueDays <= 0 AND \"Task completion date\" IS NULL");
    case 1:
        return QStringLiteral("DueDays = 0");
    case 2:
        return QStringLiteral("DueDays = 0 AND \"Task completion date\" IS NULL");
    case 3:
        return QStringLiteral("DueDays < 0 AND \"Task completion date\" IS NULL");
    case 4:
        return QStringLiteral("\"Task completion date\" IS NULL");
    case 5:
        return QStringLiteral("\"Task completion date\" IS NOT NULL");
    default:
        return {};
    }
}

QString searchPattern(const QString& searchText)
{
    if (searchText.trimmed().isEmpty())
        return {};
    return QLatin1Char('*') + searchText + QLatin1Char('*');
}

DueCell dueCell(bool completed, const QString& performanceText, std::optional<qint64> dueDays)
{
    if (completed) {
        // Late when the performance text sorts after "0": a positive number.
        const bool late = performanceText.compare(QLatin1String("0"), Qt::CaseSensitive) > 0;
        return {QStringLiteral("Compl."), late ? kRed : kGreen, kBlack};
    }
    if (!dueDays)
        return {};
    const qint64 d = *dueDays;
    DueCell cell;
    cell.text =
        d == 0 ? QStringLiteral("Today") : QString::number(d < 0 ? -d : d) + QStringLiteral(" dys");
    if (d < 0) {
        cell.back = kRed;
    } else if (d == 0) {
        cell.back = kYellow;
        cell.fore = kBlue;
    }
    return cell;
}

DueByLabel dueByLabel(const QDate& due, bool completed, const QDate& today)
{
    if (completed)
        return {QStringLiteral("Completed"), kLightGrey, std::nullopt};
    const qint32 n = qint32(today.daysTo(due));
    const QString plural = (n < -1 || n > 1) ? QStringLiteral("s") : QString();
    if (n < 0)
        return {QStringLiteral("Overdue by %1 day").arg(-qint64(n)) + plural, kRed, kYellow};
    if (n == 0)
        return {QStringLiteral("Today"), kYellow, kBlue};
    return {QStringLiteral("Due in %1 day").arg(n) + plural, kLightGrey, std::nullopt};
}

TaskDates applyDateRule(int picker, TaskDates dates)
{
    auto raise = [&](QDate& date) {
        if (dates.assigned.daysTo(date) < 0)
            date = dates.assigned;
    };
    switch (picker) {
    case 0:
        raise(dates.due);
        if (dates.completion)
            raise(*dates.completion);
        break;
    case 1:
        raise(dates.due);
        break;
    case 2:
        if (dates.completion)
            raise(*dates.completion);
        break;
    default:
        break;
    }
    return dates;
}

QStringList priorityEntries()
{
    QStringList entries{QStringLiteral(" ")};
    for (int k = 0; k <= 50; ++k)
        entries << QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    return entries;
}

int priorityListIndex(const QString& priorityText)
{
    const double value = vb::val(priorityText);
    const long long index = std::llround(value) + 1;
    return int(std::clamp<long long>(index, 0, 51));
}

QVariant priorityOfEntry(int index)
{
    if (index <= 0 || index > 51)
        return QVariant();
    return QStringLiteral("%1").arg(index - 1, 2, 10, QLatin1Char('0'));
}

QString gridDateText(const std::optional<QDate>& date)
{
    return date ? date->toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace zarno::tasks
