#include "platform/Clock.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Only the result code numbers are taken from the engine's header.
#include <sqlite3.h>

#include <iostream>
#include <optional>
#include <string>

using namespace zarno::db;

namespace {

const QString Key = QStringLiteral("test key");

OpenOptions testOptions(bool create = true)
{
    OpenOptions options;
    options.create = create;
    options.busyTimeoutMs = 200;
    options.cacheKiB = 2048;
    return options;
}

template <typename F> std::optional<DbError> errorFrom(F&& f)
{
    try {
        f();
    } catch (const DbError& error) {
        return error;
    }
    return std::nullopt;
}

// Every entry of a folder with its bytes, to show that nothing was created,
// removed or changed.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const auto entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        QFile file(info.filePath());
        files.insert(info.fileName(),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    Statement statement = db.prepare(sql);
    while (statement.next())
        values.append(statement.value(0).toString());
    return values;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Run as a child process: holds the database's lock the way another program
// of the suite would, until its standard input closes.
int holdLock(const QString& path)
{
    try {
        auto db = Database::open(path, Key, testOptions(false));
        db->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        db->exec(QStringLiteral("INSERT INTO t(v) VALUES ('held')"));
        std::cout << "locked" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        return 0;
    } catch (const DbError& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openFailsAndLeavesFilesUntouched_data();
    void openFailsAndLeavesFilesUntouched();
    void openFailsWhileAnotherProgramHoldsTheLock();
    void connectionSettings();
    void newFilesTakeTheCurrentCipherSettings();
    void olderFilesOpenInTheirFormAndExportToTheCurrentOne();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void boundValuesStayData();
    void statementErrors();
    void functionErrorsReachTheCaller();
    void nowAndTodayFollowTheClock();
    void transactionRollsBackUnlessCommitted();
    void nestedTransactionsAreSavepoints();
    void outermostTransactionTakesTheWriteLock();
    void migrationsFromScratch();
    void migrationsResumeFromUserVersion();
    void failingMigrationKeepsPreviousVersion();
    void migrationsRefuseStepsOutOfOrder();
    void foreignKeysCascade();
    void exportMakesAnEncryptedCopy();
    void exportRefuses_data();
    void exportRefuses();

private:
    QTemporaryDir m_dir;
    int m_counter = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_counter)); }
    std::unique_ptr<Database> freshDatabase()
    {
        return Database::open(freshPath(), Key, testOptions());
    }
};

void TestDatabase::openFailsAndLeavesFilesUntouched_data()
{
    QTest::addColumn<QByteArray>("content"); // what the file holds beforehand
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");

    QTest::newRow("wrong key") << QByteArray("database") << "not the key" << SQLITE_NOTADB;
    QTest::newRow("missing file, no create") << QByteArray() << Key << SQLITE_CANTOPEN;
    QTest::newRow("text file") << QByteArray("BEGIN:VCARD\nFN:Ann\nEND:VCARD\n").repeated(40) << Key
                               << SQLITE_NOTADB;
    QTest::newRow("short file") << QByteArray("abc") << Key << SQLITE_NOTADB;
    QTest::newRow("empty key") << QByteArray("database") << QString() << SQLITE_MISUSE;
}

void TestDatabase::openFailsAndLeavesFilesUntouched()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(int, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarno.db"));
    if (content == "database") {
        auto db = Database::open(path, Key, testOptions());
        db->exec(QStringLiteral("CREATE TABLE t(v)"));
        db->exec(QStringLiteral("INSERT INTO t VALUES ('secret')"));
    } else if (!content.isEmpty()) {
        writeFile(path, content);
    }
    const auto before = snapshot(dir.path());

    const auto error = errorFrom([&] { Database::open(path, key, testOptions(false)); });
    QVERIFY(error);
    QCOMPARE(error->number() & 0xff, expected);
    QVERIFY(!error->description().isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

void TestDatabase::openFailsWhileAnotherProgramHoldsTheLock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zarno.db"));
    Database::open(path, Key, testOptions())->exec(QStringLiteral("CREATE TABLE t(v)"));

    // A second process: advisory locks are per process, and reading the files
    // below from this one would drop a lock held here.
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), path});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
    const auto before = snapshot(dir.path());

    const auto error = errorFrom([&] { Database::open(path, Key, testOptions(false)); });
    QVERIFY(error);
    QCOMPARE(error->number() & 0xff, SQLITE_BUSY);
    QCOMPARE(snapshot(dir.path()), before);

    holder.closeWriteChannel();
    QTRY_COMPARE_WITH_TIMEOUT(holder.state(), QProcess::NotRunning, 10000);
    QCOMPARE(holder.exitCode(), 0);
    auto db = Database::open(path, Key, testOptions(false));
    QCOMPARE(column(*db, QStringLiteral("SELECT v FROM t")), QStringList{"held"});
}

void TestDatabase::connectionSettings()
{
    auto db = freshDatabase();
    QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QString("wal"));
    QCOMPARE(db->scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QCOMPARE(db->scalar(QStringLiteral("PRAGMA cache_size")).toInt(), -2048);
    QCOMPARE(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 200);
}

namespace {
struct CipherSettings {
    QString form;
    int kdfIterations;
    QString kdfAlgorithm;
    QString hmacAlgorithm;
    int pageSize;
};

CipherSettings cipherSettings(Database& db)
{
    return {db.form() == CipherForm::Current ? QStringLiteral("current") : QStringLiteral("legacy"),
            db.scalar(QStringLiteral("PRAGMA kdf_iter")).toInt(),
            db.scalar(QStringLiteral("PRAGMA cipher_kdf_algorithm")).toString(),
            db.scalar(QStringLiteral("PRAGMA cipher_hmac_algorithm")).toString(),
            db.scalar(QStringLiteral("PRAGMA page_size")).toInt()};
}

void compareSettings(const CipherSettings& actual, const CipherSettings& expected)
{
    QCOMPARE(actual.form, expected.form);
    QCOMPARE(actual.kdfIterations, expected.kdfIterations);
    QCOMPARE(actual.kdfAlgorithm, expected.kdfAlgorithm);
    QCOMPARE(actual.hmacAlgorithm, expected.hmacAlgorithm);
    QCOMPARE(actual.pageSize, expected.pageSize);
}

const CipherSettings kCurrent{QStringLiteral("current"), 256000,
                              QStringLiteral("PBKDF2_HMAC_SHA512"), QStringLiteral("HMAC_SHA512"),
                              16384};
} // namespace

void TestDatabase::newFilesTakeTheCurrentCipherSettings()
{
    const QString path = freshPath();
    {
        auto db = Database::open(path, Key, testOptions());
        db->exec(QStringLiteral("CREATE TABLE t(v TEXT)"));
        db->exec(QStringLiteral("INSERT INTO t(v) VALUES ('kept')"));
        compareSettings(cipherSettings(*db), kCurrent);
    }
    auto again = Database::open(path, Key, testOptions(false));
    compareSettings(cipherSettings(*again), kCurrent);
    QCOMPARE(again->scalar(QStringLiteral("SELECT v FROM t")).toString(), QStringLiteral("kept"));
}

void TestDatabase::olderFilesOpenInTheirFormAndExportToTheCurrentOne()
{
    // A database as the programs wrote it before, with the older settings.
    const QString path = freshPath();
    QVERIFY(QFile::copy(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/../compactor/fixtures/last-landing.mdb"),
                        path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString key = QStringLiteral("qor975319t");
    QVERIFY(errorFrom([&] { Database::open(path, Key, testOptions(false)); }));

    auto old = Database::open(path, key, testOptions(false));
    compareSettings(cipherSettings(*old),
                    {QStringLiteral("legacy"), 64000, QStringLiteral("PBKDF2_HMAC_SHA1"),
                     QStringLiteral("HMAC_SHA1"), 1024});
    QCOMPARE(old->userVersion(), 11);
    const int users = old->scalar(QStringLiteral("SELECT count(*) FROM User")).toInt();
    QCOMPARE(users, 3);

    const QString copyPath = freshPath();
    old->exportTo(copyPath, key);
    auto copy = Database::open(copyPath, key, testOptions(false));
    compareSettings(cipherSettings(*copy), kCurrent);
    QCOMPARE(copy->integrityCheck(), QStringLiteral("ok"));
    QCOMPARE(copy->userVersion(), 11);
    QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM User")).toInt(), users);
}

void TestDatabase::valuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("storage"); // what typeof() reports
    QTest::addColumn<QVariant>("expected");

    const QDateTime moment(QDate(2004, 1, 31), QTime(8, 0, 5));
    QTest::newRow("null") << QVariant() << "null" << QVariant();
    QTest::newRow("large integer")
        << QVariant(qint64(1) << 62) << "integer" << QVariant(qint64(1) << 62);
    QTest::newRow("int") << QVariant(-7) << "integer" << QVariant(qint64(-7));
    QTest::newRow("bool") << QVariant(true) << "integer" << QVariant(qint64(1));
    QTest::newRow("double") << QVariant(2.5) << "real" << QVariant(2.5);
    QTest::newRow("text") << QVariant(QStringLiteral("Grüße, 日本")) << "text"
                          << QVariant(QStringLiteral("Grüße, 日本"));
    QTest::newRow("empty text") << QVariant(QString("")) << "text" << QVariant(QString(""));
    QTest::newRow("null QString") << QVariant(QString()) << "text" << QVariant(QString(""));
    QTest::newRow("blob") << QVariant(QByteArray("a\0b", 3)) << "blob"
                          << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("empty blob") << QVariant(QByteArray()) << "blob" << QVariant(QByteArray());
    QTest::newRow("date") << QVariant(moment.date()) << "text" << QVariant(QString("2004-01-31"));
    QTest::newRow("date time") << QVariant(moment) << "text"
                               << QVariant(QString("2004-01-31 08:00:05"));
}

// Binding, reading a column, a function's arguments and its result all map
// values the same way, so one table checks them all.
void TestDatabase::valuesRoundTrip()
{
    QFETCH(QVariant, input);
    QFETCH(QString, storage);
    QFETCH(QVariant, expected);

    auto db = freshDatabase();
    QVariant argument;
    db->registerFunction(QStringLiteral("echo"), 1, [&](const QVariantList& args) {
        argument = args.at(0);
        return args.at(0);
    });
    db->exec(QStringLiteral("CREATE TABLE t(v)"));
    db->exec(QStringLiteral("INSERT INTO t(v) VALUES (:v)"), {{":v", input}});

    Statement row = db->prepare(QStringLiteral("SELECT v, typeof(v) AS kind, echo(v) AS echoed, "
                                               "typeof(echo(v)) AS echoedKind FROM t"));
    QVERIFY(row.next());
    for (const QVariant& value :
         {row.value(QStringLiteral("v")), argument, row.value(QStringLiteral("echoed"))}) {
        QCOMPARE(value.typeId(), expected.typeId());
        QCOMPARE(value, expected);
    }
    QCOMPARE(row.text(QStringLiteral("kind")), storage);
    QCOMPARE(row.text(QStringLiteral("echoedKind")), storage);
    QVERIFY(!row.next());
}

void TestDatabase::boundValuesStayData()
{
    auto db = freshDatabase();
    db->exec(QStringLiteral("CREATE TABLE t(v)"));
    const QString hostile = QStringLiteral("x'); DROP TABLE t;--");
    // The colon may be left out of the name.
    db->exec(QStringLiteral("INSERT INTO t(v) VALUES (:v)"), {{"v", hostile}});

    QCOMPARE(column(*db, QStringLiteral("SELECT v FROM t")), QStringList{hostile});
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM t WHERE v = :v"), {{":v", hostile}}),
             QVariant(qint64(1)));
}

void TestDatabase::statementErrors()
{
    auto db = freshDatabase();
    db->exec(QStringLiteral("CREATE TABLE t(v)"));

    auto error = errorFrom([&] { db->prepare(QStringLiteral("SELECT :a")).bind(":b", 1); });
    QVERIFY(error);
    QCOMPARE(error->number(), SQLITE_RANGE);

    error = errorFrom([&] {
        Statement statement = db->prepare(QStringLiteral("SELECT 1 AS one"));
        QVERIFY(statement.next());
        QCOMPARE(statement.int64(QStringLiteral("ONE")), qint64(1)); // names are case-insensitive
        statement.columnIndex(QStringLiteral("two"));
    });
    QVERIFY(error);
    QCOMPARE(error->number(), SQLITE_RANGE);

    // A second statement is refused rather than silently dropped.
    error = errorFrom(
        [&] { db->exec(QStringLiteral("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)")); });
    QVERIFY(error);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);

    error = errorFrom([&] { db->exec(QStringLiteral("SELEKT 1")); });
    QVERIFY(error);
    QCOMPARE(error->number(), SQLITE_ERROR);
    QVERIFY(error->description().contains(QStringLiteral("syntax error")));

    error = errorFrom([&] { db->execScript(QStringLiteral("INSERT INTO t VALUES (1); x;")); });
    QVERIFY(error);
    QCOMPARE(error->number(), SQLITE_ERROR);
    QVERIFY(error->description().contains(QStringLiteral("syntax error")));
}

void TestDatabase::functionErrorsReachTheCaller()
{
    auto db = freshDatabase();
    db->registerFunction(QStringLiteral("boom"), 1, [](const QVariantList&) -> QVariant {
        throw std::runtime_error("no planner for that day");
    });
    const auto error = errorFrom([&] { db->scalar(QStringLiteral("SELECT boom(1)")); });
    QVERIFY(error);
    QCOMPARE(error->description(), QStringLiteral("no planner for that day"));
}

void TestDatabase::nowAndTodayFollowTheClock()
{
    zarno::ScopedMockClock clock(QDateTime(QDate(2004, 2, 29), QTime(23, 59, 58)));
    auto db = freshDatabase();
    db->exec(QStringLiteral("CREATE VIEW v AS SELECT now() AS n, today() AS d"));
    const auto view = [&] {
        Statement row = db->prepare(QStringLiteral("SELECT n, d FROM v"));
        row.next();
        return row.text(QStringLiteral("n")) + u'|' + row.text(QStringLiteral("d"));
    };

    QCOMPARE(view(), QStringLiteral("2004-02-29 23:59:58|2004-02-29"));
    clock->advanceSecs(2);
    QCOMPARE(view(), QStringLiteral("2004-03-01 00:00:00|2004-03-01"));

    // Evaluated at every step, not once when prepared.
    Statement statement = db->prepare(QStringLiteral("SELECT now()"));
    QVERIFY(statement.next());
    QCOMPARE(statement.value(0).toString(), QStringLiteral("2004-03-01 00:00:00"));
    statement.reset();
    clock->advanceSecs(61);
    QVERIFY(statement.next());
    QCOMPARE(statement.value(0).toString(), QStringLiteral("2004-03-01 00:01:01"));
}

void TestDatabase::transactionRollsBackUnlessCommitted()
{
    auto db = freshDatabase();
    db->exec(QStringLiteral("CREATE TABLE t(v)"));
    {
        Transaction transaction(*db);
        db->exec(QStringLiteral("INSERT INTO t VALUES ('dropped')"));
    }
    {
        Transaction transaction(*db);
        db->exec(QStringLiteral("INSERT INTO t VALUES ('kept')"));
        transaction.commit();
    }
    QCOMPARE(column(*db, QStringLiteral("SELECT v FROM t")), QStringList{"kept"});
}

void TestDatabase::nestedTransactionsAreSavepoints()
{
    auto db = freshDatabase();
    db->exec(QStringLiteral("CREATE TABLE t(v)"));
    const auto insert = [&](const char* v) {
        db->exec(QStringLiteral("INSERT INTO t VALUES (:v)"), {{":v", QString::fromLatin1(v)}});
    };
    {
        Transaction outer(*db);
        insert("a");
        {
            Transaction inner(*db);
            insert("b");
        }
        {
            Transaction inner(*db);
            insert("c");
            inner.commit();
        }
        outer.commit();
    }
    QCOMPARE(column(*db, QStringLiteral("SELECT v FROM t")), (QStringList{"a", "c"}));
    {
        Transaction outer(*db);
        insert("d");
        Transaction inner(*db);
        insert("e");
        inner.commit();
    }
    QCOMPARE(column(*db, QStringLiteral("SELECT v FROM t")), (QStringList{"a", "c"}));
}

void TestDatabase::outermostTransactionTakesTheWriteLock()
{
    const QString path = freshPath();
    auto db = Database::open(path, Key, testOptions());
    db->exec(QStringLiteral("CREATE TABLE t(v)"));
    auto other = Database::open(path, Key, testOptions(false));
    // Nested guards come and go first: the next guard must be outermost again,
    // not a savepoint that would begin a deferred transaction.
    {
        Transaction outer(*db);
        Transaction inner(*db);
    }
    {
        Transaction outer(*db);
        Transaction inner(*db);
        inner.commit();
        outer.commit();
    }

    auto transaction = std::make_unique<Transaction>(*db);
    const auto error = errorFrom([&] { other->exec(QStringLiteral("INSERT INTO t VALUES (1)")); });
    QVERIFY(error);
    QCOMPARE(error->number() & 0xff, SQLITE_BUSY);
    transaction->commit();
    transaction.reset();
    QCOMPARE(other->exec(QStringLiteral("INSERT INTO t VALUES (1)")), 1);
}

namespace {
const std::vector<Migration> Steps = {
    {1, QStringLiteral("CREATE TABLE a(x);")},
    {2, QStringLiteral("CREATE TABLE b(y); INSERT INTO b VALUES (2);")},
    {3, QStringLiteral("CREATE TABLE c(z);")},
};

QStringList tables(Database& db)
{
    return column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "ORDER BY name"));
}
} // namespace

void TestDatabase::migrationsFromScratch()
{
    auto db = freshDatabase();
    QCOMPARE(runMigrations(*db, Steps), 3);
    QCOMPARE(db->userVersion(), 3);
    QCOMPARE(tables(*db), (QStringList{"a", "b", "c"}));
    QCOMPARE(runMigrations(*db, Steps), 3);
}

void TestDatabase::migrationsResumeFromUserVersion()
{
    auto db = freshDatabase();
    QCOMPARE(runMigrations(*db, {Steps.front()}), 1);
    db->exec(QStringLiteral("INSERT INTO a VALUES ('before')"));

    // Step 1 would fail if it ran again: its table exists.
    QCOMPARE(runMigrations(*db, Steps), 3);
    QCOMPARE(tables(*db), (QStringList{"a", "b", "c"}));
    QCOMPARE(column(*db, QStringLiteral("SELECT x FROM a")), QStringList{"before"});
}

void TestDatabase::failingMigrationKeepsPreviousVersion()
{
    auto db = freshDatabase();
    std::vector<Migration> steps = Steps;
    steps.back().script = QStringLiteral("CREATE TABLE c(z); INSERT INTO nowhere VALUES (1);");

    QVERIFY(errorFrom([&] { runMigrations(*db, steps); }));
    QCOMPARE(db->userVersion(), 2);
    QCOMPARE(tables(*db), (QStringList{"a", "b"}));
    QCOMPARE(column(*db, QStringLiteral("SELECT y FROM b")), QStringList{"2"});

    QCOMPARE(runMigrations(*db, Steps), 3);
    QCOMPARE(tables(*db), (QStringList{"a", "b", "c"}));
}

void TestDatabase::migrationsRefuseStepsOutOfOrder()
{
    auto db = freshDatabase();
    QVERIFY(errorFrom([&] { runMigrations(*db, {Steps[1], Steps[0]}); }));
    QVERIFY(errorFrom([&] { runMigrations(*db, {Steps[0], Steps[0]}); }));
    QCOMPARE(db->userVersion(), 0);
    QVERIFY(tables(*db).isEmpty());
}

void TestDatabase::foreignKeysCascade()
{
    auto db = freshDatabase();
    db->execScript(
        QStringLiteral("CREATE TABLE parent(id INTEGER PRIMARY KEY AUTOINCREMENT);"
                       "CREATE TABLE child(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " parent INTEGER NOT NULL REFERENCES parent(id) ON DELETE CASCADE);"));
    db->exec(QStringLiteral("INSERT INTO parent DEFAULT VALUES"));
    const qint64 parent = db->lastInsertId();
    db->exec(QStringLiteral("INSERT INTO child(parent) VALUES (:p)"), {{":p", parent}});

    const auto error = errorFrom([&] {
        db->exec(QStringLiteral("INSERT INTO child(parent) VALUES (:p)"), {{":p", 99}});
    });
    QVERIFY(error);
    QCOMPARE(error->number(), SQLITE_CONSTRAINT_FOREIGNKEY);

    QCOMPARE(db->exec(QStringLiteral("DELETE FROM parent WHERE id = :p"), {{":p", parent}}), 1);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM child")).toInt(), 0);
}

void TestDatabase::exportMakesAnEncryptedCopy()
{
    auto db = freshDatabase();
    db->execScript(
        QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
                       "CREATE VIEW q AS SELECT v FROM t ORDER BY id;"
                       "INSERT INTO t(v) VALUES ('one'); INSERT INTO t(v) VALUES ('two');"
                       "INSERT INTO t(v) VALUES ('three'); DELETE FROM t WHERE v = 'three';"));
    db->setUserVersion(7);

    const QString copyPath = freshPath();
    db->exportTo(copyPath, QStringLiteral("other key"));
    QVERIFY(!QFile::exists(copyPath + "-journal"));
    QFile raw(copyPath);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.read(16).startsWith("SQLite format 3"));

    QVERIFY(errorFrom([&] { Database::open(copyPath, Key, testOptions(false)); }));
    auto copy = Database::open(copyPath, QStringLiteral("other key"), testOptions(false));
    QCOMPARE(copy->integrityCheck(), QStringLiteral("ok"));
    QCOMPARE(copy->userVersion(), 7);
    QCOMPARE(column(*copy, QStringLiteral("SELECT v FROM q")), (QStringList{"one", "two"}));
    // Keys are never reused, in the copy either.
    copy->exec(QStringLiteral("INSERT INTO t(v) VALUES ('four')"));
    QCOMPARE(copy->lastInsertId(), qint64(4));
}

void TestDatabase::exportRefuses_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("key");

    QTest::newRow("existing file") << true << QStringLiteral("other key");
    QTest::newRow("empty key") << false << QString();
}

void TestDatabase::exportRefuses()
{
    QFETCH(bool, targetExists);
    QFETCH(QString, key);

    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("zarno.db")), Key, testOptions());
    db->exec(QStringLiteral("CREATE TABLE t(v)"));
    const QString target = dir.filePath(QStringLiteral("copy.db"));
    if (targetExists)
        writeFile(target, "an older copy");
    // Names only: reading the open database's files from this process would
    // drop the connection's locks.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    QVERIFY(errorFrom([&] { db->exportTo(target, key); }));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("an older copy"));
    }
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestDatabase test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Database.moc"
