#pragma once

// A POP3 server of our own for one test: dovecot on two free loopback ports
// (plain with STARTTLS, and SSL/TLS), with a certificate that only the test
// trusts, a passwd file with the user "test" and a maildir to fill. Run as
// nobody when the test runs as root.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace zarno::mail::testing {

class DovecotServer {
public:
    static bool available() { return QFile::exists(QStringLiteral("/usr/sbin/dovecot")); }

    DovecotServer() : m_dir(QDir::tempPath() + QStringLiteral("/zarno-dovecot-XXXXXX"))
    {
        const QString d = m_dir.path();
        const bool root = geteuid() == 0;
        const QString user =
            root ? QStringLiteral("nobody") : QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        const QString group = root ? QString::fromLocal8Bit(getgrgid(65534)->gr_name)
                                   : QString::fromLocal8Bit(getgrgid(getegid())->gr_name);
        port = freePort();
        tlsPort = freePort();
        for (const char* sub : {"run", "state", "mail/test/new", "mail/test/cur", "mail/test/tmp"})
            QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
        write(QStringLiteral("passwd"), "test:{PLAIN}secret\n");
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem",
                       "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                       "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        openssl.waitForFinished(60000);
        certificates = QSslCertificate::fromPath(d + QStringLiteral("/cert.pem"));
        QString conf = QStringLiteral(
            "protocols = pop3\nlisten = 127.0.0.1\nbase_dir = <d>/run\nstate_dir = <d>/state\n"
            "log_path = <d>/dovecot.log\nssl_cert = <<d>/cert.pem\nssl_key = <<d>/key.pem\n"
            "disable_plaintext_auth = no\nauth_failure_delay = 0\n"
            "default_internal_user = <u>\ndefault_internal_group = <g>\n"
            "default_login_user = <u>\nmail_location = maildir:<d>/mail/%u\n"
            "passdb {\ndriver = passwd-file\nargs = scheme=PLAIN <d>/passwd\n}\n"
            "userdb {\ndriver = static\nargs = uid=<u> gid=<g>\n}\n"
            "service pop3-login {\nchroot =\ninet_listener pop3 {\nport = <p>\n}\n"
            "inet_listener pop3s {\nport = <ps>\n}\n}\nservice anvil {\nchroot =\n}\n");
        conf.replace(QStringLiteral("<d>"), d)
            .replace(QStringLiteral("<u>"), user)
            .replace(QStringLiteral("<g>"), group)
            .replace(QStringLiteral("<ps>"), QString::number(tlsPort))
            .replace(QStringLiteral("<p>"), QString::number(port));
        write(QStringLiteral("dovecot.conf"), conf.toUtf8());
        if (root)
            QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", d});

        QStringList command{QStringLiteral("/usr/sbin/dovecot"), QStringLiteral("-F"),
                            QStringLiteral("-c"), d + QStringLiteral("/dovecot.conf")};
        if (root)
            command =
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command;
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(root ? QStringLiteral("setpriv") : command.takeFirst(), command);
    }

    ~DovecotServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate(); // by its pid
            m_process.waitForFinished(10000);
        }
    }

    // Returns once both ports take connections.
    void waitReady()
    {
        auto listening = [](quint16 p) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), p);
            return probe.waitForConnected(200);
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            m_process.state() == QProcess::Running && listening(port) && listening(tlsPort), 20000);
    }

    void addMessage(const QString& name, const QByteArray& message)
    {
        const QString path = m_dir.path() + QStringLiteral("/mail/test/new/") + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(message);
        file.close();
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {"65534:65534", path});
    }

    QString folder() const { return m_dir.path(); }

    quint16 port = 0;
    quint16 tlsPort = 0;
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
