// The real programs on one data folder: compaction and backup are refused
// while the main program or the tray program has the database open, and
// those two are refused the database while a compaction runs.
#include "CompactorTestDb.h"
#include "ProgramProcess.h"

#include "platform/DatabaseLock.h"
#include "platform/DdeLink.h"

#include <QDir>
#include <QTest>

using namespace zarno;
using namespace zarno::compactor::testing;
using zarno::testing::ProgramProcess;

namespace {

const QString kWarning =
    QStringLiteral("Ensure that the NVX notice panel in the toolbar tray has been close!");

// Every file of the folder but the programs' locks, with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(QLatin1String(".lock")))
            files[name] = readAll(folder + u'/' + name);
    }
    return files;
}

bool heldBy(const QString& folder, bool DatabaseLock::Holders::*who)
{
    DatabaseLock probe(DatabaseLock::pathIn(folder));
    DatabaseLock::Holders holders;
    return !probe.lockExclusive(&holders, false) && holders.*who;
}

bool poke(const QString& folder, const QString& text)
{
    DdeClient client(linkEndpoint(folder));
    client.setLinkTopic(QStringLiteral("Popup|Popup"));
    client.setLinkItem(QStringLiteral("DDELink"));
    return client.setLinkMode(DdeClient::Manual) && client.linkPoke(text);
}

bool listening(const QString& folder)
{
    DdeClient client(linkEndpoint(folder));
    client.setLinkTopic(QStringLiteral("Popup|Popup"));
    client.setLinkItem(QStringLiteral("DDELink"));
    return client.setLinkMode(DdeClient::Automatic);
}

} // namespace

class TestCompactProgram : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_home;

    // The main program's first run makes the database; it then waits at
    // its logon window with the file open.
    void startMain(ProgramProcess& main)
    {
        main.start();
        QTRY_VERIFY_WITH_TIMEOUT(heldBy(m_home, &DatabaseLock::Holders::mainProgram) &&
                                     QFile::exists(m_home + QStringLiteral("/ZARNO.mdb-wal")) &&
                                     !QFile::exists(m_home + QStringLiteral("/ZARNO.mdb.new")),
                                 20000);
    }

private Q_SLOTS:
    void init()
    {
        static int run = 0;
        m_home = m_root.filePath(QStringLiteral("data%1").arg(++run));
    }

    void refusedWhileTheOthersHaveTheDatabase()
    {
        ProgramProcess main(QStringLiteral("ZARNO"), m_home);
        startMain(main);
        const auto before = snapshot(m_home);

        ProgramProcess compact(QStringLiteral("ZARNOPAK"), m_home);
        compact.start();
        QTRY_VERIFY_WITH_TIMEOUT(compact.output().contains(QStringLiteral("in use by ZARNO.")),
                                 20000);
        QVERIFY(compact.output().startsWith(
            QStringLiteral("An error was encountered while compacting the database!")));
        QCOMPARE(compact.prompts(), QStringList{kWarning});
        compact.kill();
        QCOMPARE(snapshot(m_home).keys(), before.keys());

        main.signal(SIGTERM);
        QVERIFY(main.waitUntilEnded(20000));

        ProgramProcess tray(QStringLiteral("popup"), m_home);
        tray.start();
        QTRY_VERIFY_WITH_TIMEOUT(poke(m_home, QStringLiteral("1")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(heldBy(m_home, &DatabaseLock::Holders::trayProgram), 20000);
        const auto withTray = snapshot(m_home);

        ProgramProcess backup(QStringLiteral("ZARNOPAKW"), m_home);
        backup.start();
        QTRY_VERIFY_WITH_TIMEOUT(backup.output().contains(QStringLiteral("in use by popup.")),
                                 20000);
        QVERIFY(backup.output().startsWith(
            QStringLiteral("An error was encountered while backing up the database!")));
        backup.kill();
        QCOMPARE(snapshot(m_home).keys(), withTray.keys());
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/ZARNO.bak")));
        QVERIFY(poke(m_home, QStringLiteral("0")));
        QVERIFY(tray.waitUntilEnded(20000));
    }

    void othersRefusedWhileACompactionRuns()
    {
        {
            ProgramProcess main(QStringLiteral("ZARNO"), m_home);
            startMain(main);
            main.signal(SIGTERM);
            QVERIFY(main.waitUntilEnded(20000));
        }
        ProgramProcess compact(QStringLiteral("ZARNOPAK"), m_home,
                               {{QStringLiteral("ZARNOPAK_STOP_AT"), QStringLiteral("export")}});
        compact.start();
        QTRY_VERIFY_WITH_TIMEOUT(compact.stopped(), 20000);
        const auto before = snapshot(m_home);

        ProgramProcess main(QStringLiteral("ZARNO"), m_home);
        main.start();
        QVERIFY(main.waitUntilEnded(20000));
        QCOMPARE(main.process().exitCode(), 1);
        QVERIFY(main.prompts().contains(QStringLiteral("Invalid password!")));

        ProgramProcess tray(QStringLiteral("popup"), m_home);
        tray.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(m_home), 20000);
        // It may end before it has answered.
        poke(m_home, QStringLiteral("1"));
        // Its error panel, then its end.
        QVERIFY(tray.waitUntilEnded(20000));
        QCOMPARE(snapshot(m_home), before);

        compact.signal(SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(
            compact.output().startsWith(QStringLiteral("Compacting completed!")), 20000);
        compact.kill();
        QVERIFY(QFile::exists(m_home + QStringLiteral("/ZARNO.bak")));

        // Afterwards the main program opens the compacted database.
        ProgramProcess again(QStringLiteral("ZARNO"), m_home);
        startMain(again);
        QVERIFY(!again.prompts().contains(QStringLiteral("Invalid password!")));
    }
};

QTEST_GUILESS_MAIN(TestCompactProgram)
#include "tst_CompactProgram.moc"
