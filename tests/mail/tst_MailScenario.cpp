// The mailbox as a user meets it, in the real main window: set up the
// account, check mail, read it, mark it, delete some on the server.
#include "LoggedOnMain.h"
#include "ScriptedPop3Server.h"
#include "contacts/ContactHistory.h"
#include "contacts/ContactStore.h"
#include "contacts/ContactsModule.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "mail/Mail.h"
#include "mail/MailModule.h"
#include "mail/MailProps.h"
#include "mail/core/Uud.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/Toolbar.h"
#include "shell/Main.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>

using namespace zarno;
using namespace zarno::mail;
using zarno::mail::testing::ScriptedPop3Server;

namespace {

QByteArray message(const char* from, const char* subject)
{
    return QByteArray("Return-Path: <") + from + ">\r\nFrom: " + from + "\r\nSubject: " + subject +
           "\r\n\r\nText of " + subject + "\r\n";
}

} // namespace

class TestMailScenario : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private:
    Mail* mailbox() const
    {
        return qobject_cast<Mail*>(core::findChildWindow(QStringLiteral("Mail")));
    }
    QStringList listed() const
    {
        QStringList subjects;
        const FlexGrid* list = mailbox()->grid(0);
        for (int r = 0; r < list->rows(); ++r)
            subjects << list->textMatrix(r, 0);
        return subjects;
    }
    int storedCount() const
    {
        return core::database()
            .scalar(QStringLiteral("SELECT count(*) FROM \"Mail messages\""))
            .toInt();
    }
    void logOn()
    {
        startMain(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
        QVERIFY(!m_app->logOn().isEmpty());
    }
    void setUpAccount(quint16 port, const QString& password = QStringLiteral("secret"))
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Mail properties")));
        auto* props = qobject_cast<MailProps*>(core::findChildWindow(QStringLiteral("MailProps")));
        QVERIFY(props);
        QTRY_VERIFY(props->isVisible());
        props->mailPropText(1)->setText(QStringLiteral("127.0.0.1"));
        props->findChild<QLineEdit*>(QStringLiteral("MailPortText"))
            ->setText(QString::number(port));
        props->mailPropText(2)->setText(QStringLiteral("test"));
        props->mailPropText(3)->setText(password);
        props->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(core::app().gMailPort, int(port));
    }
    // The identifiers another connection sees: only committed rows.
    QStringList committedIds() const
    {
        auto other = db::Database::open(core::database().path(), settings::databasePassword());
        db::Statement query = other->prepare(
            QStringLiteral("SELECT MessageID FROM \"Mail messages\" ORDER BY RecID"));
        QStringList ids;
        while (query.next())
            ids << query.text(QStringLiteral("MessageID"));
        return ids;
    }
    void tearDown()
    {
        endMain();
        core::app().clearUser();
    }

private Q_SLOTS:
    void initTestCase()
    {
        contacts::registerSchema();
        contacts::registerWindows();
        mail::registerSchema();
        mail::registerWindows();
    }
    void cleanup() { tearDown(); }

    void checkReadMarkAndDelete()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("ann@example.org", "first")},
                           {"u2", message("bob@example.org", "second")},
                           {"u3", message("cy@example.org", "third")}};
        logOn();
        setUpAccount(server.port());

        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QVERIFY(mailbox());
        QTRY_COMPARE(listed(),
                     QStringList({"cy@example.org\r\nSubj:third", "bob@example.org\r\nSubj:second",
                                  "ann@example.org\r\nSubj:first"}));
        QVERIFY(mailbox()->isVisible());
        QVERIFY(mailbox()->unreadOnlyView());
        QCOMPARE(mailbox()->mailDisplayType()->text(), QStringLiteral("Contact filter = Off"));
        QVERIFY(mailbox()->toolbar()->isButtonEnabled(2));
        QCOMPARE(mailbox()->grid(0)->textMatrix(0, 4), QStringLiteral("cy@example.org"));
        QVERIFY(m_seam->shown().isEmpty());

        // A second check finds everything known and fetches nothing.
        mailbox()->Toolbar_ButtonClick(QStringLiteral("Check"));
        QTRY_COMPARE(server.connections, 2);
        QTRY_COMPARE(listed().size(), 3);
        QCOMPARE(server.commands.count("RETR 1"), 1);
        QCOMPARE(storedCount(), 3);

        // Reading the newest: the unread view drops it, all mail shows it in
        // italics.
        mailbox()->grid(0)->setRow(0);
        mailbox()->grid(0)->setRowSel(0);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Read"));
        QCOMPARE(listed().size(), 2);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("View all"));
        QCOMPARE(listed().size(), 3);
        QVERIFY(mailbox()->grid(0)->cellFontItalic(0, 0));
        QVERIFY(!mailbox()->grid(0)->cellFontItalic(1, 0));

        // Today's mail is what arrived on the program clock's date.
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Today"));
        QCOMPARE(listed().size(), 3);
        (*m_clock)->advanceSecs(24 * 3600);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Today"));
        QCOMPARE(listed(), QStringList({"No mail in this view..."}));
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("View all"));

        // The source view shows the stored message as it came.
        mailbox()->grid(0)->setRow(1);
        mailbox()->grid(0)->setRowSel(1);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Source"));
        QVERIFY(mailbox()->txtMailBody()->isVisible());
        QCOMPARE(mailbox()->txtMailBody()->toPlainText().toUtf8(),
                 message("bob@example.org", "second").replace("\r\n", "\n"));
        mailbox()->Toolbar_ButtonClick(QStringLiteral("View"));
        QVERIFY(mailbox()->grid(0)->isVisible());

        // Deleting the two older ones, selected from the bottom up.
        mailbox()->grid(0)->setRow(2);
        mailbox()->grid(0)->setRowSel(1);
        mailbox()->Toolbar_ButtonDropDown();
        QVERIFY(mailbox()->toolbar()->menuEntry(1, QStringLiteral("Delete"))->isEnabled());
        m_seam->answer(dialogs::vbYes);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Delete"));
        QTRY_COMPARE(server.maildrop.size(), 1);
        QCOMPARE(server.deleted, QList<int>({1, 2}));
        QTRY_COMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral(" 2 message(s) deleted from mail server!\r\n"
                                                      "Delete message(s) from database?"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Delete mail"));
        QCOMPARE(storedCount(), 1);
        QTRY_COMPARE(server.connections, 4);
        QTRY_COMPARE(listed(), QStringList({"No mail in this view..."}));
        QCOMPARE(core::database()
                     .scalar(QStringLiteral("SELECT MessageID FROM \"Mail messages\""))
                     .toString(),
                 QStringLiteral("u3"));
    }

    void answeringNoKeepsTheRows()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("a@example.org", "one")},
                           {"u2", message("b@example.org", "two")}};
        logOn();
        setUpAccount(server.port());
        // The tray's mail request opens the mailbox with a check.
        m_main->handleLinkRequest(QStringLiteral("M2"));
        QVERIFY(mailbox());
        QTRY_COMPARE(listed().size(), 2);
        QVERIFY(mailbox()->isVisible());
        mailbox()->grid(0)->setRow(0);
        mailbox()->grid(0)->setRowSel(0);
        m_seam->answer(dialogs::vbNo);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Delete"));
        QTRY_COMPARE(server.deleted, QList<int>({2}));
        QTRY_COMPARE(server.connections, 3);
        QCOMPARE(storedCount(), 2);
    }

    void refusedLogonAndNoServer()
    {
        ScriptedPop3Server server;
        server.refusePassword = true;
        logOn();
        setUpAccount(server.port(), QStringLiteral("wrong"));
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_COMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->lastPrompt(),
                 QStringLiteral("Error loging onto mail service!\rCheck user name and password "
                                "have been entered correctly!"));
        QVERIFY(mailbox()->logonProgress()->isHidden());

        quint16 closedPort;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            closedPort = probe.serverPort();
        }
        core::app().gMailPort = closedPort;
        mailbox()->Toolbar_ButtonClick(QStringLiteral("Check"));
        QTRY_COMPARE(listed(), QStringList({"No connection to 127.0.0.1"}));
        QCOMPARE(m_seam->shown().size(), 1);
    }

    void blankServerAndTimedCheck()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("a@example.org", "one")}};
        logOn();
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QCOMPARE(core::app().gMailServer, QStringLiteral("unknown mail server!"));
        QCOMPARE(server.connections, 0);

        setUpAccount(server.port());
        core::app().gMailInterval = 1;
        for (int tick = 1; tick < 60; ++tick)
            mailbox()->Timer_Timer();
        QCOMPARE(server.connections, 0);
        mailbox()->Timer_Timer();
        QTRY_COMPARE(listed().size(), 1);
        QCOMPARE(server.connections, 1);
    }

    // What arrived whole is committed when the dialogue breaks off or a
    // user's check abandons it; the message cut short is not stored.
    void brokenDialoguesKeepWholeMessages()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("a@example.org", "one")},
                           {"u2", message("b@example.org", "two") + QByteArray(3000, 'x')},
                           {"u3", message("c@example.org", "three")}};
        server.closeInsideMessage = 2;
        logOn();
        setUpAccount(server.port());
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_COMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error while accessing mail!"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Mail read error"));
        QCOMPARE(committedIds(), QStringList({"u1"}));

        // A server that goes quiet inside a message: the user's next check
        // abandons that dialogue.
        server.closeInsideMessage = 0;
        server.silentAfter = "RETR";
        mailbox()->Toolbar_ButtonClick(QStringLiteral("Check"));
        QTRY_VERIFY(server.commands.count("RETR 2") == 2);
        mailbox()->Toolbar_ButtonClick(QStringLiteral("Check"));
        QTRY_COMPARE(server.connections, 3);
        QTRY_COMPARE(server.commands.count("RETR 2"), 3);
        QVERIFY(mailbox()->downloadSession().isRunning());
        QCOMPARE(committedIds(), QStringList({"u1"}));
        QCOMPARE(m_seam->shown().size(), 1);
    }

    // A server that never ends its listing or a message fails the dialogue
    // with the box; what came whole stays, nothing of the rest is stored.
    void endlessRepliesFailTheDialogue_data()
    {
        QTest::addColumn<bool>("endlessListing");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("listing") << true << QStringList{};
        QTest::newRow("second message") << false << QStringList{"u1"};
    }
    void endlessRepliesFailTheDialogue()
    {
        QFETCH(bool, endlessListing);
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("a@example.org", "one")},
                           {"u2", message("b@example.org", "two")}};
        if (endlessListing)
            server.endlessListing = "uid";
        else
            server.endlessRetr = 2;
        logOn();
        setUpAccount(server.port());
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_COMPARE_WITH_TIMEOUT(m_seam->shown().size(), 1, 20000);
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error while accessing mail!"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Mail read error"));
        QVERIFY(!mailbox()->downloadSession().isRunning());
        QVERIFY(mailbox()->logonProgress()->isHidden());
        QTEST(committedIds(), "stored");
    }

    // While a message trickles in, the other program can save: what was
    // stored is committed before the download waits for the server.
    void otherProgramSavesDuringASlowMessage()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("a@example.org", "one")},
                           {"u2", message("b@example.org", "two") + QByteArray(3000, 'x')}};
        server.dripRetr = 2;
        logOn();
        setUpAccount(server.port());
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        // "RETR 2" reaches the server after the first message was stored.
        QTRY_VERIFY(server.commands.contains("RETR 2"));

        // The other program's connection, with its usual wait for the lock.
        auto other = db::Database::open(core::database().path(), settings::databasePassword());
        try {
            core::UserStore(*other).add(QStringLiteral("Bob"));
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(mailbox()->downloadSession().retrievedCount(), 1); // still trickling
        QCOMPARE(committedIds(), QStringList({"u1"}));
    }

    // An attachment's name can neither hide a file in the home folder nor
    // be too long to save.
    void attachmentNamesAreSafeToSave()
    {
        const QString longName = QString(200, QChar(0x6587)) + QStringLiteral(".pdf");
        const QByteArray withFiles =
            "From: a@example.org\r\nSubject: files\r\nMIME-Version: 1.0\r\nContent-Type: "
            "multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
            "Two files.\r\n--b\r\n" +
            Uud::encodePart("alias rm='rm -rf /'", QStringLiteral("../../.bashrc"), "text/plain") +
            "\r\n--b\r\n" + Uud::encodePart("%PDF", longName, "application/pdf") + "\r\n--b--\r\n";
        ScriptedPop3Server server;
        server.maildrop = {{"u1", withFiles}};
        logOn();
        setUpAccount(server.port());
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_COMPARE(listed().size(), 1);
        QTRY_VERIFY(!mailbox()->downloadSession().isRunning());
        mailbox()->grid(0)->setRow(0);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Attachments"));
        FlexGrid* files = mailbox()->grid(2);
        QCOMPARE(files->rows(), 2);
        QCOMPARE(files->textMatrix(0, 1), QStringLiteral("_bashrc"));
        const QString cut = files->textMatrix(1, 1);
        QVERIFY(cut.endsWith(QStringLiteral(".pdf")) && cut.toUtf8().size() <= 255);

        dialogs::FileSeam fileSeam;
        fileSeam.answerCancel();
        files->setRow(0);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Save"));
        QCOMPARE(fileSeam.shown().last().suggestedPath, QDir::home().filePath("_bashrc"));

        QTemporaryDir target;
        const QString path = target.filePath(QFileInfo(cut).fileName());
        fileSeam.answerFile(path);
        files->setRow(1);
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Save"));
        QCOMPARE(fileSeam.shown().last().suggestedPath, QDir::home().filePath(cut));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("%PDF"));
        QVERIFY(m_seam->shown().isEmpty());
    }

    void contactFilterAndHistory()
    {
        ScriptedPop3Server server;
        server.maildrop = {{"u1", message("ann@example.org", "from a contact")},
                           {"u2", message("CARL@EXAMPLE.ORG", "capitals")},
                           {"u3", message("bob@example.org", "from another")}};
        logOn();
        // In ContactID order: a blank address, one that matches nothing, a
        // sender, a sender stored with capitals, and a part of every address.
        for (const char* email :
             {"   ", "nobody@else.org", "ann@example.org", "Bob@Example.org", "example.org"})
            core::database().exec(
                QStringLiteral("INSERT INTO Contacts (UserLink, Name, Email) VALUES (:u, 'c', :e)"),
                {{QStringLiteral(":u"), core::app().gCurrentUserID},
                 {QStringLiteral(":e"), QString::fromLatin1(email)}});
        setUpAccount(server.port());
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_COMPARE(listed().size(), 3);
        FlexGrid* list = mailbox()->grid(0);
        QCOMPARE(list->textMatrix(0, 3), QStringLiteral("4"));
        QCOMPARE(list->textMatrix(1, 3), QStringLiteral("0"));
        QCOMPARE(list->textMatrix(2, 3), QStringLiteral("3"));
        QVERIFY(list->cellFontBold(0, 0));
        QVERIFY(!list->cellFontBold(1, 0));

        // Only one selected row from a contact may go into the history.
        list->setRow(2);
        list->setRowSel(1);
        mailbox()->Toolbar_ButtonDropDown();
        QVERIFY(!mailbox()->toolbar()->menuEntry(1, QStringLiteral("Add to history"))->isEnabled());
        list->setRowSel(2);
        mailbox()->Toolbar_ButtonDropDown();
        QVERIFY(mailbox()->toolbar()->menuEntry(1, QStringLiteral("Add to history"))->isEnabled());
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Add to history"));
        QCOMPARE(core::app().gCurrentContactID, 3);
        const auto notes =
            contacts::ContactStore(core::database()).history(core::app().gCurrentUserID, 3);
        QCOMPARE(notes.size(), size_t(1));
        QVERIFY(notes.front().Memo->startsWith(
            QStringLiteral("Email received:ann@example.org\r\nSubj:from a contact\r")));
        QVERIFY(notes.front().Memo->contains(QStringLiteral("Text of from a contact")));
        QTRY_VERIFY(core::findChildWindow(QStringLiteral("ContactHistory"))->isVisible());
        QVERIFY(m_seam->shown().isEmpty());

        // With the filter on, mail from strangers is not listed.
        core::app().gOnlyContactMail = true;
        mailbox()->Toolbar_ButtonClick(QStringLiteral("Check"));
        QCOMPARE(mailbox()->mailDisplayType()->text(), QStringLiteral("Contact filter = On"));
        QTRY_COMPARE(listed(), QStringList({"bob@example.org\r\nSubj:from another",
                                            "ann@example.org\r\nSubj:from a contact"}));
    }

    void dropDownRules()
    {
        logOn();
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QVERIFY(core::runMenuCommand(QStringLiteral("Mail properties")));
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("View all"));
        QCOMPARE(listed(), QStringList({"No mail in this view..."}));
        mailbox()->Toolbar_ButtonDropDown();
        Toolbar* t = mailbox()->toolbar();
        for (const char* key : {"Delete", "Read", "All read", "Not read", "View all", "Today"})
            QVERIFY2(t->menuEntry(1, QString::fromLatin1(key))->isEnabled(), key);
        for (const char* key : {"Add to history", "Reply"})
            QVERIFY2(!t->menuEntry(1, QString::fromLatin1(key))->isEnabled(), key);
        QVERIFY(t->menuEntry(2, QStringLiteral("Source"))->isEnabled());
        QVERIFY(t->menuEntry(2, QStringLiteral("Attachments"))->isEnabled());
        for (const char* key : {"Open", "Save"})
            QVERIFY2(!t->menuEntry(2, QString::fromLatin1(key))->isEnabled(), key);

        // Marking the placeholder row fails and rebuilds the view.
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Read"));
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error marking mail!")));
        QCOMPARE(listed(), QStringList({"No mail in this view..."}));

        // A right click in the list closes the open property window.
        QVERIFY(core::FormIsLoaded(QStringLiteral("MailProps")));
        QTest::mouseClick(mailbox()->grid(0)->viewport(), Qt::RightButton);
        QVERIFY(!core::FormIsLoaded(QStringLiteral("MailProps")));
        QVERIFY(core::FormIsLoaded(QStringLiteral("Mail")));

        // A window too low for its list leaves the list no height.
        mailbox()->resize(mailbox()->width(), 10);
        mailbox()->Form_Resize();
        QCOMPARE(mailbox()->grid(0)->maximumHeight(), 0);
    }
};

QTEST_MAIN(TestMailScenario)
#include "tst_MailScenario.moc"
