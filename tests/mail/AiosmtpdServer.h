#pragma once

// An SMTP server of our own for one test: aiosmtpd on a free loopback port,
// storing what it receives in a maildir, plain, with STARTTLS, over SSL/TLS
// or asking for a login. As root it runs as nobody.

#include "LocalServer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zarno::mail::testing {

class AiosmtpdServer : public LocalServer {
public:
    enum class Mode { Plain, StartTls, Tls, Login };
    static constexpr const char* kPython = "/usr/bin/python3";

    static bool available() { return QFile::exists(QStringLiteral("/usr/bin/aiosmtpd")); }

    explicit AiosmtpdServer(Mode mode) : LocalServer(QStringLiteral("zarno-smtp"))
    {
        const QString d = m_dir.path();
        port = freePort();
        makeCertificate();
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
        start(command);
    }

    void waitReady() { waitListening({port}); }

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
};

} // namespace zarno::mail::testing
