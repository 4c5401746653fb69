#include "planner/EventSeries.h"

#include "platform/VbDate.h"

#include <limits>

namespace zarno::planner {

namespace {

// The boundary count of one save, refused where the 16-bit count of the
// series would not hold it.
qint64 checkedSpan(vb::Interval interval, const QDate& from, const QDate& to)
{
    const qint64 n = vb::dateDiff(interval, from, to);
    if (n > kMaxSeriesSpan || n < std::numeric_limits<qint16>::min())
        throw SeriesOverflow();
    return n;
}

std::vector<QDate> steps(vb::Interval interval, const QDate& base, qint64 from, qint64 to)
{
    std::vector<QDate> dates;
    if (to >= from)
        dates.reserve(std::size_t(to - from + 1));
    for (qint64 k = from; k <= to; ++k) {
        // Every step is taken from the base, never from the step before, so
        // a monthly series from the 31st comes back to the 31st after February.
        const QDate date = vb::dateAdd(interval, k, base);
        if (!date.isValid())
            throw SeriesOverflow();
        dates.push_back(date);
    }
    return dates;
}

vb::Interval checkedInterval(const QString& code)
{
    const std::optional<vb::Interval> interval = vb::intervalFromCode(code);
    if (!interval)
        throw std::invalid_argument("unknown repeat interval");
    return *interval;
}

} // namespace

QString repeatInterval(int repeatflag)
{
    switch (repeatflag) {
    case 0:
        return QStringLiteral("d");
    case 1:
        return QStringLiteral("ww");
    case 2:
        return QStringLiteral("m");
    case 3:
        return QStringLiteral("yyyy");
    default:
        return {};
    }
}

SeriesChange newSeries(const QString& interval, const QDate& first, const QDate& last)
{
    const vb::Interval i = checkedInterval(interval);
    SeriesChange change;
    // A last date before the first gives no occurrence at all; the editor's
    // guard keeps it from happening.
    change.added = steps(i, first, 0, checkedSpan(i, first, last));
    return change;
}

SeriesChange changeSeries(const QString& interval, const QDate& storedLast, const QDate& last)
{
    const vb::Interval i = checkedInterval(interval);
    const qint64 n = checkedSpan(i, storedLast, last);
    SeriesChange change;
    if (n < 0)
        change.trimAfter = last;
    else
        change.added = steps(i, storedLast, 1, n);
    return change;
}

} // namespace zarno::planner
