// Not a test: the mail download into a fresh encrypted database, timed next
// to curl against the same dovecot in the same run. Run it by hand.
#include "DovecotServer.h"
#include "core/DatabaseConnection.h"
#include "mail/MailModule.h"
#include "mail/core/MailHeaders.h"
#include "mail/core/MailStore.h"
#include "mail/core/Pop3Session.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace zarno;
using namespace zarno::mail;
using zarno::mail::testing::DovecotServer;

namespace {

constexpr int kMessages = 1000;

QByteArray message(int n)
{
    QByteArray m = "Return-Path: <s" + QByteArray::number(n) + "@example.org>\r\nFrom: Sender " +
                   QByteArray::number(n) + " <s" + QByteArray::number(n) +
                   "@example.org>\r\nSubject: =?UTF-8?Q?message_" + QByteArray::number(n) +
                   "?=\r\nMIME-Version: 1.0\r\n\r\n";
    const QByteArray line(76, 'a' + n % 26);
    while (m.size() < 20 * 1024)
        m += line + "\r\n";
    return m;
}

double curlSeconds(const QStringList& arguments)
{
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), arguments);
    curl.waitForFinished(600000);
    return timer.nsecsElapsed() / 1e9;
}

struct Run {
    double seconds = 0;
    int stored = 0;
    double handler = 0;
    double commits = 0;
};

Run download(db::Database& database, const Pop3Account& account)
{
    MailStore store(database);
    QElapsedTimer timer;
    timer.start();
    const QSet<QString> known = store.knownIds(1);
    Pop3Session session;
    Run run;
    std::unique_ptr<db::Transaction> batch;
    auto commit = [&] {
        if (!batch)
            return;
        QElapsedTimer c;
        c.start();
        batch->commit();
        run.commits += c.nsecsElapsed() / 1e9;
        batch.reset();
    };
    QObject::connect(&session, &Pop3Session::messageReceived,
                     [&](const QString& uid, const QByteArray& body) {
                         QElapsedTimer h;
                         h.start();
                         const MailSummary s = summarizeMail(readMailHeaders(body));
                         if (!batch)
                             batch = std::make_unique<db::Transaction>(database);
                         store.insert(1, {uid, s.subject, s.subject2, s.replyTo, body,
                                          QDateTime::currentDateTime()});
                         ++run.stored;
                         run.handler += h.nsecsElapsed() / 1e9;
                     });
    // As the programs do: committed before the session waits for the server.
    QObject::connect(&session, &Pop3Session::waitingForServer, commit);
    session.startDownload(account, [&](const QString& uid) { return known.contains(uid); });
    while (session.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    commit();
    run.seconds = timer.nsecsElapsed() / 1e9;
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    DovecotServer server;
    server.waitReady();
    for (int n = 1; n <= kMessages; ++n)
        server.addMessage(QStringLiteral("%1.M1P1.bench").arg(1000000 + n), message(n));
    const double megabytes = kMessages * message(1).size() / 1e6;

    const QString url = QStringLiteral("pop3://127.0.0.1:%1/").arg(server.port);
    const QStringList auth{QStringLiteral("-s"), QStringLiteral("-u"),
                           QStringLiteral("test:secret")};
    // A first pass warms the server's caches for both.
    curlSeconds(auth +
                QStringList{url + QStringLiteral("[1-%1]").arg(kMessages), "-o", "/dev/null"});
    const double curlRetr = curlSeconds(
        auth + QStringList{url + QStringLiteral("[1-%1]").arg(kMessages), "-o", "/dev/null"});
    const double curlUidl = curlSeconds(auth + QStringList{"-X", "UIDL", url, "-o", "/dev/null"});

    mail::registerSchema();
    QTemporaryDir dir;
    auto freshDatabase = [&](const QString& name) {
        db::OpenOptions options;
        options.create = true;
        auto database =
            db::Database::open(dir.filePath(name), QStringLiteral("bench key"), options);
        db::runMigrations(*database, core::schemaSteps());
        database->exec(QStringLiteral("INSERT INTO \"User\" (Name) VALUES ('bench')"));
        return database;
    };

    Pop3Account account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port;
    account.userName = QStringLiteral("test");
    account.password = QStringLiteral("secret");
    // The same warm-up pass as curl's, into a database of its own.
    download(*freshDatabase(QStringLiteral("warm.mdb")), account);
    auto database = freshDatabase(QStringLiteral("ZARNO.mdb"));
    const Run first = download(*database, account);
    const Run second = download(*database, account);

    std::printf("%d messages, %.1f MB\n", kMessages, megabytes);
    std::printf("download into a fresh encrypted database: %.3f s (%.1f MB/s, %d stored)\n",
                first.seconds, megabytes / first.seconds, first.stored);
    std::printf("  of which storing:                       %.3f s\n", first.handler);
    std::printf("  of which committing:                    %.3f s\n", first.commits);
    std::printf("curl RETR of the same messages:           %.3f s (%.1f MB/s)\n", curlRetr,
                megabytes / curlRetr);
    std::printf("throughput against curl:                  %.2fx\n", curlRetr / first.seconds);
    std::printf("second check, everything known:           %.3f s (%d stored)\n", second.seconds,
                second.stored);
    std::printf("curl -X UIDL:                             %.3f s\n", curlUidl);
    return 0;
}
