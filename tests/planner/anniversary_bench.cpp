// What the anniversary queries cost next to bare statements giving the same
// rows on the same connection, on 10 users with 200 yearly series of 50
// years each: the minute check's two queries and one user's year list.
// Not a test; it prints figures.

#include "BenchTiming.h"
#include "PlannerTestDb.h"

#include "planner/AnniversaryStore.h"
#include "planner/PlannerStore.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zarno;
using zarno::bench::medianMs;
using namespace zarno::planner;

namespace {

constexpr int kUsers = 10;
constexpr int kSeriesPerUser = 200;
constexpr int kYears = 50;

void populate(db::Database& db)
{
    db::Transaction transaction(db);
    db::Statement root = db.prepare(QStringLiteral(
        "INSERT INTO Anniversaries (UserLink, Description, Repeatflag, \"Alarm lead value\", "
        "\"Alarm lead unit\") VALUES (:u, :x, 3, :l, 'd')"));
    db::Statement date = db.prepare(
        QStringLiteral("INSERT INTO \"Anniversary dates\" (AnniversaryLink, \"Anniversary date\") "
                       "VALUES (:a, :d)"));
    for (int user = 1; user <= kUsers; ++user) {
        for (int series = 0; series < kSeriesPerUser; ++series) {
            root.bind(QStringLiteral(":u"), user)
                .bind(QStringLiteral(":x"), QStringLiteral("Birthday %1").arg(series))
                .bind(QStringLiteral(":l"), series % 15)
                .execute();
            const qint64 id = db.lastInsertId();
            const QDate first = QDate(2000, 1, 1).addDays(series * 365 / kSeriesPerUser);
            date.bind(QStringLiteral(":a"), id);
            for (int year = 0; year < kYears; ++year)
                date.bind(QStringLiteral(":d"), first.addYears(year).toString(Qt::ISODate))
                    .execute();
        }
    }
    transaction.commit();
}

int drain(db::Statement query)
{
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    testing::PlannerTestDb db;
    populate(db.db());
    ScopedMockClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AnniversaryStore store(db.db());
    PlannerStore planner(db.db());
    const qint64 user = 7;
    constexpr int runs = 31;

    const double events = medianMs(runs, [&] { planner.hasDueNotice(user); });
    const double check = medianMs(runs, [&] { store.hasDueNotice(user); });
    const double checkBare = medianMs(runs, [&] {
        db->scalar(QStringLiteral(
                       "SELECT EXISTS (SELECT 1 FROM Anniversaries AS a "
                       "JOIN \"Anniversary dates\" AS d ON d.AnniversaryDatesID = "
                       "(SELECT n.AnniversaryDatesID FROM \"Anniversary dates\" AS n "
                       "WHERE n.AnniversaryLink = a.AnniversaryID AND n.\"Anniversary date\" >= "
                       "'2026-12-26' ORDER BY n.\"Anniversary date\" LIMIT 1) "
                       "WHERE a.UserLink = :u AND date(d.\"Anniversary date\", '-' || "
                       "coalesce(a.\"Alarm lead value\", 0) || ' days') <= '2026-12-26')"),
                   {{QStringLiteral(":u"), user}});
    });

    int listed = 0;
    const double list = medianMs(runs, [&] {
        listed = int(store.list(user, AnniversaryPeriod::Year, QDate(2026, 12, 26), {}).size());
    });
    int bareRows = 0;
    const double listBare = medianMs(runs, [&] {
        db::Statement query = db->prepare(QStringLiteral(
            "SELECT a.AnniversaryID, a.UserLink, a.Description, a.Repeatflag, "
            "a.\"Alarm lead value\", a.\"Alarm lead unit\", d.AnniversaryDatesID, "
            "d.\"Anniversary date\", date(d.\"Anniversary date\", '-' || "
            "coalesce(a.\"Alarm lead value\", 0) || ' days') AS n "
            "FROM Anniversaries AS a JOIN \"Anniversary dates\" AS d "
            "ON d.AnniversaryLink = a.AnniversaryID WHERE a.UserLink = :u AND "
            "(d.\"Anniversary date\" LIKE '2026-%' OR (n <= '2026-12-26' AND "
            "d.\"Anniversary date\" > '2026-12-26')) ORDER BY d.\"Anniversary date\""));
        query.bind(QStringLiteral(":u"), user);
        bareRows = drain(std::move(query));
    });

    std::printf("anniversaries: %d users x %d yearly series x %d years\n", kUsers, kSeriesPerUser,
                kYears);
    std::printf("minute check: events %.3f ms; anniversaries %.3f ms   bare SQL: %.3f ms   "
                "ratio %.2f\n",
                events, check, checkBare, check / checkBare);
    std::printf("year list (%d rows): %.3f ms   bare SQL (%d rows): %.3f ms   ratio %.2f\n", listed,
                list, bareRows, listBare, list / listBare);
    return 0;
}
