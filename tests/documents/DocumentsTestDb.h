#pragma once

// A fresh database with the whole schema, installed as the program's
// connection, and writers that put links and groups in place directly.

#include "core/DatabaseConnection.h"
#include "documents/DocumentsModule.h"
#include "platform/Database.h"

#include <QTemporaryDir>
#include <QVariant>

namespace zarno::documents::testing {

class DocumentsTestDb {
public:
    DocumentsTestDb()
    {
        documents::registerSchema();
        db::OpenOptions options;
        options.create = true;
        options.cacheKiB = 4 * 1024;
        auto database = db::Database::open(m_dir.filePath(QStringLiteral("ZARNO.mdb")),
                                           QStringLiteral("test key"), options);
        db::runMigrations(*database, core::schemaSteps());
        core::setDatabase(std::move(database));
    }
    ~DocumentsTestDb() { core::setDatabase(nullptr); }

    db::Database& db() { return core::database(); }

    qint64 addWebGroup(qint64 user, const QString& name, const QVariant& expanded,
                       int groupType = 0)
    {
        db().exec(QStringLiteral("INSERT INTO \"Web groups\" (UserLink, WebGroupName, Expanded, "
                                 "GroupType) VALUES (:u, :n, :e, :t)"),
                  {{QStringLiteral(":u"), user},
                   {QStringLiteral(":n"), name},
                   {QStringLiteral(":e"), expanded},
                   {QStringLiteral(":t"), groupType}});
        return db().lastInsertId();
    }

    qint64 addWeb(qint64 user, const QString& name, const QString& url, qint64 group = 0)
    {
        db().exec(QStringLiteral("INSERT INTO Webs (UserLink, Web, URL, WebGroup) "
                                 "VALUES (:u, :n, :a, :g)"),
                  {{QStringLiteral(":u"), user},
                   {QStringLiteral(":n"), name},
                   {QStringLiteral(":a"), url},
                   {QStringLiteral(":g"), group}});
        return db().lastInsertId();
    }

    qint64 count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(table, where))
            .toLongLong();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace zarno::documents::testing
