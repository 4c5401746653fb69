// Deleting and rescheduling some occurrences of an event, the event search
// and the planner's totals, on a real database.
#include "PlannerTestDb.h"

#include "planner/OccurrenceStore.h"
#include "platform/VbDate.h"

#include <QTest>

using namespace zarno;
using namespace zarno::planner;
using zarno::planner::testing::PlannerTestDb;

Q_DECLARE_METATYPE(Scope)

namespace {

// A weekly event across the year end and an event of another user.
struct Series {
    qint64 root = 0;
    std::vector<qint64> dates;
    std::vector<QDate> days;
};

const std::vector<QDate> kWeekly{QDate(2004, 12, 22), QDate(2004, 12, 29), QDate(2005, 1, 5),
                                 QDate(2005, 1, 12)};

} // namespace

class TestOccurrenceStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void deleteScopes_data();
    void deleteScopes();
    void deletingTheOnlyOccurrenceRemovesTheRoot();
    void deleteWithoutScopeDeletesNothing();
    void goneOccurrenceWritesNothing();
    void rescheduleScopes_data();
    void rescheduleScopes();
    void newEndOnlyWhereItFollowsTheStart();
    void searchMatchesTheUsersTexts_data();
    void searchMatchesTheUsersTexts();
    void dayTotals();
    void weekAndMonthTotals();

private:
    Series addWeekly(qint64 user, const QString& text);
    // Every date and time of the event, "yyyy-mm-dd hh:mm-hh:mm row-row".
    QStringList datesOf(qint64 root);
    QStringList otherRows();

    std::unique_ptr<PlannerTestDb> m_db;
    Series m_series;
    Series m_other;
};

void TestOccurrenceStore::init()
{
    m_db = std::make_unique<PlannerTestDb>();
    m_series = addWeekly(1, QStringLiteral("Team meeting"));
    m_other = addWeekly(1, QStringLiteral("Gym"));
}

void TestOccurrenceStore::cleanup()
{
    m_db.reset();
}

Series TestOccurrenceStore::addWeekly(qint64 user, const QString& text)
{
    Series s;
    s.root = m_db->addRoot(user, text, 1, 15, QStringLiteral("n"));
    for (const QDate& day : kWeekly)
        s.dates.push_back(m_db->addDate(s.root, day, QTime(14, 0), QTime(15, 0)));
    s.days = kWeekly;
    return s;
}

QStringList TestOccurrenceStore::datesOf(qint64 root)
{
    return m_db->column(
        QStringLiteral("SELECT \"Planner date\" || ' ' || substr(\"Start time\", 1, 5) || '-' || "
                       "substr(\"End time\", 1, 5) || ' ' || \"Start row\" || '-' || \"End row\" "
                       "FROM \"Planner dates\" WHERE PlannerLink = :p ORDER BY \"Planner date\""),
        {{QStringLiteral(":p"), root}});
}

QStringList TestOccurrenceStore::otherRows()
{
    QStringList rows;
    for (const QString& row : m_db->snapshot()) {
        if (!row.startsWith(QStringLiteral("\"Planner root\"|%1|").arg(m_series.root)))
            rows.append(row);
    }
    rows.removeIf([&](const QString& r) {
        return r.startsWith(QStringLiteral("\"Planner dates\"")) &&
               r.section(u'|', 2, 2) == QString::number(m_series.root);
    });
    return rows;
}

void TestOccurrenceStore::deleteScopes_data()
{
    QTest::addColumn<int>("on");
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<QList<int>>("left");

    QTest::newRow("only the second") << 1 << Scope::Only << QList<int>{0, 2, 3};
    QTest::newRow("from the second and later") << 1 << Scope::Later << QList<int>{0};
    QTest::newRow("prior to the third, across the year end")
        << 2 << Scope::Prior << QList<int>{2, 3};
    QTest::newRow("later from the first deletes all") << 0 << Scope::Later << QList<int>{};
    QTest::newRow("all") << 2 << Scope::All << QList<int>{};
}

void TestOccurrenceStore::deleteScopes()
{
    QFETCH(int, on);
    QFETCH(Scope, scope);
    QFETCH(QList<int>, left);

    const QStringList before = datesOf(m_series.root);
    const QStringList others = otherRows();
    QVERIFY(OccurrenceStore(m_db->db())
                .deleteOccurrences(m_series.root, m_series.dates[size_t(on)], kWeekly[size_t(on)],
                                   scope));
    QStringList expected;
    for (int i : left)
        expected.append(before[i]);
    QCOMPARE(datesOf(m_series.root), expected);
    // The root stays, untouched, while it has dates; it goes with the last.
    const QVariant text = (*m_db)->scalar(
        QStringLiteral("SELECT \"Planner text\" FROM \"Planner root\" WHERE PlannerID = :p"),
        {{QStringLiteral(":p"), m_series.root}});
    QCOMPARE(text.isNull(), left.isEmpty());
    if (!left.isEmpty())
        QCOMPARE(text.toString(), QStringLiteral("Team meeting"));
    QCOMPARE(otherRows(), others);
}

void TestOccurrenceStore::deletingTheOnlyOccurrenceRemovesTheRoot()
{
    const qint64 root = m_db->addRoot(1, QStringLiteral("Once"));
    const qint64 date = m_db->addDate(root, QDate(2004, 3, 10), QTime(9, 0), QTime(10, 0));
    QVERIFY(
        OccurrenceStore(m_db->db()).deleteOccurrences(root, date, QDate(2004, 3, 10), Scope::Only));
    QVERIFY(!(*m_db)
                 ->scalar(QStringLiteral("SELECT 1 FROM \"Planner root\" WHERE PlannerID = :p"),
                          {{QStringLiteral(":p"), root}})
                 .isValid());
}

void TestOccurrenceStore::deleteWithoutScopeDeletesNothing()
{
    const QStringList before = m_db->snapshot();
    QVERIFY(OccurrenceStore(m_db->db())
                .deleteOccurrences(m_series.root, m_series.dates[1], kWeekly[1], std::nullopt));
    QCOMPARE(m_db->snapshot(), before);
}

void TestOccurrenceStore::goneOccurrenceWritesNothing()
{
    OccurrenceStore store(m_db->db());
    QVERIFY(store.deleteOccurrences(m_series.root, m_series.dates[1], kWeekly[1], Scope::Only));
    const QStringList before = m_db->snapshot();
    for (Scope scope : {Scope::Only, Scope::Later, Scope::Prior, Scope::All}) {
        QVERIFY(!store.deleteOccurrences(m_series.root, m_series.dates[1], kWeekly[1], scope));
        QVERIFY(!store.reschedule(m_series.root, m_series.dates[1], kWeekly[1], scope,
                                  {QTime(9, 0), QTime(10, 0), true}));
    }
    // An occurrence of another event is no occurrence of this one.
    QVERIFY(!store.deleteOccurrences(m_series.root, m_other.dates[0], kWeekly[0], Scope::All));
    QCOMPARE(m_db->snapshot(), before);
}

void TestOccurrenceStore::rescheduleScopes_data()
{
    QTest::addColumn<int>("on");
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<QList<int>>("moved");

    QTest::newRow("only the second") << 1 << Scope::Only << QList<int>{1};
    QTest::newRow("the second and later") << 1 << Scope::Later << QList<int>{1, 2, 3};
    QTest::newRow("the third and prior, across the year end")
        << 2 << Scope::Prior << QList<int>{0, 1, 2};
    QTest::newRow("all") << 3 << Scope::All << QList<int>{0, 1, 2, 3};
}

void TestOccurrenceStore::rescheduleScopes()
{
    QFETCH(int, on);
    QFETCH(Scope, scope);
    QFETCH(QList<int>, moved);

    const QStringList others = otherRows();
    const QStringList rootBefore =
        m_db->column(QStringLiteral("SELECT \"Planner text\" || Repeatflag || \"Alarm lead value\" "
                                    "FROM \"Planner root\" WHERE PlannerID = :p"),
                     {{QStringLiteral(":p"), m_series.root}});
    QVERIFY(OccurrenceStore(m_db->db())
                .reschedule(m_series.root, m_series.dates[size_t(on)], kWeekly[size_t(on)], scope,
                            {QTime(9, 0), QTime(10, 0), true}));
    QStringList expected;
    for (int i = 0; i < 4; ++i) {
        expected.append(vb::isoDate(kWeekly[size_t(i)]) +
                        (moved.contains(i) ? QStringLiteral(" 09:00-10:00 108-120")
                                           : QStringLiteral(" 14:00-15:00 168-180")));
    }
    QCOMPARE(datesOf(m_series.root), expected);
    QCOMPARE(m_db->column(QStringLiteral("SELECT \"Planner text\" || Repeatflag || "
                                         "\"Alarm lead value\" FROM \"Planner root\" "
                                         "WHERE PlannerID = :p"),
                          {{QStringLiteral(":p"), m_series.root}}),
             rootBefore);
    QCOMPARE(otherRows(), others);
}

void TestOccurrenceStore::newEndOnlyWhereItFollowsTheStart()
{
    // The fourth starts later that day: a new end of 14:30 would come
    // before its start.
    (*m_db)->exec(
        QStringLiteral("UPDATE \"Planner dates\" SET \"Start time\" = '16:00:00', "
                       "\"End time\" = '17:00:00', \"Start row\" = 192, \"End row\" = 204 "
                       "WHERE PlannerElementID = :e"),
        {{QStringLiteral(":e"), m_series.dates[3]}});
    QVERIFY(OccurrenceStore(m_db->db())
                .reschedule(m_series.root, m_series.dates[0], kWeekly[0], Scope::All,
                            {QTime(14, 0), QTime(14, 30), false}));
    QCOMPARE(datesOf(m_series.root),
             (QStringList{"2004-12-22 14:00-14:30 168-174", "2004-12-29 14:00-14:30 168-174",
                          "2005-01-05 14:00-14:30 168-174", "2005-01-12 16:00-17:00 192-204"}));
}

void TestOccurrenceStore::searchMatchesTheUsersTexts_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("a word") << "Team" << QStringList{"Team meeting", "Team 100% review"};
    QTest::newRow("letter case ignored")
        << "team" << QStringList{"Team meeting", "Team 100% review"};
    QTest::newRow("percent is plain") << "%" << QStringList{"Team 100% review"};
    QTest::newRow("underscore is plain") << "_" << QStringList{"snake_case"};
    QTest::newRow("one character") << "G?m" << QStringList{"Gym"};
    QTest::newRow("a digit") << "##0" << QStringList{"Team 100% review"};
    QTest::newRow("a set") << "[gs]" << QStringList{"Team meeting", "Gym", "snake_case"};
    QTest::newRow("an open set is plain") << "[x" << QStringList{"odd [x"};
    QTest::newRow("an apostrophe is plain") << "O'Brien" << QStringList{"Call O'Brien"};
    QTest::newRow("empty lists all")
        << "" << QStringList{"Team meeting",     "Gym",    "snake_case",
                             "Team 100% review", "odd [x", "Call O'Brien"};
}

void TestOccurrenceStore::searchMatchesTheUsersTexts()
{
    QFETCH(QString, fragment);
    QFETCH(QStringList, texts);

    // Another user's occurrence never shows; the search goes by date, then
    // by start time.
    (*m_db)->exec(QStringLiteral("DELETE FROM \"Planner dates\" WHERE PlannerLink = :p AND "
                                 "\"Planner date\" > '2004-12-22'"),
                  {{QStringLiteral(":p"), m_series.root}});
    (*m_db)->exec(QStringLiteral("DELETE FROM \"Planner dates\" WHERE PlannerLink = :p AND "
                                 "\"Planner date\" > '2004-12-22'"),
                  {{QStringLiteral(":p"), m_other.root}});
    (*m_db)->exec(QStringLiteral("UPDATE \"Planner dates\" SET \"Start time\" = '15:00:00' "
                                 "WHERE PlannerLink = :p"),
                  {{QStringLiteral(":p"), m_other.root}});
    auto add = [&](qint64 user, const QString& text, const QDate& day) {
        m_db->addDate(m_db->addRoot(user, text), day, QTime(9, 0), QTime(10, 0));
    };
    add(1, QStringLiteral("snake_case"), QDate(2004, 12, 23));
    add(1, QStringLiteral("Team 100% review"), QDate(2005, 1, 2));
    add(1, QStringLiteral("odd [x"), QDate(2005, 1, 3));
    add(1, QStringLiteral("Call O'Brien"), QDate(2005, 1, 4));
    add(2, QStringLiteral("Team of another user"), QDate(2004, 12, 20));

    QStringList got;
    for (const SearchHit& h : OccurrenceStore(m_db->db()).search(1, fragmentPattern(fragment)))
        got.append(h.PanelText);
    QCOMPARE(got, texts);
}

void TestOccurrenceStore::dayTotals()
{
    const QDate day(2004, 3, 10);
    const qint64 a = m_db->addRoot(1, QStringLiteral("Morning"));
    m_db->addDate(a, day, QTime(9, 0), QTime(10, 0));
    const qint64 b = m_db->addRoot(1, QStringLiteral("Afternoon"));
    m_db->addDate(b, day, QTime(13, 0), QTime(14, 30));
    // The latest start with the earlier of two ends, and another user.
    const qint64 c = m_db->addRoot(1, QStringLiteral("Short"));
    m_db->addDate(c, day.addDays(1), QTime(13, 0), QTime(13, 15));
    m_db->addDate(c, day.addDays(1), QTime(13, 0), QTime(14, 0));
    m_db->addDate(m_db->addRoot(2, QStringLiteral("Other")), day, QTime(20, 0), QTime(21, 0));

    OccurrenceStore store(m_db->db());
    const auto t = store.dayTotals(1, day);
    QVERIFY(t);
    QCOMPARE(t->EventCount, 2);
    QCOMPARE(t->First, QTime(9, 0));
    QCOMPARE(t->Last, QTime(13, 0));
    QCOMPARE(t->LastEnd, QTime(14, 30));
    QCOMPARE(t->DurationFormat, QStringLiteral("2:30"));
    QCOMPARE(store.dayTotals(1, day.addDays(1))->LastEnd, QTime(14, 0));
    QVERIFY(!store.dayTotals(1, day.addDays(2)));
}

void TestOccurrenceStore::weekAndMonthTotals()
{
    OccurrenceStore store(m_db->db());
    // 31 December 2000 is in week 54 of 2000; 1 January 2001 in week 1.
    const qint64 root = m_db->addRoot(1, QStringLiteral("Long"));
    for (int i = 0; i < 5; ++i)
        m_db->addDate(root, QDate(2000, 12, 31), QTime(8, 0), QTime(15, 30));
    m_db->addDate(root, QDate(2001, 1, 1), QTime(8, 0), QTime(9, 0));
    QCOMPARE(vb::weekOfYear(QDate(2000, 12, 31)), 54);

    const auto week = store.weekTotals(1, 2000, 54);
    QVERIFY(week);
    QCOMPARE(week->EventCount, 5);
    QCOMPARE(week->DurationFormat, QStringLiteral("37:30"));
    QCOMPARE(store.weekTotals(1, 2001, 1)->EventCount, 1);
    // The weekly series of the fixture: 29 December 2004 and 5 January 2005
    // are weeks 53 and 1 of their own years.
    QCOMPARE(store.weekTotals(1, 2004, 53)->EventCount, 2);
    QCOMPARE(store.weekTotals(1, 2005, 2)->EventCount, 2);
    QVERIFY(!store.weekTotals(2, 2004, 53));

    const auto month = store.monthTotals(1, 2004, 12);
    QVERIFY(month);
    QCOMPARE(month->EventCount, 4);
    QCOMPARE(month->DurationFormat, QStringLiteral("4:00"));
    QCOMPARE(store.monthTotals(1, 2005, 1)->EventCount, 4);
}

QTEST_GUILESS_MAIN(TestOccurrenceStore)
#include "tst_OccurrenceStore.moc"
