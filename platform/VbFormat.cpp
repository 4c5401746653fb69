#include "platform/VbFormat.h"

#include "platform/VariantKind.h"

#include "platform/VbDate.h"
#include "platform/VbNumber.h"

#include <algorithm>
#include <vector>

namespace zarno::vb {

using namespace detail;

namespace {

const char* const dayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
const char* const monthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

enum class Kind {
    Literal,
    Day,
    DayTwo,
    DayAbbr,
    DayName,
    ShortDate,
    LongDate,
    Weekday,
    Week,
    Month,
    MonthTwo,
    MonthAbbr,
    MonthName,
    Quarter,
    DayOfYear,
    YearTwo,
    YearFour,
    Hour,
    HourTwo,
    Minute,
    MinuteTwo,
    Second,
    SecondTwo,
    Marker,
    LongTime,
};

struct Token {
    Kind kind;
    QString text; // the literal text, or the marker as the pattern spells it
};

class Tokenizer {
public:
    explicit Tokenizer(const QString& pattern) : m_pattern(pattern) {}

    std::vector<Token> run()
    {
        const qsizetype n = m_pattern.size();
        while (m_pos < n) {
            const QChar c = m_pattern[m_pos];
            if (c == u'"') {
                qsizetype end = m_pattern.indexOf(u'"', m_pos + 1);
                if (end < 0)
                    end = n;
                literal(QStringView(m_pattern).mid(m_pos + 1, end - m_pos - 1));
                m_pos = end + 1;
                continue;
            }
            if (c == u'\\') {
                if (m_pos + 1 < n)
                    literal(QStringView(m_pattern).mid(m_pos + 1, 1));
                m_pos += 2;
                continue;
            }
            if (!placeholder(c.toLower().unicode())) {
                literal(QStringView(m_pattern).mid(m_pos, 1));
                ++m_pos;
            }
        }
        resolveMinutes();
        return std::move(m_tokens);
    }

private:
    // Reads the placeholder starting at the current position, if one does.
    bool placeholder(char16_t c)
    {
        switch (c) {
        case u'd':
            return take(std::min<qsizetype>(runOf(c), 6),
                        {Kind::Day, Kind::DayTwo, Kind::DayAbbr, Kind::DayName, Kind::ShortDate,
                         Kind::LongDate});
        case u'w':
            return take(std::min<qsizetype>(runOf(c), 2), {Kind::Weekday, Kind::Week});
        case u'm':
            return take(std::min<qsizetype>(runOf(c), 4),
                        {Kind::Month, Kind::MonthTwo, Kind::MonthAbbr, Kind::MonthName});
        case u'q':
            return take(1, {Kind::Quarter});
        case u'y': {
            // "yyy" is no placeholder of its own: it reads as "yy" and "y".
            const qsizetype run = runOf(c);
            if (run >= 4)
                return push(Kind::YearFour, 4);
            return run >= 2 ? push(Kind::YearTwo, 2) : push(Kind::DayOfYear, 1);
        }
        case u'h':
            return take(std::min<qsizetype>(runOf(c), 2), {Kind::Hour, Kind::HourTwo});
        case u'n':
            return take(std::min<qsizetype>(runOf(c), 2), {Kind::Minute, Kind::MinuteTwo});
        case u's':
            return take(std::min<qsizetype>(runOf(c), 2), {Kind::Second, Kind::SecondTwo});
        case u't':
            return runOf(c) >= 5 && push(Kind::LongTime, 5);
        case u'a':
            return marker();
        default:
            return false;
        }
    }

    bool marker()
    {
        for (const QStringView form : {QStringView(u"am/pm"), QStringView(u"a/p")}) {
            const QStringView here = QStringView(m_pattern).mid(m_pos, form.size());
            if (here.compare(form, Qt::CaseInsensitive) == 0) {
                // The case of the "A" is the case of the marker: "Am/Pm" gives "AM".
                const bool upper = here.front() == u'A';
                m_tokens.push_back(
                    {Kind::Marker, upper ? form.toString().toUpper() : form.toString()});
                m_pos += form.size();
                return true;
            }
        }
        if (QStringView(m_pattern).mid(m_pos, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
            m_tokens.push_back({Kind::Marker, QStringLiteral("AM/PM")});
            m_pos += 4;
            return true;
        }
        return false;
    }

    qsizetype runOf(char16_t c) const
    {
        qsizetype end = m_pos;
        while (end < m_pattern.size() && m_pattern[end].toLower() == QChar(c))
            ++end;
        return end - m_pos;
    }

    // kinds[length - 1] is the placeholder of that many letters.
    bool take(qsizetype length, std::initializer_list<Kind> kinds)
    {
        return push(*(kinds.begin() + (length - 1)), length);
    }

    bool push(Kind kind, qsizetype length)
    {
        m_tokens.push_back({kind, {}});
        m_pos += length;
        return true;
    }

    void literal(QStringView text)
    {
        if (!m_tokens.empty() && m_tokens.back().kind == Kind::Literal)
            m_tokens.back().text += text;
        else
            m_tokens.push_back({Kind::Literal, text.toString()});
    }

    // "m" and "mm" stand for minutes right after an hour or right before seconds.
    void resolveMinutes()
    {
        const auto neighbour = [this](std::size_t i, int direction) -> const Token* {
            for (auto j = qsizetype(i) + direction; j >= 0 && j < qsizetype(m_tokens.size());
                 j += direction) {
                if (m_tokens[j].kind != Kind::Literal)
                    return &m_tokens[j];
            }
            return nullptr;
        };
        for (std::size_t i = 0; i < m_tokens.size(); ++i) {
            Token& token = m_tokens[i];
            if (token.kind != Kind::Month && token.kind != Kind::MonthTwo)
                continue;
            const Token* before = neighbour(i, -1);
            const Token* after = neighbour(i, 1);
            const bool minutes =
                (before && (before->kind == Kind::Hour || before->kind == Kind::HourTwo)) ||
                (after && (after->kind == Kind::Second || after->kind == Kind::SecondTwo));
            if (minutes)
                token.kind = token.kind == Kind::Month ? Kind::Minute : Kind::MinuteTwo;
        }
    }

    const QString& m_pattern;
    qsizetype m_pos = 0;
    std::vector<Token> m_tokens;
};

QString two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString render(const std::vector<Token>& tokens, const QDate& date, const QTime& time);

QString renderPattern(const QString& pattern, const QDate& date, const QTime& time)
{
    return render(Tokenizer(pattern).run(), date, time);
}

QString render(const std::vector<Token>& tokens, const QDate& date, const QTime& time)
{
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(),
                                        [](const Token& t) { return t.kind == Kind::Marker; });
    const int hour = twelveHour ? (time.hour() + 11) % 12 + 1 : time.hour();
    const int weekday = date.dayOfWeek() % 7; // 0 = Sunday
    QString out;
    for (const Token& token : tokens) {
        switch (token.kind) {
        case Kind::Literal:
            out += token.text;
            break;
        case Kind::Day:
            out += QString::number(date.day());
            break;
        case Kind::DayTwo:
            out += two(date.day());
            break;
        case Kind::DayAbbr:
            out += QLatin1String(dayNames[weekday], 3);
            break;
        case Kind::DayName:
            out += QLatin1String(dayNames[weekday]);
            break;
        case Kind::ShortDate:
            out += renderPattern(QStringLiteral("m/d/yyyy"), date, time);
            break;
        case Kind::LongDate:
            out += renderPattern(QStringLiteral("dddd, mmmm d, yyyy"), date, time);
            break;
        case Kind::Weekday:
            out += QString::number(weekday + 1);
            break;
        case Kind::Week:
            out += QString::number(weekOfYear(date));
            break;
        case Kind::Month:
            out += QString::number(date.month());
            break;
        case Kind::MonthTwo:
            out += two(date.month());
            break;
        case Kind::MonthAbbr:
            out += QLatin1String(monthNames[date.month() - 1], 3);
            break;
        case Kind::MonthName:
            out += QLatin1String(monthNames[date.month() - 1]);
            break;
        case Kind::Quarter:
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case Kind::DayOfYear:
            out += QString::number(date.dayOfYear());
            break;
        case Kind::YearTwo:
            out += two(date.year() % 100);
            break;
        case Kind::YearFour:
            out += QString::number(date.year());
            break;
        case Kind::Hour:
            out += QString::number(hour);
            break;
        case Kind::HourTwo:
            out += two(hour);
            break;
        case Kind::Minute:
            out += QString::number(time.minute());
            break;
        case Kind::MinuteTwo:
            out += two(time.minute());
            break;
        case Kind::Second:
            out += QString::number(time.second());
            break;
        case Kind::SecondTwo:
            out += two(time.second());
            break;
        case Kind::Marker: {
            // "AM/PM" and "A/P" alike: the part before the slash or after it.
            const qsizetype slash = token.text.indexOf(u'/');
            out += time.hour() < 12 ? token.text.left(slash) : token.text.mid(slash + 1);
            break;
        }
        case Kind::LongTime:
            out += renderPattern(QStringLiteral("h:nn:ss AM/PM"), date, time);
            break;
        }
    }
    return out;
}

QString generalDate(const QDate& date, const QTime& time)
{
    const bool showDate = date != zeroDate();
    const bool showTime = time != QTime(0, 0) || !showDate;
    QString out;
    if (showDate)
        out = renderPattern(QStringLiteral("m/d/yyyy"), date, time);
    if (showDate && showTime)
        out += u' ';
    if (showTime)
        out += renderPattern(QStringLiteral("h:nn:ss AM/PM"), date, time);
    return out;
}

QString formatMoment(const QDate& date, const QTime& time, const QString& pattern)
{
    if (pattern.isEmpty())
        return generalDate(date, time);
    if (isNumberPattern(pattern))
        return format(toSerial(date, time), pattern);
    return renderPattern(pattern, date, time);
}

QString formatSerial(double serial, const QString& pattern)
{
    const QDateTime moment = fromSerial(serial, Qt::UTC);
    if (!moment.isValid())
        return plainNumber(serial);
    return renderPattern(pattern, moment.date(), moment.time());
}

} // namespace

QString format(const QDateTime& dateTime, const QString& pattern)
{
    if (!dateTime.isValid())
        return {};
    return formatMoment(dateTime.date(), dateTime.time(), pattern);
}

QString format(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    return formatMoment(date, QTime(0, 0), pattern);
}

QString format(const QTime& time, const QString& pattern)
{
    if (!time.isValid())
        return {};
    return formatMoment(zeroDate(), time, pattern);
}

QString format(double number, const QString& pattern)
{
    if (pattern.isEmpty())
        return plainNumber(number);
    if (!isNumberPattern(pattern))
        return formatSerial(number, pattern);
    return formatDecimal(Decimal::of(number), pattern);
}

QString format(qint64 number, const QString& pattern)
{
    if (pattern.isEmpty())
        return QString::number(number);
    if (!isNumberPattern(pattern))
        return formatSerial(double(number), pattern);
    return formatDecimal(Decimal::of(number), pattern);
}

QString format(int number, const QString& pattern)
{
    return format(qint64(number), pattern);
}

QString format(const QVariant& value, const QString& pattern)
{
    if (value.isNull())
        return {};
    if (isWholeNumber(value))
        return format(value.toLongLong(), pattern);
    if (isRealNumber(value))
        return format(value.toDouble(), pattern);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return format(value.toDateTime(), pattern);
    case QMetaType::QDate:
        return format(value.toDate(), pattern);
    case QMetaType::QTime:
        return format(value.toTime(), pattern);
    default:
        break;
    }
    const QString text = value.toString();
    if (const auto number = parseNumberText(text)) {
        if (const auto whole = std::get_if<qint64>(&*number))
            return format(*whole, pattern);
        return format(std::get<double>(*number), pattern);
    }
    const DateValue moment = parseDateText(text);
    if (moment.isValid())
        return formatMoment(moment.date, moment.time, pattern);
    return text;
}

} // namespace zarno::vb
