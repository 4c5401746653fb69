// The pure rules behind the Move menu, the reschedule and delete dialogs and
// the world clock.
#include "planner/EventLayout.h"
#include "planner/OccurrenceRules.h"
#include "planner/WorldClock.h"

#include <QTest>

using namespace zarno::planner;

Q_DECLARE_METATYPE(ChangeMode)

class TestOccurrenceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moveMenuEnabling_data();
    void moveMenuEnabling();
    void newTimes_data();
    void newTimes();
    void changeCaptionsUseFixedTimes();
    void scopeEnabling_data();
    void scopeEnabling();
    void cityTimes_data();
    void cityTimes();
};

void TestOccurrenceRules::moveMenuEnabling_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowSel");
    QTest::addColumn<int>("eventIndex");
    QTest::addColumn<int>("eventStartRow");
    QTest::addColumn<QString>("enabled"); // start, end, fit
    QTest::addColumn<QString>("fitCaption");

    // The label's top lies a third of a row below its start row's top.
    QTest::newRow("no event selected") << 120 << 120 << 0 << 120 << "fff"
                                       << "&Fit to new time slot: ...";
    QTest::newRow("no grid row") << -1 << -1 << 1 << 120 << "fff"
                                 << "&Fit to new time slot: ...";
    QTest::newRow("one row at the start row") << 120 << 120 << 1 << 120 << "tft"
                                              << "&Fit to new time slot: 10:00AM to 10:00AM";
    QTest::newRow("one row below the start") << 121 << 121 << 1 << 120 << "ttt"
                                             << "&Fit to new time slot: 10:05AM to 10:05AM";
    QTest::newRow("one row above the start") << 100 << 100 << 1 << 120 << "tft"
                                             << "&Fit to new time slot: 08:20AM to 08:20AM";
    QTest::newRow("several rows top down") << 120 << 138 << 1 << 100 << "fft"
                                           << "&Fit to new time slot: 10:00AM to 11:30AM";
    QTest::newRow("several rows bottom up") << 138 << 120 << 1 << 100 << "fft"
                                            << "&Fit to new time slot: 10:00AM to 11:30AM";
}

void TestOccurrenceRules::moveMenuEnabling()
{
    QFETCH(int, row);
    QFETCH(int, rowSel);
    QFETCH(int, eventIndex);
    QFETCH(int, eventStartRow);
    QFETCH(QString, enabled);
    QFETCH(QString, fitCaption);

    const int rhm = 225;
    const MoveMenu m = moveMenu(row, rowSel, eventIndex, eventStartRow * rhm + rhm / 3.0, rhm);
    const QString got =
        QString(m.start ? u't' : u'f') + (m.end ? u't' : u'f') + (m.fit ? u't' : u'f');
    QCOMPARE(got, enabled);
    QCOMPARE(m.fitCaption, fitCaption);
    QCOMPARE(m.startCaption, m.start ? QStringLiteral("&Start time to: ") + rowCaption(row)
                                     : QStringLiteral("&Start time to: ..."));
    QCOMPARE(m.endCaption, m.end ? QStringLiteral("&End time to: ") + rowCaption(row)
                                 : QStringLiteral("&End time to: ..."));
}

void TestOccurrenceRules::newTimes_data()
{
    QTest::addColumn<ChangeMode>("mode");
    QTest::addColumn<QTime>("selStart");
    QTest::addColumn<QTime>("selEnd");
    QTest::addColumn<QTime>("occStart");
    QTest::addColumn<QTime>("occEnd");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");

    const QTime t2359(23, 59), t2355(23, 55);
    QTest::newRow("start keeps the duration")
        << ChangeMode::Start << QTime(9, 0) << QTime(9, 0) << QTime(14, 0) << QTime(14, 30)
        << QTime(9, 0) << QTime(9, 30);
    QTest::newRow("start at the last row passes midnight")
        << ChangeMode::Start << t2359 << t2359 << QTime(10, 0) << QTime(11, 0) << t2355 << t2359;
    QTest::newRow("start late in the day clamps the end")
        << ChangeMode::Start << QTime(23, 30) << QTime(23, 30) << QTime(8, 0) << QTime(9, 0)
        << QTime(23, 30) << t2359;
    QTest::newRow("end takes the row's time")
        << ChangeMode::End << QTime(15, 0) << QTime(15, 0) << QTime(14, 0) << QTime(14, 30)
        << QTime(15, 0) << QTime(15, 0);
    QTest::newRow("fit one row") << ChangeMode::Fit << QTime(10, 0) << QTime(10, 0) << QTime(8, 0)
                                 << QTime(9, 0) << QTime(10, 0) << QTime(10, 5);
    QTest::newRow("fit one row at 23:55")
        << ChangeMode::Fit << t2355 << t2355 << QTime(8, 0) << QTime(9, 0) << t2355 << t2359;
    QTest::newRow("fit one row at 23:59")
        << ChangeMode::Fit << t2359 << t2359 << QTime(8, 0) << QTime(9, 0) << t2355 << t2359;
    QTest::newRow("fit a slot ends at the lower row")
        << ChangeMode::Fit << QTime(10, 0) << QTime(11, 30) << QTime(8, 0) << QTime(9, 0)
        << QTime(10, 0) << QTime(11, 30);
}

void TestOccurrenceRules::newTimes()
{
    QFETCH(ChangeMode, mode);
    QFETCH(QTime, selStart);
    QFETCH(QTime, selEnd);
    QFETCH(QTime, occStart);
    QFETCH(QTime, occEnd);
    QFETCH(QTime, start);
    QFETCH(QTime, end);

    const NewTimes t = newEventTimes(mode, selStart, selEnd, occStart, occEnd);
    QCOMPARE(t.end, end);
    QCOMPARE(t.writesStart, mode != ChangeMode::End);
    if (t.writesStart)
        QCOMPARE(t.start, start);
}

void TestOccurrenceRules::changeCaptionsUseFixedTimes()
{
    const QString mode = changeModeText(ChangeMode::Fit, QTime(9, 0), QTime(13, 30));
    QCOMPARE(mode, QStringLiteral("start and end time to 09:00 AM and 01:30 PM for "));
    const ScopeOptions o =
        changeOptions(FirstLast{QDate(2004, 3, 3), QDate(2004, 3, 24)}, QDate(2004, 3, 10), mode);
    QCOMPARE(o[0].caption, QStringLiteral("Change ") + mode + QStringLiteral("03/10/2004 only?"));
    QCOMPARE(o[2].caption,
             QStringLiteral("Change ") + mode + QStringLiteral("03/10/2004 and all events prior?"));
    QCOMPARE(o[3].caption, QStringLiteral("Change ") + mode +
                               QStringLiteral("all occurences of selected event?"));
    QCOMPARE(changeModeText(ChangeMode::Start, QTime(10, 0), QTime(10, 0)),
             QStringLiteral("start time to 10:00 AM for "));
    QCOMPARE(deleteOptions(FirstLast{QDate(2004, 3, 3), QDate(2004, 3, 24)}, QDate(2004, 3, 10))[0]
                 .caption,
             QStringLiteral("Delete occurence of 03/10/2004 only?"));
}

void TestOccurrenceRules::scopeEnabling_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("enabled"); // options 0 to 3

    const QDate a(2004, 12, 29), b(2005, 1, 5), c(2005, 1, 12);
    QTest::newRow("one occurrence") << a << a << a << "tfff";
    QTest::newRow("first of a series") << a << c << a << "ttft";
    QTest::newRow("last of a series") << a << c << c << "tftt";
    QTest::newRow("middle, across the year end") << a << c << b << "tttt";
}

void TestOccurrenceRules::scopeEnabling()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, day);
    QFETCH(QString, enabled);

    auto flags = [](const ScopeOptions& o) {
        QString s;
        for (const ScopeOption& option : o)
            s += option.enabled ? u't' : u'f';
        return s;
    };
    const FirstLast span{first, last};
    QCOMPARE(flags(deleteOptions(span, day)), enabled);
    QCOMPARE(flags(changeOptions(span, day, QString())), enabled);
    QCOMPARE(flags(deleteOptions(std::nullopt, day)), QStringLiteral("ffff"));
}

void TestOccurrenceRules::cityTimes_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("zone");
    QTest::addColumn<double>("home");
    QTest::addColumn<QDateTime>("city");
    QTest::addColumn<QString>("text");

    const QDateTime noon(QDate(2004, 3, 10), QTime(12, 0, 42));
    QTest::newRow("a half hour zone")
        << noon << 5.5 << 0.0 << QDateTime(QDate(2004, 3, 10), QTime(17, 30)) << "03/10\r05:30P";
    QTest::newRow("three quarters")
        << noon << 5.75 << 0.0 << QDateTime(QDate(2004, 3, 10), QTime(17, 45)) << "03/10\r05:45P";
    QTest::newRow("into the next day")
        << QDateTime(QDate(2004, 12, 31), QTime(20, 10)) << 1.0 << -5.0
        << QDateTime(QDate(2005, 1, 1), QTime(2, 10)) << "01/01\r02:10A";
    QTest::newRow("back to the previous day")
        << QDateTime(QDate(2004, 3, 1), QTime(1, 0)) << -3.5 << 1.0
        << QDateTime(QDate(2004, 2, 29), QTime(20, 30)) << "02/29\r08:30P";
}

void TestOccurrenceRules::cityTimes()
{
    QFETCH(QDateTime, now);
    QFETCH(double, zone);
    QFETCH(double, home);
    QFETCH(QDateTime, city);
    QFETCH(QString, text);

    const QDateTime got = cityTime(now, zone, home);
    QCOMPARE(got, city);
    QCOMPARE(cityTimeText(got), text);
}

QTEST_GUILESS_MAIN(TestOccurrenceRules)
#include "tst_OccurrenceRules.moc"
