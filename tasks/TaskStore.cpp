#include "tasks/TaskStore.h"

#include "platform/Database.h"
#include "tasks/TaskRules.h"

namespace zarno::tasks {

namespace {

QVariant dateValue(const std::optional<QDate>& date)
{
    return date ? QVariant(date->toString(Qt::ISODate)) : QVariant();
}

std::optional<QDate> dateOf(const db::Statement& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    const QDate date = QDate::fromString(row.text(column), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<qint64> intOf(const db::Statement& row, const QString& column)
{
    return row.isNull(column) ? std::nullopt : std::optional<qint64>(row.int64(column));
}

TaskRecord taskOf(const db::Statement& row)
{
    TaskRecord t;
    t.TaskID = row.int64(QStringLiteral("TaskID"));
    t.Description = row.text(QStringLiteral("Description"));
    t.assigned = dateOf(row, QStringLiteral("Task assignment date"));
    t.due = dateOf(row, QStringLiteral("Task due date"));
    t.completion = dateOf(row, QStringLiteral("Task completion date"));
    t.priority = row.text(QStringLiteral("Task priority"));
    return t;
}

db::Params taskParams(const TaskRecord& task)
{
    return {{QStringLiteral(":text"), task.Description},
            {QStringLiteral(":assigned"), dateValue(task.assigned)},
            {QStringLiteral(":due"), dateValue(task.due)},
            {QStringLiteral(":done"), dateValue(task.completion)}};
}

CheckItem itemOf(const db::Statement& row)
{
    return {row.int64(QStringLiteral("CheckListID")), row.text(QStringLiteral("Checktext")),
            row.int64(QStringLiteral("Status")) != 0};
}

// Items are reached through their task, so only the owner's are found.
const QString kOwnItem = QStringLiteral(
    "CheckListID = :item AND TaskLink IN (SELECT TaskID FROM Tasks WHERE UserLink = :user)");

} // namespace

TaskStore::TaskStore(db::Database& db, qint64 userId) : m_db(db), m_user(userId) {}

std::vector<TaskListRow> TaskStore::list(int filterIndex, const QString& searchText)
{
    std::vector<TaskListRow> rows;
    forEachTask(filterIndex, searchText, [&](const TaskListRow& row) { rows.push_back(row); });
    return rows;
}

void TaskStore::forEachTask(int filterIndex, const QString& searchText,
                            const std::function<void(const TaskListRow&)>& take)
{
    QString sql = QStringLiteral("SELECT * FROM TaskQ WHERE UserLink = :user");
    const QString condition = filterCondition(filterIndex);
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    db::Params params{{QStringLiteral(":user"), m_user}};
    const QString pattern = searchPattern(searchText);
    if (!pattern.isEmpty()) {
        sql += QStringLiteral(" AND vb_like(Description, :pattern)");
        params.emplace_back(QStringLiteral(":pattern"), pattern);
    }
    sql += QStringLiteral(" ORDER BY TaskID");
    db::Statement query = m_db.prepare(sql);
    query.bindAll(params);
    while (query.next())
        take({taskOf(query), intOf(query, QStringLiteral("DueDays")),
              intOf(query, QStringLiteral("Performance"))});
}

std::optional<TaskRecord> TaskStore::find(qint64 taskId)
{
    db::Statement query =
        m_db.prepare(QStringLiteral("SELECT * FROM Tasks WHERE TaskID = :id AND UserLink = :user"));
    query.bind(QStringLiteral(":id"), taskId).bind(QStringLiteral(":user"), m_user);
    if (!query.next())
        return std::nullopt;
    return taskOf(query);
}

qint64 TaskStore::insert(const TaskRecord& task)
{
    db::Params params = taskParams(task);
    params.emplace_back(QStringLiteral(":user"), m_user);
    m_db.exec(QStringLiteral("INSERT INTO Tasks (UserLink, Description, \"Task assignment date\", "
                             "\"Task due date\", \"Task completion date\") "
                             "VALUES (:user, :text, :assigned, :due, :done)"),
              params);
    return m_db.lastInsertId();
}

bool TaskStore::update(const TaskRecord& task)
{
    db::Params params = taskParams(task);
    params.emplace_back(QStringLiteral(":id"), task.TaskID);
    params.emplace_back(QStringLiteral(":user"), m_user);
    return m_db.exec(QStringLiteral("UPDATE Tasks SET Description = :text, "
                                    "\"Task assignment date\" = :assigned, "
                                    "\"Task due date\" = :due, \"Task completion date\" = :done "
                                    "WHERE TaskID = :id AND UserLink = :user"),
                     params) > 0;
}

bool TaskStore::setPriority(qint64 taskId, const QString& priority)
{
    return m_db.exec(QStringLiteral("UPDATE Tasks SET \"Task priority\" = :p "
                                    "WHERE TaskID = :id AND UserLink = :user"),
                     {{QStringLiteral(":p"), priority.isEmpty() ? QVariant() : QVariant(priority)},
                      {QStringLiteral(":id"), taskId},
                      {QStringLiteral(":user"), m_user}}) > 0;
}

bool TaskStore::remove(qint64 taskId)
{
    db::Transaction transaction(m_db);
    const db::Params params{{QStringLiteral(":id"), taskId}, {QStringLiteral(":user"), m_user}};
    // The checklist goes with the task and the events' dates with their
    // roots, by the database's cascades.
    if (m_db.exec(QStringLiteral("DELETE FROM Tasks WHERE TaskID = :id AND UserLink = :user"),
                  params) == 0)
        return false;
    m_db.exec(QStringLiteral("DELETE FROM \"Planner root\" WHERE TaskLink = :id "
                             "AND UserLink = :user"),
              params);
    transaction.commit();
    return true;
}

bool TaskStore::ownsTask(qint64 taskId)
{
    return m_db
        .scalar(QStringLiteral("SELECT count(*) FROM Tasks WHERE TaskID = :id AND UserLink = :user"),
                {{QStringLiteral(":id"), taskId}, {QStringLiteral(":user"), m_user}})
        .toLongLong() > 0;
}

std::vector<CheckItem> TaskStore::checklist(qint64 taskId)
{
    db::Statement query = m_db.prepare(QStringLiteral(
        "SELECT * FROM \"Checklist Q\" WHERE TaskLink = :id "
        "AND TaskLink IN (SELECT TaskID FROM Tasks WHERE UserLink = :user)"));
    query.bind(QStringLiteral(":id"), taskId).bind(QStringLiteral(":user"), m_user);
    std::vector<CheckItem> items;
    while (query.next())
        items.push_back(itemOf(query));
    return items;
}

std::optional<CheckItem> TaskStore::findCheckItem(qint64 itemId)
{
    db::Statement query = m_db.prepare(QStringLiteral("SELECT * FROM Checklist WHERE ") + kOwnItem);
    query.bind(QStringLiteral(":item"), itemId).bind(QStringLiteral(":user"), m_user);
    if (!query.next())
        return std::nullopt;
    return itemOf(query);
}

qint64 TaskStore::addCheckItem(qint64 taskId, const QString& text)
{
    if (!ownsTask(taskId))
        return 0;
    m_db.exec(QStringLiteral("INSERT INTO Checklist (TaskLink, Checktext) VALUES (:id, :text)"),
              {{QStringLiteral(":id"), taskId}, {QStringLiteral(":text"), text}});
    return m_db.lastInsertId();
}

bool TaskStore::setCheckStatus(qint64 itemId, bool checked)
{
    return m_db.exec(QStringLiteral("UPDATE Checklist SET Status = :s WHERE ") + kOwnItem,
                     {{QStringLiteral(":s"), checked ? 1 : 0},
                      {QStringLiteral(":item"), itemId},
                      {QStringLiteral(":user"), m_user}}) > 0;
}

bool TaskStore::setCheckText(qint64 itemId, const QString& text)
{
    return m_db.exec(QStringLiteral("UPDATE Checklist SET Checktext = :t WHERE ") + kOwnItem,
                     {{QStringLiteral(":t"), text},
                      {QStringLiteral(":item"), itemId},
                      {QStringLiteral(":user"), m_user}}) > 0;
}

bool TaskStore::removeCheckItem(qint64 itemId)
{
    return m_db.exec(QStringLiteral("DELETE FROM Checklist WHERE ") + kOwnItem,
                     {{QStringLiteral(":item"), itemId}, {QStringLiteral(":user"), m_user}}) > 0;
}

bool TaskStore::pasteCheckItems(qint64 taskId, const QStringList& texts)
{
    db::Transaction transaction(m_db);
    if (!ownsTask(taskId))
        return false;
    db::Statement insert = m_db.prepare(
        QStringLiteral("INSERT INTO Checklist (TaskLink, Checktext) VALUES (:id, :text)"));
    for (const QString& text : texts) {
        insert.reset();
        insert.bind(QStringLiteral(":id"), taskId).bind(QStringLiteral(":text"), text);
        insert.execute();
    }
    transaction.commit();
    return true;
}

} // namespace zarno::tasks
