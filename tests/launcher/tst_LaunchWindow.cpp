// The launcher as a user meets it in the real main window: groups and
// entries listed, files and links dropped, entries started, dragged onto
// another group after a one-second hold, and the edit panels and deletes
// of its toolbar.
#include "LoggedOnMain.h"
#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "launcher/Launch.h"
#include "launcher/LaunchNames.h"
#include "launcher/LaunchStore.h"
#include "launcher/LauncherModule.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"
#include "platform/SecretData.h"
#include "platform/Toolbar.h"
#include "shell/Main.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace zarno;
using namespace zarno::launcher;

namespace {

// Drops the data on the widget at the point as the desktop would; true when
// accepted.
bool dropOn(QWidget* target, const QMimeData& data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, {});
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class TestLaunchWindow : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private:
    qint64 m_ann = 0;
    qint64 m_bob = 0;
    qint64 m_work = 0;
    qint64 m_homeGroup = 0;
    QStringList m_dragFormats;
    QByteArray m_dragKey;
    std::function<void(const QMimeData&)> m_onDrag;
    QStringList m_navigated;
    QList<QUrl> m_opened;
    QStringList m_started;
    launch::Starter m_previousStarter;
    bool m_browserShown = false;
    QString m_browserAddress;

    Launch* win() const
    {
        return qobject_cast<Launch*>(core::findChildWindow(QStringLiteral("Launch")));
    }
    QString statusText() const { return m_main->findChild<QLabel*>(QStringLiteral("Msg"))->text(); }
    LaunchStore store() { return LaunchStore(core::database()); }
    FlexGrid* groups() const { return win()->grid(0); }
    FlexGrid* entries() const { return win()->grid(1); }
    QPoint cellCentre(FlexGrid* grid, int row, int col)
    {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    void openLauncher()
    {
        m_main->Toolbar_ButtonClick(m_main->toolbar()->buttonIndex(QStringLiteral("Launcher")));
        QVERIFY(win());
        QTRY_VERIFY(win()->isVisible());
    }
    int groupRow(const QString& name)
    {
        for (int r = 0; r < groups()->rows(); ++r) {
            if (groups()->textMatrix(r, 1) == name)
                return r;
        }
        return -1;
    }
    // A click on the group's row, as the user picks it.
    void clickGroup(const QString& name)
    {
        const int row = groupRow(name);
        QVERIFY(row >= 0);
        QTest::mouseClick(groups()->viewport(), Qt::LeftButton, {}, cellCentre(groups(), row, 1));
        QCOMPARE(groups()->row(), row);
    }
    QStringList shownNames()
    {
        QStringList names;
        for (int r = 0; r < entries()->rows(); ++r)
            names.append(entries()->textMatrix(r, 2));
        return names;
    }
    QVariant groupLinkOf(qint64 launchID)
    {
        return core::database().scalar(
            QStringLiteral("SELECT FilegroupLink FROM \"Lauch favoritesQ\" WHERE LaunchID = :id"),
            {{QStringLiteral(":id"), launchID}});
    }
    int count(const QString& table)
    {
        return core::database()
            .scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
            .toInt();
    }
    QAction* menuEntry(const QString& key)
    {
        Toolbar* bar = win()->toolbar();
        const int button = key.startsWith(QLatin1String("Edit"))
                               ? bar->buttonIndex(QStringLiteral("Edit"))
                               : bar->buttonIndex(QStringLiteral("Delete"));
        return bar->menuEntry(button, key);
    }
    void chooseMenu(const QString& key)
    {
        win()->Toolbar_ButtonDropDown();
        QVERIFY(menuEntry(key)->isEnabled());
        win()->Toolbar_ButtonMenuClick(key);
    }
    // Three entries in Work, one in Home and one in no group.
    void fillGroups()
    {
        store().addEntry(m_ann, m_work, QStringLiteral("/srv/w1"), QStringLiteral("W1"));
        store().addEntry(m_ann, m_work, QStringLiteral("/srv/w2"), QStringLiteral("W2"));
        store().addEntry(m_ann, m_work, QStringLiteral("/srv/w3"), QStringLiteral("W3"));
        store().addEntry(m_ann, m_homeGroup, QStringLiteral("/srv/h1"), QStringLiteral("H1"));
        store().addEntry(m_ann, 0, QStringLiteral("/srv/loose"), QStringLiteral("Loose"));
        win()->SubLoadGroupList();
        clickGroup(QStringLiteral("Work"));
        QCOMPARE(shownNames(), (QStringList{"W1", "W2", "W3"}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        launcher::registerSchema();
        launcher::registerWindows();
        startMain(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const QList<qint64> users = m_app->logOn({QStringLiteral("Ann"), QStringLiteral("Bob")});
        QCOMPARE(users.size(), 2);
        m_ann = users[0];
        m_bob = users[1];
        QCOMPARE(core::app().gCurrentUserID, m_ann);
        Launch::setDragExec([this](QMimeData* data) {
            std::unique_ptr<QMimeData> owned(data);
            m_dragFormats = data->formats();
            m_dragKey = data->data(QString::fromLatin1(kRegroupFormat));
            if (m_onDrag)
                m_onDrag(*data);
        });
        m_previousStarter = launch::setStarter({[this](const QUrl& url) {
                                                    m_opened.append(url);
                                                    return true;
                                                },
                                                [this](const QString& program, const QString&) {
                                                    m_started.append(program);
                                                    return true;
                                                }});
        core::setBrowserPanelCalls({[this] { return m_browserShown; },
                                    [this](const QString& a) { m_navigated.append(a); },
                                    [this] { return m_browserAddress; },
                                    {},
                                    {}});
    }

    void init()
    {
        core::database().exec(QStringLiteral("DELETE FROM \"Launch favorites\""));
        core::database().exec(QStringLiteral("DELETE FROM \"Launch groups\""));
        core::database().exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_write"));
        core::database().exec(QStringLiteral("DROP VIEW IF EXISTS temp.\"Lauch favoritesQ\""));
        m_work = store().addGroup(m_ann, QStringLiteral("Work"));
        m_homeGroup = store().addGroup(m_ann, QStringLiteral("Home"));
        store().addGroup(m_bob, QStringLiteral("Bob's"));
        store().addEntry(m_bob, 0, QStringLiteral("/srv/bob"), QStringLiteral("Bob's file"));
        core::app().gLaunchGroupRow = 0;
        m_seam->clear();
        m_dragFormats.clear();
        m_dragKey.clear();
        m_onDrag = {};
        m_navigated.clear();
        m_opened.clear();
        m_started.clear();
        m_browserShown = false;
        m_browserAddress.clear();
        openLauncher();
    }

    void cleanup() { core::SubCloseAllWindows(); }

    void cleanupTestCase()
    {
        launch::setStarter(m_previousStarter);
        Launch::setDragExec({});
        core::setBrowserPanelCalls({});
        endMain();
    }

    void listsShowOnlyTheUsersGroupsAndEntries()
    {
        Toolbar* toolbar = m_main->toolbar();
        QVERIFY(toolbar->isButtonEnabled(toolbar->buttonIndex(QStringLiteral("Launcher"))));
        QCOMPARE(groups()->rows(), 3);
        QCOMPARE(groups()->textMatrix(0, 0), QStringLiteral("0"));
        QCOMPARE(groups()->textMatrix(0, 1), QStringLiteral("All launch names"));
        QVERIFY(groups()->cellFontBold(0, 1));
        QCOMPARE(groups()->cellBackColor(0, 1), QColor(Qt::white));
        QCOMPARE(groups()->item(0, 1)->foreground().color(), QColor(0, 0, 255));
        QCOMPARE(groupRow(QStringLiteral("Bob's")), -1);
        QCOMPARE(core::app().gLaunchGroupRow, 0);
        QCOMPARE(core::app().gLaunchGroupName, QStringLiteral("All launch names"));
        QCOMPARE(entries()->rows(), 0);
        fillGroups();
        // An entry with a blank path gets no icon; the others do.
        store().addEntry(m_ann, m_work, QStringLiteral("  "), QStringLiteral("Blank"));
        clickGroup(QStringLiteral("Work"));
        QVERIFY(!entries()->item(0, 1)->data(Qt::DecorationRole).value<QPixmap>().isNull());
        const QTableWidgetItem* blank = entries()->item(3, 1);
        QVERIFY(!blank || blank->data(Qt::DecorationRole).value<QPixmap>().isNull());
        clickGroup(QStringLiteral("All launch names"));
        QCOMPARE(shownNames(), (QStringList{"W1", "W2", "W3", "H1", "Loose", "Blank"}));
    }

    void aRowThatCannotBeReadEndsTheListWithTheRowsBefore()
    {
        fillGroups();
        // A stand-in for the view whose third row fails to read.
        core::database().exec(QStringLiteral(
            "CREATE TEMP VIEW \"Lauch favoritesQ\" AS SELECT LaunchID, UserLink, FilegroupLink, "
            "\"File path\", CASE WHEN \"File name\" = 'W3' THEN abs(-9223372036854775808) "
            "ELSE \"File name\" END AS \"File name\" FROM main.\"Launch favorites\" "
            "ORDER BY LaunchID"));
        clickGroup(QStringLiteral("Work"));
        QCOMPARE(shownNames(), (QStringList{"W1", "W2"}));
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY(
            m_seam->lastPrompt().startsWith(QStringLiteral("Error reading favorite file list!")));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Error"));
    }

    void arrowKeysRecordTheGroupButReloadOnlyOnEnter()
    {
        fillGroups();
        groups()->setFocus();
        QTRY_VERIFY(groups()->hasFocus());
        QTest::keyClick(groups(), Qt::Key_Down);
        QCOMPARE(core::app().gLaunchGroupRow, m_homeGroup);
        QCOMPARE(core::app().gLaunchGroupName, QStringLiteral("Home"));
        QCOMPARE(shownNames(), (QStringList{"W1", "W2", "W3"}));
        // The focus stays in the grid, where the next keys are typed.
        QCOMPARE(QApplication::focusWidget(), groups());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shownNames(), QStringList{"H1"});
        // Reloading the groups keeps Home; closing forgets the row only.
        win()->SubLoadGroupList();
        QCOMPARE(groups()->textMatrix(groups()->row(), 1), QStringLiteral("Home"));
        core::SubCloseAllWindows();
        QTRY_VERIFY(!win());
        QCOMPARE(core::app().gLaunchGroupRow, 0);
        QCOMPARE(core::app().gLaunchGroupName, QStringLiteral("Home"));
    }

    void droppedFilesJoinTheSelectedGroup()
    {
        clickGroup(QStringLiteral("Work"));
        QTemporaryDir dir;
        QStringList paths;
        QList<QUrl> urls;
        for (const char* name : {"report.txt", "budget.json", "slides.html"}) {
            paths.append(dir.filePath(QString::fromLatin1(name)));
            urls.append(QUrl::fromLocalFile(paths.last()));
        }
        QMimeData data;
        data.setUrls(urls);
        QVERIFY(dropOn(entries()->viewport(), data, entries()->viewport()->rect().center()));
        QCOMPARE(shownNames(), (QStringList{"Report", "Budget.json", "Slides.html"}));
        QCOMPARE(entries()->row(), 2);
        QCOMPARE(entries()->textMatrix(2, 3), paths.last());
        QCOMPARE(store().entries(m_ann, m_work).size(), size_t(3));
        // Under "All launch names" the new entry is in no group.
        clickGroup(QStringLiteral("All launch names"));
        QMimeData one;
        one.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("loose.txt")))});
        QVERIFY(dropOn(entries()->viewport(), one, entries()->viewport()->rect().center()));
        QVERIFY(groupLinkOf(entries()->textMatrix(entries()->row(), 0).toLongLong()).isNull());
    }

    void failedSaveGoesOnWithTheNextFile()
    {
        clickGroup(QStringLiteral("Home"));
        core::database().exec(QStringLiteral(
            "CREATE TEMP TRIGGER fail_write BEFORE INSERT ON \"Launch favorites\" "
            "WHEN NEW.\"File path\" LIKE '%bad%' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/bad.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/c.txt"))});
        QVERIFY(dropOn(entries()->viewport(), data, entries()->viewport()->rect().center()));
        QCOMPARE(shownNames(), (QStringList{"A", "C"}));
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error saving favorite file!")));
    }

    void textDropsAddAddresses_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("browser link") << true << "https://www.example.com/"
                                      << "Example";
        QTest::newRow("one dot") << false << "https://example.com"
                                 << "";
        QTest::newRow("plain word") << false << "notes"
                                    << "";
    }
    void textDropsAddAddresses()
    {
        QFETCH(bool, asUrl);
        QFETCH(QString, text);
        QFETCH(QString, name);
        clickGroup(QStringLiteral("Home"));
        QMimeData data;
        if (asUrl)
            data.setUrls({QUrl(text)});
        data.setText(text);
        QVERIFY(dropOn(entries()->viewport(), data, entries()->viewport()->rect().center()));
        const auto rows = store().entries(m_ann, m_homeGroup);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().FilePath, text);
        QCOMPARE(rows.front().FileName, name);
        QCOMPARE(entries()->textMatrix(entries()->row(), 0),
                 QString::number(rows.front().LaunchID));
    }

    void refusedDropsAddNothing()
    {
        QMimeData secretData;
        secretData.setText(QStringLiteral("hunter2"));
        secretData.setData(QString::fromLatin1(secret::kSecretMarker), "1");
        QVERIFY(!dropOn(entries()->viewport(), secretData, entries()->viewport()->rect().center()));
        QMimeData link;
        link.setText(QStringLiteral("https://www.example.com/"));
        QVERIFY(!dropOn(groups()->viewport(), link, groups()->viewport()->rect().center()));
        QCOMPARE(count(QStringLiteral("Launch favorites")), 1); // Bob's only
    }

    void entriesStartWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("browserShown");
        QTest::addColumn<QString>("navigated");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("web address in the shown browser")
            << "www.example.com" << true << "www.example.com" << QUrl();
        QTest::newRow("web address, browser hidden")
            << "https://www.example.com/" << false << "" << QUrl("https://www.example.com/");
        QTest::newRow("upper case never in the browser")
            << "HTTP://WWW.EXAMPLE.COM/" << true << "" << QUrl("HTTP://WWW.EXAMPLE.COM/");
        QTest::newRow("folder") << "/tmp" << true << ""
                                << QUrl::fromLocalFile(QStringLiteral("/tmp"));
    }
    void entriesStartWhereTheyBelong()
    {
        QFETCH(QString, path);
        QFETCH(bool, browserShown);
        QFETCH(QString, navigated);
        QFETCH(QUrl, opened);
        m_browserShown = browserShown;
        store().addEntry(m_ann, 0, path, QStringLiteral("Entry"));
        win()->SubLoadFileList();
        QTest::mouseDClick(entries()->viewport(), Qt::LeftButton, {}, cellCentre(entries(), 0, 2));
        QCOMPARE(m_navigated, navigated.isEmpty() ? QStringList() : QStringList{navigated});
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{opened});
    }

    void wholePathHandedOverAndEnterStarts()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("my files; and more"));
        QVERIFY(QDir().mkpath(folder));
        store().addEntry(m_ann, 0, folder, QStringLiteral("Odd"));
        store().addEntry(m_ann, 0, QStringLiteral("   "), QStringLiteral("Blank"));
        win()->SubLoadFileList();
        entries()->setFocus();
        QTest::keyClick(entries(), Qt::Key_Return);
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QCOMPARE(m_opened.front().toLocalFile(), folder);
        // A blank path starts nothing; neither does the group list.
        core::SubSelectGridRow(*entries(), 2, 0, 2, 2, false, false);
        entries()->setRow(1);
        win()->Grid_DblClick(1);
        win()->Grid_DblClick(0);
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_started.isEmpty());
    }

    void holdMachine_data()
    {
        // Steps: "p<row>" left press, "m<row>" move with the left button,
        // "r" release, "R<row>" right press, "B<row>" press with both
        // buttons, "g" press on the group list, "s" select three rows,
        // "f" the hold timer fires. The pointer rests on row 0 before.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("drags");
        QTest::newRow("held a second") << QStringList{"p0", "f"} << true;
        QTest::newRow("moved within the row") << QStringList{"p1", "m1", "f"} << true;
        QTest::newRow("released before") << QStringList{"p0", "r", "f"} << false;
        QTest::newRow("away and back") << QStringList{"p0", "m1", "m0", "f"} << false;
        QTest::newRow("right button") << QStringList{"R0", "f"} << false;
        QTest::newRow("both buttons") << QStringList{"B0", "f"} << false;
        QTest::newRow("group list") << QStringList{"g", "f"} << false;
        QTest::newRow("several rows selected") << QStringList{"p0", "s", "f"} << false;
        QTest::newRow("pressed again after moving away")
            << QStringList{"p0", "m1", "r", "p1", "f"} << true;
    }
    void holdMachine()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, drags);
        fillGroups();
        QWidget* view = entries()->viewport();
        sendMouse(view, QEvent::MouseMove, cellCentre(entries(), 0, 2), Qt::NoButton, Qt::NoButton);
        int pressedRow = -1;
        for (const QString& step : steps) {
            const int row = step.size() > 1 ? step.mid(1).toInt() : 0;
            const QPoint at = cellCentre(entries(), row, 2);
            switch (step.at(0).toLatin1()) {
            case 'p':
                pressedRow = row;
                sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                break;
            case 'm':
                sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                break;
            case 'r':
                sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                break;
            case 'R':
                sendMouse(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
                break;
            case 'B':
                sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton,
                          Qt::LeftButton | Qt::RightButton);
                break;
            case 'g':
                sendMouse(groups()->viewport(), QEvent::MouseButtonPress,
                          cellCentre(groups(), 1, 1), Qt::LeftButton, Qt::LeftButton);
                break;
            case 's': {
                // The list's own selection change would shrink it at once.
                const QSignalBlocker quiet(entries());
                entries()->setRowSel(2);
                QCOMPARE(entries()->rowSel(), 2);
                break;
            }
            case 'f':
                win()->holdTimer().DragTimer_Timer();
                break;
            }
        }
        QCOMPARE(!m_dragFormats.isEmpty(), drags);
        if (drags) {
            // Only the private format travels: no field or program takes it.
            QCOMPARE(m_dragFormats, QStringList{QString::fromLatin1(kRegroupFormat)});
            QCOMPARE(m_dragKey, entries()->textMatrix(pressedRow, 0).toLatin1());
        }
        // However the drag ended, its state is gone.
        QVERIFY(!win()->dragging());
        QCOMPARE(win()->holdTimer().interval(), 0);
    }

    void dropOnGroupRegroups_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("deleteFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("onto Home") << "Home" << false << "";
        QTest::newRow("onto All launch names") << "All launch names" << false << "";
        QTest::newRow("entry deleted before the drop")
            << "Home" << true << "Error binding link ID!";
        QTest::newRow("back onto the entries") << "" << false << "";
    }
    void dropOnGroupRegroups()
    {
        QFETCH(QString, target);
        QFETCH(bool, deleteFirst);
        QFETCH(QString, message);
        fillGroups();
        const qint64 moved = entries()->textMatrix(1, 0).toLongLong();
        m_onDrag = [&](const QMimeData& data) {
            if (deleteFirst)
                store().removeEntry(m_ann, moved);
            if (target.isEmpty()) {
                QVERIFY(dropOn(entries()->viewport(), data, cellCentre(entries(), 0, 2)));
                return;
            }
            const int row = groupRow(target);
            QVERIFY(dropOn(groups()->viewport(), data, cellCentre(groups(), row, 1)));
            QVERIFY(win()->rowMarker(0)->isVisibleTo(win()));
        };
        sendMouse(entries()->viewport(), QEvent::MouseButtonPress, cellCentre(entries(), 1, 2),
                  Qt::LeftButton, Qt::LeftButton);
        win()->holdTimer().DragTimer_Timer();
        QVERIFY(!m_dragFormats.isEmpty());
        QVERIFY(!win()->dragging());
        if (!message.isEmpty()) {
            QCOMPARE(m_seam->shown().size(), 1);
            QCOMPARE(m_seam->lastPrompt(), message);
            QCOMPARE(m_seam->shown().last().style, int(dialogs::vbExclamation));
            QCOMPARE(m_seam->shown().last().title, QStringLiteral("Data read error"));
            return;
        }
        QVERIFY(m_seam->shown().isEmpty());
        if (target.isEmpty()) {
            QCOMPARE(groupLinkOf(moved).toLongLong(), m_work);
            return;
        }
        QCOMPARE(groups()->textMatrix(groups()->row(), 1), target);
        if (target == QLatin1String("Home"))
            QCOMPARE(groupLinkOf(moved).toLongLong(), m_homeGroup);
        else
            QVERIFY(groupLinkOf(moved).isNull());
        // The entry list is reloaded for the group the entry was dropped on.
        if (target == QLatin1String("Home"))
            QCOMPARE(shownNames(), (QStringList{"W2", "H1"}));
        else
            QCOMPARE(shownNames().size(), 5);
    }

    void hintsFollowThePointer()
    {
        sendMouse(groups()->viewport(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton,
                  Qt::NoButton);
        QCOMPARE(statusText(), QStringLiteral("Drag & drop from list to re-group"));
        sendMouse(entries()->viewport(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton,
                  Qt::LeftButton);
        QCOMPARE(statusText(), QStringLiteral("Drag & drop file icons here"));
    }

    void toolbarCaptionsAndMenuEnabling()
    {
        Toolbar* bar = win()->toolbar();
        QCOMPARE(bar->button(QStringLiteral("New"))->text(), QStringLiteral("&New group"));
        QCOMPARE(bar->button(QStringLiteral("Edit"))->text(), QStringLiteral("&Edit           "));
        QCOMPARE(bar->button(QStringLiteral("Delete"))->text(), QStringLiteral("&Delete       "));
        // All three fit the window: none is pushed into an overflow menu.
        for (const char* key : {"New", "Edit", "Delete"}) {
            QToolButton* button = bar->button(QString::fromLatin1(key));
            QVERIFY2(button->isVisible(), key);
            QVERIFY2(button->geometry().right() <= bar->width(), key);
        }
        // "All launch names" and no entries: nothing to edit or delete.
        win()->Toolbar_ButtonDropDown();
        for (const char* key : {"Edit group", "Delete group", "Edit launch", "Delete Launch"})
            QVERIFY2(!menuEntry(QString::fromLatin1(key))->isEnabled(), key);
        fillGroups();
        win()->Toolbar_ButtonDropDown();
        for (const char* key : {"Edit group", "Delete group", "Edit launch", "Delete Launch"})
            QVERIFY2(menuEntry(QString::fromLatin1(key))->isEnabled(), key);
        clickGroup(QStringLiteral("All launch names"));
        win()->Toolbar_ButtonDropDown();
        QVERIFY(!menuEntry(QStringLiteral("Edit group"))->isEnabled());
        QVERIFY(menuEntry(QStringLiteral("Delete Launch"))->isEnabled());
        // A key differing in case is no command.
        win()->Toolbar_ButtonMenuClick(QStringLiteral("Delete launch"));
        QVERIFY(m_seam->shown().isEmpty());
    }

    void newGroupPanel()
    {
        QLineEdit* text = win()->groupText(0);
        win()->Toolbar_ButtonClick(QStringLiteral("New"));
        QTRY_VERIFY(text->hasFocus());
        QVERIFY(win()->frame(0)->isVisible());
        QVERIFY(!win()->cButton(0)->isEnabled());
        QTest::keyClicks(text, QStringLiteral("   "));
        QVERIFY(!win()->cButton(0)->isEnabled());
        // Enter stores nothing; Esc closes the panel without storing.
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!win()->frame(0)->isVisible());
        QVERIFY(win()->isVisible());
        // Leaving for the grid closes it too.
        win()->Toolbar_ButtonClick(QStringLiteral("New"));
        QTRY_VERIFY(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("Games"));
        QTest::mouseClick(groups()->viewport(), Qt::LeftButton, {}, cellCentre(groups(), 0, 1));
        QTRY_VERIFY(!win()->frame(0)->isVisible());
        QCOMPARE(store().groups(m_ann).size(), size_t(2));
        // The text box takes twenty characters; the save keeps the blanks.
        win()->Toolbar_ButtonClick(QStringLiteral("New"));
        QVERIFY(text->text().isEmpty());
        QTRY_VERIFY(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral(" Play ") + QString(20, QLatin1Char('x')));
        QCOMPARE(text->text().size(), 20);
        QVERIFY(win()->cButton(0)->isEnabled());
        QTest::mouseClick(win()->cButton(0), Qt::LeftButton);
        QVERIFY(!win()->frame(0)->isVisible());
        const auto stored = store().groups(m_ann);
        QCOMPARE(stored.size(), size_t(3));
        QCOMPARE(stored.back().GroupName, QStringLiteral(" Play ") + QString(14, QLatin1Char('x')));
        QCOMPARE(groups()->textMatrix(groups()->row(), 0),
                 QString::number(stored.back().FilegroupID));
        QCOMPARE(core::app().gLaunchGroupRow, stored.back().FilegroupID);
    }

    void renamePanels()
    {
        fillGroups();
        chooseMenu(QStringLiteral("Edit group"));
        QLineEdit* text = win()->groupText(1);
        QVERIFY(win()->frame(1)->isVisible());
        QCOMPARE(win()->lblEdit()->text(), QStringLiteral("Group"));
        QVERIFY(win()->cButton(1)->isVisible());
        QVERIFY(!win()->cButton(2)->isVisible());
        QCOMPARE(text->selectedText(), QStringLiteral("Work"));
        QTRY_VERIFY(text->hasFocus());
        text->clear();
        QVERIFY(!win()->cButton(1)->isEnabled());
        QTest::keyClicks(text, QStringLiteral("Office"));
        // The group that was current when the panel opened is renamed, even
        // after the selection moved on.
        groups()->setRow(groupRow(QStringLiteral("Home")));
        QTest::mouseClick(win()->cButton(1), Qt::LeftButton);
        QVERIFY(!win()->frame(1)->isVisible());
        QCOMPARE(store().findGroup(m_ann, m_work)->GroupName, QStringLiteral("Office"));
        QCOMPARE(store().findGroup(m_ann, m_homeGroup)->GroupName, QStringLiteral("Home"));
        QCOMPARE(core::app().gLaunchGroupName, QStringLiteral("Office"));

        // An entry's name may be saved empty.
        clickGroup(QStringLiteral("Office"));
        core::SubSelectGridRow(*entries(), 0, entries()->textMatrix(1, 0).toLongLong(), 2, 2, false,
                               false);
        chooseMenu(QStringLiteral("Edit launch"));
        QCOMPARE(win()->lblEdit()->text(), QStringLiteral("Launch"));
        QVERIFY(win()->cButton(2)->isVisible());
        QCOMPARE(text->text(), QStringLiteral("W2"));
        text->clear();
        QVERIFY(win()->cButton(2)->isEnabled());
        QTest::mouseClick(win()->cButton(2), Qt::LeftButton);
        QCOMPARE(shownNames(), (QStringList{"W1", "", "W3"}));
        QCOMPARE(entries()->row(), 1);

        // A group gone before its save is reported and nothing is written.
        chooseMenu(QStringLiteral("Edit group"));
        core::database().exec(
            QStringLiteral("DELETE FROM \"Launch groups\" WHERE FilegroupID = :id"),
            {{QStringLiteral(":id"), m_work}});
        QTest::mouseClick(win()->cButton(1), Qt::LeftButton);
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error binding group record!"));
        QCOMPARE(m_seam->shown().last().style, int(dialogs::vbInformation));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Data read error"));
    }

    void saveFailuresNameTheirStep_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("breaking");
        QTest::addColumn<QString>("message");
        const QString failingGroups = QStringLiteral(
            "CREATE TEMP VIEW \"Launch groupsQ\" AS SELECT FilegroupID, UserLink, "
            "abs(-9223372036854775808) AS \"Group name\" FROM main.\"Launch groups\"");
        const QString failingEntries = QStringLiteral(
            "CREATE TEMP VIEW \"Lauch favoritesQ\" AS SELECT LaunchID, UserLink, FilegroupLink, "
            "\"File path\", abs(-9223372036854775808) AS \"File name\" "
            "FROM main.\"Launch favorites\"");
        QTest::newRow("group, lookup") << true << failingGroups << "Error accessing group record!";
        QTest::newRow("group, store")
            << true
            << "CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON \"Launch groups\" "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"
            << "Error saving group name!";
        QTest::newRow("entry, lookup")
            << false << failingEntries << "Error accessing launch record!";
        QTest::newRow("entry, store")
            << false
            << "CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON \"Launch favorites\" "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"
            << "Error saving launch name!";
    }
    void saveFailuresNameTheirStep()
    {
        QFETCH(bool, group);
        QFETCH(QString, breaking);
        QFETCH(QString, message);
        fillGroups();
        chooseMenu(group ? QStringLiteral("Edit group") : QStringLiteral("Edit launch"));
        QVERIFY(win()->frame(1)->isVisible());
        win()->groupText(1)->setText(QStringLiteral("Renamed"));
        m_seam->clear();
        core::database().exec(breaking);
        QTest::mouseClick(win()->cButton(group ? 1 : 2), Qt::LeftButton);
        core::database().exec(QStringLiteral("DROP VIEW IF EXISTS temp.\"Launch groupsQ\""));
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY2(m_seam->lastPrompt().startsWith(message), qPrintable(m_seam->lastPrompt()));
        QVERIFY(!win()->frame(1)->isVisible());
        QCOMPARE(store().findGroup(m_ann, m_work)->GroupName, QStringLiteral("Work"));
        QVERIFY(!shownNames().contains(QStringLiteral("Renamed")));
    }

    void newGroupThatCannotStartSaysSo()
    {
        core::database().exec(QStringLiteral("ALTER TABLE \"Launch groups\" RENAME TO away"));
        win()->Toolbar_ButtonClick(QStringLiteral("New"));
        core::database().exec(QStringLiteral("ALTER TABLE away RENAME TO \"Launch groups\""));
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error adding new group!")));
        // The panel stays open for the user to try.
        QVERIFY(win()->frame(0)->isVisible());
        QTRY_VERIFY(win()->groupText(0)->hasFocus());
    }

    void deletingAGroupAsksAndUngroupsOnlyItsEntries()
    {
        fillGroups();
        // The entry list shows Work while the arrow key moved on to Home.
        groups()->setFocus();
        QTest::keyClick(groups(), Qt::Key_Down);
        QCOMPARE(groups()->textMatrix(groups()->row(), 1), QStringLiteral("Home"));
        QCOMPARE(shownNames(), (QStringList{"W1", "W2", "W3"}));
        groups()->setRow(groupRow(QStringLiteral("Work")));
        const QString question =
            QStringLiteral("Delete Work from list?\rAll launch names for the deleted group will "
                           "be available under << All launch names >>!");
        chooseMenu(QStringLiteral("Delete group"));
        QCOMPARE(m_seam->lastPrompt(), question);
        QCOMPARE(m_seam->shown().last().style,
                 int(dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Delete group"));
        QVERIFY(store().findGroup(m_ann, m_work)); // No, the default
        // Now from Home's row with Work's entries listed: Home goes, Work's
        // entries keep their group.
        groups()->setRow(groupRow(QStringLiteral("Home")));
        m_seam->answer(dialogs::vbYes);
        chooseMenu(QStringLiteral("Delete group"));
        QVERIFY(!store().findGroup(m_ann, m_homeGroup));
        QCOMPARE(store().entries(m_ann, m_work).size(), size_t(3));
        QCOMPARE(groups()->row(), 0);
        QCOMPARE(core::app().gLaunchGroupRow, 0);
        QCOMPARE(core::app().gLaunchGroupName, QStringLiteral("All launch names"));
        QCOMPARE(shownNames(), (QStringList{"W1", "W2", "W3", "H1", "Loose"}));
        QCOMPARE(count(QStringLiteral("Launch favorites")), 6);
    }

    void failedReassignmentLeavesTheGroup()
    {
        fillGroups();
        core::database().exec(
            QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON \"Launch favorites\" "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        m_seam->answer(dialogs::vbYes);
        chooseMenu(QStringLiteral("Delete group"));
        QCOMPARE(m_seam->lastPrompt(),
                 QStringLiteral("An error was encountered during launch name re-assignment!"));
        QCOMPARE(m_seam->shown().last().style, int(dialogs::vbInformation));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Data write error"));
        QVERIFY(store().findGroup(m_ann, m_work));
        QCOMPARE(store().entries(m_ann, m_work).size(), size_t(3));
    }

    void deletingAnEntryAsksAndKeepsItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        store().addEntry(m_ann, 0, path, QStringLiteral("Keep"));
        store().addEntry(m_ann, 0, QStringLiteral("/srv/other"), QStringLiteral("Other"));
        win()->SubLoadFileList();
        chooseMenu(QStringLiteral("Delete Launch"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Keep from list?"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Delete launch record"));
        QCOMPARE(shownNames(), (QStringList{"Keep", "Other"}));
        m_seam->answer(dialogs::vbYes);
        chooseMenu(QStringLiteral("Delete Launch"));
        QCOMPARE(shownNames(), QStringList{"Other"});
        QCOMPARE(entries()->row(), 0);
        QVERIFY(QFile::exists(path));
    }

    void addWebPageFromTheMainMenu()
    {
        QVERIFY(core::hasMenuCommand(QStringLiteral("AddToFavorites")));
        Toolbar* mainBar = m_main->toolbar();
        const int launcher = mainBar->buttonIndex(QStringLiteral("Launcher"));
        QAction* entry = mainBar->menuEntry(launcher, QStringLiteral("AddToFavorites"));
        clickGroup(QStringLiteral("Home"));
        m_main->Toolbar_ButtonDropDown(launcher);
        QVERIFY(!entry->isVisible());
        m_main->browserPanel()->show();
        m_main->Toolbar_ButtonDropDown(launcher);
        QVERIFY(entry->isVisible());
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("Add webpage to launch group >>Home<<"));
        m_browserAddress = QStringLiteral("https://www.kde.org/");
        m_main->Toolbar_ButtonMenuClick(launcher, entry);
        const auto rows = store().entries(m_ann, m_homeGroup);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().FilePath, m_browserAddress);
        QCOMPARE(rows.front().FileName, QStringLiteral("Kde"));
        QCOMPARE(shownNames(), QStringList{"Kde"});
        m_main->browserPanel()->hide();
    }
};

QTEST_MAIN(TestLaunchWindow)
#include "tst_LaunchWindow.moc"
