#pragma once

// An SMTP server on 127.0.0.1 that plays a script: by default a polite
// server, with replies overridden, left out or cut short where a case asks.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace zarno::mail::testing {

class ScriptedSmtpServer : public QObject {
public:
    QByteArray greeting = "220 scripted ESMTP";
    // Replies by verb (upper case) in place of the polite ones; an empty
    // reply leaves the command unanswered.
    QHash<QByteArray, QByteArray> replies;
    bool closeInsideData = false;
    bool byteByByte = false;

    QList<QByteArray> commands;
    QByteArray data; // as received, stuffing and all, without the final "."

    ScriptedSmtpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            connect(m_client, &QTcpSocket::readyRead, this, &ScriptedSmtpServer::onRead);
            reply(greeting);
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void reply(const QByteArray& text)
    {
        if (text.isEmpty())
            return;
        const QByteArray wire = text + "\r\n";
        if (!byteByByte) {
            m_client->write(wire);
            return;
        }
        for (const char c : wire) {
            m_client->write(&c, 1);
            m_client->flush();
        }
    }

    void onRead()
    {
        m_in += m_client->readAll();
        qsizetype nl;
        while ((nl = m_in.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_in.left(nl);
            m_in.remove(0, nl + 2);
            if (m_inData) {
                if (line == ".") {
                    m_inData = false;
                    answer(".");
                } else {
                    data += line + "\r\n";
                    if (closeInsideData && data.size() > 20) {
                        m_client->abort();
                        return;
                    }
                }
                continue;
            }
            commands.append(line);
            const qsizetype n = commands.size();
            QByteArray verb = line.split(' ').value(0).toUpper();
            if (n >= 2 && commands[n - 2].startsWith("AUTH"))
                verb = "USER64";
            else if (n >= 3 && commands[n - 3].startsWith("AUTH"))
                verb = "PASS64";
            answer(verb);
        }
    }

    void answer(const QByteArray& verb)
    {
        if (replies.contains(verb)) {
            reply(replies.value(verb));
            if (verb == "DATA" && replies.value(verb).startsWith("354"))
                m_inData = true;
            return;
        }
        if (verb == "EHLO")
            reply("250-scripted\r\n250-AUTH LOGIN\r\n250 8BITMIME");
        else if (verb == "HELO" || verb == "MAIL" || verb == "RCPT" || verb == ".")
            reply("250 OK");
        else if (verb == "AUTH")
            reply("334 VXNlcm5hbWU6");
        else if (verb == "DATA") {
            m_inData = true;
            reply("354 go ahead");
        } else if (verb == "QUIT")
            reply("221 bye");
        else if (verb == "USER64")
            reply("334 UGFzc3dvcmQ6");
        else if (verb == "PASS64")
            reply("235 accepted");
        else
            reply("500 what?");
    }

    QTcpServer m_server;
    QTcpSocket* m_client = nullptr;
    QByteArray m_in;
    bool m_inData = false;
};

} // namespace zarno::mail::testing
