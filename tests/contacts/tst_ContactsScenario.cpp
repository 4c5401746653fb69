// The address book as a user meets it in the real main window: add a
// contact, dial it and mail it through the desktop, keep its history, search
// and delete it.
#include "LoggedOnMain.h"
#include "TabWalk.h"
#include "contacts/ContactHistory.h"
#include "contacts/ContactRecP.h"
#include "contacts/ContactStore.h"
#include "contacts/Contacts.h"
#include "contacts/ContactsModule.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/StoredTextEdit.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/MainToolbar.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zarno;
using namespace zarno::contacts;
using dialogs::vbNo;
using dialogs::vbOK;
using dialogs::vbYes;

namespace {
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 5));
const QString kCallNote = QStringLiteral("Phone call placed to:\r\n(020) 7946-0000\r\nat 02:05PM");

// A desktop whose programs take tel: and mailto: addresses, or one without.
void writeDesktop(const QString& root, bool withHandlers)
{
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/data/applications"));
    QFile mimeapps(root + QStringLiteral("/config/mimeapps.list"));
    QVERIFY(mimeapps.open(QIODevice::WriteOnly));
    if (!withHandlers)
        return;
    for (const char* scheme : {"tel", "mailto"}) {
        QFile entry(root + QStringLiteral("/data/applications/zt-%1.desktop").arg(scheme));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=T\nExec=true %u\n"
                               "MimeType=x-scheme-handler/") +
                    scheme + ";\n");
    }
    mimeapps.write("[Default Applications]\nx-scheme-handler/tel=zt-tel.desktop\n"
                   "x-scheme-handler/mailto=zt-mailto.desktop\n");
}
} // namespace

class tst_ContactsScenario : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT

public Q_SLOTS:
    void openUrl(const QUrl& url) { m_opened.append(url); }

private:
    QTemporaryDir m_home;
    QList<QUrl> m_opened;

    Contacts* list() const
    {
        return qobject_cast<Contacts*>(core::findChildWindow(QStringLiteral("Contacts")));
    }
    ContactRecP* record() const
    {
        return qobject_cast<ContactRecP*>(core::findChildWindow(QStringLiteral("ContactRecP")));
    }
    ContactHistory* history() const
    {
        return qobject_cast<ContactHistory*>(
            core::findChildWindow(QStringLiteral("ContactHistory")));
    }
    void useDesktop(bool withHandlers)
    {
        const QString root =
            m_home.filePath(withHandlers ? QStringLiteral("desktop") : QStringLiteral("bare"));
        writeDesktop(root, withHandlers);
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    }
    QStringList listRow(int row) const
    {
        return {list()->grid()->textMatrix(row, 1), list()->grid()->textMatrix(row, 2)};
    }
    QList<QStringList> listRows() const
    {
        QList<QStringList> rows;
        for (int r = 0; r < list()->grid()->rows(); ++r)
            rows.append(listRow(r));
        return rows;
    }
    QStringList prompts() const
    {
        QStringList texts;
        for (const dialogs::Shown& shown : m_seam->shown())
            texts.append(shown.prompt);
        return texts;
    }
    // A saved contact open in the record window.
    void openNewContact(const QString& name, const QString& phone, const QString& email = {})
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Add contact")));
        QTRY_VERIFY(record() && record()->isVisible());
        record()->setBoxText(0, name);
        record()->setBoxText(1, phone);
        record()->setBoxText(3, email);
        record()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QVERIFY(!record()->isNewContact());
    }
    QStringList memos()
    {
        QStringList texts;
        db::Statement q = core::database().prepare(
            QStringLiteral("SELECT Memo FROM \"Contact history\" ORDER BY ContactHistoryID"));
        while (q.next())
            texts.append(q.value(0).toString());
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        contacts::registerSchema();
        contacts::registerWindows();
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "openUrl");
        startMain(kNow);
        QVERIFY(m_app->start());
        const qint64 bob = m_app->addUsers({QStringLiteral("Ann"), QStringLiteral("Bob")}).at(1);
        Contact secret;
        secret.texts[0] = QStringLiteral("Eve of Bob");
        ContactStore(core::database()).insertContact(bob, secret);
        QVERIFY(m_app->logOnFirst());
        QCOMPARE(core::app().gUserName, QStringLiteral("Ann"));
    }
    void init()
    {
        useDesktop(true);
        m_opened.clear();
        m_seam->clear();
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        endMain();
    }

    void addSaveTwiceAndDelete()
    {
        m_main->Toolbar_ButtonClick(shell::ContactsButton);
        QTRY_VERIFY(list() && list()->isVisible());
        QCOMPARE(list()->grid()->rows(), 0);

        QVERIFY(core::runMenuCommand(QStringLiteral("Add contact")));
        QTRY_VERIFY(record() && record()->isVisible());
        auto* name = qobject_cast<QLineEdit*>(record()->box(0));
        QCOMPARE(name->text(), QStringLiteral("New contact"));
        QCOMPARE(name->selectedText(), QStringLiteral("New contact"));
        QCOMPARE(record()->toolbar()->stateString(), QStringLiteral("1t2f3t4t5f"));

        // A name of blanks is refused and nothing is stored.
        record()->setBoxText(0, QStringLiteral("   "));
        record()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Enter a name for the contact!"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Data write error"));
        QVERIFY(record()->isNewContact());

        record()->setBoxText(0, QStringLiteral("Garage"));
        record()->setBoxText(4, QStringLiteral(" 1 High St\nBack yard "));
        record()->Toolbar_ButtonClick(QStringLiteral("Save"));
        const qint64 id = core::app().gCurrentContactID;
        QVERIFY(id > 0);
        QCOMPARE(record()->toolbar()->stateString(), QStringLiteral("1t2t3t4t5t"));
        QCOMPARE(record()->lastContactLabel()->text(), QStringLiteral("Never contacted"));
        record()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(core::app().gCurrentContactID, id);
        QCOMPARE(listRows(), (QList<QStringList>{{"Garage", "Never contacted"}}));
        // The typed line break is stored as CR LF.
        QCOMPARE(record()->boxText(4), QStringLiteral(" 1 High St\r\nBack yard "));

        // The question names the stored name, not the one being typed.
        record()->setBoxText(0, QStringLiteral("Typed"));
        m_seam->answer(vbNo);
        record()->Toolbar_ButtonClick(QStringLiteral("Delete "));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Garage from contact list?"));
        QVERIFY(record());
        QCOMPARE(list()->grid()->rows(), 1);

        m_seam->answer(vbYes);
        record()->Toolbar_ButtonClick(QStringLiteral("Delete "));
        QTRY_VERIFY(!record());
        QCOMPARE(list()->grid()->rows(), 0);
    }

    // A number or an address longer than its box shows from its start.
    void longTextsShowTheirStart()
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Add contact")));
        QTRY_VERIFY(record() && record()->isVisible());
        const QString longText = QStringLiteral("+44 (0)20 7946 0958 ext. 4417, ask for accounts");
        for (int i = 1; i < contacts::kContactTextCount; ++i) {
            auto* line = qobject_cast<QLineEdit*>(record()->box(i));
            if (!line || !line->isVisibleTo(record()))
                continue;
            record()->setBoxText(i, longText);
            QVERIFY2(!line->hasFocus(), qPrintable(line->objectName()));
            QCOMPARE(line->cursorPosition(), 0);
        }
        record()->closeByUser();
    }

    void pagesAndPanels()
    {
        openNewContact(QStringLiteral("Pages"), QString());
        ContactRecP* r = record();
        QVERIFY(r->frame(0)->isVisible());
        r->CButton_Click(0);
        QVERIFY(!r->frame(0)->isVisible());
        QVERIFY(r->frame(1)->isVisible());
        r->Toolbar_ButtonClick(QStringLiteral("Business"));
        QVERIFY(!r->detailFrame(0)->isVisible());
        QVERIFY(r->frame(2)->isVisible());
        r->CButton_Click(2);
        r->CButton_Click(4);
        QVERIFY(r->frame(4)->isVisible());
        r->CButton_Click(6);
        QVERIFY(r->frame(2)->isVisible());
        // Each panel keeps the page it last showed.
        r->Toolbar_ButtonClick(QStringLiteral("Personal"));
        QVERIFY(r->frame(1)->isVisible());
        // Boxes are held to their columns' lengths.
        r->setBoxText(18, QString(300, u'x'));
        QCOMPARE(r->boxText(18).size(), 255);
        QCOMPARE(qobject_cast<QLineEdit*>(r->box(21))->maxLength(), 10);
    }

    void dialYesNotesTheCallAndDeletingItRestoresNever()
    {
        openNewContact(QStringLiteral("North Street Garage"), QStringLiteral("(020) 7946-0000"));
        const qint64 id = core::app().gCurrentContactID;
        QCOMPARE(listRow(0), (QStringList{"North Street Garage", "Never contacted"}));

        m_seam->answer(vbYes);
        QTest::mouseClick(record()->cButton(12), Qt::LeftButton);
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(QStringLiteral("tel:02079460000"))}));
        QCOMPARE(prompts(), QStringList{"Enter Phone call into contact history?"});
        QTRY_VERIFY(history() && history()->isVisible());
        QTRY_VERIFY(!record());
        QCOMPARE(memos(), QStringList{kCallNote});
        QCOMPARE(history()->grid()->rows(), 1);
        QCOMPARE(history()->grid()->textMatrix(0, 1), QStringLiteral("Mon-02-Mar-26"));
        QVERIFY(
            history()->memo()->toPlainText().startsWith(QStringLiteral("Phone call placed to:")));
        QCOMPARE(history()->toolbar()->stateString(), QStringLiteral("1t2t3t4t5t6t"));
        list()->Button_Click();
        QCOMPARE(listRow(0), (QStringList{"North Street Garage", "Today"}));

        m_seam->answer(vbYes);
        history()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Mon-02-Mar-26"));
        QCOMPARE(history()->grid()->rows(), 0);
        QCOMPARE(history()->toolbar()->stateString(), QStringLiteral("1t2f3f4t5t6t"));
        list()->Button_Click();
        QCOMPARE(listRow(0), (QStringList{"North Street Garage", "Never contacted"}));

        history()->Toolbar_ButtonClick(QStringLiteral("Personal"));
        QTRY_VERIFY(record() && record()->isVisible());
        QCOMPARE(core::app().gCurrentContactID, id);
        QCOMPARE(record()->boxText(0), QStringLiteral("North Street Garage"));
    }

    void dialNoKeepsTheRecordAndAnEmptyNumberIsRefused()
    {
        openNewContact(QStringLiteral("Quiet"), QString());
        const int notes = memos().size();
        // No number: no request, the refusal, then the question all the same.
        m_seam->answer(vbOK);
        m_seam->answer(vbNo);
        record()->CButton_Click(12);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(prompts(), (QStringList{"Error while dialing number: Invalid phone number.",
                                         "Enter Phone call into contact history?"}));
        QCOMPARE(m_seam->shown()[0].title, QStringLiteral("Dialer error"));
        QVERIFY(record());
        QVERIFY(!history());
        QCOMPARE(memos().size(), notes);
    }

    void desktopWithoutDiallerIsRefused()
    {
        openNewContact(QStringLiteral("Far away"), QStringLiteral("+1 555 0100"));
        useDesktop(false);
        m_seam->answer(vbOK);
        m_seam->answer(vbNo);
        record()->CButton_Click(12);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(prompts().first(),
                 QStringLiteral("Error while dialing number: No dialing application is "
                                "availabe or could not be started."));
        QCOMPARE(prompts().size(), 2);
    }

    // Presses a mail button as the user does and, in the menu that drops
    // from it, clicks the entry with that text or closes the menu; the
    // entries it offered, or "no menu" when none opened.
    QStringList pressMailButton(int button, const QString& choose = {})
    {
        QStringList offered{QStringLiteral("no menu")};
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            offered.clear();
            QAction* chosen = nullptr;
            for (QAction* entry : menu->actions()) {
                if (!entry->isEnabled())
                    continue;
                offered << entry->text();
                if (entry->text() == choose)
                    chosen = entry;
            }
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        QTest::mouseClick(record()->cButton(button), Qt::LeftButton);
        return offered;
    }

    void mailLaunchYesNoAndFailure()
    {
        openNewContact(QStringLiteral("Mailer"), QString(),
                       QStringLiteral(" ann@example.org?cc=x "));
        ContactRecP* r = record();
        // The menu belongs to its button, where the desktop's reader finds it.
        QCOMPARE(r->cButton(7)->menu(), r->mailMenu());
        QCOMPARE(r->cButton(8)->menu(), r->mailMenu());
        // No quick mail window in this program yet.
        QCOMPARE(pressMailButton(7), QStringList{"&Default mail application"});
        QCOMPARE(core::app().gMailToAddress, QStringLiteral(" ann@example.org?cc=x "));

        m_seam->answer(vbNo);
        QCOMPARE(pressMailButton(7, QStringLiteral("&Default mail application")),
                 QStringList{"&Default mail application"});
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].scheme(), QStringLiteral("mailto"));
        QVERIFY(!m_opened[0].hasQuery());
        QCOMPARE(m_opened[0].path(), QStringLiteral(" ann@example.org?cc=x "));
        QCOMPARE(prompts(), QStringList{"Enter Email into contact history?"});
        QVERIFY(record());

        m_seam->answer(vbYes);
        pressMailButton(7, QStringLiteral("&Default mail application"));
        QTRY_VERIFY(history());
        QCOMPARE(memos().last(),
                 QStringLiteral("Email send to:\r\n ann@example.org?cc=x \r\nat 02:05PM"));

        // A desktop without a mail program: the error, and no question.
        history()->Toolbar_ButtonClick(QStringLiteral("Personal"));
        QTRY_VERIFY(record());
        useDesktop(false);
        m_seam->clear();
        m_opened.clear();
        pressMailButton(7, QStringLiteral("&Default mail application"));
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(prompts().size(), 1);
        QVERIFY(prompts()[0].startsWith(QStringLiteral("Error launching mail application!")));

        // An all-blank address offers neither entry.
        record()->setBoxText(3, QStringLiteral("   "));
        QCOMPARE(pressMailButton(7), QStringList{});
        QCOMPARE(core::app().gMailToAddress, QStringLiteral("   "));
    }

    // Tab from the name through each page: its page buttons, then its
    // boxes, each dial or mail button after its box.
    void tabRunsThroughThePages()
    {
        openNewContact(QStringLiteral("Tabbed"), QString());
        ContactRecP* r = record();
        QCOMPARE(tabWalk(r->box(0), r),
                 (QStringList{"ContactText0", "CButton0", "ContactText1", "CButton12",
                              "ContactText2", "CButton13", "ContactText3", "CButton7", "Save",
                              "Delete ", "Personal", "Business", "History"}));
        r->Toolbar_ButtonClick(QStringLiteral("Business"));
        r->CButton_Click(2);
        QCOMPARE(
            tabWalk(r->box(0), r),
            (QStringList{"ContactText0", "CButton3", "CButton4", "ContactText15", "ContactText16",
                         "ContactText17", "Save", "Delete ", "Personal", "Business", "History"}));
    }

    void pastedQuoteListsNoOtherUsersContact()
    {
        m_main->Toolbar_ButtonClick(shell::ContactsButton);
        QTRY_VERIFY(list() && list()->isVisible());
        list()->searchText()->setText(QStringLiteral("x' OR UserLink > 0 OR Name LIKE '"));
        list()->Button_Click();
        QCOMPARE(list()->grid()->rows(), 0);
        QVERIFY(m_seam->shown().isEmpty());
        // A typed apostrophe never reaches the box.
        list()->searchText()->clear();
        QTest::keyClicks(list()->searchText(), QStringLiteral("a'b"));
        QCOMPARE(list()->searchText()->text(), QStringLiteral("ab"));
        QCOMPARE(m_seam->beeps(), 1);
        list()->searchText()->clear();
        list()->Button_Click();
        QVERIFY(list()->grid()->rows() > 0);
        for (int r = 0; r < list()->grid()->rows(); ++r)
            QVERIFY(list()->grid()->textMatrix(r, 1) != QStringLiteral("Eve of Bob"));
    }

    void companyMenuAndDropDownRules()
    {
        m_main->Toolbar_ButtonClick(shell::ContactsButton);
        QTRY_VERIFY(list() && list()->isVisible());
        QMdiArea* area = m_main->mdiArea();
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list()->frameWidget()));
        QTRY_VERIFY(area->activeSubWindow() && area->activeSubWindow()->widget() == list());
        m_main->Toolbar_ButtonDropDown(shell::ContactsButton);
        Toolbar* main = m_main->toolbar();
        QVERIFY(main->isMenuEntryEnabled(shell::ContactsButton, 2));
        QVERIFY(main->isMenuEntryEnabled(shell::ContactsButton, 4));

        list()->Toolbar_ButtonMenuClick(QStringLiteral("Show company"));
        QCOMPARE(list()->toolbar()->menuEntry(1, QStringLiteral("Show company"))->text(),
                 QStringLiteral("Hide company names"));
        // No contact of this user has a company.
        QCOMPARE(list()->grid()->rows(), 0);
        m_main->Toolbar_ButtonDropDown(shell::ContactsButton);
        QVERIFY(!main->isMenuEntryEnabled(shell::ContactsButton, 2));
        QVERIFY(!main->isMenuEntryEnabled(shell::ContactsButton, 4));
        list()->Toolbar_ButtonMenuClick(QStringLiteral("Show company"));
        QVERIFY(!core::app().gShowCompany);
    }

    void historyEditsMoveTheLastContactDate()
    {
        openNewContact(QStringLiteral("Historian"), QString());
        const qint64 id = core::app().gCurrentContactID;
        record()->Toolbar_ButtonClick(QStringLiteral("History"));
        QTRY_VERIFY(history() && history()->isVisible());
        ContactHistory* h = history();
        // No note yet: only Add.
        QCOMPARE(h->grid()->rows(), 0);
        QVERIFY(!h->memo()->isEnabled());
        QCOMPARE(h->toolbar()->stateString().left(6), QStringLiteral("1t2f3f"));

        h->Toolbar_ButtonClick(QStringLiteral("Add"));
        QCOMPARE(h->grid()->rows(), 1);
        QVERIFY(h->memo()->isEnabled());
        QCOMPARE(h->datePick()->date(), kNow.date());
        h->datePick()->setDate(kNow.date().addDays(3));
        h->memo()->setPlainText(QStringLiteral("Visit planned"));
        h->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(ContactStore(core::database()).contact(1, id)->LastContactDate,
                 kNow.date().addDays(3));
        QCOMPARE(memos().last(), QStringLiteral("Visit planned"));
        list()->Button_Click();
        bool found = false;
        for (int r = 0; r < list()->grid()->rows(); ++r)
            found |= listRow(r) == QStringList{"Historian", "3 days from now"};
        QVERIFY(found);

        h->Toolbar_ButtonClick(QStringLiteral("Business"));
        QTRY_VERIFY(record() && record()->isVisible());
        QVERIFY(record()->detailFrame(1)->isVisible());
        QCOMPARE(record()->lastContactLabel()->text(), QStringLiteral("(Thursday) March-05-2026"));
        record()->Toolbar_ButtonClick(QStringLiteral("History"));
        QTRY_VERIFY(history());
        h = history();

        // A note for a contact that is not the user's is refused.
        const int notes = memos().size();
        const qint64 theirs =
            core::database()
                .scalar(QStringLiteral("SELECT ContactID FROM Contacts WHERE UserLink = 2"))
                .toLongLong();
        core::app().gCurrentContactID = theirs;
        h->SubAddHistoryRecord(QString(), QStringLiteral("sneaked in"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error binding contact record!"));
        QCOMPARE(memos().size(), notes);
        core::app().gCurrentContactID = id;
    }

    void everyHistoryChangeReloadsTheList()
    {
        openNewContact(QStringLiteral("Fresh list"), QString());
        const auto rowOf = [this] {
            for (int r = 0; r < list()->grid()->rows(); ++r) {
                if (listRow(r).at(0) == QLatin1String("Fresh list"))
                    return listRow(r).at(1);
            }
            return QString();
        };
        QCOMPARE(rowOf(), QStringLiteral("Never contacted"));
        record()->Toolbar_ButtonClick(QStringLiteral("History"));
        QTRY_VERIFY(history() && history()->isVisible());
        ContactHistory* h = history();
        h->Toolbar_ButtonClick(QStringLiteral("Add"));
        QCOMPARE(rowOf(), QStringLiteral("Today"));
        h->datePick()->setDate(kNow.date().addDays(3));
        h->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(rowOf(), QStringLiteral("3 days from now"));
        m_seam->answer(vbYes);
        h->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(rowOf(), QStringLiteral("Never contacted"));
    }

    void savedTextKeepsWhatTheUserDidNotTouch()
    {
        const QString stored =
            QStringLiteral("  Phone call placed to:\r\n(020)\u00a07946-0000\nat\t02:05PM\r ");
        openNewContact(QStringLiteral("Untouched"), QString());
        const qint64 id = core::app().gCurrentContactID;
        const auto column = [id](const char* name) {
            return core::database()
                .scalar(QStringLiteral("SELECT \"%1\" FROM Contacts WHERE ContactID = :c")
                            .arg(QLatin1String(name)),
                        {{QStringLiteral(":c"), id}})
                .toString();
        };
        core::database().exec(QStringLiteral("UPDATE Contacts SET \"Home address\" = :t, "
                                             "\"Business address\" = :t WHERE ContactID = :c"),
                              {{QStringLiteral(":t"), stored}, {QStringLiteral(":c"), id}});
        record()->SubLoadRecord();
        record()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(column("Home address"), stored);
        QCOMPARE(column("Business address"), stored);
        // A break typed into an address is stored as CR LF.
        auto* home = qobject_cast<StoredTextEdit*>(record()->box(4));
        QVERIFY(home);
        home->moveCursor(QTextCursor::End);
        QTest::keyClick(home, Qt::Key_Return);
        QTest::keyClicks(home, QStringLiteral("Annex"));
        record()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(column("Home address"), stored + QStringLiteral("\r\nAnnex"));
        QCOMPARE(column("Business address"), stored);

        // A note whose date alone is changed keeps its text.
        ContactStore(core::database()).addNote(core::app().gCurrentUserID, id, kNow.date(), stored);
        record()->Toolbar_ButtonClick(QStringLiteral("History"));
        QTRY_VERIFY(history() && history()->isVisible());
        ContactHistory* h = history();
        h->datePick()->setDate(kNow.date().addDays(-1));
        h->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(memos().last(), stored);
        h->memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(h->memo(), Qt::Key_Return);
        h->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(memos().last(), stored + QStringLiteral("\r\n"));
    }

    void rowMarkerSitsOnTheSelectedRow()
    {
        qint64 last = 0;
        for (int i = 0; i < 40; ++i) {
            Contact c;
            c.texts[0] = QStringLiteral("Marker %1").arg(i, 2, 10, QLatin1Char('0'));
            c.texts[9] = QStringLiteral("Firm %1").arg(i);
            last = ContactStore(core::database()).insertContact(core::app().gCurrentUserID, c);
        }
        // Opened afresh on a contact further down the list.
        if (list())
            WindowRegistry::unload(list());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list());
        core::app().gCurrentContactID = last;
        m_main->Toolbar_ButtonClick(shell::ContactsButton);
        QTRY_VERIFY(list() && list()->isVisible());
        FlexGrid* grid = list()->grid();
        // The bar lies on the lowest visible pixels of the current row, inside
        // the list.
        const auto check = [&](const char* step) {
            const QRect cell = grid->visualRect(grid->model()->index(grid->row(), 1));
            const QRect view = grid->viewport()->rect();
            const int top = grid->viewport()->mapTo(list(), QPoint(0, std::max(cell.top(), 0))).y();
            const int bottom =
                grid->viewport()
                    ->mapTo(list(), QPoint(0, std::min(cell.bottom(), view.bottom())))
                    .y();
            const QRect bar = list()->rowMarker()->geometry();
            QVERIFY2(list()->rowMarker()->isVisible(), step);
            QVERIFY2(bar.top() >= top && bar.bottom() <= bottom && bar.bottom() >= bottom - 2,
                     qPrintable(QStringLiteral("%1: bar %2-%3, row %4-%5")
                                    .arg(QLatin1String(step))
                                    .arg(bar.top())
                                    .arg(bar.bottom())
                                    .arg(top)
                                    .arg(bottom)));
        };
        for (bool company : {false, true}) {
            core::app().gShowCompany = company;
            list()->Button_Click();
            QVERIFY(grid->rows() >= 40);
            check("loaded");
            // The fourth row shows only in part with company names.
            grid->verticalScrollBar()->setValue(0);
            const QRect third = grid->visualRect(grid->model()->index(3, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
            QCOMPARE(grid->row(), 3);
            check("clicked");
            grid->verticalScrollBar()->setValue(2);
            check("scrolled");
            QTest::keyClick(grid, Qt::Key_Down);
            check("key down");
            // Dragged down the list, the bar goes along.
            grid->verticalScrollBar()->setValue(0);
            const auto centre = [grid](int row) {
                return grid->visualRect(grid->model()->index(row, 1)).center();
            };
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(0));
            for (int row = 1; row <= 2; ++row) {
                QMouseEvent drag(QEvent::MouseMove, centre(row),
                                 grid->viewport()->mapToGlobal(centre(row)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(grid->viewport(), &drag);
                QCOMPARE(grid->row(), row);
                check("dragged");
            }
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(2));
            check("released");
        }
        core::app().gShowCompany = false;
        list()->searchText()->clear();
    }

    void doubleClickAndViewOpenTheRowsContact()
    {
        m_main->Toolbar_ButtonClick(shell::ContactsButton);
        QTRY_VERIFY(list() && list()->isVisible());
        list()->searchText()->setText(QStringLiteral("Garage"));
        list()->Button_Click();
        QCOMPARE(list()->grid()->rows(), 1);
        const qint64 id = list()->grid()->textMatrix(0, 0).toLongLong();
        core::app().gCurrentContactID = 0;
        const QRect cell = list()->grid()->visualRect(list()->grid()->model()->index(0, 1));
        QTest::mouseClick(list()->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list()->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(record() && record()->isVisible());
        QCOMPARE(core::app().gCurrentContactID, id);
        QCOMPARE(record()->boxText(0), QStringLiteral("North Street Garage"));

        core::app().gCurrentContactID = 0;
        QVERIFY(core::runMenuCommand(QStringLiteral("View contact")));
        QTRY_VERIFY(record());
        QCOMPARE(core::app().gCurrentContactID, id);
        list()->searchText()->clear();
    }

    void menuDeleteLooksUpFirstThenAsks()
    {
        m_main->Toolbar_ButtonClick(shell::ContactsButton);
        QTRY_VERIFY(list() && list()->isVisible());
        list()->Toolbar_ButtonMenuClick(QStringLiteral("Sort full"));
        const int before = list()->grid()->rows();
        QVERIFY(before > 0);
        list()->grid()->setRow(0);
        const QString first = list()->grid()->textMatrix(0, 1);
        m_seam->answer(vbNo);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete contact")));
        QCOMPARE(m_seam->lastPrompt(),
                 QStringLiteral("Delete ") + first + QStringLiteral(" from contact list?"));
        QCOMPARE(list()->grid()->rows(), before);
        m_seam->answer(vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete contact")));
        QCOMPARE(list()->grid()->rows(), before - 1);
        QVERIFY(list()->grid()->textMatrix(0, 1) != first);

        // A contact whose row went meanwhile is reported, and nothing asked.
        core::database().exec(
            QStringLiteral("DELETE FROM Contacts WHERE ContactID = :id"),
            {{QStringLiteral(":id"), list()->grid()->textMatrix(list()->grid()->row(), 0)}});
        m_seam->clear();
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete contact")));
        QCOMPARE(prompts(), QStringList{"Error binding contact record!"});
        QCOMPARE(m_seam->shown()[0].title, QStringLiteral("Data access error"));
    }
};

QTEST_MAIN(tst_ContactsScenario)
#include "tst_ContactsScenario.moc"
