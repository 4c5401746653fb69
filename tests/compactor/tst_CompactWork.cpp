// The compaction and backup work over a data folder: what it leaves in the
// folder after each way it can go, and the texts it reports.
#include "CompactorTestDb.h"

#include "compactor/CompactWork.h"
#include "platform/DatabaseLock.h"

#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <vector>

using namespace zarno;
using namespace zarno::compactor;
using namespace zarno::compactor::testing;

Q_DECLARE_METATYPE(zarno::compactor::Job)
Q_DECLARE_METATYPE(zarno::compactor::Step)

namespace {

enum class Before { Nothing, OldBackup, StaleTargetWithJournal, StaleTargetLink, NoDatabase };

const QByteArray kPlainHeader("SQLite format 3");

} // namespace

Q_DECLARE_METATYPE(Before)

class TestCompactWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compaction_data();
    void compaction();
    void injectedFailuresLeaveTheDatabaseAsItWas_data();
    void injectedFailuresLeaveTheDatabaseAsItWas();
    void backupLeavesTheDatabaseUntouched();
    void aPowerLossNeverLeavesTheOldJournalBesideTheNewFile();
    void refusedWhileTheDatabaseIsHeld_data();
    void refusedWhileTheDatabaseIsHeld();
    void texts();
};

void TestCompactWork::compaction_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("plain run") << Before::Nothing;
    QTest::newRow("older backup replaced") << Before::OldBackup;
    QTest::newRow("stale new file with a hot journal") << Before::StaleTargetWithJournal;
    QTest::newRow("stale new file is a link") << Before::StaleTargetLink;
}

void TestCompactWork::compaction()
{
    QFETCH(Before, before);
    CompactorTestDb fixture;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    switch (before) {
    case Before::OldBackup:
        writeFile(fixture.file(QStringLiteral("ZARNO.bak")), "an older backup");
        break;
    case Before::StaleTargetWithJournal:
        writeFile(fixture.file(QStringLiteral("ZARNO_.mdb")), QByteArray(4096, 'x'));
        // Rolled back into a new file of that name, it would wreck it.
        writeFile(fixture.file(QStringLiteral("ZARNO_.mdb-journal")), QByteArray(8192, 'j'));
        break;
    case Before::StaleTargetLink:
        writeFile(victim, "not ours");
        QVERIFY(QFile::link(victim, fixture.file(QStringLiteral("ZARNO_.mdb"))));
        break;
    default:
        break;
    }
    const QByteArray old = readAll(fixture.databasePath());

    const Outcome outcome = runWork(Job::Compact, fixture.folder(), fixture.key());
    QVERIFY2(outcome.ok, qPrintable(outcome.description));
    QCOMPARE(outcome.backupPath, fixture.file(QStringLiteral("ZARNO.bak")));

    QCOMPARE(readAll(fixture.file(QStringLiteral("ZARNO.bak"))), old);
    const QByteArray compacted = readAll(fixture.databasePath());
    QVERIFY2(compacted.size() < old.size() * 3 / 4,
             qPrintable(QStringLiteral("%1 -> %2").arg(old.size()).arg(compacted.size())));
    QVERIFY(!compacted.startsWith(kPlainHeader));
    QCOMPARE(fixture.rowsIn(QStringLiteral("ZARNO.mdb")), fixture.rows());
    QCOMPARE(fixture.rowsIn(QStringLiteral("ZARNO.bak")), fixture.rows());
    QCOMPARE(QFileInfo(fixture.databasePath()).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    {
        auto db = db::Database::open(fixture.databasePath(), fixture.key());
        QCOMPARE(db->userVersion(), 7);
        // The key counter comes along: a new row takes the next number.
        db->exec(QStringLiteral("INSERT INTO Notes (Body) VALUES ('next')"));
        QCOMPARE(db->lastInsertId(), qint64(fixture.rows() * 2 + 1));
    }
    QCOMPARE(fixture.entries(), QStringList({"ZARNO.bak", "ZARNO.mdb", "ZARNO.mdb.lock"}));
    if (before == Before::StaleTargetLink)
        QCOMPARE(readAll(victim), QByteArray("not ours"));
}

void TestCompactWork::injectedFailuresLeaveTheDatabaseAsItWas_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<Step>("step");
    QTest::addColumn<Before>("before");
    QTest::newRow("no database") << Job::Compact << Step::Release << Before::NoDatabase;
    QTest::newRow("no database, backup") << Job::Backup << Step::Release << Before::NoDatabase;
    QTest::newRow("export") << Job::Compact << Step::Export << Before::OldBackup;
    QTest::newRow("proof") << Job::Compact << Step::Prove << Before::OldBackup;
    QTest::newRow("second name of the old file")
        << Job::Compact << Step::KeepOld << Before::OldBackup;
    QTest::newRow("swap") << Job::Compact << Step::Swap << Before::OldBackup;
    QTest::newRow("backup rename after the swap")
        << Job::Compact << Step::ReplaceBackup << Before::OldBackup;
    QTest::newRow("backup: export") << Job::Backup << Step::Export << Before::OldBackup;
    QTest::newRow("backup: proof") << Job::Backup << Step::Prove << Before::OldBackup;
    QTest::newRow("backup: rename") << Job::Backup << Step::ReplaceBackup << Before::OldBackup;
}

void TestCompactWork::injectedFailuresLeaveTheDatabaseAsItWas()
{
    QFETCH(Job, job);
    QFETCH(Step, step);
    QFETCH(Before, before);
    CompactorTestDb fixture(50);
    if (before == Before::NoDatabase) {
        for (const QString& name : fixture.entries())
            QVERIFY(QFile::remove(fixture.file(name)));
    } else {
        writeFile(fixture.file(QStringLiteral("ZARNO.bak")), "an older backup");
    }
    const QStringList entries = fixture.entries();
    const QByteArray old = readAll(fixture.databasePath());

    WorkHooks hooks;
    hooks.fail = [step](Step current) {
        return current == step;
    };
    const Outcome outcome = runWork(job, fixture.folder(), fixture.key(), hooks);

    QVERIFY(!outcome.ok);
    QVERIFY(outcome.number != 0);
    QVERIFY(!outcome.description.isEmpty());
    // Only the lock file may be new, and only beside a database.
    QStringList after = fixture.entries();
    if (before != Before::NoDatabase)
        after.removeOne(QStringLiteral("ZARNO.mdb.lock"));
    QCOMPARE(after, entries);
    QCOMPARE(readAll(fixture.databasePath()), old);
    if (before == Before::OldBackup)
        QCOMPARE(readAll(fixture.file(QStringLiteral("ZARNO.bak"))), QByteArray("an older backup"));
    if (before == Before::NoDatabase)
        QVERIFY(outcome.description.contains(fixture.databasePath()));
    QVERIFY(outcomeText(job, outcome).startsWith(QStringLiteral("An error was encountered")));
}

void TestCompactWork::backupLeavesTheDatabaseUntouched()
{
    CompactorTestDb fixture;
    writeFile(fixture.file(QStringLiteral("ZARNO.bak")), "an older backup");
    const QByteArray old = readAll(fixture.databasePath());

    const Outcome outcome = runWork(Job::Backup, fixture.folder(), fixture.key());
    QVERIFY2(outcome.ok, qPrintable(outcome.description));
    QCOMPARE(readAll(fixture.databasePath()), old);
    const QByteArray backup = readAll(fixture.file(QStringLiteral("ZARNO.bak")));
    QVERIFY(backup.size() < old.size());
    QVERIFY(!backup.startsWith(kPlainHeader));
    QCOMPARE(fixture.rowsIn(QStringLiteral("ZARNO.bak")), fixture.rows());
    QCOMPARE(fixture.entries(), QStringList({"ZARNO.bak", "ZARNO.mdb", "ZARNO.mdb.lock"}));
}

namespace {

struct FolderCall {
    QString call, name, to;
};

// The folder's names and the file each stands for, after the calls that a
// power loss kept (those whose bit in lost is clear).
QMap<QString, QString> replay(QMap<QString, QString> names, const std::vector<FolderCall>& calls,
                              std::size_t count, quint64 lost)
{
    for (std::size_t i = 0; i < count; ++i) {
        const FolderCall& c = calls[i];
        if (lost & (quint64(1) << i))
            continue;
        if (c.call == QLatin1String("create"))
            names[c.name] = QStringLiteral("copy");
        else if (c.call == QLatin1String("unlink"))
            names.remove(c.name);
        else if (c.call == QLatin1String("link") && names.contains(c.name))
            names[c.to] = names[c.name];
        else if (c.call == QLatin1String("rename") && names.contains(c.name))
            names[c.to] = names.take(c.name);
    }
    return names;
}

} // namespace

// A folder where a crash left the database with a hot journal, compacted,
// then every power loss replayed on the calls that changed the folder's
// names: what the last folder sync made durable is kept, any of the later
// calls may be lost. The database's name always holds the old file or the
// copy, the copy never beside the old file's journal, and the old file
// never without a name.
void TestCompactWork::aPowerLossNeverLeavesTheOldJournalBesideTheNewFile()
{
    CompactorTestDb fixture;
    const QString wal = fixture.databasePath() + QStringLiteral("-wal");
    QByteArray hotJournal;
    {
        auto db = db::Database::open(fixture.databasePath(), fixture.key());
        db->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        db->exec(QStringLiteral("INSERT INTO Notes (Body) VALUES ('after the last checkpoint')"));
        hotJournal = readAll(wal);
        QVERIFY(!hotJournal.isEmpty());
        // What a crash leaves: the file as it stands and its journal.
        QVERIFY(QFile::copy(fixture.databasePath(), fixture.file(QStringLiteral("crashed.mdb"))));
    }
    QVERIFY(QFile::remove(fixture.databasePath()));
    QVERIFY(QFile::rename(fixture.file(QStringLiteral("crashed.mdb")), fixture.databasePath()));
    writeFile(wal, hotJournal);
    writeFile(fixture.file(QStringLiteral("ZARNO.bak")), "an older backup");

    std::vector<FolderCall> calls;
    WorkHooks hooks;
    hooks.folderCall = [&](const QString& call, const QString& name, const QString& to) {
        calls.push_back({call, name, to});
    };
    const Outcome outcome = runWork(Job::Compact, fixture.folder(), fixture.key(), hooks);
    QVERIFY2(outcome.ok, qPrintable(outcome.description));
    QCOMPARE(fixture.rowsIn(QStringLiteral("ZARNO.mdb")), fixture.rows() + 1);

    // The state to keep away from: the old journal beside the new file
    // makes the file unreadable.
    writeFile(wal, hotJournal);
    QCOMPARE(fixture.rowsIn(QStringLiteral("ZARNO.mdb")), -1);
    QFile::remove(wal);

    QVERIFY(calls.size() < 64);
    const QMap<QString, QString> before{
        {QStringLiteral("ZARNO.mdb"), QStringLiteral("old")},
        {QStringLiteral("ZARNO.mdb-wal"), QStringLiteral("journal")},
        {QStringLiteral("ZARNO.bak"), QStringLiteral("older")}};
    int states = 0;
    std::size_t durable = 0;
    for (std::size_t done = 0; done <= calls.size(); ++done) {
        if (done > 0 && calls[done - 1].call == QLatin1String("sync"))
            durable = done;
        const std::size_t open = done - durable;
        for (quint64 lostOpen = 0; lostOpen < (quint64(1) << open); ++lostOpen) {
            const QMap<QString, QString> names = replay(before, calls, done, lostOpen << durable);
            ++states;
            const QString database = names.value(QStringLiteral("ZARNO.mdb"));
            const QString where = QStringLiteral("after %1 of %2 calls, lost %3")
                                      .arg(done)
                                      .arg(calls.size())
                                      .arg(lostOpen << durable, 0, 2);
            QVERIFY2(database == QLatin1String("old") || database == QLatin1String("copy"),
                     qPrintable(where));
            QVERIFY2(database == QLatin1String("old") ||
                         !names.contains(QStringLiteral("ZARNO.mdb-wal")),
                     qPrintable(where + QStringLiteral(": the old journal beside the copy")));
            QVERIFY2(names.values().contains(QStringLiteral("old")),
                     qPrintable(where + QStringLiteral(": the old file has no name")));
        }
    }
    qInfo("%d states", states);
}

void TestCompactWork::refusedWhileTheDatabaseIsHeld_data()
{
    QTest::addColumn<bool>("main");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("named");
    QTest::newRow("ZARNO") << true << false << "in use by ZARNO.";
    QTest::newRow("popup") << false << true << "in use by popup.";
    QTest::newRow("both") << true << true << "in use by ZARNO and popup.";
}

void TestCompactWork::refusedWhileTheDatabaseIsHeld()
{
    QFETCH(bool, main);
    QFETCH(bool, tray);
    QFETCH(QString, named);
    CompactorTestDb fixture(20);
    DatabaseLock mainLock(DatabaseLock::pathIn(fixture.folder()));
    DatabaseLock trayLock(DatabaseLock::pathIn(fixture.folder()));
    if (main)
        QVERIFY(mainLock.lockShared(DatabaseLock::Holder::MainProgram));
    if (tray)
        QVERIFY(trayLock.lockShared(DatabaseLock::Holder::TrayProgram));
    const QStringList entries = fixture.entries();
    const QByteArray old = readAll(fixture.databasePath());

    for (Job job : {Job::Compact, Job::Backup}) {
        const Outcome outcome = runWork(job, fixture.folder(), fixture.key());
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.description.contains(named), qPrintable(outcome.description));
        QCOMPARE(fixture.entries(), entries);
        QCOMPARE(readAll(fixture.databasePath()), old);
    }

    // Held by a compaction, the database is refused to both programs.
    mainLock.unlock();
    trayLock.unlock();
    DatabaseLock compaction(DatabaseLock::pathIn(fixture.folder()));
    QVERIFY(compaction.lockExclusive());
    QVERIFY(!mainLock.lockShared(DatabaseLock::Holder::MainProgram));
    QVERIFY(!trayLock.lockShared(DatabaseLock::Holder::TrayProgram));
    const Outcome second = runWork(Job::Compact, fixture.folder(), fixture.key());
    QVERIFY(second.description.contains(QStringLiteral("another compaction or backup")));
    compaction.unlock();
    QVERIFY(mainLock.lockShared(DatabaseLock::Holder::MainProgram));
}

void TestCompactWork::texts()
{
    Outcome done{true, 0, {}, QStringLiteral("/data/ZARNO.bak")};
    QCOMPARE(outcomeText(Job::Compact, done),
             QStringLiteral("Compacting completed!\r\n\r\nThe old database was backed up as "
                            "/data/ZARNO.bak"));
    QCOMPARE(
        outcomeText(Job::Backup, done),
        QStringLiteral("Backup completed!\r\n\r\nThe database was backed up as /data/ZARNO.bak"));
    const Outcome failed{false, 26, QStringLiteral("file is encrypted or is not a database"), {}};
    QCOMPARE(outcomeText(Job::Compact, failed),
             QStringLiteral("An error was encountered while compacting the database!\r\n"
                            "Please refere the information below as to what caused the error.\r\n"
                            "\r\nError code: 26\r\nError description :file is encrypted or is not "
                            "a database"));
    QVERIFY(outcomeText(Job::Backup, failed)
                .startsWith(
                    QStringLiteral("An error was encountered while backing up the database!\r\n")));
    QCOMPARE(progressText(Job::Compact), QStringLiteral("Compacting database..."));
    QCOMPARE(progressText(Job::Backup), QStringLiteral("Backing up database..."));
}

QTEST_GUILESS_MAIN(TestCompactWork)
#include "tst_CompactWork.moc"
