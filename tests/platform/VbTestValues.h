#pragma once

// Values for the date and number tables: plain UTC fields, so that no
// daylight saving change of the test machine moves them.

#include <QDateTime>
#include <QVariant>

namespace zarno::testing {

inline QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
}

inline QVariant text(const char* value)
{
    return QString::fromLatin1(value);
}

} // namespace zarno::testing
