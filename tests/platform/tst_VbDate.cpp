#include "platform/Database.h"
#include "platform/VbDate.h"

#include "VbTestValues.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace zarno;

using namespace zarno::testing;

class tst_VbDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void intervalCodes();
    void dateAdd_data();
    void dateAdd();
    void dateAddOverloads();
    void dateDiff_data();
    void dateDiff();
    void seriesExpansion_data();
    void seriesExpansion();
    void weekOfYear_data();
    void weekOfYear();
    void serial_data();
    void serial();

    void parseDateText_data();
    void parseDateText();
    void isoTexts();

    void sqlFunctions_data();
    void sqlFunctions();
    void sqlFunctionsFailAndIndex();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

void tst_VbDate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    db::OpenOptions options;
    options.create = true;
    options.cacheKiB = 2048;
    m_db = db::Database::open(m_dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"), options);
}

void tst_VbDate::intervalCodes()
{
    for (const char* code : {"s", "n", "h", "d", "y", "w", "ww", "m", "q", "yyyy"}) {
        const auto interval = vb::intervalFromCode(QString::fromLatin1(code));
        QVERIFY2(interval, code);
        QCOMPARE(vb::intervalCode(*interval), QLatin1String(code));
    }
    QCOMPARE(vb::intervalFromCode(u"YYYY"), vb::Interval::Year);
    QCOMPARE(vb::intervalFromCode(u"Ww"), vb::Interval::Week);
    QVERIFY(!vb::intervalFromCode(u"x"));
    QVERIFY(!vb::intervalFromCode(u"yy"));
    QVERIFY(!vb::intervalFromCode(u""));
}

void tst_VbDate::dateAdd_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("expected"); // invalid: out of the calendar's range

    const auto row = [](const char* name, const char* interval, qint64 number, QDateTime start,
                        QDateTime expected) {
        QTest::newRow(name) << QString::fromLatin1(interval) << number << start << expected;
    };
    row("month clamps to 29 Feb in a leap year", "m", 1, at(2004, 1, 31), at(2004, 2, 29));
    row("month clamps to 28 Feb otherwise", "m", 1, at(2005, 1, 31), at(2005, 2, 28));
    row("1900 is no leap year", "m", 1, at(1900, 1, 31), at(1900, 2, 28));
    row("2000 is a leap year", "m", 1, at(2000, 1, 31), at(2000, 2, 29));
    row("two months from 31 Jan keep the 31st", "m", 2, at(2004, 1, 31), at(2004, 3, 31));
    row("steps from 29 Feb stay on the 29th", "m", 2, at(2004, 2, 29), at(2004, 4, 29));
    row("month back clamps too", "m", -1, at(2004, 3, 31), at(2004, 2, 29));
    row("month back over the year", "m", -1, at(2004, 1, 15), at(2003, 12, 15));
    row("month keeps the time", "m", 1, at(2004, 1, 31, 23, 59, 30), at(2004, 2, 29, 23, 59, 30));
    row("quarter clamps", "q", 1, at(2004, 11, 30), at(2005, 2, 28));
    row("quarter back", "q", -2, at(2004, 8, 31), at(2004, 2, 29));
    row("29 Feb plus a year", "yyyy", 1, at(2004, 2, 29), at(2005, 2, 28));
    row("29 Feb plus four years", "yyyy", 4, at(2004, 2, 29), at(2008, 2, 29));
    row("29 Feb back to 1900", "yyyy", -104, at(2004, 2, 29), at(1900, 2, 28));
    row("week", "ww", 1, at(2004, 1, 7), at(2004, 1, 14));
    row("week back over the year", "ww", -1, at(2004, 1, 2), at(2003, 12, 26));
    row("day over a leap day", "d", 1, at(2004, 2, 28), at(2004, 2, 29));
    row("day back", "d", -1, at(2004, 3, 1), at(2004, 2, 29));
    row("\"w\" steps days", "w", 3, at(2004, 1, 31), at(2004, 2, 3));
    row("\"y\" steps days", "y", 1, at(2004, 12, 31), at(2005, 1, 1));
    row("hour over midnight", "h", 1, at(2004, 1, 31, 23, 30), at(2004, 2, 1, 0, 30));
    row("minutes back over midnight", "n", -5, at(2004, 3, 1, 0, 2), at(2004, 2, 29, 23, 57));
    row("reminder lead of a week", "ww", -1, at(2004, 1, 31, 8), at(2004, 1, 24, 8));
    row("seconds", "s", 90, at(2004, 1, 31, 23, 59), at(2004, 2, 1, 0, 0, 30));
    row("zero", "m", 0, at(2004, 1, 31), at(2004, 1, 31));
    row("past the year 9999", "d", 1, at(9999, 12, 31), QDateTime());
    row("before the year 100", "m", -1, at(100, 1, 31), QDateTime());
    row("a step beyond any calendar", "yyyy", 9'000'000'000'000'000'000LL, at(2004, 1, 1),
        QDateTime());
    row("seconds beyond any calendar", "s", -9'000'000'000'000'000'000LL, at(2004, 1, 1),
        QDateTime());
}

void tst_VbDate::dateAdd()
{
    QFETCH(QString, interval);
    QFETCH(qint64, number);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, expected);
    QCOMPARE(vb::dateAdd(interval, number, start), expected);
}

void tst_VbDate::dateAddOverloads()
{
    QCOMPARE(vb::dateAdd(u"M", 1, QDate(2004, 1, 31)), QDate(2004, 2, 29));
    // A date alone steps from its midnight.
    QCOMPARE(vb::dateAdd(vb::Interval::Hour, 25, QDate(2004, 2, 28)), QDate(2004, 2, 29));
    QCOMPARE(vb::dateAdd(vb::Interval::Minute, -1, QDate(2004, 3, 1)), QDate(2004, 2, 29));

    const QDateTime local(QDate(2004, 1, 31), QTime(8, 0), Qt::LocalTime);
    const QDateTime stepped = vb::dateAdd(vb::Interval::Month, 1, local);
    QCOMPARE(stepped.timeSpec(), Qt::LocalTime);
    QCOMPARE(stepped, QDateTime(QDate(2004, 2, 29), QTime(8, 0), Qt::LocalTime));

    QVERIFY(!vb::dateAdd(vb::Interval::Day, 1, QDateTime()).isValid());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, vb::dateAdd(u"x", 1, at(2004, 1, 31)));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             vb::dateDiff(u"mm", QDate(2004, 1, 1), QDate(2004, 2, 1)));
}

void tst_VbDate::dateDiff_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDateTime>("a");
    QTest::addColumn<QDateTime>("b");
    QTest::addColumn<qint64>("expected");

    const auto row = [](const char* name, const char* interval, QDateTime a, QDateTime b,
                        qint64 expected) {
        QTest::newRow(name) << QString::fromLatin1(interval) << a << b << expected;
    };
    // 3 January 2004 is a Saturday.
    row("ww Saturday to Sunday", "ww", at(2004, 1, 3), at(2004, 1, 4), 1);
    row("ww Sunday to Saturday", "ww", at(2004, 1, 4), at(2004, 1, 10), 0);
    row("ww Sunday to Sunday", "ww", at(2004, 1, 4), at(2004, 1, 11), 1);
    row("ww Wednesday to Tuesday", "ww", at(2004, 1, 7), at(2004, 1, 13), 1);
    row("ww same day", "ww", at(2004, 1, 7, 1), at(2004, 1, 7, 23), 0);
    row("ww over the year", "ww", at(2003, 12, 27), at(2004, 1, 10), 2);
    row("w six days", "w", at(2004, 1, 7), at(2004, 1, 13), 0);
    row("w seven days", "w", at(2004, 1, 7), at(2004, 1, 14), 1);
    row("w thirteen days", "w", at(2004, 1, 7), at(2004, 1, 20), 1);
    row("m days ignored", "m", at(2004, 1, 31), at(2004, 3, 1), 2);
    row("m within a month", "m", at(2004, 3, 31), at(2004, 3, 15), 0);
    row("m one boundary back", "m", at(2004, 3, 31), at(2004, 2, 29), -1);
    row("m over the year", "m", at(2003, 12, 31), at(2004, 1, 1), 1);
    row("q", "q", at(2004, 3, 31), at(2004, 4, 1), 1);
    row("yyyy one day apart", "yyyy", at(2004, 12, 31), at(2005, 1, 1), 1);
    row("yyyy within a year", "yyyy", at(2004, 1, 1), at(2004, 12, 31), 0);
    row("d midnights, not hours", "d", at(2004, 1, 31, 23, 59), at(2004, 2, 1, 0, 1), 1);
    row("d same day", "d", at(2004, 1, 31, 0, 0), at(2004, 1, 31, 23, 59), 0);
    row("d leap 2004", "d", at(2004, 2, 28), at(2004, 3, 1), 2);
    row("d no leap 1900", "d", at(1900, 2, 28), at(1900, 3, 1), 1);
    row("d leap 2000", "d", at(2000, 2, 28), at(2000, 3, 1), 2);
    row("d five days", "d", at(2004, 3, 1), at(2004, 3, 5), 4);
    row("y counts days", "y", at(2004, 12, 31), at(2005, 1, 1), 1);
    row("h boundary", "h", at(2004, 1, 31, 10, 59, 59), at(2004, 1, 31, 11, 0, 0), 1);
    row("h inside the hour", "h", at(2004, 1, 31, 10, 0), at(2004, 1, 31, 10, 59, 59), 0);
    row("h over midnight", "h", at(2004, 1, 31, 23, 30), at(2004, 2, 1, 0, 10), 1);
    row("n boundary", "n", at(2004, 1, 31, 10, 0, 59), at(2004, 1, 31, 10, 1, 0), 1);
    row("n over midnight", "n", at(2004, 1, 31, 23, 59), at(2004, 2, 1, 0, 1), 2);
    row("s", "s", at(2004, 1, 31, 23, 59, 59), at(2004, 2, 1), 1);
}

void tst_VbDate::dateDiff()
{
    QFETCH(QString, interval);
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(qint64, expected);
    QCOMPARE(vb::dateDiff(interval, a, b), expected);
    // Going back counts the same boundaries with the sign turned.
    QCOMPARE(vb::dateDiff(interval, b, a), -expected);
    if (a.time() == QTime(0, 0) && b.time() == QTime(0, 0))
        QCOMPARE(vb::dateDiff(interval, a.date(), b.date()), expected);
}

// The series of an event: n = boundaries from the base to the last date, then
// one step per k from the first step to n.
void tst_VbDate::seriesExpansion_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDate>("base");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("firstStep");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QStringList>("dates");

    QTest::newRow("daily 1 to 5 March")
        << "d" << QDate(2004, 3, 1) << QDate(2004, 3, 5) << 0 << qint64(4)
        << QStringList{"2004-03-01", "2004-03-02", "2004-03-03", "2004-03-04", "2004-03-05"};
    QTest::newRow("weekly Wednesday to Tuesday passes the last date")
        << "ww" << QDate(2004, 1, 7) << QDate(2004, 1, 13) << 0 << qint64(1)
        << QStringList{"2004-01-07", "2004-01-14"};
    QTest::newRow("monthly from 31 January")
        << "m" << QDate(2004, 1, 31) << QDate(2004, 3, 1) << 0 << qint64(2)
        << QStringList{"2004-01-31", "2004-02-29", "2004-03-31"};
    QTest::newRow("extended from the stored 29 February")
        << "m" << QDate(2004, 2, 29) << QDate(2004, 4, 30) << 1 << qint64(2)
        << QStringList{"2004-03-29", "2004-04-29"};
    QTest::newRow("one date made weekly three weeks on")
        << "ww" << QDate(2004, 1, 7) << QDate(2004, 1, 28) << 1 << qint64(3)
        << QStringList{"2004-01-14", "2004-01-21", "2004-01-28"};
    QTest::newRow("shortened within the month")
        << "m" << QDate(2004, 3, 31) << QDate(2004, 3, 15) << 1 << qint64(0) << QStringList{};
    QTest::newRow("shortened over a month boundary trims")
        << "m" << QDate(2004, 3, 31) << QDate(2004, 2, 29) << 1 << qint64(-1) << QStringList{};
    QTest::newRow("yearly from a leap day")
        << "yyyy" << QDate(2004, 2, 29) << QDate(2008, 3, 1) << 0 << qint64(4)
        << QStringList{"2004-02-29", "2005-02-28", "2006-02-28", "2007-02-28", "2008-02-29"};
}

void tst_VbDate::seriesExpansion()
{
    QFETCH(QString, interval);
    QFETCH(QDate, base);
    QFETCH(QDate, last);
    QFETCH(int, firstStep);
    QFETCH(qint64, count);
    QFETCH(QStringList, dates);

    const qint64 n = vb::dateDiff(interval, base, last);
    QCOMPARE(n, count);
    QStringList written;
    for (qint64 k = firstStep; k <= n; ++k)
        written << vb::isoDate(vb::dateAdd(interval, k, base));
    QCOMPARE(written, dates);
}

void tst_VbDate::weekOfYear_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");

    QTest::newRow("1 January, a Thursday") << QDate(2004, 1, 1) << 1;
    QTest::newRow("first Saturday") << QDate(2004, 1, 3) << 1;
    QTest::newRow("first Sunday starts week 2") << QDate(2004, 1, 4) << 2;
    QTest::newRow("31 December 2004") << QDate(2004, 12, 31) << 53;
    QTest::newRow("1 January, a Saturday") << QDate(2005, 1, 1) << 1;
    QTest::newRow("2 January, a Sunday") << QDate(2005, 1, 2) << 2;
    QTest::newRow("1 January, a Sunday") << QDate(2006, 1, 1) << 1;
    QTest::newRow("the Saturday after it") << QDate(2006, 1, 7) << 1;
    QTest::newRow("leap year from a Saturday reaches 54") << QDate(2000, 12, 31) << 54;
}

void tst_VbDate::weekOfYear()
{
    QFETCH(QDate, date);
    QFETCH(int, week);
    QCOMPARE(vb::weekOfYear(date), week);
}

void tst_VbDate::serial_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("serial");

    QTest::newRow("day 0") << at(1899, 12, 30) << 0.0;
    QTest::newRow("1 January 2000") << at(2000, 1, 1) << 36526.0;
    QTest::newRow("noon") << at(2004, 1, 31, 12) << 38017.5;
    QTest::newRow("1900 has no 29 February") << at(1900, 3, 1) << 61.0;
    QTest::newRow("before day 0 the time stays positive") << at(1899, 12, 29, 6) << -1.25;
}

void tst_VbDate::serial()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, serial);
    QCOMPARE(vb::toSerial(moment), serial);
    QCOMPARE(vb::fromSerial(serial, Qt::UTC), moment);
}

void tst_VbDate::parseDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: not a date text
    QTest::addColumn<bool>("hasDate");
    QTest::addColumn<bool>("hasTime");

    const auto row = [](const char* name, const char* text, QDateTime moment, bool hasDate,
                        bool hasTime) {
        QTest::newRow(name) << QString::fromLatin1(text) << moment << hasDate << hasTime;
    };
    row("stored date", "2004-02-03", at(2004, 2, 3), true, false);
    row("stored date and time", "2004-02-03 23:59:00", at(2004, 2, 3, 23, 59), true, true);
    row("ISO with T", "2004-02-03T08:05:09", at(2004, 2, 3, 8, 5, 9), true, true);
    row("stored time on the zero date", "08:05:00", at(1899, 12, 30, 8, 5), false, true);
    row("month first", "02/03/2004", at(2004, 2, 3), true, false);
    row("month first, short", "2/3/04", at(2004, 2, 3), true, false);
    row("tray literal", "12/8/26 02:30 AM", at(2026, 12, 8, 2, 30), true, true);
    row("two-digit year 30 is 1930", "1/1/30 12:00 AM", at(1930, 1, 1), true, true);
    row("12 PM is noon", "1/31/2004 12:00 PM", at(2004, 1, 31, 12), true, true);
    row("marker without blank", "01/31/04 02:05P", at(2004, 1, 31, 14, 5), true, true);
    row("marker case", "11:55pm", at(1899, 12, 30, 23, 55), false, true);
    row("blanks around", "  2004-02-03  ", at(2004, 2, 3), true, false);
    row("fraction of a second", "2004-02-03 08:05:09.5", at(2004, 2, 3, 8, 5, 9).addMSecs(500),
        true, true);
    row("30 February", "2004-02-30", QDateTime(), false, false);
    row("29 February 1900", "02/29/1900", QDateTime(), false, false);
    row("day first is not read", "13/01/2004", QDateTime(), false, false);
    row("three-digit year", "1/1/200", QDateTime(), false, false);
    row("minute 61", "10:61", QDateTime(), false, false);
    row("13 PM", "12/8/26 13:00 PM", QDateTime(), false, false);
    row("trailing text", "2004-02-03 x", QDateTime(), false, false);
    row("T after a month-first date", "02/03/2004T08:00:00", QDateTime(), false, false);
    row("empty", "", QDateTime(), false, false);
}

void tst_VbDate::parseDateText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    QFETCH(bool, hasDate);
    QFETCH(bool, hasTime);
    const vb::DateValue value = vb::parseDateText(text);
    QCOMPARE(value.isValid(), moment.isValid());
    QCOMPARE(value.hasDate, hasDate);
    QCOMPARE(value.hasTime, hasTime);
    QCOMPARE(value.toDateTime(Qt::UTC), moment);
}

void tst_VbDate::isoTexts()
{
    QCOMPARE(vb::isoDate(QDate(2004, 2, 3)), u"2004-02-03");
    QCOMPARE(vb::isoDate(QDate(100, 1, 1)), u"0100-01-01");
    QCOMPARE(vb::isoTime(QTime(8, 5, 9, 999)), u"08:05:09");
    QCOMPARE(vb::isoDateTime(QDateTime(QDate(2004, 2, 29), QTime(23, 59))), u"2004-02-29 23:59:00");
    QVERIFY(vb::isoDate(QDate()).isEmpty());
    QVERIFY(vb::isoDateTime(QDateTime()).isEmpty());

    // The stored forms are read strictly: a literal form is no stored text.
    QCOMPARE(vb::parseIsoDate(u"2004-02-03"), QDate(2004, 2, 3));
    QVERIFY(!vb::parseIsoDate(u"02/03/2004").isValid());
    QVERIFY(!vb::parseIsoDate(u"2004-2-3").isValid());
    QVERIFY(!vb::parseIsoDate(u"2004-02-30").isValid());
    QCOMPARE(vb::parseIsoTime(u"23:59:00"), QTime(23, 59));
    QVERIFY(!vb::parseIsoTime(u"24:00:00").isValid());
    QVERIFY(!vb::parseIsoTime(u"23:59").isValid());
    QCOMPARE(vb::parseIsoDateTime(u"2004-02-03 23:59:00", Qt::UTC), at(2004, 2, 3, 23, 59));
    QCOMPARE(vb::parseIsoDateTime(u"2004-02-03T23:59:00", Qt::UTC), at(2004, 2, 3, 23, 59));
    QCOMPARE(vb::parseIsoDateTime(u"2004-02-03", Qt::UTC), at(2004, 2, 3));
    QVERIFY(!vb::parseIsoDateTime(u"2004-02-03 23:59").isValid());
}

void tst_VbDate::sqlFunctions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char* expression, QVariant expected) {
        QTest::newRow(expression) << QString::fromLatin1(expression) << expected;
    };
    row("vb_dateadd('m', 1, '2004-01-31')", text("2004-02-29"));
    row("vb_dateadd('yyyy', -1, '2004-02-29')", text("2003-02-28"));
    row("vb_dateadd('M', 1, '01/31/2005')", text("2005-02-28"));
    row("vb_dateadd('h', 2, '2004-01-31')", text("2004-01-31 02:00:00"));
    row("vb_dateadd('n', -30, '2004-03-01 00:10:00')", text("2004-02-29 23:40:00"));
    row("vb_dateadd('ww', -1.0, '2004-01-31' || ' ' || '08:00:00')", text("2004-01-24 08:00:00"));
    row("vb_dateadd('d', 1.6, '2004-02-28')", text("2004-03-01"));
    row("vb_dateadd('n', 5, '10:00:00')", text("10:05:00"));
    row("vb_dateadd('n', -15, '00:10:00')", text("1899-12-29 23:55:00"));
    row("vb_dateadd('d', 1, '9999-12-31')", QVariant());
    row("vb_dateadd('d', 1, 'not a date')", QVariant());
    row("vb_dateadd(NULL, 1, '2004-01-31')", QVariant());
    row("vb_dateadd('m', NULL, '2004-01-31')", QVariant());
    row("vb_dateadd('m', 1, NULL)", QVariant());
    row("datetime(vb_dateadd('n', -5, '2004-01-31 08:00:00'))", text("2004-01-31 07:55:00"));
    row("vb_datediff('ww', '2004-01-03', '2004-01-04')", qint64(1));
    row("vb_datediff('ww', '2004-01-04', '2004-01-10')", qint64(0));
    row("vb_datediff('m', '2004-03-31', '2004-02-29')", qint64(-1));
    row("vb_datediff('d', '2004-01-31 23:59:00', '2004-02-01 00:01:00')", qint64(1));
    row("vb_datediff('n', '1/31/04 11:59 PM', '2004-02-01 00:01:00')", qint64(2));
    row("vb_datediff('d', '2004-02-03', '02/03/2004')", qint64(0));
    row("vb_datediff('d', NULL, '2004-01-31')", QVariant());
    row("vb_datediff('d', '2004-01-31', 'never')", QVariant());
}

void tst_VbDate::sqlFunctions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    const QVariant actual = m_db->scalar(QStringLiteral("SELECT ") + expression);
    QCOMPARE(actual.isNull(), expected.isNull());
    if (!expected.isNull()) {
        QCOMPARE(actual.typeId(), expected.typeId());
        QCOMPARE(actual, expected);
    }
}

void tst_VbDate::sqlFunctionsFailAndIndex()
{
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, m_db->scalar(QStringLiteral("SELECT vb_dateadd('x', 1, '2004-01-31')")));
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, m_db->scalar(QStringLiteral("SELECT vb_datediff('', '2004-01-31', '2004')")));

    // Only deterministic functions may stand in an index; the week summary
    // groups on the week number.
    m_db->exec(QStringLiteral("CREATE TABLE e (d TEXT)"));
    m_db->exec(QStringLiteral("CREATE INDEX e_week ON e (vb_format(d, 'ww'))"));
    m_db->exec(QStringLiteral("INSERT INTO e VALUES ('2004-01-03'), ('2004-01-04')"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM e WHERE vb_format(d, 'ww') = '2'")),
             QVariant(qint64(1)));
}

QTEST_GUILESS_MAIN(tst_VbDate)
#include "tst_VbDate.moc"
