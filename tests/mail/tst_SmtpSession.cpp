#include "ScriptedSmtpServer.h"
#include "mail/core/SmtpSession.h"
#include "mail/core/Uud.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace zarno::mail;
using zarno::mail::testing::ScriptedSmtpServer;

namespace {

OutgoingMail note()
{
    OutgoingMail mail;
    mail.senderName = QStringLiteral("Ada Lovelace");
    mail.senderAddress = QStringLiteral("ada@example.org");
    mail.recipient = QStringLiteral("bob@example.org");
    mail.subject = QStringLiteral("Plans");
    mail.body = QStringLiteral("Line one\n.\n..two\nend");
    mail.date = QDateTime(QDate(2026, 12, 8), QTime(14, 5, 9), QTimeZone(3600));
    return mail;
}

QByteArray unstuffed(const QByteArray& data)
{
    QList<QByteArray> lines = QByteArray(data).replace("\r\n", "\n").split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith('.'))
            line.remove(0, 1);
    return lines.join("\r\n");
}

struct Run {
    bool ok = false;
    QString error;
};

Run send(ScriptedSmtpServer& server, const SmtpAccount& base, const QByteArray& message,
         int replyMs = 30000)
{
    SmtpAccount account = base;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port();
    SmtpSession session;
    session.setTimeouts(replyMs, replyMs);
    QSignalSpy done(&session, &SmtpSession::finished);
    session.start(account, QStringLiteral("ada@example.org"), QStringLiteral("bob@example.org"),
                  message);
    if (!done.wait(60000))
        return {false, QStringLiteral("no end")};
    return {done.at(0).at(0).toBool(), done.at(0).at(1).toString()};
}

} // namespace

class TestSmtpSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dividerAndDate()
    {
        for (int i = 0; i < 200; ++i) {
            const QByteArray b = RandomDivider();
            QCOMPARE(b.size(), 32);
            QVERIFY(b.startsWith("=======ZARNO=======_") && b.endsWith("==_"));
            QVERIFY(!b.contains('9'));
        }
        QCOMPARE(dateText(note().date), QByteArray("Tue, 08 Dec 2026 14:05:09 +0100"));
        QCOMPARE(dateText(QDateTime(QDate(2026, 1, 4), QTime(0, 0), QTimeZone(-(5 * 3600 + 1800)))),
                 QByteArray("Sun, 04 Jan 2026 00:00:00 -0530"));
    }

    void headersStayOnTheirLines()
    {
        QCOMPARE(headerText(QStringLiteral("Re: a\r\nBcc: evil@example.org")),
                 QByteArray("Re: a  Bcc: evil@example.org"));
        const QByteArray encoded = headerText(QStringLiteral("Grüße aus Köln und noch viel mehr Text dazu, "
                                                             "damit es umbricht"));
        QVERIFY(encoded.startsWith("=?UTF-8?B?"));
        for (const QByteArray& line : encoded.split('\n'))
            QVERIFY(line.size() < 78);
        OutgoingMail mail = note();
        mail.subject = QStringLiteral("Grüße\nX-Injected: yes");
        Uud uud;
        const QByteArray message = composeMessage(mail, RandomDivider());
        QVERIFY(!message.contains("\nX-Injected"));
        QCOMPARE(uud.LoadMessage(message), 0);
    }

    void bodyEncodings_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("quotedPrintable");
        QTest::newRow("ascii") << QStringLiteral("hello\nworld") << false;
        QTest::newRow("non-ascii") << QStringLiteral("Grüße, naïve café") << true;
        QTest::newRow("long line") << QString(1200, QLatin1Char('x')) << true;
        QTest::newRow("trailing blank") << QStringLiteral("ünd \nnext") << true;
    }
    void bodyEncodings()
    {
        QFETCH(QString, body);
        QFETCH(bool, quotedPrintable);
        OutgoingMail mail = note();
        mail.body = body;
        const QByteArray message = composeMessage(mail, RandomDivider());
        QCOMPARE(message.contains("quoted-printable"), quotedPrintable);
        for (const QByteArray& line : message.split('\n'))
            QVERIFY(line.size() <= 999);
        Uud uud;
        QCOMPARE(uud.LoadMessage(message), 0);
        QCOMPARE(uud.body().text,
                 QString(body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void attachmentsFollowTheText()
    {
        QTemporaryDir dir;
        OutgoingMail mail = note();
        for (int i = 0; i < 3; ++i) {
            const QString source = dir.filePath(QStringLiteral("f%1.bin").arg(i));
            QVERIFY(writePrivateFile(source, QByteArray(1000 * (i + 1), char('a' + i))));
            const QString part = dir.filePath(QStringLiteral("%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            QCOMPARE(Uud::EncodeFile(source, part, QStringLiteral("f%1.bin").arg(i)), 0);
            mail.partFiles << part;
        }
        mail.partFiles.insert(1, dir.filePath(QStringLiteral("missing.txt")));
        const QByteArray boundary = RandomDivider();
        QStringList unreadable;
        const QByteArray message = composeMessage(mail, boundary, &unreadable);
        QCOMPARE(unreadable, QStringList{dir.filePath(QStringLiteral("missing.txt"))});
        mail.partFiles.removeAt(1);
        const QByteArray whole = composeMessage(mail, boundary);
        QCOMPARE(whole.count("\r\n--" + boundary + "\r\n"), 4);
        QVERIFY(whole.endsWith("\r\n--" + boundary + "--\r\n"));
        Uud uud;
        QCOMPARE(uud.LoadMessage(whole), 0);
        QCOMPARE(uud.attachmentCount(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(uud.part(i + 1)->content, QByteArray(1000 * (i + 1), char('a' + i)));
        QCOMPARE(uud.body().text, QStringLiteral("Line one\r\n.\r\n..two\r\nend\r\n"));
    }

    void dotStuffing()
    {
        QCOMPARE(dotStuffed("a\r\n.\r\n..b\r\nc"), QByteArray("a\r\n..\r\n...b\r\nc\r\n.\r\n"));
        QCOMPARE(dotStuffed(".x\r\n"), QByteArray("..x\r\n.\r\n"));
        QCOMPARE(dotStuffed(""), QByteArray(".\r\n"));
    }

    void dialogue_data()
    {
        QTest::addColumn<bool>("authenticate");
        QTest::addColumn<bool>("ehloRefused");
        QTest::addColumn<bool>("byteByByte");
        QTest::addColumn<QList<QByteArray>>("verbs");
        const QList<QByteArray> plain{"EHLO", "MAIL FROM:<ada@example.org>",
                                      "RCPT TO:<bob@example.org>", "DATA", "QUIT"};
        QTest::newRow("plain") << false << false << false << plain;
        QTest::newRow("replies in single bytes") << false << false << true << plain;
        QTest::newRow("login") << true << false << false
                               << QList<QByteArray>{"EHLO", "AUTH LOGIN", "dXNlcg==", "cGFzcw==",
                                                    "MAIL FROM:<ada@example.org>",
                                                    "RCPT TO:<bob@example.org>", "DATA", "QUIT"};
        QTest::newRow("HELO after a refused EHLO")
            << false << true << false
            << QList<QByteArray>{"EHLO", "HELO", "MAIL FROM:<ada@example.org>",
                                 "RCPT TO:<bob@example.org>", "DATA", "QUIT"};
    }
    void dialogue()
    {
        QFETCH(bool, authenticate);
        QFETCH(bool, ehloRefused);
        QFETCH(bool, byteByByte);
        QFETCH(QList<QByteArray>, verbs);
        ScriptedSmtpServer server;
        server.byteByByte = byteByByte;
        if (ehloRefused)
            server.replies.insert("EHLO", "502 not here");
        SmtpAccount account;
        account.authenticate = authenticate;
        account.userNameBase64 = "dXNlcg==";
        account.passwordBase64 = "cGFzcw==";
        const QByteArray message = composeMessage(note(), RandomDivider());
        const Run run = send(server, account, message);
        QVERIFY2(run.ok, qPrintable(run.error));
        QCOMPARE(server.commands.size(), verbs.size());
        for (qsizetype i = 0; i < verbs.size(); ++i)
            QVERIFY2(server.commands[i].startsWith(verbs[i]), server.commands[i].constData());
        QCOMPARE(unstuffed(server.data), message);
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closeInsideData");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("lastCommand");
        const QString wrong = SmtpSession::wrongResponseText();
        const QString timedOut = SmtpSession::timedOutText();
        QTest::newRow("wrong greeting") << QByteArray("GREETING") << QByteArray("554 go away")
                                        << false << wrong << QByteArray();
        QTest::newRow("user name refused") << QByteArray("USER64") << QByteArray("535 no")
                                           << false << wrong << QByteArray("dXNlcg==");
        QTest::newRow("recipient refused") << QByteArray("RCPT") << QByteArray("550 no such user")
                                           << false << wrong << QByteArray("RCPT TO:<bob@example.org>");
        QTest::newRow("the final dot refused") << QByteArray(".") << QByteArray("554 spam")
                                               << false << wrong << QByteArray("DATA");
        QTest::newRow("silence after DATA") << QByteArray("DATA") << QByteArray() << false
                                            << timedOut << QByteArray("DATA");
        QTest::newRow("not a reply") << QByteArray("MAIL") << QByteArray("hello there") << false
                                     << wrong << QByteArray("MAIL FROM:<ada@example.org>");
        QTest::newRow("close inside the data") << QByteArray() << QByteArray() << true
                                               << timedOut << QByteArray("DATA");
    }
    void failures()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, reply);
        QFETCH(bool, closeInsideData);
        QFETCH(QString, error);
        QFETCH(QByteArray, lastCommand);
        ScriptedSmtpServer server;
        if (verb == "GREETING")
            server.greeting = reply;
        else if (!verb.isEmpty())
            server.replies.insert(verb, reply);
        server.closeInsideData = closeInsideData;
        SmtpAccount account;
        account.authenticate = true;
        account.userNameBase64 = "dXNlcg==";
        account.passwordBase64 = "cGFzcw==";
        const Run run = send(server, account, composeMessage(note(), RandomDivider()), 1500);
        QVERIFY(!run.ok);
        QVERIFY2(run.error.startsWith(error), qPrintable(run.error));
        if (lastCommand.isEmpty())
            QVERIFY(server.commands.isEmpty());
        else
            QCOMPARE(server.commands.last(), lastCommand);
        QVERIFY(!server.commands.contains("QUIT"));
    }

    void startTlsNeverFallsBackToPlain()
    {
        ScriptedSmtpServer server;
        server.replies.insert("EHLO", "502 not here");
        SmtpAccount account;
        account.security = Security::StartTls;
        const Run run = send(server, account, "Subject: x\r\n\r\nsecret\r\n");
        QVERIFY(!run.ok);
        QCOMPARE(server.commands, (QList<QByteArray>{server.commands.value(0), server.commands.value(1)}));
        QVERIFY(server.data.isEmpty());

        ScriptedSmtpServer refusing;
        refusing.replies.insert("STARTTLS", "454 TLS not available");
        QVERIFY(!send(refusing, account, "Subject: x\r\n\r\nsecret\r\n").ok);
        QCOMPARE(refusing.commands.last(), QByteArray("STARTTLS"));
    }

    void socketErrorEndsTheWaitAtOnce()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        SmtpSession session;
        QSignalSpy done(&session, &SmtpSession::finished);
        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        session.start(account, "a@b", "c@d", "x");
        QVERIFY(done.wait(5000)); // the refused connect, not the 180 s wait
        QVERIFY(done.at(0).at(1).toString().startsWith(SmtpSession::timedOutText() + QLatin1Char(' ')));
    }
};

QTEST_GUILESS_MAIN(TestSmtpSession)
#include "tst_SmtpSession.moc"
