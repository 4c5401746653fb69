// The main program started as a real process on its own data folder: the
// database open failures, the first run and the single-instance lock.
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
        : m_log(home + QStringLiteral(".dialogs-%1").arg(++s_count))
    {
        QFile::remove(m_log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZARNO_HOME"), home);
        env.insert(QStringLiteral("ZARNO_DIALOG_LOG"), m_log);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("ZARNO_DB_PASSWORD"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~ZarnoProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    void start() { m_process.start(zarnoProgram(), {}); }
    // The exit code, or -1 when it did not end in time.
    int waitForExit(int ms = 20000)
    {
        if (!m_process.waitForFinished(ms))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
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
        QTest::newRow("wrong password") << "wrong password";
        QTest::newRow("missing file in an existing folder") << "missing";
        QTest::newRow("not a database") << "not a database";
        QTest::newRow("held locked by another process") << "locked";
    }
    void openFailures()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("ZARNO.mdb"));
        QProcess holder;
        if (kind == QLatin1String("wrong password")) {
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
        const auto before = snapshot(home.path());

        ZarnoProcess zarno(home.path());
        zarno.start();
        QCOMPARE(zarno.waitForExit(), 1);
        const QList<Box> boxes = zarno.boxes();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.last().prompt, QStringLiteral("Invalid password!"));
        QCOMPARE(boxes.last().title, QStringLiteral("Data access error"));
        QCOMPARE(boxes.last().style, 16);

        auto after = snapshot(home.path());
        // The lock file is the program's own; nothing else may appear or change.
        after.remove(QStringLiteral("ZARNO.lock"));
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
