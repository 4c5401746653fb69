// The launcher without its window: display names, what a drop adds, the
// window's layout figures and the store, group deletes included.
#include "core/DatabaseConnection.h"
#include "launcher/LaunchGeometry.h"
#include "launcher/LaunchNames.h"
#include "launcher/LaunchStore.h"
#include "launcher/LauncherModule.h"
#include "platform/SecretData.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace zarno;
using namespace zarno::launcher;

Q_DECLARE_METATYPE(DropContent::Kind)

class TestLaunchRules : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;

    QVariant groupLink(qint64 launchID)
    {
        return m_db->scalar(
            QStringLiteral("SELECT FilegroupLink FROM \"Lauch favoritesQ\" WHERE LaunchID = :id"),
            {{QStringLiteral(":id"), launchID}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        launcher::registerSchema();
        db::OpenOptions options;
        options.create = true;
        m_db = db::Database::open(m_dir.filePath(QStringLiteral("ZARNO.mdb")),
                                  QStringLiteral("test key"), options);
        db::runMigrations(*m_db, core::schemaSteps());
    }

    void init()
    {
        m_db->exec(QStringLiteral("DELETE FROM \"Launch favorites\""));
        m_db->exec(QStringLiteral("DELETE FROM \"Launch groups\""));
        m_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_write"));
    }

    void appNameFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << ""
                               << "???";
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("two characters") << "/a"
                                        << "/";
        QTest::newRow("three characters") << "ab/"
                                          << "Ab";
        QTest::newRow("three-letter extension") << "/usr/share/doc/notes.txt"
                                                << "Notes";
        QTest::newRow("lower-case program") << "/opt/tools/gimp.exe"
                                            << "Gimp";
        QTest::newRow("four-letter extension") << "/home/ann/report.html"
                                               << "Report.html";
        QTest::newRow("two-letter extension") << "/home/ann/run.sh"
                                              << "Run.sh";
        QTest::newRow("no extension") << "/usr/bin/firefox"
                                      << "Firefox";
        QTest::newRow("folder with a slash") << "/home/ann/"
                                             << "";
        QTest::newRow("no slash, extension") << "readme.txt"
                                             << "Readme";
        QTest::newRow("no slash, none") << "notes"
                                        << "Notes";
        QTest::newRow("dot then three") << "/tmp/.abc"
                                        << "";
        QTest::newRow("spaces kept") << "/home/ann/My Files/a b;c.pdf"
                                     << "A b;c";
    }
    void appNameFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(AppNameFromPath(path), name);
    }

    void siteName_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("www host") << "https://www.example.com/"
                                  << "Example";
        QTest::newRow("plain http") << "http://www.kde.org"
                                    << "Kde";
        QTest::newRow("one dot") << "https://example.com/"
                                 << "";
        QTest::newRow("no dot") << "http://localhost/"
                                << "";
        QTest::newRow("no scheme") << "www.example.com"
                                   << "";
        QTest::newRow("upper case scheme") << "HTTP://www.example.com"
                                           << "";
        QTest::newRow("plain word") << "notes"
                                    << "";
        QTest::newRow("sub host") << "https://docs.qt.io/qt-6/"
                                  << "Qt";
        QTest::newRow("adjacent dots") << "http://a..b"
                                       << "";
    }
    void siteName()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(siteNameFromAddress(address), name);
    }

    void dropClassification_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<DropContent::Kind>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("added");
        const QStringList none;
        QTest::newRow("local files in order")
            << QStringList{"file:///home/ann/b.txt", "file:///home/ann/a b;c.odt"} << "" << none
            << DropContent::Kind::Files << QStringList{"/home/ann/b.txt", "/home/ann/a b;c.odt"}
            << "";
        QTest::newRow("browser link with its text")
            << QStringList{"https://www.example.com/"} << "https://www.example.com/" << none
            << DropContent::Kind::Text << none << "https://www.example.com/";
        QTest::newRow("web list without text")
            << QStringList{"https://www.example.com/a", "https://www.kde.org/"} << "" << none
            << DropContent::Kind::Text << none << "https://www.example.com/a";
        QTest::newRow("mixed list")
            << QStringList{"file:///etc/hosts", "http://www.kde.org/"} << "" << none
            << DropContent::Kind::Text << none << "http://www.kde.org/";
        QTest::newRow("plain text")
            << none << "notes" << none << DropContent::Kind::Text << none << "notes";
        QTest::newRow("regroup drag")
            << none << "" << QStringList{QString::fromLatin1(kRegroupFormat)}
            << DropContent::Kind::Nothing << none << "";
        QTest::newRow("vault secret")
            << none << "hunter2" << QStringList{QString::fromLatin1(secret::kSecretMarker)}
            << DropContent::Kind::Nothing << none << "";
        QTest::newRow("nothing usable")
            << none << "" << QStringList{"image/png"} << DropContent::Kind::Nothing << none << "";
    }
    void dropClassification()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(QStringList, formats);
        QFETCH(DropContent::Kind, kind);
        QFETCH(QStringList, files);
        QFETCH(QString, added);
        QMimeData data;
        QList<QUrl> list;
        for (const QString& u : urls)
            list.append(QUrl(u));
        if (!list.isEmpty())
            data.setUrls(list);
        if (!text.isEmpty())
            data.setText(text);
        for (const QString& f : formats)
            data.setData(f, "1");
        const DropContent content = classifyDrop(&data);
        QCOMPARE(content.kind, kind);
        QCOMPARE(content.files, files);
        QCOMPARE(content.text, added);
    }

    void geometry()
    {
        const LaunchGeometry plain = launchGeometry(false, false, 9000);
        QCOMPARE(plain.left, 10);
        QCOMPARE(plain.top, 10);
        QCOMPARE(plain.height, 2750);
        QCOMPARE(plain.gridHeight, 2220);
        QVERIFY(!plain.formatCalendar);
        const LaunchGeometry tall = launchGeometry(true, false, 9000);
        QCOMPARE(tall.top, 2800);
        QCOMPARE(tall.height, 9000 - 2800 - 740);
        QCOMPARE(tall.gridHeight, tall.height - 520);
        const LaunchGeometry beside = launchGeometry(true, true, 9000);
        QVERIFY(beside.formatCalendar);
        QCOMPARE(beside.left, 4910);
        QCOMPARE(beside.top, 10);
        QCOMPARE(gridHeightFor(2750, 490), 2210);
        QCOMPARE(gridHeightFor(300, 490), 0);
    }

    void storeKeepsUsersApartAndStoresNoGroupAsNull()
    {
        LaunchStore store(*m_db);
        const qint64 work = store.addGroup(1, QStringLiteral("Work"));
        store.addGroup(2, QStringLiteral("Bob's"));
        const qint64 loose = store.addEntry(1, 0, QStringLiteral("/etc"), QStringLiteral("Etc"));
        const qint64 inWork =
            store.addEntry(1, work, QStringLiteral("/tmp"), QStringLiteral("Tmp"));
        store.addEntry(2, 0, QStringLiteral("/srv"), QStringLiteral("Srv"));
        QVERIFY(groupLink(loose).isNull());
        QCOMPARE(store.groups(1).size(), size_t(1));
        QCOMPARE(store.entries(1, 0).size(), size_t(2));
        QCOMPARE(store.entries(1, work).size(), size_t(1));
        QCOMPARE(store.entries(1, work).front().LaunchID, inWork);
        // Another user's rows are neither read nor written.
        QVERIFY(!store.findEntry(2, inWork));
        QVERIFY(!store.renameEntry(2, inWork, QStringLiteral("x")));
        QVERIFY(!store.setEntryGroup(2, inWork, 0));
        QVERIFY(!store.removeEntry(2, inWork));
        QVERIFY(!store.removeGroup(2, work));
        QCOMPARE(store.findEntry(1, inWork)->FilegroupLink, work);
        // Moving to "All launch names" leaves the entry in no group.
        QVERIFY(store.setEntryGroup(1, inWork, 0));
        QVERIFY(groupLink(inWork).isNull());
    }

    void groupKeysBeyondSixteenBits()
    {
        m_db->exec(QStringLiteral("INSERT INTO \"Launch groups\" (FilegroupID, UserLink, "
                                  "\"Group name\") VALUES (5000000000, 1, 'Far')"));
        LaunchStore store(*m_db);
        const qint64 id = store.addEntry(1, 5000000000LL, QStringLiteral("/a"), QString());
        QCOMPARE(store.entries(1, 5000000000LL).front().LaunchID, id);
        QCOMPARE(store.findEntry(1, id)->FilegroupLink, 5000000000LL);
    }

    void deletingGroupUngroupsOnlyItsOwnEntries()
    {
        LaunchStore store(*m_db);
        const qint64 work = store.addGroup(1, QStringLiteral("Work"));
        const qint64 home = store.addGroup(1, QStringLiteral("Home"));
        const qint64 w1 = store.addEntry(1, work, QStringLiteral("/w1"), QString());
        const qint64 w2 = store.addEntry(1, work, QStringLiteral("/w2"), QString());
        const qint64 h1 = store.addEntry(1, home, QStringLiteral("/h1"), QString());
        QVERIFY(store.removeGroup(1, work));
        QVERIFY(!store.findGroup(1, work));
        QVERIFY(groupLink(w1).isNull());
        QVERIFY(groupLink(w2).isNull());
        QCOMPARE(groupLink(h1).toLongLong(), home);
        QCOMPARE(store.entries(1, 0).size(), size_t(3));
        QVERIFY(!store.removeGroup(1, work));
    }

    void failedGroupDeleteLeavesBoth_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("step");
        QTest::newRow("re-assignment fails")
            << "CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON \"Launch favorites\" "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END"
            << int(GroupDeleteError::Step::Reassign);
        QTest::newRow("delete fails")
            << "CREATE TEMP TRIGGER fail_write BEFORE DELETE ON \"Launch groups\" "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END"
            << int(GroupDeleteError::Step::Delete);
    }
    void failedGroupDeleteLeavesBoth()
    {
        QFETCH(QString, trigger);
        QFETCH(int, step);
        LaunchStore store(*m_db);
        const qint64 work = store.addGroup(1, QStringLiteral("Work"));
        const qint64 entry = store.addEntry(1, work, QStringLiteral("/w1"), QString());
        m_db->exec(trigger);
        try {
            store.removeGroup(1, work);
            QFAIL("the delete went through");
        } catch (const GroupDeleteError& e) {
            QCOMPARE(int(e.step()), step);
        }
        QVERIFY(store.findGroup(1, work));
        QCOMPARE(groupLink(entry).toLongLong(), work);
    }
};

QTEST_GUILESS_MAIN(TestLaunchRules)
#include "tst_LaunchRules.moc"
