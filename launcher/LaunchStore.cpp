#include "launcher/LaunchStore.h"

#include "core/UserRows.h"

namespace zarno::launcher {

namespace {

QVariant groupValue(qint64 group)
{
    return group > 0 ? QVariant(group) : QVariant();
}

QString textOf(const db::Statement& row, const QString& name)
{
    return row.isNull(name) ? QString() : row.text(name);
}

LaunchEntry readEntry(const db::Statement& row)
{
    LaunchEntry e;
    e.LaunchID = row.int64(QStringLiteral("LaunchID"));
    if (!row.isNull(QStringLiteral("FilegroupLink")))
        e.FilegroupLink = row.int64(QStringLiteral("FilegroupLink"));
    e.FilePath = textOf(row, QStringLiteral("File path"));
    e.FileName = textOf(row, QStringLiteral("File name"));
    return e;
}

LaunchGroup readGroup(const db::Statement& row)
{
    return {row.int64(QStringLiteral("FilegroupID")), textOf(row, QStringLiteral("Group name"))};
}

} // namespace

std::vector<LaunchGroup> LaunchStore::groups(qint64 userLink)
{
    std::vector<LaunchGroup> result;
    forEachGroup(userLink, [&result](const LaunchGroup& g) { result.push_back(g); });
    return result;
}

std::vector<LaunchEntry> LaunchStore::entries(qint64 userLink, qint64 group)
{
    std::vector<LaunchEntry> result;
    forEachEntry(userLink, group, [&result](const LaunchEntry& e) { result.push_back(e); });
    return result;
}

void LaunchStore::forEachGroup(qint64 userLink, const std::function<void(const LaunchGroup&)>& take)
{
    core::forEachUserRow(m_db, QStringLiteral("Launch groupsQ"), userLink, readGroup, take);
}

void LaunchStore::forEachEntry(qint64 userLink, qint64 group,
                               const std::function<void(const LaunchEntry&)>& take)
{
    if (group > 0)
        core::forEachUserRow(m_db, QStringLiteral("Lauch favoritesQ"), userLink, readEntry, take,
                             QStringLiteral("FilegroupLink"), group);
    else
        core::forEachUserRow(m_db, QStringLiteral("Lauch favoritesQ"), userLink, readEntry, take);
}

std::optional<LaunchGroup> LaunchStore::findGroup(qint64 userLink, qint64 groupID)
{
    return core::findUserRow(m_db, QStringLiteral("Launch groupsQ"), QStringLiteral("FilegroupID"),
                             groupID, userLink, readGroup);
}

std::optional<LaunchEntry> LaunchStore::findEntry(qint64 userLink, qint64 launchID)
{
    return core::findUserRow(m_db, QStringLiteral("Lauch favoritesQ"), QStringLiteral("LaunchID"),
                             launchID, userLink, readEntry);
}

void LaunchStore::reachGroups()
{
    m_db.scalar(QStringLiteral("SELECT count(*) FROM \"Launch groups\" WHERE 0"));
}

qint64 LaunchStore::addGroup(qint64 userLink, const QString& name)
{
    m_db.exec(QStringLiteral(
                  "INSERT INTO \"Launch groups\" (UserLink, \"Group name\") VALUES (:user, :name)"),
              {{QStringLiteral(":user"), userLink}, {QStringLiteral(":name"), name}});
    return m_db.lastInsertId();
}

qint64 LaunchStore::addEntry(qint64 userLink, qint64 group, const QString& path,
                             const QString& name)
{
    m_db.exec(QStringLiteral("INSERT INTO \"Launch favorites\" (UserLink, FilegroupLink, "
                             "\"File path\", \"File name\") VALUES (:user, :group, :path, :name)"),
              {{QStringLiteral(":user"), userLink},
               {QStringLiteral(":group"), groupValue(group)},
               {QStringLiteral(":path"), path},
               {QStringLiteral(":name"), name}});
    return m_db.lastInsertId();
}

bool LaunchStore::renameGroup(qint64 userLink, qint64 groupID, const QString& name)
{
    return m_db.exec(QStringLiteral("UPDATE \"Launch groups\" SET \"Group name\" = :name "
                                    "WHERE FilegroupID = :id AND UserLink = :user"),
                     {{QStringLiteral(":name"), name},
                      {QStringLiteral(":id"), groupID},
                      {QStringLiteral(":user"), userLink}}) > 0;
}

bool LaunchStore::renameEntry(qint64 userLink, qint64 launchID, const QString& name)
{
    return m_db.exec(QStringLiteral("UPDATE \"Launch favorites\" SET \"File name\" = :name "
                                    "WHERE LaunchID = :id AND UserLink = :user"),
                     {{QStringLiteral(":name"), name},
                      {QStringLiteral(":id"), launchID},
                      {QStringLiteral(":user"), userLink}}) > 0;
}

bool LaunchStore::setEntryGroup(qint64 userLink, qint64 launchID, qint64 group)
{
    return m_db.exec(QStringLiteral("UPDATE \"Launch favorites\" SET FilegroupLink = :group "
                                    "WHERE LaunchID = :id AND UserLink = :user"),
                     {{QStringLiteral(":group"), groupValue(group)},
                      {QStringLiteral(":id"), launchID},
                      {QStringLiteral(":user"), userLink}}) > 0;
}

bool LaunchStore::removeEntry(qint64 userLink, qint64 launchID)
{
    return m_db.exec(QStringLiteral("DELETE FROM \"Launch favorites\" "
                                    "WHERE LaunchID = :id AND UserLink = :user"),
                     {{QStringLiteral(":id"), launchID}, {QStringLiteral(":user"), userLink}}) > 0;
}

bool LaunchStore::removeGroup(qint64 userLink, qint64 groupID)
{
    const db::Params params{{QStringLiteral(":id"), groupID}, {QStringLiteral(":user"), userLink}};
    db::Transaction transaction(m_db);
    int deleted = 0;
    try {
        deleted = m_db.exec(QStringLiteral("DELETE FROM \"Launch groups\" "
                                           "WHERE FilegroupID = :id AND UserLink = :user"),
                            params);
    } catch (const db::DbError& e) {
        throw GroupDeleteError(GroupDeleteError::Step::Delete, e);
    }
    if (deleted == 0)
        return false;
    try {
        m_db.exec(QStringLiteral("UPDATE \"Launch favorites\" SET FilegroupLink = NULL "
                                 "WHERE FilegroupLink = :id AND UserLink = :user"),
                  params);
        transaction.commit();
    } catch (const db::DbError& e) {
        throw GroupDeleteError(GroupDeleteError::Step::Reassign, e);
    }
    return true;
}

} // namespace zarno::launcher
