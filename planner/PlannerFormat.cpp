#include "planner/PlannerFormat.h"

#include "platform/VbFormat.h"

namespace zarno::planner {

QString formatLongDate(const QDate& date)
{
    return date.isValid() ? vb::format(date, QStringLiteral("(ddd) mmm-dd-yyyy")) : QString();
}

QString formatLongDateTime(const QDateTime& dateTime)
{
    return dateTime.isValid()
               ? vb::format(dateTime, QStringLiteral("(ddd) mmm-dd-yyyy hh:mm Am/Pm"))
               : QString();
}

QString formatTime(const QTime& time)
{
    return time.isValid() ? vb::format(time, QStringLiteral("hh:mm Am/Pm")) : QString();
}

QTime parseTime(const QString& text)
{
    // "hh:mm Am" / "hh:mm Pm", in any letter case.
    const QString t = text.trimmed().toUpper();
    const QTime clock = QTime::fromString(t.left(5), QStringLiteral("hh:mm"));
    if (!clock.isValid() || t.size() < 8)
        return {};
    int hour = clock.hour() % 12;
    if (t.endsWith(QLatin1String("PM")))
        hour += 12;
    else if (!t.endsWith(QLatin1String("AM")))
        return {};
    return QTime(hour, clock.minute());
}

} // namespace zarno::planner
