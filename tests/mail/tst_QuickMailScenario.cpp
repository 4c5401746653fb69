// A user reads, saves and opens attachments, replies, and sends notes and
// the questionnaire through the quick mail window.
#include "LoggedOnMain.h"
#include "ScriptedSmtpServer.h"
#include "contacts/ContactsModule.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "mail/Mail.h"
#include "mail/MailModule.h"
#include "mail/SimpleMail.h"
#include "mail/core/MailStore.h"
#include "mail/core/Uud.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"
#include "platform/MailHtmlView.h"
#include "platform/Toolbar.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace zarno;
using namespace zarno::mail;
using zarno::mail::testing::ScriptedSmtpServer;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/fixtures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message as the server received it, its dot-stuffing undone.
QByteArray received(const QByteArray& data)
{
    QList<QByteArray> lines = data.split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith('.'))
            line.remove(0, 1);
    return lines.join('\n');
}

} // namespace

class TestQuickMailScenario : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private:
    QList<QUrl> m_opened;

    Mail* mailbox() const
    {
        return qobject_cast<Mail*>(core::findChildWindow(QStringLiteral("Mail")));
    }
    SimpleMail* quickMail() const
    {
        return qobject_cast<SimpleMail*>(core::findChildWindow(QStringLiteral("SimpleMail")));
    }
    void logOn()
    {
        startMain(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
        QVERIFY(!m_app->logOn().isEmpty());
        core::app().gUserEmail = QStringLiteral("ann@example.org");
    }
    void useServer(const ScriptedSmtpServer& server)
    {
        core::app().gSMTPServer = QStringLiteral("127.0.0.1");
        core::app().gSMTPPort = server.port();
        core::app().gSMTPSecurity = 0;
        core::app().gSMTPAuthentication = false;
    }
    void store(const QByteArray& message, const QString& subject, const QString& replyTo)
    {
        NewMail mail;
        mail.messageId = subject;
        mail.subject = QStringLiteral("sender@example.org\r\nSubj:") + subject;
        mail.subject2 = subject;
        mail.replyTo = replyTo;
        mail.body = message;
        mail.received = Clock::instance().now();
        QVERIFY(MailStore(core::database()).insert(core::app().gCurrentUserID, mail));
    }
    // Opens the mailbox on all mail with the row of that subject current.
    void selectMessage(const QString& subject)
    {
        if (!mailbox())
            QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("View all"));
        FlexGrid* list = mailbox()->grid(0);
        for (int r = 0; r < list->rows(); ++r)
            if (list->textMatrix(r, 5) == subject) {
                list->setRow(r);
                list->setRowSel(r);
                return;
            }
        QFAIL("message not listed");
    }
    void dropFiles(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        QWidget* target = quickMail()->grid()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        delete data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        contacts::registerSchema();
        contacts::registerWindows();
        mail::registerSchema();
        mail::registerWindows();
        launch::setStarter({[this](const QUrl& url) {
                                m_opened << url;
                                return true;
                            },
                            [](const QString&, const QString&) { return false; }});
    }
    void init() { m_opened.clear(); }
    void cleanup()
    {
        endMain();
        core::app().clearUser();
    }

    void summaryTotals_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("percent");
        QTest::newRow("all at 0") << 0 << QStringLiteral(":  0\r") << QStringLiteral("0.0\r");
        QTest::newRow("all at 10") << 10 << QStringLiteral(":  90\r") << QStringLiteral("100.0\r");
        QTest::newRow("all at 5") << 5 << QStringLiteral(":  45\r") << QStringLiteral("50.0\r");
    }
    void summaryTotals()
    {
        QFETCH(int, value);
        QFETCH(QString, total);
        QFETCH(QString, percent);
        std::array<int, 18> ratings;
        ratings.fill(value);
        std::array<QString, 9> comments;
        comments[8] = QStringLiteral("fast");
        const QString text = feedbackSummary(QDate(2026, 12, 26), ratings, comments);
        QVERIFY(text.contains(QStringLiteral("Total for ease of use") + total));
        QVERIFY(text.contains(QStringLiteral("Ease of use %: ") + percent));
        QVERIFY(text.contains(QStringLiteral("Total for meets requirements") + total));
        QVERIFY(text.contains(QStringLiteral("Requirements %: ") + percent));
        QVERIFY(text.contains(QStringLiteral("Web viewer\r") + QString(30, QLatin1Char('=')) +
                              QStringLiteral("\rEase of use: ") + QString::number(value) +
                              QStringLiteral("\rRequirements: ") + QString::number(value) +
                              QStringLiteral("\rfast\r")));
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QCOMPARE(rtfPlainText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par W\\'f6rld \\{x\\}}"),
                 QStringLiteral("Hello\nWörld {x}"));
    }

    void viewShowsDecodedMessageWithItsCount()
    {
        logOn();
        store(fixture(QStringLiteral("mixed_nested_attachments.eml")), QStringLiteral("report"),
              QStringLiteral("andre@example.org"));
        store(fixture(QStringLiteral("alternative_text_html.eml")), QStringLiteral("lunch"),
              QStringLiteral("ada@example.org"));
        selectMessage(QStringLiteral("report"));
        mailbox()->Grid_DblClick(0);
        QVERIFY(mailbox()->txtMailBody()->isVisible());
        QCOMPARE(mailbox()->txtMailBody()->toPlainText(),
                 QStringLiteral(" 4 Attachments\n") + QString(40, QLatin1Char('=')) +
                     QStringLiteral("\nSee the files.\nSecond view."));
        mailbox()->Toolbar_ButtonClick(QStringLiteral("View"));
        QVERIFY(mailbox()->grid(0)->isVisible());

        selectMessage(QStringLiteral("lunch"));
        mailbox()->Toolbar_ButtonClick(QStringLiteral("View"));
        QVERIFY(mailbox()->web()->isVisible());
        QVERIFY(!mailbox()->txtMailBody()->isVisible());
        QVERIFY(mailbox()->web()->messageHtml().contains(QStringLiteral("Café <b>menu</b>")));
    }

    void attachmentsListOpenAndSave()
    {
        logOn();
        store(fixture(QStringLiteral("mixed_nested_attachments.eml")), QStringLiteral("report"),
              QStringLiteral("andre@example.org"));
        selectMessage(QStringLiteral("report"));
        Mail* box = mailbox();
        box->Toolbar_ButtonMenuClick(QStringLiteral("Attachments"));
        FlexGrid* list = box->grid(2);
        QVERIFY(list->isVisible());
        QStringList names;
        for (int r = 0; r < list->rows(); ++r)
            names << list->textMatrix(r, 1);
        QCOMPARE(names, (QStringList{"report.pdf", "attachment", QStringLiteral("übersicht.txt"),
                                     "README"}));
        box->Toolbar_ButtonDropDown();
        QVERIFY(box->toolbar()->menuEntry(2, QStringLiteral("Open"))->isEnabled());
        QVERIFY(!box->toolbar()->menuEntry(1, QStringLiteral("Reply"))->isEnabled());

        Uud uud;
        uud.LoadMessage(fixture(QStringLiteral("mixed_nested_attachments.eml")));
        const QByteArray pdf = uud.part(2)->content;

        // Row 2 is the third attachment, the part after the pdf and the notes.
        list->setRow(2);
        box->Grid_DblClick(2);
        QCOMPARE(m_opened.size(), 1);
        const QString opened = m_opened.first().toLocalFile();
        QCOMPARE(opened, Mail::viewerFolder() + QStringLiteral("/übersicht.txt"));
        QCOMPARE(fileBytes(opened), QByteArray("hello"));
        QCOMPARE(QFile::permissions(opened) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        QTemporaryDir target;
        dialogs::FileSeam files;
        files.answerFile(target.filePath(QStringLiteral("saved")));
        list->setRow(0);
        box->Toolbar_ButtonMenuClick(QStringLiteral("Save"));
        QCOMPARE(files.shown().size(), 1);
        QCOMPARE(files.shown().first().title, QStringLiteral("Save mail attachment"));
        QCOMPARE(files.shown().first().filters, QStringList{".pdf (*.pdf)"});
        QCOMPARE(files.shown().first().suggestedPath, QDir::home().filePath(QStringLiteral("report.pdf")));
        QCOMPARE(fileBytes(target.filePath(QStringLiteral("saved.pdf"))), pdf);

        files.answerFile(target.filePath(QStringLiteral("no/such/folder/x.pdf")));
        box->Toolbar_ButtonMenuClick(QStringLiteral("Save"));
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Unable to save mail attachment!")));
        files.answerCancel();
        m_seam->clear();
        // A name from the mail never names a folder.
        store(fixture(QStringLiteral("hostile_file_names.eml")), QStringLiteral("names"),
              QStringLiteral("x@example.org"));
        selectMessage(QStringLiteral("names"));
        box->Toolbar_ButtonMenuClick(QStringLiteral("Attachments"));
        list->setRow(0);
        files.answerCancel();
        box->Toolbar_ButtonMenuClick(QStringLiteral("Save"));
        QCOMPARE(files.shown().last().suggestedPath, QDir::home().filePath(QStringLiteral("passwd")));
        QCOMPARE(files.shown().last().filters, QStringList{"All files (*)"});
        files.answerCancel();
        box->Toolbar_ButtonMenuClick(QStringLiteral("Save"));
        QVERIFY(m_seam->shown().isEmpty());
    }

    void replyAndSendWithDroppedFiles()
    {
        logOn();
        store("Return-Path: <bob@example.org>\r\nSubject: Plans\r\n\r\nhi\r\n",
              QStringLiteral("Plans"), QStringLiteral("bob@example.org"));
        core::database().exec(
            QStringLiteral("INSERT INTO Contacts (UserLink, Name, Email) VALUES (:u, 'Bob', :e)"),
            {{QStringLiteral(":u"), core::app().gCurrentUserID},
             {QStringLiteral(":e"), QStringLiteral("Bob@Example.org")}});
        selectMessage(QStringLiteral("Plans"));
        mailbox()->Toolbar_ButtonDropDown();
        QVERIFY(mailbox()->toolbar()->menuEntry(1, QStringLiteral("Reply"))->isEnabled());
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("Reply"));
        SimpleMail* note = quickMail();
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->txtMail(0)->text(), QStringLiteral("bob@example.org"));
        QCOMPARE(note->txtMail(1)->text(), QStringLiteral("Re:Plans"));
        QCOMPARE(note->lblMail()->text(), QStringLiteral("ann@example.org"));
        note->rtfMailText()->setPlainText(QStringLiteral("See you.\n.\nBye"));

        QTemporaryDir dir;
        QStringList paths;
        QList<QByteArray> contents;
        for (int i = 0; i < 4; ++i) {
            paths << dir.filePath(QStringLiteral("file%1.dat").arg(i));
            contents << QByteArray(3000 + i * 1000, char('A' + i));
            QVERIFY(writePrivateFile(paths.last(), contents.last()));
        }
        note->optShow(1)->click();
        dropFiles(paths);
        QCOMPARE(note->grid()->rows(), 4);
        for (int r = 0; r < 4; ++r)
            QVERIFY(QFile::exists(note->partFile(r)));
        note->grid()->setRow(1);
        note->Toolbar_ButtonDropDown();
        QVERIFY(note->toolbar()->menuEntry(1, QStringLiteral("Remove"))->isEnabled());
        note->Toolbar_ButtonMenuClick(QStringLiteral("Remove"));
        paths.removeAt(1);
        contents.removeAt(1);
        QCOMPARE(note->grid()->rows(), 3);
        QVERIFY(!QFile::exists(note->partFile(3)));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(note->grid()->textMatrix(r, 0), paths[r]);

        // Two sends: the part files stay with their rows.
        for (int send = 0; send < 2; ++send) {
            ScriptedSmtpServer server;
            useServer(server);
            m_seam->answer(dialogs::vbNo);
            // Seen from inside the send's wait: the inputs, the main toolbar
            // and the minute checks are off, and the window manager idle.
            const bool timerBefore = m_main->timer().isActive();
            bool paused = false;
            QTimer::singleShot(0, this, [&] {
                paused = !m_main->timer().isActive() && !note->txtMail(0)->isEnabled() &&
                         !m_main->toolbar()->button(5)->isEnabled() && core::app().gMailSending;
            });
            note->Toolbar_ButtonClick(QStringLiteral("Send"));
            QVERIFY(paused);
            QCOMPARE(m_main->timer().isActive(), timerBefore);
            QVERIFY(m_main->toolbar()->button(5)->isEnabled());
            QVERIFY2(note->lblStatus()->text().isEmpty(), qPrintable(note->lblStatus()->text()));
            QVERIFY(!core::app().gMailSending);
            QVERIFY(note->txtMail(0)->isEnabled());
            QCOMPARE(server.commands.value(2), QByteArray("RCPT TO:<bob@example.org>"));
            Uud uud;
            QCOMPARE(uud.LoadMessage(received(server.data)), 0);
            QCOMPARE(uud.body().text, QStringLiteral("See you.\r\n.\r\nBye\r\n"));
            QCOMPARE(uud.attachmentCount(), 3);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(uud.PartName(i + 1), QFileInfo(paths[i]).fileName());
                QCOMPARE(uud.part(i + 1)->content, contents[i]);
            }
            // The recipient is a contact, whatever the letter case.
            QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Enter Email into contact history?"));
        }

        // A refused recipient leaves the status text and everything enabled.
        ScriptedSmtpServer refusing;
        refusing.replies.insert("RCPT", "550 no");
        useServer(refusing);
        m_seam->clear();
        note->Toolbar_ButtonClick(QStringLiteral("Send"));
        QCOMPARE(note->lblStatus()->text(), QStringLiteral("SMTP error, wrong response from mail server!"));
        QVERIFY(note->txtMail(0)->isEnabled());
        QVERIFY(m_seam->shown().isEmpty() || !m_seam->lastPrompt().startsWith(QStringLiteral("Enter")));
        QVERIFY(QFile::exists(note->partFile(0)));

        // A part file gone missing is reported; the rest still goes.
        QVERIFY(QFile::remove(note->partFile(1)));
        ScriptedSmtpServer server;
        useServer(server);
        m_seam->clear();
        m_seam->answer(dialogs::vbNo);
        note->Toolbar_ButtonClick(QStringLiteral("Send"));
        QVERIFY(m_seam->shown().first().prompt.startsWith(QStringLiteral("Error exporting mail data!")));
        QVERIFY(note->lblStatus()->text().isEmpty());
        Uud uud;
        QCOMPARE(uud.LoadMessage(received(server.data)), 0);
        QCOMPARE(uud.attachmentCount(), 2);
    }

    void menuNoteStartsWithTheRecipient()
    {
        logOn();
        QVERIFY(core::runMenuCommand(QStringLiteral("QuickMail")));
        SimpleMail* form = quickMail();
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), form->txtMail(0));
        // Already open with the focus elsewhere: it comes back to the recipient.
        form->txtMail(1)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form->txtMail(1));
        QVERIFY(core::runMenuCommand(QStringLiteral("QuickMail")));
        QCOMPARE(quickMail(), form);
        QTRY_COMPARE(QApplication::focusWidget(), form->txtMail(0));
    }

    void questionnaire()
    {
        logOn();
        QVERIFY(core::hasMenuCommand(QStringLiteral("Feedback")));
        QVERIFY(core::runMenuCommand(QStringLiteral("Feedback")));
        SimpleMail* form = quickMail();
        QVERIFY(form);
        QTRY_VERIFY(form->frmFeedback()->isVisible());
        QVERIFY(!core::app().gFeedbackMode);
        QCOMPARE(form->feedbackPages()->currentIndex(), 0);
        QVERIFY(form->rtfFeedback(0)->toPlainText().startsWith(
            QStringLiteral("No information is gathered from your computer")));
        for (int i = 0; i < 18; ++i)
            form->rating(i)->setValue(10);
        form->rtfFeedback(3)->setPlainText(QStringLiteral("tasks are fine"));
        for (int page = 0; page <= 9; ++page)
            form->CmdFwd_Click(page);
        QCOMPARE(form->feedbackPages()->currentIndex(), 10);
        form->CmdBack_Click(10);
        form->CmdFwd_Click(9);
        const QString summary = form->rtfFeedback(10)->toPlainText();
        QCOMPARE(summary.count(QStringLiteral("Evaluation date")), 1);
        QVERIFY(summary.contains(QStringLiteral("Ease of use %: 100.0")));
        QVERIFY(summary.contains(QStringLiteral("tasks are fine")));

        ScriptedSmtpServer server;
        useServer(server);
        qputenv("ZARNO_FEEDBACK_ADDRESS", "survey@example.net");
        form->CmdSend_Click();
        qunsetenv("ZARNO_FEEDBACK_ADDRESS");
        QCOMPARE(server.commands.value(2), QByteArray("RCPT TO:<survey@example.net>"));
        QVERIFY(received(server.data).contains("Subject: ZARNO feedback 12/26/2026"));
        QVERIFY(received(server.data).contains("Ease of use %: 100.0"));
        QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("SimpleMail")));

        // A failed send says so before the window closes.
        QVERIFY(core::runMenuCommand(QStringLiteral("Feedback")));
        form = quickMail();
        QTRY_VERIFY(form && form->frmFeedback()->isVisible());
        ScriptedSmtpServer refusing;
        refusing.greeting = "554 closed";
        useServer(refusing);
        m_seam->clear();
        form->CmdSend_Click();
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("SMTP error, wrong response from mail server!"));
        QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("SimpleMail")));

        // Cancel closes without a word to any server.
        QVERIFY(core::runMenuCommand(QStringLiteral("Feedback")));
        quickMail()->CmdCancel_Click(4);
        QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("SimpleMail")));
    }
};

QTEST_MAIN(TestQuickMailScenario)
#include "tst_QuickMailScenario.moc"
