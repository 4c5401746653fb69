// Users, logon and logout on real widgets: the main window started on a data
// folder of its own, the logon window driven by its object names, message
// boxes answered through the seam.
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "platform/DdeLink.h"
#include "platform/Dialogs.h"
#include "platform/HotKey.h"
#include "platform/Scrambler.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/PasswordInput.h"
#include "shell/User.h"

#include "StubList.h"
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;
using zarno::core::testing::StubList;

namespace {

// Answers the password prompt once it is up: each text in turn is typed and
// confirmed; "<esc>" presses Esc.
void answerPrompt(QStringList texts, QStringList* seenWhileWaiting = nullptr)
{
    QTimer::singleShot(20, [texts, seenWhileWaiting]() mutable {
        auto* prompt = qobject_cast<PasswordInput*>(QApplication::activeModalWidget());
        if (!prompt) {
            answerPrompt(texts, seenWhileWaiting);
            return;
        }
        if (seenWhileWaiting) {
            seenWhileWaiting->append(QString::number(core::app().gCurrentUserID));
            seenWhileWaiting->append(core::app().gUserName);
        }
        for (const QString& text : texts) {
            if (text == QLatin1String("<esc>")) {
                QTest::keyClick(prompt->passwordBox(), Qt::Key_Escape);
                return;
            }
            prompt->passwordBox()->setText(text);
            QTest::keyClick(prompt->passwordBox(), Qt::Key_Return);
        }
    });
}

} // namespace

class TestLogon : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<Main> m_main;
    QStringList m_opened;

    // One start of the program on the test's data folder.
    bool start()
    {
        stop();
        core::app() = core::ProgramVariables{};
        m_main = std::make_unique<Main>(std::make_unique<FakeHotKey>(true));
        return m_main->MDIForm_Load();
    }
    void stop()
    {
        m_main.reset();
        core::setDatabase(nullptr);
    }
    User* logon() const
    {
        return core::findChildWindow(QStringLiteral("User"))
                   ? qobject_cast<User*>(core::findChildWindow(QStringLiteral("User")))
                   : nullptr;
    }
    bool logonShown() const { return logon() && logon()->isVisible(); }
    QToolButton* button(const QString& key) const { return logon()->toolbar()->button(key); }
    QFrame* frame(int n) const
    {
        return logon()->findChild<QFrame*>(QStringLiteral("Frame%1").arg(n));
    }
    QLineEdit* userText(int n) const
    {
        return logon()->findChild<QLineEdit*>(QStringLiteral("UserText%1").arg(n));
    }
    QPushButton* cButton(int n) const
    {
        return logon()->findChild<QPushButton*>(QStringLiteral("CButton%1").arg(n));
    }
    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < logon()->listing()->count(); ++i)
            list << logon()->listing()->item(i)->text();
        return list;
    }
    QString selectedName() const
    {
        const auto* item = logon()->listing()->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
    qint64 addUser(const QString& name)
    {
        QTest::mouseClick(button(QStringLiteral("Add")), Qt::LeftButton);
        [&] {
            QVERIFY(frame(1)->isVisible());
        }();
        userText(0)->setFocus();
        QTest::keyClicks(userText(0), name);
        QTest::mouseClick(cButton(0), Qt::LeftButton);
        return logon()->selectedUserID().value_or(0);
    }
    core::UserStore store() const { return core::UserStore(core::database()); }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("ZARNO_HOME", m_root->filePath(QStringLiteral("data")).toLocal8Bit());
        m_seam = std::make_unique<dialogs::Seam>();
        core::clearProgramEnding();
        m_opened.clear();
        auto& registry = WindowRegistry::instance();
        const QStringList stubs{QStringLiteral("Calendar"), QStringLiteral("Contacts"),
                                QStringLiteral("Tasks")};
        for (const QString& name : stubs) {
            registry.registerFactory(name, [this, name] { return new StubList(name, &m_opened); });
        }
    }
    void cleanup()
    {
        stop();
        m_seam.reset();
        m_root.reset();
        core::clearProgramEnding();
    }

    void emptyDatabaseOffersOnlyAddAndClose()
    {
        QVERIFY(start());
        QVERIFY(logonShown());
        QCOMPARE(logon()->listing()->count(), 0);
        QVERIFY(button(QStringLiteral("Add"))->isEnabled());
        QVERIFY(button(QStringLiteral("Close"))->isEnabled());
        QVERIFY(!button(QStringLiteral("Logon"))->isEnabled());
        QVERIFY(!button(QStringLiteral("Edit"))->isEnabled());
        QVERIFY(!button(QStringLiteral("Delete"))->isEnabled());
        QCOMPARE(core::app().gCurrentUserID, qint64(0));
    }

    void addedUserIsSelectedWhereverItSorts()
    {
        QVERIFY(start());
        QTest::mouseClick(button(QStringLiteral("Add")), Qt::LeftButton);
        QTest::keyClicks(userText(0), QStringLiteral("   "));
        QVERIFY(!cButton(0)->isEnabled());
        // Enter saves nothing.
        QTest::keyClick(userText(0), Qt::Key_Return);
        QVERIFY(frame(1)->isVisible());
        QCOMPARE(logon()->listing()->count(), 0);
        QTest::keyClick(userText(0), Qt::Key_Escape);
        QVERIFY(!frame(1)->isVisible());

        addUser(QStringLiteral("Zed"));
        QCOMPARE(selectedName(), QStringLiteral("Zed"));
        addUser(QStringLiteral(" Amy "));
        QCOMPARE(names(), (QStringList{" Amy ", "Zed"}));
        QCOMPARE(selectedName(), QStringLiteral(" Amy "));
        QVERIFY(button(QStringLiteral("Logon"))->isEnabled());
        QVERIFY(button(QStringLiteral("Delete"))->isEnabled());

        // Names longer than 20 characters cannot be typed.
        QTest::mouseClick(button(QStringLiteral("Add")), Qt::LeftButton);
        QTest::keyClicks(userText(0), QString(25, QLatin1Char('n')));
        QCOMPARE(userText(0)->text().size(), 20);
    }

    void renameKeepsThePlaceUntilTheNextLoad()
    {
        QVERIFY(start());
        addUser(QStringLiteral("Bob"));
        const qint64 carol = addUser(QStringLiteral("Carol"));
        QTest::mouseClick(button(QStringLiteral("Edit")), Qt::LeftButton);
        QVERIFY(frame(2)->isVisible());
        QCOMPARE(userText(1)->text(), QStringLiteral("Carol"));
        QCOMPARE(userText(1)->selectedText(), QStringLiteral("Carol"));
        QTest::keyClicks(userText(1), QStringLiteral("Al"));
        QTest::mouseClick(cButton(1), Qt::LeftButton);
        QCOMPARE(names(), (QStringList{"Bob", "Al"}));
        QCOMPARE(store().find(carol)->Name, QStringLiteral("Al"));
        logon()->SubLoadUserList();
        QCOMPARE(names(), (QStringList{"Al", "Bob"}));
    }

    void deleteAsksAndNeverReusesTheId()
    {
        QVERIFY(start());
        addUser(QStringLiteral("Ann"));
        const qint64 bob = addUser(QStringLiteral("Bob"));

        m_seam->answer(dialogs::vbNo);
        QTest::mouseClick(button(QStringLiteral("Delete")), Qt::LeftButton);
        const auto asked = m_seam->shown().last();
        QCOMPARE(asked.prompt, QStringLiteral("Delete Bob from user list?"));
        QCOMPARE(asked.title, QStringLiteral("Delete user"));
        QCOMPARE(asked.style, dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2);
        QCOMPARE(names(), (QStringList{"Ann", "Bob"}));

        m_seam->answer(dialogs::vbYes);
        QTest::mouseClick(button(QStringLiteral("Delete")), Qt::LeftButton);
        QCOMPARE(names(), QStringList{"Ann"});
        // The deleted entry was the last: nothing is selected now.
        QCOMPARE(selectedName(), QString());
        QVERIFY(!button(QStringLiteral("Logon"))->isEnabled());
        QVERIFY(!button(QStringLiteral("Delete"))->isEnabled());

        const qint64 carol = addUser(QStringLiteral("Carol"));
        QVERIFY(carol > bob);
    }

    void singleUserIsLoggedOnAtStart()
    {
        QVERIFY(start());
        const qint64 ann = addUser(QStringLiteral("Ann"));
        QVERIFY(start());
        QCOMPARE(core::app().gCurrentUserID, ann);
        QCOMPARE(core::app().gUserName, QStringLiteral("Ann"));
        QVERIFY(!logonShown());
        QVERIFY(m_main->statusBarControl()->isEnabled());
        QCOMPARE(m_opened, QStringList{"Calendar"});
        QVERIFY(m_seam->shown().isEmpty());
    }

    void lockedAccountOnlyBecomesCurrentOnceTheRightPasswordIsTyped()
    {
        QVERIFY(start());
        const qint64 ann = addUser(QStringLiteral("Ann"));
        store().setPassword(ann, true,
                            scrambledToBlob(*core::ScrambleText(QStringLiteral("Tulip"))));

        QStringList seen;
        answerPrompt({QStringLiteral("rose"), QStringLiteral("tULIP")}, &seen);
        QVERIFY(start());
        QCOMPARE(seen, (QStringList{"0", ""}));
        QCOMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->shown()[0].prompt, QStringLiteral("Wrong password!"));
        QCOMPARE(m_seam->shown()[0].title, QStringLiteral("Password"));
        QCOMPARE(core::app().gCurrentUserID, ann);
        QVERIFY(core::app().gPasswordAccepted);
        QCOMPARE(m_opened, QStringList{"Calendar"});
    }

    void escAtThePromptEndsTheProgramWithNothingSaved()
    {
        QVERIFY(start());
        const qint64 ann = addUser(QStringLiteral("Ann"));
        store().setPassword(ann, true, scrambledToBlob(*core::ScrambleText(QStringLiteral("x"))));
        const auto before = store().find(ann);

        answerPrompt({QStringLiteral("<esc>")});
        QVERIFY(!start());
        QVERIFY(core::programEnding());
        QCOMPARE(m_main->exitCode(), 0);
        QCOMPARE(core::app().gCurrentUserID, qint64(0));
        QVERIFY(m_opened.isEmpty());
        const auto after = store().find(ann);
        QCOMPARE(after->LocationTop, before->LocationTop);
        QCOMPARE(after->LocationLeft, before->LocationLeft);
    }

    void logoutWritesTheLayoutAndTheNextLogonAppliesIt()
    {
        QVERIFY(start());
        addUser(QStringLiteral("Bob"));
        const qint64 ann = addUser(QStringLiteral("Ann"));
        QTest::mouseClick(button(QStringLiteral("Logon")), Qt::LeftButton);
        QCOMPARE(core::app().gCurrentUserID, ann);

        m_main->setFrameTopLeftTwips(1500, 900);
        auto& g = core::app();
        g.gLastWindow2 = QStringLiteral("Contacts");
        g.gMain2ndTop = 11;
        g.gMain2ndLeft = 22;
        g.gMain2ndWidth = 33;
        g.gMain2ndHeight = 44;
        QTest::mouseClick(m_main->toolbar()->button(QStringLiteral("Users")), Qt::LeftButton);
        QVERIFY(logonShown());
        QCOMPARE(core::app().gCurrentUserID, qint64(0));
        QCOMPARE(core::app().gUserName, QString());
        QCOMPARE(m_main->toolbar()->stateString().left(4), QStringLiteral("1t2f"));
        QVERIFY(!m_main->statusBarControl()->isEnabled());

        auto row = store().find(ann);
        QCOMPARE(row->LocationTop, std::optional<qint64>(900));
        QCOMPARE(row->LocationLeft, std::optional<qint64>(1500));
        QCOMPARE(row->LastWindow2, std::optional<QString>(QStringLiteral("Contacts")));
        QCOMPARE(row->Main2ndTop, std::optional<qint64>(11));
        QCOMPARE(row->Main2ndLeft, std::optional<qint64>(22));
        QCOMPARE(row->Main2ndWidth, std::optional<qint64>(33));
        QCOMPARE(row->Main2ndHeight, std::optional<qint64>(44));

        // The next logon puts the window back where it was.
        QCOMPARE(selectedName(), QStringLiteral("Ann"));
        QTest::mouseClick(button(QStringLiteral("Logon")), Qt::LeftButton);
        QCOMPARE(m_main->frameRectTwips().topLeft(), QPoint(1500, 900));

        // Stretched, the top is not written; the left is.
        core::app().gStretch = true;
        m_main->setFrameTopLeftTwips(3000, 0);
        QTest::mouseClick(m_main->toolbar()->button(QStringLiteral("Users")), Qt::LeftButton);
        row = store().find(ann);
        QCOMPARE(row->LocationTop, std::optional<qint64>(900));
        QCOMPARE(row->LocationLeft, std::optional<qint64>(3000));
    }

    void secondWindowOpensBesideThePlanner()
    {
        QVERIFY(start());
        const qint64 ann = addUser(QStringLiteral("Ann"));
        core::database().exec(
            QStringLiteral("UPDATE \"User\" SET Window2 = 1, LastWindow2 = 'Contacts'"
                           " WHERE UserID = :id"),
            {{QStringLiteral(":id"), ann}});
        QTest::mouseClick(button(QStringLiteral("Logon")), Qt::LeftButton);
        QCOMPARE(m_opened, (QStringList{"Calendar", "Contacts"}));
        QCOMPARE(m_main->frameRectTwips().width(), 11700);
    }

    void startRequestOpensTheTaskListInsteadOfThePlanner()
    {
        QVERIFY(start());
        addUser(QStringLiteral("Ann"));
        core::app().gCommandLine = QStringLiteral("M1");
        QTest::mouseClick(button(QStringLiteral("Logon")), Qt::LeftButton);
        QCOMPARE(m_main->ddeLink()->text(), QStringLiteral("M1"));
        QCOMPARE(m_opened, QStringList{"Tasks"});
        QCOMPARE(core::app().gCommandLine, QString());
    }
};

QTEST_MAIN(TestLogon)
#include "tst_Logon.moc"
