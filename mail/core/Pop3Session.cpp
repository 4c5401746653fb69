#include "mail/core/Pop3Session.h"

#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>

#include <algorithm>
#include <utility>

#include <sys/ioctl.h>

namespace zarno::mail {

namespace {

QByteArray withoutTerminator(QByteArrayView line)
{
    qsizetype n = line.size();
    if (n > 0 && line[n - 1] == '\n')
        --n;
    if (n > 0 && line[n - 1] == '\r')
        --n;
    return line.first(n).toByteArray();
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool isTlsError(QAbstractSocket::SocketError error)
{
    return error == QAbstractSocket::SslHandshakeFailedError ||
           error == QAbstractSocket::SslInternalError ||
           error == QAbstractSocket::SslInvalidUserDataError;
}

} // namespace

Pop3Session::Pop3Session(QObject* parent) : QObject(parent)
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &Pop3Session::onSilence);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Pop3Session::onDeadline);
}

Pop3Session::~Pop3Session()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void Pop3Session::startDownload(const Pop3Account& account,
                                std::function<bool(const QString&)> isKnown)
{
    m_isKnown = std::move(isKnown);
    start(account, Mode::Download);
}

void Pop3Session::startDeletion(const Pop3Account& account, const QStringList& uids)
{
    m_toDelete = QSet<QString>(uids.begin(), uids.end());
    start(account, Mode::Delete);
}

void Pop3Session::start(const Pop3Account& account, Mode mode)
{
    stop();
    m_account = account;
    m_mode = mode;
    m_replyArrived = false;
    m_tlsRefusal = {};
    m_in.clear();
    m_message.clear();
    m_listing.clear();
    m_queue.clear();
    m_next = 0;
    m_sent = 0;
    m_pipelining = false;
    m_capabilityLines = 0;
    m_busy.start();
    m_retrieved = 0;
    m_deleted = 0;

    m_socket = std::make_unique<QSslSocket>();
    if (!account.extraCaCertificates.isEmpty()) {
        QSslConfiguration config = m_socket->sslConfiguration();
        config.addCaCertificates(account.extraCaCertificates);
        m_socket->setSslConfiguration(config);
    }
    connect(m_socket.get(), &QIODevice::readyRead, this, &Pop3Session::onReadyRead);
    connect(m_socket.get(), &QSslSocket::encrypted, this, &Pop3Session::onEncrypted);
    connect(m_socket.get(), &QAbstractSocket::errorOccurred, this, &Pop3Session::onSocketError);
    connect(m_socket.get(), &QAbstractSocket::disconnected, this, &Pop3Session::onDisconnected);

    // Commands are small and each waits for its reply: no coalescing delay.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_state = State::Greeting;
    m_silence.start(m_silenceMs);
    startReplyClock();
    if (account.security == Security::Tls)
        m_socket->connectToHostEncrypted(account.host, account.port);
    else
        m_socket->connectToHost(account.host, account.port);
}

void Pop3Session::abort()
{
    stop();
}

void Pop3Session::stop()
{
    m_silence.stop();
    m_deadline.stop();
    m_state = State::Idle;
    if (m_socket) {
        // The socket may be the sender of the signal being handled.
        QSslSocket* socket = m_socket.release();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void Pop3Session::fail(Failure failure, const QString& detail)
{
    stop();
    Q_EMIT failed(failure, detail);
}

void Pop3Session::send(const QByteArray& command)
{
    m_socket->write(command + "\r\n");
    m_silence.start(m_silenceMs);
    startReplyClock();
}

void Pop3Session::startReplyClock()
{
    m_replyBytes = 0;
    m_replyClock.start();
    m_deadline.start(m_deadlineMs);
}

void Pop3Session::sendLogon()
{
    // A line break in a credential would smuggle a command of its own.
    if (hasLineBreak(m_account.userName) || hasLineBreak(m_account.password)) {
        fail(Failure::Refused, tr("The user name or password holds a line break"));
        return;
    }
    m_state = State::User;
    send("USER " + m_account.userName.toUtf8());
}

void Pop3Session::onReadyRead()
{
    QSslSocket* socket = m_socket.get();
    if (!socket || m_state == State::Idle)
        return;
    if (!m_replyArrived) {
        m_replyArrived = true;
        Q_EMIT replyReceived();
        if (m_socket.get() != socket || m_state == State::Idle)
            return;
    }
    if (m_state == State::Handshake) {
        // Nothing counts before the protection is in place.
        socket->readAll();
        return;
    }
    const QByteArray data = socket->readAll();
    m_replyBytes += data.size();
    m_in.append(data);
    m_silence.start(m_silenceMs);

    qsizetype pos = 0;
    while (m_socket.get() == socket && m_state != State::Idle && m_state != State::Handshake) {
        const qsizetype nl = m_in.indexOf('\n', pos);
        if (nl < 0) {
            if (m_in.size() - pos > kMaxLine)
                fail(Failure::Access, tr("A reply line is too long"));
            break;
        }
        const QByteArrayView line(m_in.constData() + pos, nl + 1 - pos);
        pos = nl + 1;
        const qsizetype terminator = line.size() >= 2 && line[line.size() - 2] == '\r' ? 2 : 1;
        handleLine(line, terminator);
    }
    if (m_socket.get() != socket || m_state == State::Idle || m_state == State::Handshake)
        return; // the buffer belongs to a dialogue that is over, or was dropped
    m_in.remove(0, pos);
    if (moreArriving() && m_busy.elapsed() < kMaxBusyMs)
        return; // the next read follows at once: nothing waits on the network
    m_busy.start();
    Q_EMIT waitingForServer();
}

bool Pop3Session::moreArriving() const
{
    if (m_socket->bytesAvailable() > 0)
        return true;
    int pending = 0;
    const qintptr fd = m_socket->socketDescriptor();
    return fd >= 0 && ::ioctl(int(fd), FIONREAD, &pending) == 0 && pending > 0;
}

void Pop3Session::handleLine(QByteArrayView line, qsizetype terminatorLength)
{
    if (m_state == State::ListData || m_state == State::RetrData || m_state == State::CapaData) {
        handleData(line, terminatorLength);
        return;
    }
    if (line.startsWith('+'))
        handleStatus(true, line.toByteArray());
    else if (line.startsWith('-'))
        handleStatus(false, line.toByteArray());
    else
        fail(Failure::Access,
             tr("Unexpected reply: %1").arg(QString::fromUtf8(withoutTerminator(line).left(200))));
}

void Pop3Session::handleStatus(bool positive, const QByteArray& line)
{
    if (!positive) {
        if (m_state == State::CapaStatus) {
            startUidl(); // a server without CAPA is asked one command at a time
            return;
        }
        if (m_state == State::StartTls)
            fail(Failure::Access, tr("The server offers no protected connection"));
        else
            fail(Failure::Refused, QString::fromUtf8(withoutTerminator(line).left(200)));
        return;
    }
    switch (m_state) {
    case State::Greeting:
        if (m_account.security == Security::StartTls) {
            m_state = State::StartTls;
            send("STLS");
        } else {
            sendLogon();
        }
        break;
    case State::StartTls:
        // Whatever came with the go-ahead came unprotected: it is dropped.
        m_state = State::Handshake;
        m_in.clear();
        m_socket->readAll();
        m_socket->startClientEncryption();
        break;
    case State::User:
        m_state = State::Pass;
        send("PASS " + m_account.password.toUtf8());
        break;
    case State::Pass:
        if (m_mode == Mode::Download) {
            m_state = State::CapaStatus;
            send("CAPA");
        } else {
            startUidl();
        }
        break;
    case State::CapaStatus:
        m_state = State::CapaData;
        break;
    case State::ListStatus:
        m_state = State::ListData;
        m_listing.clear();
        m_listingBytes = 0;
        m_listingLines = 0;
        break;
    case State::RetrStatus:
        m_state = State::RetrData;
        m_message.clear();
        break;
    case State::Dele:
        ++m_deleted;
        ++m_next;
        nextCommand();
        break;
    case State::Quit:
        stop();
        Q_EMIT finished();
        break;
    default:
        break;
    }
}

void Pop3Session::handleData(QByteArrayView line, qsizetype terminatorLength)
{
    const qsizetype length = line.size() - terminatorLength;
    if (length == 1 && line[0] == '.') {
        if (m_state == State::CapaData) {
            startUidl();
        } else if (m_state == State::ListData) {
            listingDone();
        } else {
            ++m_retrieved;
            const Entry entry = m_queue.at(m_next);
            // The next command goes out first, so that the server sends while
            // the receiver stores this message.
            ++m_next;
            nextCommand();
            const QByteArray message = std::exchange(m_message, QByteArray());
            Q_EMIT messageReceived(entry.uid, message);
        }
        return;
    }
    // A line the server began with a dot has had a second one put in front.
    const qsizetype skip = line.startsWith('.') ? 1 : 0;
    if (m_state == State::RetrData) {
        if (m_message.size() + line.size() > kMaxMessage) {
            fail(Failure::Access, tr("A message is too large"));
            return;
        }
        m_message.append(line.constData() + skip, line.size() - skip);
        return;
    }
    if (m_state == State::CapaData) {
        if (++m_capabilityLines > kMaxCapabilityLines) {
            fail(Failure::Access, tr("The capability list is too long"));
            return;
        }
        if (withoutTerminator(line).trimmed().toUpper() == "PIPELINING")
            m_pipelining = true;
        return;
    }
    // The listing is bounded like a message: in bytes, and in lines, each
    // of which costs more held than it took to send.
    m_listingBytes += line.size();
    if (++m_listingLines > kMaxListingEntries || m_listingBytes > kMaxListingBytes) {
        fail(Failure::Access, tr("The message listing is too long"));
        return;
    }
    // A listing line: the message number, one blank, the identifier. A line
    // of another form is passed over.
    const QByteArray text = withoutTerminator(line.sliced(skip));
    const qsizetype blank = text.indexOf(' ');
    if (blank <= 0)
        return;
    bool ok = false;
    const qint64 number = text.left(blank).toLongLong(&ok);
    const QString uid = QString::fromUtf8(text.mid(blank + 1)).trimmed();
    if (!ok || number < 1 || uid.isEmpty())
        return;
    m_listing.append({number, uid});
}

void Pop3Session::listingDone()
{
    QSet<QString> seen;
    for (const Entry& entry : std::as_const(m_listing)) {
        if (seen.contains(entry.uid))
            continue;
        seen.insert(entry.uid);
        const bool wanted = m_mode == Mode::Download ? !(m_isKnown && m_isKnown(entry.uid))
                                                     : m_toDelete.contains(entry.uid);
        if (wanted)
            m_queue.append(entry);
    }
    m_listing.clear();
    QSslSocket* socket = m_socket.get();
    Q_EMIT queueReady(int(m_queue.size()));
    if (m_socket.get() != socket || m_state != State::ListData)
        return;
    nextCommand();
}

void Pop3Session::startUidl()
{
    m_state = State::ListStatus;
    send("UIDL");
}

void Pop3Session::nextCommand()
{
    if (m_next < m_queue.size()) {
        const QByteArray number = QByteArray::number(m_queue.at(m_next).number);
        if (m_mode == Mode::Download) {
            m_state = State::RetrStatus;
            sendRetrievals();
        } else {
            m_state = State::Dele;
            send("DELE " + number);
        }
        return;
    }
    m_state = State::Quit;
    send("QUIT");
}

// Keeps the RETRs under way topped up, one at a time unless the server
// pipelines. The reply now awaited has its clock from here: the server
// answers a pipelined command only after the ones before it.
void Pop3Session::sendRetrievals()
{
    const qsizetype depth = m_pipelining ? kPipelineDepth : 1;
    QByteArray commands;
    while (m_sent < m_queue.size() && m_sent - m_next < depth)
        commands += "RETR " + QByteArray::number(m_queue.at(m_sent++).number) + "\r\n";
    if (!commands.isEmpty())
        m_socket->write(commands);
    m_silence.start(m_silenceMs);
    startReplyClock();
}

void Pop3Session::onEncrypted()
{
    if (m_state == State::Handshake) {
        m_silence.start(m_silenceMs);
        sendLogon();
    }
}

void Pop3Session::onSocketError()
{
    if (!m_socket || m_state == State::Idle)
        return;
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        onReadyRead(); // a last reply may have come with the close
        if (!m_socket || m_state == State::Idle)
            return;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    QString reason = m_socket->errorString();
    if (!m_replyArrived && isTlsError(error)) {
        // Say what was wrong with the server's certificate, not only that
        // the handshake failed.
        QStringList why;
        for (const QSslError& sslError : m_socket->sslHandshakeErrors())
            why.append(sslError.errorString());
        if (!why.isEmpty())
            reason = why.join(QStringLiteral("; "));
        m_tlsRefusal = {int(error), reason};
    }
    if (!m_replyArrived) {
        stop();
        Q_EMIT connectFailed(reason);
    } else {
        fail(Failure::Access, reason);
    }
}

void Pop3Session::onDisconnected()
{
    if (!m_socket || m_state == State::Idle)
        return;
    onReadyRead();
    if (!m_socket || m_state == State::Idle)
        return;
    if (!m_replyArrived) {
        stop();
        Q_EMIT connectFailed(tr("The server closed the connection"));
    } else {
        fail(Failure::Access, tr("The server closed the connection"));
    }
}

void Pop3Session::onSilence()
{
    if (m_state == State::Idle)
        return;
    if (!m_replyArrived) {
        stop();
        Q_EMIT connectFailed(tr("The server did not answer"));
    } else {
        fail(Failure::Access, tr("The server stopped answering"));
    }
}

void Pop3Session::onDeadline()
{
    if (m_state == State::Idle)
        return;
    const qint64 allowed = m_deadlineMs + m_replyBytes * 1000 / kDeadlineBytesPerSecond;
    const qint64 left = allowed - m_replyClock.elapsed();
    if (left > 0) {
        m_deadline.start(int(std::min<qint64>(left, 1 << 30)));
        return;
    }
    if (!m_replyArrived) {
        stop();
        Q_EMIT connectFailed(tr("The server did not answer"));
    } else {
        fail(Failure::Access, tr("The server's reply took too long"));
    }
}

} // namespace zarno::mail
