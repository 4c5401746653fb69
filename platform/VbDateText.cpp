#include "platform/VbDate.h"

// The texts dates are stored and written in.
namespace zarno::vb {

QString isoDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString isoTime(const QTime& time)
{
    if (!time.isValid())
        return {};
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

QString isoDateTime(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    return isoDate(date) + u' ' + isoTime(time);
}

QString isoDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    return isoDateTime(dateTime.date(), dateTime.time());
}

namespace {

// Reads the small fixed grammars of the date texts.
class Scanner {
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    qsizetype pos() const { return m_pos; }
    void setPos(qsizetype pos) { m_pos = pos; }

    bool take(char16_t c)
    {
        if (atEnd() || m_text[m_pos].toLower() != QChar(c))
            return false;
        ++m_pos;
        return true;
    }

    // A number of minCount to maxCount digits, or -1.
    int digits(int minCount, int maxCount)
    {
        int value = 0;
        int count = 0;
        while (count < maxCount && !atEnd() && m_text[m_pos].isDigit() &&
               m_text[m_pos].unicode() < 128) {
            value = value * 10 + (m_text[m_pos].unicode() - '0');
            ++m_pos;
            ++count;
        }
        return count >= minCount ? value : -1;
    }

    bool skipBlanks()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos] == u' ')
            ++m_pos;
        return m_pos > start;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

QDate readIsoDate(Scanner& in)
{
    const int year = in.digits(4, 4);
    if (year < 0 || !in.take(u'-'))
        return {};
    const int month = in.digits(1, 2);
    if (month < 0 || !in.take(u'-'))
        return {};
    const int day = in.digits(1, 2);
    return day < 0 ? QDate() : QDate(year, month, day);
}

QDate readMonthFirstDate(Scanner& in)
{
    const int month = in.digits(1, 2);
    if (month < 0 || !in.take(u'/'))
        return {};
    const int day = in.digits(1, 2);
    if (day < 0 || !in.take(u'/'))
        return {};
    const qsizetype start = in.pos();
    int year = in.digits(2, 4);
    const qsizetype length = in.pos() - start;
    if (year < 0 || length == 3)
        return {};
    if (length == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, month, day);
}

QTime readTime(Scanner& in)
{
    int hour = in.digits(1, 2);
    if (hour < 0 || !in.take(u':'))
        return {};
    const int minute = in.digits(2, 2);
    if (minute < 0)
        return {};
    int second = 0;
    int ms = 0;
    if (in.take(u':')) {
        second = in.digits(2, 2);
        if (second < 0)
            return {};
        if (in.take(u'.')) {
            const qsizetype start = in.pos();
            const int fraction = in.digits(1, 3);
            if (fraction < 0)
                return {};
            ms = fraction * (in.pos() - start == 1 ? 100 : in.pos() - start == 2 ? 10 : 1);
            in.digits(0, 9); // finer than a millisecond is dropped
        }
    }
    in.skipBlanks();
    const bool am = in.take(u'a');
    const bool pm = !am && in.take(u'p');
    if (am || pm) {
        in.take(u'm');
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return QTime(hour, minute, second, ms);
}

} // namespace

QDate parseIsoDate(QStringView text)
{
    if (text.size() != 10)
        return {};
    Scanner in(text);
    const QDate date = readIsoDate(in);
    return in.atEnd() ? date : QDate();
}

QTime parseIsoTime(QStringView text)
{
    if (text.size() != 8 || text[2] != u':' || text[5] != u':')
        return {};
    Scanner in(text);
    const int hour = in.digits(2, 2);
    in.take(u':');
    const int minute = in.digits(2, 2);
    in.take(u':');
    const int second = in.digits(2, 2);
    if (!in.atEnd() || hour < 0 || minute < 0 || second < 0)
        return {};
    return QTime(hour, minute, second);
}

QDateTime parseIsoDateTime(QStringView text, Qt::TimeSpec spec)
{
    const QDate date = parseIsoDate(text.left(10));
    if (!date.isValid())
        return {};
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0), spec);
    if (text.size() != 19 || (text[10] != u' ' && text[10] != u'T'))
        return {};
    const QTime time = parseIsoTime(text.mid(11));
    return time.isValid() ? QDateTime(date, time, spec) : QDateTime();
}

QDateTime DateValue::toDateTime(Qt::TimeSpec spec) const
{
    return isValid() ? QDateTime(date, time, spec) : QDateTime();
}

DateValue parseDateText(QStringView text)
{
    Scanner in(text.trimmed());
    DateValue value;
    QDate date = readIsoDate(in);
    const bool iso = date.isValid();
    if (!iso) {
        in.setPos(0);
        date = readMonthFirstDate(in);
    }
    if (!date.isValid()) {
        in.setPos(0);
    } else {
        value.date = date;
        value.hasDate = true;
        if (in.atEnd())
            return value;
        // A time follows after blanks, or after the "T" of the ISO form.
        if (!in.skipBlanks() && !(iso && in.take(u't')))
            return {};
    }
    const QTime time = readTime(in);
    if (!time.isValid() || !in.atEnd())
        return {};
    value.time = time;
    value.hasTime = true;
    if (!value.hasDate)
        value.date = zeroDate();
    return value;
}

} // namespace zarno::vb
