// Mail with both programs for real: the main program as a process of its
// own, the notice panel in this one, and a real POP3 server behind both.
#include "../mail/DovecotServer.h"
#include "ProgramProcess.h"
#include "TrayTestDb.h"

#include "tray/Popup.h"

#include "platform/FlexGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zarno;
using namespace zarno::tray;
using zarno::mail::testing::DovecotServer;
using zarno::tray::testing::TrayTestDb;

namespace {

// The main program on the test's data folder, asked to end as the desktop
// does when the test is done.
struct ZarnoProcess : zarno::testing::ProgramProcess {
    explicit ZarnoProcess(const QString& home) : ProgramProcess(QStringLiteral("ZARNO"), home) {}
    ~ZarnoProcess() { terminate(); }

    // The boxes about mail. The test's database holds only the tables of
    // the tray and the mailbox, so the planner's windows complain apart.
    QStringList mailPrompts() const
    {
        return prompts().filter(QStringLiteral("mail"), Qt::CaseInsensitive);
    }
};

QByteArray message(const QByteArray& from, int n)
{
    return "Return-Path: <" + from + ">\r\nFrom: " + from + "\r\nSubject: Note " +
           QByteArray::number(n) + "\r\n\r\nText " + QByteArray::number(n) + "\r\n";
}

} // namespace

class TestMailEndToEnd : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DovecotServer> m_server;
    std::unique_ptr<TrayTestDb> m_db;
    std::unique_ptr<Popup> m_popup;
    qint64 m_ann = 0;

    // The sessions the server has ended, each program's alike.
    int sessionsEnded() const
    {
        QFile log(m_server->folder() + QStringLiteral("/dovecot.log"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count("Disconnected: Logged out"));
    }
    QStringList storedIds()
    {
        db::Statement query = m_db->db().prepare(QStringLiteral(
            "SELECT MessageID FROM \"Mail messages\" WHERE UserLink = :u ORDER BY MessageID"));
        query.bind(QStringLiteral(":u"), m_ann);
        QStringList ids;
        while (query.next())
            ids << query.text(QStringLiteral("MessageID"));
        return ids;
    }
    QWidget* child(const QString& name) const { return m_popup->findChild<QWidget*>(name); }
    QString mailLine() const
    {
        return static_cast<QLabel*>(child(QStringLiteral("LbLInfo2")))->text();
    }

private Q_SLOTS:
    void init()
    {
        if (!DovecotServer::available())
            QSKIP("dovecot is not installed");
        m_server = std::make_unique<DovecotServer>();
        m_server->waitReady();
        m_db = std::make_unique<TrayTestDb>();
        tray::testing::Mail mail{QStringLiteral("127.0.0.1"),
                                 QStringLiteral("test"),
                                 QStringLiteral("secret"),
                                 1,
                                 false,
                                 m_server->port};
        m_ann = m_db->addUser(QStringLiteral("Ann"), mail);
        m_db->db().exec(QStringLiteral("UPDATE \"User\" SET Client = 1, \"Close client\" = 1"));
        m_db->addContact(m_ann, QStringLiteral("bob@example.org"));
        // The notice panel listens before the main program looks for it.
        m_popup = std::make_unique<Popup>(PopupSetup{m_db->folder(), QStringLiteral(ZARNO_BIN_DIR),
                                                     [](const QString&, const QStringList&) {
                                                         return false;
                                                     }});
        QVERIFY(m_popup->Form_Load());
    }
    void cleanup()
    {
        m_popup.reset();
        m_db.reset();
        m_server.reset();
    }

    // The main program starts with the tray's mail request while the tray
    // checks the user it was handed: each message is stored once.
    void bothProgramsCheckAtOnce()
    {
        for (int n = 1; n <= 40; ++n)
            m_server->addMessage(QStringLiteral("%1.M1P1.test").arg(2000 + n),
                                 message("cy@example.org", n));
        ZarnoProcess zarno(m_db->folder());
        zarno.start({QStringLiteral("M2")});
        QTRY_COMPARE_WITH_TIMEOUT(sessionsEnded(), 2, 60000);
        QTRY_VERIFY(!m_popup->mailSession().isRunning());
        const QStringList ids = storedIds();
        QCOMPARE(ids.size(), 40);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 40);
        QCOMPARE(m_popup->state().notice.gNewMailCount, 40);
        QVERIFY(child(QStringLiteral("ErrorPanel"))->isHidden());
        QCOMPARE(zarno.mailPrompts(), QStringList{});
    }

    // As a new user meets it: mail that arrives shows within the minute,
    // the panel slides in, "View panel" acknowledges it, and the mail line
    // opens the mailbox, whose check finds nothing more to fetch.
    void newMailReachesThePanelAndTheMailbox()
    {
        ZarnoProcess zarno(m_db->folder());
        zarno.start();
        QTRY_COMPARE_WITH_TIMEOUT(sessionsEnded(), 1, 30000);
        QTRY_VERIFY(!m_popup->mailSession().isRunning());
        QCOMPARE(m_popup->state().notice.gNewMailCount, 0);

        m_server->addMessage(QStringLiteral("3001.M1P1.test"), message("bob@example.org", 1));
        m_server->addMessage(QStringLiteral("3002.M1P1.test"), message("eve@example.org", 2));
        QTRY_COMPARE_WITH_TIMEOUT(mailLine(), QStringLiteral("Mail 2 (Contacts = 1)"), 90000);
        QTRY_VERIFY(m_popup->isVisible());
        QTRY_VERIFY(child(QStringLiteral("NotificationPanel"))->isVisible());
        QCOMPARE(storedIds().size(), 2);

        QTest::mouseClick(child(QStringLiteral("CmdButton")), Qt::LeftButton);
        QVERIFY(child(QStringLiteral("NotificationPanel"))->isHidden());
        QCOMPARE(m_popup->state().notice.gNewMailSeen, 2);

        const int before = sessionsEnded();
        QTest::mouseClick(child(QStringLiteral("LbLInfo2")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sessionsEnded() > before, 30000);
        QCOMPARE(storedIds().size(), 2);
        QCOMPARE(zarno.mailPrompts(), QStringList{});
    }
};

QTEST_MAIN(TestMailEndToEnd)
#include "tst_MailEndToEnd.moc"
