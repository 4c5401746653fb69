#pragma once

// What the test's own mail servers share: a folder of their own, free
// loopback ports, a certificate that only the test trusts, the server run
// as nobody when the test runs as root, stopped by its pid at the end.

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>

#include <unistd.h>

namespace zarno::mail::testing {

class LocalServer {
public:
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    QString folder() const { return m_dir.path(); }

    QList<QSslCertificate> certificates;

protected:
    // The folder's name starts with the prefix, in the system's temporary
    // folder.
    explicit LocalServer(const QString& prefix)
        : m_dir(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"))
    {
    }
    ~LocalServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate(); // by its pid
            m_process.waitForFinished(10000);
        }
    }

    static bool asRoot() { return geteuid() == 0; }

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

    // cert.pem and key.pem in the folder, for localhost and 127.0.0.1.
    void makeCertificate()
    {
        const QString d = m_dir.path();
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem",
                       "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                       "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        openssl.waitForFinished(60000);
        certificates = QSslCertificate::fromPath(d + QStringLiteral("/cert.pem"));
    }

    // Starts the command, its first word the program; as root, the folder
    // becomes nobody's and so does the server.
    void start(QStringList command)
    {
        if (asRoot()) {
            QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", m_dir.path()});
            command =
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command;
        }
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(asRoot() ? QStringLiteral("setpriv") : command.takeFirst(), command);
    }

    // Returns once the server runs and every port takes connections.
    void waitListening(std::initializer_list<quint16> ports)
    {
        auto listening = [](quint16 p) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), p);
            return probe.waitForConnected(200);
        };
        const QList<quint16> all(ports);
        auto ready = [&] {
            if (m_process.state() != QProcess::Running)
                return false;
            for (quint16 p : all)
                if (!listening(p))
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace zarno::mail::testing
