#pragma once

class QDateTimeEdit;

namespace zarno {

// Widens a date picker to the widest date its format shows. Qt sizes a
// picker by its first and last dates, which in a proportional font can be
// narrower than others ("(Wed) Mar-03-2027" against "(Thu) Sep-14-1752"):
// the end of such a date is cut off.
void fitDatePicker(QDateTimeEdit* picker);

} // namespace zarno
