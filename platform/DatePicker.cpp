#include "platform/DatePicker.h"

#include <QDateTimeEdit>
#include <QFontMetrics>

#include <algorithm>

namespace zarno {

void fitDatePicker(QDateTimeEdit* picker)
{
    const QFontMetrics metrics(picker->font());
    const QString format = picker->displayFormat();
    const QLocale locale = picker->locale();
    const auto width = [&](const QDate& date) {
        return metrics.horizontalAdvance(locale.toString(date, format));
    };
    const int sized = std::max(width(picker->minimumDate()), width(picker->maximumDate()));
    // Every month's name with every weekday's, in a year and on days as
    // wide as any.
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 22; day <= 28; ++day)
            widest = std::max(widest, width(QDate(2000, month, day)));
    }
    if (widest > sized)
        picker->setMinimumWidth(picker->sizeHint().width() + widest - sized);
}

} // namespace zarno
