#include "planner/EventSeries.h"

#include <QtTest>

using namespace zarno::planner;

namespace {

QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

QStringList texts(const std::vector<QDate>& dates)
{
    QStringList out;
    for (const QDate& date : dates)
        out.append(date.toString(Qt::ISODate));
    return out;
}

// Runs one save: a new series when storedLast is null, else a change of the
// saved one. Gives the added dates, or "trim after <date>", or "overflow".
QStringList outcome(const QString& interval, const QDate& first, const QDate& last,
                    const QDate& storedLast)
{
    try {
        const SeriesChange change = storedLast.isValid() ? changeSeries(interval, storedLast, last)
                                                         : newSeries(interval, first, last);
        if (change.trimAfter) {
            if (!change.added.empty())
                return {QStringLiteral("trim and add at once")};
            return {QStringLiteral("trim after ") + change.trimAfter->toString(Qt::ISODate)};
        }
        return texts(change.added);
    } catch (const SeriesOverflow&) {
        return {QStringLiteral("overflow")};
    }
}

} // namespace

class tst_EventSeries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expansion_data();
    void expansion();
    void spanLimit_data();
    void spanLimit();
};

void tst_EventSeries::expansion_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("storedLast"); // null = a new event
    QTest::addColumn<QStringList>("expected");

    const QDate none;
    // New events: k = 0 .. boundaries(first, last) from the first date.
    QTest::newRow("day, 1 to 5 March")
        << "d" << d("2004-03-01") << d("2004-03-05") << none
        << QStringList{"2004-03-01", "2004-03-02", "2004-03-03", "2004-03-04", "2004-03-05"};
    QTest::newRow("day, one date")
        << "d" << d("2004-03-01") << d("2004-03-01") << none << QStringList{"2004-03-01"};
    QTest::newRow("day, last before first")
        << "d" << d("2004-03-05") << d("2004-03-01") << none << QStringList{};
    QTest::newRow("day, over the leap day")
        << "d" << d("2004-02-28") << d("2004-03-01") << none
        << QStringList{"2004-02-28", "2004-02-29", "2004-03-01"};
    QTest::newRow("week, Wed to Tue crosses one Sunday")
        << "ww" << d("2004-01-07") << d("2004-01-13") << none
        << QStringList{"2004-01-07", "2004-01-14"};
    QTest::newRow("week, Sun to Sat crosses none")
        << "ww" << d("2004-01-04") << d("2004-01-10") << none << QStringList{"2004-01-04"};
    QTest::newRow("week, Sat to Sun crosses one")
        << "ww" << d("2004-01-10") << d("2004-01-11") << none
        << QStringList{"2004-01-10", "2004-01-17"};
    QTest::newRow("month, from the 31st clamps and comes back")
        << "m" << d("2004-01-31") << d("2004-03-01") << none
        << QStringList{"2004-01-31", "2004-02-29", "2004-03-31"};
    QTest::newRow("month, days ignored in the count")
        << "m" << d("2004-01-31") << d("2004-02-01") << none
        << QStringList{"2004-01-31", "2004-02-29"};
    QTest::newRow("month, across the year end")
        << "m" << d("2004-11-30") << d("2005-02-01") << none
        << QStringList{"2004-11-30", "2004-12-30", "2005-01-30", "2005-02-28"};
    QTest::newRow("year, from a leap day")
        << "yyyy" << d("2004-02-29") << d("2008-01-01") << none
        << QStringList{"2004-02-29", "2005-02-28", "2006-02-28", "2007-02-28", "2008-02-29"};

    // Saved events: k = 1 .. boundaries(stored last, last) from the stored
    // last date, or a trim when that count is negative.
    QTest::newRow("saved month, steps from the stored last date")
        << "m" << none << d("2004-04-30") << d("2004-02-29")
        << QStringList{"2004-03-29", "2004-04-29"};
    QTest::newRow("saved month, shortened within the month")
        << "m" << none << d("2004-03-15") << d("2004-03-31") << QStringList{};
    QTest::newRow("saved month, shortened past a boundary")
        << "m" << none << d("2004-02-29") << d("2004-03-31")
        << QStringList{"trim after 2004-02-29"};
    QTest::newRow("saved single date, made weekly")
        << "ww" << none << d("2004-01-28") << d("2004-01-07")
        << QStringList{"2004-01-14", "2004-01-21", "2004-01-28"};
    QTest::newRow("saved, last date unchanged")
        << "d" << none << d("2004-03-05") << d("2004-03-05") << QStringList{};
    QTest::newRow("saved day, trimmed") << "d" << none << d("2004-03-02") << d("2004-03-05")
                                        << QStringList{"trim after 2004-03-02"};
    QTest::newRow("saved week, back within the week keeps all")
        << "ww" << none << d("2004-01-11") << d("2004-01-14") << QStringList{};
    QTest::newRow("saved year, extended over a leap day")
        << "yyyy" << none << d("2009-06-01") << d("2007-02-28")
        << QStringList{"2008-02-28", "2009-02-28"};
}

void tst_EventSeries::expansion()
{
    QFETCH(QString, interval);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, storedLast);
    QFETCH(QStringList, expected);
    QCOMPARE(outcome(interval, first, last, storedLast), expected);
}

void tst_EventSeries::spanLimit_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("storedLast");
    QTest::addColumn<int>("count"); // -1 = refused
    QTest::addColumn<QDate>("lastAdded");

    const QDate start = d("1950-01-01");
    const QDate none;
    QTest::newRow("new, 32767 days is the most")
        << "d" << start << start.addDays(32767) << none << 32768 << start.addDays(32767);
    QTest::newRow("new, 32768 days is refused")
        << "d" << start << start.addDays(32768) << none << -1 << none;
    QTest::newRow("new, weeks beyond the count")
        << "ww" << d("1400-01-01") << d("2100-01-01") << none << -1 << none;
    QTest::newRow("saved, extended by 32767 days")
        << "d" << none << start.addDays(32767) << start << 32767 << start.addDays(32767);
    QTest::newRow("saved, extended by 32768 days")
        << "d" << none << start.addDays(32768) << start << -1 << none;
    QTest::newRow("saved, trimmed by 32768 days")
        << "d" << none << start << start.addDays(32768) << 0 << none;
    QTest::newRow("saved, trimmed by 32769 days")
        << "d" << none << start << start.addDays(32769) << -1 << none;
    QTest::newRow("year past the calendar's end")
        << "yyyy" << d("9998-06-01") << d("9999-12-31") << none << 2 << d("9999-06-01");
    QTest::newRow("new, a week step past the calendar's end")
        << "ww" << d("9999-12-25") << d("9999-12-26") << none << -1 << none;
    QTest::newRow("saved, a week step past the calendar's end")
        << "ww" << none << d("9999-12-31") << d("9999-12-25") << -1 << none;
}

void tst_EventSeries::spanLimit()
{
    QFETCH(QString, interval);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, storedLast);
    QFETCH(int, count);
    QFETCH(QDate, lastAdded);
    try {
        const SeriesChange change = storedLast.isValid() ? changeSeries(interval, storedLast, last)
                                                         : newSeries(interval, first, last);
        QVERIFY2(count >= 0, "the span should have been refused");
        QCOMPARE(int(change.added.size()), count);
        if (count > 0)
            QCOMPARE(change.added.back(), lastAdded);
    } catch (const SeriesOverflow&) {
        QCOMPARE(count, -1);
    }
}

QTEST_APPLESS_MAIN(tst_EventSeries)
#include "tst_EventSeries.moc"
