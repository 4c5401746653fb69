// The POP3 engine against a real server: every kind of protection, a second
// check that fetches nothing, the deletion, and certificates not trusted.
#include "DovecotServer.h"
#include "MailTestDb.h"
#include "mail/Mail.h"
#include "mail/core/Pop3Session.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QSignalSpy>
#include <QTest>

using namespace zarno::mail;
using zarno::mail::testing::DovecotServer;
using zarno::mail::testing::MailTestDb;
using namespace zarno;

Q_DECLARE_METATYPE(zarno::mail::Security)

namespace {

struct Result {
    QStringList uids;
    QList<QByteArray> bodies;
    bool finished = false;
    std::optional<Pop3Session::Failure> failure;
    bool connectFailed = false;
    int deleted = 0;
};

Pop3Account account(const DovecotServer& server, Security security, bool trusted = true)
{
    Pop3Account a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = security == Security::Tls ? server.tlsPort : server.port;
    a.security = security;
    a.userName = QStringLiteral("test");
    a.password = QStringLiteral("secret");
    if (trusted)
        a.extraCaCertificates = server.certificates;
    return a;
}

// The user's mail settings name the test account on server.
void useAccount(const QString& host, int port, Security security)
{
    core::ProgramVariables& g = core::app();
    g.gMailServer = host;
    g.gMailPort = port;
    g.gMailSecurity = int(security);
    g.gMailUserName = QStringLiteral("test");
    g.gMailPassword = QStringLiteral("secret");
}

Result run(const Pop3Account& a, const QSet<QString>& known, const QStringList* toDelete = nullptr)
{
    Pop3Session session;
    Result r;
    QObject::connect(&session, &Pop3Session::messageReceived,
                     [&](const QString& uid, const QByteArray& body) {
                         r.uids.append(uid);
                         r.bodies.append(body);
                     });
    QObject::connect(&session, &Pop3Session::finished, [&] { r.finished = true; });
    QObject::connect(&session, &Pop3Session::failed,
                     [&](Pop3Session::Failure f) { r.failure = f; });
    QObject::connect(&session, &Pop3Session::connectFailed, [&] { r.connectFailed = true; });
    if (toDelete)
        session.startDeletion(a, *toDelete);
    else
        session.startDownload(a, [&](const QString& uid) { return known.contains(uid); });
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), 30000);
    }();
    r.deleted = session.deletedCount();
    return r;
}

QByteArray message(int n)
{
    return "From: sender" + QByteArray::number(n) + "@example.org\r\nSubject: number " +
           QByteArray::number(n) + "\r\n\r\n.leading dot\r\n-ERR in the body\r\nend\r\n";
}

} // namespace

class TestMailDovecot : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DovecotServer> m_server;

private Q_SLOTS:
    void initTestCase()
    {
        if (!DovecotServer::available())
            QSKIP("dovecot is not installed");
        m_server = std::make_unique<DovecotServer>();
        m_server->waitReady();
        for (int n = 1; n <= 3; ++n)
            m_server->addMessage(QStringLiteral("100%1.M1P1.test").arg(n), message(n));
    }
    void cleanupTestCase() { m_server.reset(); }

    void downloadEachWay_data()
    {
        QTest::addColumn<Security>("security");
        QTest::newRow("no protection") << Security::None;
        QTest::newRow("STARTTLS") << Security::StartTls;
        QTest::newRow("SSL/TLS") << Security::Tls;
    }
    void downloadEachWay()
    {
        QFETCH(Security, security);
        const Result first = run(account(*m_server, security), {});
        QVERIFY(first.finished);
        QCOMPARE(first.uids.size(), 3);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(first.bodies.at(n), message(n + 1));
        const Result second =
            run(account(*m_server, security), QSet<QString>(first.uids.begin(), first.uids.end()));
        QVERIFY(second.finished);
        QVERIFY(second.uids.isEmpty());
    }

    void untrustedCertificateIsRefused_data()
    {
        QTest::addColumn<Security>("security");
        QTest::newRow("STARTTLS") << Security::StartTls;
        QTest::newRow("SSL/TLS") << Security::Tls;
    }
    void untrustedCertificateIsRefused()
    {
        QFETCH(Security, security);
        const Result r = run(account(*m_server, security, false), {});
        QVERIFY(!r.finished);
        QVERIFY(r.uids.isEmpty());
        QVERIFY(r.connectFailed || r.failure == Pop3Session::Failure::Access);
    }

    // The mailbox says why a protected connection was refused, and then
    // that there is no connection, in both of its dialogues.
    void mailboxReportsRefusedCertificate_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("download") << false;
        QTest::newRow("deletion") << true;
    }
    void mailboxReportsRefusedCertificate()
    {
        QFETCH(bool, deletion);
        MailTestDb t;
        dialogs::Seam seam;
        useAccount(QStringLiteral("127.0.0.1"), m_server->tlsPort, Security::Tls);
        Mail mailbox;
        mailbox.Form_Load();
        if (deletion)
            mailbox.Toolbar_ButtonMenuClick(QStringLiteral("Delete"));
        else
            mailbox.Toolbar_ButtonClick(QStringLiteral("Check"));
        QTRY_COMPARE_WITH_TIMEOUT(seam.shown().size(), 1, 20000);
        const QStringList lines = seam.lastPrompt().split(QLatin1Char('\r'));
        QCOMPARE(lines.value(0), QStringLiteral("Error connecting to mail server!"));
        QCOMPARE(lines.value(1).toInt(), int(QAbstractSocket::SslHandshakeFailedError));
        QVERIFY2(lines.value(2).contains(QStringLiteral("certificate"), Qt::CaseInsensitive),
                 qPrintable(lines.value(2)));
        QCOMPARE(mailbox.grid(0)->textMatrix(0, 0), QStringLiteral("No connection to 127.0.0.1"));
        QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Mail messages\"")),
                 QStringList{"0"});
    }

    void wrongPasswordIsRefused()
    {
        Pop3Account a = account(*m_server, Security::None);
        a.password = QStringLiteral("wrong");
        const Result r = run(a, {});
        QCOMPARE(r.failure, Pop3Session::Failure::Refused);
        QVERIFY(r.uids.isEmpty());
    }

    // It changes the maildrop.
    void deletionRemovesExactlyTheChosen()
    {
        const Result all = run(account(*m_server, Security::None), {});
        QCOMPARE(all.uids.size(), 3);
        const QStringList chosen{all.uids.at(0), all.uids.at(2)};
        const Result del = run(account(*m_server, Security::StartTls), {}, &chosen);
        QVERIFY(del.finished);
        QCOMPARE(del.deleted, 2);
        const Result left = run(account(*m_server, Security::None), {});
        QCOMPARE(left.uids, QStringList{all.uids.at(1)});
        QCOMPARE(left.bodies.first(), message(2));
    }
    // The mailbox window over STARTTLS: check, check again, delete two of
    // three on the server and in the database.
    void mailboxWindow()
    {
        m_server->addMessage(QStringLiteral("1004.M1P1.test"), message(4));
        m_server->addMessage(QStringLiteral("1005.M1P1.test"), message(5));
        MailTestDb t;
        dialogs::Seam seam;
        useAccount(QStringLiteral("localhost"), m_server->port, Security::StartTls);
        Mail mailbox;
        mailbox.setExtraCaCertificates(m_server->certificates);
        mailbox.Form_Load();
        mailbox.Toolbar_ButtonClick(QStringLiteral("Check"));
        FlexGrid* list = mailbox.grid(0);
        QTRY_VERIFY_WITH_TIMEOUT(list->rows() == 3 && list->textMatrix(0, 1).toLongLong() > 0,
                                 20000);
        QCOMPARE(list->textMatrix(0, 5), QStringLiteral("number 5"));
        QCOMPARE(list->textMatrix(2, 5), QStringLiteral("number 2"));

        mailbox.Toolbar_ButtonClick(QStringLiteral("Check"));
        QTRY_VERIFY_WITH_TIMEOUT(!mailbox.downloadSession().isRunning() && list->rows() == 3,
                                 20000);
        QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Mail messages\"")),
                 QStringList{"3"});

        list->setRow(1);
        list->setRowSel(2);
        seam.answer(dialogs::vbYes);
        mailbox.Toolbar_ButtonMenuClick(QStringLiteral("Delete"));
        QTRY_VERIFY_WITH_TIMEOUT(!seam.shown().isEmpty(), 20000);
        QCOMPARE(seam.lastPrompt(), QStringLiteral(" 2 message(s) deleted from mail server!\r\n"
                                                   "Delete message(s) from database?"));
        QTRY_VERIFY_WITH_TIMEOUT(!mailbox.downloadSession().isRunning() && list->rows() == 1,
                                 20000);
        QCOMPARE(list->textMatrix(0, 5), QStringLiteral("number 5"));
        QCOMPARE(t.column(QStringLiteral("SELECT Subject2 FROM \"Mail messages\"")),
                 QStringList{"number 5"});
        const Result left = run(account(*m_server, Security::None), {});
        QCOMPARE(left.bodies, QList<QByteArray>{message(5)});
        QCOMPARE(seam.shown().size(), 1);
    }
};

QTEST_MAIN(TestMailDovecot)
#include "tst_MailDovecot.moc"
