#pragma once

#include <QDateTime>
#include <QString>

namespace zarno::planner {

// A city's local time from the computer's time (taken as home time), the
// city's offset and the home city's, both in hours and fixed all year. The
// result is cut to whole minutes; a fraction of a minute in the offsets is
// dropped.
QDateTime cityTime(const QDateTime& homeNow, double cityZone, double homeZone);

// The city list's time cell: "mm/dd", a carriage return, "hh:mmA/P".
QString cityTimeText(const QDateTime& cityTime);

} // namespace zarno::planner
