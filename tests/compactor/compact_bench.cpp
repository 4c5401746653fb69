// Not a test: what a compaction of a database of about 200 MB costs, beside
// a plain copy of the file and the engine's bare export of it, in one run.
// Run it by hand: compact_bench [MB]
#include "compactor/CompactWork.h"
#include "platform/Database.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace zarno;

namespace {

void build(const QString& path, const QString& key, qint64 megabytes)
{
    db::OpenOptions options;
    options.create = true;
    auto db = db::Database::open(path, key, options);
    db->execScript(QStringLiteral(
        "CREATE TABLE Notes (NoteID INTEGER PRIMARY KEY AUTOINCREMENT, Body TEXT NOT NULL);"
        "CREATE INDEX NotesByBody ON Notes (Body);"));
    // Rows of about 1 KB; every fourth one deleted leaves free pages.
    const qint64 rows = megabytes * 1024 * 5 / 8;
    db::Transaction transaction(*db);
    db::Statement insert = db->prepare(QStringLiteral("INSERT INTO Notes (Body) VALUES (:b)"));
    for (qint64 i = 0; i < rows; ++i) {
        insert.bind(QStringLiteral(":b"), QString::number(i).repeated(600 / 7));
        insert.execute();
        insert.reset();
    }
    transaction.commit();
    db->exec(QStringLiteral("DELETE FROM Notes WHERE NoteID % 4 = 0"));
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const QString key = settings::databasePassword();
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("ZARNO.mdb"));
    std::printf("building a database of about %lld MB...\n", megabytes);
    build(database, key, megabytes);
    std::printf("database: %.1f MB\n", double(QFileInfo(database).size()) / 1048576.0);

    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {database, dir.filePath(QStringLiteral("copy.mdb"))});
    const double copy = seconds(timer);
    QFile::remove(dir.filePath(QStringLiteral("copy.mdb")));

    timer.restart();
    {
        auto db = db::Database::open(database, key);
        db->exportTo(dir.filePath(QStringLiteral("export.mdb")), key);
    }
    const double bare = seconds(timer);
    QFile::remove(dir.filePath(QStringLiteral("export.mdb")));

    timer.restart();
    const compactor::Outcome outcome = compactor::runWork(compactor::Job::Compact, dir.path(), key);
    const double compaction = seconds(timer);
    if (!outcome.ok) {
        std::printf("compaction failed: %s\n", qPrintable(outcome.description));
        return 1;
    }
    std::printf("compacted: %.1f MB\n", double(QFileInfo(database).size()) / 1048576.0);
    std::printf("cp %.2f s, bare export %.2f s, compaction %.2f s\n", copy, bare, compaction);
    std::printf("compaction / bare export %.2f (target at most 2), compaction / cp %.1f\n",
                compaction / bare, compaction / copy);
    return 0;
}
