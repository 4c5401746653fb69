// The document panel and mail in the real main window: a document mailed as
// an attachment of a quick mail, and the mail window's current message shown
// in the panel in place of the document.
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "documents/DocumentsModule.h"
#include "documents/RichEdit.h"
#include "documents/WordPanel.h"
#include "mail/Mail.h"
#include "mail/MailModule.h"
#include "mail/SimpleMail.h"
#include "mail/core/MailStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/HotKey.h"
#include "platform/MailHtmlView.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zarno;
using namespace zarno::documents;

namespace {

enum Button { Save = 3, Delete = 4, MailButton = 5, Print = 6 };

// The contact window as far as the panel reads it: the personal page with
// its e-mail box and the business page with its own.
struct ContactWindowFixture {
    QWidget window;
    QGroupBox* personal;
    QGroupBox* business;
    QLineEdit* email;
    QLineEdit* businessEmail;
    ContactWindowFixture()
    {
        window.setObjectName(QStringLiteral("ContactRecP"));
        auto* layout = new QVBoxLayout(&window);
        personal = new QGroupBox(&window);
        personal->setObjectName(QStringLiteral("Frame0"));
        business = new QGroupBox(&window);
        business->setObjectName(QStringLiteral("Frame2"));
        email = new QLineEdit(personal);
        email->setObjectName(QStringLiteral("ContactText3"));
        businessEmail = new QLineEdit(business);
        businessEmail->setObjectName(QStringLiteral("ContactText14"));
        layout->addWidget(personal);
        layout->addWidget(business);
        WindowRegistry::instance().add(&window);
    }
    ~ContactWindowFixture() { WindowRegistry::instance().remove(&window); }
};

} // namespace

class TestDocumentMail : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<shell::Main> m_main;

    WordPanel* panel() const { return WordPanel::instance(); }
    RichEdit& editor() const { return *panel()->RTF(); }
    Toolbar& toolbar() const { return *panel()->RTFToolbar(); }
    mail::SimpleMail* quickMail() const
    {
        return qobject_cast<mail::SimpleMail*>(core::findChildWindow(QStringLiteral("SimpleMail")));
    }
    mail::Mail* mailbox() const
    {
        return qobject_cast<mail::Mail*>(core::findChildWindow(QStringLiteral("Mail")));
    }
    QString documentCopy() const
    {
        return QDir(core::tmpMailFolder()).filePath(QStringLiteral("QVRTF___.RTF"));
    }
    QStringList prompts(const QString& title) const
    {
        QStringList shown;
        for (const dialogs::Shown& box : m_seam->shown()) {
            if (box.title == title)
                shown << box.prompt;
        }
        return shown;
    }
    void click(int button)
    {
        QToolButton* b = toolbar().button(button);
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Ann's Word Pad with a new external document holding the text.
    void openDocument(const QString& text)
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Word")));
        QTRY_VERIFY(panel() && panel()->isVisible());
        panel()->RTFToolbar_ButtonMenuClick(2,
                                            toolbar().menuEntry(2, QStringLiteral("New external")));
        QTest::keyClicks(&editor(), text);
        QVERIFY(panel()->DocChanged());
    }
    void storeMessage(const QString& subject, const QByteArray& message)
    {
        mail::NewMail mail;
        mail.messageId = subject;
        mail.subject = QStringLiteral("sender@example.org\r\nSubj:") + subject;
        mail.subject2 = subject;
        mail.replyTo = QStringLiteral("sender@example.org");
        mail.body = message;
        mail.received = Clock::instance().now();
        QVERIFY(mail::MailStore(core::database()).insert(core::app().gCurrentUserID, mail));
    }
    void openMailbox()
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Check mail")));
        QTRY_VERIFY(mailbox());
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("View all"));
    }
    void selectMessage(int row)
    {
        FlexGrid* list = mailbox()->grid(0);
        list->setRow(row);
        list->setRowSel(row);
    }
    void chooseMailMode(bool on)
    {
        QRadioButton* option = panel()->OptView(on ? 1 : 0);
        QVERIFY(option->isEnabled());
        QTest::mouseClick(option, Qt::LeftButton);
        QVERIFY(option->isChecked());
    }

private Q_SLOTS:
    void initTestCase()
    {
        mail::registerSchema();
        mail::registerWindows();
        documents::registerModule();
    }
    void init()
    {
        static int run = 0;
        qputenv("ZARNO_HOME", m_home.filePath(QStringLiteral("data%1").arg(++run)).toLocal8Bit());
        m_seam = std::make_unique<dialogs::Seam>();
        m_main = std::make_unique<shell::Main>(std::make_unique<FakeHotKey>(true));
        QVERIFY(m_main->MDIForm_Load());
        core::UserStore(core::database()).add(QStringLiteral("Ann"));
        auto* logon = qobject_cast<shell::User*>(core::findChildWindow(QStringLiteral("User")));
        QVERIFY(logon);
        logon->SubLoadUserList();
        logon->selectIndex(0);
        shell::SubStartUser();
        QVERIFY(core::app().gCurrentUserID > 0);
    }
    void cleanup()
    {
        m_seam->answer(dialogs::vbNo); // no save question keeps the close
        m_main.reset();
        core::setDatabase(nullptr);
        core::app().clearUser();
        m_seam.reset();
    }

    void recipientComesFromTheShownContactPage_data()
    {
        QTest::addColumn<bool>("personalShown");
        QTest::addColumn<bool>("businessShown");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("businessEmail");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("to");
        const QString ann = QStringLiteral("ann@home.example");
        const QString work = QStringLiteral("ann@work.example");
        QTest::newRow("personal, yes")
            << true << false << ann << work << int(dialogs::vbYes) << ann << ann;
        QTest::newRow("personal, no")
            << true << false << ann << work << int(dialogs::vbNo) << ann << QString();
        QTest::newRow("personal page empty")
            << true << false << QString() << work << int(dialogs::vbYes) << QString() << QString();
        QTest::newRow("both shown, personal empty")
            << true << true << QString() << work << int(dialogs::vbYes) << work << work;
        QTest::newRow("business, yes")
            << false << true << ann << work << int(dialogs::vbYes) << work << work;
    }
    void recipientComesFromTheShownContactPage()
    {
        QFETCH(bool, personalShown);
        QFETCH(bool, businessShown);
        QFETCH(QString, email);
        QFETCH(QString, businessEmail);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(QString, to);
        ContactWindowFixture contact;
        contact.personal->setVisible(personalShown);
        contact.business->setVisible(businessShown);
        contact.email->setText(email);
        contact.businessEmail->setText(businessEmail);

        openDocument(QStringLiteral("Quarterly figures"));
        QVERIFY(toolbar().isButtonEnabled(MailButton));
        m_seam->answer(answer);
        click(MailButton);
        QCOMPARE(prompts(QStringLiteral("Send mail")),
                 asked.isEmpty() ? QStringList()
                                 : QStringList{QStringLiteral("Send document to ") + asked});
        mail::SimpleMail* note = quickMail();
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->txtMail(0)->text(), to);
        QCOMPARE(note->txtMail(to.isEmpty() ? 0 : 1)->hasFocus(), true);

        // One attachment row, its part holding the document; the copy is gone.
        QCOMPARE(note->grid()->rows(), 1);
        QCOMPARE(note->grid()->textMatrix(0, 0), QStringLiteral("QVRTF___.RTF"));
        QFile part(note->partFile(0));
        QVERIFY(part.open(QIODevice::ReadOnly));
        const QByteArray encoded = part.readAll();
        QVERIFY(encoded.contains("QVRTF___.RTF"));
        const QByteArray body = encoded.mid(encoded.indexOf("\r\n\r\n") + 4);
        QVERIFY(QByteArray::fromBase64(body).contains("Quarterly figures"));
        QVERIFY(!QFile::exists(documentCopy()));
        QVERIFY(prompts(QStringLiteral("Error")).isEmpty());
    }

    void encodingFailureIsReportedAndLeavesAnEmptyRow()
    {
        openDocument(QStringLiteral("Notes"));
        click(MailButton);
        mail::SimpleMail* note = quickMail();
        QVERIFY(note);
        QCOMPARE(note->grid()->rows(), 1);
        // The next row's part file cannot be written: a folder is in its way.
        QVERIFY(QDir().mkpath(note->partFile(1)));
        click(MailButton);
        QCOMPARE(note->grid()->rows(), 2);
        QCOMPARE(note->grid()->textMatrix(1, 0), QString());
        const QStringList errors = prompts(QStringLiteral("Error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("5544")), qPrintable(errors.first()));
        QVERIFY(errors.first().contains(QStringLiteral("Error during encoding of QVRTF___.RTF!")));
        QVERIFY(!QFile::exists(documentCopy()));
        QDir(note->partFile(1)).removeRecursively();
    }

    void pictureAsksFirstAndYesCancels()
    {
        openDocument(QStringLiteral("With a picture "));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        editor().document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("dot")),
                                         picture);
        editor().textCursor().insertImage(QStringLiteral("dot"));
        m_seam->answer(dialogs::vbYes);
        click(MailButton);
        QCOMPARE(prompts(QStringLiteral("Mail warning")).size(), 1);
        QVERIFY(prompts(QStringLiteral("Mail warning"))
                    .first()
                    .endsWith(QStringLiteral("Cancel mailing operation?")));
        QVERIFY(!quickMail() || !quickMail()->isVisible());

        m_seam->answer(dialogs::vbNo);
        click(MailButton);
        QVERIFY(quickMail());
        QCOMPARE(quickMail()->grid()->textMatrix(0, 0), QStringLiteral("QVRTF___.RTF"));
    }

    void mailModeShowsTheCurrentMessageAndGivesTheDocumentBack_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("a document") << QStringLiteral("My draft");
        QTest::newRow("an empty document") << QString();
    }
    void mailModeShowsTheCurrentMessageAndGivesTheDocumentBack()
    {
        QFETCH(QString, document);
        storeMessage(QStringLiteral("plain"),
                     "From: sender@example.org\r\nSubject: plain\r\n\r\nPlain words here\r\n");
        storeMessage(QStringLiteral("html"),
                     "From: sender@example.org\r\nSubject: html\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: text/html; charset=utf-8\r\n\r\n<p>Rich <b>words</b></p>\r\n");
        openDocument(QStringLiteral("x"));
        editor().clear();
        QTest::keyClicks(&editor(), document);
        QVERIFY(!panel()->OptView(1)->isEnabled()); // the mail window is not open yet

        openMailbox();
        QTRY_VERIFY(panel()->OptView(1)->isEnabled());
        const int rows = mailbox()->grid(0)->rows();
        QCOMPARE(rows, 2);
        int plainRow = 0;
        if (!mailbox()->grid(0)->textMatrix(0, 0).contains(QStringLiteral("plain")))
            plainRow = 1;
        selectMessage(plainRow);
        chooseMailMode(true);

        // The message in the locked editor; nothing acts on it as a document.
        QVERIFY(editor().toPlainText().contains(QStringLiteral("Plain words here")));
        QVERIFY(editor().isReadOnly());
        QVERIFY(!panel()->RTFToolbarFrame()->isVisible());
        for (int b : {Save, Delete, MailButton, Print})
            QVERIFY2(!toolbar().isButtonEnabled(b), qPrintable(QString::number(b)));
        QVERIFY(mailbox()->grid(0)->isVisible() || !mailbox()->grid(0)->isHidden());
        QVERIFY(mailbox()->txtMailBody()->isHidden());
        QTest::keyClicks(&editor(), QStringLiteral("typed"));
        QVERIFY(!editor().toPlainText().contains(QStringLiteral("typed")));

        // Another message in the mail window follows into the panel: HTML
        // goes into the panel's own mail view.
        selectMessage(1 - plainRow);
        QTRY_VERIFY(panel()->Web()->isVisible());
        QVERIFY(panel()->Web()->messageHtml().contains(QStringLiteral("words")));
        QVERIFY(!editor().isVisible());
        QVERIFY(mailbox()->web()->isHidden());
        if (qEnvironmentVariableIsSet("ZARNO_SCREENSHOT"))
            m_main->grab().save(qEnvironmentVariable("ZARNO_SCREENSHOT"));
        // Choosing mail mode again keeps the document held from the first time.
        chooseMailMode(true);

        chooseMailMode(false);
        QCOMPARE(editor().toPlainText(), document);
        QVERIFY(editor().isVisible());
        QVERIFY(!panel()->Web()->isVisible());
        QVERIFY(!editor().isReadOnly());
        QVERIFY(panel()->RTFToolbarFrame()->isVisible());
        QVERIFY(toolbar().isButtonEnabled(Save));
        QVERIFY(toolbar().isButtonEnabled(MailButton));

        // The mail window's own views are its own again.
        selectMessage(plainRow);
        mailbox()->SubGetContentType();
        QVERIFY(!mailbox()->txtMailBody()->isHidden());
        QCOMPARE(editor().toPlainText(), document);
    }

    void closingTheMailWindowEndsMailMode()
    {
        storeMessage(QStringLiteral("plain"),
                     "From: sender@example.org\r\nSubject: plain\r\n\r\nPlain words here\r\n");
        openDocument(QStringLiteral("Kept safe"));
        openMailbox();
        QTRY_VERIFY(panel()->OptView(1)->isEnabled());
        chooseMailMode(true);
        QVERIFY(editor().toPlainText().contains(QStringLiteral("Plain words here")));
        // A view with no mail leaves no message on show.
        core::database().exec(QStringLiteral("DELETE FROM \"Mail messages\""));
        mailbox()->Toolbar_ButtonMenuClick(QStringLiteral("View all"));
        QVERIFY(editor().toPlainText().isEmpty());

        QVERIFY(WindowRegistry::unload(mailbox()));
        QTRY_VERIFY(!panel()->OptView(1)->isEnabled());
        QVERIFY(panel()->OptView(0)->isChecked());
        QCOMPARE(editor().toPlainText(), QStringLiteral("Kept safe"));
        QVERIFY(!editor().isReadOnly());
        QVERIFY(panel()->DocChanged());
    }

    void logoutInMailModeLeavesNeitherMailNorDocument()
    {
        storeMessage(QStringLiteral("plain"),
                     "From: sender@example.org\r\nSubject: plain\r\n\r\nPlain words here\r\n");
        openDocument(QStringLiteral("Ann's draft"));
        m_seam->answer(dialogs::vbNo);
        panel()->SubCheckMemoChange(); // unchanged: the logout asks nothing
        QVERIFY(!panel()->DocChanged());
        openMailbox();
        QTRY_VERIFY(panel()->OptView(1)->isEnabled());
        chooseMailMode(true);
        panel()->clearForLogout();
        QVERIFY(panel()->OptView(0)->isChecked());
        QVERIFY(editor().toPlainText().isEmpty());
        // Nothing of hers comes back when the next user leaves mail mode.
        panel()->OptView_Click(0);
        QVERIFY(editor().toPlainText().isEmpty());
        QVERIFY(panel()->RTFToolbarFrame()->isVisible());
    }
};

QTEST_MAIN(TestDocumentMail)
#include "tst_DocumentMail.moc"
