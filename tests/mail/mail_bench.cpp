// Not a test: the mail download into a fresh encrypted database, timed next
// to curl writing the same messages to files, against the same dovecot, in
// alternating rounds of one run. Run it by hand; an argument sets the rounds.
#include "DovecotServer.h"
#include "core/DatabaseConnection.h"
#include "mail/MailModule.h"
#include "mail/core/MailHeaders.h"
#include "mail/core/MailStore.h"
#include "mail/core/Pop3Session.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
    int commitCount = 0;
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
        ++run.commitCount;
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

struct Spread {
    std::vector<double> values;
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double low() const { return *std::min_element(values.begin(), values.end()); }
    double high() const { return *std::max_element(values.begin(), values.end()); }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    DovecotServer server;
    server.waitReady();
    for (int n = 1; n <= kMessages; ++n)
        server.addMessage(QStringLiteral("%1.M1P1.bench").arg(1000000 + n), message(n));
    const double megabytes = kMessages * message(1).size() / 1e6;

    const QString url = QStringLiteral("pop3://127.0.0.1:%1/").arg(server.port);
    const QStringList auth{QStringLiteral("-s"), QStringLiteral("-u"),
                           QStringLiteral("test:secret")};
    QTemporaryDir dir;
    // curl writes each message to a file of its own, as a store would.
    int curlRound = 0;
    auto curlToFiles = [&] {
        const QString folder = dir.filePath(QStringLiteral("curl%1").arg(curlRound++));
        QDir().mkpath(folder);
        return curlSeconds(auth + QStringList{url + QStringLiteral("[1-%1]").arg(kMessages), "-o",
                                              folder + QStringLiteral("/#1.eml")});
    };

    mail::registerSchema();
    int databases = 0;
    auto freshDatabase = [&] {
        db::OpenOptions options;
        options.create = true;
        auto database =
            db::Database::open(dir.filePath(QStringLiteral("ZARNO%1.mdb").arg(databases++)),
                               QStringLiteral("bench key"), options);
        db::runMigrations(*database, core::schemaSteps());
        database->exec(QStringLiteral("INSERT INTO \"User\" (Name) VALUES ('bench')"));
        return database;
    };

    Pop3Account account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port;
    account.userName = QStringLiteral("test");
    account.password = QStringLiteral("secret");
    // A first pass of each warms the server's caches.
    curlToFiles();
    download(*freshDatabase(), account);

    Spread curl, ours, ratio, storing, committing;
    int stored = 0;
    int commitCount = 0;
    for (int round = 0; round < rounds; ++round) {
        const double c = curlToFiles();
        auto database = freshDatabase();
        const Run run = download(*database, account);
        curl.values.push_back(c);
        ours.values.push_back(run.seconds);
        ratio.values.push_back(c / run.seconds);
        storing.values.push_back(run.handler);
        committing.values.push_back(run.commits);
        stored = run.stored;
        commitCount = run.commitCount;
    }
    auto database = freshDatabase();
    download(*database, account);
    const Run second = download(*database, account);

    const auto line = [](const char* what, const Spread& s, const char* unit) {
        std::printf("%-44s %7.3f %s (%.3f to %.3f)\n", what, s.median(), unit, s.low(), s.high());
    };
    std::printf("%d messages, %.1f MB, %d alternating rounds, medians (spread)\n", kMessages,
                megabytes, rounds);
    line("download into a fresh encrypted database:", ours, "s");
    line("  of which storing:", storing, "s");
    line("  of which committing:", committing, "s");
    line("curl RETR of the same messages to files:", curl, "s");
    line("throughput against curl:", ratio, "x");
    std::printf("(%d stored in %d commits; %.1f MB/s against curl's %.1f MB/s)\n", stored,
                commitCount, megabytes / ours.median(), megabytes / curl.median());
    std::printf("second check, everything known:             %7.3f s (%d stored)\n", second.seconds,
                second.stored);
    return 0;
}
