#include "platform/DdeLink.h"

#include <QAbstractEventDispatcher>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarno {

namespace {

const QString AutomaticWord = QStringLiteral("automatic");
const QString ManualWord = QStringLiteral("manual");

// A stale socket answers "refused" at once; a live one accepts at once. The
// wait only matters for a server too busy to take the connection.
constexpr int ProbeMs = 1000;

bool isPrivateFolder(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// A socket address holds 108 bytes, its terminating zero among them.
constexpr qsizetype MaxSocketPath = 107;

bool fitsSocketAddress(const QString& path)
{
    return QFile::encodeName(path).size() <= MaxSocketPath;
}

// Our own folder under the system's temporary folder, for a system without a
// runtime folder: made private, and used only when it is a real folder of
// ours that no one else may enter.
QString privateTempFolder()
{
    const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("zarno-%1").arg(::geteuid()));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return path;
}

// Accepts a connection only after the kernel's record of who connected says
// it is one of our own processes, and only while the owner has room for it;
// any other is closed unread.
class CheckedLocalServer : public QLocalServer {
public:
    CheckedLocalServer(std::function<bool()> makeRoom, QObject* parent)
        : QLocalServer(parent), m_makeRoom(std::move(makeRoom))
    {
    }

protected:
    void incomingConnection(quintptr descriptor) override
    {
        const int fd = int(descriptor);
        const std::optional<uid_t> uid = peerUid(fd);
        if (!uid || !peerAllowed(*uid, ::geteuid()) || !m_makeRoom()) {
            ::close(fd);
            return;
        }
        QLocalServer::incomingConnection(descriptor);
    }

private:
    std::function<bool()> m_makeRoom;
};

} // namespace

QString linkEndpoint(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absoluteFilePath());
    // 128 bits of the folder's digest: the name stays short enough for a
    // socket address and no two folders meet on one socket.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    const QString name = QStringLiteral("zarno-link-%1.sock").arg(QString::fromLatin1(digest));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime) && fitsSocketAddress(QDir(runtime).filePath(name)))
        return QDir(runtime).filePath(name);
    const QString temp = privateTempFolder();
    if (!temp.isEmpty() && fitsSocketAddress(QDir(temp).filePath(name)))
        return QDir(temp).filePath(name);
    return QDir(folder).filePath(name);
}

bool peerAllowed(uid_t peer, uid_t self)
{
    // No exception for root: nothing of another user's has reason to poke
    // this user's programs.
    return peer == self;
}

std::optional<uid_t> peerUid(int socketDescriptor)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 ||
        length != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

namespace ddewire {

QByteArray encode(const QStringList& fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += '\t';
        const QByteArray utf8 = fields[i].toUtf8();
        for (const char c : utf8) {
            switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
            }
        }
    }
    out += '\n';
    return out;
}

std::optional<QStringList> decode(QByteArrayView line)
{
    QStringList fields;
    QByteArray field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.append(QString::fromUtf8(field));
            field.clear();
            continue;
        }
        if (c != '\\') {
            field += c;
            continue;
        }
        if (++i == line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\':
            field += '\\';
            break;
        case 't':
            field += '\t';
            break;
        case 'r':
            field += '\r';
            break;
        case 'n':
            field += '\n';
            break;
        default:
            return std::nullopt;
        }
    }
    fields.append(QString::fromUtf8(field));
    return fields;
}

void LineReader::append(QByteArrayView bytes)
{
    if (!m_overflowed)
        m_buffer.append(bytes);
}

std::optional<QByteArray> LineReader::nextLine()
{
    if (m_overflowed)
        return std::nullopt;
    const qsizetype end = m_buffer.indexOf('\n', m_scanned);
    if (end < 0 || end > MaxLine) {
        m_scanned = m_buffer.size();
        if (m_buffer.size() > MaxLine) {
            m_overflowed = true;
            m_buffer.clear();
        }
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    m_scanned = 0;
    return line;
}

} // namespace ddewire

// ---------------------------------------------------------------- server

DdeServer::DdeServer(QString topic, QString item, QObject* parent)
    : QObject(parent), m_topic(std::move(topic)), m_item(std::move(item))
{
}

DdeServer::~DdeServer()
{
    close();
}

bool DdeServer::listen(const QString& endpoint)
{
    close();
    m_endpoint = endpoint;
    if (!openServer())
        return false;
    // The system closes a listening socket whose accept fails (out of
    // descriptors, say); the link is then opened again.
    m_watch = new QTimer(this);
    m_watch->setInterval(WatchMs);
    connect(m_watch, &QTimer::timeout, this, &DdeServer::keepListening);
    m_watch->start();
    return true;
}

void DdeServer::keepListening()
{
    if (m_server && m_server->isListening())
        return;
    if (m_server) {
        m_server->disconnect(this);
        m_server->deleteLater();
        m_server = nullptr;
    }
    openServer();
}

bool DdeServer::makeRoom()
{
    if (m_connections.size() < MaxConnections)
        return true;
    // An idle newcomer gives way to the next one: the oldest connection that
    // has not linked yet goes, linked ones stay.
    QLocalSocket* oldest = nullptr;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it->mode == Mode::Handshake && (!oldest || it->serial < m_connections[oldest].serial))
            oldest = it.key();
    }
    if (!oldest)
        return false;
    drop(oldest);
    return true;
}

void DdeServer::drop(QLocalSocket* socket)
{
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool DdeServer::openServer()
{
    const QString endpoint = m_endpoint;
    m_errorString.clear();
    const QByteArray path = QFile::encodeName(endpoint);
    // Qt moves the new socket into place over whatever is there, so a live
    // server's socket has to be found before that, not by listen failing.
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
            m_errorString = QStringLiteral("%1 is in the way of the link").arg(endpoint);
            return false;
        }
        QLocalSocket probe;
        probe.connectToServer(endpoint);
        if (probe.waitForConnected(ProbeMs)) {
            probe.abort();
            m_errorString = QStringLiteral("another program already serves %1").arg(endpoint);
            return false;
        }
        if (probe.error() != QLocalSocket::ConnectionRefusedError) {
            m_errorString = probe.errorString();
            return false;
        }
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            m_errorString = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }

    auto* server = new CheckedLocalServer([this] { return makeRoom(); }, this);
    // Created with owner-only rights from the start (Qt binds it in a private
    // folder and moves it in place), then narrowed to read and write.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(endpoint)) {
        m_errorString = server->errorString();
        delete server;
        return false;
    }
    if (::chmod(path.constData(), 0600) != 0) {
        m_errorString = QString::fromLocal8Bit(std::strerror(errno));
        server->close();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &DdeServer::accept);
    m_server = server;
    return true;
}

void DdeServer::close()
{
    // Handlers of this server may be on the stack (a linked client's handler
    // closing the server), so nothing is deleted at once.
    for (QLocalSocket* socket : m_connections.keys()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_connections.clear();
    if (m_watch) {
        m_watch->stop();
        m_watch->deleteLater();
        m_watch = nullptr;
    }
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

bool DdeServer::isListening() const
{
    return m_server && m_server->isListening();
}

void DdeServer::setText(const QString& text)
{
    m_text = text;
    broadcast(text, nullptr);
    Q_EMIT textChanged(text);
}

void DdeServer::accept()
{
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        Connection connection;
        connection.serial = ++m_serial;
        m_connections.insert(socket, connection);
        // A connection that does not link in time is not kept waiting.
        QTimer::singleShot(HandshakeMs, socket, [this, socket] {
            const auto it = m_connections.constFind(socket);
            if (it != m_connections.cend() && it->mode == Mode::Handshake)
                drop(socket);
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
        readFrom(socket);
    }
}

void DdeServer::readFrom(QLocalSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->reader.append(socket->readAll());
    for (;;) {
        // Looked up again each time: a handler may have ended the connection.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        const std::optional<QByteArray> line = it->reader.nextLine();
        if (!line) {
            if (it->reader.overflowed())
                refuse(socket, "protocol", true);
            return;
        }
        const std::optional<QStringList> message = ddewire::decode(*line);
        if (!message) {
            refuse(socket, "protocol", true);
            return;
        }
        if (!handle(socket, *message))
            return;
    }
}

bool DdeServer::handle(QLocalSocket* socket, const QStringList& message)
{
    Connection& connection = m_connections[socket];
    const QString kind = message.value(0);

    if (kind == QLatin1String(ddewire::Hello) && message.size() == 4 &&
        connection.mode == Mode::Handshake) {
        const QString& mode = message[1];
        if (mode != AutomaticWord && mode != ManualWord) {
            refuse(socket, "protocol", true);
            return false;
        }
        if (message[2].compare(m_topic, Qt::CaseInsensitive) != 0 ||
            message[3].compare(m_item, Qt::CaseInsensitive) != 0) {
            refuse(socket, "topic", true);
            return false;
        }
        connection.mode = mode == AutomaticWord ? Mode::Automatic : Mode::Manual;
        // The current text goes before the acknowledgement, so that the
        // client's box holds it as soon as its link is up.
        if (connection.mode == Mode::Automatic)
            socket->write(ddewire::encode({QLatin1String(ddewire::Text), m_text}));
        socket->write(ddewire::encode({QLatin1String(ddewire::Ack)}));
        Q_EMIT clientLinked();
        return true;
    }

    if (kind == QLatin1String(ddewire::Poke) && message.size() == 2 &&
        connection.mode != Mode::Handshake) {
        if (m_busy) {
            refuse(socket, "busy", false);
            return true;
        }
        // Acknowledged before anything else happens: the handler may end
        // this program, and the poking one must not take that for a failure.
        socket->write(ddewire::encode({QLatin1String(ddewire::Ack)}));
        socket->flush();
        const QString text = message[1];
        m_text = text;
        broadcast(text, socket);
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                const QPointer<DdeServer> self(this);
                Q_EMIT poked(text);
                if (self)
                    Q_EMIT textChanged(text);
            },
            Qt::QueuedConnection);
        return true;
    }

    refuse(socket, "protocol", true);
    return false;
}

void DdeServer::refuse(QLocalSocket* socket, const char* reason, bool hangUp)
{
    socket->write(ddewire::encode({QLatin1String(ddewire::Nak), QLatin1String(reason)}));
    if (!hangUp)
        return;
    // Forgotten at once, so nothing more it sends is read; the socket goes
    // when its last bytes are out.
    m_connections.remove(socket);
    socket->disconnectFromServer();
}

void DdeServer::broadcast(const QString& text, const QLocalSocket* except)
{
    const QByteArray line = ddewire::encode({QLatin1String(ddewire::Text), text});
    QList<QLocalSocket*> stalled;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it.key() != except && it->mode == Mode::Automatic) {
            it.key()->write(line);
            if (it.key()->bytesToWrite() > MaxUnread)
                stalled.append(it.key());
        }
    }
    // A client that reads nothing would make this program grow without end.
    for (QLocalSocket* socket : stalled)
        drop(socket);
}

// ---------------------------------------------------------------- client

DdeClient::DdeClient(QString endpoint, QObject* parent)
    : QObject(parent), m_endpoint(std::move(endpoint))
{
}

DdeClient::~DdeClient()
{
    if (m_socket)
        m_socket->disconnect(this);
}

QString DdeClient::errorText(int number)
{
    switch (number) {
    case NoError:
        return {};
    case NoServer:
        return QStringLiteral("No foreign application responded to a DDE initiate");
    case ChannelLocked:
        return QStringLiteral("DDE channel locked");
    case Refused:
        return QStringLiteral("Foreign application won't perform DDE method or operation");
    case Timeout:
        return QStringLiteral("Timeout while waiting for DDE response");
    case Busy:
        return QStringLiteral("Destination is busy");
    case ServerQuit:
        return QStringLiteral("Foreign application quit");
    case NoChannel:
        return QStringLiteral("DDE method invoked with no channel open");
    }
    return QStringLiteral("DDE error %1").arg(number);
}

bool DdeClient::setLinkMode(LinkMode mode)
{
    m_error = NoError;
    if (m_wait)
        return fail(ChannelLocked);
    if (mode == m_mode && (mode == None || m_linked))
        return true;
    closeLink();
    m_mode = mode;
    if (mode == None)
        return true;
    if (!connectToServer()) {
        closeLink();
        m_mode = None;
        return false;
    }
    m_linked = true;
    m_reply = Reply::None;
    deliverTexts();
    return true;
}

void DdeClient::setText(const QString& text)
{
    m_text = text;
    Q_EMIT textChanged(text);
}

bool DdeClient::linkPoke(const QString& text)
{
    m_error = NoError;
    setText(text);
    if (m_wait)
        return fail(ChannelLocked);
    if (m_mode == None || !m_linked || !m_socket)
        return fail(NoChannel);
    m_reply = Reply::Pending;
    m_socket->write(ddewire::encode({QLatin1String(ddewire::Poke), text}));
    waitFor(&DdeClient::replyDone);
    const Reply reply = m_reply;
    m_reply = Reply::None;
    if (reply == Reply::Ack)
        return true;
    if (reply == Reply::Nak)
        return fail(nakError());
    if (!m_linked)
        return fail(ServerQuit);
    // A late answer would be taken for the next poke's.
    closeLink();
    return fail(Timeout);
}

bool DdeClient::connectToServer()
{
    m_socket = new QLocalSocket(this);
    m_reader = {};
    connect(m_socket, &QLocalSocket::readyRead, this, &DdeClient::readFromServer);
    connect(m_socket, &QLocalSocket::disconnected, this, &DdeClient::lost);
    connect(m_socket, &QLocalSocket::connected, this, &DdeClient::wake);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &DdeClient::wake);
    m_socket->connectToServer(m_endpoint);
    waitFor(&DdeClient::connectDone);
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return fail(NoServer);
    // The socket's folder keeps others out; this keeps a server of another
    // user out should the folder ever be reachable.
    const std::optional<uid_t> uid = peerUid(int(m_socket->socketDescriptor()));
    if (!uid || !peerAllowed(*uid, ::geteuid()))
        return fail(NoServer);

    m_reply = Reply::Pending;
    m_socket->write(
        ddewire::encode({QLatin1String(ddewire::Hello),
                         m_mode == Automatic ? AutomaticWord : ManualWord, m_topic, m_item}));
    waitFor(&DdeClient::replyDone);
    if (m_reply == Reply::Ack)
        return true;
    if (m_reply == Reply::Nak)
        return fail(nakError());
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return fail(NoServer);
    return fail(Timeout);
}

void DdeClient::closeLink()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_linked = false;
    m_reply = Reply::None;
    m_reader = {};
}

bool DdeClient::fail(Error error)
{
    m_error = error;
    return false;
}

bool DdeClient::waitFor(bool (DdeClient::*done)() const)
{
    if ((this->*done)())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    m_wait = &loop;
    while (!(this->*done)() && deadline.isActive()) {
        // Once the program is ending, event loops return at once without
        // looking at anything; the wait then takes the events itself, or
        // neither the reply nor the deadline would ever be seen.
        if (loop.exec() < 0)
            QThread::currentThread()->eventDispatcher()->processEvents(
                QEventLoop::WaitForMoreEvents);
    }
    m_wait = nullptr;
    // Texts that came during the wait are handed on once it is over.
    if (!m_arrived.isEmpty())
        scheduleDelivery();
    return (this->*done)();
}

bool DdeClient::connectDone() const
{
    return !m_socket || m_socket->state() != QLocalSocket::ConnectingState;
}

bool DdeClient::replyDone() const
{
    return m_reply != Reply::Pending || !m_socket ||
           m_socket->state() != QLocalSocket::ConnectedState;
}

void DdeClient::wake()
{
    if (m_wait)
        m_wait->quit();
}

void DdeClient::readFromServer()
{
    if (!m_socket)
        return;
    m_reader.append(m_socket->readAll());
    while (const std::optional<QByteArray> line = m_reader.nextLine()) {
        const std::optional<QStringList> message = ddewire::decode(*line);
        if (!message) {
            m_socket->abort();
            break;
        }
        const QString kind = message->value(0);
        if (kind == QLatin1String(ddewire::Text) && message->size() == 2) {
            if (m_mode == Automatic) {
                m_arrived.append(message->at(1));
                scheduleDelivery();
            }
        } else if (kind == QLatin1String(ddewire::Ack) && m_reply == Reply::Pending) {
            m_reply = Reply::Ack;
        } else if (kind == QLatin1String(ddewire::Nak) && m_reply == Reply::Pending) {
            m_reply = Reply::Nak;
            m_nakReason = message->value(1);
        }
    }
    if (m_socket && m_reader.overflowed())
        m_socket->abort();
    wake();
}

void DdeClient::lost()
{
    // What the server said before it went still counts, a refusal above all.
    if (m_socket && m_socket->bytesAvailable() > 0)
        readFromServer();
    m_linked = false;
    wake();
}

void DdeClient::scheduleDelivery()
{
    QMetaObject::invokeMethod(this, &DdeClient::deliverTexts, Qt::QueuedConnection);
}

void DdeClient::deliverTexts()
{
    // Never from inside a wait of ours or a handler already running: the
    // handler could start another link operation on this very box.
    if (m_wait || m_delivering)
        return;
    m_delivering = true;
    while (!m_arrived.isEmpty()) {
        m_text = m_arrived.takeFirst();
        Q_EMIT textChanged(m_text);
    }
    m_delivering = false;
}

DdeClient::Error DdeClient::nakError() const
{
    if (m_nakReason == QLatin1String("busy"))
        return Busy;
    if (m_nakReason == QLatin1String("topic"))
        return NoServer;
    return Refused;
}

} // namespace zarno
