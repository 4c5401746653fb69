#include "PlannerTestDb.h"

#include "planner/PlannerStore.h"
#include "platform/Clock.h"

#include <QtTest>

#include <optional>

using namespace zarno;
using namespace zarno::planner;
using zarno::planner::testing::PlannerTestDb;

namespace {

QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), QStringLiteral("yyyy-MM-dd HH:mm"));
}

template <typename F> std::optional<db::DbError> errorFrom(F&& f)
{
    try {
        f();
    } catch (const db::DbError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

// The saved queries as every reader sees them.
class tst_PlannerViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noticeDate_data();
    void noticeDate();
    void computedColumns();
    void eventNotice_data();
    void eventNotice();
    void eventNoticeRows();
    void firstLast();
    void cascade();
    void constraints_data();
    void constraints();
    void queryPlans();
};

void tst_PlannerViews::noticeDate_data()
{
    QTest::addColumn<QVariant>("leadValue");
    QTest::addColumn<QVariant>("leadUnit");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("notice");

    const QDateTime ten = at("2004-03-10 10:00");
    QTest::newRow("null lead is the start")
        << QVariant() << QVariant("h") << ten << "2004-03-10 10:00:00";
    QTest::newRow("lead 0 is the start")
        << QVariant(0) << QVariant("m") << ten << "2004-03-10 10:00:00";
    QTest::newRow("minutes") << QVariant(15) << QVariant("n") << ten << "2004-03-10 09:45:00";
    QTest::newRow("minutes over midnight and the leap day")
        << QVariant(30) << QVariant("n") << at("2004-03-01 00:10") << "2004-02-29 23:40:00";
    QTest::newRow("hours") << QVariant(2) << QVariant("h") << ten << "2004-03-10 08:00:00";
    QTest::newRow("days") << QVariant(1) << QVariant("d") << ten << "2004-03-09 10:00:00";
    QTest::newRow("weeks") << QVariant(1) << QVariant("ww") << ten << "2004-03-03 10:00:00";
    QTest::newRow("months") << QVariant(1) << QVariant("m") << ten << "2004-02-10 10:00:00";
    QTest::newRow("month lead clamps, leap year")
        << QVariant(1) << QVariant("m") << at("2004-03-31 10:00") << "2004-02-29 10:00:00";
    QTest::newRow("month lead clamps, common year")
        << QVariant(1) << QVariant("m") << at("2005-03-31 10:00") << "2005-02-28 10:00:00";
    QTest::newRow("unit never written counts minutes")
        << QVariant(10) << QVariant() << ten << "2004-03-10 09:50:00";
}

void tst_PlannerViews::noticeDate()
{
    QFETCH(QVariant, leadValue);
    QFETCH(QVariant, leadUnit);
    QFETCH(QDateTime, start);
    QFETCH(QString, notice);
    PlannerTestDb t;
    const qint64 root = t.addRoot(1, QStringLiteral("Dentist"), 0, leadValue, leadUnit);
    const qint64 element = t.addDate(root, start.date(), start.time(), start.time().addSecs(600));
    QCOMPARE(t.column(QStringLiteral("SELECT \"Notice date\" FROM \"Planner Q\" "
                                     "WHERE PlannerElementID = :id"),
                      {{QStringLiteral(":id"), element}}),
             QStringList{notice});
}

void tst_PlannerViews::computedColumns()
{
    PlannerTestDb t;
    const qint64 task = t.addTask(QStringLiteral("Write report"));
    const qint64 fromTask =
        t.addRoot(1, QStringLiteral("stale text"), 0, QVariant(), QVariant(), task);
    const qint64 plain = t.addRoot(1, QStringLiteral("Lunch"));
    const qint64 e1 = t.addDate(fromTask, QDate(2004, 3, 10), QTime(10, 0), QTime(11, 30));
    const qint64 e2 = t.addDate(plain, QDate(2004, 3, 10), QTime(23, 55), QTime(23, 59));
    const qint64 e3 = t.addDate(plain, QDate(2004, 3, 11), QTime(0, 0), QTime(23, 59));

    PlannerStore store(t.db());
    const auto a = store.occurrence(e1);
    QVERIFY(a);
    QCOMPARE(a->PanelText, QStringLiteral("Write report"));
    QCOMPARE(a->Description, QStringLiteral("Write report"));
    QCOMPARE(a->Duration, QStringLiteral("1:30"));
    QCOMPARE(a->LeadDate, QDate(2004, 3, 10));
    QCOMPARE(t.column(QStringLiteral("SELECT \"Lead date\" FROM \"Planner Q\" "
                                     "WHERE PlannerElementID = :id"),
                      {{QStringLiteral(":id"), e1}}),
             QStringList{"2004-03-10 00:00:00"});

    const auto b = store.occurrence(e2);
    QVERIFY(b);
    // No task: the event's own text, and no task description.
    QCOMPARE(b->PanelText, QStringLiteral("Lunch"));
    QVERIFY(b->Description.isEmpty());
    QCOMPARE(b->Duration, QStringLiteral("0:04"));
    QCOMPARE(store.occurrence(e3)->Duration, QStringLiteral("23:59"));
    QVERIFY(!store.occurrence(e3 + 100));
}

void tst_PlannerViews::eventNotice_data()
{
    QTest::addColumn<QVariant>("leadValue");
    QTest::addColumn<QString>("leadUnit");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");

    const QDateTime ten = at("2004-01-31 10:00");
    QTest::newRow("before the notice")
        << QVariant(30) << "n" << ten << at("2004-01-31 09:29") << false;
    QTest::newRow("notice reached") << QVariant(30) << "n" << ten << at("2004-01-31 09:30") << true;
    QTest::newRow("under way") << QVariant(30) << "n" << ten << at("2004-01-31 10:30") << true;
    QTest::newRow("at its end") << QVariant(30) << "n" << ten << at("2004-01-31 11:00") << true;
    QTest::newRow("over") << QVariant(30) << "n" << ten << at("2004-01-31 11:01") << false;
    QTest::newRow("no lead, at the start")
        << QVariant() << "n" << ten << at("2004-01-31 10:00") << true;
    QTest::newRow("no lead, a minute early")
        << QVariant() << "n" << ten << at("2004-01-31 09:59") << false;
    QTest::newRow("day lead, the day before")
        << QVariant(1) << "d" << ten << at("2004-01-30 10:00") << true;
    QTest::newRow("week lead") << QVariant(1) << "ww" << at("2004-02-07 10:00")
                               << at("2004-01-31 10:00") << true;
    QTest::newRow("week lead, too early")
        << QVariant(1) << "ww" << at("2004-02-07 10:00") << at("2004-01-31 09:59") << false;
    // The month lead of 31 March falls on 29 February, two days further from
    // the start than "a month": the search must still reach it.
    QTest::newRow("clamped month lead")
        << QVariant(1) << "m" << at("2004-03-31 10:00") << at("2004-02-29 10:00") << true;
    QTest::newRow("clamped month lead, too early")
        << QVariant(1) << "m" << at("2004-03-31 10:00") << at("2004-02-29 09:59") << false;
}

void tst_PlannerViews::eventNotice()
{
    QFETCH(QVariant, leadValue);
    QFETCH(QString, leadUnit);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);
    ScopedMockClock clock(now);
    PlannerTestDb t;
    const qint64 root = t.addRoot(7, QStringLiteral("Dentist"), 0, leadValue, leadUnit);
    t.addDate(root, start.date(), start.time(), start.time().addSecs(3600));
    PlannerStore store(t.db());
    QCOMPARE(store.hasDueNotice(7), due);
    // Only the owner is reminded.
    QVERIFY(!store.hasDueNotice(8));
}

void tst_PlannerViews::eventNoticeRows()
{
    ScopedMockClock clock(at("2004-01-31 09:50"));
    PlannerTestDb t;
    const qint64 early = t.addRoot(7, QStringLiteral("Early"), 1, QVariant(1), QStringLiteral("h"));
    const qint64 late = t.addRoot(7, QStringLiteral("Late"), 0, QVariant(5), QStringLiteral("n"));
    const qint64 e1 = t.addDate(early, QDate(2004, 1, 31), QTime(10, 0), QTime(10, 30));
    t.addDate(early, QDate(2004, 2, 7), QTime(10, 0), QTime(10, 30));
    t.addDate(late, QDate(2004, 1, 31), QTime(10, 0), QTime(10, 30));
    const qint64 e4 = t.addDate(late, QDate(2004, 1, 31), QTime(9, 0), QTime(10, 0));
    t.addDate(late, QDate(2004, 1, 30), QTime(9, 0), QTime(23, 59));
    // One row per due reminder: the hour lead of 10:00 and the occurrence
    // under way; not next week's, not the one whose 5-minute lead is to
    // come, not yesterday's.
    QCOMPARE(t.column(QStringLiteral("SELECT PlannerElementID FROM \"Event notice Q\" "
                                     "WHERE UserID = 7 ORDER BY PlannerElementID")),
             (QStringList{QString::number(e1), QString::number(e4)}));
    clock->setNow(at("2004-01-31 10:31"));
    QVERIFY(!PlannerStore(t.db()).hasDueNotice(7));
}

void tst_PlannerViews::firstLast()
{
    PlannerTestDb t;
    PlannerStore store(t.db());
    const qint64 single = t.addRoot(1, QStringLiteral("Once"));
    t.addDate(single, QDate(2004, 3, 1), QTime(9, 0), QTime(9, 5));
    const auto once = store.firstLast(single);
    QVERIFY(once);
    QCOMPARE(once->First, QDate(2004, 3, 1));
    QCOMPARE(once->Last, once->First);

    const qint64 series = t.addRoot(1, QStringLiteral("Series"));
    t.addDate(series, QDate(2004, 3, 9), QTime(9, 0), QTime(9, 5));
    const qint64 earliest = t.addDate(series, QDate(2004, 2, 1), QTime(9, 0), QTime(9, 5));
    t.addDate(series, QDate(2004, 3, 2), QTime(9, 0), QTime(9, 5));
    const auto span = store.firstLast(series);
    QVERIFY(span);
    QCOMPARE(span->First, QDate(2004, 2, 1));
    QCOMPARE(span->Last, QDate(2004, 3, 9));

    // Deleting occurrences leaves the root; with the last one gone the view
    // has no row for it.
    t->exec(QStringLiteral("DELETE FROM \"Planner dates\" WHERE PlannerLink = :p "
                           "AND PlannerElementID <> :e"),
            {{QStringLiteral(":p"), series}, {QStringLiteral(":e"), earliest}});
    QCOMPARE(store.firstLast(series)->Last, QDate(2004, 2, 1));
    t->exec(QStringLiteral("DELETE FROM \"Planner dates\" WHERE PlannerElementID = :e"),
            {{QStringLiteral(":e"), earliest}});
    QVERIFY(!store.firstLast(series));
    QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Planner root\" WHERE PlannerID = :p"),
                      {{QStringLiteral(":p"), series}}),
             QStringList{"1"});
    QVERIFY(store.firstLast(single));
}

void tst_PlannerViews::cascade()
{
    PlannerTestDb t;
    const qint64 task = t.addTask(QStringLiteral("Task"));
    const qint64 gone = t.addRoot(1, QStringLiteral("Gone"));
    const qint64 kept = t.addRoot(1, QStringLiteral("Kept"));
    const qint64 ofTask = t.addRoot(1, QString(), 0, QVariant(), QVariant(), task);
    for (int day = 1; day <= 3; ++day) {
        for (const qint64 root : {gone, kept, ofTask})
            t.addDate(root, QDate(2004, 3, day), QTime(9, 0), QTime(10, 0));
    }
    PlannerStore store(t.db());
    QVERIFY(store.deleteEvent(gone));
    QVERIFY(!store.deleteEvent(gone));
    // Deleting a task deletes its roots; the dates follow in both cases.
    t->exec(QStringLiteral("DELETE FROM \"Planner root\" WHERE TaskLink = :t"),
            {{QStringLiteral(":t"), task}});
    QCOMPARE(t.column(QStringLiteral("SELECT DISTINCT PlannerLink FROM \"Planner dates\"")),
             QStringList{QString::number(kept)});
    QCOMPARE(t.column(QStringLiteral("SELECT DISTINCT PlannerID FROM \"Planner Q\"")),
             QStringList{QString::number(kept)});
}

void tst_PlannerViews::constraints_data()
{
    QTest::addColumn<QString>("sql");

    const QString date = QStringLiteral(
        "INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", \"Start time\", "
        "\"End time\", \"Start row\", \"End row\") VALUES (1, %1, %2, %3, %4, %5)");
    const QString root = QStringLiteral("INSERT INTO \"Planner root\" (UserLink, Repeatflag, "
                                        "\"Alarm lead value\", \"Alarm lead unit\") "
                                        "VALUES (1, %1, %2, %3)");
    QTest::newRow("row past the grid")
        << date.arg("'2004-02-03'", "'10:00:00'", "'11:00:00'", "120", "289");
    QTest::newRow("negative row") << date.arg("'2004-02-03'", "'10:00:00'", "'11:00:00'", "-1",
                                              "132");
    QTest::newRow("row not rounded")
        << date.arg("'2004-02-03'", "'10:00:00'", "'23:59:00'", "120", "287.8");
    QTest::newRow("month-first date")
        << date.arg("'02/03/2004'", "'10:00:00'", "'11:00:00'", "120", "132");
    QTest::newRow("no such day") << date.arg("'2004-02-30'", "'10:00:00'", "'11:00:00'", "120",
                                             "132");
    QTest::newRow("time as displayed")
        << date.arg("'2004-02-03'", "'10:00 AM'", "'11:00:00'", "120", "132");
    QTest::newRow("no root") << date.arg("'2004-02-03'", "'10:00:00'", "'11:00:00'", "120", "132")
                                    .replace(QStringLiteral("VALUES (1,"),
                                             QStringLiteral("VALUES (999,"));
    QTest::newRow("repeat flag past year") << root.arg("4", "NULL", "'n'");
    QTest::newRow("lead unit unknown") << root.arg("0", "5", "'yyyy'");
    QTest::newRow("lead value text") << root.arg("0", "'soon'", "'n'");
}

void tst_PlannerViews::constraints()
{
    QFETCH(QString, sql);
    PlannerTestDb t;
    QCOMPARE(t.addRoot(1, QStringLiteral("Root")), qint64(1));
    const auto error = errorFrom([&] { t->exec(sql); });
    QVERIFY2(error, qPrintable(sql));
    QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Planner dates\"")), QStringList{"0"});
    QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Planner root\"")), QStringList{"1"});
}

void tst_PlannerViews::queryPlans()
{
    // The day, one event and the reminder check each go through an index;
    // none walks every occurrence of the database.
    PlannerTestDb t;
    auto plan = [&](const QString& sql) {
        QStringList details;
        db::Statement query = t->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (query.next())
            details.append(query.value(3).toString());
        return details.join(u'\n');
    };
    const QString day = plan(QStringLiteral("SELECT * FROM \"Planner Q\" WHERE UserLink = 1 "
                                            "AND \"Planner date\" = '2004-03-01' "
                                            "ORDER BY PlannerElementID"));
    QVERIFY2(day.contains(QStringLiteral("USING INDEX Planner dates by date")), qPrintable(day));
    const QString span =
        plan(QStringLiteral("SELECT * FROM \"Event first last Q\" WHERE PlannerID = 5"));
    const QString notice =
        plan(QStringLiteral("SELECT 1 FROM \"Event notice Q\" WHERE UserID = 1"));
    QVERIFY2(notice.contains(QStringLiteral("Planner dates by event (PlannerLink=? AND")),
             qPrintable(notice));
    for (const QString& p : {day, span, notice})
        QVERIFY2(!p.contains(QStringLiteral("SCAN TABLE Planner")), qPrintable(p));
}

QTEST_GUILESS_MAIN(tst_PlannerViews)
#include "tst_PlannerViews.moc"
