// The real browser engine against a small HTTP server on 127.0.0.1: load,
// title, the completed addresses, print to PDF and save as.
#include "PageServer.h"
#include "PdfTools.h"
#include "platform/web/EngineWebView.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace zarno;
using zarno::testing::PageServer;

namespace {

// An https server whose certificate nobody vouches for.
class UntrustedServer : public QSslServer {
public:
    explicit UntrustedServer(const QString& folder)
    {
        const QString key = folder + QStringLiteral("/key.pem");
        const QString cert = folder + QStringLiteral("/cert.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return;
        QFile keyFile(key);
        QFile certFile(cert);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        setSslConfiguration(config);
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // It would serve a page to anyone who trusted it.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Connection: close\r\nContent-Length: 13\r\n\r\n"
                                  "<p>secret</p>");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
};

} // namespace

class TestEngineWebView : public QObject {
    Q_OBJECT
public:
    // The engine's files outlive the view a little: the folder goes after
    // the application.
    explicit TestEngineWebView(const QTemporaryDir& dir) : dir(dir) {}

private:
    const QTemporaryDir& dir;

private Q_SLOTS:
    // The print dialog's orientation, pages and copies reach the page.
    void printsWhatTheDialogChose()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
        PageServer server;
        EngineWebView view;
        view.resize(640, 480);
        view.show();
        view.openProfile(QString());
        QSignalSpy completed(&view, &WebView::documentComplete);
        view.navigate(server.url(QStringLiteral("/pages")));
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 30000);

        struct Case {
            dialogs::PrintChoice choice;
            int pages;
            bool landscape;
        };
        dialogs::PrintChoice all;
        dialogs::PrintChoice second;
        second.landscape = true;
        second.fromPage = second.toPage = 2;
        dialogs::PrintChoice twice;
        twice.fromPage = 3;
        twice.toPage = 4;
        twice.copies = 2;
        int n = 0;
        for (Case c : {Case{all, 4, false}, Case{second, 1, true}, Case{twice, 4, false}}) {
            c.choice.pdfPath = dir.filePath(QStringLiteral("pages%1.pdf").arg(++n));
            QSignalSpy printed(&view, &WebView::printFinished);
            QVERIFY(view.print(c.choice));
            QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 1, 30000);
            QVERIFY2(printed.at(0).at(0).toBool(), qPrintable(c.choice.pdfPath));
            const QString info = runPdfTool(QStringLiteral("pdfinfo"), {c.choice.pdfPath});
            QVERIFY2(
                info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(c.pages))),
                qPrintable(info));
            QCOMPARE(pdfIsLandscape(info), c.landscape);
        }
        // One copy into a file keeps the text.
        const QString text =
            runPdfTool(QStringLiteral("pdftotext"),
                       {dir.filePath(QStringLiteral("pages2.pdf")), QStringLiteral("-")});
        QCOMPARE(text.trimmed(), QStringLiteral("Page two"));
    }

    void loadsPrintsAndSaves()
    {
        PageServer server;
        QVERIFY(server.isListening());
        EngineWebView view;
        view.resize(640, 480);
        view.show();
        view.openProfile(dir.filePath(QStringLiteral("profile")));
        QSignalSpy completed(&view, &WebView::documentComplete);
        QSignalSpy secure(&view, &WebView::secureLockChanged);

        view.navigate(server.url(QStringLiteral("/first")));
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 30000);
        QCOMPARE(completed.at(0).at(0).toString(), server.url(QStringLiteral("/first")));
        QTRY_COMPARE(view.locationName(), QStringLiteral("First page"));
        QVERIFY(!view.isSecure());
        // Every page tells its state, the first plain one too.
        QCOMPARE(secure.count(), 1);
        QCOMPARE(secure.at(0).at(0).toInt(), int(WebView::NotSecure));

        view.navigate(server.url(QStringLiteral("/second/x")));
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 2, 30000);
        QCOMPARE(secure.count(), 2);
        QCOMPARE(secure.at(1).at(0).toInt(), int(WebView::NotSecure));
        QTRY_COMPARE(view.locationName(), QStringLiteral("Second page"));
        QCOMPARE(server.lastCookie, QByteArray("visitor=first"));
        view.goBack();
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 3, 30000);
        QCOMPARE(view.locationUrl(), server.url(QStringLiteral("/first")));

        // A refused connection completes nothing.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 deadPort = closed.serverPort();
        closed.close();
        QSignalSpy loads(view.view(), &QWebEngineView::loadFinished);
        view.navigate(QStringLiteral("http://127.0.0.1:%1/").arg(deadPort));
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        QCOMPARE(loads.last().at(0).toBool(), false);
        QCOMPARE(completed.count(), 3);
        view.navigate(server.url(QStringLiteral("/first")));
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 4, 30000);

        // A certificate that does not verify is refused: nothing completes
        // and the page is never secure.
        UntrustedServer https(dir.path());
        QVERIFY(https.isListening());
        loads.clear();
        view.navigate(QStringLiteral("https://127.0.0.1:%1/").arg(https.serverPort()));
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        QCOMPARE(loads.last().at(0).toBool(), false);
        QCOMPARE(completed.count(), 4);
        QVERIFY(!secure.contains(QVariantList{int(WebView::Secure)}));
        QVERIFY(!view.isSecure());
        view.navigate(server.url(QStringLiteral("/first")));
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 5, 30000);

        QSignalSpy printed(&view, &WebView::printFinished);
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QVERIFY(view.print(dialogs::PrintChoice{QString(), pdf}));
        QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 1, 30000);
        QVERIFY(printed.at(0).at(0).toBool());
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.read(5) == "%PDF-");

        QSignalSpy saved(&view, &WebView::saveFinished);
        const QString html = dir.filePath(QStringLiteral("saved.html"));
        QVERIFY(view.saveAs(html, true));
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 30000);
        QVERIFY(saved.at(0).at(0).toBool());
        QFile htmlFile(html);
        QVERIFY(htmlFile.open(QIODevice::ReadOnly));
        QVERIFY(htmlFile.readAll().contains("First page"));

        // Another user's profile starts blank and browses on its own.
        view.openProfile(QString());
        QVERIFY(view.locationUrl().isEmpty() || view.locationUrl() == QLatin1String("about:blank"));
        view.openProfile(dir.filePath(QStringLiteral("other")));
        QCOMPARE(view.profileFolder(), dir.filePath(QStringLiteral("other")));
        view.navigate(server.url(QStringLiteral("/second/y")));
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 6, 30000);
        QTRY_COMPARE(view.locationName(), QStringLiteral("Second page"));
        QCOMPARE(server.lastCookie, QByteArray()); // the first user's cookie stayed behind
    }
};

int main(int argc, char* argv[])
{
    prepareWebEngine();
    QTemporaryDir dir;
    QApplication app(argc, argv);
    TestEngineWebView test(dir);
    return QTest::qExec(&test, argc, argv);
}

#include "web_EngineWebView.moc"
