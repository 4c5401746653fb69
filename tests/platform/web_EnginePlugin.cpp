// The web engine as the programs get it: a plugin beside them, loaded only
// when a page or an HTML mail is first shown, into a process that set up no
// GL sharing of its own.
#include "PageServer.h"
#include "platform/MailHtmlView.h"
#include "platform/WebEngineLoader.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zarno;
using zarno::testing::PageServer;

class TestEnginePlugin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnFirstUseOnly()
    {
        useWebEnginePlugin(QStringLiteral(ZARNO_BIN_DIR));
        QVERIFY(!webEngineLoaded());

        // Opening a mail window makes its HTML view; that starts no engine.
        std::unique_ptr<MailHtmlView> mail(createMailHtmlView(nullptr));
        mail->resize(400, 300);
        mail->show();
        QVERIFY(!webEngineLoaded());
        QCOMPARE(mail->messageHtml(), QString());

        QSignalSpy shown(mail.get(), &MailHtmlView::messageShown);
        mail->showMessageHtml(QStringLiteral("<html><body><p>Hello</p></body></html>"));
        QVERIFY(webEngineLoaded());
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
        QVERIFY(shown.at(0).at(0).toBool());
        QCOMPARE(mail->messageHtml(), QStringLiteral("<html><body><p>Hello</p></body></html>"));

        // The browser is the engine's, not the stand-in.
        PageServer server;
        QVERIFY(server.isListening());
        std::unique_ptr<WebView> web(createWebView(nullptr));
        QVERIFY(!qobject_cast<FakeWebView*>(web.get()));
        web->resize(640, 480);
        web->show();
        QSignalSpy completed(web.get(), &WebView::documentComplete);
        const QString address = server.url(QStringLiteral("/first"));
        web->navigate(address);
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 30000);
        QCOMPARE(completed.at(0).at(0).toString(), address);
        QTRY_COMPARE(web->locationName(), QStringLiteral("First page"));

        // What the engine drew: the page's own white, not a blank or black frame.
        QTRY_VERIFY_WITH_TIMEOUT(web->grab().toImage().pixelColor(300, 300) == QColor(Qt::white),
                                 30000);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestEnginePlugin test;
    return QTest::qExec(&test, argc, argv);
}

#include "web_EnginePlugin.moc"
