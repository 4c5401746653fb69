#include "planner/PlannerStore.h"

#include "core/SharedRoutines.h"
#include "planner/EventSeries.h"
#include "platform/VbDate.h"

#include <QLocale>

#include <cmath>

namespace zarno::planner {

namespace {

// The columns of [Planner Q] that Occurrence holds, in its order.
const QString kOccurrenceColumns = QStringLiteral(
    "PlannerID, UserLink, TaskLink, \"Planner text\", Repeatflag, \"Alarm lead value\", "
    "\"Alarm lead unit\", PlannerElementID, \"Planner date\", \"Start time\", \"End time\", "
    "\"Start row\", \"End row\", Description, PanelText, Duration, \"Notice date\", "
    "\"Lead date\"");

// The view's "YYYY-MM-DD HH:MM:SS" texts; a day of labels reads two per row,
// and the general reader costs more than the rest of the row together.
QDateTime dateTimeOf(const QString& text)
{
    const QDate date = vb::parseIsoDate(QStringView(text).left(10));
    const QTime time = vb::parseIsoTime(QStringView(text).mid(11));
    if (!date.isValid() || !time.isValid() || text.size() != 19 || text.at(10) != u' ')
        return {};
    return QDateTime(date, time);
}

Occurrence readOccurrence(const db::Statement& row)
{
    Occurrence o;
    o.PlannerID = row.value(0).toLongLong();
    o.UserLink = row.value(1).toLongLong();
    o.TaskLink = row.value(2).toLongLong();
    o.PlannerText = row.value(3).toString();
    o.Repeatflag = row.value(4).toInt();
    if (const QVariant lead = row.value(5); !lead.isNull())
        o.AlarmLeadValue = lead.toDouble();
    o.AlarmLeadUnit = row.value(6).toString();
    o.PlannerElementID = row.value(7).toLongLong();
    o.PlannerDate = vb::parseIsoDate(row.value(8).toString());
    o.StartTime = vb::parseIsoTime(row.value(9).toString());
    o.EndTime = vb::parseIsoTime(row.value(10).toString());
    o.StartRow = row.value(11).toInt();
    o.EndRow = row.value(12).toInt();
    o.Description = row.value(13).toString();
    o.PanelText = row.value(14).toString();
    o.Duration = row.value(15).toString();
    o.NoticeDate = dateTimeOf(row.value(16).toString());
    o.LeadDate = vb::parseIsoDate(QStringView(row.value(17).toString()).left(10));
    return o;
}

// A whole number is stored as one, so that the editor shows "15" and not
// "15.0" when it reads the lead back.
QVariant leadVariant(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return qint64(value);
    return value;
}

int storedRow(const QTime& time)
{
    // The grid's last row stands for 23:59, which lies 4 minutes into it.
    return qRound(core::TimeToRow(time));
}

// The series' side of a save: from the first date of a new series, or from
// the stored last date of a saved one. A span the series cannot count is
// refused like any failure of the engine, before anything is written.
SeriesChange seriesChange(const QString& interval, bool isNew, const QDate& from, const QDate& last)
{
    try {
        return isNew ? newSeries(interval, from, last) : changeSeries(interval, from, last);
    } catch (const SeriesOverflow& overflow) {
        throw db::DbError(kErrOverflow, QString::fromLatin1(overflow.what()));
    }
}

} // namespace

QString PlannerStore::isoDateLiteral(const QString& literal)
{
    QStringView text = QStringView(literal).trimmed();
    if (text.startsWith(u'#') && text.endsWith(u'#') && text.size() >= 2)
        text = text.mid(1, text.size() - 2).trimmed();
    const vb::DateValue value = vb::parseDateText(text);
    // A time alone is no date to select records by.
    if (!value.hasDate || !value.date.isValid())
        return {};
    return value.hasTime ? vb::isoDateTime(value.date, value.time) : vb::isoDate(value.date);
}

std::optional<double> PlannerStore::readLeadValue(const QString& text)
{
    // The C locale's reading, without group separators: "1,5" is no number
    // rather than fifteen.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<Occurrence> PlannerStore::loadDay(qint64 userID, const QDate& day)
{
    db::Statement query = m_db.prepare(QStringLiteral("SELECT %1 FROM \"Planner Q\" "
                                                      "WHERE UserLink = :user "
                                                      "AND \"Planner date\" = :day "
                                                      "ORDER BY PlannerElementID")
                                           .arg(kOccurrenceColumns));
    query.bind(QStringLiteral(":user"), userID);
    query.bind(QStringLiteral(":day"), vb::isoDate(day));
    std::vector<Occurrence> rows;
    while (query.next())
        rows.push_back(readOccurrence(query));
    return rows;
}

std::optional<Occurrence> PlannerStore::occurrence(qint64 elementID)
{
    db::Statement query =
        m_db.prepare(QStringLiteral("SELECT %1 FROM \"Planner Q\" WHERE PlannerElementID = :id")
                         .arg(kOccurrenceColumns));
    query.bind(QStringLiteral(":id"), elementID);
    if (!query.next())
        return std::nullopt;
    return readOccurrence(query);
}

std::optional<FirstLast> PlannerStore::firstLast(qint64 plannerID)
{
    db::Statement query = m_db.prepare(
        QStringLiteral("SELECT First, Last FROM \"Event first last Q\" WHERE PlannerID = :id"));
    query.bind(QStringLiteral(":id"), plannerID);
    if (!query.next())
        return std::nullopt;
    return FirstLast{vb::parseIsoDate(query.text(QStringLiteral("First"))),
                     vb::parseIsoDate(query.text(QStringLiteral("Last")))};
}

QStringList saveFailureMessages(SeriesEffect effect, SaveStep step)
{
    const QString adding = QStringLiteral("Error adding dates to event!");
    switch (step) {
    case SaveStep::Trim:
        return {QStringLiteral("Error changing event range end!")};
    case SaveStep::NewOccurrence:
        return {QStringLiteral("Error extending event range!"), adding};
    case SaveStep::StoreOccurrence:
        return {QStringLiteral("Error #1 adding event data record!"), adding};
    case SaveStep::Root:
        break;
    }
    switch (effect) {
    case SeriesEffect::Adds:
        return {QStringLiteral("Error extending event range!"), adding};
    case SeriesEffect::Trims:
        return {QStringLiteral("Error accessing event dates!")};
    case SeriesEffect::Nothing:
        break;
    }
    return {adding};
}

bool PlannerStore::leadFits(double lead, const QString& unit, const QDate& first, const QDate& last)
{
    if (lead == 0)
        return true;
    // The views round the lead to whole steps and take no more than this.
    if (!std::isfinite(lead) || std::fabs(lead) > 1e15)
        return false;
    const std::optional<vb::Interval> interval =
        vb::intervalFromCode(unit.isEmpty() ? QStringLiteral("n") : unit);
    if (!interval)
        return false;
    const qint64 steps = vb::wholeSteps(lead);
    return vb::dateAdd(*interval, -steps, QDateTime(first, QTime(0, 0))).isValid() &&
           vb::dateAdd(*interval, -steps, QDateTime(last, QTime(23, 59))).isValid();
}

EventSaveResult PlannerStore::saveEvent(const EventSave& save)
{
    // Until the series is known, a failure is one of a save that adds (a new
    // event always does) or that adds nothing.
    SeriesEffect effect = save.plannerID == 0 ? SeriesEffect::Adds : SeriesEffect::Nothing;
    SaveStep step = SaveStep::Root;
    try {
        return writeEvent(save, effect, step);
    } catch (const db::DbError& error) {
        throw EventSaveError(error, effect, step);
    }
}

EventSaveResult PlannerStore::writeEvent(const EventSave& save, SeriesEffect& effect,
                                         SaveStep& step)
{
    const bool isNew = save.plannerID == 0;
    const QString interval = repeatInterval(save.repeatflag);
    if (interval.isEmpty() || !save.newLastDate.isValid() || (isNew && !save.firstDate.isValid()))
        throw db::DbError(kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));

    // Everything that can be refused without the engine is refused before
    // the first write.
    EventSaveResult result;
    qint64 taskLink = save.taskLink;
    QString unit = save.alarmLeadUnit.value_or(QString());
    QDate first = save.firstDate;
    SeriesChange change;
    if (isNew) {
        change = seriesChange(interval, true, save.firstDate, save.newLastDate);
    } else {
        result.plannerID = save.plannerID;
        db::Statement root = m_db.prepare(QStringLiteral(
            "SELECT TaskLink, \"Alarm lead unit\" FROM \"Planner root\" WHERE PlannerID = :id"));
        root.bind(QStringLiteral(":id"), save.plannerID);
        if (!root.next())
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
        // The root says whether the event belongs to a task, not the caller.
        taskLink = root.value(0).toLongLong();
        if (!save.alarmLeadUnit)
            unit = root.value(1).toString();
        const std::optional<FirstLast> span = firstLast(save.plannerID);
        if (!span)
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
        first = span->First;
        const QDate storedLast = save.storedLastDate.isValid() ? save.storedLastDate : span->Last;
        change = seriesChange(interval, false, storedLast, save.newLastDate);
    }
    effect = change.trimAfter       ? SeriesEffect::Trims
             : change.added.empty() ? SeriesEffect::Nothing
                                    : SeriesEffect::Adds;
    const std::optional<double> lead = readLeadValue(save.alarmLeadValue);
    if (!lead)
        throw db::DbError(kErrTypeMismatch, QStringLiteral("Type mismatch"));
    // A notice that cannot be computed would never come.
    const QDate last =
        change.added.empty() ? save.newLastDate : std::max(save.newLastDate, change.added.back());
    if (!leadFits(*lead, unit, std::min(first, last), std::max(first, last)))
        throw db::DbError(kErrOverflow, QStringLiteral("Overflow"));

    // A failure anywhere below rolls the whole save back: the root, the
    // task's text and the series stay as they were.
    db::Transaction transaction(m_db);
    if (isNew)
        result.plannerID = insertRoot(save, *lead);
    else
        updateRoot(save, *lead, taskLink != 0);
    if (taskLink != 0) {
        // The text of an event made from a task is the task's description.
        m_db.exec(QStringLiteral("UPDATE Tasks SET Description = :text WHERE TaskID = :task"),
                  {{QStringLiteral(":text"), save.text}, {QStringLiteral(":task"), taskLink}});
    }

    if (change.trimAfter) {
        step = SaveStep::Trim;
        result.removed = m_db.exec(QStringLiteral("DELETE FROM \"Planner dates\" "
                                                  "WHERE PlannerLink = :id "
                                                  "AND \"Planner date\" > :last"),
                                   {{QStringLiteral(":id"), result.plannerID},
                                    {QStringLiteral(":last"), vb::isoDate(*change.trimAfter)}});
    } else if (!change.added.empty()) {
        result.firstElementID = insertOccurrences(result.plannerID, change.added, save, step);
        result.added = int(change.added.size());
    }
    step = SaveStep::Root;
    transaction.commit();
    return result;
}

qint64 PlannerStore::insertRoot(const EventSave& save, double lead)
{
    const bool fromTask = save.taskLink != 0;
    m_db.exec(QStringLiteral("INSERT INTO \"Planner root\" "
                             "(UserLink, TaskLink, \"Planner text\", Repeatflag, "
                             "\"Alarm lead value\", \"Alarm lead unit\") "
                             "VALUES (:user, :task, :text, :repeat, :lead, :unit)"),
              {{QStringLiteral(":user"), save.userLink},
               {QStringLiteral(":task"), save.taskLink},
               {QStringLiteral(":text"), fromTask ? QVariant() : QVariant(save.text)},
               {QStringLiteral(":repeat"), save.repeatflag},
               {QStringLiteral(":lead"), leadVariant(lead)},
               {QStringLiteral(":unit"),
                save.alarmLeadUnit ? QVariant(*save.alarmLeadUnit) : QVariant()}});
    return m_db.lastInsertId();
}

void PlannerStore::updateRoot(const EventSave& save, double lead, bool fromTask)
{
    // A unit that was not chosen leaves the stored one.
    m_db.exec(
        QStringLiteral("UPDATE \"Planner root\" SET "
                       "\"Planner text\" = CASE WHEN :fromTask THEN \"Planner text\" "
                       "ELSE :text END, "
                       "Repeatflag = :repeat, \"Alarm lead value\" = :lead, "
                       "\"Alarm lead unit\" = coalesce(:unit, \"Alarm lead unit\") "
                       "WHERE PlannerID = :id"),
        {{QStringLiteral(":fromTask"), fromTask ? 1 : 0},
         {QStringLiteral(":text"), save.text},
         {QStringLiteral(":repeat"), save.repeatflag},
         {QStringLiteral(":lead"), leadVariant(lead)},
         {QStringLiteral(":unit"), save.alarmLeadUnit ? QVariant(*save.alarmLeadUnit) : QVariant()},
         {QStringLiteral(":id"), save.plannerID}});
}

qint64 PlannerStore::insertOccurrences(qint64 plannerID, const std::vector<QDate>& dates,
                                       const EventSave& save, SaveStep& step)
{
    step = SaveStep::NewOccurrence;
    db::Statement insert =
        m_db.prepare(QStringLiteral("INSERT INTO \"Planner dates\" "
                                    "(PlannerLink, \"Planner date\", \"Start time\", \"End time\", "
                                    "\"Start row\", \"End row\") "
                                    "VALUES (:link, :date, :start, :end, :startRow, :endRow)"));
    insert.bind(QStringLiteral(":link"), plannerID);
    insert.bind(QStringLiteral(":start"), vb::isoTime(save.startTime));
    insert.bind(QStringLiteral(":end"), vb::isoTime(save.endTime));
    insert.bind(QStringLiteral(":startRow"), storedRow(save.startTime));
    insert.bind(QStringLiteral(":endRow"), storedRow(save.endTime));
    qint64 firstID = 0;
    for (const QDate& date : dates) {
        insert.bind(QStringLiteral(":date"), vb::isoDate(date));
        step = SaveStep::StoreOccurrence;
        insert.execute();
        if (firstID == 0)
            firstID = m_db.lastInsertId();
    }
    return firstID;
}

bool PlannerStore::eventExists(qint64 plannerID)
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Planner root\" "
                                      "WHERE PlannerID = :id)"),
                       {{QStringLiteral(":id"), plannerID}})
               .toInt() != 0;
}

bool PlannerStore::deleteEvent(qint64 plannerID)
{
    // The occurrences go with the root, by the cascading delete.
    return m_db.exec(QStringLiteral("DELETE FROM \"Planner root\" WHERE PlannerID = :id"),
                     {{QStringLiteral(":id"), plannerID}}) > 0;
}

bool PlannerStore::hasDueNotice(qint64 userID)
{
    return m_db.scalar(QStringLiteral(
                           "SELECT EXISTS (SELECT 1 FROM \"Event notice Q\" WHERE UserID = :user)"),
                       {{QStringLiteral(":user"), userID}})
               .toInt() != 0;
}

} // namespace zarno::planner
