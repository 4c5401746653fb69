#pragma once

// A data folder of its own with a database made from the schema scripts of
// the source tree, and writers that put users and events in place.

#include "platform/Database.h"
#include "platform/Scrambler.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace zarno::tray::testing {

inline QString schemaScript(const char* path)
{
    QFile file(QStringLiteral(ZARNO_SOURCE_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema script %s", path);
    return QString::fromUtf8(file.readAll());
}

// Every schema step of the source tree in version order, so that the main
// program finds the whole schema on a folder the tests made: it runs only the
// steps after the database's version.
inline std::vector<db::Migration> allSchemaSteps()
{
    std::map<int, QString> steps;
    QDirIterator files(QStringLiteral(ZARNO_SOURCE_DIR), {QStringLiteral("*.sql")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // A subsystem's steps are "<subsystem>/sql/<nnn>_<name>.sql" (the
    // core's under "core/sql"); build folders hold none.
    static const QRegularExpression stepPath(
        QStringLiteral("^[a-z]+(/core)?/sql/(\\d+)_[^/]+\\.sql$"));
    const QDir source(QStringLiteral(ZARNO_SOURCE_DIR));
    while (files.hasNext()) {
        const QString path = source.relativeFilePath(files.next());
        const QRegularExpressionMatch match = stepPath.match(path);
        if (match.hasMatch())
            steps[match.captured(2).toInt()] = path;
    }
    std::vector<db::Migration> migrations;
    for (const auto& [version, path] : steps)
        migrations.push_back({version, schemaScript(path.toUtf8().constData())});
    return migrations;
}

// A moment of December 2026, where the tray tests' clocks stand.
inline QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
}

// A user's mail settings as the user window stores them.
struct Mail {
    QString server;
    QString userName;
    QString password;
    int interval = 0;
    bool onlyContacts = false;
    int port = 110;
};

class TrayTestDb {
public:
    TrayTestDb()
    {
        db::OpenOptions options;
        options.create = true;
        options.cacheKiB = 4 * 1024;
        m_db = db::Database::open(databasePath(), settings::databasePassword(), options);
        db::runMigrations(*m_db, allSchemaSteps());
    }

    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("ZARNO.mdb")); }
    db::Database& db() { return *m_db; }

    qint64 addUser(const QString& name, const Mail& mail = Mail())
    {
        QVariant password;
        if (!mail.password.isEmpty())
            password = scrambledToBlob(scrambleLongText(mail.password, settings::scrambleKey()));
        m_db->exec(
            QStringLiteral("INSERT INTO \"User\" (Name, \"Mail server\", \"Mail user name\", "
                           "\"Mail password\", \"Mail interval\", OnlyContactMail, \"Mail port\") "
                           "VALUES (:n, :s, :u, :p, :i, :o, :port)"),
            {{QStringLiteral(":n"), name},
             {QStringLiteral(":s"), mail.server.isEmpty() ? QVariant() : mail.server},
             {QStringLiteral(":u"), mail.userName.isEmpty() ? QVariant() : mail.userName},
             {QStringLiteral(":p"), password},
             {QStringLiteral(":i"), mail.interval ? QVariant(mail.interval) : QVariant()},
             {QStringLiteral(":o"), mail.onlyContacts ? 1 : 0},
             {QStringLiteral(":port"), mail.port}});
        return m_db->lastInsertId();
    }

    // A contact; "email" may be empty.
    qint64 addContact(qint64 user, const QString& email)
    {
        m_db->exec(
            QStringLiteral("INSERT INTO Contacts (UserLink, Name, Email) VALUES (:u, :n, :e)"),
            {{QStringLiteral(":u"), user},
             {QStringLiteral(":n"), QStringLiteral("Contact ") + email},
             {QStringLiteral(":e"), email}});
        return m_db->lastInsertId();
    }

    // A stored message as a download leaves it, unread unless told.
    qint64 addMail(qint64 user, const QString& uid, const QString& subject, bool read = false)
    {
        m_db->exec(QStringLiteral("INSERT INTO \"Mail messages\" (UserLink, MessageID, Subject, "
                                  "MessageBody, Read) VALUES (:u, :id, :s, :b, :r)"),
                   {{QStringLiteral(":u"), user},
                    {QStringLiteral(":id"), uid},
                    {QStringLiteral(":s"), subject},
                    {QStringLiteral(":b"), QByteArray("Subject: x\r\n\r\nbody\r\n")},
                    {QStringLiteral(":r"), read ? 1 : 0}});
        return m_db->lastInsertId();
    }

    // One occurrence of a new event, reminded "lead" minutes before it starts.
    qint64 addEvent(qint64 user, const QString& text, const QDateTime& start, int minutes = 30,
                    int leadMinutes = 0)
    {
        m_db->exec(QStringLiteral("INSERT INTO \"Planner root\" (UserLink, \"Planner text\", "
                                  "\"Alarm lead value\", \"Alarm lead unit\") "
                                  "VALUES (:u, :x, :v, 'n')"),
                   {{QStringLiteral(":u"), user},
                    {QStringLiteral(":x"), text},
                    {QStringLiteral(":v"), leadMinutes}});
        const qint64 root = m_db->lastInsertId();
        const QTime end = start.time().addSecs(minutes * 60);
        m_db->exec(QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                                  "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                                  "VALUES (:p, :d, :s, :e, :sr, :er)"),
                   {{QStringLiteral(":p"), root},
                    {QStringLiteral(":d"), start.date().toString(Qt::ISODate)},
                    {QStringLiteral(":s"), start.time().toString(Qt::ISODate)},
                    {QStringLiteral(":e"), end.toString(Qt::ISODate)},
                    {QStringLiteral(":sr"), (start.time().hour() * 60 + start.time().minute()) / 5},
                    {QStringLiteral(":er"), (end.hour() * 60 + end.minute()) / 5}});
        return m_db->lastInsertId();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

} // namespace zarno::tray::testing
