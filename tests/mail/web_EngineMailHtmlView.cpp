// HTML mail in the real engine: a hostile message runs no script, fetches
// nothing and goes nowhere.
#include "platform/web/EngineMailHtmlView.h"
#include "platform/web/EngineWebView.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace zarno;

class TestEngineMailHtmlView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostileMessageStaysInert()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        int connections = 0;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++connections;
                s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>fetched</p>");
                s->disconnectFromHost();
            }
        });
        QFile file(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/fixtures/hostile_html.eml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString html = QString::fromUtf8(file.readAll());
        html = html.mid(html.indexOf(QStringLiteral("<html>")));
        html.replace(QStringLiteral("PORT"), QString::number(server.serverPort()));

        installEngineMailHtmlView();
        std::unique_ptr<MailHtmlView> view(createMailHtmlView(nullptr));
        view->resize(600, 400);
        view->show();
        QSignalSpy shown(view.get(), &MailHtmlView::messageShown);
        view->showMessageHtml(html);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 30000);
        QVERIFY(shown.first().first().toBool());
        QWebEnginePage* page = view->findChild<QWebEngineView*>()->page();
        QVERIFY(page->url().scheme() == QLatin1String("data"));
        QVERIFY(page->title() != QLatin1String("script ran"));

        // The page's text is there; the frame and the image never loaded.
        QString text;
        bool done = false;
        page->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY(text.contains(QStringLiteral("Offer")));
        QVERIFY(!text.contains(QStringLiteral("fetched")));

        // A second message loads in its place; by then the refresh and every
        // fetch the first one asked for would have reached the server.
        view->showMessageHtml(QStringLiteral("<p>second</p>"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 30000);
        QCOMPARE(connections, 0);
        QVERIFY(page->url().scheme() == QLatin1String("data"));
    }
};

int main(int argc, char* argv[])
{
    prepareWebEngine();
    QApplication app(argc, argv);
    TestEngineMailHtmlView test;
    return QTest::qExec(&test, argc, argv);
}
#include "web_EngineMailHtmlView.moc"
