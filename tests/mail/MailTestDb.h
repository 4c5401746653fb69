#pragma once

// A fresh database with the user table's and the mail schema, installed as the
// program's connection, with one user logged on.

#include "contacts/ContactsModule.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/UserStore.h"
#include "mail/MailModule.h"
#include "mail/core/MailStore.h"
#include "platform/Database.h"

#include <QStringList>
#include <QTemporaryDir>

namespace zarno::mail::testing {

class MailTestDb {
public:
    MailTestDb()
    {
        contacts::registerSchema();
        mail::registerSchema();
        db::OpenOptions options;
        options.create = true;
        options.cacheKiB = 4 * 1024;
        auto database = db::Database::open(m_dir.filePath(QStringLiteral("ZARNO.mdb")),
                                           QStringLiteral("test key"), options);
        db::runMigrations(*database, core::schemaSteps());
        core::setDatabase(std::move(database));
        core::app().clearUser();
        user = core::UserStore(db()).add(QStringLiteral("Ann"));
        core::app().gCurrentUserID = user;
    }
    ~MailTestDb()
    {
        core::app().clearUser();
        core::setDatabase(nullptr);
    }

    db::Database& db() { return core::database(); }

    qint64 addMail(const QString& uid, const QString& subject, bool read = false,
                   const QString& received = QStringLiteral("2026-12-26 09:00:00"),
                   qint64 owner = 0)
    {
        db().exec(QStringLiteral("INSERT INTO \"Mail messages\" (UserLink, MessageID, Subject, "
                                 "Subject2, MessageBody, ReplyTo, Read, \"Receive date\") VALUES "
                                 "(:u, :id, :s, :s, :b, 'r@example.org', :read, :d)"),
                  {{QStringLiteral(":u"), owner ? owner : user},
                   {QStringLiteral(":id"), uid},
                   {QStringLiteral(":s"), subject},
                   {QStringLiteral(":b"), QByteArray("Subject: " + subject.toUtf8() + "\r\n\r\n")},
                   {QStringLiteral(":read"), read ? 1 : 0},
                   {QStringLiteral(":d"), received}});
        return db().lastInsertId();
    }

    QStringList column(const QString& sql)
    {
        db::Statement query = db().prepare(sql);
        QStringList values;
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }

    qint64 user = 0;

private:
    QTemporaryDir m_dir;
};

} // namespace zarno::mail::testing
