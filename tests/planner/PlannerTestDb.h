#pragma once

// A fresh database with the whole schema in a folder of its own, and a few
// writers that put records in place without going through the store.

#include "core/DatabaseConnection.h"
#include "planner/PlannerModule.h"
#include "platform/Database.h"
#include "tasks/TasksSchema.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <memory>

namespace zarno::planner::testing {

class PlannerTestDb {
public:
    explicit PlannerTestDb(int cacheKiB = 8 * 1024)
    {
        tasks::registerSchema();
        planner::registerSchema();
        db::OpenOptions options;
        options.create = true;
        options.cacheKiB = cacheKiB;
        m_db = db::Database::open(m_dir.filePath(QStringLiteral("ZARNO.mdb")),
                                  QStringLiteral("test key"), options);
        db::runMigrations(*m_db, core::schemaSteps());
    }

    db::Database& db() { return *m_db; }
    db::Database* operator->() { return m_db.get(); }

    qint64 addTask(const QString& description)
    {
        m_db->exec(QStringLiteral("INSERT INTO Tasks (UserLink, Description) VALUES (1, :d)"),
                   {{QStringLiteral(":d"), description}});
        return m_db->lastInsertId();
    }

    qint64 addRoot(qint64 user, const QString& text, int repeatflag = 0,
                   const QVariant& leadValue = {}, const QVariant& leadUnit = {},
                   qint64 taskLink = 0)
    {
        m_db->exec(QStringLiteral("INSERT INTO \"Planner root\" (UserLink, TaskLink, "
                                  "\"Planner text\", Repeatflag, \"Alarm lead value\", "
                                  "\"Alarm lead unit\") VALUES (:u, :t, :x, :r, :v, :n)"),
                   {{QStringLiteral(":u"), user},
                    {QStringLiteral(":t"), taskLink},
                    {QStringLiteral(":x"), text},
                    {QStringLiteral(":r"), repeatflag},
                    {QStringLiteral(":v"), leadValue},
                    {QStringLiteral(":n"), leadUnit}});
        return m_db->lastInsertId();
    }

    qint64 addDate(qint64 root, const QDate& date, const QTime& start, const QTime& end)
    {
        m_db->exec(QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                                  "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                                  "VALUES (:p, :d, :s, :e, :sr, :er)"),
                   {{QStringLiteral(":p"), root},
                    {QStringLiteral(":d"), date.toString(Qt::ISODate)},
                    {QStringLiteral(":s"), start},
                    {QStringLiteral(":e"), end},
                    {QStringLiteral(":sr"), (start.hour() * 60 + start.minute()) / 5},
                    {QStringLiteral(":er"), (end.hour() * 60 + end.minute()) / 5}});
        return m_db->lastInsertId();
    }

    // The first column of every row, as text.
    QStringList column(const QString& sql, const db::Params& params = {})
    {
        db::Statement query = m_db->prepare(sql);
        query.bindAll(params);
        QStringList values;
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }

    // Every stored planner and task record, to show that a refused save
    // changed nothing.
    QStringList snapshot()
    {
        QStringList rows;
        for (const char* table : {"\"Planner root\"", "\"Planner dates\"", "Tasks"}) {
            db::Statement query =
                m_db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (query.next()) {
                QStringList fields{QString::fromLatin1(table)};
                for (int i = 0; i < query.columnCount(); ++i)
                    fields.append(query.value(i).isNull() ? QStringLiteral("<null>")
                                                          : query.value(i).toString());
                rows.append(fields.join(u'|'));
            }
        }
        return rows;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

} // namespace zarno::planner::testing
