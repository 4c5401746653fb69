#pragma once

// A POP3 server on 127.0.0.1 that plays a script: a maildrop, and the odd
// behaviours real servers show now and then.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace zarno::mail::testing {

struct ScriptedMessage {
    QByteArray uid;
    QByteArray body; // as stored, before dot-stuffing
};

class ScriptedPop3Server : public QObject {
public:
    QList<ScriptedMessage> maildrop;
    // The listing's lines in place of those of the maildrop.
    QList<QByteArray> listingLines;
    bool useListingLines = false;
    QByteArray listingStatus = "+OK";
    bool byteByByte = false;
    int dripRetr = 0;          // RETR number whose reply trickles in
    int dripIntervalMs = 10;   // between the bytes of a trickling reply
    QByteArray endlessListing; // a listing line, repeated without end
    int endlessRetr = 0;       // RETR number whose message never ends
    bool refusePassword = false;
    bool refuseDele = false;
    int closeInsideMessage = 0; // RETR number whose reply breaks off
    QByteArray silentAfter;     // a command left unanswered
    int silentAtRetr = 0;       // RETR number left unanswered
    QByteArray greeting = "+OK scripted ready";
    // The reply to CAPA; none refuses the command, as older servers do.
    // New servers start with the defaults, which a test may set for all.
    static inline QList<QByteArray> defaultCapabilities;
    QList<QByteArray> capabilities = defaultCapabilities;

    QList<QByteArray> commands;
    QList<int> deleted;
    int connections = 0;

    ScriptedPop3Server()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_in.clear();
            m_marked.clear();
            m_endless.clear();
            ++connections;
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(m_client, &QTcpSocket::readyRead, this, &ScriptedPop3Server::onRead);
            connect(m_client, &QTcpSocket::bytesWritten, this, &ScriptedPop3Server::topUp);
            reply(greeting + "\r\n");
        });
        connect(&m_drip, &QTimer::timeout, this, &ScriptedPop3Server::dripOne);
    }

    quint16 port() const { return m_server.serverPort(); }
    bool hasClient() const { return m_client != nullptr; }

    static QByteArray stuffed(const QByteArray& body)
    {
        QByteArray out;
        qsizetype start = 0;
        while (start < body.size()) {
            qsizetype nl = body.indexOf('\n', start);
            const qsizetype end = nl < 0 ? body.size() : nl + 1;
            if (body.at(start) == '.')
                out.append('.');
            out.append(body.mid(start, end - start));
            start = end;
        }
        return out;
    }

private:
    void onRead()
    {
        m_in.append(m_client->readAll());
        qsizetype nl;
        while ((nl = m_in.indexOf("\r\n")) >= 0) {
            const QByteArray command = m_in.left(nl);
            m_in.remove(0, nl + 2);
            commands.append(command);
            answer(command);
        }
    }

    void answer(const QByteArray& command)
    {
        const QList<QByteArray> words = command.split(' ');
        const QByteArray verb = words.value(0).toUpper();
        const int number = words.value(1).toInt();
        if (!silentAfter.isEmpty() && verb == silentAfter)
            return;
        if (verb == "RETR" && silentAtRetr > 0 && number == silentAtRetr)
            return;
        if (verb == "USER" || verb == "NOOP") {
            reply("+OK\r\n");
        } else if (verb == "PASS") {
            reply(refusePassword ? "-ERR [AUTH] Authentication failed.\r\n" : "+OK Logged in.\r\n");
        } else if (verb == "CAPA" && !capabilities.isEmpty()) {
            QByteArray text = "+OK Capability list follows\r\n";
            for (const QByteArray& line : std::as_const(capabilities))
                text += line + "\r\n";
            reply(text + ".\r\n");
        } else if (verb == "STLS") {
            reply("-ERR STLS not here\r\n");
        } else if (verb == "UIDL") {
            QByteArray text = listingStatus + "\r\n";
            if (useListingLines) {
                for (const QByteArray& line : listingLines)
                    text += line + "\r\n";
            } else {
                for (int i = 0; i < maildrop.size(); ++i)
                    text += QByteArray::number(i + 1) + ' ' + maildrop[i].uid + "\r\n";
            }
            if (!endlessListing.isEmpty()) {
                pour(text, "1 " + endlessListing + "\r\n");
                return;
            }
            reply(text + ".\r\n");
        } else if (verb == "RETR" && endlessRetr > 0 && number == endlessRetr) {
            pour("+OK\r\n", "an endless message line\r\n");
        } else if (verb == "RETR" && number >= 1 && number <= maildrop.size()) {
            const QByteArray text = "+OK\r\n" + stuffed(maildrop[number - 1].body) + ".\r\n";
            if (number == dripRetr) {
                m_out.append(text);
                m_drip.start(dripIntervalMs);
            } else if (number == closeInsideMessage) {
                m_closeAfterDrip = true;
                reply(text.left(text.size() / 2));
            } else {
                reply(text);
            }
        } else if (verb == "DELE") {
            if (refuseDele) {
                reply("-ERR no such message\r\n");
            } else {
                deleted.append(number);
                m_marked.append(number);
                reply("+OK Marked to be deleted.\r\n");
            }
        } else if (verb == "QUIT") {
            // Deletions take effect with the quit.
            std::sort(m_marked.begin(), m_marked.end(), std::greater<int>());
            for (int n : std::as_const(m_marked))
                maildrop.removeAt(n - 1);
            m_marked.clear();
            m_closeAfterDrip = true;
            reply("+OK Logging out.\r\n");
        } else {
            reply("-ERR Unknown command\r\n");
        }
    }

    // Sends head, then line over and over for as long as the client reads.
    void pour(const QByteArray& head, const QByteArray& line)
    {
        m_endless.clear();
        while (m_endless.size() < 256 * 1024)
            m_endless += line;
        m_client->write(head);
        topUp();
    }

    void topUp()
    {
        if (m_client && !m_endless.isEmpty() && m_client->bytesToWrite() < 1024 * 1024)
            m_client->write(m_endless);
    }

    void reply(const QByteArray& text)
    {
        m_out.append(text);
        if (byteByByte) {
            m_drip.start(0);
        } else {
            m_client->write(m_out);
            m_out.clear();
            if (m_closeAfterDrip)
                closeClient();
        }
    }

    void dripOne()
    {
        if (!m_client)
            return;
        if (m_out.isEmpty()) {
            m_drip.stop();
            if (m_closeAfterDrip)
                closeClient();
            return;
        }
        m_client->write(m_out.left(1));
        m_client->flush();
        m_out.remove(0, 1);
    }

    void closeClient()
    {
        m_closeAfterDrip = false;
        if (m_client)
            m_client->disconnectFromHost();
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_in;
    QByteArray m_out;
    QTimer m_drip;
    QByteArray m_endless;
    bool m_closeAfterDrip = false;
    QList<int> m_marked;
};

} // namespace zarno::mail::testing
