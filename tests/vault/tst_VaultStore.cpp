// The vault's store and rules without windows: stored forms, the row each
// entry gives the list, and where a launch goes.
#include "core/DatabaseConnection.h"
#include "core/SharedRoutines.h"
#include "platform/Launch.h"
#include "platform/Scrambler.h"
#include "platform/Settings.h"
#include "vault/PasswordRows.h"
#include "vault/VaultModule.h"
#include "vault/VaultStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zarno;
using namespace zarno::vault;

Q_DECLARE_METATYPE(std::optional<QString>)

class TestVaultStore : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;

    QVariant storedBlob(qint64 id)
    {
        return m_db->scalar(QStringLiteral("SELECT Password FROM \"Passwords Q\" "
                                           "WHERE PasswordID = :id"),
                            {{QStringLiteral(":id"), id}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        vault::registerSchema();
        db::OpenOptions options;
        options.create = true;
        m_db = db::Database::open(m_dir.filePath(QStringLiteral("ZARNO.mdb")),
                                  QStringLiteral("test key"), options);
        db::runMigrations(*m_db, core::schemaSteps());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("launchApp");
        QTest::newRow("twenty characters")
            << "Bank account entry!" + QString(u'x') << QString(50, u'u') << QString(20, u'p')
            << QString(255, u'l');
        QTest::newRow("scrambles to a 0") << "Bank"
                                          << "ann"
                                          << "secret123"
                                          << "https://bank.example";
        QTest::newRow("BT") << "Wifi"
                            << ""
                            << "BT"
                            << "";
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "";
    }

    void roundTrip()
    {
        QFETCH(QString, description);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, launchApp);
        const std::optional<QByteArray> stored = storedPassword(password);
        QVERIFY(stored);
        VaultStore store(*m_db);
        const qint64 id = store.insert(7, {description, userName, *stored, launchApp});
        const std::optional<PasswordEntry> entry = store.find(7, id);
        QVERIFY(entry);
        QCOMPARE(entry->UserLink, 7);
        QCOMPARE(entry->Description.value_or(QStringLiteral("<null>")), description);
        // Empty boxes are stored as Null, and Null reads back as nothing.
        QCOMPARE(entry->UserName.has_value(), !userName.isEmpty());
        QCOMPARE(entry->UserName.value_or(QString()), userName);
        QCOMPARE(entry->LaunchApp.value_or(QString()), launchApp);
        if (password.isEmpty()) {
            QVERIFY(storedBlob(id).isNull());
            QVERIFY(!entry->Password);
        } else {
            // The stored form is exactly the scrambler's output.
            const QString scrambled = *core::ScrambleText(password);
            QCOMPARE(storedBlob(id).toByteArray(), scrambledToBlob(scrambled));
            QCOMPARE(plainPassword(*entry->Password), password);
        }
    }

    void secret123HoldsTheCharacterZero()
    {
        // The installation's key makes "secret123" scramble to a text with a
        // 0 in it; the BLOB must keep it.
        const QString scrambled = *core::ScrambleText(QStringLiteral("secret123"));
        QVERIFY(scrambled.contains(QChar(0)));
    }

    void anotherUsersEntryIsNeverTouched()
    {
        VaultStore store(*m_db);
        const qint64 mine = store.insert(1, {QStringLiteral("Mine"), {}, {}, {}});
        QVERIFY(!store.find(2, mine));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 store.update(2, mine, {QStringLiteral("Taken"), {}, {}, {}}));
        QVERIFY(!store.remove(2, mine));
        QCOMPARE(store.find(1, mine)->Description, QStringLiteral("Mine"));
        for (const PasswordEntry& e : store.list(2))
            QVERIFY(e.PasswordID != mine);
    }

    void listKeepsTheOrderEntriesWereMade()
    {
        VaultStore store(*m_db);
        const qint64 a = store.insert(3, {QStringLiteral("Zed"), {}, {}, {}});
        const qint64 b = store.insert(3, {QStringLiteral("Abe"), {}, {}, {}});
        store.update(3, a, {QStringLiteral("Zed 2"), {}, {}, {}});
        const std::vector<PasswordEntry> rows = store.list(3);
        QCOMPARE(rows.size(), 2u);
        QCOMPARE(rows[0].PasswordID, a);
        QCOMPARE(rows[1].PasswordID, b);
    }

    void tooLongPasswordHasNoStoredForm()
    {
        QVERIFY(storedPassword(QString(20, u'a')));
        QVERIFY(!storedPassword(QString(21, u'a')));
    }

    void rowBuilder_data()
    {
        QTest::addColumn<std::optional<QString>>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<std::optional<QString>>("launchApp");
        QTest::addColumn<bool>("userIcon");
        QTest::addColumn<bool>("passwordIcon");
        QTest::addColumn<bool>("launchIcon");
        using O = std::optional<QString>;
        QTest::newRow("all three") << O(QStringLiteral("ann")) << "secret123"
                                   << O(QStringLiteral("www.bank.example")) << true << true << true;
        QTest::newRow("Null fields") << O() << "" << O() << false << false << false;
        QTest::newRow("blank user name")
            << O(QStringLiteral("   ")) << "x" << O() << false << true << false;
        QTest::newRow("blank password") << O() << "  " << O() << false << false << false;
        // Its scrambled form is two blanks; the plain password decides.
        QTest::newRow("BT") << O() << "BT" << O() << false << true << false;
        QTest::newRow("blank application")
            << O() << "" << O(QStringLiteral("  ")) << false << false << false;
    }

    void rowBuilder()
    {
        QFETCH(std::optional<QString>, userName);
        QFETCH(QString, password);
        QFETCH(std::optional<QString>, launchApp);
        PasswordEntry entry;
        entry.PasswordID = 42;
        entry.Description = QStringLiteral("Bank");
        entry.UserName = userName;
        if (!password.isEmpty())
            entry.Password = storedPassword(password);
        entry.LaunchApp = launchApp;
        const PasswordRow row = buildRow(entry);
        QCOMPARE(row.key, QStringLiteral("42"));
        QCOMPARE(row.description, QStringLiteral("Bank"));
        QTEST(row.userNameIcon, "userIcon");
        QTEST(row.passwordIcon, "passwordIcon");
        QTEST(row.launchIcon, "launchIcon");
        if (row.passwordIcon)
            QCOMPARE(plainPassword(row.scrambled), password);
        else
            QVERIFY(row.scrambled.isEmpty());
    }

    void launchDecision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("browserShown");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("target");
        const int browser = int(launch::Route::Browser);
        const int url = int(launch::Route::OpenUrl);
        const int nothing = int(launch::Route::Nothing);
        QTest::newRow("http, panel shown")
            << "http://bank.example" << true << browser << "http://bank.example";
        QTest::newRow("www., panel shown")
            << "www.bank.example" << true << browser << "www.bank.example";
        QTest::newRow("HTTP, panel shown")
            << "HTTP://BANK.example/x" << true << url << "http://bank.example/x";
        QTest::newRow("www., panel hidden")
            << "www.bank.example" << false << url << "http://www.bank.example";
        QTest::newRow("blanks") << "   " << true << nothing << "";
        QTest::newRow("missing path with ;")
            << "/nonexistent/a b; rm -rf x" << false << nothing << "";
    }

    void launchDecision()
    {
        QFETCH(QString, text);
        QFETCH(bool, browserShown);
        QFETCH(int, route);
        QFETCH(QString, target);
        const launch::Plan p = launch::plan(text, browserShown);
        QCOMPARE(int(p.route), route);
        if (p.route == launch::Route::Browser)
            QCOMPARE(p.text, target);
        if (p.route == launch::Route::OpenUrl)
            QCOMPARE(p.url.toString(), target);
    }

    void pathsAreHandedOverWhole()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("run me; echo x.sh"));
        const QString document = dir.filePath(QStringLiteral("notes & plans.txt"));
        for (const QString& path : {program, document}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QStringList started;
        QList<QUrl> opened;
        const launch::Starter previous = launch::setStarter({[&](const QUrl& u) {
                                                                 opened.append(u);
                                                                 return true;
                                                             },
                                                             [&](const QString& p, const QString&) {
                                                                 started.append(p);
                                                                 return true;
                                                             }});
        QVERIFY(launch::start(launch::plan(program, true)));
        QVERIFY(launch::start(launch::plan(document, false)));
        QVERIFY(!launch::start(launch::plan(QStringLiteral("  "), false)));
        launch::setStarter(previous);
        QCOMPARE(started, QStringList{program});
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(document)});
    }

    void listGeometry_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("window2");
        QTest::addColumn<QList<int>>("expected"); // left, top, height
        QTest::newRow("plain") << false << false << QList<int>{10, 10, 2750};
        QTest::newRow("stretch") << true << false << QList<int>{10, 2800, 6460};
        QTest::newRow("stretch, two windows") << true << true << QList<int>{4910, 10, 9250};
    }

    void listGeometry()
    {
        QFETCH(bool, stretch);
        QFETCH(bool, window2);
        QFETCH(QList<int>, expected);
        const ListGeometry g = vault::listGeometry(stretch, window2, 10000);
        QCOMPARE(g.formatCalendar, window2);
        QCOMPARE((QList<int>{g.left, g.top, g.height}), expected);
    }
};

QTEST_MAIN(TestVaultStore)
#include "tst_VaultStore.moc"
