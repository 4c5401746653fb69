#include "tasks/TaskStore.h"

#include "platform/Database.h"
#include "tasks/TaskRules.h"

namespace zarno::tasks {

namespace {

QVariant dateValue(const std::optional<QDate>& date)
{
    return date ? QVariant(date->toString(Qt::ISODate)) : QVariant();
}

// Where a statement's task columns are, found once per statement: reading
// by name for every row of a long list costs more than the rows themselves.
struct TaskColumns {
    explicit TaskColumns(const db::Statement& row, bool computed = false)
        : id(row.columnIndex(QStringLiteral("TaskID"))),
          text(row.columnIndex(QStringLiteral("Description"))),
          assigned(row.columnIndex(QStringLiteral("Task assignment date"))),
          due(row.columnIndex(QStringLiteral("Task due date"))),
          done(row.columnIndex(QStringLiteral("Task completion date"))),
          priority(row.columnIndex(QStringLiteral("Task priority"))),
          dueDays(computed ? row.columnIndex(QStringLiteral("DueDays")) : -1),
          performance(computed ? row.columnIndex(QStringLiteral("Performance")) : -1)
    {
    }
    int id, text, assigned, due, done, priority, dueDays, performance;
};

std::optional<QDate> dateOf(const db::Statement& row, int column)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<qint64> intOf(const db::Statement& row, int column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

TaskRecord taskOf(const db::Statement& row, const TaskColumns& c)
{
    TaskRecord t;
    t.TaskID = row.value(c.id).toLongLong();
    t.Description = row.value(c.text).toString();
    t.assigned = dateOf(row, c.assigned);
    t.due = dateOf(row, c.due);
    t.completion = dateOf(row, c.done);
    t.priority = row.value(c.priority).toString();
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
    std::optional<TaskColumns> columns;
    while (query.next()) {
        if (!columns)
            columns.emplace(query, true);
        take({taskOf(query, *columns), intOf(query, columns->dueDays),
              intOf(query, columns->performance)});
    }
}

std::optional<TaskRecord> TaskStore::find(qint64 taskId)
{
    db::Statement query =
        m_db.prepare(QStringLiteral("SELECT * FROM Tasks WHERE TaskID = :id AND UserLink = :user"));
    query.bind(QStringLiteral(":id"), taskId).bind(QStringLiteral(":user"), m_user);
    if (!query.next())
        return std::nullopt;
    return taskOf(query, TaskColumns(query));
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
    return m_db.scalar(QStringLiteral(
                           "SELECT count(*) FROM Tasks WHERE TaskID = :id AND UserLink = :user"),
                       {{QStringLiteral(":id"), taskId}, {QStringLiteral(":user"), m_user}})
               .toLongLong() > 0;
}

std::vector<CheckItem> TaskStore::checklist(qint64 taskId)
{
    db::Statement query = m_db.prepare(
        QStringLiteral("SELECT * FROM \"Checklist Q\" WHERE TaskLink = :id "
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
