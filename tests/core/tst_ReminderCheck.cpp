#include "core/ReminderCheck.h"
#include "platform/Database.h"

#include <QtTest>

using namespace zarno;
using namespace zarno::core;

namespace {

// The answer of a fake query: rows, none, or a failing query.
enum class Rows { None, Some, Fails };

std::function<bool(qint64)> fakeQuery(Rows rows, QStringList& log, const QString& name)
{
    return [rows, &log, name](qint64 user) {
        log << name + u' ' + QString::number(user);
        if (rows == Rows::Fails)
            throw db::DbError(3078, QStringLiteral("no such table"));
        return rows == Rows::Some;
    };
}

} // namespace

Q_DECLARE_METATYPE(Rows)

class tst_ReminderCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void minuteWatch_data();
    void minuteWatch();
};

void tst_ReminderCheck::check_data()
{
    QTest::addColumn<bool>("atMinute");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<Rows>("events");
    QTest::addColumn<Rows>("anniversaries");
    QTest::addColumn<bool>("trayAnswers");
    QTest::addColumn<bool>("trayComes");
    QTest::addColumn<QStringList>("steps");

    const QStringList bothQueries{"events 7", "anniversaries 7"};
    QTest::newRow("not at a new minute")
        << false << qint64(7) << Rows::Some << Rows::Some << true << true << QStringList{};
    QTest::newRow("nobody logged on")
        << true << qint64(0) << Rows::Some << Rows::Some << true << true << QStringList{};
    QTest::newRow("nothing due") << true << qint64(7) << Rows::None << Rows::None << true
                                 << true << bothQueries;
    QTest::newRow("event due, tray running")
        << true << qint64(7) << Rows::Some << Rows::None << true << true
        << bothQueries + QStringList{"poke 7", "events?", "link"};
    QTest::newRow("anniversary due, tray not running")
        << true << qint64(7) << Rows::None << Rows::Some << false << true
        << bothQueries +
               QStringList{"poke 7", "events?", "start 7", "events?", "wait", "poke 7", "link"};
    // Never listening, or the program ending meanwhile: no poke is sent.
    QTest::newRow("started tray never answers")
        << true << qint64(7) << Rows::Some << Rows::None << false << false
        << bothQueries + QStringList{"poke 7", "events?", "start 7", "events?", "wait", "link"};
    QTest::newRow("a failing event query hides no anniversary")
        << true << qint64(7) << Rows::Fails << Rows::Some << true << true
        << bothQueries + QStringList{"poke 7", "events?", "link"};
    QTest::newRow("a failing anniversary query hides no event")
        << true << qint64(7) << Rows::Some << Rows::Fails << true << true
        << bothQueries + QStringList{"poke 7", "events?", "link"};
    QTest::newRow("both failing: nothing due")
        << true << qint64(7) << Rows::Fails << Rows::Fails << false << true
        << bothQueries;
}

void tst_ReminderCheck::check()
{
    QFETCH(bool, atMinute);
    QFETCH(qint64, user);
    QFETCH(Rows, events);
    QFETCH(Rows, anniversaries);
    QFETCH(bool, trayAnswers);
    QFETCH(bool, trayComes);
    QFETCH(QStringList, steps);

    QStringList log;
    core::ReminderCheckCalls calls;
    calls.eventsDue = fakeQuery(events, log, QStringLiteral("events"));
    calls.anniversariesDue = fakeQuery(anniversaries, log, QStringLiteral("anniversaries"));
    calls.poke = [&](const QString& text) {
        log << QStringLiteral("poke ") + text;
        return trayAnswers;
    };
    calls.startPopup = [&](qint64 id) {
        log << QStringLiteral("start ") + QString::number(id);
    };
    calls.waitForTray = [&] {
        log << QStringLiteral("wait");
        return trayComes;
    };
    calls.processEvents = [&] {
        log << QStringLiteral("events?");
    };
    calls.linkForReceiving = [&] {
        log << QStringLiteral("link");
    };
    core::runReminderCheck(atMinute, user, calls);
    QCOMPARE(log, steps);
}

void tst_ReminderCheck::minuteWatch_data()
{
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QList<bool>>("checks");
    QTest::newRow("start mid-minute waits for the next")
        << QStringList{"10:00:30", "10:00:31", "10:01:00", "10:01:01"}
        << QList<bool>{false, false, true, false};
    QTest::newRow("start at second 0 checks at once")
        << QStringList{"10:00:00", "10:00:01", "10:01:00"} << QList<bool>{true, false, true};
    QTest::newRow("a late tick that missed second 0")
        << QStringList{"10:00:00", "10:00:59", "10:01:01", "10:01:02"}
        << QList<bool>{true, false, true, false};
    QTest::newRow("two ticks in second 0")
        << QStringList{"10:00:00", "10:00:00.900"} << QList<bool>{true, false};
    QTest::newRow("over midnight")
        << QStringList{"23:59:00", "00:00:01"} << QList<bool>{true, true};
}

void tst_ReminderCheck::minuteWatch()
{
    QFETCH(QStringList, ticks);
    QFETCH(QList<bool>, checks);
    core::MinuteWatch watch;
    QDate day(2026, 12, 26);
    QTime previous;
    for (int i = 0; i < ticks.size(); ++i) {
        QTime time = QTime::fromString(ticks[i], QStringLiteral("hh:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(ticks[i], QStringLiteral("hh:mm:ss.zzz"));
        if (previous.isValid() && time < previous)
            day = day.addDays(1);
        previous = time;
        QCOMPARE(watch.newMinute(QDateTime(day, time)), checks[i]);
    }
}

QTEST_GUILESS_MAIN(tst_ReminderCheck)
#include "tst_ReminderCheck.moc"
