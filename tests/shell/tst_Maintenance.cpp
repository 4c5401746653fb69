// The Users menu's About, Compact database and Backup database on real
// widgets: the questions, the start of the maintenance program and the end,
// the About window and its reading of the system's settings.
#include "ProgramProcess.h"
#include "tray/TrayTestDb.h"

#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "platform/DataFolder.h"
#include "platform/Database.h"
#include "platform/DatabaseLock.h"
#include "platform/DdeLink.h"
#include "platform/Dialogs.h"
#include "platform/ProgramStart.h"
#include "platform/Registry.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/About.h"
#include "shell/Main.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;

Q_DECLARE_METATYPE(zarno::registry::Value)

class TestMaintenance : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<ProgramStartSeam> m_starts;
    std::unique_ptr<Main> m_main;

    Main& loadMain()
    {
        m_main = std::make_unique<Main>(std::make_unique<FakeHotKey>(true));
        [&] {
            QVERIFY(m_main->MDIForm_Load());
        }();
        m_seam->clear();
        return *m_main;
    }

    static registry::Value dword(quint32 number)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian(number, bytes.data());
        return {registry::REG_DWORD, bytes};
    }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("ZARNO_HOME", m_root->filePath(QStringLiteral("data")).toLocal8Bit());
        m_seam = std::make_unique<dialogs::Seam>();
        m_starts = std::make_unique<ProgramStartSeam>();
        core::app() = core::ProgramVariables{};
    }
    void cleanup()
    {
        m_main.reset();
        core::setDatabase(nullptr);
        core::clearProgramEnding();
        m_starts.reset();
        m_seam.reset();
        m_root.reset();
    }

    void launches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("program");
        QTest::newRow("compact")
            << "Compact"
            << "NVX will have to close in order to compact the database!\r\n\r\n"
               "Do you wand to continue compacting the database?"
            << "Compacting database"
            << "/ZARNOPAK";
        QTest::newRow("backup") << "Backup"
                                << "NVX will have to close in order to backup the database!\r\n\r\n"
                                   "Do you wand to continue repairing the database?"
                                << "Database backup"
                                << "/ZARNOPAKW";
    }

    void launches()
    {
        QFETCH(QString, key);
        QFETCH(QString, question);
        QFETCH(QString, title);
        QFETCH(QString, program);
        loadMain();
        QVERIFY(core::FormIsLoaded(QStringLiteral("User")));
        const DatabaseLock::Holders none;
        DatabaseLock probe(DatabaseLock::pathIn(DataFolder::path()));

        // No: nothing changes.
        m_seam->answer(dialogs::vbNo);
        QVERIFY(core::runMenuCommand(key));
        QCOMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->shown()[0].prompt, question);
        QCOMPARE(m_seam->shown()[0].style,
                 dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2);
        QCOMPARE(m_seam->shown()[0].title, title);
        QVERIFY(m_starts->calls().isEmpty());
        QVERIFY(!core::programEnding());
        QVERIFY(core::hasDatabase());

        // Closing the box answers with its default: No.
        QVERIFY(core::runMenuCommand(key));
        QVERIFY(m_starts->calls().isEmpty());

        // Yes, and no such program beside the main program: the error box,
        // and the program goes on with its windows and its database.
        m_seam->clear();
        m_seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(key));
        QCOMPARE(m_starts->calls().size(), 1);
        QCOMPARE(m_starts->calls()[0].program, QCoreApplication::applicationDirPath() + program);
        QVERIFY(m_starts->calls()[0].arguments.isEmpty());
        QCOMPARE(m_seam->shown().size(), 2);
        QVERIFY(m_seam->lastPrompt().startsWith(
            QStringLiteral("Could not complete the requested operation!\r 2\r")));
        QCOMPARE(m_seam->shown().last().style, int(dialogs::vbCritical));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Error"));
        QVERIFY(!core::programEnding());
        QVERIFY(core::hasDatabase());
        QVERIFY(core::FormIsLoaded(QStringLiteral("User")));
        QVERIFY(!probe.lockExclusive());

        // Started: every window goes, the file is closed and free, the end.
        m_seam->answer(dialogs::vbYes);
        m_starts->forceResult(true);
        QVERIFY(core::runMenuCommand(key));
        QCOMPARE(m_starts->calls().size(), 2);
        QVERIFY(core::programEnding());
        QVERIFY(!core::hasDatabase());
        QVERIFY(!core::FormIsLoaded(QStringLiteral("User")));
        QVERIFY(probe.lockExclusive());
    }

    // The tray program holds the database too: it is told to end, and the
    // maintenance program starts only once it has let go.
    void launchesEndTheTrayFirst_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("compact") << "Compact";
        QTest::newRow("backup") << "Backup";
    }
    void launchesEndTheTrayFirst()
    {
        QFETCH(QString, key);
        // The tray program reads tables of subsystems this test does not
        // build: the database comes with all of them.
        tray::testing::TrayTestDb db;
        const QString user = QString::number(db.addUser(QStringLiteral("Ann")));
        qputenv("ZARNO_HOME", db.folder().toLocal8Bit());
        loadMain();
        const QString lock = DatabaseLock::pathIn(DataFolder::path());
        testing::ProgramProcess popup(QStringLiteral("popup"), DataFolder::path());
        popup.start();
        DdeClient link(linkEndpoint(DataFolder::path()));
        link.setLinkTopic(QStringLiteral("Popup|Popup"));
        link.setLinkItem(QStringLiteral("DDELink"));
        QTRY_VERIFY_WITH_TIMEOUT(link.setLinkMode(DdeClient::Manual), 10000);
        QVERIFY(link.linkPoke(user));
        QTRY_VERIFY_WITH_TIMEOUT(DatabaseLock::isHeld(lock, DatabaseLock::Holder::TrayProgram),
                                 10000);

        m_seam->answer(dialogs::vbYes);
        m_starts->forceResult(true);
        QVERIFY(core::runMenuCommand(key));
        QCOMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_starts->calls().size(), 1);
        QVERIFY(!DatabaseLock::isHeld(lock, DatabaseLock::Holder::TrayProgram));
        QVERIFY(popup.waitUntilEnded(10000));
        QCOMPARE(popup.process().exitCode(), 0);
        QVERIFY(core::programEnding());
    }

    // A tray that does not let go: the user is told, nothing is started and
    // the main program goes on.
    void aTrayThatStaysStopsTheLaunch()
    {
        loadMain();
        DatabaseLock tray(DatabaseLock::pathIn(DataFolder::path()));
        QVERIFY(tray.lockShared(DatabaseLock::Holder::TrayProgram));
        m_seam->answer(dialogs::vbYes);
        m_starts->forceResult(true);
        QVERIFY(core::runMenuCommand(QStringLiteral("Compact")));
        QCOMPARE(m_seam->shown().size(), 2);
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("The NVX notice panel could not be closed!"
                                                      "\r\n\r\nClose it and try again."));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Compacting database"));
        QVERIFY(m_starts->calls().isEmpty());
        QVERIFY(!core::programEnding());
        QVERIFY(core::hasDatabase());
    }

    void aboutShowsTitleAndVersion()
    {
        loadMain();
        QVERIFY(core::runMenuCommand(QStringLiteral("About")));
        auto* about = core::findChildWindow(QStringLiteral("About"));
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->tag(), QStringLiteral("Prop"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                 QStringLiteral("ZARNO"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
                 versionText(programVersion()));
        auto* sysInfo = about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
        QCOMPARE(sysInfo->text(), QStringLiteral("&System Info..."));

        // Without the system information program: the box.
        {
            registry::Seam settings;
            QTest::mouseClick(sysInfo, Qt::LeftButton);
            QCOMPARE(m_seam->lastPrompt(),
                     QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(m_seam->shown().last().style, int(dialogs::vbOKOnly));
            QCOMPARE(m_seam->shown().last().title, QStringLiteral("ZARNO"));
            QVERIFY(m_starts->calls().isEmpty());
        }
        // With it: started from its path as it stands.
        {
            registry::Seam settings;
            settings.set(registry::HKEY_LOCAL_MACHINE,
                         QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                         QStringLiteral("PATH"),
                         registry::textValue(QStringLiteral("/usr/bin/true")));
            m_seam->clear();
            QTest::mouseClick(sysInfo, Qt::LeftButton);
            QCOMPARE(m_starts->calls().size(), 1);
            QCOMPARE(m_starts->calls()[0].program, QStringLiteral("/usr/bin/true"));
            QVERIFY(m_seam->shown().isEmpty());
        }
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(!core::FormIsLoaded(QStringLiteral("About")));
    }

    void usersMenuEntriesHaveTheirCommands()
    {
        Main& main = loadMain();
        Toolbar& toolbar = *main.toolbar();
        main.Toolbar_ButtonDropDown(1);
        for (const char* key : {"About", "Compact", "Backup"})
            QVERIFY2(core::hasMenuCommand(QLatin1String(key)), key);
        // Nobody is logged on: About only.
        QVERIFY(toolbar.menuEntry(1, QStringLiteral("About"))->isEnabled());
        QVERIFY(!toolbar.menuEntry(1, QStringLiteral("Compact"))->isEnabled());
        core::app().gCurrentUserID = 1;
        main.Toolbar_ButtonDropDown(1);
        QVERIFY(toolbar.menuEntry(1, QStringLiteral("Compact"))->isEnabled());
        QVERIFY(toolbar.menuEntry(1, QStringLiteral("Backup"))->isEnabled());
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("four parts") << "1.0.0.6"
                                    << "Version 1.0.6";
        QTest::newRow("two parts") << "0.1"
                                   << "Version 0.1.0";
        QTest::newRow("three parts") << "2.3.4"
                                     << "Version 2.3.0";
    }

    void versionNumbers()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(versionText(version), text);
    }

    void keyValues_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<registry::Value>("stored");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("value");
        QTest::newRow("text") << true << registry::textValue("C:/tools/info") << true
                              << "C:/tools/info";
        QTest::newRow("text without its end")
            << true << registry::Value{registry::REG_SZ, "abc"} << true << "abc";
        QTest::newRow("number 261") << true << dword(261) << true << "261";
        QTest::newRow("number 0xFFFFFFFF") << true << dword(0xFFFFFFFF) << true << "-1";
        QTest::newRow("number 0") << true << dword(0) << true << "0";
        QTest::newRow("other type keeps the value")
            << true << registry::Value{3, QByteArray("\x01\x02", 2)} << true << "as passed";
        QTest::newRow("too long for the buffer")
            << true << registry::textValue(QString(1024, u'x')) << false << "";
        QTest::newRow("missing value") << true << registry::Value{-1, {}} << false << "";
        QTest::newRow("missing key") << false << registry::Value{} << false << "";
    }

    void keyValues()
    {
        QFETCH(bool, present);
        QFETCH(registry::Value, stored);
        QFETCH(bool, read);
        QFETCH(QString, value);
        const QString key = QStringLiteral("SOFTWARE\\Test");
        registry::Seam settings;
        if (present)
            settings.addKey(registry::HKEY_LOCAL_MACHINE, key);
        if (present && stored.type != -1)
            settings.set(registry::HKEY_LOCAL_MACHINE, key, QStringLiteral("Value"), stored);
        QString result = QStringLiteral("as passed");
        QCOMPARE(
            About::GetKeyValue(registry::HKEY_LOCAL_MACHINE, key, QStringLiteral("Value"), result),
            read);
        QCOMPARE(result, value);
    }
};

QTEST_MAIN(TestMaintenance)
#include "tst_Maintenance.moc"
