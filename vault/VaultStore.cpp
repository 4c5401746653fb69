#include "vault/VaultStore.h"

#include "core/UserRows.h"

namespace zarno::vault {

namespace {

std::optional<QString> optText(const db::Statement& row, const QString& name)
{
    if (row.isNull(name))
        return std::nullopt;
    return row.text(name);
}

PasswordEntry readEntry(const db::Statement& row)
{
    PasswordEntry e;
    e.PasswordID = row.int64(QStringLiteral("PasswordID"));
    e.UserLink = row.int64(QStringLiteral("UserLink"));
    e.Description = optText(row, QStringLiteral("Description"));
    e.UserName = optText(row, QStringLiteral("UserName"));
    if (!row.isNull(QStringLiteral("Password")))
        e.Password = row.blob(QStringLiteral("Password"));
    e.LaunchApp = optText(row, QStringLiteral("LaunchApp"));
    return e;
}

// Empty boxes are stored as Null, as an untouched field is.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

db::Params fieldParams(const PasswordFields& f)
{
    return {{QStringLiteral(":description"), f.Description},
            {QStringLiteral(":username"), orNull(f.UserName)},
            {QStringLiteral(":password"), f.Password.isEmpty() ? QVariant() : QVariant(f.Password)},
            {QStringLiteral(":launch"), orNull(f.LaunchApp)}};
}

} // namespace

std::vector<PasswordEntry> VaultStore::list(qint64 userLink)
{
    std::vector<PasswordEntry> entries;
    forEach(userLink, [&entries](const PasswordEntry& e) { entries.push_back(e); });
    return entries;
}

void VaultStore::forEach(qint64 userLink, const std::function<void(const PasswordEntry&)>& take)
{
    db::Statement query = core::userRows(m_db, QStringLiteral("Passwords Q"), userLink);
    try {
        while (query.next())
            take(readEntry(query));
    } catch (const EntryReadError&) {
        throw;
    } catch (const db::DbError& e) {
        throw EntryReadError(e.number(), e.description());
    }
}

std::optional<PasswordEntry> VaultStore::find(qint64 userLink, qint64 passwordID)
{
    return core::findUserRow(m_db, QStringLiteral("Passwords Q"), QStringLiteral("PasswordID"),
                             passwordID, userLink, readEntry);
}

qint64 VaultStore::insert(qint64 userLink, const PasswordFields& fields)
{
    db::Params params = fieldParams(fields);
    params.push_back({QStringLiteral(":user"), userLink});
    m_db.exec(QStringLiteral("INSERT INTO \"Password entries\" (UserLink, Description, UserName, "
                             "Password, LaunchApp) VALUES (:user, :description, :username, "
                             ":password, :launch)"),
              params);
    return m_db.lastInsertId();
}

void VaultStore::update(qint64 userLink, qint64 passwordID, const PasswordFields& fields)
{
    db::Params params = fieldParams(fields);
    params.push_back({QStringLiteral(":user"), userLink});
    params.push_back({QStringLiteral(":id"), passwordID});
    const int changed =
        m_db.exec(QStringLiteral("UPDATE \"Password entries\" SET Description = :description, "
                                 "UserName = :username, Password = :password, LaunchApp = :launch "
                                 "WHERE PasswordID = :id AND UserLink = :user"),
                  params);
    if (changed == 0)
        throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
}

bool VaultStore::remove(qint64 userLink, qint64 passwordID)
{
    return m_db.exec(QStringLiteral("DELETE FROM \"Password entries\" "
                                    "WHERE PasswordID = :id AND UserLink = :user"),
                     {{QStringLiteral(":id"), passwordID}, {QStringLiteral(":user"), userLink}}) >
           0;
}

} // namespace zarno::vault
