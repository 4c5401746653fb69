#pragma once

#include "platform/Database.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zarno::launcher {

// One row of [Launch groupsQ].
struct LaunchGroup {
    qint64 FilegroupID = 0;
    QString GroupName;
};

// One row of [Lauch favoritesQ]. FilegroupLink 0 means no group.
struct LaunchEntry {
    qint64 LaunchID = 0;
    qint64 FilegroupLink = 0;
    QString FilePath;
    QString FileName;
};

// Error number of a write whose record is gone.
inline constexpr int kErrNoCurrentRecord = 3021;

// A group delete that failed, with the step it failed at; nothing of it was
// written.
class GroupDeleteError : public db::DbError {
public:
    enum class Step { Delete, Reassign };
    GroupDeleteError(Step step, const db::DbError& cause) : db::DbError(cause), m_step(step) {}
    Step step() const { return m_step; }

private:
    Step m_step;
};

// The SQL of the launcher. Every call is bound to the user whose groups and
// entries it reads or writes, and throws db::DbError when the engine fails.
// A group key of 0 stands for no group and is stored as Null.
class LaunchStore {
public:
    explicit LaunchStore(db::Database& db) : m_db(db) {}

    // The user's groups in the order they were made.
    std::vector<LaunchGroup> groups(qint64 userLink);
    // The user's entries of the group, or all of them for group 0.
    std::vector<LaunchEntry> entries(qint64 userLink, qint64 group);
    // The same, one row at a time, so that a reader keeps the rows it had
    // when a later one fails.
    void forEachGroup(qint64 userLink, const std::function<void(const LaunchGroup&)>& take);
    void forEachEntry(qint64 userLink, qint64 group,
                      const std::function<void(const LaunchEntry&)>& take);
    std::optional<LaunchGroup> findGroup(qint64 userLink, qint64 groupID);
    std::optional<LaunchEntry> findEntry(qint64 userLink, qint64 launchID);

    // Throws when the table that new groups go into cannot be reached.
    void reachGroups();
    // New rows; their keys.
    qint64 addGroup(qint64 userLink, const QString& name);
    qint64 addEntry(qint64 userLink, qint64 group, const QString& path, const QString& name);

    // False when the user has no such row.
    bool renameGroup(qint64 userLink, qint64 groupID, const QString& name);
    bool renameEntry(qint64 userLink, qint64 launchID, const QString& name);
    bool setEntryGroup(qint64 userLink, qint64 launchID, qint64 group);
    bool removeEntry(qint64 userLink, qint64 launchID);
    // Deletes the group and takes its own entries out of it, in one
    // transaction: throws GroupDeleteError with both left as they were.
    // False when the user has no such group.
    bool removeGroup(qint64 userLink, qint64 groupID);

private:
    db::Database& m_db;
};

} // namespace zarno::launcher
