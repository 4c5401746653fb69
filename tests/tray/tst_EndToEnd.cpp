// Both programs for real on one data folder: logging on starts the tray
// program, which answers on the link; closing the main program closes the
// tray program or, when the user keeps it, tells it the main program left.
#include "ProgramProcess.h"
#include "TrayTestDb.h"

#include "platform/DdeLink.h"

#include <QTest>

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

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private:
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

    // A user who does not start the tray at logon still hears of a running
    // anniversary notice: at the next minute the main program starts the
    // tray program, and the minute after that its poke finds it listening.
    void aDueNoticeStartsTheTrayAtAMinute()
    {
        TrayTestDb db;
        const qint64 ann = db.addUser(QStringLiteral("Ann"));
        db.db().exec(QStringLiteral("INSERT INTO Anniversaries (UserLink, Description) "
                                    "VALUES (:u, 'Wedding day')"),
                     {{QStringLiteral(":u"), ann}});
        db.db().exec(QStringLiteral("INSERT INTO \"Anniversary dates\" (AnniversaryLink, "
                                    "\"Anniversary date\") VALUES (:a, date('now', 'localtime'))"),
                     {{QStringLiteral(":a"), db.db().lastInsertId()}});
        TrayQuitter quitter{db.folder()};
        ZarnoProcess zarno(db.folder());
        zarno.start();

        DdeClient link(linkEndpoint(db.folder()));
        // Up to a minute until the check, and the tray's start.
        QVERIFY(linkToTray(link, 75000));
        QTRY_COMPARE_WITH_TIMEOUT(link.text(), QString::number(ann), 75000);
        QCOMPARE(zarno.terminate(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_EndToEnd.moc"
