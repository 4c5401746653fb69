#include "tray/PopupStore.h"

#include "platform/Scrambler.h"
#include "platform/VbDate.h"

namespace zarno::tray {

namespace {

const QString kUserSql = QStringLiteral(
    "SELECT Name, \"Mail interval\", \"Mail server\", \"Mail user name\", \"Mail password\", "
    "OnlyContactMail FROM \"User\" WHERE UserID = :user");

// Whole minutes, as the notices are compared: a reminder due at 09:30 still
// counts as coming during all of that minute.
const QString kComingEventsSql = QStringLiteral(
    "SELECT PlannerElementID, \"Notice date\", PanelText, \"Lead date\", \"Start row\", "
    "\"Start time\" FROM \"Planner Q\" WHERE UserLink = :user AND \"Notice date\" >= :from "
    "ORDER BY \"Notice date\" ASC, PlannerElementID ASC");

const QString kDueNoticeSql =
    QStringLiteral("SELECT count(*) FROM \"Event notice Q\" WHERE UserID = :user");

const QString kAnniversariesSql =
    QStringLiteral("SELECT Description, \"Display date\" FROM \"First anniversary date Q\" "
                   "WHERE UserLink = :user AND \"Display date flag\" = 1 "
                   "ORDER BY \"Display date\", AnniversaryID");

const QString kIncompleteTasksSql = QStringLiteral(
    "SELECT Description, Duedays FROM \"Task incomplete list Q\" WHERE UserLink = :user "
    "ORDER BY Duedays IS NULL, Duedays, TaskID");

} // namespace

bool EventCursor::next()
{
    return m_query.next();
}

ComingEvent EventCursor::current() const
{
    ComingEvent event;
    event.plannerElementID = m_query.int64(QStringLiteral("PlannerElementID"));
    event.noticeDate = vb::parseIsoDateTime(m_query.text(QStringLiteral("Notice date")));
    event.panelText = m_query.text(QStringLiteral("PanelText"));
    event.leadDate = vb::parseIsoDateTime(m_query.text(QStringLiteral("Lead date")));
    event.startRow = int(m_query.int64(QStringLiteral("Start row")));
    event.startTime = vb::parseIsoTime(m_query.text(QStringLiteral("Start time")));
    return event;
}

std::optional<UserRecord> PopupStore::user(qint64 userID, const QString& scrambleKey)
{
    db::Statement query = m_db.prepare(kUserSql);
    query.bind(QStringLiteral(":user"), userID);
    if (!query.next())
        return std::nullopt;
    UserRecord user;
    user.name = query.text(QStringLiteral("Name"));
    user.mailInterval = query.real(QStringLiteral("Mail interval"));
    user.mailServer = query.text(QStringLiteral("Mail server"));
    user.mailUserName = query.text(QStringLiteral("Mail user name"));
    user.mailPassword =
        scrambleText(scrambledFromBlob(query.blob(QStringLiteral("Mail password"))), scrambleKey);
    user.onlyContactMail = query.int64(QStringLiteral("OnlyContactMail")) != 0;
    return user;
}

EventCursor PopupStore::comingEvents(qint64 userID, const QDateTime& from)
{
    QDateTime minute = from;
    minute.setTime(QTime(from.time().hour(), from.time().minute()));
    db::Statement query = m_db.prepare(kComingEventsSql);
    query.bind(QStringLiteral(":user"), userID);
    query.bind(QStringLiteral(":from"), vb::isoDateTime(minute));
    return EventCursor(std::move(query));
}

int PopupStore::dueNoticeCount(qint64 userID)
{
    return int(m_db.scalar(kDueNoticeSql, {{QStringLiteral(":user"), userID}}).toLongLong());
}

std::vector<AnniversaryLine> PopupStore::dueAnniversaries(qint64 userID)
{
    db::Statement query = m_db.prepare(kAnniversariesSql);
    query.bind(QStringLiteral(":user"), userID);
    std::vector<AnniversaryLine> rows;
    while (query.next())
        rows.push_back({query.text(QStringLiteral("Description")),
                        vb::parseIsoDate(query.text(QStringLiteral("Display date")))});
    return rows;
}

std::optional<qint64> PopupStore::taskCount(TaskCount count, qint64 userID)
{
    // The views' names are fixed texts of this program, never input.
    static const QString views[] = {QStringLiteral("Task pending count Q"),
                                    QStringLiteral("Task today count Q"),
                                    QStringLiteral("Task overdue count Q")};
    db::Statement query = m_db.prepare(
        QStringLiteral("SELECT Count FROM \"%1\" WHERE UserLink = :user").arg(views[int(count)]));
    query.bind(QStringLiteral(":user"), userID);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::vector<IncompleteTask> PopupStore::incompleteTasks(qint64 userID)
{
    db::Statement query = m_db.prepare(kIncompleteTasksSql);
    query.bind(QStringLiteral(":user"), userID);
    std::vector<IncompleteTask> rows;
    while (query.next()) {
        IncompleteTask task;
        task.description = query.text(QStringLiteral("Description"));
        if (!query.isNull(QStringLiteral("Duedays")))
            task.dueDays = query.int64(QStringLiteral("Duedays"));
        rows.push_back(task);
    }
    return rows;
}

} // namespace zarno::tray
