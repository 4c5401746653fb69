#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace zarno::planner {

// The planner's display forms of dates and times.
QString formatLongDate(const QDate& date);             // "(ddd) mmm-dd-yyyy"
QString formatLongDateTime(const QDateTime& dateTime); // "(ddd) mmm-dd-yyyy hh:mm Am/Pm"
QString formatTime(const QTime& time);                 // "hh:mm Am/Pm"
// A time as formatTime writes it; an invalid time for any other text.
QTime parseTime(const QString& text);

} // namespace zarno::planner
