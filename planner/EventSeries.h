#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace zarno::planner {

// The date interval of a series by its Repeatflag: 0 "d", 1 "ww", 2 "m",
// 3 "yyyy"; empty for any other flag.
QString repeatInterval(int repeatflag);

// What one save does to the stored occurrences of a series.
struct SeriesChange {
    // The dates of the occurrences to store, earliest first.
    std::vector<QDate> added;
    // When set, every occurrence after this day goes; nothing is added then.
    std::optional<QDate> trimAfter;
};

// A span of more intervals than a series may count (the counts are 16-bit,
// as in the files the planner has always written), or a date past the
// calendar's end. The save is refused as a whole.
class SeriesOverflow : public std::runtime_error {
public:
    SeriesOverflow() : std::runtime_error("Overflow") {}
};

// The largest number of interval boundaries one save may span.
inline constexpr int kMaxSeriesSpan = 32767;

// A new series from first to last: one occurrence per interval step from the
// first date, k = 0 .. boundaries(first, last). The last occurrence can lie
// after the chosen last date: a weekly series from a Wednesday to the next
// Tuesday crosses one Sunday and so gets the following Wednesday too.
SeriesChange newSeries(const QString& interval, const QDate& first, const QDate& last);

// A saved series whose stored last date is storedLast, given the new last
// date: steps k = 1 .. boundaries(storedLast, last) from the stored last date,
// or a trim after the new last date when that lies a boundary or more before
// it. The first date of a saved series never moves.
SeriesChange changeSeries(const QString& interval, const QDate& storedLast, const QDate& last);

} // namespace zarno::planner
