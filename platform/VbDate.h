#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// The programs' date rules, the same in every window and in the SQL views:
// interval steps that clamp to the month's end, boundary counts, weeks that
// start on Sunday, and the fixed texts dates are stored and written in.
// Everything works on the local date and time fields as they stand: no time
// zone or daylight saving change ever moves a step.
namespace zarno::vb {

// The interval codes the records store ("d", "ww", "m", "yyyy", "n", "h").
enum class Interval {
    Second,    // "s"
    Minute,    // "n"
    Hour,      // "h"
    Day,       // "d"
    DayOfYear, // "y": steps and counts as days
    Weekday,   // "w": steps as days, counts whole 7-day spans
    Week,      // "ww": steps of 7 days, counts Sundays crossed
    Month,     // "m"
    Quarter,   // "q"
    Year,      // "yyyy"
};

// Codes are read without regard to case; an unknown code gives nothing.
std::optional<Interval> intervalFromCode(QStringView code);
QString intervalCode(Interval interval);

// The whole number of steps taken for a count with a fraction: the nearest
// whole number, a half to the even one (2.5 takes 2, 3.5 takes 4). Every
// date step of a reminder lead counts its steps this way. The number must be
// finite and within the range of qint64.
qint64 wholeSteps(double number);

// number intervals added to a moment; negative numbers go back. Month,
// quarter and year steps keep the time and clamp the day to the last day of
// the target month (31 January + 1 month = 29 February 2004). Results outside
// the years 100 to 9999 are invalid. The result keeps the argument's time spec.
QDateTime dateAdd(Interval interval, qint64 number, const QDateTime& dateTime);
// The date part of the step taken from midnight.
QDate dateAdd(Interval interval, qint64 number, const QDate& date);
// As above with a code; an unknown code throws std::invalid_argument.
QDateTime dateAdd(QStringView interval, qint64 number, const QDateTime& dateTime);
QDate dateAdd(QStringView interval, qint64 number, const QDate& date);

// The number of interval boundaries crossed going from a to b, negative when
// b lies before a: calendar years, quarters, months, midnights, Sundays
// ("ww"), hours, minutes, seconds; "w" counts whole 7-day spans. An invalid
// moment counts as 0.
qint64 dateDiff(Interval interval, const QDateTime& a, const QDateTime& b);
qint64 dateDiff(Interval interval, const QDate& a, const QDate& b);
qint64 dateDiff(QStringView interval, const QDateTime& a, const QDateTime& b);
qint64 dateDiff(QStringView interval, const QDate& a, const QDate& b);

// Week of the year as the views and the summary number it: weeks start on
// Sunday and week 1 is the one holding 1 January (1 to 54).
int weekOfYear(const QDate& date);

// The day a time of day alone belongs to, and day 0 of the serial numbers.
inline QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

// A moment as a serial number: days since 30 December 1899, the time of day
// as the fraction (negative serials keep a positive time fraction).
double toSerial(const QDate& date, const QTime& time = QTime(0, 0));
double toSerial(const QDateTime& dateTime);
// Invalid for a serial outside the years 100 to 9999.
QDateTime fromSerial(double serial, Qt::TimeSpec spec = Qt::LocalTime);

// ----------------------------------------------------------------- texts

// The stored texts: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS".
QString isoDate(const QDate& date);
QString isoDateTime(const QDateTime& dateTime);
QString isoDateTime(const QDate& date, const QTime& time);
QString isoTime(const QTime& time);

// Strict readers of the stored texts; invalid on anything else.
QDate parseIsoDate(QStringView text);
QTime parseIsoTime(QStringView text);
// "YYYY-MM-DD HH:MM:SS" (a "T" may stand for the blank); a date alone is midnight.
QDateTime parseIsoDateTime(QStringView text, Qt::TimeSpec spec = Qt::LocalTime);

// A date or time text in any of the forms the programs write: the stored
// ones, and the month-first literals "mm/dd/yyyy", "m/d/yy", each optionally
// followed by a time "h:mm[:ss]" with an optional "AM"/"PM" ("A"/"P") marker.
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
struct DateValue {
    QDate date;       // the zero date for a time alone
    QTime time{0, 0}; // midnight for a date alone
    bool hasDate = false;
    bool hasTime = false;

    bool isValid() const { return hasDate || hasTime; }
    QDateTime toDateTime(Qt::TimeSpec spec = Qt::LocalTime) const;
};
DateValue parseDateText(QStringView text);

} // namespace zarno::vb
