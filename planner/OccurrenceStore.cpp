#include "planner/OccurrenceStore.h"

#include "core/SharedRoutines.h"
#include "platform/VbDate.h"

#include <cmath>

namespace zarno::planner {

namespace {

const QString kP = QStringLiteral(":p");
const QString kE = QStringLiteral(":e");
const QString kD = QStringLiteral(":d");

// The stored row of a time of day: the unrounded row, to the nearest whole.
int storedRow(const QTime& time)
{
    return int(std::lround(core::TimeToRow(time)));
}

QString scopeCondition(Scope scope, bool forDelete)
{
    switch (scope) {
    case Scope::Only:
        return QStringLiteral(" AND PlannerElementID = :e");
    case Scope::Later:
        return QStringLiteral(" AND \"Planner date\" >= :d");
    case Scope::Prior:
        // A delete keeps the day itself; a reschedule takes it along, as the
        // dialogs' options say.
        return forDelete ? QStringLiteral(" AND \"Planner date\" < :d")
                         : QStringLiteral(" AND \"Planner date\" <= :d");
    case Scope::All:
        return {};
    }
    return {};
}

db::Params scopeParams(qint64 plannerID, qint64 elementID, const QDate& day, Scope scope)
{
    db::Params params{{kP, plannerID}};
    if (scope == Scope::Only)
        params.push_back({kE, elementID});
    else if (scope != Scope::All)
        params.push_back({kD, vb::isoDate(day)});
    return params;
}

std::optional<ScheduleTotals> readTotals(db::Statement& query, bool withTimes)
{
    if (!query.next())
        return std::nullopt;
    ScheduleTotals t;
    t.EventCount = int(query.int64(QStringLiteral("Event count")));
    t.DurationFormat = query.text(QStringLiteral("Duration format"));
    if (withTimes) {
        t.First = vb::parseIsoTime(query.text(QStringLiteral("First")));
        t.Last = vb::parseIsoTime(query.text(QStringLiteral("Last")));
        t.LastEnd = vb::parseIsoTime(query.text(QStringLiteral("LastEnd")));
    }
    return t;
}

} // namespace

QString fragmentPattern(const QString& fragment)
{
    return u'*' + fragment + u'*';
}

bool OccurrenceStore::occurrenceOf(qint64 plannerID, qint64 elementID)
{
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM \"Planner dates\" "
                               "WHERE PlannerElementID = :e AND PlannerLink = :p"),
                {{kE, elementID}, {kP, plannerID}})
        .isValid();
}

void OccurrenceStore::deleteRootWithoutDates(qint64 plannerID)
{
    m_db.exec(QStringLiteral("DELETE FROM \"Planner root\" WHERE PlannerID = :p AND NOT EXISTS "
                             "(SELECT 1 FROM \"Planner dates\" WHERE PlannerLink = :p)"),
              {{kP, plannerID}});
}

bool OccurrenceStore::deleteOccurrences(qint64 plannerID, qint64 elementID, const QDate& day,
                                        std::optional<Scope> scope)
{
    db::Transaction transaction(m_db);
    if (scope) {
        if (!occurrenceOf(plannerID, elementID))
            return false;
        if (*scope == Scope::All) {
            m_db.exec(QStringLiteral("DELETE FROM \"Planner root\" WHERE PlannerID = :p"),
                      {{kP, plannerID}});
        } else {
            m_db.exec(QStringLiteral("DELETE FROM \"Planner dates\" WHERE PlannerLink = :p") +
                          scopeCondition(*scope, true),
                      scopeParams(plannerID, elementID, day, *scope));
        }
    }
    deleteRootWithoutDates(plannerID);
    transaction.commit();
    return true;
}

bool OccurrenceStore::reschedule(qint64 plannerID, qint64 elementID, const QDate& day, Scope scope,
                                 const NewTimes& times)
{
    db::Transaction transaction(m_db);
    if (!occurrenceOf(plannerID, elementID))
        return false;
    db::Params params = scopeParams(plannerID, elementID, day, scope);
    params.push_back({QStringLiteral(":end"), vb::isoTime(times.end)});
    params.push_back({QStringLiteral(":endRow"), storedRow(times.end)});
    QString sql;
    if (times.writesStart) {
        sql = QStringLiteral("UPDATE \"Planner dates\" SET \"Start time\" = :start, "
                             "\"End time\" = :end, \"Start row\" = :startRow, "
                             "\"End row\" = :endRow WHERE PlannerLink = :p");
        params.push_back({QStringLiteral(":start"), vb::isoTime(times.start)});
        params.push_back({QStringLiteral(":startRow"), storedRow(times.start)});
    } else {
        sql = QStringLiteral("UPDATE \"Planner dates\" SET \"End time\" = :end, "
                             "\"End row\" = :endRow WHERE PlannerLink = :p");
        // The selected occurrence itself always takes the new end; the
        // others only where it still lies after their start.
        if (scope != Scope::Only)
            sql += QStringLiteral(" AND \"Start time\" < :end");
    }
    m_db.exec(sql + scopeCondition(scope, false), params);
    transaction.commit();
    return true;
}

std::vector<SearchHit> OccurrenceStore::search(qint64 userID, const QString& pattern)
{
    db::Statement query = m_db.prepare(QStringLiteral(
        "SELECT PlannerElementID, \"Planner date\", \"Start time\", \"End time\", PanelText, "
        "\"Start row\" FROM \"Planner Q\" WHERE UserLink = :u AND vb_like(PanelText, :pattern) "
        "ORDER BY \"Planner date\", \"Start time\", PlannerElementID"));
    query.bind(QStringLiteral(":u"), userID).bind(QStringLiteral(":pattern"), pattern);
    std::vector<SearchHit> hits;
    while (query.next()) {
        SearchHit h;
        h.PlannerElementID = query.value(0).toLongLong();
        h.PlannerDate = vb::parseIsoDate(query.value(1).toString());
        h.StartTime = vb::parseIsoTime(query.value(2).toString());
        h.EndTime = vb::parseIsoTime(query.value(3).toString());
        h.PanelText = query.value(4).toString();
        h.StartRow = query.value(5).toInt();
        hits.push_back(std::move(h));
    }
    return hits;
}

std::optional<ScheduleTotals> OccurrenceStore::dayTotals(qint64 userID, const QDate& day)
{
    db::Statement query =
        m_db.prepare(QStringLiteral("SELECT * FROM \"Schedule day totals Q\" "
                                    "WHERE UserLink = :u AND \"Planner date\" = :d"));
    query.bind(QStringLiteral(":u"), userID).bind(kD, vb::isoDate(day));
    return readTotals(query, true);
}

std::optional<ScheduleTotals> OccurrenceStore::weekTotals(qint64 userID, int year, int week)
{
    // The dates of the week only narrow the search to the date index.
    const QDate jan1(year, 1, 1);
    const QDate sunday = jan1.addDays(7 * (week - 1) - jan1.dayOfWeek() % 7);
    db::Statement query = m_db.prepare(QStringLiteral(
        "SELECT * FROM \"Schedule week total Q\" WHERE UserLink = :u AND Year = :y AND "
        "Week = :w AND \"Planner date\" BETWEEN :a AND :b ORDER BY \"Planner date\" LIMIT 1"));
    query.bind(QStringLiteral(":u"), userID)
        .bind(QStringLiteral(":y"), year)
        .bind(QStringLiteral(":w"), week)
        .bind(QStringLiteral(":a"), vb::isoDate(sunday))
        .bind(QStringLiteral(":b"), vb::isoDate(sunday.addDays(6)));
    return readTotals(query, false);
}

std::optional<ScheduleTotals> OccurrenceStore::monthTotals(qint64 userID, int year, int month)
{
    const QDate first(year, month, 1);
    db::Statement query = m_db.prepare(QStringLiteral(
        "SELECT * FROM \"Schedule month total Q\" WHERE UserLink = :u AND Year = :y AND "
        "Month = :m AND \"Planner date\" BETWEEN :a AND :b ORDER BY \"Planner date\" LIMIT 1"));
    query.bind(QStringLiteral(":u"), userID)
        .bind(QStringLiteral(":y"), year)
        .bind(QStringLiteral(":m"), month)
        .bind(QStringLiteral(":a"), vb::isoDate(first))
        .bind(QStringLiteral(":b"), vb::isoDate(first.addDays(first.daysInMonth() - 1)));
    return readTotals(query, false);
}

} // namespace zarno::planner
