#include "platform/VbDate.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zarno::vb {

namespace {

constexpr qint64 msPerDay = 86'400'000;
constexpr int minYear = 100;
constexpr int maxYear = 9999;
// Wider than the whole calendar range: a larger step can only leave it.
constexpr qint64 maxMonths = qint64(maxYear + 1) * 12;
constexpr qint64 maxDays = qint64(maxYear + 1) * 366;
constexpr qint64 maxMs = maxDays * msPerDay;

bool inRange(const QDate& date)
{
    return date.isValid() && date.year() >= minYear && date.year() <= maxYear;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One naive count of milliseconds for a local date and time.
qint64 msOf(const QDate& date, const QTime& time)
{
    return date.toJulianDay() * msPerDay + time.msecsSinceStartOfDay();
}

qint64 monthIndex(const QDate& date)
{
    return qint64(date.year()) * 12 + date.month() - 1;
}

// Julian day 6 is a Sunday, so this number changes at every Sunday.
qint64 sundayWeek(const QDate& date)
{
    return floorDiv(date.toJulianDay() + 1, 7);
}

struct Moment {
    QDate date; // invalid when the step left the calendar's range
    QTime time;
};

QDate addMonths(const QDate& date, qint64 months)
{
    if (months > maxMonths || months < -maxMonths)
        return {};
    const qint64 target = monthIndex(date) + months;
    if (target < qint64(minYear) * 12 || target >= qint64(maxYear + 1) * 12)
        return {};
    const int year = int(target / 12);
    const int month = int(target % 12) + 1;
    const int lastDay = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(date.day(), lastDay));
}

QDate addDays(const QDate& date, qint64 days)
{
    if (days > maxDays || days < -maxDays)
        return {};
    const QDate result = QDate::fromJulianDay(date.toJulianDay() + days);
    return inRange(result) ? result : QDate();
}

Moment addMs(const QDate& date, const QTime& time, qint64 number, qint64 unitMs)
{
    if (number > maxMs / unitMs || number < -maxMs / unitMs)
        return {};
    const qint64 total = msOf(date, time) + number * unitMs;
    const QDate day = QDate::fromJulianDay(floorDiv(total, msPerDay));
    if (!inRange(day))
        return {};
    return {day,
            QTime::fromMSecsSinceStartOfDay(int(total - floorDiv(total, msPerDay) * msPerDay))};
}

// Multiplies a step count by a unit, or gives a count too large for any date.
qint64 scaled(qint64 number, qint64 unit, qint64 limit)
{
    if (number > limit / unit || number < -limit / unit)
        return number < 0 ? -limit - 1 : limit + 1;
    return number * unit;
}

Moment step(Interval interval, qint64 number, const QDate& date, const QTime& time)
{
    if (!inRange(date))
        return {};
    switch (interval) {
    case Interval::Second:
        return addMs(date, time, number, 1000);
    case Interval::Minute:
        return addMs(date, time, number, 60'000);
    case Interval::Hour:
        return addMs(date, time, number, 3'600'000);
    case Interval::Day:
    case Interval::DayOfYear:
    case Interval::Weekday:
        return {addDays(date, number), time};
    case Interval::Week:
        return {addDays(date, scaled(number, 7, maxDays)), time};
    case Interval::Month:
        return {addMonths(date, number), time};
    case Interval::Quarter:
        return {addMonths(date, scaled(number, 3, maxMonths)), time};
    case Interval::Year:
        return {addMonths(date, scaled(number, 12, maxMonths)), time};
    }
    return {};
}

qint64 diff(Interval interval, const QDate& aDate, const QTime& aTime, const QDate& bDate,
            const QTime& bTime)
{
    if (!aDate.isValid() || !bDate.isValid())
        return 0;
    const auto boundaries = [&](qint64 unitMs) {
        return floorDiv(msOf(bDate, bTime), unitMs) - floorDiv(msOf(aDate, aTime), unitMs);
    };
    switch (interval) {
    case Interval::Second:
        return boundaries(1000);
    case Interval::Minute:
        return boundaries(60'000);
    case Interval::Hour:
        return boundaries(3'600'000);
    case Interval::Day:
    case Interval::DayOfYear:
        return bDate.toJulianDay() - aDate.toJulianDay();
    case Interval::Weekday:
        // Whole spans, so the count goes towards zero in either direction.
        return (bDate.toJulianDay() - aDate.toJulianDay()) / 7;
    case Interval::Week:
        return sundayWeek(bDate) - sundayWeek(aDate);
    case Interval::Month:
        return monthIndex(bDate) - monthIndex(aDate);
    case Interval::Quarter:
        return (qint64(bDate.year()) * 4 + (bDate.month() - 1) / 3) -
               (qint64(aDate.year()) * 4 + (aDate.month() - 1) / 3);
    case Interval::Year:
        return qint64(bDate.year()) - aDate.year();
    }
    return 0;
}

Interval requireInterval(QStringView code)
{
    if (const auto interval = intervalFromCode(code))
        return *interval;
    throw std::invalid_argument(
        QStringLiteral("Invalid procedure call or argument: interval \"%1\"")
            .arg(code.toString())
            .toStdString());
}

// The same kind of moment as the argument, on other local fields.
QDateTime rebuild(const QDateTime& like, const Moment& moment)
{
    if (!moment.date.isValid())
        return {};
    switch (like.timeSpec()) {
    case Qt::OffsetFromUTC:
        return QDateTime(moment.date, moment.time, Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone:
        return QDateTime(moment.date, moment.time, like.timeZone());
    case Qt::UTC:
    case Qt::LocalTime:
        break;
    }
    return QDateTime(moment.date, moment.time, like.timeSpec());
}

} // namespace

std::optional<Interval> intervalFromCode(QStringView code)
{
    static const std::pair<const char16_t*, Interval> codes[] = {
        {u"s", Interval::Second},  {u"n", Interval::Minute},    {u"h", Interval::Hour},
        {u"d", Interval::Day},     {u"y", Interval::DayOfYear}, {u"w", Interval::Weekday},
        {u"ww", Interval::Week},   {u"m", Interval::Month},     {u"q", Interval::Quarter},
        {u"yyyy", Interval::Year},
    };
    for (const auto& [text, interval] : codes) {
        if (code.compare(QStringView(text), Qt::CaseInsensitive) == 0)
            return interval;
    }
    return std::nullopt;
}

QString intervalCode(Interval interval)
{
    switch (interval) {
    case Interval::Second:
        return QStringLiteral("s");
    case Interval::Minute:
        return QStringLiteral("n");
    case Interval::Hour:
        return QStringLiteral("h");
    case Interval::Day:
        return QStringLiteral("d");
    case Interval::DayOfYear:
        return QStringLiteral("y");
    case Interval::Weekday:
        return QStringLiteral("w");
    case Interval::Week:
        return QStringLiteral("ww");
    case Interval::Month:
        return QStringLiteral("m");
    case Interval::Quarter:
        return QStringLiteral("q");
    case Interval::Year:
        return QStringLiteral("yyyy");
    }
    return {};
}

qint64 wholeSteps(double number)
{
    const double down = std::floor(number);
    const double fraction = number - down;
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0);
    return qint64(up ? down + 1.0 : down);
}

QDateTime dateAdd(Interval interval, qint64 number, const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    return rebuild(dateTime, step(interval, number, dateTime.date(), dateTime.time()));
}

QDate dateAdd(Interval interval, qint64 number, const QDate& date)
{
    return step(interval, number, date, QTime(0, 0)).date;
}

QDateTime dateAdd(QStringView interval, qint64 number, const QDateTime& dateTime)
{
    return dateAdd(requireInterval(interval), number, dateTime);
}

QDate dateAdd(QStringView interval, qint64 number, const QDate& date)
{
    return dateAdd(requireInterval(interval), number, date);
}

qint64 dateDiff(Interval interval, const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    return diff(interval, a.date(), a.time(), b.date(), b.time());
}

qint64 dateDiff(Interval interval, const QDate& a, const QDate& b)
{
    return diff(interval, a, QTime(0, 0), b, QTime(0, 0));
}

qint64 dateDiff(QStringView interval, const QDateTime& a, const QDateTime& b)
{
    return dateDiff(requireInterval(interval), a, b);
}

qint64 dateDiff(QStringView interval, const QDate& a, const QDate& b)
{
    return dateDiff(requireInterval(interval), a, b);
}

int weekOfYear(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return int(sundayWeek(date) - sundayWeek(QDate(date.year(), 1, 1))) + 1;
}

double toSerial(const QDate& date, const QTime& time)
{
    const double days = double(date.toJulianDay() - zeroDate().toJulianDay());
    const double fraction = double(time.msecsSinceStartOfDay()) / double(msPerDay);
    // Before day 0 the whole part still names the day and the fraction the
    // time, so the fraction is taken away from a negative day.
    return days < 0 ? days - fraction : days + fraction;
}

double toSerial(const QDateTime& dateTime)
{
    return toSerial(dateTime.date(), dateTime.time());
}

QDateTime fromSerial(double serial, Qt::TimeSpec spec)
{
    if (!std::isfinite(serial) || std::fabs(serial) > double(maxDays))
        return {};
    qint64 days = qint64(std::trunc(serial));
    qint64 ms = std::llround(std::fabs(serial - double(days)) * double(msPerDay));
    if (ms >= msPerDay) {
        // Rounded up to the next whole day, which lies away from day 0.
        days += serial < 0 ? -1 : 1;
        ms = 0;
    }
    const QDate date = zeroDate().addDays(days);
    if (!inRange(date))
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), spec);
}

} // namespace zarno::vb
