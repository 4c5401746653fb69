#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

class QEventLoop;
class QLocalServer;
class QLocalSocket;
class QTimer;

namespace zarno {

// The link between the programs: a text box in one program (the server) that
// text boxes in other programs link to, either to receive every text written
// into it (automatic) or to poke texts into it (manual).
//
// Underneath, a local socket whose file only its owner can reach, and whose
// peers are checked once more by user id, because a text poked into the tray
// program decides whose data it loads.

// Where the link of the programs that share a data folder meets: a socket
// file named after the folder, in $XDG_RUNTIME_DIR when that is a private
// directory of ours, else in the data folder itself.
QString linkEndpoint(const QString& dataFolder);

// Only processes of the same user may talk over the link.
bool peerAllowed(uid_t peer, uid_t self);

// The effective user id of the process at the other end of a connected local
// socket, as the kernel recorded it when it connected.
std::optional<uid_t> peerUid(int socketDescriptor);

// The wire format: one message per line, its fields separated by tabs, with
// backslash escapes for the backslash, tab, carriage return and newline
// inside a field, so that a text of several lines stays one message.
namespace ddewire {

inline constexpr char Hello[] = "HELLO"; // mode ("automatic" | "manual"), topic, item
inline constexpr char Poke[] = "POKE";   // text
inline constexpr char Text[] = "TEXT";   // text
inline constexpr char Ack[] = "ACK";
inline constexpr char Nak[] = "NAK"; // reason ("topic" | "busy" | "protocol")

// One message, newline included.
QByteArray encode(const QStringList& fields);
// The fields of one line (newline excluded); nothing for a broken escape.
std::optional<QStringList> decode(QByteArrayView line);

// Gathers bytes as they come, however the writes were cut or joined, and
// hands out whole lines. A line that grows past the limit marks the
// stream as broken: nothing we send comes near it.
class LineReader {
public:
    static constexpr qsizetype MaxLine = 1 << 20;

    void append(QByteArrayView bytes);
    std::optional<QByteArray> nextLine();
    bool overflowed() const { return m_overflowed; }

private:
    QByteArray m_buffer;
    qsizetype m_scanned = 0;
    bool m_overflowed = false;
};

} // namespace ddewire

// The server's text box. Its text goes to every client linked in automatic
// mode when it is written, and a newly linked one receives it at once.
class DdeServer : public QObject {
    Q_OBJECT

public:
    // Texts of application|topic and item compare without regard to case,
    // as link names always have.
    DdeServer(QString topic, QString item, QObject* parent = nullptr);
    ~DdeServer() override;

    // Removes a socket file left behind by a server that ended without
    // cleaning up, but never one that still answers.
    bool listen(const QString& endpoint);
    void close();
    bool isListening() const;
    QString errorString() const { return m_errorString; }

    QString text() const { return m_text; }
    // Like writing into a text box: raises textChanged at once, here too.
    void setText(const QString& text);

    // Set by the owner around its own writes, so that its change handler,
    // which runs for those writes as for pokes, can tell them apart. A poke
    // that arrives meanwhile is refused (the client's poke fails), instead of
    // changing the text under a write in progress.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

    int clientCount() const { return int(m_connections.size()); }

    // Connections kept at most; a newcomer over the limit takes the place
    // of the oldest one that has not linked yet, or is closed.
    static constexpr int MaxConnections = 32;
    // A connection must link within this time.
    static constexpr int HandshakeMs = 5000;
    // Bytes a linked client may leave unread before it is dropped.
    static constexpr qint64 MaxUnread = 4 << 20;
    // How often the server checks that it still listens.
    static constexpr int WatchMs = 1000;

Q_SIGNALS:
    // A poke changes the box's text as well; both signals follow once the
    // poke is acknowledged, from the event loop, so that slow handlers
    // neither hold up the poking program nor the reading of further pokes.
    void poked(const QString& text);
    void textChanged(const QString& text);
    void clientLinked();

private:
    enum class Mode { Handshake, Automatic, Manual };
    struct Connection {
        ddewire::LineReader reader;
        Mode mode = Mode::Handshake;
        quint64 serial = 0; // order of arrival
    };

    bool openServer();
    void keepListening();
    bool makeRoom();
    void drop(QLocalSocket* socket);
    void accept();
    void readFrom(QLocalSocket* socket);
    bool handle(QLocalSocket* socket, const QStringList& message);
    void refuse(QLocalSocket* socket, const char* reason, bool hangUp);
    void broadcast(const QString& text, const QLocalSocket* except);

    QString m_topic;
    QString m_item;
    QString m_text;
    QString m_errorString;
    bool m_busy = false;
    QLocalServer* m_server = nullptr;
    QString m_endpoint;
    QTimer* m_watch = nullptr;
    quint64 m_serial = 0;
    QHash<QLocalSocket*, Connection> m_connections;
};

// The client's text box, linked to a server's box by topic and item.
class DdeClient : public QObject {
    Q_OBJECT

public:
    enum LinkMode { None = 0, Automatic = 1, Manual = 2 };

    // The numbers and texts that a failed link operation leaves, for
    // callers that report errors by number and description.
    enum Error {
        NoError = 0,
        NoServer = 282,
        ChannelLocked = 284,
        Refused = 285,
        Timeout = 286,
        Busy = 288,
        ServerQuit = 291,
        NoChannel = 293,
    };
    static QString errorText(int number);

    explicit DdeClient(QString endpoint, QObject* parent = nullptr);
    ~DdeClient() override;

    QString linkTopic() const { return m_topic; }
    void setLinkTopic(const QString& topic) { m_topic = topic; }
    QString linkItem() const { return m_item; }
    void setLinkItem(const QString& item) { m_item = item; }

    LinkMode linkMode() const { return m_mode; }
    // Automatic or manual links to the server, None ends the link. False,
    // with the mode back at None, when no server with that topic and item
    // answers within the reply timeout.
    bool setLinkMode(LinkMode mode);
    bool isLinked() const { return m_linked; }

    QString text() const { return m_text; }
    // Like writing into a text box: raises textChanged at once.
    void setText(const QString& text);
    // Writes the text into the box, then sends it to the server's box and
    // waits for the server to take it. False when there is no link, the
    // server refused it or did not answer in time.
    bool linkPoke(const QString& text);

    int errorNumber() const { return m_error; }
    QString errorDescription() const { return errorText(m_error); }

    int replyTimeout() const { return m_timeoutMs; }
    void setReplyTimeout(int ms) { m_timeoutMs = ms; }

Q_SIGNALS:
    // For the client's own writes and, in automatic mode, for every text the
    // server writes (its current text first), in the order they were written.
    void textChanged(const QString& text);

private:
    enum class Reply { None, Pending, Ack, Nak };

    bool connectToServer();
    void closeLink();
    bool fail(Error error);
    bool waitFor(bool (DdeClient::*done)() const);
    bool connectDone() const;
    bool replyDone() const;
    void wake();
    void readFromServer();
    void lost();
    void scheduleDelivery();
    void deliverTexts();
    Error nakError() const;

    QString m_endpoint;
    QString m_topic;
    QString m_item;
    QString m_text;
    LinkMode m_mode = None;
    bool m_linked = false;
    bool m_delivering = false;
    int m_error = NoError;
    int m_timeoutMs = 2000;
    QLocalSocket* m_socket = nullptr;
    ddewire::LineReader m_reader;
    QStringList m_arrived;
    Reply m_reply = Reply::None;
    QString m_nakReason;
    QEventLoop* m_wait = nullptr;
};

} // namespace zarno
