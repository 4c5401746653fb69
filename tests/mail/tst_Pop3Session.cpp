#include "ScriptedPop3Server.h"
#include "mail/core/Pop3Session.h"

#include <QSignalSpy>
#include <QTest>

using namespace zarno::mail;
using zarno::mail::testing::ScriptedMessage;
using zarno::mail::testing::ScriptedPop3Server;

namespace {

Pop3Account accountOn(quint16 port, Security security = Security::None,
                      const QString& user = QStringLiteral("test"))
{
    Pop3Account account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = port;
    account.security = security;
    account.userName = user;
    account.password = QStringLiteral("secret");
    return account;
}

struct Outcome {
    QStringList uids;
    QList<QByteArray> bodies;
    bool finished = false;
    std::optional<Pop3Session::Failure> failure;
    bool connectFailed = false;
};

// Runs one download against the server to its end.
Outcome download(ScriptedPop3Server& server, const QSet<QString>& known = {}, int silenceMs = 15000,
                 int deadlineMs = 60000)
{
    Pop3Session session;
    session.setSilenceTimeoutMs(silenceMs);
    session.setReplyDeadlineMs(deadlineMs);
    Outcome out;
    QObject::connect(&session, &Pop3Session::messageReceived,
                     [&](const QString& uid, const QByteArray& body) {
                         out.uids.append(uid);
                         out.bodies.append(body);
                     });
    QObject::connect(&session, &Pop3Session::finished, [&] { out.finished = true; });
    QObject::connect(&session, &Pop3Session::failed,
                     [&](Pop3Session::Failure f) { out.failure = f; });
    QObject::connect(&session, &Pop3Session::connectFailed, [&] { out.connectFailed = true; });
    session.startDownload(accountOn(server.port()),
                          [&](const QString& uid) { return known.contains(uid); });
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), 20000);
    }();
    return out;
}

const QByteArray kPlain = "From: a@example.org\r\nSubject: one\r\n\r\nHello\r\n";

} // namespace

class TestPop3Session : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every case runs against a server that pipelines and one that does not
    // know CAPA.
    void initTestCase_data()
    {
        QTest::addColumn<bool>("pipelining");
        QTest::newRow("one command at a time") << false;
        QTest::newRow("pipelining") << true;
    }
    void init()
    {
        QFETCH_GLOBAL(bool, pipelining);
        ScriptedPop3Server::defaultCapabilities =
            pipelining ? QList<QByteArray>{"TOP", "UIDL", "PIPELINING", "USER"}
                       : QList<QByteArray>{};
    }

    void logonAndFetchInListingOrder()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"uid-1", kPlain}, {"uid-2", "Subject: two\r\n\r\nx\r\n"}};
        const Outcome out = download(server);
        QVERIFY(out.finished);
        QCOMPARE(out.uids, QStringList({"uid-1", "uid-2"}));
        QCOMPARE(out.bodies.first(), kPlain);
        QCOMPARE(server.commands, QList<QByteArray>({"USER test", "PASS secret", "CAPA", "UIDL",
                                                     "RETR 1", "RETR 2", "QUIT"}));
    }

    // On a server that pipelines, the next RETRs go out before the first
    // reply has come; on one that does not, each waits for the one before.
    void retrievalsAheadOfTheirReplies()
    {
        QFETCH_GLOBAL(bool, pipelining);
        ScriptedPop3Server server;
        for (int i = 1; i <= 40; ++i)
            server.maildrop.append({"uid-" + QByteArray::number(i), kPlain});
        server.silentAfter = "RETR";
        const Outcome out = download(server, {}, 300);
        QCOMPARE(out.failure, Pop3Session::Failure::Access);
        QVERIFY(out.uids.isEmpty());
        QCOMPARE(server.commands.contains("RETR 2"), pipelining);
        QVERIFY(!server.commands.contains("RETR 40"));
    }

    void moreMessagesThanRetrievalsUnderWay()
    {
        ScriptedPop3Server server;
        QStringList uids;
        for (int i = 1; i <= 50; ++i) {
            server.maildrop.append({"uid-" + QByteArray::number(i),
                                    kPlain + QByteArray(i * 100, 'a' + i % 26) + "\r\n"});
            uids.append(QStringLiteral("uid-%1").arg(i));
        }
        const Outcome out = download(server);
        QVERIFY(out.finished);
        QCOMPARE(out.uids, uids);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(out.bodies.at(i), server.maildrop.at(i).body);
        QCOMPARE(server.commands.count("QUIT"), 1);
    }

    // A capability list is bounded like the listing.
    void capabilityListWithoutEnd()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"m1", kPlain}};
        server.capabilities.clear();
        for (int i = 0; i <= Pop3Session::kMaxCapabilityLines; ++i)
            server.capabilities.append("X-CAPABILITY-" + QByteArray::number(i));
        const Outcome out = download(server);
        QCOMPARE(out.failure, Pop3Session::Failure::Access);
        QVERIFY(!server.commands.contains("UIDL"));
    }

    void knownMessagesAreNotFetchedAgain()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"a", kPlain}, {"b", kPlain}, {"c", kPlain}};
        const Outcome out = download(server, {"a", "c"});
        QCOMPARE(out.uids, QStringList({"b"}));
        QVERIFY(!server.commands.contains("RETR 1"));
        QVERIFY(!server.commands.contains("RETR 3"));
    }

    // Replies that a careless reader gets wrong, each against a scripted
    // server; the bodies must come out exactly as stored.
    void awkwardReplies_data()
    {
        QTest::addColumn<QList<ScriptedMessage>>("maildrop");
        QTest::addColumn<bool>("byteByByte");
        QTest::addColumn<QStringList>("uids");

        const QByteArray errLine =
            "Subject: quoting\r\n\r\n-ERR this is text\r\n+OK so is this\r\n";
        QTest::newRow("byte by byte") << QList<ScriptedMessage>{{"u1", kPlain}, {"u2", errLine}}
                                      << true << QStringList{"u1", "u2"};
        QTest::newRow("a chunk opening -ERR is message text")
            << QList<ScriptedMessage>{{"u1", "-ERR at the start\r\n\r\nbody\r\n"}} << false
            << QStringList{"u1"};
        QTest::newRow("dot-stuffed lines come back single")
            << QList<ScriptedMessage>{{"u1", "Subject: dots\r\n\r\n.\r\n..two\r\n.x\r\n"}} << false
            << QStringList{"u1"};
        QTest::newRow("apostrophes in identifiers")
            << QList<ScriptedMessage>{{"it's", kPlain}, {"'; DROP", kPlain}} << false
            << QStringList{"it's", "'; DROP"};
        const QByteArray longUid(200, 'z');
        QTest::newRow("200-character identifier")
            << QList<ScriptedMessage>{{longUid, kPlain}} << false
            << QStringList{QString::fromLatin1(longUid)};
        QTest::newRow("bare line feeds kept")
            << QList<ScriptedMessage>{{"lf", "Subject: lf\n\nbody\n"}} << false
            << QStringList{"lf"};
    }
    void awkwardReplies()
    {
        QFETCH(QList<ScriptedMessage>, maildrop);
        QFETCH(bool, byteByByte);
        QFETCH(QStringList, uids);
        ScriptedPop3Server server;
        server.maildrop = maildrop;
        server.byteByByte = byteByByte;
        const Outcome out = download(server);
        QVERIFY(out.finished);
        QCOMPARE(out.uids, uids);
        for (int i = 0; i < maildrop.size(); ++i)
            QCOMPARE(out.bodies.at(i), maildrop.at(i).body);
    }

    void listingWithoutCountOrWithBadLines()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"x", kPlain}, {"y", kPlain}, {"z", kPlain}};
        server.listingStatus = "+OK";
        server.useListingLines = true;
        server.listingLines = {"garbage", "1 x", "two y", "0 bad", "2", "3 z", "2 y"};
        const Outcome out = download(server);
        QVERIFY(out.finished);
        QCOMPARE(out.uids, QStringList({"x", "z", "y"}));
    }

    void manyMessagesBeyondSixteenBits()
    {
        ScriptedPop3Server server;
        server.listingStatus = "+OK 40000 messages";
        server.useListingLines = true;
        for (int i = 1; i <= 40000; ++i)
            server.listingLines.append(QByteArray::number(i) + " id" + QByteArray::number(i));
        server.maildrop.resize(40000, {"", kPlain});
        QSet<QString> known;
        for (int i = 1; i < 40000; ++i)
            known.insert(QStringLiteral("id%1").arg(i));
        const Outcome out = download(server, known);
        QCOMPARE(out.uids, QStringList({"id40000"}));
        QVERIFY(server.commands.contains("RETR 40000"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("kind"); // 0 refused password, 1 close mid-message, 2 silence
        QTest::addColumn<Pop3Session::Failure>("failure");
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("refused password") << 0 << Pop3Session::Failure::Refused << QStringList{};
        QTest::newRow("close inside the second message")
            << 1 << Pop3Session::Failure::Access << QStringList{"m1"};
        QTest::newRow("silence after RETR") << 2 << Pop3Session::Failure::Access << QStringList{};
    }
    void failures()
    {
        QFETCH(int, kind);
        QFETCH(Pop3Session::Failure, failure);
        QFETCH(QStringList, whole);
        ScriptedPop3Server server;
        server.maildrop = {{"m1", kPlain}, {"m2", kPlain + QByteArray(4000, 'b') + "\r\n"}};
        if (kind == 0)
            server.refusePassword = true;
        if (kind == 1)
            server.closeInsideMessage = 2;
        if (kind == 2)
            server.silentAfter = "RETR";
        const Outcome out = download(server, {}, 300);
        QVERIFY(!out.finished);
        QCOMPARE(out.failure, failure);
        QCOMPARE(out.uids, whole);
    }

    // A server that never ends a reply, however fast or slow it sends,
    // fails the dialogue; only the messages that came whole are handed on.
    void repliesWithoutEnd_data()
    {
        QTest::addColumn<int>("kind"); // 0 endless listing, 1 endless message, 2 trickle
        QTest::addColumn<QByteArray>("listingLine");
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("endless listing") << 0 << QByteArray("uid") << QStringList{};
        QTest::newRow("endless listing of long lines")
            << 0 << QByteArray(4000, 'u') << QStringList{};
        QTest::newRow("endless message") << 1 << QByteArray() << QStringList{"m1"};
        QTest::newRow("message trickling in") << 2 << QByteArray() << QStringList{"m1"};
    }
    void repliesWithoutEnd()
    {
        QFETCH(int, kind);
        ScriptedPop3Server server;
        server.maildrop = {{"m1", kPlain}, {"m2", kPlain + QByteArray(4000, 'b') + "\r\n"}};
        QFETCH(QByteArray, listingLine);
        server.endlessListing = listingLine;
        server.endlessRetr = kind == 1 ? 2 : 0;
        server.dripRetr = kind == 2 ? 2 : 0;
        // Silence never ends it: the trickle keeps the line busy.
        const Outcome out = download(server, {}, 60000, 500);
        QVERIFY(!out.finished);
        QCOMPARE(out.failure, Pop3Session::Failure::Access);
        QTEST(out.uids, "whole");
    }

    void noServerListening()
    {
        quint16 port;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        Pop3Session session;
        QSignalSpy failedToConnect(&session, &Pop3Session::connectFailed);
        session.startDownload(accountOn(port), {});
        QTRY_COMPARE(failedToConnect.count(), 1);
        QVERIFY(!session.replyArrived());
    }

    void startTlsNeverFallsBackToPlainText()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"m", kPlain}};
        Pop3Session session;
        QSignalSpy failed(&session, &Pop3Session::failed);
        session.startDownload(accountOn(server.port(), Security::StartTls), {});
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(server.commands, QList<QByteArray>({"STLS"}));
    }

    void lineBreakInCredentialsIsRefused()
    {
        ScriptedPop3Server server;
        Pop3Session session;
        QSignalSpy failed(&session, &Pop3Session::failed);
        session.startDownload(
            accountOn(server.port(), Security::None, QStringLiteral("test\r\nDELE 1")), {});
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(server.commands.isEmpty());
    }

    void deletionSendsDeleForExactlyTheChosenIdentifiers()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"Aa", kPlain}, {"aa", kPlain}, {"b", kPlain}, {"c", kPlain}};
        Pop3Session session;
        QSignalSpy finished(&session, &Pop3Session::finished);
        session.startDeletion(accountOn(server.port()), {"aa", "c", "gone", "No id"});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(server.deleted, QList<int>({2, 4}));
        QCOMPARE(session.deletedCount(), 2);
        QCOMPARE(server.commands.last(), QByteArray("QUIT"));
    }

    void refusedDeleEndsTheDialogue()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"a", kPlain}, {"b", kPlain}};
        server.refuseDele = true;
        Pop3Session session;
        QSignalSpy failed(&session, &Pop3Session::failed);
        session.startDeletion(accountOn(server.port()), {"a", "b"});
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!session.isRunning());
        QVERIFY(!server.commands.contains("QUIT"));
        QCOMPARE(server.commands.count("DELE 1") + server.commands.count("DELE 2"), 1);
    }
};

QTEST_GUILESS_MAIN(TestPop3Session)
#include "tst_Pop3Session.moc"
