#include "core/DatabaseConnection.h"

#include "compactor/CompactWork.h"
#include "platform/DataFolder.h"
#include "platform/DatabaseLock.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <map>

namespace zarno::core {

namespace {

// The lock is held shared from just before the connection opens until it
// has closed, so that compaction and backup never work on a file in use;
// members end in reverse order, the connection first.
struct Held {
    std::unique_ptr<DatabaseLock> lock;
    std::unique_ptr<db::Database> db;
};

Held& held()
{
    static Held h;
    return h;
}

std::unique_ptr<db::Database>& connection()
{
    return held().db;
}

std::unique_ptr<DatabaseLock>& databaseLock()
{
    return held().lock;
}

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(-1, QStringLiteral("missing schema resource ") + path);
    return QString::fromUtf8(file.readAll());
}

// A new database is built under another name and renamed into place only
// when complete, so an interrupted first run never leaves a half-made file
// that would pass for the real one.
void createDatabase(const QString& path, const QString& key)
{
    const QString building = path + QStringLiteral(".new");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(building + QLatin1String(suffix));
    {
        db::OpenOptions options;
        options.create = true;
        auto fresh = db::Database::open(building, key, options);
        db::runMigrations(*fresh, schemaSteps());
        fresh->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(building, path))
        throw db::DbError(-1, QStringLiteral("cannot move the new database into place"));
}

std::map<int, QString>& registeredSteps()
{
    static std::map<int, QString> steps{{1, QStringLiteral(":/sql/core/001_user.sql")}};
    return steps;
}

std::unique_ptr<DatabaseLock> lockShared()
{
    auto lock = std::make_unique<DatabaseLock>(DatabaseLock::pathIn(DataFolder::path()));
    if (!lock->lockShared(DatabaseLock::Holder::MainProgram))
        throw db::DbError(-1, QStringLiteral("The database is being compacted or backed up."));
    return lock;
}

// A file still in the older cipher form is converted once, the way a
// compaction works: under the exclusive lock, into a proven copy in the
// current form that takes its place, the old file kept as the backup. While
// the tray program has the file open the lock is refused and the file stays
// as it is, readable in both forms, until a later start.
void convertOlderForm(const QString& key)
{
    databaseLock()->unlock();
    databaseLock().reset();
    compactor::WorkHooks hooks;
    // The test suite stops the conversion at one step boundary to end it there.
    const QString stopAt = qEnvironmentVariable("ZARNO_CONVERT_STOP_AT");
    if (!stopAt.isEmpty()) {
        hooks.beforeStep = [stopAt](compactor::Step step) {
            if (compactor::stepName(step) == stopAt)
                std::raise(SIGSTOP);
        };
    }
    const compactor::Outcome outcome =
        compactor::runWork(compactor::Job::Convert, DataFolder::path(), key, hooks);
    if (!outcome.ok)
        std::fprintf(stderr, "ZARNO: the database stays in its older form for now: %s\n",
                     qPrintable(outcome.description));
    databaseLock() = lockShared();
}

} // namespace

void registerSchemaStep(int version, const QString& resource)
{
    registeredSteps()[version] = resource;
}

std::vector<db::Migration> schemaSteps()
{
    std::vector<db::Migration> steps;
    for (const auto& [version, resource] : registeredSteps())
        steps.push_back({version, resourceText(resource)});
    return steps;
}

db::Database& database()
{
    Q_ASSERT(connection());
    return *connection();
}

bool hasDatabase()
{
    return connection() != nullptr;
}

void setDatabase(std::unique_ptr<db::Database> database)
{
    connection() = std::move(database);
    if (!connection())
        databaseLock().reset();
}

bool SubOpenDatabase(bool createIfNew)
{
    const QString path = DataFolder::databasePath();
    const QString key = settings::databasePassword();
    try {
        databaseLock() = lockShared();
        if (createIfNew && !QFileInfo::exists(path))
            createDatabase(path, key);
        auto db = db::Database::open(path, key);
        if (db->form() == db::CipherForm::Legacy) {
            db.reset();
            convertOlderForm(key);
            db = db::Database::open(path, key);
        }
        db::runMigrations(*db, schemaSteps());
        connection() = std::move(db);
        return true;
    } catch (const db::DbError&) {
        if (databaseLock())
            databaseLock()->abandon();
        databaseLock().reset();
        SubShowOpenFailure();
        return false;
    }
}

void SubShowOpenFailure()
{
    // Whatever the cause, the user is told the same.
    dialogs::msgBox(QStringLiteral("Invalid password!"), dialogs::vbCritical,
                    QStringLiteral("Data access error"));
}

} // namespace zarno::core
