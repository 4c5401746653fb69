// The task store on a real database: the filters under a moving clock, the
// search, the computed columns and views, the other user's tasks, the schema
// step over a database of the previous version, and the writes that must
// happen whole or not at all.
#include "../planner/PlannerTestDb.h"
#include "platform/Clock.h"
#include "tasks/TaskStore.h"

#include <QTest>

using namespace zarno;
using namespace zarno::tasks;
using zarno::planner::testing::PlannerTestDb;

namespace {

const QDate kToday(2026, 3, 10);

QList<qint64> ids(const std::vector<TaskListRow>& rows)
{
    QList<qint64> out;
    for (const TaskListRow& r : rows)
        out << r.task.TaskID;
    return out;
}

TaskRecord task(const QString& text, std::optional<QDate> due = std::nullopt,
                std::optional<QDate> done = std::nullopt)
{
    TaskRecord t;
    t.Description = text;
    t.assigned = kToday.addDays(-30);
    t.due = due;
    t.completion = done;
    return t;
}

} // namespace

class TestTaskStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtersSelectTheirTasks_data();
    void filtersSelectTheirTasks();
    void computedColumnsFollowTheClock();
    void searchIsBoundAndUsesTheSearchPattern_data();
    void searchIsBoundAndUsesTheSearchPattern();
    void anotherUsersTasksAreNotFound();
    void trayViewsCountOpenTasks();
    void descriptionKeepsFiftyCharacters();
    void schemaStepKeepsTasksAndTheirEvents();
    void deleteRemovesChecklistAndEvents();
    void failingDeleteKeepsEverything();
    void pasteAddsAllItemsOrNone();
};

// Eight tasks, one of each kind the filters tell apart:
//  1 open, overdue            2 open, due today        3 open, due tomorrow
//  4 open, no due date        5 done, due today        6 done late (overdue)
//  7 done on time, due later  8 open, overdue by a week
void TestTaskStore::filtersSelectTheirTasks_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("Today & Overdue") << 0 << QList<qint64>{1, 2, 8};
    QTest::newRow("Today & Compl.") << 1 << QList<qint64>{2, 5};
    QTest::newRow("Today") << 2 << QList<qint64>{2};
    QTest::newRow("Overdue") << 3 << QList<qint64>{1, 8};
    QTest::newRow("Not completed") << 4 << QList<qint64>{1, 2, 3, 4, 8};
    QTest::newRow("Completed") << 5 << QList<qint64>{5, 6, 7};
    QTest::newRow("All") << 6 << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("no entry chosen") << -1 << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
}

void TestTaskStore::filtersSelectTheirTasks()
{
    QFETCH(int, filter);
    QFETCH(QList<qint64>, expected);
    ScopedMockClock clock(QDateTime(kToday, QTime(9, 0)));
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    store.insert(task("overdue", kToday.addDays(-1)));
    store.insert(task("today", kToday));
    store.insert(task("tomorrow", kToday.addDays(1)));
    store.insert(task("no due date"));
    store.insert(task("done today", kToday, kToday));
    store.insert(task("done late", kToday.addDays(-3), kToday.addDays(-1)));
    store.insert(task("done early", kToday.addDays(5), kToday.addDays(-2)));
    store.insert(task("a week late", kToday.addDays(-7)));
    TaskStore(db.db(), 2).insert(task("someone else's", kToday));
    QCOMPARE(ids(store.list(filter, QString())), expected);
}

void TestTaskStore::computedColumnsFollowTheClock()
{
    ScopedMockClock clock(QDateTime(kToday, QTime(23, 59)));
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    const qint64 plumber = store.insert(task("Call the plumber", kToday.addDays(1)));
    const qint64 late = store.insert(task("late", kToday.addDays(-4), kToday.addDays(-1)));
    const qint64 early = store.insert(task("early", kToday, kToday.addDays(-2)));
    const qint64 undated = store.insert(task("undated", std::nullopt, kToday));
    auto row = [&](qint64 id) {
        for (const TaskListRow& r : store.list(6, QString()))
            if (r.task.TaskID == id)
                return r;
        return TaskListRow{};
    };
    QCOMPARE(row(plumber).dueDays, std::optional<qint64>(1));
    QCOMPARE(row(late).performance, std::optional<qint64>(3));
    QCOMPARE(row(early).performance, std::optional<qint64>(-2));
    QCOMPARE(row(undated).dueDays, std::nullopt);
    QCOMPARE(row(undated).performance, std::nullopt);

    // No write: the next day the same task is due today, then overdue.
    clock->setNow(QDateTime(kToday.addDays(1), QTime(0, 1)));
    QCOMPARE(row(plumber).dueDays, std::optional<qint64>(0));
    clock->setNow(QDateTime(kToday.addDays(3), QTime(8, 0)));
    QCOMPARE(row(plumber).dueDays, std::optional<qint64>(-2));
}

void TestTaskStore::searchIsBoundAndUsesTheSearchPattern_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("apostrophe") << "today's" << QStringList{"Today's shopping"};
    QTest::newRow("percent is plain") << "%" << QStringList{"Raise 5% more"};
    QTest::newRow("underscore is plain") << "_" << QStringList{"file_name"};
    QTest::newRow("case beyond ASCII") << "ÄPFEL" << QStringList{"Äpfel kaufen"};
    QTest::newRow("one digit") << "#%" << QStringList{"Raise 5% more"};
    QTest::newRow("set") << "[fr]" << QStringList{"Raise 5% more", "file_name", "Äpfel kaufen"};
    QTest::newRow("blanks only: no search")
        << "   " << QStringList{"Today's shopping", "Raise 5% more", "file_name", "Äpfel kaufen"};
    QTest::newRow("blanks are kept") << " more" << QStringList{"Raise 5% more"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void TestTaskStore::searchIsBoundAndUsesTheSearchPattern()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    for (const char* text : {"Today's shopping", "Raise 5% more", "file_name", "Äpfel kaufen"})
        store.insert(task(QString::fromUtf8(text)));
    TaskStore(db.db(), 2).insert(task("Today's shopping too"));
    QStringList found;
    for (const TaskListRow& r : store.list(6, search))
        found << r.task.Description;
    QCOMPARE(found, expected);
}

void TestTaskStore::anotherUsersTasksAreNotFound()
{
    PlannerTestDb db;
    TaskStore ann(db.db(), 1);
    TaskStore bob(db.db(), 2);
    const qint64 id = ann.insert(task("Ann's"));
    const qint64 item = ann.addCheckItem(id, "step");
    QVERIFY(!bob.find(id));
    TaskRecord changed = *ann.find(id);
    changed.Description = "taken over";
    QVERIFY(!bob.update(changed));
    QVERIFY(!bob.setPriority(id, "10"));
    QVERIFY(!bob.remove(id));
    QVERIFY(bob.checklist(id).empty());
    QVERIFY(!bob.findCheckItem(item));
    QVERIFY(!bob.setCheckStatus(item, true));
    QVERIFY(!bob.setCheckText(item, "x"));
    QVERIFY(!bob.removeCheckItem(item));
    QCOMPARE(bob.addCheckItem(id, "x"), qint64(0));
    QVERIFY(!bob.pasteCheckItems(id, {"x"}));
    QCOMPARE(ann.find(id)->Description, QStringLiteral("Ann's"));
    QCOMPARE(ann.checklist(id).size(), size_t(1));
    QCOMPARE(ann.checklist(id)[0].Status, false);
}

void TestTaskStore::trayViewsCountOpenTasks()
{
    ScopedMockClock clock(QDateTime(kToday, QTime(9, 0)));
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    store.insert(task("later", kToday.addDays(2)));
    store.insert(task("undated"));
    store.insert(task("today", kToday));
    store.insert(task("done today", kToday, kToday));
    store.insert(task("overdue", kToday.addDays(-1)));
    store.insert(task("soon", kToday.addDays(1)));
    auto count = [&](const char* view, qint64 user) {
        return db.column(
            QStringLiteral("SELECT Count FROM [%1] WHERE UserLink = :u").arg(QLatin1String(view)),
            {{QStringLiteral(":u"), user}});
    };
    QCOMPARE(count("Task pending count Q", 1), QStringList{"4"});
    QCOMPARE(count("Task today count Q", 1), QStringList{"1"});
    QCOMPARE(count("Task overdue count Q", 1), QStringList{"1"});
    QCOMPARE(count("Task pending count Q", 2), QStringList{});
    QCOMPARE(db.column(QStringLiteral("SELECT Description || ':' || ifnull(Duedays, '-') "
                                      "FROM [Task incomplete list Q] WHERE UserLink = 1")),
             (QStringList{"overdue:-1", "today:0", "soon:1", "later:2", "undated:-"}));
}

void TestTaskStore::descriptionKeepsFiftyCharacters()
{
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    const QString longText = QString(60, QLatin1Char('x'));
    const qint64 id = store.insert(task(longText));
    QCOMPARE(store.find(id)->Description, QString(50, QLatin1Char('x')));
    // The event editor renames the task of an event made from it.
    db->exec(QStringLiteral("UPDATE Tasks SET Description = :d WHERE TaskID = :id"),
             {{QStringLiteral(":d"), QString(70, QLatin1Char('y'))}, {QStringLiteral(":id"), id}});
    QCOMPARE(store.find(id)->Description, QString(50, QLatin1Char('y')));
}

void TestTaskStore::schemaStepKeepsTasksAndTheirEvents()
{
    QTemporaryDir dir;
    db::OpenOptions options;
    options.create = true;
    auto database =
        db::Database::open(dir.filePath(QStringLiteral("ZARNO.mdb")), QStringLiteral("k"), options);
    PlannerTestDb registersTheSteps;
    std::vector<db::Migration> before;
    for (const db::Migration& m : core::schemaSteps())
        if (m.version < 5)
            before.push_back(m);
    QVERIFY(db::runMigrations(*database, before) < 5);
    database->exec(QStringLiteral("INSERT INTO Tasks (UserLink, Description) VALUES (1, 'Paint')"));
    const qint64 taskId = database->lastInsertId();
    database->exec(
        QStringLiteral("INSERT INTO \"Planner root\" (UserLink, TaskLink) VALUES (1, :t)"),
        {{QStringLiteral(":t"), taskId}});
    const qint64 root = database->lastInsertId();
    database->exec(QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                                  "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                                  "VALUES (:r, '2026-03-10', '08:00:00', '09:00:00', 96, 108)"),
                   {{QStringLiteral(":r"), root}});

    QVERIFY(db::runMigrations(*database, core::schemaSteps()) >= 5);
    TaskStore store(*database, 1);
    const std::optional<TaskRecord> kept = store.find(taskId);
    QVERIFY(kept);
    QCOMPARE(kept->Description, QStringLiteral("Paint"));
    QVERIFY(!kept->assigned && !kept->due && !kept->completion);
    QVERIFY(kept->priority.isEmpty());
    QCOMPARE(database->scalar(QStringLiteral("SELECT PanelText FROM \"Planner Q\"")).toString(),
             QStringLiteral("Paint"));
    QCOMPARE(store.list(4, QString()).size(), size_t(1));
    QVERIFY(store.addCheckItem(taskId, QStringLiteral("primer")) > 0);
}

void TestTaskStore::deleteRemovesChecklistAndEvents()
{
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    const qint64 id = store.insert(task("Paint"));
    const qint64 other = store.insert(task("Other"));
    store.addCheckItem(id, "primer");
    const qint64 root = db.addRoot(1, QString(), 0, {}, {}, id);
    db.addDate(root, kToday, QTime(8, 0), QTime(9, 0));
    const qint64 otherRoot = db.addRoot(1, QString(), 0, {}, {}, other);
    QVERIFY(store.remove(id));
    QVERIFY(!store.find(id));
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Checklist")).toInt(), 0);
    QCOMPARE(db.column(QStringLiteral("SELECT PlannerID FROM \"Planner root\"")),
             QStringList{QString::number(otherRoot)});
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Planner dates\"")).toInt(), 0);
    QVERIFY(!store.remove(id));
}

void TestTaskStore::failingDeleteKeepsEverything()
{
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    const qint64 id = store.insert(task("Paint"));
    store.addCheckItem(id, "primer");
    const qint64 root = db.addRoot(1, QString(), 0, {}, {}, id);
    db.addDate(root, kToday, QTime(8, 0), QTime(9, 0));
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"Planner root\" "
                            "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const QStringList before = db.snapshot();
    QVERIFY_THROWS_EXCEPTION(db::DbError, store.remove(id));
    QCOMPARE(db.snapshot(), before);
    QCOMPARE(store.checklist(id).size(), size_t(1));
}

void TestTaskStore::pasteAddsAllItemsOrNone()
{
    PlannerTestDb db;
    TaskStore store(db.db(), 1);
    const qint64 id = store.insert(task("Paint"));
    store.addCheckItem(id, "own");
    QVERIFY(store.pasteCheckItems(id, {"a", "b"}));
    QStringList texts;
    for (const CheckItem& c : store.checklist(id))
        texts << c.Checktext;
    QCOMPARE(texts, (QStringList{"own", "a", "b"}));

    // The second text is refused: the first is not kept either.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             store.pasteCheckItems(id, {"c", QString(51, QLatin1Char('z'))}));
    QCOMPARE(store.checklist(id).size(), size_t(3));
}

QTEST_GUILESS_MAIN(TestTaskStore)
#include "tst_TaskStore.moc"
