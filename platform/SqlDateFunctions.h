#pragma once

namespace zarno::db {

class Database;

// The SQL functions every connection gets: now() and today() from the
// program's clock, and the windows' own date and number rules for the views,
// so that a view and a window never disagree on a date:
//   vb_dateadd(interval, number, text)   a stored date text moved by number
//                                        intervals; a date alone stays a date
//                                        unless the interval is "h", "n", "s"
//   vb_datediff(interval, text1, text2)  interval boundaries from 1 to 2
//   vb_format(value, pattern)            a number or a date text displayed
//   vb_val(text), vb_str(number)         the leading number; the number text
//                                        with its sign position
// Date arguments take every form parseDateText reads. NULL in gives NULL
// out, and so does a date text that can't be read; an unknown interval code
// fails the statement.
void registerDateFunctions(Database& db);

} // namespace zarno::db
