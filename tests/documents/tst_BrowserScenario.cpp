// The browser panel as a new user meets it in the real main window, with
// the browser faked: open it, browse, keep links in groups, clear the
// history, and log out for the next user.
#include "DocumentsTestDb.h"

#include "core/BrowserPanel.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "documents/GroupedList.h"
#include "documents/WebPanel.h"
#include "planner/PlannerModule.h"
#include "platform/Dialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/HotKey.h"
#include "platform/Toolbar.h"
#include "platform/WebView.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"
#include "tasks/TasksSchema.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace zarno;
using namespace zarno::documents;

class TestBrowserScenario : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<shell::Main> m_main;

    WebPanel* panel() const { return WebPanel::instance(); }
    FakeWebView* web() const { return static_cast<FakeWebView*>(panel()->Web()); }
    FlexGrid& grid() const { return *panel()->FavGrid(); }
    qint64 count(const QString& table)
    {
        return core::database()
            .scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
            .toLongLong();
    }
    void logOn(int index)
    {
        auto* logon = qobject_cast<shell::User*>(core::findChildWindow(QStringLiteral("User")));
        QVERIFY(logon);
        logon->SubLoadUserList();
        logon->selectIndex(index);
        shell::SubStartUser();
    }
    void menu(const QString& key)
    {
        panel()->WebToolbar_ButtonDropDown(7);
        QAction* entry = panel()->WebToolbar()->menuEntry(7, key);
        if (!entry)
            entry = panel()->WebToolbar()->menuEntry(1, key);
        QVERIFY2(entry && entry->isEnabled(), qPrintable(key));
        entry->trigger();
    }
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < grid().rows(); ++r) {
            if (grid().textMatrix(r, GroupedList::NameCol).trimmed() == name)
                return r;
        }
        return -1;
    }
    void clickRow(int row)
    {
        const QRect cell = grid().visualRect(grid().model()->index(row, GroupedList::NameCol));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ZARNO_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("ZARNO_HOME_PAGE", "http://home.example/");
        tasks::registerSchema();
        planner::registerSchema();
        planner::registerWindows();
        documents::registerModule();
    }

    void newUserBrowsesKeepsLinksAndLeavesNothingForTheNext()
    {
        m_seam = std::make_unique<dialogs::Seam>();
        m_main = std::make_unique<shell::Main>(std::make_unique<FakeHotKey>(true));
        QVERIFY(m_main->MDIForm_Load());
        core::UserStore(core::database()).add(QStringLiteral("Ann"));
        core::UserStore(core::database()).add(QStringLiteral("Bob"));
        logOn(0);
        const qint64 ann = core::app().gCurrentUserID;
        QVERIFY(ann > 0);

        // The Launcher button's menu opens though its window is not built.
        QVERIFY(m_main->toolbar()->isButtonEnabled(3));
        QVERIFY(core::runMenuCommand(QStringLiteral("Web")));
        QTRY_VERIFY(m_main->browserPanel()->isVisible());
        QCOMPARE(m_main->frameRectTwips().width(), 11700);
        // Under the child windows, not beside them.
        QVERIFY(m_main->browserPanel()->y() > m_main->mdiArea()->y());
        QCOMPARE(web()->navigations(), QStringList{"http://home.example/"});
        QVERIFY(web()->profileFolder().endsWith(QStringLiteral("/web/%1").arg(ann)));
        // No page yet, then a plain http page: no "Secure" panel either time.
        QLabel* securePanel = m_main->statusPanel(QStringLiteral("Secure"));
        QVERIFY(securePanel->isHidden());
        web()->complete(QStringLiteral("Home"));
        QVERIFY(securePanel->isHidden());
        QCOMPARE(panel()->CmbURL()->currentText(), QStringLiteral("http://home.example/"));
        // The vault and the launcher open addresses through the panel's calls.
        QVERIFY(core::browserPanelShown());
        core::browserPanelNavigate(QStringLiteral("http://vault.example/login"));
        QCOMPARE(core::browserPanelAddress(), QStringLiteral("http://vault.example/login"));
        QCOMPARE(web()->navigations().last(), QStringLiteral("http://vault.example/login"));
        web()->complete(QStringLiteral("Home"), QStringLiteral("http://home.example/"));
        web()->clearCalls();
        web()->navigate(QStringLiteral("http://home.example/"));
        // A second "Web" changes nothing.
        QVERIFY(core::runMenuCommand(QStringLiteral("Web")));
        QCOMPARE(web()->navigations().size(), 1);
        QCOMPARE(m_main->frameRectTwips().width(), 11700);

        // An address with Enter; two pages of one site leave one history row.
        panel()->CmbURL()->setEditText(QStringLiteral("http://site.example/a"));
        web()->clearCalls();
        // Typed as the user types: to the box, which has the focus.
        QTest::keyClick(panel()->CmbURL(), Qt::Key_Return);
        QCOMPARE(web()->navigations(), QStringList{"http://site.example/a"});
        web()->complete(QStringLiteral("Page A"));
        web()->navigate(QStringLiteral("http://site.example/b/c"));
        web()->complete(QStringLiteral("Page B"));
        QCOMPARE(panel()->LastURL(), QStringLiteral("http://site.example/b/c"));
        QCOMPARE(count(QStringLiteral("PastURLs")), 2); // home and the site
        // A failed load stores nothing.
        web()->navigate(QStringLiteral("http://down.example/"));
        web()->fail();
        QCOMPARE(count(QStringLiteral("PastURLs")), 2);
        panel()->CmbURL_DropDown();
        QCOMPARE(panel()->CmbURL()->itemText(panel()->CmbURL()->count() - 1),
                 QStringLiteral("http://site.example/"));
        QVERIFY(panel()->CmbURL()->itemText(0).startsWith(QStringLiteral("file:///")));
        QCOMPARE(panel()->CmbURL()->currentText(), QStringLiteral("http://site.example/b/c"));
        // A chosen entry loads.
        panel()->CmbURL()->setCurrentIndex(panel()->CmbURL()->count() - 1);
        panel()->CmbURL_Click();
        QCOMPARE(web()->navigations().last(), QStringLiteral("http://site.example/"));
        web()->navigate(QStringLiteral("http://site.example/b/c"));

        // "Secure" only while an https page shows; a hovered link goes to "Msg".
        web()->complete(QStringLiteral("Page B"), QStringLiteral("https://safe.example/"));
        QVERIFY(securePanel->isVisible());
        web()->complete(QStringLiteral("Page B"), QStringLiteral("http://site.example/b/c"));
        QVERIFY(!securePanel->isVisible());
        web()->hover(QStringLiteral("http://site.example/next"));
        QCOMPARE(m_main->statusPanel(QStringLiteral("Msg"))->text(),
                 QStringLiteral("http://site.example/next"));

        // The page goes into the list under its title, the rename box open.
        menu(QStringLiteral("Add web"));
        QVERIFY(grid().isVisible());
        QTRY_VERIFY(panel()->TxtWeb()->isVisible());
        QCOMPARE(panel()->TxtWeb()->text(), QStringLiteral("Page B"));
        QTest::keyClick(panel()->TxtWeb(), Qt::Key_Escape);
        QVERIFY(panel()->TxtWeb()->isVisible());
        // A press on the browser's toolbar closes it.
        Toolbar* webToolbar = panel()->WebToolbar();
        QTest::mousePress(webToolbar, Qt::LeftButton, {},
                          QPoint(webToolbar->width() - 1, webToolbar->height() / 2));
        QVERIFY(!panel()->TxtWeb()->isVisible());
        QCOMPARE(panel()->Web()->x(), 3450 / 15);

        // "Favorites" hides the list and widens the browser, and back.
        panel()->WebToolbar_ButtonClick(7);
        QVERIFY(!grid().isVisible());
        QCOMPARE(panel()->Web()->x(), 30 / 15);
        panel()->WebToolbar_ButtonClick(7);
        QVERIFY(grid().isVisible());
        QCOMPARE(panel()->Web()->x(), 3450 / 15);

        // A group, named in place.
        menu(QStringLiteral("New group"));
        QTRY_VERIFY(panel()->TxtWeb()->isVisible());
        QTest::keyClicks(panel()->TxtWeb(), QStringLiteral("Work"));
        QTest::keyClick(panel()->TxtWeb(), Qt::Key_Return);
        QVERIFY(!panel()->TxtWeb()->isVisible());
        QCOMPARE(grid().textMatrix(0, GroupedList::NameCol), QStringLiteral("Work"));

        // The link, held for a second, dragged onto the group.
        HoldToDrag& timer = panel()->dragTimer();
        panel()->setDragStarter([] {});
        clickRow(rowOf(QStringLiteral("Page B")));
        QCOMPARE(timer.interval(), 0); // the release disarmed it
        grid().setRow(rowOf(QStringLiteral("Page B")));
        panel()->FavGrid_MouseDown(Qt::LeftButton);
        timer.DragTimer_Timer();
        QVERIFY(timer.dragging());
        panel()->FavGrid_DragOver(rowOf(QStringLiteral("Work")));
        panel()->FavGrid_DragDrop(rowOf(QStringLiteral("Work")));
        QCOMPARE(grid().rows(), 2); // the collapsed group and the trailing row

        // Expanded, then collapsed again by double-clicks.
        grid().setRow(0);
        panel()->FavGrid_DblClick();
        QCOMPARE(grid().textMatrix(1, GroupedList::NameCol),
                 GroupedList::kIndent + QStringLiteral("Page B"));
        panel()->FavGrid_DblClick();
        QCOMPARE(grid().rows(), 2);
        panel()->FavGrid_DblClick();

        // From one group to another, through the grid's own drag events.
        menu(QStringLiteral("New group"));
        QTest::keyClicks(panel()->TxtWeb(), QStringLiteral("Later"));
        QTest::keyClick(panel()->TxtWeb(), Qt::Key_Return);
        QCOMPARE(rowOf(QStringLiteral("Later")), 0);
        grid().setRow(rowOf(QStringLiteral("Page B")));
        panel()->FavGrid_MouseDown(Qt::LeftButton);
        timer.DragTimer_Timer();
        QVERIFY(timer.dragging());
        QMimeData row;
        row.setData(QStringLiteral("application/x-zarno-list-row"), QByteArray("FavGrid"));
        const QPoint onLater =
            grid().visualRect(grid().model()->index(0, GroupedList::NameCol)).center();
        QDragEnterEvent enter(onLater, Qt::MoveAction, &row, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid().viewport(), &enter);
        QDragMoveEvent move(onLater, Qt::MoveAction, &row, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid().viewport(), &move);
        QCOMPARE(grid().row(), 0);
        QDropEvent drop(onLater, Qt::MoveAction, &row, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid().viewport(), &drop);
        QVERIFY(!timer.dragging());
        QCOMPARE(core::database()
                     .scalar(QStringLiteral("SELECT g.WebGroupName FROM Webs w JOIN \"Web groups\" "
                                            "g ON g.WebGroupID = w.WebGroup"))
                     .toString(),
                 QStringLiteral("Later"));

        // Deleting the group: No keeps it, Yes lists the link ungrouped.
        grid().setRow(0);
        m_seam->answer(dialogs::vbNo);
        menu(QStringLiteral("Delete"));
        QCOMPARE(count(QStringLiteral("Web groups")), 2);
        m_seam->answer(dialogs::vbYes);
        menu(QStringLiteral("Delete"));
        QCOMPARE(count(QStringLiteral("Web groups")), 1);
        QCOMPARE(rowOf(QStringLiteral("Later")), -1);
        QCOMPARE(grid().textMatrix(rowOf(QStringLiteral("Page B")), GroupedList::NameCol),
                 QStringLiteral("Page B"));

        // Clearing the history keeps the address.
        menu(QStringLiteral("Clear history"));
        QCOMPARE(count(QStringLiteral("PastURLs")), 0);
        QCOMPARE(panel()->CmbURL()->currentText(), QStringLiteral("http://site.example/b/c"));
        QCOMPARE(panel()->CmbURL()->count(), 0);

        // The next user sees none of it.
        m_main->Toolbar_ButtonClick(1);
        QVERIFY(!m_main->browserPanel()->isVisible());
        QVERIFY(web()->calls().contains(QStringLiteral("stop")));
        logOn(1);
        QVERIFY(core::app().gCurrentUserID != ann);
        QVERIFY(core::runMenuCommand(QStringLiteral("Web")));
        QTRY_VERIFY(m_main->browserPanel()->isVisible());
        QCOMPARE(grid().rows(), 0);
        QCOMPARE(panel()->LastURL(), QString());
        QCOMPARE(panel()->CurrentWebID(), 0);
        QVERIFY(web()->profileFolder().endsWith(
            QStringLiteral("/web/%1").arg(core::app().gCurrentUserID)));
        QCOMPARE(web()->navigations().last(), QStringLiteral("http://home.example/"));
        panel()->WebToolbar_ButtonClick(7); // Favorites
        QCOMPARE(grid().rows(), 1);

        // The browser's Close button leaves the layout.
        panel()->WebToolbar_ButtonClick(8);
        QVERIFY(!m_main->browserPanel()->isVisible());

        // The Users menu's "Close" ends the program with every window closed.
        QVERIFY(core::runMenuCommand(QStringLiteral("Close")));
        QVERIFY(core::programEnding());
        QCOMPARE(core::programExitCode(), 0);
        QVERIFY(!core::FormIsLoaded(QStringLiteral("Calendar")));
        core::clearProgramEnding();
        m_main.reset();
        m_seam.reset();
    }
};

QTEST_MAIN(TestBrowserScenario)
#include "tst_BrowserScenario.moc"
