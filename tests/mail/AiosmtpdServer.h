#pragma once

// An SMTP server of our own for one test: aiosmtpd on a free loopback port,
// storing what it receives in a maildir, plain, with STARTTLS, over SSL/TLS
// or asking for a login. As root it runs as nobody.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace zarno::mail::testing {

class AiosmtpdServer {
public:
    enum class Mode { Plain, StartTls, Tls, Login };
    static constexpr const char* kPython = "/usr/bin/python3";

    static bool available() { return QFile::exists(QStringLiteral("/usr/bin/aiosmtpd")); }

    explicit AiosmtpdServer(Mode mode)
        : m_dir(QDir::tempPath() + QStringLiteral("/zarno-smtp-XXXXXX"))
    {
        const QString d = m_dir.path();
        port = freePort();
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem",
                       "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                       "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        openssl.waitForFinished(60000);
        certificates = QSslCertificate::fromPath(d + QStringLiteral("/cert.pem"));
        write(QStringLiteral("login.py"),
              "import sys, time\n"
              "from aiosmtpd.controller import Controller\n"
              "from aiosmtpd.handlers import Mailbox\n"
              "from aiosmtpd.smtp import AuthResult\n"
              "def check(server, session, envelope, mechanism, auth_data):\n"
              "    ok = auth_data.login == b'ann' and auth_data.password == b'secret'\n"
              "    return AuthResult(success=ok, handled=False)\n"
              "c = Controller(Mailbox(sys.argv[1]), hostname='127.0.0.1', port=int(sys.argv[2]),\n"
              "               authenticator=check, auth_require_tls=False)\n"
              "c.start()\n"
              "while True:\n"
              "    time.sleep(3600)\n");
        const bool root = geteuid() == 0;
        if (root)
            QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", d});
        const QString box = d + QStringLiteral("/box");
        const QString listen = QStringLiteral("127.0.0.1:%1").arg(port);
        QStringList command;
        if (mode == Mode::Login) {
            command = {QString::fromLatin1(kPython), d + QStringLiteral("/login.py"), box,
                       QString::number(port)};
        } else {
            command = {QStringLiteral("/usr/bin/aiosmtpd"), "-n", "-l", listen, "-c",
                       "aiosmtpd.handlers.Mailbox"};
            if (mode == Mode::StartTls)
                command << "--tlscert" << d + "/cert.pem" << "--tlskey" << d + "/key.pem"
                        << "--no-requiretls";
            else if (mode == Mode::Tls)
                command << "--smtpscert" << d + "/cert.pem" << "--smtpskey" << d + "/key.pem";
            command << box;
        }
        if (root)
            command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command;
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(root ? QStringLiteral("setpriv") : command.takeFirst(), command);
    }

    ~AiosmtpdServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate(); // by its pid
            m_process.waitForFinished(10000);
        }
    }

    void waitReady()
    {
        auto listening = [this] {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port);
            return probe.waitForConnected(200);
        };
        QTRY_VERIFY_WITH_TIMEOUT(m_process.state() == QProcess::Running && listening(), 20000);
    }

    QStringList received() const
    {
        QDir box(m_dir.path() + QStringLiteral("/box/new"));
        QStringList files;
        for (const QString& name : box.entryList(QDir::Files))
            files << box.filePath(name);
        return files;
    }

    // What python's email package reads in a stored message: headers, the
    // text and each attachment's name and bytes (base64).
    static QJsonObject parse(const QString& path)
    {
        QProcess python;
        python.start(QString::fromLatin1(kPython),
                     {"-c",
                      "import sys, json, base64, email, email.policy\n"
                      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), "
                      "policy=email.policy.default)\n"
                      "body = m.get_body(('plain',))\n"
                      "out = {'from': str(m['From']), 'to': str(m['To']), 'subject': str(m['Subject']),\n"
                      "       'date': str(m['Date']), 'text': body.get_content() if body else '',\n"
                      "       'names': [], 'contents': []}\n"
                      "for a in m.iter_attachments():\n"
                      "    out['names'].append(a.get_filename())\n"
                      "    out['contents'].append(base64.b64encode(a.get_content()).decode())\n"
                      "print(json.dumps(out))\n",
                      path});
        python.waitForFinished(60000);
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    quint16 port = 0;
    QList<QSslCertificate> certificates;

private:
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.path() + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace zarno::mail::testing
