// Notes with attachments through a real SMTP server, read back by python's
// email package.
#include "AiosmtpdServer.h"
#include "mail/core/SmtpSession.h"
#include "mail/core/Uud.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace zarno::mail;
using zarno::mail::testing::AiosmtpdServer;

Q_DECLARE_METATYPE(AiosmtpdServer::Mode)

class TestSmtpAiosmtpd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!AiosmtpdServer::available())
            QSKIP("aiosmtpd is not installed");
    }

    void noteArrivesWhole_data()
    {
        QTest::addColumn<AiosmtpdServer::Mode>("mode");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << AiosmtpdServer::Mode::Plain << QByteArray() << true;
        QTest::newRow("STARTTLS") << AiosmtpdServer::Mode::StartTls << QByteArray() << true;
        QTest::newRow("SSL/TLS") << AiosmtpdServer::Mode::Tls << QByteArray() << true;
        QTest::newRow("login") << AiosmtpdServer::Mode::Login << QByteArray("secret") << true;
        QTest::newRow("wrong password") << AiosmtpdServer::Mode::Login << QByteArray("guess") << false;
    }
    void noteArrivesWhole()
    {
        QFETCH(AiosmtpdServer::Mode, mode);
        QFETCH(QByteArray, password);
        QFETCH(bool, accepted);
        AiosmtpdServer server(mode);
        server.waitReady();

        QTemporaryDir dir;
        OutgoingMail mail;
        mail.senderName = QStringLiteral("Ann Smith");
        mail.senderAddress = QStringLiteral("ann@example.org");
        mail.recipient = QStringLiteral("bob@example.org");
        mail.subject = QStringLiteral("Grüße: the files");
        mail.body = QStringLiteral("Three files.\n.\nA line that starts with a dot above, ünïcode here.");
        mail.date = QDateTime(QDate(2026, 12, 26), QTime(10, 30), QTimeZone(-6 * 3600));
        QList<QByteArray> contents;
        QStringList names{QStringLiteral("plain.txt"), QStringLiteral("bytes.bin"),
                          QStringLiteral("Résumé 2026.pdf")};
        for (int i = 0; i < 3; ++i) {
            QByteArray content;
            for (int k = 0; k < 5000 * (i + 1); ++k)
                content.append(char((k * (i + 3)) % 256));
            contents << content;
            const QString source = dir.filePath(QStringLiteral("src%1").arg(i));
            QVERIFY(writePrivateFile(source, content));
            mail.partFiles << dir.filePath(QStringLiteral("%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            QCOMPARE(Uud::EncodeFile(source, mail.partFiles.last(), names[i]), 0);
        }

        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = server.port;
        account.security = mode == AiosmtpdServer::Mode::StartTls ? Security::StartTls
                           : mode == AiosmtpdServer::Mode::Tls    ? Security::Tls
                                                                  : Security::None;
        account.extraCaCertificates = server.certificates;
        account.authenticate = mode == AiosmtpdServer::Mode::Login;
        account.userNameBase64 = QByteArray("ann").toBase64();
        account.passwordBase64 = password.toBase64();
        SmtpSession session;
        QSignalSpy done(&session, &SmtpSession::finished);
        session.start(account, mail.senderAddress, mail.recipient,
                      composeMessage(mail, RandomDivider()));
        QVERIFY(done.wait(60000));
        QCOMPARE(done.at(0).at(0).toBool(), accepted);
        if (!accepted) {
            QCOMPARE(done.at(0).at(1).toString(), SmtpSession::wrongResponseText());
            QVERIFY(server.received().isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(server.received().size(), 1, 20000);
        const QJsonObject read = AiosmtpdServer::parse(server.received().first());
        QCOMPARE(read.value("from").toString(), QStringLiteral("Ann Smith <ann@example.org>"));
        QCOMPARE(read.value("to").toString(), QStringLiteral("bob@example.org"));
        QCOMPARE(read.value("subject").toString(), mail.subject);
        QCOMPARE(read.value("date").toString(), QStringLiteral("Sat, 26 Dec 2026 10:30:00 -0600"));
        QCOMPARE(read.value("text").toString(), QString(mail.body) + QLatin1Char('\n'));
        const QJsonArray readNames = read.value("names").toArray();
        const QJsonArray readContents = read.value("contents").toArray();
        QCOMPARE(readNames.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(readNames[i].toString(), names[i]);
            QCOMPARE(QByteArray::fromBase64(readContents[i].toString().toLatin1()), contents[i]);
        }
    }
};

QTEST_GUILESS_MAIN(TestSmtpAiosmtpd)
#include "tst_SmtpAiosmtpd.moc"
