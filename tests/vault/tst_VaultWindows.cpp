// The vault as a user meets it in the real main window: entries made and
// changed in the entry window, dragged out of the list, launched, deleted
// from the window and from the menu, and the shown password copied.
#include "LoggedOnMain.h"
#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"
#include "platform/SecretData.h"
#include "platform/Toolbar.h"
#include "shell/Main.h"
#include "vault/PasswordProps.h"
#include "vault/PasswordRows.h"
#include "vault/Passwords.h"
#include "vault/SecretLineEdit.h"
#include "vault/VaultModule.h"
#include "vault/VaultStore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace zarno;
using namespace zarno::vault;

namespace {

const QString kHint = QString::fromLatin1(secret::kPasswordManagerHint);
const QString kMarker = QString::fromLatin1(secret::kSecretMarker);

// Drops the data on the widget as the desktop would; true when accepted.
bool dropOn(QWidget* target, const QMimeData& data)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class TestVaultWindows : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private:
    qint64 m_ann = 0;
    qint64 m_bob = 0;
    std::unique_ptr<QMimeData> m_dragged;
    QStringList m_navigated;
    QList<QUrl> m_opened;
    QStringList m_started;
    launch::Starter m_previousStarter;

    Passwords* list() const
    {
        return qobject_cast<Passwords*>(core::findChildWindow(QStringLiteral("Passwords")));
    }
    PasswordProps* entry() const
    {
        return qobject_cast<PasswordProps*>(core::findChildWindow(QStringLiteral("PasswordProps")));
    }
    int entryCount()
    {
        return core::database()
            .scalar(QStringLiteral("SELECT count(*) FROM \"Passwords Q\""))
            .toInt();
    }
    qint64 addEntry(qint64 user, const QString& description, const QString& userName,
                    const QString& password, const QString& launchApp)
    {
        return VaultStore(core::database())
            .insert(user, {description, userName, *storedPassword(password), launchApp});
    }
    void openList()
    {
        m_main->Toolbar_ButtonClick(m_main->toolbar()->buttonIndex(QStringLiteral("Passwords")));
        QVERIFY(list());
        QTRY_VERIFY(list()->isVisible());
    }
    void pressCell(Qt::MouseButton button, int row, int col)
    {
        FlexGrid* grid = list()->grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        QTest::mousePress(grid->viewport(), button, {}, cell.center());
        QTest::mouseRelease(grid->viewport(), button, {}, cell.center());
    }
    void clickSave() { entry()->Toolbar_ButtonClick(QStringLiteral("Save")); }
    void setBrowserShown(bool shown)
    {
        core::BrowserPanelCalls calls;
        calls.shown = [shown] { return shown; };
        calls.navigate = [this](const QString& a) { m_navigated.append(a); };
        core::setBrowserPanelCalls(calls);
    }

private Q_SLOTS:
    void initTestCase()
    {
        vault::registerSchema();
        vault::registerWindows();
        startMain(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const QList<qint64> users = m_app->logOn({QStringLiteral("Ann"), QStringLiteral("Bob")});
        QCOMPARE(users.size(), 2);
        m_ann = users[0];
        m_bob = users[1];
        QCOMPARE(core::app().gCurrentUserID, m_ann);
        Passwords::setDragExec([this](QMimeData* data) { m_dragged.reset(data); });
        m_previousStarter = launch::setStarter({[this](const QUrl& url) {
                                                    m_opened.append(url);
                                                    return true;
                                                },
                                                [this](const QString& program, const QString&) {
                                                    m_started.append(program);
                                                    return true;
                                                }});
    }

    void init()
    {
        core::database().exec(QStringLiteral("DELETE FROM \"Password entries\""));
        core::app().gCurrentPasswordID = 0;
        m_seam->clear();
        m_dragged.reset();
        m_navigated.clear();
        m_opened.clear();
        m_started.clear();
        setBrowserShown(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void cleanup() { core::SubCloseAllWindows(); }

    void cleanupTestCase()
    {
        launch::setStarter(m_previousStarter);
        Passwords::setDragExec({});
        core::setBrowserPanelCalls({});
        endMain();
    }

    void passwordsButtonAndMenuAreOffered()
    {
        Toolbar* toolbar = m_main->toolbar();
        const int button = toolbar->buttonIndex(QStringLiteral("Passwords"));
        QVERIFY(toolbar->isButtonEnabled(button));
        for (const char* key : {"Add password", "View password", "Delete password"})
            QVERIFY(core::hasMenuCommand(QString::fromLatin1(key)));
        // With the list active and empty, only adding is offered.
        openList();
        m_main->Toolbar_ButtonDropDown(button);
        QVERIFY(toolbar->menuEntry(button, QStringLiteral("Add password"))->isEnabled());
        QVERIFY(!toolbar->menuEntry(button, QStringLiteral("View password"))->isEnabled());
        QVERIFY(!toolbar->menuEntry(button, QStringLiteral("Delete password"))->isEnabled());
        addEntry(m_ann, QStringLiteral("Bank"), {}, QStringLiteral("x"), {});
        list()->SubLoadList();
        m_main->Toolbar_ButtonDropDown(button);
        QVERIFY(toolbar->menuEntry(button, QStringLiteral("Delete password"))->isEnabled());
    }

    void newEntrySavedTwiceIsOneRow()
    {
        openList();
        QVERIFY(core::runMenuCommand(QStringLiteral("Add password")));
        QVERIFY(entry());
        QTRY_VERIFY(entry()->isVisible());
        QLineEdit* description = entry()->inputTxt(0);
        QCOMPARE(description->text(), QStringLiteral("New password"));
        QCOMPARE(description->selectedText(), QStringLiteral("New password"));
        QTRY_VERIFY(description->hasFocus());
        QCOMPARE(entry()->toolbar()->stateString(), QStringLiteral("1t2f"));
        QVERIFY(!entry()->iconBuffer()->isEnabled());

        description->setText(QStringLiteral("Bank"));
        entry()->inputTxt(1)->setText(QStringLiteral("ann"));
        QLineEdit* password = entry()->inputTxt(2);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral("secret123") + QString(12, u'9'));
        QCOMPARE(password->text().size(), 20); // no 21st character
        password->setText(QStringLiteral("secret123"));
        entry()->inputTxt(3)->setText(QStringLiteral("https://bank.example"));
        QVERIFY(entry()->iconBuffer()->isEnabled());

        clickSave();
        QCOMPARE(entryCount(), 1);
        QCOMPARE(entry()->toolbar()->stateString(), QStringLiteral("1t2t"));
        QVERIFY(!entry()->isNewEntry());
        QCOMPARE(entry()->inputTxt(2)->echoMode(), QLineEdit::Password);
        clickSave();
        QCOMPARE(entryCount(), 1);

        // The list shows the entry's three icons and keeps no password.
        FlexGrid* grid = list()->grid();
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->textMatrix(0, 1), QStringLiteral("Bank"));
        for (int col : {2, 3, 4})
            QVERIFY(!grid->item(0, col)->data(Qt::DecorationRole).value<QPixmap>().isNull());
        for (int col = 0; col < grid->cols(); ++col)
            QVERIFY(!grid->textMatrix(0, col).contains(QStringLiteral("secret123")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        // Shown only after the toggle, and hidden again at the next load.
        entry()->showPassword()->setChecked(true);
        QCOMPARE(entry()->inputTxt(2)->echoMode(), QLineEdit::Normal);
        QCOMPARE(entry()->inputTxt(2)->text(), QStringLiteral("secret123"));
        clickSave();
        QVERIFY(!entry()->showPassword()->isChecked());
        QCOMPARE(entry()->inputTxt(2)->echoMode(), QLineEdit::Password);
    }

    // Tab walks the boxes as they stand on the screen, password included.
    void tabFollowsTheScreen()
    {
        openList();
        QVERIFY(core::runMenuCommand(QStringLiteral("Add password")));
        QTRY_VERIFY(entry() && entry()->inputTxt(0)->hasFocus());
        const QList<QWidget*> expected{entry()->inputTxt(1), entry()->inputTxt(2),
                                       entry()->showPassword(), entry()->inputTxt(3)};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        entry()->closeByUser();
    }

    void dragCarriesThePressedRowOnRequest()
    {
        addEntry(m_ann, QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("secret123"),
                 {});
        addEntry(m_ann, QStringLiteral("Mail"), QStringLiteral("ann@mail"), QStringLiteral("BT"),
                 {});
        openList();
        QCOMPARE(list()->grid()->row(), 0);

        // A press on another row's password drags that row's password.
        pressCell(Qt::LeftButton, 1, 4);
        QVERIFY(m_dragged);
        QCOMPARE(list()->dragKind(), 2);
        QCOMPARE(list()->grid()->row(), 1);
        auto* data = qobject_cast<secret::SecretMimeData*>(m_dragged.get());
        QVERIFY(data);
        QVERIFY(data->formats().contains(kHint));
        QVERIFY(data->formats().contains(kMarker));
        QCOMPARE(data->data(kHint), QByteArray("secret"));
        QCOMPARE(data->requests(), 0); // nothing made before the target asks
        QCOMPARE(data->text(), QStringLiteral("BT"));
        QCOMPARE(data->requests(), 1);

        // The right button drags too, here the first row's user name.
        pressCell(Qt::RightButton, 0, 3);
        QCOMPARE(list()->dragKind(), 1);
        QCOMPARE(m_dragged->text(), QStringLiteral("ann"));
        QVERIFY(m_dragged->hasFormat(kHint));

        // Neither the clipboard nor the database changed.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(entryCount(), 2);

        // The description column starts nothing.
        m_dragged.reset();
        pressCell(Qt::LeftButton, 0, 1);
        QVERIFY(!m_dragged);
        QCOMPARE(list()->dragKind(), 0);
    }

    void hoverHighlightsTheOfferedCell()
    {
        addEntry(m_ann, QStringLiteral("Bank"), QStringLiteral("   "), QStringLiteral("pw"), {});
        openList();
        FlexGrid* grid = list()->grid();
        auto hover = [&](int col) {
            const QRect cell = grid->visualRect(grid->model()->index(0, col));
            QTest::mouseMove(grid->viewport(), cell.center());
            QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                             grid->viewport()->mapToGlobal(QPointF(cell.center())), Qt::NoButton,
                             Qt::NoButton, {});
            QCoreApplication::sendEvent(grid->viewport(), &move);
        };
        const QColor plain = list()->menuLabel(2)->palette().color(QPalette::Window);
        hover(4);
        QCOMPARE(list()->menuLabel(2)->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
        hover(3); // a user name of blanks offers nothing
        QCOMPARE(list()->menuLabel(1)->palette().color(QPalette::Window), plain);
        QCOMPARE(list()->menuLabel(2)->palette().color(QPalette::Window), plain);
    }

    void launchGoesToBrowserOnlyWhileItShows()
    {
        addEntry(m_ann, QStringLiteral("Web"), {}, {}, QStringLiteral("www.bank.example"));
        addEntry(m_ann, QStringLiteral("Caps"), {}, {}, QStringLiteral("HTTP://BANK.example"));
        addEntry(m_ann, QStringLiteral("Blank"), {}, {}, QStringLiteral("   "));
        openList();
        setBrowserShown(true);
        pressCell(Qt::LeftButton, 0, 2);
        pressCell(Qt::LeftButton, 1, 2);
        pressCell(Qt::LeftButton, 2, 2);
        QCOMPARE(m_navigated, QStringList{"www.bank.example"});
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("http://bank.example"))});
        setBrowserShown(false);
        pressCell(Qt::LeftButton, 0, 2);
        QCOMPARE(m_opened.last(), QUrl(QStringLiteral("http://www.bank.example")));
        QCOMPARE(m_navigated.size(), 1);

        // The entry window's icon always goes to the desktop.
        setBrowserShown(true);
        core::app().gCurrentPasswordID = list()->grid()->textMatrix(0, 0).toLongLong();
        QVERIFY(core::runMenuCommand(QStringLiteral("View password")));
        QTRY_VERIFY(entry()->isVisible());
        QVERIFY(entry()->iconBuffer()->isEnabled());
        QTest::mouseClick(entry()->iconBuffer(), Qt::LeftButton);
        QCOMPARE(m_navigated.size(), 1);
        QCOMPARE(m_opened.size(), 3);
        QVERIFY(m_started.isEmpty());
    }

    void applicationBoxTakesOnlyItsOwnDrops()
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Add password")));
        QLineEdit* box = entry()->inputTxt(3);
        box->setText(QStringLiteral("/usr/bin/true"));

        secret::SecretMimeData secretData([] { return QStringLiteral("secret123"); });
        QVERIFY(!dropOn(box, secretData));
        QCOMPARE(box->text(), QStringLiteral("/usr/bin/true"));
        QCOMPARE(secretData.requests(), 0);

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/c d.txt"))});
        QVERIFY(dropOn(box, files));
        QCOMPARE(box->text(), QStringLiteral("/tmp/c d.txt"));
        QVERIFY(entry()->iconBuffer()->isEnabled());

        QMimeData tooLong;
        tooLong.setText(QString(256, u'x'));
        QVERIFY(!dropOn(box, tooLong));
        QCOMPARE(box->text(), QStringLiteral("/tmp/c d.txt"));

        QMimeData text;
        text.setText(QStringLiteral("www.example.org"));
        QVERIFY(dropOn(box, text));
        QCOMPARE(box->text(), QStringLiteral("www.example.org"));

        for (int i = 0; i < 3; ++i) {
            QLineEdit* other = entry()->inputTxt(i);
            const QString before = other->text();
            QVERIFY(!other->acceptDrops());
            dropOn(other, text);
            QCOMPARE(other->text(), before);
        }
    }

    void anotherUsersEntryIsNeverLoaded()
    {
        const qint64 bobs = addEntry(m_bob, QStringLiteral("Bob's"), QStringLiteral("bob"),
                                     QStringLiteral("hunter2"), {});
        openList();
        QCOMPARE(list()->grid()->rows(), 0);
        QVERIFY(!list()->rowMarker()->isVisible());
        core::app().gCurrentPasswordID = bobs;
        QVERIFY(core::runMenuCommand(QStringLiteral("View password")));
        QCOMPARE(entry()->toolbar()->stateString(), QStringLiteral("1f2f"));
        QVERIFY(!entry()->inputTxt(0)->isEnabled());
        QVERIFY(entry()->inputTxt(2)->text().isEmpty());
        // Nor deleted through the menu: the list has no row of it.
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete password")));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error binding password record!"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Data read error"));
        QCOMPARE(m_seam->shown().last().style, int(dialogs::vbExclamation));
        QCOMPARE(entryCount(), 1);
    }

    void deleteFromTheWindow()
    {
        addEntry(m_ann, QStringLiteral("Bank"), {}, QStringLiteral("pw"), {});
        const qint64 mail = addEntry(m_ann, QStringLiteral("Mail"), {}, QStringLiteral("pw"), {});
        openList();
        core::app().gCurrentPasswordID = mail;
        list()->SubLoadList();
        QCOMPARE(list()->grid()->row(), 1);
        FlexGrid* grid = list()->grid();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->model()->index(1, 1)).center());
        QTRY_VERIFY(entry() && entry()->isVisible());
        QCOMPARE(entry()->inputTxt(0)->text(), QStringLiteral("Mail"));

        m_seam->answer(dialogs::vbNo);
        entry()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Mail?"));
        QCOMPARE(m_seam->shown().last().style, 292);
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Delete password"));
        QCOMPARE(entryCount(), 2);
        QVERIFY(entry());

        m_seam->answer(dialogs::vbYes);
        entry()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(entryCount(), 1);
        QTRY_VERIFY(!entry());
        QCOMPARE(core::app().gCurrentPasswordID, 0);
        QCOMPARE(list()->grid()->rows(), 1);
        QCOMPARE(list()->grid()->row(), 0);
    }

    void deleteFromTheMenu()
    {
        addEntry(m_ann, QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("pw"), {});
        openList();
        QVERIFY(core::runMenuCommand(QStringLiteral("View password")));
        QTRY_VERIFY(entry() && entry()->isVisible());

        m_seam->answer(dialogs::vbNo);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete password")));
        // The question names the description, never the user name.
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Bank?"));
        QCOMPARE(m_seam->shown().last().style, 292);
        QVERIFY(entry());
        QCOMPARE(entryCount(), 1);

        m_seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete password")));
        QCOMPARE(entryCount(), 0);
        QTRY_VERIFY(!entry());
        QCOMPARE(list()->grid()->rows(), 0);
    }

    void stretchRightClickClosesTheEntryWindow()
    {
        addEntry(m_ann, QStringLiteral("Bank"), {}, QStringLiteral("pw"), {});
        core::app().gStretch = true;
        openList();
        QVERIFY(core::runMenuCommand(QStringLiteral("Add password")));
        QTRY_VERIFY(entry() && entry()->isVisible());
        FlexGrid* grid = list()->grid();
        const QPoint description = grid->visualRect(grid->model()->index(0, 1)).center();
        QTest::mouseMove(grid->viewport(), description);
        QMouseEvent move(QEvent::MouseMove, QPointF(description),
                         grid->viewport()->mapToGlobal(QPointF(description)), Qt::NoButton,
                         Qt::NoButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &move);
        auto* msg = m_main->findChild<QLabel*>(QStringLiteral("Msg"));
        QVERIFY(msg);
        QCOMPARE(msg->text(), QStringLiteral("Right mouse click to close propery window"));
        pressCell(Qt::RightButton, 0, 1);
        QTRY_VERIFY(!entry());
        QVERIFY(list());
        core::app().gStretch = false;
    }

    void failuresAreReportedWithoutTheSecret()
    {
        addEntry(m_ann, QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("secret123"),
                 {});
        openList();
        QVERIFY(core::runMenuCommand(QStringLiteral("View password")));
        QTRY_VERIFY(entry() && entry()->isVisible());
        entry()->inputTxt(2)->setText(QStringLiteral("changed1"));
        // Take the table away from under the view, which keeps its old name.
        core::database().exec(QStringLiteral("PRAGMA legacy_alter_table=ON"));
        core::database().exec(
            QStringLiteral("ALTER TABLE \"Password entries\" RENAME TO \"Moved away\""));

        clickSave();
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error saving password record!")));
        QCOMPARE(entry()->inputTxt(2)->text(), QStringLiteral("changed1"));
        QCOMPARE(list()->grid()->rows(), 1); // the list was not reloaded

        // A failed delete still goes back to the list, which reloads.
        m_seam->answer(dialogs::vbYes);
        entry()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(m_seam->shown().size(), 4);
        QVERIFY(m_seam->shown()[2].prompt.startsWith(QStringLiteral("Error deleting password!")));
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error accessing password list!")));
        QTRY_VERIFY(!entry());
        QCOMPARE(list()->grid()->rows(), 0);
        QVERIFY(!list()->rowMarker()->isVisible());

        core::database().exec(
            QStringLiteral("ALTER TABLE \"Moved away\" RENAME TO \"Password entries\""));
        core::database().exec(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        for (const dialogs::Shown& box : m_seam->shown()) {
            QVERIFY(!box.prompt.contains(QStringLiteral("secret123")));
            QVERIFY(!box.prompt.contains(QStringLiteral("changed1")));
        }
    }

    void aRowThatFailsToReadSaysSo_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("first row") << "Bank" << 0;
        QTest::newRow("second row") << "Mail" << 1;
    }
    void aRowThatFailsToReadSaysSo()
    {
        QFETCH(QString, broken);
        QFETCH(int, rowsLeft);
        addEntry(m_ann, QStringLiteral("Bank"), {}, QStringLiteral("pw"), {});
        addEntry(m_ann, QStringLiteral("Mail"), {}, QStringLiteral("pw"), {});
        // The named row cannot be read: its password overflows.
        const auto view = [](const QString& password) {
            return QStringLiteral("DROP VIEW \"Passwords Q\"; CREATE VIEW \"Passwords Q\" AS "
                                  "SELECT PasswordID, UserLink, Description, UserName, %1 AS "
                                  "Password, LaunchApp FROM \"Password entries\" "
                                  "ORDER BY PasswordID")
                .arg(password);
        };
        core::database().execScript(
            view(QStringLiteral("CASE WHEN Description = '%1' THEN abs(-9223372036854775807 - 1) "
                                "ELSE Password END")
                     .arg(broken)));
        m_seam->clear();
        openList();
        core::database().execScript(view(QStringLiteral("Password")));
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY2(m_seam->lastPrompt().startsWith(QStringLiteral("Error reading password data!")),
                 qPrintable(m_seam->lastPrompt()));
        QCOMPARE(list()->grid()->rows(), rowsLeft);
    }

    void copiedPasswordIsClearedAfterThirtySeconds()
    {
        addEntry(m_ann, QStringLiteral("Bank"), {}, QStringLiteral("secret123"), {});
        openList();
        QVERIFY(core::runMenuCommand(QStringLiteral("View password")));
        auto* box = qobject_cast<SecretLineEdit*>(entry()->inputTxt(2));
        QVERIFY(box);
        QClipboard* clipboard = QGuiApplication::clipboard();

        // Hidden, it copies nothing.
        box->selectAll();
        QTest::keySequence(box, QKeySequence::Copy);
        QCOMPARE(clipboard->text(), QStringLiteral("before"));

        entry()->showPassword()->setChecked(true);
        box->selectAll();
        QTest::keySequence(box, QKeySequence::Copy);
        QCOMPARE(clipboard->text(), QStringLiteral("secret123"));
        QVERIFY(clipboard->mimeData()->hasFormat(kHint));
        (*m_clock)->advanceSecs(29);
        secret::SecretClipboard::instance().checkExpiry();
        QCOMPARE(clipboard->text(), QStringLiteral("secret123"));
        (*m_clock)->advanceSecs(1);
        secret::SecretClipboard::instance().checkExpiry();
        QVERIFY(clipboard->text().isEmpty());

        // Something copied since is left alone.
        box->selectAll();
        QTest::keySequence(box, QKeySequence::Copy);
        clipboard->setText(QStringLiteral("mine"));
        (*m_clock)->advanceSecs(31);
        secret::SecretClipboard::instance().checkExpiry();
        QCOMPARE(clipboard->text(), QStringLiteral("mine"));
    }
};

QTEST_MAIN(TestVaultWindows)
#include "tst_VaultWindows.moc"
