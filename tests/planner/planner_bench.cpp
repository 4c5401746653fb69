// What the planner's store costs next to the bare statements it runs, on a
// database of about 100,000 occurrences across several users: saving a daily
// series of ten years, loading one day, the minute's reminder check.
// Not a test; it prints figures.

#include "BenchTiming.h"
#include "PlannerTestDb.h"

#include "planner/OccurrenceStore.h"
#include "planner/PlannerStore.h"
#include "platform/Clock.h"
#include "platform/VbDate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zarno;
using zarno::bench::medianMs;
using namespace zarno::planner;

namespace {

constexpr int kUsers = 10;
constexpr int kEventsPerUser = 100;
constexpr int kDatesPerEvent = 100;

// Series of every interval spread over 2000 to 2030, all stored in one go.
void populate(db::Database& db)
{
    QRandomGenerator random(20040203);
    db::Transaction transaction(db);
    db::Statement root = db.prepare(
        QStringLiteral("INSERT INTO \"Planner root\" (UserLink, \"Planner text\", Repeatflag, "
                       "\"Alarm lead value\", \"Alarm lead unit\") VALUES (:u, :x, :r, 15, 'n')"));
    db::Statement date = db.prepare(QStringLiteral(
        "INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", \"Start time\", "
        "\"End time\", \"Start row\", \"End row\") VALUES (:p, :d, :s, :e, :sr, :er)"));
    for (int user = 1; user <= kUsers; ++user) {
        for (int event = 0; event < kEventsPerUser; ++event) {
            const int repeat = int(random.bounded(3));
            root.bind(QStringLiteral(":u"), user)
                .bind(QStringLiteral(":x"), QStringLiteral("Event %1").arg(event))
                .bind(QStringLiteral(":r"), repeat)
                .execute();
            const qint64 id = db.lastInsertId();
            const QDate first = QDate(2000, 1, 1).addDays(random.bounded(365 * 25));
            const int startRow = int(random.bounded(200));
            const QTime start = QTime(0, 0).addSecs(startRow * 300);
            date.bind(QStringLiteral(":p"), id)
                .bind(QStringLiteral(":s"), start)
                .bind(QStringLiteral(":e"), start.addSecs(3600))
                .bind(QStringLiteral(":sr"), startRow)
                .bind(QStringLiteral(":er"), startRow + 12);
            for (int k = 0; k < kDatesPerEvent; ++k) {
                const QDate day = repeat == 0   ? first.addDays(k)
                                  : repeat == 1 ? first.addDays(7 * k)
                                                : first.addMonths(k);
                date.bind(QStringLiteral(":d"), day.toString(Qt::ISODate)).execute();
            }
        }
    }
    transaction.commit();
}

EventSave tenYearsDaily(int run)
{
    EventSave save;
    save.userLink = 1 + run % kUsers;
    save.text = QStringLiteral("Daily");
    save.alarmLeadValue = QStringLiteral("10");
    save.alarmLeadUnit = QStringLiteral("n");
    save.firstDate = QDate(2004, 1, 1);
    save.newLastDate = QDate(2013, 12, 31);
    save.startTime = QTime(7, 0);
    save.endTime = QTime(7, 30);
    return save;
}

void bareSave(db::Database& db, const EventSave& save)
{
    db::Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO \"Planner root\" (UserLink, \"Planner text\", "
                           "Repeatflag, \"Alarm lead value\", \"Alarm lead unit\") "
                           "VALUES (:u, :x, 0, 10, 'n')"),
            {{QStringLiteral(":u"), save.userLink}, {QStringLiteral(":x"), save.text}});
    db::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", \"Start time\", "
        "\"End time\", \"Start row\", \"End row\") VALUES (:p, :d, '07:00:00', '07:30:00', 84, "
        "90)"));
    insert.bind(QStringLiteral(":p"), db.lastInsertId());
    for (QDate day = save.firstDate; day <= save.newLastDate; day = day.addDays(1))
        insert.bind(QStringLiteral(":d"), day.toString(Qt::ISODate)).execute();
    transaction.commit();
}

int bareDay(db::Database& db, qint64 user, const QDate& day)
{
    db::Statement query = db.prepare(QStringLiteral(
        "SELECT r.PlannerID, r.UserLink, r.TaskLink, r.\"Planner text\", r.Repeatflag, "
        "r.\"Alarm lead value\", r.\"Alarm lead unit\", d.PlannerElementID, d.\"Planner date\", "
        "d.\"Start time\", d.\"End time\", d.\"Start row\", d.\"End row\" "
        "FROM \"Planner dates\" AS d JOIN \"Planner root\" AS r ON r.PlannerID = d.PlannerLink "
        "WHERE r.UserLink = :u AND d.\"Planner date\" = :d ORDER BY d.PlannerElementID"));
    query.bind(QStringLiteral(":u"), user).bind(QStringLiteral(":d"), day.toString(Qt::ISODate));
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < query.columnCount(); ++i)
            query.value(i);
        ++rows;
    }
    return rows;
}

// The search's rows without the view and the pattern function: the same
// join, the engine's own LIKE.
int bareSearch(db::Database& db, qint64 user, const QString& word)
{
    db::Statement query = db.prepare(QStringLiteral(
        "SELECT d.PlannerElementID, d.\"Planner date\", d.\"Start time\", d.\"End time\", "
        "CASE WHEN r.TaskLink <> 0 THEN t.Description ELSE r.\"Planner text\" END AS PanelText, "
        "d.\"Start row\" FROM \"Planner dates\" AS d JOIN \"Planner root\" AS r "
        "ON r.PlannerID = d.PlannerLink LEFT JOIN Tasks AS t ON r.TaskLink <> 0 AND "
        "t.TaskID = r.TaskLink WHERE r.UserLink = :u AND PanelText LIKE :w "
        "ORDER BY d.\"Planner date\", d.\"Start time\", d.PlannerElementID"));
    query.bind(QStringLiteral(":u"), user).bind(QStringLiteral(":w"), u'%' + word + u'%');
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < query.columnCount(); ++i)
            query.value(i);
        ++rows;
    }
    return rows;
}

// The totals of one user's occurrences under a condition on the date, as
// one aggregate over the join.
int bareTotals(db::Database& db, qint64 user, const QString& dateCondition,
               const db::Params& params)
{
    db::Statement query = db.prepare(
        QStringLiteral(
            "SELECT count(*), min(d.\"Start time\"), max(d.\"Start time\"), "
            "sum((substr(d.\"End time\", 1, 2) * 60 + substr(d.\"End time\", 4, 2)) "
            "- (substr(d.\"Start time\", 1, 2) * 60 + substr(d.\"Start time\", 4, 2))) "
            "FROM \"Planner dates\" AS d JOIN \"Planner root\" AS r ON r.PlannerID = d.PlannerLink "
            "WHERE r.UserLink = :u AND ") +
        dateCondition);
    query.bind(QStringLiteral(":u"), user).bindAll(params);
    return query.next() ? int(query.int64(query.columnName(0))) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ScopedMockClock clock(QDateTime(QDate(2010, 6, 15), QTime(9, 0)));
    // The program's own page cache.
    testing::PlannerTestDb t(db::OpenOptions().cacheKiB);
    db::Database& db = t.db();

    QElapsedTimer timer;
    timer.start();
    populate(db);
    const QString count = t.column(QStringLiteral("SELECT count(*) FROM \"Planner dates\"")).at(0);
    std::printf("database: %s occurrences of %d users, built in %.0f ms\n", qPrintable(count),
                kUsers, double(timer.elapsed()));

    PlannerStore store(db);
    // Alternating, so that both see a database of the same size.
    constexpr int saveRuns = 7;
    std::vector<double> storeSaves;
    std::vector<double> plainSaves;
    int added = 0;
    for (int run = 0; run < saveRuns; ++run) {
        storeSaves.push_back(
            medianMs(1, [&] { added = store.saveEvent(tenYearsDaily(run)).added; }));
        plainSaves.push_back(medianMs(1, [&] { bareSave(db, tenYearsDaily(run)); }));
    }
    std::sort(storeSaves.begin(), storeSaves.end());
    std::sort(plainSaves.begin(), plainSaves.end());
    const double storeSave = storeSaves[saveRuns / 2];
    const double plainSave = plainSaves[saveRuns / 2];
    std::printf("save a daily series of 10 years (%d occurrences), median of %d:\n", added,
                saveRuns);
    std::printf("  PlannerStore::saveEvent  %8.2f ms\n", storeSave);
    std::printf("  bare SQL, one transaction %7.2f ms\n", plainSave);

    // A day of a user with the ten-year series among its events.
    const QDate day(2010, 6, 15);
    constexpr int dayRuns = 2000;
    std::size_t rows = 0;
    int plainRows = 0;
    const double storeDay = medianMs(9, [&] {
        for (int i = 0; i < dayRuns; ++i)
            rows = store.loadDay(1, day).size();
    });
    const double plainDay = medianMs(9, [&] {
        for (int i = 0; i < dayRuns; ++i)
            plainRows = bareDay(db, 1, day);
    });
    std::printf("load one day (%zu occurrences, bare SQL %d), per call:\n", rows, plainRows);
    std::printf("  PlannerStore::loadDay    %8.1f us\n", storeDay * 1000 / dayRuns);
    std::printf("  bare SQL                 %8.1f us\n", plainDay * 1000 / dayRuns);

    bool due = false;
    const double notice = medianMs(9, [&] {
        for (int i = 0; i < 200; ++i)
            due = store.hasDueNotice(1);
    });
    std::printf("reminder check of one user (%s):\n  PlannerStore::hasDueNotice %6.1f us\n",
                due ? "due" : "none due", notice * 1000 / 200);

    // Every text of the database holds the word: the search lists all of
    // the user's occurrences.
    OccurrenceStore occurrences(db);
    std::size_t hits = 0;
    int plainHits = 0;
    const double storeSearch = medianMs(
        9, [&] { hits = occurrences.search(2, fragmentPattern(QStringLiteral("event"))).size(); });
    const double plainSearch =
        medianMs(9, [&] { plainHits = bareSearch(db, 2, QStringLiteral("event")); });
    std::printf("search for a common word (%zu occurrences, bare SQL %d):\n", hits, plainHits);
    std::printf("  OccurrenceStore::search  %8.2f ms\n", storeSearch);
    std::printf("  bare SQL with LIKE       %8.2f ms\n", plainSearch);

    // The summary's three reads of a user's day, week and month.
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    const db::Params dayParam{{QStringLiteral(":d"), vb::isoDate(day)}};
    const db::Params weekParams{{QStringLiteral(":a"), vb::isoDate(sunday)},
                                {QStringLiteral(":b"), vb::isoDate(sunday.addDays(6))}};
    const db::Params monthParams{
        {QStringLiteral(":a"), vb::isoDate(QDate(day.year(), day.month(), 1))},
        {QStringLiteral(":b"), vb::isoDate(QDate(day.year(), day.month(), day.daysInMonth()))}};
    struct Read {
        const char* name;
        std::function<int()> store;
        std::function<int()> bare;
    };
    const Read reads[] = {
        {"day", [&] { return occurrences.dayTotals(1, day)->EventCount; },
         [&] {
             return bareTotals(db, 1, QStringLiteral("d.\"Planner date\" = :d"), dayParam);
         }},
        {"week",
         [&] { return occurrences.weekTotals(1, day.year(), vb::weekOfYear(day))->EventCount; },
         [&] {
             return bareTotals(db, 1, QStringLiteral("d.\"Planner date\" BETWEEN :a AND :b"),
                               weekParams);
         }},
        {"month", [&] { return occurrences.monthTotals(1, day.year(), day.month())->EventCount; },
         [&] {
             return bareTotals(db, 1, QStringLiteral("d.\"Planner date\" BETWEEN :a AND :b"),
                               monthParams);
         }},
    };
    std::printf("planner summary of one user, per read:\n");
    for (const Read& read : reads) {
        int storeCount = 0;
        int plainCount = 0;
        const double storeMs = medianMs(9, [&] { storeCount = read.store(); });
        const double plainMs = medianMs(9, [&] { plainCount = read.bare(); });
        std::printf("  %-5s totals view %8.3f ms (%d events), bare SQL %8.3f ms (%d events)\n",
                    read.name, storeMs, storeCount, plainMs, plainCount);
    }
    return 0;
}
