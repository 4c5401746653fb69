#pragma once

// A fresh database with the whole schema in a folder of its own, installed
// as the program's connection, and a writer that puts contacts in place
// without going through the store.

#include "contacts/ContactStore.h"
#include "contacts/ContactsModule.h"
#include "core/DatabaseConnection.h"
#include "platform/Database.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>

namespace zarno::contacts::testing {

class ContactsTestDb {
public:
    explicit ContactsTestDb(int cacheKiB = 8 * 1024)
    {
        contacts::registerSchema();
        db::OpenOptions options;
        options.create = true;
        options.cacheKiB = cacheKiB;
        auto database = db::Database::open(m_dir.filePath(QStringLiteral("ZARNO.mdb")),
                                           QStringLiteral("test key"), options);
        db::runMigrations(*database, core::schemaSteps());
        m_db = database.get();
        core::setDatabase(std::move(database));
    }
    ~ContactsTestDb() { core::setDatabase(nullptr); }

    db::Database& db() { return *m_db; }
    ContactStore store() { return ContactStore(*m_db); }

    // A contact with the named columns set and the others empty.
    qint64 addContact(qint64 user, const QString& name,
                      const std::map<QString, QString>& fields = {},
                      const std::optional<QDate>& lastContact = std::nullopt)
    {
        Contact contact;
        contact.texts[0] = name;
        const auto& columns = contactTextColumns();
        for (const auto& [column, value] : fields) {
            const auto at = std::find(columns.begin(), columns.end(), column);
            contact.texts[size_t(at - columns.begin())] = value;
        }
        const qint64 id = store().insertContact(user, contact);
        if (lastContact)
            m_db->exec(QStringLiteral("UPDATE Contacts SET \"Last contact date\" = :d "
                                      "WHERE ContactID = :id"),
                       {{QStringLiteral(":d"), lastContact->toString(Qt::ISODate)},
                        {QStringLiteral(":id"), id}});
        return id;
    }

    QVariant field(qint64 contactID, const QString& column)
    {
        return m_db->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"Contacts Q\" WHERE ContactID = :id").arg(column),
            {{QStringLiteral(":id"), contactID}});
    }

private:
    QTemporaryDir m_dir;
    db::Database* m_db = nullptr;
};

} // namespace zarno::contacts::testing
