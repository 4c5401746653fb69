// The program "popup" itself: it starts, answers on the link, lets only one
// copy serve a data folder, and ends on the quit text.
#include "platform/DdeLink.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zarno;

class TestPopupProgram : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    void start(QProcess& process)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZARNO_HOME"), m_home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The argument the main program passes, which the tray ignores.
        process.start(QStringLiteral(ZARNO_BIN_DIR "/popup"), {QStringLiteral("000042")});
    }

    std::unique_ptr<DdeClient> link(DdeClient::LinkMode mode)
    {
        auto client = std::make_unique<DdeClient>(linkEndpoint(m_home.path()));
        client->setLinkTopic(QStringLiteral("Popup|Popup"));
        client->setLinkItem(QStringLiteral("DDELink"));
        if (!client->setLinkMode(mode))
            return nullptr;
        return client;
    }

private Q_SLOTS:
    void startAnswerAndQuit()
    {
        QProcess popup;
        start(popup);
        QVERIFY(popup.waitForStarted());

        std::unique_ptr<DdeClient> watcher;
        QTRY_VERIFY_WITH_TIMEOUT((watcher = link(DdeClient::Automatic)) != nullptr, 10000);
        QTRY_COMPARE(watcher->text(), "I am here");

        QProcess second;
        start(second);
        // The state tells, not waitForFinished: a process that ended while
        // the link spun an event loop is not waited for again.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(popup.state(), QProcess::Running);

        const auto poker = link(DdeClient::Manual);
        QVERIFY(poker);
        QVERIFY(poker->linkPoke(QStringLiteral("-999")));
        QVERIFY(poker->linkPoke(QStringLiteral("0")));
        QTRY_COMPARE_WITH_TIMEOUT(popup.state(), QProcess::NotRunning, 10000);
        QCOMPARE(popup.exitStatus(), QProcess::NormalExit);
        QCOMPARE(popup.exitCode(), 0);
        // The tray never makes the database.
        QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("ZARNO.mdb"))));
    }
};

QTEST_GUILESS_MAIN(TestPopupProgram)
#include "tst_PopupProgram.moc"
