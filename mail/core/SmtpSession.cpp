#include "mail/core/SmtpSession.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>

#include <cctype>

namespace zarno::mail {

namespace {

constexpr qsizetype kMaxReply = 64 * 1024;
constexpr qsizetype kMaxLine = 998;

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

QByteArray crlfLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8().replace('\n', "\r\n");
}

QByteArray quotedPrintable(const QByteArray& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 3 / 2);
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines[l];
        if (line.endsWith('\r'))
            line.chop(1);
        int width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line[i]);
            const bool last = i == line.size() - 1;
            QByteArray piece;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray(1, '=') + hex[c >> 4] + hex[c & 15];
            if (width + piece.size() > 75) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += int(piece.size());
        }
        if (l + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray readPartFile(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    QByteArray bytes = *ok ? file.readAll() : QByteArray();
    *ok = *ok && file.error() == QFile::NoError;
    bytes.replace("\r\n", "\n").replace('\n', "\r\n");
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        bytes += "\r\n";
    return bytes;
}

} // namespace

QByteArray RandomDivider()
{
    QByteArray divider = "=======ZARNO=======_";
    for (int i = 0; i < 9; ++i)
        divider += char('0' + QRandomGenerator::global()->bounded(9));
    return divider + "==_";
}

QByteArray dateText(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const int offset = when.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(when.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray headerText(const QString& value)
{
    QString one = value;
    for (QChar& c : one)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    const QByteArray utf8 = one.toUtf8();
    if (isAscii(utf8) && !utf8.contains("=?"))
        return utf8;
    // Encoded words of at most 45 octets, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < one.size(); ++i) {
        qsizetype n = one[i].isHighSurrogate() && i + 1 < one.size() ? 2 : 1;
        const QByteArray c = one.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + c.size() > 45)
            flush();
        chunk += c;
    }
    flush();
    return out;
}

BodyPart encodeBody(const QString& body, bool forceHeaders)
{
    const QByteArray lines = crlfLines(body);
    bool plain = isAscii(lines);
    for (const QByteArray& line : lines.split('\n'))
        plain = plain && line.size() <= kMaxLine;
    BodyPart part;
    if (plain) {
        if (forceHeaders)
            part.headers = "Content-Type: text/plain; charset=us-ascii\r\n";
        part.content = lines;
    } else {
        part.headers = "Content-Type: text/plain; charset=utf-8\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n";
        part.content = quotedPrintable(lines);
    }
    return part;
}

QByteArray composeMessage(const OutgoingMail& mail, const QByteArray& boundary,
                          QStringList* unreadable)
{
    QByteArray out;
    out += "From: " + headerText(mail.senderName) + " <" + headerText(mail.senderAddress) +
           ">\r\n";
    out += "To: " + headerText(mail.recipient) + "\r\n";
    out += "Date: " + dateText(mail.date) + "\r\n";
    out += "Subject: " + headerText(mail.subject) + "\r\n";
    out += "X-Mailer: Quorvane\r\n";
    if (mail.partFiles.isEmpty()) {
        const BodyPart body = encodeBody(mail.body, false);
        if (!body.headers.isEmpty())
            out += "MIME-Version: 1.0\r\n" + body.headers;
        out += "\r\n" + body.content + "\r\n";
        return out;
    }
    const BodyPart body = encodeBody(mail.body, true);
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + body.headers + "\r\n" + body.content + "\r\n\r\n";
    out += "--" + boundary + "\r\n";
    for (qsizetype r = 0; r < mail.partFiles.size(); ++r) {
        bool ok = false;
        out += readPartFile(mail.partFiles[r], &ok);
        if (!ok && unreadable)
            unreadable->append(mail.partFiles[r]);
        if (r + 1 < mail.partFiles.size())
            out += "--" + boundary + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

QByteArray dotStuffed(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 64 + 8);
    qsizetype at = 0;
    while (at < message.size()) {
        qsizetype end = message.indexOf('\n', at);
        end = end < 0 ? message.size() : end + 1;
        if (message[at] == '.')
            out += '.';
        out.append(message.constData() + at, end - at);
        at = end;
    }
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out += "\r\n";
    return out + ".\r\n";
}

SmtpSession::SmtpSession(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SmtpSession::onTimeout);
}

SmtpSession::~SmtpSession() = default;

QString SmtpSession::timedOutText()
{
    return QStringLiteral("SMTP error, timed out while waiting for response!");
}

QString SmtpSession::wrongResponseText()
{
    return QStringLiteral("SMTP error, wrong response from mail server!");
}

void SmtpSession::setTimeouts(int replyMs, int completeMs)
{
    m_replyMs = replyMs;
    m_completeMs = completeMs;
}

void SmtpSession::start(const SmtpAccount& account, const QString& from, const QString& to,
                        const QByteArray& message)
{
    abort();
    m_account = account;
    m_from = headerText(from.trimmed());
    m_to = headerText(to.trimmed());
    m_message = dotStuffed(message);
    m_socket = std::make_unique<QSslSocket>();
    if (!account.extraCaCertificates.isEmpty()) {
        QSslConfiguration config = m_socket->sslConfiguration();
        config.addCaCertificates(account.extraCaCertificates);
        m_socket->setSslConfiguration(config);
    }
    connect(m_socket.get(), &QSslSocket::readyRead, this, &SmtpSession::onReadyRead);
    connect(m_socket.get(), &QSslSocket::encrypted, this, &SmtpSession::onEncrypted);
    connect(m_socket.get(), &QAbstractSocket::errorOccurred, this, &SmtpSession::onSocketError);
    expect(Step::Greeting);
    if (account.security == Security::Tls)
        m_socket->connectToHostEncrypted(account.host, account.port);
    else
        m_socket->connectToHost(account.host, account.port);
}

void SmtpSession::abort()
{
    m_timer.stop();
    m_step = Step::Idle;
    if (m_socket) {
        m_socket->disconnect(this);
        QSslSocket* socket = m_socket.release();
        socket->abort();
        socket->deleteLater();
    }
    m_buffer.clear();
}

void SmtpSession::expect(Step step)
{
    m_step = step;
    m_replyStarted = false;
    m_buffer.clear();
    m_timer.start(m_replyMs);
}

void SmtpSession::send(Step step, const QByteArray& line)
{
    expect(step);
    m_socket->write(line + "\r\n");
}

QByteArray SmtpSession::helloName() const
{
    const QHostAddress local = m_socket->localAddress();
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return "[IPv6:" + local.toString().toLatin1() + "]";
    if (local.isNull())
        return "localhost";
    return "[" + local.toString().toLatin1() + "]";
}

void SmtpSession::onReadyRead()
{
    if (m_step == Step::Idle || !m_socket)
        return;
    m_buffer += m_socket->readAll();
    if (!m_replyStarted && !m_buffer.isEmpty()) {
        m_replyStarted = true;
        m_timer.start(m_completeMs);
    }
    // A reply is whole when a line carries its code and a blank (or nothing)
    // after it; the lines before the last are continuations.
    qsizetype at = 0;
    while (m_step != Step::Idle) {
        const qsizetype end = m_buffer.indexOf('\n', at);
        if (end < 0)
            break;
        QByteArray line = m_buffer.mid(at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        const bool coded = line.size() >= 3 && std::isdigit(uchar(line[0])) &&
                           std::isdigit(uchar(line[1])) && std::isdigit(uchar(line[2]));
        if (!coded || (line.size() > 3 && line[3] != ' ' && line[3] != '-')) {
            fail(wrongResponseText());
            return;
        }
        if (line.size() == 3 || line[3] == ' ') {
            m_buffer.remove(0, at);
            at = 0;
            onReply(line.left(3).toInt());
        }
    }
    if (m_step != Step::Idle && m_buffer.size() > kMaxReply)
        fail(wrongResponseText());
}

void SmtpSession::onReply(int code)
{
    const Step step = m_step;
    auto expectCode = [&](int wanted) {
        if (code == wanted)
            return true;
        fail(wrongResponseText());
        return false;
    };
    switch (step) {
    case Step::Idle:
        return;
    case Step::Greeting:
        if (!expectCode(220))
            return;
        Q_EMIT status(QStringLiteral("Connecting..."));
        send(Step::Ehlo, "EHLO " + helloName());
        return;
    case Step::Ehlo:
        if (code != 250) {
            send(Step::Helo, "HELO " + helloName());
            return;
        }
        if (m_account.security == Security::StartTls) {
            send(Step::StartTls, "STARTTLS");
            return;
        }
        sendEnvelope();
        return;
    case Step::Helo:
        if (!expectCode(250))
            return;
        if (m_account.security == Security::StartTls) {
            // Without EHLO the server offers no STARTTLS: the note never
            // goes out in the clear instead.
            fail(wrongResponseText());
            return;
        }
        sendEnvelope();
        return;
    case Step::StartTls:
        if (!expectCode(220))
            return;
        m_step = Step::EhloTls;
        m_timer.start(m_replyMs);
        m_socket->startClientEncryption();
        return;
    case Step::EhloTls:
        if (!expectCode(250))
            return;
        sendEnvelope();
        return;
    case Step::Auth:
        if (expectCode(334))
            send(Step::AuthUser, m_account.userNameBase64);
        return;
    case Step::AuthUser:
        if (expectCode(334))
            send(Step::AuthPassword, m_account.passwordBase64);
        return;
    case Step::AuthPassword:
        if (!expectCode(235))
            return;
        m_account.authenticate = false;
        sendEnvelope();
        return;
    case Step::MailFrom:
        if (expectCode(250))
            send(Step::RcptTo, "RCPT TO:<" + m_to + ">");
        return;
    case Step::RcptTo:
        if (code != 251 && !expectCode(250))
            return;
        send(Step::Data, "DATA");
        return;
    case Step::Data:
        if (!expectCode(354))
            return;
        expect(Step::Dot);
        m_socket->write(m_message);
        return;
    case Step::Dot:
        if (expectCode(250)) {
            send(Step::Quit, "QUIT");
            Q_EMIT status(QStringLiteral("Disconnecting..."));
        }
        return;
    case Step::Quit:
        if (expectCode(221))
            succeed();
        return;
    }
}

void SmtpSession::sendEnvelope()
{
    if (m_account.authenticate) {
        send(Step::Auth, "AUTH LOGIN");
        return;
    }
    Q_EMIT status(QStringLiteral("Connected"));
    send(Step::MailFrom, "MAIL FROM:<" + m_from + ">");
    Q_EMIT status(QStringLiteral("Sending quick mail note..."));
}

void SmtpSession::onEncrypted()
{
    if (m_step != Step::EhloTls)
        return;
    send(Step::EhloTls, "EHLO " + helloName());
}

void SmtpSession::onSocketError()
{
    if (m_step == Step::Idle || !m_socket)
        return;
    const QString reason = m_socket->errorString();
    fail((m_replyStarted ? wrongResponseText() : timedOutText()) + QLatin1Char(' ') + reason);
}

void SmtpSession::onTimeout()
{
    if (m_step == Step::Idle)
        return;
    fail(m_replyStarted ? wrongResponseText() : timedOutText());
}

void SmtpSession::fail(const QString& text)
{
    abort();
    Q_EMIT finished(false, text);
}

void SmtpSession::succeed()
{
    m_timer.stop();
    m_step = Step::Idle;
    if (m_socket) {
        m_socket->disconnect(this);
        QSslSocket* socket = m_socket.release();
        socket->disconnectFromHost();
        socket->deleteLater();
    }
    Q_EMIT finished(true, QString());
}

} // namespace zarno::mail
