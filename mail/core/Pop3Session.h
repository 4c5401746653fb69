#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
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
// them (its dot-stuffing undone). Each reply must come whole within a
// deadline, however steadily its bytes trickle in. A download asks for the
// server's capabilities and, where it announces PIPELINING, keeps several
// RETRs under way, so that the server streams while the receiver stores.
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

    // Why the last connect failed when the protected connection was refused
    // before the server said a word: the socket's error number and the
    // refusal's description. Empty for any other failure.
    struct TlsRefusal {
        int number = 0;
        QString description;
        bool isEmpty() const { return number == 0; }
    };

    bool isRunning() const { return m_state != State::Idle; }
    const TlsRefusal& tlsRefusal() const { return m_tlsRefusal; }
    bool replyArrived() const { return m_replyArrived; }
    int queuedCount() const { return int(m_queue.size()); }
    int retrievedCount() const { return m_retrieved; }
    int deletedCount() const { return m_deleted; }

    // A reply that keeps the session waiting longer than this fails it.
    void setSilenceTimeoutMs(int ms) { m_silenceMs = ms; }
    // The time a reply has to come whole, counted from its command; every
    // kDeadlineBytesPerSecond bytes it brings earn it one second more, so
    // a large message on a slow line still arrives.
    void setReplyDeadlineMs(int ms) { m_deadlineMs = ms; }

    // Limits of what one line, one message and the listing may hold.
    static constexpr qsizetype kMaxLine = 1 << 20;
    static constexpr qsizetype kMaxMessage = qsizetype(64) << 20;
    static constexpr qsizetype kMaxListingBytes = qsizetype(32) << 20;
    static constexpr qsizetype kMaxListingEntries = 500000;
    static constexpr qint64 kDeadlineBytesPerSecond = 8 * 1024;
    static constexpr qsizetype kMaxCapabilityLines = 1000;
    // RETRs under way at once on a server that pipelines.
    static constexpr qsizetype kPipelineDepth = 16;
    // The longest the session goes on reading bytes that are already there
    // before it reports that it waits for the server again.
    static constexpr int kMaxBusyMs = 200;

Q_SIGNALS:
    // The server's first bytes have arrived.
    void replyReceived();
    // No reply came at all: the host could not be reached or stayed silent.
    void connectFailed(const QString& reason);
    // The listing has been read; count messages are going to be fetched or
    // deleted.
    void queueReady(int count);
    void messageReceived(const QString& uid, const QByteArray& message);
    // Everything that has arrived is handled and the session waits for the
    // server again: nothing that waits on the network may hold a lock now.
    // While more bytes are already there it reads on instead, reporting at
    // least every kMaxBusyMs.
    void waitingForServer();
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
        CapaStatus,
        CapaData,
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
    void onDeadline();
    void startReplyClock();
    void handleLine(QByteArrayView line, qsizetype terminatorLength);
    void handleStatus(bool positive, const QByteArray& line);
    void handleData(QByteArrayView line, qsizetype terminatorLength);
    void listingDone();
    void nextCommand();
    void sendRetrievals();
    bool moreArriving() const;
    void startUidl();
    void send(const QByteArray& command);
    void sendLogon();
    void fail(Failure failure, const QString& detail);
    void stop();

    std::unique_ptr<QSslSocket> m_socket;
    QTimer m_silence;
    int m_silenceMs = 15000;
    QTimer m_deadline;
    int m_deadlineMs = 60000;
    QElapsedTimer m_replyClock;
    qint64 m_replyBytes = 0;
    TlsRefusal m_tlsRefusal;
    Pop3Account m_account;
    Mode m_mode = Mode::Download;
    State m_state = State::Idle;
    bool m_replyArrived = false;
    QByteArray m_in;
    QByteArray m_message;
    std::function<bool(const QString&)> m_isKnown;
    QSet<QString> m_toDelete;
    QList<Entry> m_listing;
    qsizetype m_listingBytes = 0;
    qsizetype m_listingLines = 0;
    QList<Entry> m_queue;
    qsizetype m_next = 0;
    qsizetype m_sent = 0; // RETRs sent so far; m_next's reply is being read
    bool m_pipelining = false;
    qsizetype m_capabilityLines = 0;
    QElapsedTimer m_busy; // since waitingForServer was last reported
    int m_retrieved = 0;
    int m_deleted = 0;
};

} // namespace zarno::mail
