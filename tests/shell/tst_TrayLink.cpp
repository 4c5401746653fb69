// The main program's side of the link to the tray program, against a tray
// box served by the test itself.
#include "core/ChildWindow.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"
#include "platform/DataFolder.h"
#include "platform/DdeLink.h"
#include "platform/Dialogs.h"
#include "platform/HotKey.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"

#include "StubList.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;
using zarno::core::testing::StubList;

Q_DECLARE_METATYPE(core::LinkRequest)

class TestTrayLink : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<DdeServer> m_tray;
    QStringList m_poked;

    void startTray()
    {
        m_tray =
            std::make_unique<DdeServer>(QStringLiteral("Popup|Popup"), QStringLiteral("DDELink"));
        QVERIFY(m_tray->listen(linkEndpoint(DataFolder::path())));
        connect(m_tray.get(), &DdeServer::poked, this,
                [this](const QString& text) { m_poked << text; });
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("ZARNO_HOME", m_home->path().toLocal8Bit());
        m_seam = std::make_unique<dialogs::Seam>();
        m_poked.clear();
        core::app() = core::ProgramVariables{};
    }
    void cleanup()
    {
        core::trayLinkBox().setLinkMode(DdeClient::None);
        m_tray.reset();
        m_seam.reset();
    }

    void requests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<core::LinkRequest>("expected");
        using R = core::LinkRequest;
        QTest::newRow("events alone") << "M0" << R{R::OpenEvents, {}, 0};
        QTest::newRow("events at a day and row")
            << "M012/08/2026096" << R{R::OpenEvents, QDate(2026, 12, 8), 96};
        QTest::newRow("no such day") << "M002/30/2026096" << R{R::OpenEvents, {}, 0};
        QTest::newRow("row past the day") << "M012/08/2026289" << R{R::OpenEvents, {}, 0};
        QTest::newRow("row missing") << "M012/08/2026" << R{R::OpenEvents, {}, 0};
        QTest::newRow("day not month first") << "M02026-12-08096" << R{R::OpenEvents, {}, 0};
        QTest::newRow("trailing text") << "M012/08/2026096x" << R{R::OpenEvents, {}, 0};
        QTest::newRow("trailing newline") << "M003/16/2026096\n" << R{R::OpenEvents, {}, 0};
        QTest::newRow("digits of another script")
            << QString::fromUtf8("M012/08/2026\u0660\u0669\u0666") << R{R::OpenEvents, {}, 0};
        QTest::newRow("tasks") << "M1" << R{R::OpenTasks, {}, 0};
        QTest::newRow("mail") << "M2" << R{R::OpenMail, {}, 0};
        QTest::newRow("anniversaries") << "M3" << R{R::OpenAnniversaries, {}, 0};
        QTest::newRow("another digit") << "M4" << R{};
        QTest::newRow("ready") << "I am here" << R{};
        QTest::newRow("a user id") << "42" << R{};
        QTest::newRow("empty") << "" << R{};
    }
    void requests()
    {
        QFETCH(QString, text);
        QFETCH(core::LinkRequest, expected);
        QCOMPARE(core::parseLinkRequest(text), expected);
    }

    void userIdOnTheCommandLineHasSixDigits()
    {
        QCOMPARE(core::popupArgument(42), QStringLiteral("000042"));
        QCOMPARE(core::popupArgument(1234567), QStringLiteral("1234567"));
    }

    void closingAsksUnlessTheSettingSaysNot_data()
    {
        QTest::addColumn<bool>("closeClient");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("sent");
        QTest::newRow("close without asking") << true << 0 << 0 << "0";
        QTest::newRow("asked, yes") << false << int(dialogs::vbYes) << 1 << "0";
        QTest::newRow("asked, no: told the main program closed")
            << false << int(dialogs::vbNo) << 1 << "-1";
    }
    void closingAsksUnlessTheSettingSaysNot()
    {
        QFETCH(bool, closeClient);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(QString, sent);
        startTray();
        core::app().gCloseClient = closeClient;
        if (answer)
            m_seam->answer(answer);
        core::SubCheckForInfoPanel();
        QCOMPARE(m_seam->shown().size(), questions);
        if (questions) {
            QCOMPARE(m_seam->shown()[0].prompt, QStringLiteral("Close info panel?"));
            QCOMPARE(m_seam->shown()[0].title, QStringLiteral("Close"));
            QCOMPARE(m_seam->shown()[0].style,
                     dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2);
        }
        QTRY_COMPARE(m_poked, QStringList{sent});
    }

    void nothingIsAskedWhenNoTrayRuns()
    {
        core::SubCheckForInfoPanel();
        core::SubTellTrayLoggedOut();
        QVERIFY(m_seam->shown().isEmpty());
    }

    void logoutTellsTheTrayAndClosesItOnYes()
    {
        startTray();
        m_seam->answer(dialogs::vbYes);
        core::SubTellTrayLoggedOut();
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Close notice panel?"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Logout..."));
        QTRY_COMPARE(m_poked, (QStringList{"-999", "0"}));
    }

    void startPopupHandsOverTheUserAndKeepsListening()
    {
        startTray();
        QStringList opened;
        WindowRegistry::instance().registerFactory(QStringLiteral("Tasks"), [&opened] {
            return new StubList(QStringLiteral("Tasks"), &opened);
        });
        Main main(std::make_unique<FakeHotKey>(true));
        core::app().gCurrentUserID = 42;
        core::SubStartPopup();
        QVERIFY(m_seam->shown().isEmpty());
        QTRY_COMPARE(m_poked, QStringList{"42"});
        QCOMPARE(core::trayLinkBox().linkMode(), DdeClient::Automatic);

        // A click on the tray's tasks line comes back as a request.
        m_tray->setText(QStringLiteral("M1"));
        QTRY_COMPARE(opened, QStringList{"Tasks"});
        WindowRegistry::instance().registerFactory(QStringLiteral("Tasks"), nullptr);
        for (QWidget* w : WindowRegistry::instance().windows()) {
            if (w != &main)
                WindowRegistry::unload(w);
        }
    }

    // The main window closed while the tray program was still coming up:
    // the close could not tell it then, so it is told once it answers.
    void closeDuringTheTraysStartReachesIt()
    {
        core::app().gCurrentUserID = 42;
        core::app().gCloseClient = true;
        QTimer::singleShot(0, this, [] { core::EndProgram(0); });
        QTimer::singleShot(300, this, [this] {
            startTray();
            m_tray->setText(core::kDdeReady);
        });
        core::SubStartPopup();
        core::clearProgramEnding();
        QTRY_COMPARE(m_poked, QStringList{core::kDdeQuit});
        QVERIFY(m_seam->shown().isEmpty());
    }

    void eventsRequestOpensThePlannerAtTheDay()
    {
        QStringList opened;
        WindowRegistry::instance().registerFactory(QStringLiteral("Calendar"), [&opened] {
            return new StubList(QStringLiteral("Calendar"), &opened);
        });
        QDate day;
        int row = -1;
        core::setEventsRequestHandler([&](const QDate& d, int r) {
            day = d;
            row = r;
        });
        Main main(std::make_unique<FakeHotKey>(true));
        main.show();
        main.showMinimized();
        main.handleLinkRequest(QStringLiteral("M012/08/2026096"));
        QCOMPARE(opened, QStringList{"Calendar"});
        QCOMPARE(day, QDate(2026, 12, 8));
        QCOMPARE(row, 96);
        QVERIFY(!(main.windowState() & Qt::WindowMinimized));

        day = {};
        main.handleLinkRequest(QStringLiteral("M0"));
        QVERIFY(!day.isValid());
        core::setEventsRequestHandler(nullptr);
        WindowRegistry::instance().registerFactory(QStringLiteral("Calendar"), nullptr);
        for (QWidget* w : WindowRegistry::instance().windows()) {
            if (w != &main)
                WindowRegistry::unload(w);
        }
    }
};

QTEST_MAIN(TestTrayLink)
#include "tst_TrayLink.moc"
