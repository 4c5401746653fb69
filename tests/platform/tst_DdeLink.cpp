#include "platform/DdeLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zarno;

namespace {

const QString Topic = QStringLiteral("Popup|Popup");
const QString Item = QStringLiteral("DDELink");
constexpr uid_t Nobody = 65534;

// ------------------------------------------------ helper modes (a second user)

// Exit codes of the helper that connects as another user.
enum ForeignPeerResult { Dropped = 0, Answered = 1, NoAnswer = 2, ConnectDenied = 3, Failed = 4 };

bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}

sockaddr_un addressOf(const char* path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

// Connects to the link as user nobody, sends a handshake and a poke, and
// tells by its exit code what came back.
int foreignPeer(const char* endpoint)
{
    if (!becomeNobody())
        return Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(endpoint);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == EACCES ? ConnectDenied : Failed;
    const char message[] = "HELLO\tmanual\tPopup|Popup\tDDELink\nPOKE\tintruder\n";
    if (::write(fd, message, sizeof message - 1) < 0 && errno != EPIPE && errno != ECONNRESET)
        return Failed;
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, 5000) <= 0)
        return NoAnswer;
    char reply[64];
    const ssize_t n = ::read(fd, reply, sizeof reply);
    return n > 0 ? Answered : Dropped;
}

// Serves as user nobody: says "ready" once listening, then acknowledges
// whatever its first client sends.
int foreignServer(const char* endpoint)
{
    if (!becomeNobody())
        return Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(endpoint);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(endpoint, 0666) != 0 || ::listen(fd, 4) != 0)
        return Failed;
    std::puts("ready");
    std::fflush(stdout);
    pollfd incoming{fd, POLLIN, 0};
    if (::poll(&incoming, 1, 10000) <= 0)
        return NoAnswer;
    const int client = ::accept(fd, nullptr, nullptr);
    pollfd readable{client, POLLIN, 0};
    char buffer[256];
    while (::poll(&readable, 1, 3000) > 0 && ::read(client, buffer, sizeof buffer) > 0) {
        if (::write(client, "ACK\n", 4) < 0)
            break;
    }
    ::unlink(endpoint);
    return Dropped;
}

// ------------------------------------------------ fixtures

// A server that answers by script, for checking a client byte by byte.
class ScriptedServer : public QObject {
public:
    std::function<void(QLocalSocket*, const QByteArray& line)> onLine;
    QByteArray received;

    explicit ScriptedServer(const QString& endpoint)
    {
        m_server.listen(endpoint);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            QLocalSocket* socket = m_server.nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                const QByteArray bytes = socket->readAll();
                received += bytes;
                m_pending += bytes;
                qsizetype end;
                while ((end = m_pending.indexOf('\n')) >= 0) {
                    const QByteArray line = m_pending.left(end + 1);
                    m_pending.remove(0, end + 1);
                    if (onLine)
                        onLine(socket, line);
                }
            });
        });
    }

private:
    QLocalServer m_server;
    QByteArray m_pending;
};

// Writes the pieces one after another with a pause between them, so that
// the reader gets them in separate reads.
void writeInPieces(QLocalSocket* socket, const QList<QByteArray>& pieces)
{
    int delay = 0;
    for (const QByteArray& piece : pieces) {
        QTimer::singleShot(delay, socket, [socket, piece] {
            socket->write(piece);
            socket->flush();
        });
        delay += 30;
    }
}

// A plain connection to the server for writing raw bytes.
class RawPeer {
public:
    explicit RawPeer(const QString& endpoint) { m_socket.connectToServer(endpoint); }

    bool connected() { return m_socket.waitForConnected(1000); }
    void write(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The next count lines the server sent, or what came of them in time.
    QList<QByteArray> lines(int count)
    {
        (void)QTest::qWaitFor([&] {
            m_buffer += m_socket.readAll();
            return m_buffer.count('\n') >= count;
        });
        QList<QByteArray> result = m_buffer.split('\n');
        result.removeLast();
        m_buffer.clear();
        return result;
    }
    bool closedByServer()
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QLocalSocket::UnconnectedState; });
    }
    QLocalSocket& socket() { return m_socket; }

private:
    QLocalSocket m_socket;
    QByteArray m_buffer;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

// A socket file with no server behind it, as a crashed server leaves it.
void leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(QFile::encodeName(path).constData());
    QVERIFY(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    ::close(fd);
}

class EnvironmentRestorer {
public:
    explicit EnvironmentRestorer(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~EnvironmentRestorer()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

} // namespace

class TestDdeLink : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_endpoint;

    std::unique_ptr<DdeClient> client(DdeClient::LinkMode mode, const QString& topic = Topic,
                                      const QString& item = Item)
    {
        auto result = std::make_unique<DdeClient>(m_endpoint);
        result->setLinkTopic(topic);
        result->setLinkItem(item);
        result->setLinkMode(mode);
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_endpoint = m_dir->filePath(QStringLiteral("link.sock"));
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void wireRoundTrip_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << QStringList{"TEXT", "I am here"};
        QTest::newRow("empty text") << QStringList{"TEXT", ""};
        QTest::newRow("lines and tabs") << QStringList{"POKE", "one\ntwo\r\nthree\tfour\n"};
        QTest::newRow("backslashes") << QStringList{"POKE", "C:\\ZARNO\\n is not a newline\\"};
        QTest::newRow("non-ASCII") << QStringList{"TEXT", QString::fromUtf8("Grüße, 日本")};
        QTest::newRow("handshake") << QStringList{"HELLO", "manual", "Popup|Popup", "DDELink"};
    }
    void wireRoundTrip()
    {
        QFETCH(QStringList, fields);
        const QByteArray line = ddewire::encode(fields);
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\t'), fields.size() - 1);
        const std::optional<QStringList> decoded = ddewire::decode(line.chopped(1));
        QVERIFY(decoded);
        QCOMPARE(*decoded, fields);
    }

    void wireRejectsBrokenEscapes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("trailing backslash") << QByteArray("TEXT\tabc\\");
        QTest::newRow("unknown escape") << QByteArray("TEXT\ta\\xb");
    }
    void wireRejectsBrokenEscapes()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!ddewire::decode(line));
    }

    void lineReaderAnyCut()
    {
        const QByteArray stream = ddewire::encode({"POKE", "a\nb"}) + ddewire::encode({"ACK"}) +
                                  ddewire::encode({"TEXT", QString::fromUtf8("ü")});
        const QList<QByteArray> expected = {"POKE\ta\\nb", "ACK", "TEXT\t\xc3\xbc"};
        // Every cut in two, and byte by byte.
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            ddewire::LineReader reader;
            QList<QByteArray> lines;
            for (QByteArrayView piece :
                 {QByteArrayView(stream).first(cut), QByteArrayView(stream).sliced(cut)}) {
                reader.append(piece);
                while (auto line = reader.nextLine())
                    lines.append(*line);
            }
            QCOMPARE(lines, expected);
        }
        ddewire::LineReader reader;
        QList<QByteArray> lines;
        for (char c : stream) {
            reader.append(QByteArrayView(&c, 1));
            while (auto line = reader.nextLine())
                lines.append(*line);
        }
        QCOMPARE(lines, expected);
    }

    void lineReaderOverflow()
    {
        ddewire::LineReader reader;
        const QByteArray chunk(64 * 1024, 'x');
        for (int i = 0; i <= ddewire::LineReader::MaxLine / chunk.size(); ++i) {
            reader.append(chunk);
            QVERIFY(!reader.nextLine());
        }
        QVERIFY(reader.overflowed());
        reader.append("\n");
        QVERIFY(!reader.nextLine());
    }

    void endpointPlace_data()
    {
        QTest::addColumn<QString>("runtime"); // "" unset, "private", "open", "missing"
        QTest::addColumn<QString>("temp");    // our folder there: "" fine, "open", "link"
        QTest::addColumn<int>("dataNameLength");
        QTest::addColumn<QString>("place"); // "runtime", "temp" or "data"
        QTest::newRow("no runtime dir") << ""
                                        << "" << 4 << "temp";
        QTest::newRow("no runtime dir, long data folder path") << ""
                                                               << "" << 120 << "temp";
        QTest::newRow("private runtime dir") << "private"
                                             << "" << 4 << "runtime";
        QTest::newRow("runtime dir open to others") << "open"
                                                    << "" << 4 << "temp";
        QTest::newRow("runtime dir missing") << "missing"
                                             << "" << 4 << "temp";
        QTest::newRow("temp folder open to others") << ""
                                                    << "open" << 4 << "data";
        QTest::newRow("temp folder a link to another") << ""
                                                       << "link" << 4 << "data";
    }
    void endpointPlace()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, temp);
        QFETCH(int, dataNameLength);
        QFETCH(QString, place);
        EnvironmentRestorer restore("XDG_RUNTIME_DIR");
        EnvironmentRestorer restoreTemp("TMPDIR");
        QTemporaryDir runtimeDir;
        QTemporaryDir tempDir;
        qputenv("TMPDIR", QFile::encodeName(tempDir.path()));
        const QString ours = tempDir.filePath(QStringLiteral("zarno-%1").arg(::geteuid()));
        if (temp == "open") {
            QVERIFY(QDir().mkdir(ours));
            ::chmod(QFile::encodeName(ours).constData(), 0755);
        } else if (temp == "link") {
            QVERIFY(QDir().mkdir(tempDir.filePath("elsewhere")));
            ::chmod(QFile::encodeName(tempDir.filePath("elsewhere")).constData(), 0700);
            QVERIFY(QFile::link(tempDir.filePath("elsewhere"), ours));
        }
        const QString dataFolder = m_dir->filePath(QString(dataNameLength, u'd'));
        QVERIFY(QDir().mkdir(dataFolder));
        QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime == "missing")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.filePath("gone")));
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
        if (runtime == "open")
            ::chmod(QFile::encodeName(runtimeDir.path()).constData(), 0755);

        const QString endpoint = linkEndpoint(dataFolder);
        const QString folder = QFileInfo(endpoint).absolutePath();
        const QString expected = place == "runtime" ? runtimeDir.path()
                                 : place == "temp"  ? ours
                                                    : dataFolder;
        QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
        QCOMPARE(modeOf(folder) & 077, mode_t(0));
        QVERIFY(QFile::encodeName(endpoint).size() < qsizetype(sizeof(sockaddr_un::sun_path)));

        DdeServer server(Topic, Item);
        QVERIFY2(server.listen(endpoint), qPrintable(server.errorString()));
        QVERIFY(S_ISSOCK(modeOf(endpoint)));
        QCOMPARE(modeOf(endpoint) & 0777, mode_t(0600));
        auto link = std::make_unique<DdeClient>(endpoint);
        link->setLinkTopic(Topic);
        link->setLinkItem(Item);
        QVERIFY(link->setLinkMode(DdeClient::Manual));
    }

    // Idle connections, far more than the server keeps, neither take the
    // link down nor keep a real client out.
    void idleFloodLeavesTheLinkUp()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        server.setText(QStringLiteral("I am here"));
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < 600; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(m_endpoint);
        }
        QTRY_VERIFY(std::all_of(idle.begin(), idle.end(), [](const auto& s) {
            return s->state() != QLocalSocket::ConnectingState;
        }));
        QVERIFY(server.clientCount() <= DdeServer::MaxConnections);
        QVERIFY(server.isListening());

        const auto watcher = client(DdeClient::Automatic);
        QVERIFY(watcher->isLinked());
        QTRY_COMPARE(watcher->text(), QStringLiteral("I am here"));
        // The idle ones that were kept are let go once their time is up.
        QTRY_COMPARE_WITH_TIMEOUT(server.clientCount(), 1, DdeServer::HandshakeMs * 3);
        const auto poker = client(DdeClient::Manual);
        QVERIFY(poker->linkPoke(QStringLiteral("-999")));
        QTRY_COMPARE(watcher->text(), QStringLiteral("-999"));
    }

    void clientThatNeverReadsIsDropped()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        QLocalSocket deaf;
        deaf.connectToServer(m_endpoint);
        QVERIFY(deaf.waitForConnected(5000));
        deaf.write(ddewire::encode({"HELLO", "automatic", Topic, Item}));
        QTRY_COMPARE(server.clientCount(), 1);
        QTRY_VERIFY(deaf.bytesAvailable() > 0); // linked: the current text came
        // From here on it reads nothing, while the texts keep coming.
        deaf.setReadBufferSize(1);
        const QString big(64 * 1024, u'x');
        for (int i = 0; i < 200 && server.clientCount() == 1; ++i) {
            server.setText(big + QString::number(i));
            QCoreApplication::processEvents();
        }
        QCOMPARE(server.clientCount(), 0);
    }

    void endpointPerFolder()
    {
        EnvironmentRestorer restore("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString a = m_dir->filePath("a");
        const QString b = m_dir->filePath("b");
        QVERIFY(QDir().mkdir(a) && QDir().mkdir(b));
        QVERIFY(QFile::link(a, m_dir->filePath("link-to-a")));

        QVERIFY(linkEndpoint(a) != linkEndpoint(b));
        QCOMPARE(linkEndpoint(a + "/"), linkEndpoint(a));
        QCOMPARE(linkEndpoint(b + "/../a"), linkEndpoint(a));
        QCOMPARE(linkEndpoint(m_dir->filePath("link-to-a")), linkEndpoint(a));

        // Even in one shared runtime folder, two data folders have two names.
        QTemporaryDir runtimeDir;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
        QVERIFY(linkEndpoint(a) != linkEndpoint(b));
        QCOMPARE(QFileInfo(linkEndpoint(a)).absolutePath(),
                 QFileInfo(linkEndpoint(b)).absolutePath());
    }

    void linkWithoutServerFails_data()
    {
        QTest::addColumn<bool>("staleFile");
        QTest::newRow("no socket file") << false;
        QTest::newRow("stale socket file") << true;
    }
    void linkWithoutServerFails()
    {
        QFETCH(bool, staleFile);
        if (staleFile)
            leaveStaleSocket(m_endpoint);
        DdeClient link(m_endpoint);
        link.setLinkTopic(Topic);
        link.setLinkItem(Item);
        QVERIFY(!link.setLinkMode(DdeClient::Manual));
        QCOMPARE(link.errorNumber(), int(DdeClient::NoServer));
        QVERIFY(!link.errorDescription().isEmpty());
        QCOMPARE(link.linkMode(), DdeClient::None);

        QSignalSpy changed(&link, &DdeClient::textChanged);
        QVERIFY(!link.linkPoke("42"));
        QCOMPARE(link.errorNumber(), int(DdeClient::NoChannel));
        // The box took the text all the same, as a text box would.
        QCOMPARE(link.text(), QString("42"));
        QCOMPARE(changed.count(), 1);
    }

    void automaticLinkReceivesServerTexts()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        server.setText("I am here");

        DdeClient link(m_endpoint);
        QSignalSpy changed(&link, &DdeClient::textChanged);
        link.setLinkTopic(Topic);
        link.setLinkItem(Item);
        QVERIFY(link.setLinkMode(DdeClient::Automatic));
        QCOMPARE(link.errorNumber(), 0);
        QVERIFY(link.isLinked());
        QCOMPARE(link.text(), QString("I am here"));
        QCOMPARE(changed.count(), 1);

        // Every write arrives, in order, a repeated one as well.
        const QStringList writes = {"M1", "M1", "M0\n12/08/2026096", ""};
        for (const QString& text : writes)
            server.setText(text);
        QTRY_COMPARE(changed.count(), 1 + writes.size());
        for (qsizetype i = 0; i < writes.size(); ++i)
            QCOMPARE(changed.at(1 + i).at(0).toString(), writes[i]);
        QCOMPARE(link.text(), QString());
    }

    void pokeReachesServer()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        QSignalSpy poked(&server, &DdeServer::poked);
        QSignalSpy serverChanged(&server, &DdeServer::textChanged);
        auto watcher = client(DdeClient::Automatic);
        QVERIFY(watcher->isLinked());
        QSignalSpy watched(watcher.get(), &DdeClient::textChanged);
        auto sender = client(DdeClient::Manual);
        QVERIFY(sender->isLinked());
        QSignalSpy senderChanged(sender.get(), &DdeClient::textChanged);

        QVERIFY(sender->linkPoke("42"));
        QCOMPARE(sender->errorNumber(), 0);
        QCOMPARE(senderChanged.count(), 1); // its own write raised its change event
        QCOMPARE(server.text(), QString("42"));
        QTRY_COMPARE(poked.count(), 1);
        QCOMPARE(poked.at(0).at(0).toString(), QString("42"));
        QCOMPARE(serverChanged.count(), 1);
        QCOMPARE(serverChanged.at(0).at(0).toString(), QString("42"));
        // The box's new text reaches whoever watches it.
        QTRY_COMPARE(watcher->text(), QString("42"));
        QCOMPARE(watched.count(), 1);

        QVERIFY(sender->linkPoke("line 1\nline 2"));
        QTRY_COMPARE(poked.count(), 2);
        QCOMPARE(poked.at(1).at(0).toString(), QString("line 1\nline 2"));
        QCOMPARE(senderChanged.count(), 2); // a manual link gets no echo
    }

    void busyServer()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        server.setText("start");
        // What the owner's change handler sees: its own writes come while
        // busy, pokes never do.
        QList<QPair<QString, bool>> seen;
        connect(&server, &DdeServer::textChanged, this, [&](const QString& text) {
            seen.append({text, server.isBusy()});
        });
        auto watcher = client(DdeClient::Automatic);
        auto sender = client(DdeClient::Manual);
        QSignalSpy poked(&server, &DdeServer::poked);

        server.setBusy(true);
        server.setText("M1");
        QCOMPARE(seen, (QList<QPair<QString, bool>>{{"M1", true}}));
        QVERIFY(!sender->linkPoke("7"));
        QCOMPARE(sender->errorNumber(), int(DdeClient::Busy));
        QCOMPARE(sender->errorDescription(), QString("Destination is busy"));
        QVERIFY(sender->isLinked());
        QCoreApplication::processEvents();
        QCOMPARE(poked.count(), 0);
        QCOMPARE(server.text(), QString("M1"));
        server.setBusy(false);

        QVERIFY(sender->linkPoke("7"));
        QTRY_COMPARE(poked.count(), 1);
        QCOMPARE(seen, (QList<QPair<QString, bool>>{{"M1", true}, {"7", false}}));
        // The write made while busy still went to the watcher.
        QTRY_COMPARE(watcher->text(), QString("7"));
    }

    void handshake_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("linked");
        QTest::newRow("its topic and item") << Topic << Item << true;
        QTest::newRow("names in another case") << "POPUP|popup"
                                               << "ddelink" << true;
        QTest::newRow("other topic") << "Popup|Other" << Item << false;
        QTest::newRow("other application") << "Excel|Popup" << Item << false;
        QTest::newRow("other item") << Topic << "Text1" << false;
        QTest::newRow("no topic") << ""
                                  << "" << false;
    }
    void handshake()
    {
        QFETCH(QString, topic);
        QFETCH(QString, item);
        QFETCH(bool, linked);
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        QSignalSpy clientLinked(&server, &DdeServer::clientLinked);
        for (auto mode : {DdeClient::Automatic, DdeClient::Manual}) {
            auto link = client(mode, topic, item);
            QCOMPARE(link->isLinked(), linked);
            QCOMPARE(link->linkMode(), linked ? mode : DdeClient::None);
            QCOMPARE(link->errorNumber(), linked ? 0 : int(DdeClient::NoServer));
            QCOMPARE(link->linkPoke("1"), linked);
        }
        QCOMPARE(clientLinked.count(), linked ? 2 : 0);
        if (!linked)
            QTRY_COMPARE(server.clientCount(), 0);
    }

    void serverFraming()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        server.setText("now");
        QSignalSpy clientLinked(&server, &DdeServer::clientLinked);
        QSignalSpy poked(&server, &DdeServer::poked);
        RawPeer peer(m_endpoint);
        QVERIFY(peer.connected());

        // Half a handshake is no handshake.
        peer.write("HELLO\tauto");
        QTest::qWait(50);
        QCOMPARE(clientLinked.count(), 0);
        QCOMPARE(peer.socket().bytesAvailable(), 0);
        peer.write("matic\tPopup|Popup\tDDE");
        peer.write("Link\n");
        QCOMPARE(peer.lines(2), (QList<QByteArray>{"TEXT\tnow", "ACK"}));
        QCOMPARE(clientLinked.count(), 1);

        // Two pokes and the start of a third in one write.
        peer.write("POKE\tone\nPOKE\ttwo\\nlines\nPOKE\tthr");
        QCOMPARE(peer.lines(2), (QList<QByteArray>{"ACK", "ACK"}));
        QTRY_COMPARE(poked.count(), 2);
        QCOMPARE(poked.at(1).at(0).toString(), QString("two\nlines"));
        peer.write("ee\n");
        QCOMPARE(peer.lines(1), (QList<QByteArray>{"ACK"}));
        QTRY_COMPARE(poked.count(), 3);
        QCOMPARE(server.text(), QString("three"));
    }

    void serverRefusesBrokenTalk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("poke before handshake") << QByteArray("POKE\t0\n");
        QTest::newRow("unknown mode") << QByteArray("HELLO\tsometimes\tPopup|Popup\tDDELink\n");
        QTest::newRow("broken escape") << QByteArray("HELLO\tmanual\tPopup|Popup\tDDE\\Link\n");
        QTest::newRow("second handshake") << QByteArray("HELLO\tmanual\tPopup|Popup\tDDELink\n"
                                                        "HELLO\tmanual\tPopup|Popup\tDDELink\n");
    }
    void serverRefusesBrokenTalk()
    {
        QFETCH(QByteArray, bytes);
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        QSignalSpy poked(&server, &DdeServer::poked);
        RawPeer peer(m_endpoint);
        QVERIFY(peer.connected());
        peer.write(bytes + "POKE\tafter\n");
        QVERIFY(peer.closedByServer());
        QVERIFY(peer.lines(1).last().startsWith("NAK\tprotocol"));
        QCOMPARE(poked.count(), 0);
        QCOMPARE(server.text(), QString());
    }

    void clientBytes()
    {
        ScriptedServer script(m_endpoint);
        script.onLine = [](QLocalSocket* socket, const QByteArray& line) {
            if (line.startsWith("HELLO"))
                writeInPieces(socket, {"TEXT\tI am", " here\nTEXT\tline 1\\nline 2\nAC", "K\n"});
            else
                writeInPieces(socket, {"A", "CK\nTEXT\tM1\nTEXT\tM2\n"});
        };
        DdeClient link(m_endpoint);
        QSignalSpy changed(&link, &DdeClient::textChanged);
        link.setLinkTopic(Topic);
        link.setLinkItem(Item);
        QVERIFY(link.setLinkMode(DdeClient::Automatic));
        QCOMPARE(script.received, QByteArray("HELLO\tautomatic\tPopup|Popup\tDDELink\n"));
        QCOMPARE(link.text(), QString("line 1\nline 2"));
        QCOMPARE(changed.count(), 2);

        script.received.clear();
        QVERIFY(link.linkPoke("a\tb\\c\nd"));
        QCOMPARE(script.received, QByteArray("POKE\ta\\tb\\\\c\\nd\n"));
        QTRY_COMPARE(changed.count(), 5);
        QCOMPARE(changed.at(3).at(0).toString(), QString("M1"));
        QCOMPARE(link.text(), QString("M2"));
    }

    void silentServerTimesOut()
    {
        ScriptedServer script(m_endpoint);
        bool answerHandshake = false;
        script.onLine = [&](QLocalSocket* socket, const QByteArray& line) {
            if (answerHandshake && line.startsWith("HELLO"))
                socket->write("ACK\n");
        };
        DdeClient link(m_endpoint);
        link.setReplyTimeout(200);
        link.setLinkTopic(Topic);
        link.setLinkItem(Item);
        QVERIFY(!link.setLinkMode(DdeClient::Manual));
        QCOMPARE(link.errorNumber(), int(DdeClient::Timeout));
        QCOMPARE(link.linkMode(), DdeClient::None);

        answerHandshake = true;
        QVERIFY(link.setLinkMode(DdeClient::Manual));
        QVERIFY(!link.linkPoke("42"));
        QCOMPARE(link.errorNumber(), int(DdeClient::Timeout));
        QVERIFY(!link.isLinked());
    }

    void linkEnds()
    {
        auto server = std::make_unique<DdeServer>(Topic, Item);
        QVERIFY(server->listen(m_endpoint));
        auto watcher = client(DdeClient::Automatic);
        auto sender = client(DdeClient::Manual);
        QTRY_COMPARE(server->clientCount(), 2);

        // Mode None lets go of the link: the server forgets the client and
        // its later texts no longer arrive.
        QSignalSpy watched(watcher.get(), &DdeClient::textChanged);
        QVERIFY(watcher->setLinkMode(DdeClient::None));
        QVERIFY(!watcher->isLinked());
        QTRY_COMPARE(server->clientCount(), 1);
        server->setText("later");
        QTest::qWait(50);
        QCOMPARE(watched.count(), 0);

        // The server going away ends the link of the one still linked.
        server.reset();
        QTRY_VERIFY(!sender->isLinked());
        QVERIFY(!sender->linkPoke("0"));
        QCOMPARE(sender->errorNumber(), int(DdeClient::NoChannel));
        QVERIFY(!QFile::exists(m_endpoint));
        // And a new server at the same place can be linked to again.
        DdeServer again(Topic, Item);
        QVERIFY(again.listen(m_endpoint));
        QVERIFY(sender->setLinkMode(DdeClient::Manual));
        QVERIFY(sender->linkPoke("0"));
    }

    void socketInTheWay_data()
    {
        QTest::addColumn<QString>("occupant");
        QTest::addColumn<bool>("listens");
        QTest::newRow("stale socket") << "stale" << true;
        QTest::newRow("live server") << "live" << false;
        QTest::newRow("regular file") << "file" << false;
    }
    void socketInTheWay()
    {
        QFETCH(QString, occupant);
        QFETCH(bool, listens);
        DdeServer first(Topic, Item);
        if (occupant == "stale") {
            leaveStaleSocket(m_endpoint);
        } else if (occupant == "live") {
            QVERIFY(first.listen(m_endpoint));
            first.setText("first");
        } else {
            QFile file(m_endpoint);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }

        DdeServer second(Topic, Item);
        second.setText("second");
        QCOMPARE(second.listen(m_endpoint), listens);
        if (!listens)
            QVERIFY(!second.errorString().isEmpty());
        if (occupant == "file") {
            QFile file(m_endpoint);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep me"));
            return;
        }
        auto link = client(DdeClient::Automatic);
        QVERIFY(link->isLinked());
        QCOMPARE(link->text(), listens ? QString("second") : QString("first"));
    }

    void peerCheck_data()
    {
        QTest::addColumn<uint>("peer");
        QTest::addColumn<uint>("self");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same user") << 1000u << 1000u << true;
        QTest::newRow("other user") << 1001u << 1000u << false;
        QTest::newRow("root to a user") << 0u << 1000u << false;
        QTest::newRow("a user to root") << 1000u << 0u << false;
    }
    void peerCheck()
    {
        QFETCH(uint, peer);
        QFETCH(uint, self);
        QFETCH(bool, allowed);
        QCOMPARE(peerAllowed(peer, self), allowed);
    }

    void peerUidOfConnection()
    {
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        RawPeer peer(m_endpoint);
        QVERIFY(peer.connected());
        const std::optional<uid_t> uid = peerUid(int(peer.socket().socketDescriptor()));
        QVERIFY(uid);
        QCOMPARE(*uid, ::geteuid());
        QVERIFY(!peerUid(-1));
    }

    void foreignUserIsRefused_data()
    {
        QTest::addColumn<bool>("openedUp");
        QTest::addColumn<int>("result");
        // As set up, the kernel already keeps others from the socket.
        QTest::newRow("owner-only socket") << false << int(ConnectDenied);
        // Were the socket open to all, the user id check still drops them.
        QTest::newRow("socket open to all") << true << int(Dropped);
    }
    void foreignUserIsRefused()
    {
        QFETCH(bool, openedUp);
        QFETCH(int, result);
        if (::geteuid() != 0)
            QSKIP("needs root to run a process as another user");
        DdeServer server(Topic, Item);
        QVERIFY(server.listen(m_endpoint));
        server.setText("mine");
        if (openedUp) {
            QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0711) == 0);
            QVERIFY(::chmod(QFile::encodeName(m_endpoint).constData(), 0666) == 0);
        }
        QSignalSpy clientLinked(&server, &DdeServer::clientLinked);
        QSignalSpy poked(&server, &DdeServer::poked);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--foreign-peer", m_endpoint});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 10000);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), result);
        QCoreApplication::processEvents();
        QCOMPARE(clientLinked.count(), 0);
        QCOMPARE(poked.count(), 0);
        QCOMPARE(server.text(), QString("mine"));
        QCOMPARE(server.clientCount(), 0);
    }

    void foreignServerIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run a process as another user");
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777) == 0);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--foreign-server", m_endpoint});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("ready") ||
                                     child.state() == QProcess::NotRunning,
                                 10000);
        QCOMPARE(child.state(), QProcess::Running);

        auto link = client(DdeClient::Manual);
        QVERIFY(!link->isLinked());
        QCOMPARE(link->errorNumber(), int(DdeClient::NoServer));
        child.kill();
        child.waitForFinished();
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--foreign-peer") == 0)
        return foreignPeer(argv[2]);
    if (argc == 3 && qstrcmp(argv[1], "--foreign-server") == 0)
        return foreignServer(argv[2]);
    QCoreApplication app(argc, argv);
    TestDdeLink test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DdeLink.moc"
