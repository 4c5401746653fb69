// The mailbox and the tray program fetch the same real mailbox: whoever
// fetches a message, its row is the same.
#include "DovecotServer.h"
#include "LoggedOnMain.h"
#include "contacts/ContactsModule.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/UserStore.h"
#include "mail/MailModule.h"
#include "mail/core/MailSettings.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "shell/Main.h"
#include "tray/Popup.h"

#include <QTest>

using namespace zarno;
using zarno::mail::testing::DovecotServer;

namespace {

const QByteArray kPlain = "Return-Path: <ann@example.org>\r\nFrom: Ann <ann@example.org>\r\n"
                          "Subject: Plain\r\nMessage-ID: <plain@example.org>\r\n\r\n"
                          ".a leading dot\r\nText\r\n";
const QByteArray kEncodedSubject = "From: =?UTF-8?B?SsO2cmc=?= <joerg@example.org>\r\n"
                                   "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\nHallo\r\n";
const QByteArray kAttachment =
    "From: bob@example.org\r\nSubject: With a file\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
    "Content-Type: text/plain\r\n\r\nSee the file.\r\n--b1\r\n"
    "Content-Type: application/octet-stream; name=\"a.bin\"\r\n"
    "Content-Disposition: attachment; filename=\"a.bin\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\nAAECAw==\r\n--b1--\r\n";

} // namespace

class TestTrayAndMailbox : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private:
    std::unique_ptr<DovecotServer> m_server;

    void saveAccount(qint64 user)
    {
        mail::MailSettings settings;
        settings.mailServer = QStringLiteral("127.0.0.1");
        settings.mailUserName = QStringLiteral("test");
        settings.mailPassword = QStringLiteral("secret");
        settings.mailPort = m_server->port;
        QVERIFY(mail::MailSettingsStore(core::database()).save(user, settings));
    }
    QList<QStringList> rowsOf(qint64 user)
    {
        db::Statement query = core::database().prepare(QStringLiteral(
            "SELECT MessageID, Subject, Subject2, ReplyTo, hex(MessageBody), Read FROM "
            "\"Mail messages\" WHERE UserLink = :u ORDER BY MessageID"));
        query.bind(QStringLiteral(":u"), user);
        QList<QStringList> rows;
        while (query.next()) {
            QStringList row;
            for (int c = 0; c < 6; ++c)
                row << query.value(c).toString();
            rows << row;
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!DovecotServer::available())
            QSKIP("dovecot is not installed");
        contacts::registerSchema();
        contacts::registerWindows();
        mail::registerSchema();
        mail::registerWindows();
        m_server = std::make_unique<DovecotServer>();
        m_server->waitReady();
        m_server->addMessage(QStringLiteral("1001.M1P1.test"), kPlain);
        m_server->addMessage(QStringLiteral("1002.M1P1.test"), kEncodedSubject);
        m_server->addMessage(QStringLiteral("1003.M1P1.test"), kAttachment);

        startMain(std::nullopt);
        QVERIFY(!m_app->logOn().isEmpty());
    }
    void cleanupTestCase()
    {
        endMain();
        core::app().clearUser();
        m_server.reset();
    }

    void sameRowsWhoeverFetches()
    {
        core::ProgramVariables& g = core::app();
        const qint64 ann = g.gCurrentUserID;
        const qint64 bob = core::UserStore(core::database()).add(QStringLiteral("Bob"));
        saveAccount(ann);
        saveAccount(bob);
        g.gMailServer = QStringLiteral("127.0.0.1");
        g.gMailPort = m_server->port;
        g.gMailUserName = QStringLiteral("test");
        g.gMailPassword = QStringLiteral("secret");

        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(ann).size(), 3, 20000);

        tray::Popup popup({DataFolder::path(), QStringLiteral("/nonexistent"),
                           [](const QString&, const QStringList&) {
                               return true;
                           }});
        popup.DDELink_Change(QString::number(bob));
        QTRY_VERIFY_WITH_TIMEOUT(!popup.mailSession().isRunning(), 20000);
        QCOMPARE(popup.state().notice.gNewMailCount, 3);
        QCOMPARE(rowsOf(bob), rowsOf(ann));
        QVERIFY(m_seam->shown().isEmpty());
    }
};

QTEST_MAIN(TestTrayAndMailbox)
#include "tst_TrayAndMailbox.moc"
