#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

// Display patterns, number texts and the string-to-number reading the
// windows and the SQL views share. Fixed English names and the "/", ":" and
// "." of the C locale, whatever the user's regional settings are.
namespace zarno::vb {

// Date and time patterns, letters in either case:
//   d dd ddd dddd   day, two-digit day, "Sat", "Saturday"
//   ddddd dddddd    "1/31/2004", "Saturday, January 31, 2004"
//   w ww            weekday 1 (Sunday) to 7; week of the year (weekOfYear)
//   m mm mmm mmmm   month, two-digit month, "Jan", "January"; m and mm are
//                   minutes right after h or hh, or right before s or ss
//   q y yy yyyy     quarter, day of the year, two- and four-digit year
//   h hh n nn s ss  hour, minutes, seconds, bare or two-digit
//   AM/PM am/pm A/P a/p AMPM
//                   the marker, in the case of the pattern's "A" ("Am/Pm"
//                   gives "AM" or "PM", "a/p" gives "a" or "p"); any marker
//                   makes every hour of the pattern a 12-hour one (0:30 is
//                   12:30 AM)
//   ttttt           "2:05:09 PM"
//   "text" \c       literal text; every other character stands for itself
// An empty pattern gives the general form "1/31/2004 2:05:09 PM", without a
// midnight time or the zero date of a time alone.
QString format(const QDateTime& dateTime, const QString& pattern);
QString format(const QDate& date, const QString& pattern);
// A time alone lies on the zero date.
QString format(const QTime& time, const QString& pattern);

// Number patterns: 0 a digit or zero, # a digit or nothing, . the decimal
// point, "," between digit places groups thousands ("#,##0"), "," right
// before the point or the end divides by 1000, % multiplies by 100; up to
// three sections "positive;negative;zero". Rounding is half away from zero
// on the number's 15 significant digits (0.125 in "0.00" is "0.13"). A date
// pattern (no 0 or #) reads the number as a serial date. An empty pattern
// gives the plain text of the number ("0.5", "1E+15").
QString format(double number, const QString& pattern);
QString format(qint64 number, const QString& pattern);
QString format(int number, const QString& pattern);

// Dispatches on the value: numbers, dates and times as above; a text that is
// a number or a date text (parseDateText) is formatted as one, any other text
// comes back unchanged; a null value gives an empty text.
QString format(const QVariant& value, const QString& pattern);

// The leading number of a text: blanks, tabs and line feeds are skipped
// wherever they stand, then an optional sign, digits, a decimal point and
// digits, and an exponent "E"/"D" are read up to the first other character.
// 0 when the text starts with no number ("12abc" is 12, "abc" is 0).
double val(QStringView text);

// A number as text with the sign position in front: a blank for a number that
// is not negative, "-" otherwise (" 5", "-5", " 1.5", " .5", " 1E+15").
QString str(double number);
QString str(qint64 number);
QString str(int number);

} // namespace zarno::vb
