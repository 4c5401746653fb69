#include "planner/AnniversaryStore.h"

#include "planner/EventSeries.h"
#include "platform/VbDate.h"

#include <cmath>

namespace zarno::planner {

namespace {

const QString kColumns = QStringLiteral(
    "AnniversaryID, UserLink, Description, Repeatflag, \"Alarm lead value\", "
    "\"Alarm lead unit\", AnniversaryDatesID, \"Anniversary date\", \"Notice date\", AMonth, "
    "AYear");

AnniversaryOccurrence readOccurrence(const db::Statement& row)
{
    AnniversaryOccurrence o;
    o.AnniversaryID = row.value(0).toLongLong();
    o.UserLink = row.value(1).toLongLong();
    if (const QVariant text = row.value(2); !text.isNull())
        o.Description = text.toString();
    o.Repeatflag = row.value(3).toInt();
    if (const QVariant lead = row.value(4); !lead.isNull())
        o.AlarmLeadValue = lead.toDouble();
    o.AlarmLeadUnit = row.value(5).toString();
    o.AnniversaryDatesID = row.value(6).toLongLong();
    o.AnniversaryDate = vb::parseIsoDate(row.value(7).toString());
    o.NoticeDate = vb::parseIsoDate(row.value(8).toString());
    o.AMonth = row.value(9).toInt();
    o.AYear = row.value(10).toInt();
    return o;
}

QVariant leadVariant(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return qint64(value);
    return value;
}

} // namespace

std::vector<AnniversaryOccurrence> AnniversaryStore::list(qint64 userID, AnniversaryPeriod period,
                                                          const QDate& date, const QString& search)
{
    // The period and the search select within the user's own rows; the
    // notice alternative adds every coming occurrence whose notice runs on
    // the day, whatever its period or text. The day's own occurrences are
    // the period's, and so answer to the search.
    QString criterion;
    switch (period) {
    case AnniversaryPeriod::Day:
        criterion = QStringLiteral(" AND \"Anniversary date\" = :day");
        break;
    case AnniversaryPeriod::Month:
        criterion = QStringLiteral(" AND AMonth = :month AND AYear = :year");
        break;
    case AnniversaryPeriod::Year:
        criterion = QStringLiteral(" AND AYear = :year");
        break;
    case AnniversaryPeriod::All:
        break;
    }
    const bool searching = !search.trimmed().isEmpty();
    if (searching)
        criterion += QStringLiteral(" AND vb_like(Description, :pattern)");
    QString sql = QStringLiteral("SELECT %1 FROM \"Anniversary Q\" WHERE (UserLink = :user%2)")
                      .arg(kColumns, criterion);
    if (period != AnniversaryPeriod::All)
        sql += QStringLiteral(" OR (UserLink = :user AND \"Notice date\" <= :day "
                              "AND \"Anniversary date\" > :day)");
    sql += QStringLiteral(" ORDER BY \"Anniversary date\", AnniversaryDatesID");

    db::Statement query = m_db.prepare(sql);
    query.bind(QStringLiteral(":user"), userID);
    if (period != AnniversaryPeriod::All)
        query.bind(QStringLiteral(":day"), vb::isoDate(date));
    if (period == AnniversaryPeriod::Month)
        query.bind(QStringLiteral(":month"), date.month());
    if (period == AnniversaryPeriod::Month || period == AnniversaryPeriod::Year)
        query.bind(QStringLiteral(":year"), date.year());
    if (searching)
        query.bind(QStringLiteral(":pattern"), u'*' + search + u'*');
    std::vector<AnniversaryOccurrence> rows;
    while (query.next())
        rows.push_back(readOccurrence(query));
    return rows;
}

std::optional<AnniversaryOccurrence> AnniversaryStore::occurrence(qint64 userID, qint64 datesID)
{
    db::Statement query = m_db.prepare(QStringLiteral("SELECT %1 FROM \"Anniversary Q\" "
                                                      "WHERE AnniversaryDatesID = :id "
                                                      "AND UserLink = :user")
                                           .arg(kColumns));
    query.bind(QStringLiteral(":id"), datesID);
    query.bind(QStringLiteral(":user"), userID);
    if (!query.next())
        return std::nullopt;
    return readOccurrence(query);
}

std::optional<FirstLast> AnniversaryStore::firstLast(qint64 userID, qint64 anniversaryID)
{
    db::Statement query = m_db.prepare(QStringLiteral(
        "SELECT f.First AS First, f.Last AS Last FROM \"Anniversary first last Q\" AS f "
        "JOIN Anniversaries AS a ON a.AnniversaryID = f.AnniversaryID "
        "WHERE f.AnniversaryID = :id AND a.UserLink = :user"));
    query.bind(QStringLiteral(":id"), anniversaryID);
    query.bind(QStringLiteral(":user"), userID);
    if (!query.next())
        return std::nullopt;
    return FirstLast{vb::parseIsoDate(query.text(QStringLiteral("First"))),
                     vb::parseIsoDate(query.text(QStringLiteral("Last")))};
}

std::optional<std::optional<QString>> AnniversaryStore::rootDescription(qint64 userID,
                                                                        qint64 anniversaryID)
{
    db::Statement query = m_db.prepare(QStringLiteral("SELECT Description FROM Anniversaries "
                                                      "WHERE AnniversaryID = :id "
                                                      "AND UserLink = :user"));
    query.bind(QStringLiteral(":id"), anniversaryID);
    query.bind(QStringLiteral(":user"), userID);
    if (!query.next())
        return std::nullopt;
    const QVariant text = query.value(0);
    return text.isNull() ? std::optional<QString>() : std::optional<QString>(text.toString());
}

AnniversarySaveResult AnniversaryStore::save(const AnniversarySave& save)
{
    // Everything that can be refused without the engine is refused before
    // the first write.
    const std::optional<double> lead = PlannerStore::readLeadValue(save.alarmLeadValue);
    if (!lead)
        throw db::DbError(kErrTypeMismatch, QStringLiteral("Type mismatch"));
    const bool isNew = save.anniversaryID == 0;
    const QString interval = repeatInterval(save.repeatflag);
    const QDate from = isNew ? save.firstDate : save.storedLastDate;
    if (interval.isEmpty() || !save.newLastDate.isValid() || !from.isValid())
        throw db::DbError(kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    // A lead whose notice day lies outside the calendar would never come.
    const QString unit = save.alarmLeadUnit.value_or(QStringLiteral("d"));
    if (std::fabs(*lead) > 1.0e6 ||
        !vb::dateAdd(QStringView(unit), -vb::wholeSteps(*lead), from).isValid())
        throw db::DbError(kErrOverflow, QStringLiteral("Overflow"));
    SeriesChange change;
    try {
        change = isNew ? newSeries(interval, from, save.newLastDate)
                       : changeSeries(interval, from, save.newLastDate);
    } catch (const SeriesOverflow& overflow) {
        throw db::DbError(kErrOverflow, QString::fromLatin1(overflow.what()));
    }

    db::Transaction transaction(m_db);
    AnniversarySaveResult result;
    const db::Params root{
        {QStringLiteral(":user"), save.userLink},
        {QStringLiteral(":text"), save.description},
        {QStringLiteral(":repeat"), save.repeatflag},
        {QStringLiteral(":lead"), leadVariant(*lead)},
        {QStringLiteral(":unit"), save.alarmLeadUnit ? QVariant(*save.alarmLeadUnit) : QVariant()}};
    if (isNew) {
        m_db.exec(QStringLiteral("INSERT INTO Anniversaries (UserLink, Description, Repeatflag, "
                                 "\"Alarm lead value\", \"Alarm lead unit\") "
                                 "VALUES (:user, :text, :repeat, :lead, :unit)"),
                  root);
        result.anniversaryID = m_db.lastInsertId();
    } else {
        db::Params params = root;
        params.push_back({QStringLiteral(":id"), save.anniversaryID});
        // A unit that was not chosen leaves the stored one.
        const int changed = m_db.exec(
            QStringLiteral("UPDATE Anniversaries SET Description = :text, Repeatflag = :repeat, "
                           "\"Alarm lead value\" = :lead, "
                           "\"Alarm lead unit\" = coalesce(:unit, \"Alarm lead unit\") "
                           "WHERE AnniversaryID = :id AND UserLink = :user"),
            params);
        if (changed == 0)
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
        result.anniversaryID = save.anniversaryID;
    }

    if (change.trimAfter) {
        result.removed = m_db.exec(QStringLiteral("DELETE FROM \"Anniversary dates\" "
                                                  "WHERE AnniversaryLink = :id "
                                                  "AND \"Anniversary date\" > :last"),
                                   {{QStringLiteral(":id"), result.anniversaryID},
                                    {QStringLiteral(":last"), vb::isoDate(*change.trimAfter)}});
    } else {
        db::Statement insert =
            m_db.prepare(QStringLiteral("INSERT INTO \"Anniversary dates\" (AnniversaryLink, "
                                        "\"Anniversary date\") VALUES (:link, :date)"));
        insert.bind(QStringLiteral(":link"), result.anniversaryID);
        for (const QDate& date : change.added) {
            insert.bind(QStringLiteral(":date"), vb::isoDate(date));
            insert.execute();
            if (result.firstDatesID == 0)
                result.firstDatesID = m_db.lastInsertId();
        }
        result.added = int(change.added.size());
    }
    transaction.commit();
    return result;
}

AnniversaryDeleteResult AnniversaryStore::deleteOccurrence(qint64 userID, qint64 anniversaryID,
                                                           qint64 datesID)
{
    db::Transaction transaction(m_db);
    const int deleted = m_db.exec(
        QStringLiteral("DELETE FROM \"Anniversary dates\" WHERE AnniversaryDatesID = :dates "
                       "AND AnniversaryLink = :id AND AnniversaryLink IN "
                       "(SELECT AnniversaryID FROM Anniversaries WHERE UserLink = :user)"),
        {{QStringLiteral(":dates"), datesID},
         {QStringLiteral(":id"), anniversaryID},
         {QStringLiteral(":user"), userID}});
    if (deleted == 0)
        return AnniversaryDeleteResult::NotFound;
    // A series left without a date goes as a whole.
    const int roots = m_db.exec(
        QStringLiteral("DELETE FROM Anniversaries WHERE AnniversaryID = :id AND NOT EXISTS "
                       "(SELECT 1 FROM \"Anniversary dates\" WHERE AnniversaryLink = :id)"),
        {{QStringLiteral(":id"), anniversaryID}});
    transaction.commit();
    return roots > 0 ? AnniversaryDeleteResult::SeriesDeleted
                     : AnniversaryDeleteResult::OccurrenceDeleted;
}

bool AnniversaryStore::deleteSeries(qint64 userID, qint64 anniversaryID)
{
    // The dates go with the root, by the cascading delete.
    return m_db.exec(QStringLiteral("DELETE FROM Anniversaries WHERE AnniversaryID = :id "
                                    "AND UserLink = :user"),
                     {{QStringLiteral(":id"), anniversaryID}, {QStringLiteral(":user"), userID}}) >
           0;
}

std::vector<AnniversaryNotice> AnniversaryStore::dueNotices(qint64 userID)
{
    db::Statement query = m_db.prepare(
        QStringLiteral("SELECT Description, \"Display date\" FROM \"First anniversary date Q\" "
                       "WHERE UserLink = :user AND \"Display date flag\" = 1 "
                       "ORDER BY \"Display date\", AnniversaryID"));
    query.bind(QStringLiteral(":user"), userID);
    std::vector<AnniversaryNotice> rows;
    while (query.next())
        rows.push_back({query.value(0).toString(), vb::parseIsoDate(query.value(1).toString())});
    return rows;
}

bool AnniversaryStore::hasDueNotice(qint64 userID)
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"First anniversary date Q\" "
                                      "WHERE UserLink = :user AND \"Display date flag\" = 1)"),
                       {{QStringLiteral(":user"), userID}})
               .toInt() != 0;
}

} // namespace zarno::planner
