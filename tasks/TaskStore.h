#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace zarno::db {
class Database;
}

namespace zarno::tasks {

struct TaskRecord {
    qint64 TaskID = 0; // 0 = not stored yet
    QString Description;
    std::optional<QDate> assigned;
    std::optional<QDate> due;
    std::optional<QDate> completion;
    QString priority; // empty = no priority
};

// A row of the task list, with what the database computes.
struct TaskListRow {
    TaskRecord task;
    std::optional<qint64> dueDays;
    std::optional<qint64> performance;
};

struct CheckItem {
    qint64 CheckListID = 0;
    QString Checktext;
    bool Status = false;
};

// The tasks and checklists of one user. A task or item of another user
// reads and writes as not found. Failures throw db::DbError.
class TaskStore {
public:
    TaskStore(db::Database& db, qint64 userId);

    // The user's tasks under a filter of the task list and a search text
    // (empty: no search), in key order.
    std::vector<TaskListRow> list(int filterIndex, const QString& searchText);
    // The same rows handed over one by one as they are read; a failure
    // after some rows leaves those with the caller.
    void forEachTask(int filterIndex, const QString& searchText,
                     const std::function<void(const TaskListRow&)>& take);

    std::optional<TaskRecord> find(qint64 taskId);
    // The new task's key.
    qint64 insert(const TaskRecord& task);
    // False when the task is not the user's.
    bool update(const TaskRecord& task);
    // An empty text stores no priority.
    bool setPriority(qint64 taskId, const QString& priority);
    // Removes the task with its checklist and the planner events made from
    // it, all or nothing. False when the task is not the user's.
    bool remove(qint64 taskId);

    std::vector<CheckItem> checklist(qint64 taskId);
    std::optional<CheckItem> findCheckItem(qint64 itemId);
    // The new item's key, or 0 when the task is not the user's.
    qint64 addCheckItem(qint64 taskId, const QString& text);
    bool setCheckStatus(qint64 itemId, bool checked);
    bool setCheckText(qint64 itemId, const QString& text);
    bool removeCheckItem(qint64 itemId);
    // Adds every text as a new unchecked item, all or none. False when the
    // task is not the user's.
    bool pasteCheckItems(qint64 taskId, const QStringList& texts);

    // Whether the task exists and is the user's.
    bool ownsTask(qint64 taskId);

private:
    db::Database& m_db;
    qint64 m_user;
};

} // namespace zarno::tasks
