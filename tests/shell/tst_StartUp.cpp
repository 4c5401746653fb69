// The main program started as a real process on its own data folder: the
// database open failures, the first run and the single-instance lock.
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kKey = QStringLiteral("qor975319t");

QString zarnoProgram()
{
    return QStringLiteral(ZARNO_BIN_DIR "/ZARNO");
}

struct Box {
    QString prompt;
    int style;
    QString title;
};

// A started ZARNO whose message boxes are answered with their default button
// and written to a log.
class ZarnoProcess {
public:
    explicit ZarnoProcess(const QString& home)
        : m_log(QDir::temp().filePath(QStringLiteral("zarno-dialogs-%1-%2")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(++s_count)))
    {
        QFile::remove(m_log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZARNO_HOME"), home);
        env.insert(QStringLiteral("ZARNO_DIALOG_LOG"), m_log);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("ZARNO_DB_PASSWORD"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(QDir::tempPath());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~ZarnoProcess()
    {
        QFile::remove(m_log);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    void start() { m_process.start(zarnoProgram(), {}); }
    // The exit code, or -1 when it did not end in time. The process state
    // is what tells: a process can end inside an event loop spun meanwhile,
    // and waiting for its end then returns at once.
    int waitForExit(int ms = 20000)
    {
        if (!QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, ms))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }
    bool ended() const { return m_process.state() == QProcess::NotRunning; }
    void kill()
    {
        m_process.kill();
        (void)QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, 20000);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The hot-key box comes right after the instance lock is taken; under the
    // offscreen platform there is no key to grab, so it always shows.
    bool pastInstanceLock() const
    {
        return showed(QStringLiteral("The hotkey [Shift + Enter] can't be used on this computer!"));
    }
    QList<Box> boxes() const
    {
        QList<Box> list;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            list.append({o[QStringLiteral("prompt")].toString(), o[QStringLiteral("style")].toInt(),
                         o[QStringLiteral("title")].toString()});
        }
        return list;
    }
    bool showed(const QString& prompt) const
    {
        for (const Box& b : boxes()) {
            if (b.prompt == prompt)
                return true;
        }
        return false;
    }

private:
    static inline int s_count = 0;
    QString m_log;
    QProcess m_process;
};

// Name and content hash of every entry of a folder.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile f(info.absoluteFilePath());
        QByteArray hash = "dir";
        if (info.isFile() && f.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        files.insert(info.fileName(), hash);
    }
    return files;
}

void makeDatabase(const QString& path, const QString& key)
{
    zarno::db::OpenOptions options;
    options.create = true;
    auto db = zarno::db::Database::open(path, key, options);
    db->execScript(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private:
    // A start on the folder gets past the lock with no error and leaves a
    // database that opens with the user table in it.
    void expectWorkingStart(const QString& home)
    {
        {
            ZarnoProcess next(home);
            next.start();
            QTRY_VERIFY_WITH_TIMEOUT(next.pastInstanceLock() || next.ended(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(
                !QFile::exists(home + QStringLiteral("/ZARNO.creating")) || next.ended(), 15000);
            QVERIFY(next.running());
            QVERIFY(!next.showed(QStringLiteral("Invalid password!")));
        }
        QVERIFY(QFile::exists(home + QStringLiteral("/ZARNO.mdb")));
        auto db = zarno::db::Database::open(home + QStringLiteral("/ZARNO.mdb"), kKey);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"User\"")).toInt(), 0);
    }

private Q_SLOTS:
    void firstRunCreatesThePrivateFolderAndDatabase()
    {
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("data"));
        ZarnoProcess zarno(home);
        zarno.start();
        QTRY_VERIFY_WITH_TIMEOUT(zarno.pastInstanceLock(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home + QStringLiteral("/ZARNO.mdb")), 15000);
        QVERIFY(zarno.running());
        QVERIFY(!zarno.showed(QStringLiteral("Invalid password!")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(home).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        // Nothing in it is for anyone but its owner, and the creation is done.
        QTRY_VERIFY(!QFile::exists(home + QStringLiteral("/ZARNO.creating")));
        for (const QFileInfo& file : QDir(home).entryInfoList(QDir::Files | QDir::Hidden)) {
            QCOMPARE(::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &st), 0);
            QVERIFY2((st.st_mode & 077) == 0, qPrintable(file.fileName()));
        }
        // The file is an encrypted database with the user table in it.
        auto db = zarno::db::Database::open(home + QStringLiteral("/ZARNO.mdb"), kKey);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"User\"")).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(zarno::db::DbError,
                                 zarno::db::Database::open(home + QStringLiteral("/ZARNO.mdb"),
                                                           QStringLiteral("wrong")));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("lockFile"); // the instance lock was taken
        QTest::newRow("wrong password") << "wrong password" << true;
        QTest::newRow("missing file in an existing folder") << "missing" << false;
        QTest::newRow("not a database") << "not a database" << true;
        QTest::newRow("held locked by another process") << "locked" << true;
        QTest::newRow("data folder cannot be made") << "cannot make" << false;
    }
    void openFailures()
    {
        QFETCH(QString, kind);
        QFETCH(bool, lockFile);
        QTemporaryDir root;
        QString dataFolder = root.path();
        const QString path = root.filePath(QStringLiteral("ZARNO.mdb"));
        QProcess holder;
        if (kind == QLatin1String("cannot make")) {
            // Its parent is a file: not even root can make the folder.
            QFile f(root.filePath(QStringLiteral("parent")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            dataFolder = f.fileName() + QStringLiteral("/data");
        } else if (kind == QLatin1String("wrong password")) {
            makeDatabase(path, QStringLiteral("another password"));
        } else if (kind == QLatin1String("not a database")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("These are my notes, not a database.\n").repeated(200));
        } else if (kind == QLatin1String("locked")) {
            makeDatabase(path, kKey);
            // The lock is held by another process: closing any handle on the
            // file in this one would drop a lock held here.
            holder.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--hold-locked"), path});
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));
        }
        const auto before = snapshot(root.path());

        ZarnoProcess zarno(dataFolder);
        zarno.start();
        QCOMPARE(zarno.waitForExit(), 1);
        const QList<Box> boxes = zarno.boxes();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.last().prompt, QStringLiteral("Invalid password!"));
        QCOMPARE(boxes.last().title, QStringLiteral("Data access error"));
        QCOMPARE(boxes.last().style, 16);

        auto after = snapshot(root.path());
        // The lock file is the program's own; nothing else may appear or change.
        QCOMPARE(after.remove(QStringLiteral("ZARNO.lock")), lockFile ? 1 : 0);
        QCOMPARE(after, before);
    }

    void secondInstanceIsRefused()
    {
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("data"));
        ZarnoProcess first(home);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.pastInstanceLock(), 15000);

        ZarnoProcess second(home);
        second.start();
        QCOMPARE(second.waitForExit(), 1);
        const QList<Box> boxes = second.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QStringLiteral("The ZARNO application is already running!"));
        QCOMPARE(boxes[0].title, QStringLiteral("ZARNO"));
        QCOMPARE(boxes[0].style, 64);

        QVERIFY(first.running());
        QVERIFY(!first.showed(QStringLiteral("The ZARNO application is already running!")));
    }

    // A first start killed at any point of the creation leaves a folder
    // that the next start finishes and opens.
    void killedFirstStartIsFinishedByTheNext_data()
    {
        QTest::addColumn<QString>("killPoint");
        QTest::newRow("at once") << "";
        QTest::newRow("folder made") << ".";
        QTest::newRow("lock taken") << "ZARNO.lock";
        QTest::newRow("database being built") << "ZARNO.mdb.new";
        QTest::newRow("database in place") << "ZARNO.mdb";
        for (int i = 0; i < 6; ++i) {
            const int ms = int(QRandomGenerator::global()->bounded(300));
            QTest::addRow("after %d ms", ms) << QString::number(ms);
        }
    }
    void killedFirstStartIsFinishedByTheNext()
    {
        QFETCH(QString, killPoint);
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("data"));
        {
            ZarnoProcess first(home);
            first.start();
            bool ok = false;
            const int ms = killPoint.toInt(&ok);
            if (ok)
                QTest::qWait(ms); // a kill at a random moment, not a wait for a result
            else if (!killPoint.isEmpty())
                (void)QTest::qWaitFor(
                    [&] { return first.ended() || QFile::exists(home + u'/' + killPoint); }, 20000);
            first.kill();
        }
        expectWorkingStart(home);
    }

    void copiesStartedTogetherShareOneFolder_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("two") << 2;
        QTest::newRow("eight") << 8;
    }
    void copiesStartedTogetherShareOneFolder()
    {
        QFETCH(int, copies);
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("data"));
        std::vector<std::unique_ptr<ZarnoProcess>> started;
        for (int i = 0; i < copies; ++i)
            started.push_back(std::make_unique<ZarnoProcess>(home));
        for (auto& p : started)
            p->start();
        // All but one are refused as a second instance; that one runs on a
        // complete database.
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(started.begin(), started.end(),
                                               [](const auto& p) { return p->ended(); }) ==
                                     copies - 1,
                                 20000);
        for (auto& p : started) {
            QVERIFY(!p->showed(QStringLiteral("Invalid password!")));
            if (p->ended())
                QVERIFY(p->showed(QStringLiteral("The ZARNO application is already running!")));
            else
                QTRY_VERIFY_WITH_TIMEOUT(p->pastInstanceLock(), 15000);
        }
        started.clear();
        expectWorkingStart(home);
    }

    void otherDataFoldersRunSideBySide()
    {
        QTemporaryDir root;
        ZarnoProcess a(root.filePath(QStringLiteral("a")));
        ZarnoProcess b(root.filePath(QStringLiteral("b")));
        a.start();
        b.start();
        QTRY_VERIFY_WITH_TIMEOUT(a.pastInstanceLock() && b.pastInstanceLock(), 15000);
        QVERIFY(!a.showed(QStringLiteral("The ZARNO application is already running!")));
        QVERIFY(!b.showed(QStringLiteral("The ZARNO application is already running!")));
        QVERIFY(a.running());
        QVERIFY(b.running());
    }
};

// Run as "--hold-locked FILE", the test program keeps the database locked
// until its input closes.
int holdLocked(const QString& path)
{
    // A writer of the shared journal does not keep readers out; a connection
    // in exclusive locking mode with a rollback journal does.
    auto holder = zarno::db::Database::open(path, kKey);
    holder->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    holder->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    holder->exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write("holding\n");
    out.flush();
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    in.readAll();
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--hold-locked")
        return holdLocked(QString::fromLocal8Bit(argv[2]));
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_StartUp.moc"
