#include "PlannerTestDb.h"

#include "planner/PlannerStore.h"

#include <QtTest>

#include <optional>

using namespace zarno;
using namespace zarno::planner;
using zarno::planner::testing::PlannerTestDb;

namespace {

template <typename F> std::optional<db::DbError> errorFrom(F&& f)
{
    try {
        f();
    } catch (const db::DbError& error) {
        return error;
    }
    return std::nullopt;
}

EventSave newDaily(const QDate& first, const QDate& last)
{
    EventSave save;
    save.userLink = 1;
    save.text = QStringLiteral("Standup");
    save.repeatflag = 0;
    save.alarmLeadValue = QStringLiteral("10");
    save.alarmLeadUnit = QStringLiteral("n");
    save.firstDate = first;
    save.newLastDate = last;
    save.startTime = QTime(9, 0);
    save.endTime = QTime(9, 15);
    return save;
}

} // namespace

class tst_PlannerStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveNewEvent();
    void saveFromTask();
    void extendAndTrim();
    void leadUnitKeptWhenNotChosen();
    void leadValues_data();
    void leadValues();
    void refusedSave_data();
    void refusedSave();
    void refusedNewEvent_data();
    void refusedNewEvent();
    void loadDay();
    void dateLiterals_data();
    void dateLiterals();
    void dateLiteralsSelectTheSameRecords();
};

void tst_PlannerStore::saveNewEvent()
{
    PlannerTestDb t;
    PlannerStore store(t.db());
    EventSave save = newDaily(QDate(2004, 3, 1), QDate(2004, 3, 5));
    save.startTime = QTime(23, 55);
    save.endTime = QTime(23, 59);
    const EventSaveResult result = store.saveEvent(save);
    QVERIFY(result.plannerID > 0);
    QCOMPARE(result.added, 5);
    QCOMPARE(result.removed, 0);

    const auto first = store.occurrence(result.firstElementID);
    QVERIFY(first);
    QCOMPARE(first->PlannerID, result.plannerID);
    QCOMPARE(first->PlannerDate, QDate(2004, 3, 1));
    QCOMPARE(first->PlannerText, QStringLiteral("Standup"));
    QCOMPARE(first->TaskLink, qint64(0));
    QCOMPARE(first->AlarmLeadValue, std::optional<double>(10));
    QCOMPARE(first->AlarmLeadUnit, QStringLiteral("n"));
    QCOMPARE(first->StartTime, QTime(23, 55));
    QCOMPARE(first->EndTime, QTime(23, 59));
    // 23:55 is row 287; 23:59, 287.8 rows in, is stored as the last row.
    QCOMPARE(first->StartRow, 287);
    QCOMPARE(first->EndRow, 288);
    QCOMPARE(first->NoticeDate, QDateTime(QDate(2004, 3, 1), QTime(23, 45)));

    const auto span = store.firstLast(result.plannerID);
    QVERIFY(span);
    QCOMPARE(span->First, QDate(2004, 3, 1));
    QCOMPARE(span->Last, QDate(2004, 3, 5));
    QCOMPARE(t.column(QStringLiteral("SELECT \"Start time\" || '-' || \"End time\" "
                                     "FROM \"Planner dates\" GROUP BY 1")),
             QStringList{"23:55:00-23:59:00"});
}

void tst_PlannerStore::saveFromTask()
{
    PlannerTestDb t;
    PlannerStore store(t.db());
    const qint64 task = t.addTask(QStringLiteral("Write report"));
    EventSave save = newDaily(QDate(2004, 3, 1), QDate(2004, 3, 1));
    save.taskLink = task;
    save.text = QStringLiteral("Write the report");
    const EventSaveResult made = store.saveEvent(save);
    const QString description = QStringLiteral("SELECT Description FROM Tasks");
    QCOMPARE(t.column(description), QStringList{"Write the report"});
    QCOMPARE(t.column(QStringLiteral("SELECT coalesce(\"Planner text\", '<null>') "
                                     "FROM \"Planner root\"")),
             QStringList{"<null>"});
    QCOMPARE(store.occurrence(made.firstElementID)->PanelText, QStringLiteral("Write the report"));

    // A later save renames the task again: the root knows its task even when
    // the caller does not.
    EventSave edit = save;
    edit.plannerID = made.plannerID;
    edit.taskLink = 0;
    edit.text = QStringLiteral("Report, final");
    edit.storedLastDate = QDate(2004, 3, 1);
    store.saveEvent(edit);
    QCOMPARE(t.column(description), QStringList{"Report, final"});
    QCOMPARE(store.occurrence(made.firstElementID)->TaskLink, task);
}

void tst_PlannerStore::extendAndTrim()
{
    PlannerTestDb t;
    PlannerStore store(t.db());
    EventSave save = newDaily(QDate(2004, 1, 29), QDate(2004, 2, 29));
    save.repeatflag = 2;
    const EventSaveResult made = store.saveEvent(save);
    QCOMPARE(made.added, 2);
    const QString dates = QStringLiteral("SELECT \"Planner date\" FROM \"Planner dates\" "
                                         "ORDER BY \"Planner date\"");

    EventSave extend = save;
    extend.plannerID = made.plannerID;
    extend.text = QStringLiteral("Monthly review");
    extend.storedLastDate = QDate(2004, 2, 29);
    extend.newLastDate = QDate(2004, 4, 30);
    const EventSaveResult extended = store.saveEvent(extend);
    QCOMPARE(extended.plannerID, made.plannerID);
    QCOMPARE(extended.added, 2);
    QCOMPARE(store.occurrence(extended.firstElementID)->PlannerDate, QDate(2004, 3, 29));
    QCOMPARE(t.column(dates),
             (QStringList{"2004-01-29", "2004-02-29", "2004-03-29", "2004-04-29"}));

    EventSave trim = extend;
    trim.storedLastDate = QDate(2004, 4, 29);
    trim.newLastDate = QDate(2004, 3, 15);
    const EventSaveResult trimmed = store.saveEvent(trim);
    QCOMPARE(trimmed.removed, 2);
    QCOMPARE(trimmed.added, 0);
    QCOMPARE(trimmed.firstElementID, qint64(0));
    QCOMPARE(t.column(dates), (QStringList{"2004-01-29", "2004-02-29"}));
    QCOMPARE(t.column(QStringLiteral("SELECT DISTINCT PanelText FROM \"Planner Q\"")),
             QStringList{"Monthly review"});

    // Without the stored last date the store reads it.
    EventSave again = trim;
    again.storedLastDate = QDate();
    again.newLastDate = QDate(2004, 3, 31);
    QCOMPARE(store.saveEvent(again).added, 1);
    QCOMPARE(store.firstLast(made.plannerID)->Last, QDate(2004, 3, 29));
}

void tst_PlannerStore::leadUnitKeptWhenNotChosen()
{
    PlannerTestDb t;
    PlannerStore store(t.db());
    EventSave save = newDaily(QDate(2004, 3, 1), QDate(2004, 3, 1));
    save.alarmLeadUnit = std::nullopt;
    const EventSaveResult made = store.saveEvent(save);
    const QString unit = QStringLiteral("SELECT coalesce(\"Alarm lead unit\", '<null>') "
                                        "FROM \"Planner root\"");
    QCOMPARE(t.column(unit), QStringList{"<null>"});

    EventSave edit = save;
    edit.plannerID = made.plannerID;
    edit.storedLastDate = QDate(2004, 3, 1);
    edit.alarmLeadUnit = QStringLiteral("h");
    store.saveEvent(edit);
    QCOMPARE(t.column(unit), QStringList{"h"});
    edit.alarmLeadUnit = std::nullopt;
    edit.alarmLeadValue = QStringLiteral("3");
    store.saveEvent(edit);
    QCOMPARE(t.column(unit), QStringList{"h"});
    QCOMPARE(store.occurrence(made.firstElementID)->NoticeDate,
             QDateTime(QDate(2004, 3, 1), QTime(6, 0)));
}

void tst_PlannerStore::leadValues_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty = refused

    QTest::newRow("whole") << "15"
                           << "15";
    QTest::newRow("blanks around") << " 2 "
                                   << "2";
    QTest::newRow("fraction") << "1.5"
                              << "1.5";
    QTest::newRow("negative") << "-5"
                              << "-5";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("word") << "soon"
                          << "";
    QTest::newRow("number and word") << "5 min"
                                     << "";
    QTest::newRow("comma decimal") << "1,5"
                                   << "";
    QTest::newRow("not finite") << "inf"
                                << "";
}

void tst_PlannerStore::leadValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    PlannerTestDb t;
    EventSave save = newDaily(QDate(2004, 3, 1), QDate(2004, 3, 2));
    save.alarmLeadValue = typed;
    const auto error = errorFrom([&] { PlannerStore(t.db()).saveEvent(save); });
    const QStringList values =
        t.column(QStringLiteral("SELECT \"Alarm lead value\" FROM \"Planner root\""));
    if (stored.isEmpty()) {
        QVERIFY(error);
        QCOMPARE(error->number(), kErrTypeMismatch);
        QVERIFY(values.isEmpty());
        QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Planner dates\"")),
                 QStringList{"0"});
    } else {
        QVERIFY2(!error, error ? qPrintable(error->description()) : "");
        QCOMPARE(values, QStringList{stored});
    }
}

// A saved event made from a task with three daily occurrences; each save
// below fails at some step and must leave every record as it was.
void tst_PlannerStore::refusedSave_data()
{
    QTest::addColumn<QString>("leadValue");
    QTest::addColumn<int>("repeatflag");
    QTest::addColumn<QDate>("newLast");
    QTest::addColumn<QString>("trigger"); // made to fail a step midway
    QTest::addColumn<int>("errorNumber"); // 0 = any engine error
    QTest::addColumn<QStringList>("messages");

    const QDate extend(2004, 3, 6);
    const QDate trim(2004, 3, 1);
    const QDate same(2004, 3, 3);
    const QString adding = QStringLiteral("Error adding dates to event!");
    const QStringList extending{QStringLiteral("Error extending event range!"), adding};
    const QString refuseRoot = QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON "
                                              "\"Planner root\" BEGIN SELECT RAISE(ABORT, "
                                              "'refused'); END");
    QTest::newRow("lead not a number")
        << "ten" << 0 << extend << QString() << kErrTypeMismatch << extending;
    // Leads whose notice would fall off the calendar: refused, not saved
    // with a reminder that never comes.
    QTest::newRow("lead of 1e15 minutes")
        << "1e15" << 0 << extend << QString() << kErrOverflow << extending;
    QTest::newRow("lead of twenty digits")
        << "99999999999999999999" << 0 << same << QString() << kErrOverflow << QStringList{adding};
    QTest::newRow("repeat out of range")
        << "5" << 4 << extend << QString() << kErrInvalidCall << QStringList{adding};
    QTest::newRow("span too long") << "5" << 0 << QDate(2004, 3, 3).addDays(32768) << QString()
                                   << kErrOverflow << QStringList{adding};
    QTest::newRow("third new occurrence refused")
        << "5" << 0 << extend
        << "CREATE TEMP TRIGGER refuse BEFORE INSERT ON \"Planner dates\" "
           "WHEN NEW.\"Planner date\" = '2004-03-06' BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << 0 << QStringList{QStringLiteral("Error #1 adding event data record!"), adding};
    QTest::newRow("trim refused")
        << "5" << 0 << trim
        << "CREATE TEMP TRIGGER refuse BEFORE DELETE ON \"Planner dates\" "
           "WHEN OLD.\"Planner date\" = '2004-03-03' BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << 0 << QStringList{QStringLiteral("Error changing event range end!")};
    QTest::newRow("root refused before a trim")
        << "5" << 0 << trim << refuseRoot << 0
        << QStringList{QStringLiteral("Error accessing event dates!")};
    QTest::newRow("root refused, nothing to add")
        << "5" << 0 << same << refuseRoot << 0 << QStringList{adding};
    QTest::newRow("task rename refused") << "5" << 0 << extend
                                         << "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Tasks "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                         << 0 << extending;
}

void tst_PlannerStore::refusedSave()
{
    QFETCH(QString, leadValue);
    QFETCH(int, repeatflag);
    QFETCH(QDate, newLast);
    QFETCH(QString, trigger);
    QFETCH(int, errorNumber);
    QFETCH(QStringList, messages);
    PlannerTestDb t;
    PlannerStore store(t.db());
    EventSave save = newDaily(QDate(2004, 3, 1), QDate(2004, 3, 3));
    save.taskLink = t.addTask(QStringLiteral("Report"));
    const EventSaveResult made = store.saveEvent(save);
    if (!trigger.isEmpty())
        t->exec(trigger);
    const QStringList before = t.snapshot();

    EventSave edit = save;
    edit.plannerID = made.plannerID;
    edit.text = QStringLiteral("Renamed");
    edit.repeatflag = repeatflag;
    edit.alarmLeadValue = leadValue;
    edit.alarmLeadUnit = QStringLiteral("h");
    edit.storedLastDate = QDate(2004, 3, 3);
    edit.newLastDate = newLast;
    std::optional<EventSaveError> error;
    try {
        store.saveEvent(edit);
    } catch (const EventSaveError& e) {
        error = e;
    }
    QVERIFY(error);
    if (errorNumber != 0)
        QCOMPARE(error->number(), errorNumber);
    QCOMPARE(saveFailureMessages(error->effect(), error->step()), messages);
    QCOMPARE(t.snapshot(), before);
    // The connection is usable again: nothing is left half open.
    t->exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse"));
    edit.alarmLeadValue = QStringLiteral("5");
    edit.repeatflag = 0;
    edit.newLastDate = QDate(2004, 3, 4);
    QCOMPARE(store.saveEvent(edit).added, 1);
}

void tst_PlannerStore::refusedNewEvent_data()
{
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("errorNumber");

    QTest::newRow("span too long")
        << QDate(2004, 3, 1).addDays(40000) << QTime(9, 0) << kErrOverflow;
    QTest::newRow("no last date") << QDate() << QTime(9, 0) << kErrInvalidCall;
    QTest::newRow("no start time") << QDate(2004, 3, 3) << QTime() << 0;
}

void tst_PlannerStore::refusedNewEvent()
{
    QFETCH(QDate, last);
    QFETCH(QTime, start);
    QFETCH(int, errorNumber);
    PlannerTestDb t;
    EventSave save = newDaily(QDate(2004, 3, 1), last);
    save.startTime = start;
    const auto error = errorFrom([&] { PlannerStore(t.db()).saveEvent(save); });
    QVERIFY(error);
    if (errorNumber != 0)
        QCOMPARE(error->number(), errorNumber);
    // Not even the root: a refused new event stays unsaved.
    QVERIFY(t.snapshot().isEmpty());
}

void tst_PlannerStore::loadDay()
{
    PlannerTestDb t;
    const qint64 mine = t.addRoot(1, QStringLiteral("Mine"));
    const qint64 theirs = t.addRoot(2, QStringLiteral("Theirs"));
    const qint64 late = t.addDate(mine, QDate(2004, 2, 3), QTime(15, 0), QTime(16, 0));
    t.addDate(theirs, QDate(2004, 2, 3), QTime(9, 0), QTime(10, 0));
    t.addDate(mine, QDate(2004, 2, 4), QTime(9, 0), QTime(10, 0));
    const qint64 early = t.addDate(mine, QDate(2004, 2, 3), QTime(8, 0), QTime(9, 0));

    const std::vector<Occurrence> day = PlannerStore(t.db()).loadDay(1, QDate(2004, 2, 3));
    QCOMPARE(day.size(), std::size_t(2));
    // In the order of the records, as the labels are numbered.
    QCOMPARE(day[0].PlannerElementID, late);
    QCOMPARE(day[1].PlannerElementID, early);
    QCOMPARE(day[1].PanelText, QStringLiteral("Mine"));
    QCOMPARE(day[1].StartRow, 96);
    QCOMPARE(day[1].EndRow, 108);
    QVERIFY(PlannerStore(t.db()).loadDay(1, QDate(2004, 2, 5)).empty());
}

void tst_PlannerStore::dateLiterals_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("iso");

    QTest::newRow("month first") << "02/03/2004"
                                 << "2004-02-03";
    QTest::newRow("month first, between #") << "#02/03/2004#"
                                            << "2004-02-03";
    QTest::newRow("iso") << "2004-02-03"
                         << "2004-02-03";
    QTest::newRow("iso, between #") << "#2004-02-03#"
                                    << "2004-02-03";
    QTest::newRow("short, afternoon") << "#2/3/04 08:30 PM#"
                                      << "2004-02-03 20:30:00";
    QTest::newRow("short, after midnight") << "2/3/04 12:05 AM"
                                           << "2004-02-03 00:05:00";
    QTest::newRow("two-digit year, last century") << "12/31/99"
                                                  << "1999-12-31";
    QTest::newRow("no such day") << "02/30/2004"
                                 << "";
    QTest::newRow("day first is no literal") << "13/02/2004"
                                             << "";
    QTest::newRow("time alone") << "#10:00:00#"
                                << "";
    QTest::newRow("text") << "tomorrow"
                          << "";
}

void tst_PlannerStore::dateLiterals()
{
    QFETCH(QString, literal);
    QFETCH(QString, iso);
    QCOMPARE(PlannerStore::isoDateLiteral(literal), iso);
}

void tst_PlannerStore::dateLiteralsSelectTheSameRecords()
{
    PlannerTestDb t;
    const qint64 root = t.addRoot(1, QStringLiteral("Event"));
    t.addDate(root, QDate(2004, 2, 3), QTime(9, 0), QTime(10, 0));
    t.addDate(root, QDate(2004, 3, 2), QTime(9, 0), QTime(10, 0));
    t.addDate(root, QDate(2004, 2, 3), QTime(11, 0), QTime(12, 0));
    const QString sql = QStringLiteral("SELECT PlannerElementID FROM \"Planner Q\" "
                                       "WHERE \"Planner date\" = :day ORDER BY 1");
    const QStringList monthFirst =
        t.column(sql, {{QStringLiteral(":day"), PlannerStore::isoDateLiteral("#02/03/2004#")}});
    QCOMPARE(monthFirst, (QStringList{"1", "3"}));
    QCOMPARE(t.column(sql, {{QStringLiteral(":day"), PlannerStore::isoDateLiteral("2004-02-03")}}),
             monthFirst);
    // The tray's form with a time compares with the notice dates.
    QCOMPARE(t.column(QStringLiteral("SELECT PlannerElementID FROM \"Planner Q\" "
                                     "WHERE \"Notice date\" >= :at ORDER BY 1"),
                      {{QStringLiteral(":at"), PlannerStore::isoDateLiteral("2/3/04 10:30 AM")}}),
             (QStringList{"2", "3"}));
}

QTEST_GUILESS_MAIN(tst_PlannerStore)
#include "tst_PlannerStore.moc"
