// Both programs for real on one data folder: logging on starts the tray
// program, which answers on the link; closing the main program closes the
// tray program or, when the user keeps it, tells it the main program left.
// Where the user clicks on the tray's panel, the panel is this program's own
// widget and the main program a process beside it.
#include "ProgramProcess.h"
#include "TrayTestDb.h"

#include "tray/Popup.h"

#include "platform/DdeLink.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <deque>

using namespace zarno;
using zarno::tray::testing::TrayTestDb;

namespace {

// The main program on the test's data folder.
struct ZarnoProcess : testing::ProgramProcess {
    explicit ZarnoProcess(const QString& home) : ProgramProcess(QStringLiteral("ZARNO"), home) {}
};

// Links to the tray program's box until it answers.
bool linkToTray(DdeClient& link, int ms = 15000)
{
    link.setLinkTopic(QStringLiteral("Popup|Popup"));
    link.setLinkItem(QStringLiteral("DDELink"));
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (link.setLinkMode(DdeClient::Automatic))
            return true;
        QTest::qWait(100);
    }
    return false;
}

// A tray program that a failed test left behind is told to quit, or it would
// hold the test's output open.
struct TrayQuitter {
    QString folder;
    ~TrayQuitter()
    {
        DdeClient link(linkEndpoint(folder));
        link.setLinkTopic(QStringLiteral("Popup|Popup"));
        link.setLinkItem(QStringLiteral("DDELink"));
        if (link.setLinkMode(DdeClient::Manual))
            link.linkPoke(QStringLiteral("0"));
    }
};

// A port on this machine where nothing listens.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The tray's panel in this program, listening on the test's data folder. The
// main programs its clicks start are processes the test can see and end.
struct Tray {
    explicit Tray(const QString& folder) : folder(folder)
    {
        popup = std::make_unique<tray::Popup>(tray::PopupSetup{
            folder, QStringLiteral(ZARNO_BIN_DIR),
            [this](const QString& program, const QStringList& arguments) {
                if (program != QStringLiteral(ZARNO_BIN_DIR "/ZARNO"))
                    return false;
                started.emplace_back(this->folder).start(arguments);
                return true;
            }});
    }
    ~Tray()
    {
        for (ZarnoProcess& zarno : started)
            zarno.terminate();
    }
    QWidget* child(const QString& name) const { return popup->findChild<QWidget*>(name); }
    // A click as the user makes it: on whatever shows at the middle of the
    // control.
    void click(const QString& name) const
    {
        QWidget* control = child(name);
        const QPoint middle = control->mapTo(popup.get(), control->rect().center());
        QWidget* under = popup->childAt(middle);
        QVERIFY2(under, qPrintable(name));
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(popup.get(), middle));
    }

    QString folder;
    std::deque<ZarnoProcess> started;
    std::unique_ptr<tray::Popup> popup;
};

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private:
    qint64 prepareClient(TrayTestDb& db, bool closeClient, const tray::testing::Mail& mail = {})
    {
        const qint64 ann = db.addUser(QStringLiteral("Ann"), mail);
        db.db().exec(QStringLiteral("UPDATE \"User\" SET Client = 1, \"Close client\" = :c"),
                     {{QStringLiteral(":c"), closeClient ? 1 : 0}});
        return ann;
    }
    void prepare(TrayTestDb& db, bool closeClient)
    {
        const qint64 ann = db.addUser(QStringLiteral("Ann"));
        db.db().exec(QStringLiteral("UPDATE \"User\" SET Client = 1, \"Close client\" = :c"),
                     {{QStringLiteral(":c"), closeClient ? 1 : 0}});
        db.addEvent(ann, QStringLiteral("Dentist"), QDateTime::currentDateTime().addSecs(5 * 60),
                    30, 15);
    }

private Q_SLOTS:
    void logonStartsTheTrayAndClosingTellsIt_data()
    {
        QTest::addColumn<bool>("closeClient");
        QTest::newRow("closed with the main program") << true;
        // The box answers No, its default: the tray program stays.
        QTest::newRow("kept after asking") << false;
    }
    void logonStartsTheTrayAndClosingTellsIt()
    {
        QFETCH(bool, closeClient);
        TrayTestDb db;
        prepare(db, closeClient);
        TrayQuitter quitter{db.folder()};
        ZarnoProcess zarno(db.folder());
        zarno.start();

        DdeClient link(linkEndpoint(db.folder()));
        QVERIFY(linkToTray(link));
        // The box holds the tray's "I am here", or the user id the main
        // program poked after it.
        QTRY_VERIFY_WITH_TIMEOUT(
            link.text() == QLatin1String("I am here") || link.text() == QLatin1String("1"), 10000);
        QVERIFY(!zarno.prompts().contains(
            QStringLiteral("Could not establish data exchange connection with popup!")));

        QCOMPARE(zarno.terminate(), 0);
        QCOMPARE(zarno.prompts().contains(QStringLiteral("Close info panel?")), !closeClient);
        if (closeClient) {
            QTRY_VERIFY_WITH_TIMEOUT(!link.isLinked(), 10000);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(link.text(), QStringLiteral("-1"), 10000);
        QTest::qWait(500);
        QVERIFY(link.isLinked());
        QVERIFY(link.linkPoke(QStringLiteral("0")));
        QTRY_VERIFY_WITH_TIMEOUT(!link.isLinked(), 10000);
    }

    // The user keeps the tray program when the main program closes: a click
    // on a line of its panel then starts the main program with the request.
    void aClickAfterKeepingTheTrayStartsTheMainProgram_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("request");
        QTest::newRow("events") << "LbLInfo0" << "M0";
        QTest::newRow("mail") << "LbLInfo2" << "M2";
    }
    void aClickAfterKeepingTheTrayStartsTheMainProgram()
    {
        QFETCH(QString, line);
        QFETCH(QString, request);
        TrayTestDb db;
        const qint64 ann = prepareClient(db, false);
        for (int n = 1; n <= 52; ++n)
            db.addMail(ann, QStringLiteral("uid-%1").arg(n), QStringLiteral("Note %1").arg(n));
        db.addEvent(ann, QStringLiteral("Dentist"), QDateTime::currentDateTime().addSecs(3600));
        Tray tray(db.folder());
        QVERIFY(tray.popup->Form_Load());
        ZarnoProcess zarno(db.folder());
        zarno.start();
        QTRY_COMPARE_WITH_TIMEOUT(tray.popup->state().gCurrentUserID, ann, 20000);

        // The box answers No, its default.
        QCOMPARE(zarno.terminate(), 0);
        QVERIFY(zarno.prompts().contains(QStringLiteral("Close info panel?")));
        QTRY_VERIFY_WITH_TIMEOUT(tray.popup->isMainClosed(), 10000);

        tray.popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(tray.popup.get()));
        // Pokes reach every automatic link: this one hears the main
        // program hand the tray its user.
        DdeClient watcher(linkEndpoint(db.folder()));
        QVERIFY(linkToTray(watcher));
        for (std::size_t start = 1; start <= 2; ++start) {
            tray.click(line);
            QTRY_COMPARE_WITH_TIMEOUT(tray.started.size(), start, 10000);
            ZarnoProcess& again = tray.started.back();
            QVERIFY(again.process().arguments().value(0).startsWith(request));
            QTRY_COMPARE_WITH_TIMEOUT(watcher.text(), QString::number(ann), 20000);
            QVERIFY(again.running());
            // The next No leaves the tray as the first did.
            QCOMPARE(again.terminate(), 0);
            QVERIFY(again.prompts().contains(QStringLiteral("Close info panel?")));
            QTRY_COMPARE_WITH_TIMEOUT(watcher.text(), QStringLiteral("-1"), 10000);
            QTRY_VERIFY(tray.popup->isMainClosed());
        }
    }

    // One close of the main window ends it, whatever the tray showed
    // before: its error panel, or the planner the user opened from it.
    void oneCloseEndsTheMainProgram_data()
    {
        QTest::addColumn<bool>("mailFails");
        QTest::addColumn<bool>("closeClient");
        QTest::newRow("tray's error panel up") << true << false;
        QTest::newRow("planner opened from the tray") << false << true;
    }
    void oneCloseEndsTheMainProgram()
    {
        QFETCH(bool, mailFails);
        QFETCH(bool, closeClient);
        TrayTestDb db;
        tray::testing::Mail mail;
        if (mailFails) {
            mail = {QStringLiteral("127.0.0.1"), QStringLiteral("ann"), QStringLiteral("secret"),
                    1, false, closedPort()};
        }
        const qint64 ann = prepareClient(db, closeClient, mail);
        db.addEvent(ann, QStringLiteral("Dentist"), QDateTime::currentDateTime().addSecs(-60), 30);
        Tray tray(db.folder());
        QVERIFY(tray.popup->Form_Load());
        QSignalSpy ended(tray.popup.get(), &tray::Popup::programEnded);
        ZarnoProcess zarno(db.folder());
        zarno.start();
        QTRY_COMPARE_WITH_TIMEOUT(tray.popup->state().gCurrentUserID, ann, 20000);
        if (mailFails) {
            QTRY_VERIFY_WITH_TIMEOUT(tray.child(QStringLiteral("ErrorPanel"))->isVisible(), 20000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(tray.child(QStringLiteral("CmdButton"))->isVisible(), 20000);
            tray.click(QStringLiteral("CmdButton"));
            tray.click(QStringLiteral("LbLInfo0"));
        }

        zarno.signal(SIGTERM);
        QVERIFY(zarno.waitUntilEnded(15000));
        QCOMPARE(zarno.process().exitCode(), 0);
        QCOMPARE(zarno.prompts().contains(QStringLiteral("Close info panel?")), !closeClient);
        if (closeClient)
            QTRY_COMPARE(ended.size(), 1);
        else
            QTRY_VERIFY(tray.popup->isMainClosed());
    }

    // A user who does not start the tray at logon still hears of an event
    // at its minute: the main program starts the tray program then, and
    // hands it the user as soon as it listens, within that minute.
    void aDueEventStartsTheTrayWithinItsMinute()
    {
        TrayTestDb db;
        const qint64 ann = db.addUser(QStringLiteral("Ann"));
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime due(now.date(), QTime(now.time().hour(), now.time().minute()));
        due = due.addSecs(now.time().second() < 50 ? 60 : 120);
        db.addEvent(ann, QStringLiteral("Dentist"), due, 30, 0);
        TrayQuitter quitter{db.folder()};
        ZarnoProcess zarno(db.folder());
        zarno.start();

        DdeClient link(linkEndpoint(db.folder()));
        QVERIFY(linkToTray(link, 150000));
        QTRY_COMPARE_WITH_TIMEOUT(link.text(), QString::number(ann), 65000);
        const QDateTime handed = QDateTime::currentDateTime();
        QVERIFY2(handed < due.addSecs(60), qPrintable(handed.toString(Qt::ISODateWithMs)));
        QCOMPARE(zarno.terminate(), 0);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_EndToEnd.moc"
