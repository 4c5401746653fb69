// The tray's mail check against a scripted server and over stored rows: the
// panel's texts, the list and counts, and checks that meet.
#include "../mail/ScriptedPop3Server.h"
#include "TrayTestDb.h"

#include "tray/Popup.h"

#include "platform/FlexGrid.h"

#include <QLabel>
#include <QTcpServer>
#include <QTest>

using namespace zarno;
using namespace zarno::tray;
using zarno::mail::testing::ScriptedMessage;
using zarno::mail::testing::ScriptedPop3Server;
using zarno::tray::testing::TrayTestDb;

namespace {

PopupSetup setupFor(const QString& folder)
{
    return {folder, QStringLiteral("/nonexistent"), [](const QString&, const QStringList&) {
                return true;
            }};
}

QByteArray message(const QByteArray& from, const QByteArray& subject, const QByteArray& body = "Hi")
{
    return "From: " + from + "\r\nSubject: " + subject + "\r\nMessage-ID: <" + subject +
           "@example.org>\r\n\r\n" + body + "\r\n";
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestPopupMail : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TrayTestDb> m_db;
    std::unique_ptr<Popup> m_popup;

    FlexGrid* mailGrid() const { return m_popup->findChild<FlexGrid*>(QStringLiteral("Grid2")); }
    QStringList mailTexts() const
    {
        QStringList texts;
        for (int row = 0; row < mailGrid()->rows(); ++row)
            texts << mailGrid()->textMatrix(row, 0);
        return texts;
    }
    QString label(const QString& name) const { return m_popup->findChild<QLabel*>(name)->text(); }
    bool errorShown() const
    {
        return !m_popup->findChild<QWidget*>(QStringLiteral("ErrorPanel"))->isHidden();
    }
    QStringList storedSubjects(qint64 user)
    {
        db::Statement query = m_db->db().prepare(
            QStringLiteral("SELECT coalesce(Subject2, Subject) AS Subject2 FROM \"Mail messages\" "
                           "WHERE UserLink = :u ORDER BY RecID"));
        query.bind(QStringLiteral(":u"), user);
        QStringList subjects;
        while (query.next())
            subjects << query.text(QStringLiteral("Subject2"));
        return subjects;
    }
    qint64 userOn(quint16 port, bool onlyContacts = false,
                  const QString& password = QStringLiteral("secret"))
    {
        testing::Mail mail{
            QStringLiteral("127.0.0.1"), QStringLiteral("test"), password, 0, onlyContacts, port};
        return m_db->addUser(QStringLiteral("Ann"), mail);
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TrayTestDb>();
        m_popup = std::make_unique<Popup>(setupFor(m_db->folder()));
    }
    void cleanup()
    {
        m_popup.reset();
        m_db.reset();
    }

    // With nobody logged on, a check does not even prepare the list.
    void noUserDoesNothing()
    {
        mailGrid()->setRows(3);
        m_popup->SubCheckNewMail();
        QCOMPARE(mailGrid()->rows(), 3);
        QVERIFY(!errorShown());
    }

    // The new messages are stored with their listing identifiers, the whole
    // message and the mailbox's summary; the panel lists and counts them.
    void newMailIsStoredAndListed()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"uid-1", message("Bob <bob@example.org>", "First")},
                           {"uid-2", message("Eve <eve@example.org>", "Second")}};
        // Longer than the scrambler's key: stored in runs of its length.
        const QString password = QStringLiteral("a-passphrase-of-34-characters-long");
        const qint64 ann = userOn(server.port(), false, password);
        m_db->addContact(ann, QStringLiteral("  BOB@example.org "));
        m_db->addContact(ann, QString());

        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(label(QStringLiteral("MailDisplayType")), "Contact filter = Off");
        QTRY_VERIFY(!m_popup->mailSession().isRunning());
        QVERIFY(!errorShown());
        QCOMPARE(storedSubjects(ann), (QStringList{"First", "Second"}));
        db::Statement row = m_db->db().prepare(QStringLiteral(
            "SELECT MessageID, Subject, ReplyTo, MessageBody, Read FROM \"Mail messages\" "
            "WHERE UserLink = :u ORDER BY RecID LIMIT 1"));
        row.bind(QStringLiteral(":u"), ann);
        QVERIFY(row.next());
        QCOMPARE(row.text(QStringLiteral("MessageID")), "uid-1");
        QCOMPARE(row.text(QStringLiteral("Subject")), "Bob <bob@example.org>\r\nSubj:First");
        QCOMPARE(row.blob(QStringLiteral("MessageBody")), server.maildrop[0].body);
        QCOMPARE(row.int64(QStringLiteral("Read")), 0);
        QVERIFY(server.commands.contains("PASS " + password.toUtf8()));
        QVERIFY(!server.commands.contains("DELE 1"));

        QCOMPARE(mailTexts(), (QStringList{"Eve <eve@example.org>\r\nSubj:Second",
                                           "Bob <bob@example.org>\r\nSubj:First"}));
        QCOMPARE(m_popup->state().notice.gNewMailCount, 2);
        QCOMPARE(m_popup->state().notice.gContactMailCount, 1);
        QVERIFY(mailGrid()->cellFontBold(1, 0));
        QVERIFY(!mailGrid()->cellFontBold(0, 0));

        // Known messages are not fetched again.
        server.commands.clear();
        m_popup->SubCheckNewMail();
        QTRY_VERIFY(!m_popup->mailSession().isRunning());
        QVERIFY(!server.commands.contains("RETR 1"));
        QVERIFY(!server.commands.contains("RETR 2"));
        QCOMPARE(storedSubjects(ann).size(), 2);
        QCOMPARE(mailTexts().size(), 2);
    }

    // The list and the counts over the stored rows of one user.
    void listAndCounts_data()
    {
        QTest::addColumn<bool>("onlyContacts");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("newMail");
        QTest::addColumn<int>("contactMail");
        QTest::newRow("filter off")
            << false << QStringList{"Eve <eve@x.org>", "BOB@X.ORG", "Bob <bob@x.org>"} << 3 << 1;
        // A sender in capitals is no contact; the count still takes it.
        QTest::newRow("filter on") << true << QStringList{"Bob <bob@x.org>"} << 3 << 1;
    }
    void listAndCounts()
    {
        QFETCH(bool, onlyContacts);
        QFETCH(QStringList, listed);
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"), {{}, {}, {}, 0, onlyContacts});
        const qint64 other = m_db->addUser(QStringLiteral("Other"));
        m_db->addContact(ann, QStringLiteral("bob@x.org"));
        m_db->addMail(ann, QStringLiteral("1"), QStringLiteral("Bob <bob@x.org>"));
        m_db->addMail(ann, QStringLiteral("2"), QStringLiteral("Old <bob@x.org>"), true);
        m_db->addMail(ann, QStringLiteral("3"), QStringLiteral("BOB@X.ORG"));
        m_db->addMail(ann, QStringLiteral("4"), QStringLiteral("Eve <eve@x.org>"));
        m_db->addMail(other, QStringLiteral("5"), QStringLiteral("Bob <bob@x.org>"));

        m_popup->DDELink_Change(QString::number(ann));
        m_popup->SubViewMailFile();
        QCOMPARE(mailTexts(), listed);
        QTEST(m_popup->state().notice.gNewMailCount, "newMail");
        QTEST(m_popup->state().notice.gContactMailCount, "contactMail");
        QCOMPARE(mailGrid()->textMatrix(listed.size() - 1, 3).toLongLong() > 0, true);
    }

    void noUnreadMail()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        m_db->addMail(ann, QStringLiteral("1"), QStringLiteral("Read"), true);
        m_popup->DDELink_Change(QString::number(ann));
        m_popup->SubViewMailFile();
        QCOMPARE(mailTexts(), QStringList{"No mail in this view..."});
        QCOMPARE(m_popup->state().notice.gNewMailCount, 0);
        QCOMPARE(m_popup->state().notice.gContactMailCount, 0);
    }

    // Each failure names itself on the panel; none raises a message box.
    void failures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("mailLine");
        QTest::newRow("wrong password")
            << 0
            << "Error loging onto mail service!\rCheck user name and password have been entered "
               "correctly!"
            << QStringList{} << "";
        QTest::newRow("stopped server")
            << 1 << "Error connecting to mail server! (Notice panel)"
            << QStringList{"No connection to 127.0.0.1"} << "Mail error?";
        QTest::newRow("cut off mid-message")
            << 2 << "Error while accessing mail!" << QStringList{} << "";
        QTest::newRow("endless listing")
            << 3 << "Error while accessing mail!" << QStringList{} << "";
        QTest::newRow("endless message")
            << 4 << "Error while accessing mail!" << QStringList{} << "";
    }
    void failures()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        ScriptedPop3Server server;
        server.refusePassword = kind == 0;
        if (kind == 2) {
            server.closeInsideMessage = 1;
            server.maildrop = {{"uid-1", message("a@b", "Cut")}};
        }
        if (kind == 3)
            server.endlessListing = "uid";
        if (kind == 4) {
            server.maildrop = {{"uid-1", message("a@b", "Whole")}, {"uid-2", message("a@b", "No")}};
            server.endlessRetr = 2;
        }
        const qint64 ann = userOn(kind == 1 ? closedPort() : server.port());
        m_popup->DDELink_Change(QString::number(ann));
        QTRY_VERIFY_WITH_TIMEOUT(!m_popup->mailSession().isRunning(), 20000);
        // Only a message that came whole is stored.
        QCOMPARE(storedSubjects(ann), kind == 4 ? QStringList{"Whole"} : QStringList{});
        QTRY_VERIFY(errorShown());
        QCOMPARE(label(QStringLiteral("ErrorVal2")), error);
        QTEST(mailTexts(), "list");
        QFETCH(QString, mailLine);
        if (!mailLine.isEmpty())
            QCOMPARE(label(QStringLiteral("LbLInfo2")), mailLine);
    }

    // Failures of the tray's own tables go to the panel too.
    void tableFailures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("connections");
        QTest::newRow("mail table missing") << "DROP TABLE \"Mail messages\""
                                            << "Error loading mail file!" << 0;
        QTest::newRow("contacts table missing") << "DROP TABLE Contacts"
                                                << "Error loading contact email references!" << 1;
        QTest::newRow("messages cannot be written")
            << "CREATE TRIGGER refuse BEFORE INSERT ON \"Mail messages\" BEGIN "
               "SELECT RAISE(ABORT, 'disk full'); END"
            << "Error while writing mail to file!" << 1;
    }
    void tableFailures()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        ScriptedPop3Server server;
        server.maildrop = {{"uid-1", message("a@x.org", "Lost")}};
        const qint64 ann = userOn(server.port());
        m_db->db().exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        m_db->db().exec(sql);
        m_popup->DDELink_Change(QString::number(ann));
        QTRY_VERIFY(!m_popup->mailSession().isRunning());
        QVERIFY(errorShown());
        QCOMPARE(label(QStringLiteral("ErrorVal2")), error);
        QTEST(server.connections, "connections");
    }

    // A blank server ends the check quietly; the next one tries the
    // placeholder as a host name and says so.
    void blankServer()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(m_popup->state().gMailServer, "unknown mail server!");
        QVERIFY(!errorShown());
        QCOMPARE(mailGrid()->rows(), 0);

        m_popup->SubCheckNewMail();
        QCOMPARE(mailTexts(), QStringList{"No connection to unknown mail server!"});
        QCOMPARE(label(QStringLiteral("LbLInfo2")), "Mail error?");
    }

    // "No new mail" stands until the quit is answered; then the list.
    void noNewMail()
    {
        ScriptedPop3Server server;
        server.silentAfter = "QUIT";
        const qint64 ann = userOn(server.port(), true);
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(label(QStringLiteral("MailDisplayType")), "Contact filter = On");
        QTRY_VERIFY(server.commands.contains("QUIT"));
        QCOMPARE(mailTexts(), QStringList{"No new mail"});
        m_popup->SubCheckNewMail(); // abandons the silent one
        QTRY_COMPARE(server.commands.count("QUIT"), 2);
        QCOMPARE(mailTexts(), QStringList{"No new mail"});
    }

    // Another user's id in mid-download keeps what arrived whole as the
    // first user's mail and shows nothing of it to the second.
    void userSwitchMidDownload()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"uid-1", message("Bob <bob@x.org>", "Mine")},
                           {"uid-2", message("Bob <bob@x.org>", "Stalled")}};
        server.silentAtRetr = 2;
        const qint64 ann = userOn(server.port());
        const qint64 bob = m_db->addUser(QStringLiteral("Bob"));
        m_db->addMail(bob, QStringLiteral("b-1"), QStringLiteral("For Bob"));

        m_popup->DDELink_Change(QString::number(ann));
        QTRY_VERIFY(server.commands.contains("RETR 2"));
        m_popup->DDELink_Change(QString::number(bob));
        QVERIFY(!m_popup->mailSession().isRunning());
        QCOMPARE(storedSubjects(ann), QStringList{"Mine"});
        QCOMPARE(storedSubjects(bob), QStringList{"For Bob"});
        m_popup->SubViewMailFile();
        QCOMPARE(mailTexts(), QStringList{"For Bob"});
        QCOMPARE(m_popup->state().notice.gNewMailCount, 1);
    }

    // While a message trickles in, the main program can save: what was
    // stored is committed before the check waits for the server.
    void mainProgramSavesDuringASlowMessage()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"uid-1", message("a@x.org", "Whole")},
                           {"uid-2", message("a@x.org", "Slow", QByteArray(3000, 'x'))}};
        server.dripRetr = 2;
        const qint64 ann = userOn(server.port());
        m_popup->DDELink_Change(QString::number(ann));
        // "RETR 2" reaches the server after the first message was stored.
        QTRY_VERIFY(server.commands.contains("RETR 2"));
        try {
            m_db->addUser(QStringLiteral("Bob")); // waits for the lock as the main program does
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(m_popup->mailSession().retrievedCount(), 1); // still trickling
        QCOMPARE(storedSubjects(ann), QStringList{"Whole"});
    }

    // A refresh abandons a running check after committing what arrived;
    // the timed check leaves it running.
    void refreshAbandonsTimedWaits()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"uid-1", message("a@x.org", "Whole")},
                           {"uid-2", message("a@x.org", "Stalled")}};
        server.silentAtRetr = 2;
        const qint64 ann = userOn(server.port());
        m_popup->DDELink_Change(QString::number(ann));
        QTRY_VERIFY(server.commands.contains("RETR 2"));

        m_popup->SubCheckNewMail(false);
        QCOMPARE(server.connections, 1);
        QVERIFY(m_popup->mailSession().isRunning());

        m_popup->CmdRefresh_Click();
        QCOMPARE(storedSubjects(ann), QStringList{"Whole"});
        QTRY_COMPARE(server.connections, 2);
        QTRY_COMPARE(server.commands.count("RETR 2"), 2);
        QCOMPARE(server.commands.count("RETR 1"), 1);
    }
};

QTEST_MAIN(TestPopupMail)
#include "tst_PopupMail.moc"
