#include "compactor/CompactWork.h"

#include "platform/Database.h"
#include "platform/DatabaseLock.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zarno::compactor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

// A failure of our own: a system error number, or EIO where the cause is not
// a system call, and the text naming it.
struct Failure {
    qint64 number;
    QString description;
};

Failure systemFailure(int number, const QString& what)
{
    return {number, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number))};
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// lstat: a link counts as there, whatever it points at.
bool present(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0;
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void syncPath(const QString& path, bool folder)
{
    const int fd = ::open(native(path).constData(),
                          O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : O_NOFOLLOW));
    if (fd < 0)
        throw systemFailure(errno, QStringLiteral("Cannot open ") + path);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throw systemFailure(err, QStringLiteral("Cannot sync ") + path);
}

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// What a copy must keep of its source: the schema, the schema version and
// the number of rows of every table.
struct Content {
    QStringList schema;
    QStringList rowCounts;
    int version = 0;
    bool operator==(const Content&) const = default;
};

Content contentOf(db::Database& database)
{
    Content content;
    QStringList tables;
    db::Statement master = database.prepare(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    while (master.next()) {
        const QString type = master.text(QStringLiteral("type"));
        content.schema.append(type + u'|' + master.text(QStringLiteral("name")) + u'|' +
                              master.text(QStringLiteral("tbl_name")) + u'|' +
                              master.text(QStringLiteral("sql")));
        if (type == QLatin1String("table"))
            tables.append(master.text(QStringLiteral("name")));
    }
    // The names come from the database's own schema.
    for (const QString& table : tables) {
        const qint64 rows =
            database.scalar(QStringLiteral("SELECT count(*) FROM ") + quoted(table)).toLongLong();
        content.rowCounts.append(table + u'=' + QString::number(rows));
    }
    content.version = database.userVersion();
    return content;
}

class Work {
public:
    Work(Job job, const QString& folder, const QString& key, const WorkHooks& hooks)
        : m_job(job), m_key(key), m_hooks(hooks), m_database(folder + QStringLiteral("/ZARNO.mdb")),
          m_target(folder + QStringLiteral("/ZARNO_.mdb")),
          m_backup(folder + QStringLiteral("/ZARNO.bak")),
          m_keptOld(folder + QStringLiteral("/ZARNO.bak.new")), m_folder(folder),
          m_lock(DatabaseLock::pathIn(folder))
    {
    }

    Outcome run()
    {
        try {
            if (!runSteps())
                return {true, 0, {}, {}, false};
            return {true, 0, {}, m_backup};
        } catch (const db::DbError& error) {
            return failed(error.number(), error.description());
        } catch (const Failure& failure) {
            return failed(failure.number, failure.description);
        }
    }

private:
    void step(Step next)
    {
        if (m_hooks.beforeStep)
            m_hooks.beforeStep(next);
        m_step = next;
    }

    bool injected() const { return m_hooks.fail && m_hooks.fail(m_step); }

    void report(const char* call, const QString& path, const QString& to = {}) const
    {
        if (m_hooks.folderCall)
            m_hooks.folderCall(QLatin1String(call), nameOf(path), to.isEmpty() ? to : nameOf(to));
    }

    // unlink never follows a link: a stale name that is one goes, and what it
    // points at stays.
    void removeName(const QString& path) const
    {
        if (::unlink(native(path).constData()) == 0)
            report("unlink", path);
        else if (errno != ENOENT)
            throw systemFailure(errno, QStringLiteral("Cannot remove ") + path);
    }

    void removeWithSideFiles(const QString& path) const
    {
        removeName(path);
        for (const char* suffix : kSideFiles)
            removeName(path + QLatin1String(suffix));
    }

    void injectedFailure() const
    {
        if (injected())
            throw Failure{EIO, QStringLiteral("The step \"%1\" failed.").arg(stepName(m_step))};
    }

    // False when there was nothing to do.
    bool runSteps()
    {
        step(Step::Lock);
        lock();
        step(Step::Open);
        if (!present(m_database))
            throw Failure{ENOENT,
                          QStringLiteral("The database %1 does not exist.").arg(m_database)};
        injectedFailure();
        // Never created here: a missing file fails the open.
        m_source = db::Database::open(m_database, m_key);
        if (m_job == Job::Convert && m_source->form() == db::CipherForm::Current) {
            m_source.reset();
            m_lock.unlock();
            return false;
        }

        step(Step::RemoveStale);
        injectedFailure();
        removeWithSideFiles(m_target);
        removeName(m_keptOld);

        step(Step::Export);
        m_targetWritten = true;
        m_source->exportTo(m_target, m_key);
        report("create", m_target);
        injectedFailure();

        step(Step::Prove);
        prove();

        step(Step::Close);
        closeConnections();
        syncPath(m_target, false);

        if (m_job != Job::Backup) {
            step(Step::KeepOld);
            keepOld();
            step(Step::Swap);
            swap();
            step(Step::ReplaceBackup);
            renameOrFail(m_keptOld, m_backup);
        } else {
            step(Step::ReplaceBackup);
            syncFolder();
            renameOrFail(m_target, m_backup);
        }
        m_done = true;
        step(Step::SyncFolder);
        syncFolder();
        step(Step::Release);
        m_lock.unlock();
        return true;
    }

    void syncFolder()
    {
        syncPath(m_folder, true);
        report("sync", m_folder);
    }

    void lock()
    {
        DatabaseLock::Holders holders;
        int number = 0;
        if (m_lock.lockExclusive(&holders, present(m_database), &number))
            return;
        if (number == ENOENT)
            throw Failure{ENOENT,
                          QStringLiteral("The database %1 does not exist.").arg(m_database)};
        QStringList users;
        if (holders.mainProgram)
            users.append(QStringLiteral("ZARNO"));
        if (holders.trayProgram)
            users.append(QStringLiteral("popup"));
        if (holders.maintenance)
            users.append(QStringLiteral("another compaction or backup"));
        if (users.isEmpty())
            throw systemFailure(number, QStringLiteral("Cannot lock the database"));
        throw Failure{EAGAIN,
                      QStringLiteral("The database is in use by %1. Close it and try again.")
                          .arg(users.join(QStringLiteral(" and ")))};
    }

    void prove()
    {
        m_copy = db::Database::open(m_target, m_key);
        const QString integrity = m_copy->integrityCheck();
        if (integrity != QLatin1String("ok"))
            throw Failure{EIO,
                          QStringLiteral("The new file fails its integrity check: ") + integrity};
        if (injected() || !(contentOf(*m_copy) == contentOf(*m_source)))
            throw Failure{EIO, QStringLiteral("The new file does not hold the whole database.")};
    }

    void closeConnections()
    {
        QStringList open;
        for (const QString& file : {m_database, m_target}) {
            for (const char* suffix : {"-wal", "-shm"}) {
                if (present(file + QLatin1String(suffix)))
                    open.append(file + QLatin1String(suffix));
            }
        }
        m_copy.reset();
        m_source.reset();
        for (const QString& file : {m_database, m_target}) {
            for (const char* suffix : {"-wal", "-shm"}) {
                if (present(file + QLatin1String(suffix)))
                    throw Failure{EIO, QStringLiteral("%1%2 remained after closing.")
                                           .arg(file, QLatin1String(suffix))};
            }
        }
        for (const QString& file : open)
            report("unlink", file);
    }

    // The old file gets its second name before the swap, so that it is never
    // without one and the database name never without a whole file.
    void keepOld()
    {
        const QByteArray from = native(m_database);
        const QByteArray to = native(m_keptOld);
        systemStep([&] { return ::link(from.constData(), to.constData()); },
                   QStringLiteral("Cannot keep the old database as ") + m_keptOld);
        report("link", m_database, m_keptOld);
        m_oldKept = true;
    }

    // Every name removed or added in the folder so far (what an earlier run
    // left, the journal files the engine removed on closing, the old file's
    // second name) is made durable before the new file takes the database's
    // name: a power loss must never keep the rename and lose the removal of
    // the old file's journal, which the engine would play onto the new file.
    void swap()
    {
        syncFolder();
        renameOrFail(m_target, m_database);
        m_swapped = true;
    }

    void renameOrFail(const QString& from, const QString& to)
    {
        const QByteArray source = native(from);
        const QByteArray target = native(to);
        systemStep([&] { return ::rename(source.constData(), target.constData()); },
                   QStringLiteral("Cannot rename %1 to %2").arg(from, to));
        report("rename", from, to);
    }

    // A system call of a step; a failure injected by a test takes its place.
    template <typename Call> void systemStep(Call call, const QString& what) const
    {
        if (injected())
            throw systemFailure(EIO, what);
        if (call() != 0) {
            const int number = errno;
            throw systemFailure(number, what);
        }
    }

    // Puts the files back as they were before the run, as far as it can.
    void undo()
    {
        m_copy.reset();
        m_source.reset();
        if (m_done)
            return;
        if (m_swapped) {
            // The old file goes back under its name in one step.
            if (::rename(native(m_keptOld).constData(), native(m_database).constData()) == 0)
                m_oldKept = false;
        } else if (m_targetWritten) {
            for (const QString& name :
                 {m_target, m_target + QStringLiteral("-journal"),
                  m_target + QStringLiteral("-wal"), m_target + QStringLiteral("-shm")})
                ::unlink(native(name).constData());
        }
        if (m_oldKept && !m_swapped)
            ::unlink(native(m_keptOld).constData());
        try {
            syncPath(m_folder, true);
        } catch (const Failure&) {
            // The failure already being reported is the one that matters.
        }
    }

    Outcome failed(qint64 number, const QString& description)
    {
        undo();
        m_lock.unlock();
        return {false, number, description, {}};
    }

    Job m_job;
    QString m_key;
    const WorkHooks& m_hooks;
    QString m_database;
    QString m_target;
    QString m_backup;
    QString m_keptOld;
    QString m_folder;
    DatabaseLock m_lock;
    std::unique_ptr<db::Database> m_source;
    std::unique_ptr<db::Database> m_copy;
    Step m_step = Step::Lock;
    bool m_targetWritten = false;
    bool m_oldKept = false;
    bool m_swapped = false;
    bool m_done = false;
};

} // namespace

QString stepName(Step step)
{
    switch (step) {
    case Step::Lock:
        return QStringLiteral("lock");
    case Step::Open:
        return QStringLiteral("open");
    case Step::RemoveStale:
        return QStringLiteral("remove-stale");
    case Step::Export:
        return QStringLiteral("export");
    case Step::Prove:
        return QStringLiteral("prove");
    case Step::Close:
        return QStringLiteral("close");
    case Step::KeepOld:
        return QStringLiteral("keep-old");
    case Step::Swap:
        return QStringLiteral("swap");
    case Step::ReplaceBackup:
        return QStringLiteral("replace-backup");
    case Step::SyncFolder:
        return QStringLiteral("sync-folder");
    case Step::Release:
        return QStringLiteral("release");
    }
    return {};
}

Outcome runWork(Job job, const QString& folder, const QString& key, const WorkHooks& hooks)
{
    return Work(job, folder, key, hooks).run();
}

QString progressText(Job job)
{
    return job != Job::Backup ? QStringLiteral("Compacting database...")
                              : QStringLiteral("Backing up database...");
}

QString outcomeText(Job job, const Outcome& outcome)
{
    const bool compact = job != Job::Backup;
    if (outcome.ok) {
        return (compact ? QStringLiteral("Compacting completed!")
                        : QStringLiteral("Backup completed!")) +
               kCrLf + kCrLf +
               (compact ? QStringLiteral("The old database was backed up as ")
                        : QStringLiteral("The database was backed up as ")) +
               outcome.backupPath;
    }
    return QStringLiteral("An error was encountered while %1 the database!")
               .arg(compact ? QStringLiteral("compacting") : QStringLiteral("backing up")) +
           kCrLf +
           QStringLiteral("Please refere the information below as to what caused the error.") +
           kCrLf + kCrLf + QStringLiteral("Error code: ") + QString::number(outcome.number) +
           kCrLf + QStringLiteral("Error description :") + outcome.description;
}

} // namespace zarno::compactor
