#pragma once

#include "mail/core/Pop3Session.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QSslSocket;

namespace zarno::mail {

struct SmtpAccount {
    QString host;
    quint16 port = 25;
    Security security = Security::None;
    bool authenticate = false;
    // The logon as the settings hold it: base64 already.
    QByteArray userNameBase64;
    QByteArray passwordBase64;
    QList<QSslCertificate> extraCaCertificates;
};

// One note to one recipient, with the attachment part files in row order.
struct OutgoingMail {
    QString senderName;
    QString senderAddress;
    QString recipient;
    QString subject;
    QString body;
    QStringList partFiles;
    QDateTime date;
};

// The boundary of a multipart note: 32 characters, random digits 0 to 8.
QByteArray RandomDivider();
// "Mon, 08 Dec 2026 14:05:09 +0100": English names, the real offset.
QByteArray dateText(const QDateTime& when);
// A header value on one line, as RFC 2047 encoded words where it is not
// plain ASCII; line breaks in the value become blanks.
QByteArray headerText(const QString& value);
// The body as a MIME part's headers and content: 7-bit ASCII as it stands,
// anything else as UTF-8 quoted-printable. Line ends become CR LF.
struct BodyPart {
    QByteArray headers; // each ending in CR LF; empty for plain ASCII
    QByteArray content;
};
BodyPart encodeBody(const QString& body, bool forceHeaders);

// The whole message in CR LF lines. The part files that could not be read
// are listed in *unreadable; the message goes without them.
QByteArray composeMessage(const OutgoingMail& mail, const QByteArray& boundary,
                          QStringList* unreadable = nullptr);
// SMTP's transparency: a line starting with "." gets a second one, and the
// final "." line ends the data.
QByteArray dotStuffed(const QByteArray& message);

// The SMTP dialogue that sends one message: greeting, EHLO (HELO when the
// server does not know it), STARTTLS when asked (never falling back to a
// plain connection), AUTH LOGIN, envelope, data and quit. Replies are read
// whole, multi-line ones judged by their last line; the first reply of a step
// that is not the expected one ends the dialogue.
class SmtpSession : public QObject {
    Q_OBJECT
public:
    explicit SmtpSession(QObject* parent = nullptr);
    ~SmtpSession() override;

    void start(const SmtpAccount& account, const QString& from, const QString& to,
               const QByteArray& message);
    void abort();
    bool isRunning() const { return m_step != Step::Idle; }
    // How long a step waits for a reply, and then for the reply to complete.
    void setTimeouts(int replyMs, int completeMs);

    static QString timedOutText();
    static QString wrongResponseText();

Q_SIGNALS:
    // "Connecting...", "Connected", "Sending quick mail note...", "Disconnecting..."
    void status(const QString& text);
    // ok false: error holds the status text of the failure.
    void finished(bool ok, const QString& error);

private:
    enum class Step {
        Idle, Greeting, Ehlo, Helo, StartTls, EhloTls, Auth, AuthUser, AuthPassword,
        MailFrom, RcptTo, Data, Dot, Quit
    };
    void send(Step step, const QByteArray& line);
    void expect(Step step);
    void onReadyRead();
    void onReply(int code);
    void onEncrypted();
    void onSocketError();
    void onTimeout();
    void fail(const QString& text);
    void succeed();
    void sendEnvelope();
    QByteArray helloName() const;

    std::unique_ptr<QSslSocket> m_socket;
    SmtpAccount m_account;
    QByteArray m_from;
    QByteArray m_to;
    QByteArray m_message;
    QByteArray m_buffer;
    Step m_step = Step::Idle;
    bool m_replyStarted = false;
    QTimer m_timer;
    int m_replyMs = 180000;
    int m_completeMs = 15000;
};

} // namespace zarno::mail
