// Not a test: a 10 MB attachment sent to postfix's smtp-sink, timed from the
// send to the server's "250" for the data, next to curl sending the same
// message to the same sink. The encoding done when the file is dropped is
// timed on its own.
#include "mail/core/SmtpSession.h"
#include "mail/core/Uud.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

using namespace zarno::mail;

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool listening(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    return probe.waitForConnected(200);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QByteArray content(10 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
    const QString source = dir.filePath(QStringLiteral("big.bin"));
    writePrivateFile(source, content);

    QElapsedTimer clock;
    clock.start();
    if (Uud::EncodeFile(source, dir.filePath(QStringLiteral("000.txt")), QStringLiteral("big.bin")) != 0)
        return 1;
    const qint64 encodeMs = clock.elapsed();

    OutgoingMail mail;
    mail.senderName = QStringLiteral("Bench");
    mail.senderAddress = QStringLiteral("a@example.org");
    mail.recipient = QStringLiteral("b@example.org");
    mail.subject = QStringLiteral("big");
    mail.body = QStringLiteral("ten megabytes");
    mail.date = QDateTime::currentDateTime();
    mail.partFiles << dir.filePath(QStringLiteral("000.txt"));
    const QByteArray message = composeMessage(mail, RandomDivider());
    writePrivateFile(dir.filePath(QStringLiteral("message.eml")), message);
    QFile::setPermissions(dir.filePath(QStringLiteral("message.eml")),
                          QFileDevice::ReadOwner | QFileDevice::ReadOther);

    const quint16 port = freePort();
    QStringList sink{QStringLiteral("/usr/sbin/smtp-sink"),
                     QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("10")};
    const bool root = geteuid() == 0;
    if (root)
        sink = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + sink;
    QProcess server;
    server.start(root ? QStringLiteral("setpriv") : sink.takeFirst(), sink);
    for (int i = 0; i < 100 && !listening(port); ++i)
        QThread::msleep(100);

    SmtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = port;
    qint64 oursBest = -1;
    qint64 curlBest = -1;
    for (int run = 0; run < 5; ++run) {
        SmtpSession session;
        QEventLoop loop;
        qint64 elapsed = -1;
        QObject::connect(&session, &SmtpSession::status, [&](const QString& text) {
            if (text == QLatin1String("Disconnecting..."))
                elapsed = clock.elapsed();
        });
        QObject::connect(&session, &SmtpSession::finished, &loop, &QEventLoop::quit);
        clock.restart();
        session.start(account, mail.senderAddress, mail.recipient, message);
        loop.exec();
        if (elapsed >= 0 && (oursBest < 0 || elapsed < oursBest))
            oursBest = elapsed;

        QProcess curl;
        clock.restart();
        curl.start(QStringLiteral("curl"),
                   {"-s", QStringLiteral("smtp://127.0.0.1:%1").arg(port), "--mail-from",
                    mail.senderAddress, "--mail-rcpt", mail.recipient, "-T",
                    dir.filePath(QStringLiteral("message.eml"))});
        curl.waitForFinished(120000);
        const qint64 curlMs = clock.elapsed();
        if (curl.exitCode() == 0 && (curlBest < 0 || curlMs < curlBest))
            curlBest = curlMs;
    }
    server.terminate(); // by its pid
    server.waitForFinished(5000);

    const double megabytes = message.size() / 1e6;
    std::printf("message %.1f MB; drop-time encoding of the 10 MB file: %lld ms\n", megabytes,
                static_cast<long long>(encodeMs));
    std::printf("ours: %lld ms (%.0f MB/s); curl: %lld ms (%.0f MB/s); ours/curl throughput %.2f\n",
                static_cast<long long>(oursBest), megabytes / (oursBest / 1000.0),
                static_cast<long long>(curlBest), megabytes / (curlBest / 1000.0),
                double(curlBest) / double(oursBest));
    return oursBest > 0 && curlBest > 0 ? 0 : 1;
}
