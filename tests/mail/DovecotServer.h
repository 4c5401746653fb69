#pragma once

// A POP3 server of our own for one test: dovecot on two free loopback ports
// (plain with STARTTLS, and SSL/TLS), with a certificate that only the test
// trusts, a passwd file with the user "test" and a maildir to fill. Run as
// nobody when the test runs as root.

#include "LocalServer.h"

#include <grp.h>
#include <pwd.h>

namespace zarno::mail::testing {

class DovecotServer : public LocalServer {
public:
    static bool available() { return QFile::exists(QStringLiteral("/usr/sbin/dovecot")); }

    DovecotServer() : LocalServer(QStringLiteral("zarno-dovecot"))
    {
        const QString d = m_dir.path();
        const bool root = asRoot();
        const QString user =
            root ? QStringLiteral("nobody") : QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        const QString group = root ? QString::fromLocal8Bit(getgrgid(65534)->gr_name)
                                   : QString::fromLocal8Bit(getgrgid(getegid())->gr_name);
        port = freePort();
        tlsPort = freePort();
        for (const char* sub : {"run", "state", "mail/test/new", "mail/test/cur", "mail/test/tmp"})
            QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
        write(QStringLiteral("passwd"), "test:{PLAIN}secret\n");
        makeCertificate();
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
        start({QStringLiteral("/usr/sbin/dovecot"), QStringLiteral("-F"), QStringLiteral("-c"),
               d + QStringLiteral("/dovecot.conf")});
    }

    // Returns once both ports take connections.
    void waitReady() { waitListening({port, tlsPort}); }

    void addMessage(const QString& name, const QByteArray& message)
    {
        const QString path = m_dir.path() + QStringLiteral("/mail/test/new/") + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(message);
        file.close();
        if (asRoot())
            QProcess::execute(QStringLiteral("chown"), {"65534:65534", path});
    }

    quint16 port = 0;
    quint16 tlsPort = 0;
};

} // namespace zarno::mail::testing
