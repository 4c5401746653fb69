#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QSslSocket;

namespace zarno::mail {

// How a mail server's connection is protected, as the settings store it.
enum class Security { None = 0, StartTls = 1, Tls = 2 };

struct Pop3Account {
    QString host;
    quint16 port = 110;
    Security security = Security::None;
    QString userName;
    QString password;
    // Certificates trusted besides the system's (a private server's own).
    QList<QSslCertificate> extraCaCertificates;
};

// One POP3 dialogue: log on, read the unique-identifier listing, then either
// fetch every message whose identifier is new or delete chosen messages, and
// quit. It shows nothing: the program that runs it reports its signals its
// own way. Replies are read line by line into bounded buffers; only status
// lines are judged, and message bodies come out exactly as the server holds
// them (its dot-stuffing undone).
class Pop3Session : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        Refused, // a negative status line: the logon or a command was refused
        Access,  // a bad reply, a close, a socket error, a limit, or silence
    };

    explicit Pop3Session(QObject* parent = nullptr);
    ~Pop3Session() override;

    // Fetches, in the order of the listing, each message whose identifier
    // isKnown says is new. Starting ends a dialogue that is still running.
    void startDownload(const Pop3Account& account, std::function<bool(const QString& uid)> isKnown);
    // Deletes the listed messages whose identifiers are among uids (compared
    // exactly); the deletions take effect when the server confirms the quit.
    void startDeletion(const Pop3Account& account, const QStringList& uids);
    // Drops the connection without a word to the server.
    void abort();

    bool isRunning() const { return m_state != State::Idle; }
    bool replyArrived() const { return m_replyArrived; }
    int queuedCount() const { return int(m_queue.size()); }
    int retrievedCount() const { return m_retrieved; }
    int deletedCount() const { return m_deleted; }

    // A reply that keeps the session waiting longer than this fails it.
    void setSilenceTimeoutMs(int ms) { m_silenceMs = ms; }

    // Limits of what one line and one message may hold.
    static constexpr qsizetype kMaxLine = 1 << 20;
    static constexpr qsizetype kMaxMessage = qsizetype(64) << 20;

Q_SIGNALS:
    // The server's first bytes have arrived.
    void replyReceived();
    // No reply came at all: the host could not be reached or stayed silent.
    void connectFailed(const QString& reason);
    // The listing has been read; count messages are going to be fetched or
    // deleted.
    void queueReady(int count);
    void messageReceived(const QString& uid, const QByteArray& message);
    // The server acknowledged the quit.
    void finished();
    void failed(zarno::mail::Pop3Session::Failure failure, const QString& detail);

private:
    enum class State {
        Idle,
        Greeting,
        StartTls,
        Handshake,
        User,
        Pass,
        ListStatus,
        ListData,
        RetrStatus,
        RetrData,
        Dele,
        Quit
    };
    enum class Mode { Download, Delete };
    struct Entry {
        qint64 number;
        QString uid;
    };

    void start(const Pop3Account& account, Mode mode);
    void onReadyRead();
    void onEncrypted();
    void onSocketError();
    void onDisconnected();
    void onSilence();
    void handleLine(QByteArrayView line, qsizetype terminatorLength);
    void handleStatus(bool positive, const QByteArray& line);
    void handleData(QByteArrayView line, qsizetype terminatorLength);
    void listingDone();
    void nextCommand();
    void send(const QByteArray& command);
    void sendLogon();
    void fail(Failure failure, const QString& detail);
    void stop();

    std::unique_ptr<QSslSocket> m_socket;
    QTimer m_silence;
    int m_silenceMs = 15000;
    Pop3Account m_account;
    Mode m_mode = Mode::Download;
    State m_state = State::Idle;
    bool m_replyArrived = false;
    QByteArray m_in;
    QByteArray m_message;
    std::function<bool(const QString&)> m_isKnown;
    QSet<QString> m_toDelete;
    QList<Entry> m_listing;
    QList<Entry> m_queue;
    qsizetype m_next = 0;
    int m_retrieved = 0;
    int m_deleted = 0;
};

} // namespace zarno::mail
