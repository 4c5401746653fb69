#include "planner/WorldClock.h"

#include "platform/VbFormat.h"

#include <cmath>

namespace zarno::planner {

QDateTime cityTime(const QDateTime& homeNow, double cityZone, double homeZone)
{
    const QDateTime minute(homeNow.date(), QTime(homeNow.time().hour(), homeNow.time().minute()));
    const auto minutes = qint64(std::trunc(cityZone * 60 - homeZone * 60));
    // Plain arithmetic on the wall-clock time: no daylight saving comes in.
    const QDateTime utcLike(minute.date(), minute.time(), Qt::UTC);
    const QDateTime shifted = utcLike.addSecs(minutes * 60);
    return QDateTime(shifted.date(), shifted.time());
}

QString cityTimeText(const QDateTime& cityTime)
{
    return vb::format(cityTime.date(), QStringLiteral("mm/dd")) + u'\r' +
           vb::format(cityTime.time(), QStringLiteral("hh:mmA/P"));
}

} // namespace zarno::planner
