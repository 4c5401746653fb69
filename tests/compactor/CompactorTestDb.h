#pragma once

// A data folder of its own holding an encrypted database with free pages:
// rows written and half of them deleted again.

#include "platform/Database.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace zarno::compactor::testing {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

class CompactorTestDb {
public:
    // About rows * 1.1 KB of data before half is deleted.
    explicit CompactorTestDb(int rows = 400) { build(rows); }

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString databasePath() const { return file(QStringLiteral("ZARNO.mdb")); }
    QString key() const { return settings::databasePassword(); }
    int rows() const { return m_rows; }

    // The names in the folder, links and side files included.
    QStringList entries() const
    {
        return QDir(folder()).entryList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Opens a file of the folder with the key and reads its rows; -1 when it
    // does not open or fails its check.
    int rowsIn(const QString& name) const
    {
        try {
            auto db = db::Database::open(file(name), key());
            if (db->integrityCheck() != QLatin1String("ok"))
                return -1;
            return int(db->scalar(QStringLiteral("SELECT count(*) FROM Notes")).toLongLong());
        } catch (const db::DbError&) {
            return -1;
        }
    }

private:
    void build(int rows)
    {
        db::OpenOptions options;
        options.create = true;
        options.cacheKiB = 8 * 1024;
        auto db = db::Database::open(databasePath(), key(), options);
        db->execScript(QStringLiteral(
            "CREATE TABLE Notes (NoteID INTEGER PRIMARY KEY AUTOINCREMENT, Body TEXT NOT NULL);"
            "CREATE INDEX NotesByBody ON Notes (Body);"
            "CREATE VIEW NotesQ AS SELECT * FROM Notes;"));
        db->setUserVersion(7);
        {
            db::Transaction transaction(*db);
            db::Statement insert =
                db->prepare(QStringLiteral("INSERT INTO Notes (Body) VALUES (:b)"));
            for (int i = 0; i < rows * 2; ++i) {
                insert.bind(QStringLiteral(":b"), QString::number(i).repeated(
                                                      1 + 1000 / (1 + QString::number(i).size())));
                insert.execute();
                insert.reset();
            }
            transaction.commit();
        }
        db->exec(QStringLiteral("DELETE FROM Notes WHERE NoteID % 2 = 0"));
        m_rows = rows;
    }

    QTemporaryDir m_dir;
    int m_rows = 0;
};

} // namespace zarno::compactor::testing
