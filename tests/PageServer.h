#pragma once

// A small HTTP server on 127.0.0.1 for the tests of the real web engine.

#include <QTcpServer>
#include <QTcpSocket>

namespace zarno::testing {

// Answers every request with one of two pages, by path.
class PageServer : public QTcpServer {
public:
    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    if (!path.startsWith("/favicon")) {
                        lastCookie.clear();
                        for (const QByteArray& line : request.split('\n')) {
                            if (line.toLower().startsWith("cookie:"))
                                lastCookie = line.mid(7).trimmed();
                        }
                    }
                    QByteArray body;
                    if (path.startsWith("/pages"))
                        body = "<html><head><title>Four pages</title></head><body>"
                               "<p style='break-after:page'>Page one</p>"
                               "<p style='break-after:page'>Page two</p>"
                               "<p style='break-after:page'>Page three</p>"
                               "<p>Page four</p></body></html>";
                    else if (path.startsWith("/second"))
                        body = "<html><head><title>Second page</title></head>"
                               "<body><p>Two</p></body></html>";
                    else
                        body = "<html><head><title>First page</title></head>"
                               "<body><p>One</p><a href='/second/x'>next</a></body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Set-Cookie: visitor=first\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
    QByteArray lastCookie; // of the last page request
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
};

} // namespace zarno::testing
