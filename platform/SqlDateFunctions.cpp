#include "platform/SqlDateFunctions.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/VbDate.h"
#include "platform/VbFormat.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace zarno::db {

namespace {

bool anyNull(const QVariantList& args)
{
    for (const QVariant& arg : args) {
        if (arg.isNull())
            return true;
    }
    return false;
}

bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

vb::Interval intervalOf(const QVariant& code)
{
    if (const auto interval = vb::intervalFromCode(code.toString()))
        return *interval;
    throw std::invalid_argument(
        QStringLiteral("Invalid interval \"%1\".").arg(code.toString()).toStdString());
}

// Step counts are whole numbers; a fraction is rounded to the nearest one.
std::optional<qint64> stepsOf(const QVariant& number)
{
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15)
        return std::nullopt;
    return vb::wholeSteps(value);
}

// Dates are taken as plain local fields, out of reach of any time zone rule.
QDateTime momentOf(const vb::DateValue& value)
{
    return value.toDateTime(Qt::UTC);
}

QVariant dateAdd(const QVariantList& args)
{
    if (anyNull(args))
        return {};
    const vb::Interval interval = intervalOf(args[0]);
    const auto steps = stepsOf(args[1]);
    const vb::DateValue start = vb::parseDateText(args[2].toString());
    if (!steps || !start.isValid())
        return {};
    const QDateTime result = vb::dateAdd(interval, *steps, momentOf(start));
    if (!result.isValid())
        return {};
    const bool withinDay = interval == vb::Interval::Hour || interval == vb::Interval::Minute ||
                           interval == vb::Interval::Second;
    if (start.hasDate && !start.hasTime && !withinDay)
        return vb::isoDate(result.date());
    if (!start.hasDate && result.date() == vb::zeroDate())
        return vb::isoTime(result.time());
    return vb::isoDateTime(result.date(), result.time());
}

QVariant dateDiff(const QVariantList& args)
{
    if (anyNull(args))
        return {};
    const vb::Interval interval = intervalOf(args[0]);
    const vb::DateValue a = vb::parseDateText(args[1].toString());
    const vb::DateValue b = vb::parseDateText(args[2].toString());
    if (!a.isValid() || !b.isValid())
        return {};
    return vb::dateDiff(interval, momentOf(a), momentOf(b));
}

QVariant format(const QVariantList& args)
{
    if (anyNull(args))
        return {};
    const QVariant value = isNumber(args[0]) ? args[0] : QVariant(args[0].toString());
    return vb::format(value, args[1].toString());
}

QVariant val(const QVariantList& args)
{
    if (anyNull(args))
        return {};
    if (isNumber(args[0]))
        return args[0].toDouble();
    return vb::val(args[0].toString());
}

QVariant str(const QVariantList& args)
{
    if (anyNull(args))
        return {};
    if (args[0].typeId() == QMetaType::LongLong)
        return vb::str(args[0].toLongLong());
    if (args[0].typeId() == QMetaType::Double)
        return vb::str(args[0].toDouble());
    return vb::str(vb::val(args[0].toString()));
}

} // namespace

void registerDateFunctions(Database& db)
{
    db.registerFunction(
        QStringLiteral("now"), 0,
        [](const QVariantList&) -> QVariant { return vb::isoDateTime(Clock::instance().now()); },
        false);
    db.registerFunction(
        QStringLiteral("today"), 0,
        [](const QVariantList&) -> QVariant { return vb::isoDate(Clock::instance().today()); },
        false);
    db.registerFunction(QStringLiteral("vb_dateadd"), 3, dateAdd);
    db.registerFunction(QStringLiteral("vb_datediff"), 3, dateDiff);
    db.registerFunction(QStringLiteral("vb_format"), 2, format);
    db.registerFunction(QStringLiteral("vb_val"), 1, val);
    db.registerFunction(QStringLiteral("vb_str"), 1, str);
}

} // namespace zarno::db
