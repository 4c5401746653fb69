// The link list on small databases: loading, groups, adding, renaming,
// deleting and the hold-then-drag, driven through the panel's handlers with
// the browser faked.
#include "DocumentsTestDb.h"

#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "documents/GroupedList.h"
#include "documents/WebPanel.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/Toolbar.h"
#include "platform/WebView.h"

#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

using namespace zarno;
using namespace zarno::documents;
using zarno::documents::testing::DocumentsTestDb;

namespace {

constexpr qint64 kAnn = 1;
constexpr qint64 kBob = 2;

// The grid as text: "G name True" for a group, "I name" for an item (with
// its indentation), "T" for the trailing row.
QStringList dump(const FlexGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rows(); ++r) {
        const QString key = grid.textMatrix(r, GroupedList::KeyCol);
        if (key == QLatin1String("-1"))
            rows << QStringLiteral("T");
        else if (key.isEmpty())
            rows << QStringLiteral("G %1 %2").arg(grid.textMatrix(r, GroupedList::NameCol),
                                                  grid.textMatrix(r, GroupedList::ExpandedCol));
        else
            rows << QStringLiteral("I ") + grid.textMatrix(r, GroupedList::NameCol);
    }
    return rows;
}

int rowOf(const FlexGrid& grid, const QString& name)
{
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.textMatrix(r, GroupedList::NameCol).trimmed() == name)
            return r;
    }
    return -1;
}

} // namespace

class TestLinkList : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DocumentsTestDb> m_db;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<HoldToDrag> m_timer;
    std::unique_ptr<WebPanel> m_panel;
    int m_dragsStarted = 0;

    FakeWebView* web() const { return static_cast<FakeWebView*>(m_panel->Web()); }
    FlexGrid& grid() const { return *m_panel->FavGrid(); }
    void select(const QString& name)
    {
        const int row = rowOf(grid(), name);
        QVERIFY2(row >= 0, qPrintable(name));
        grid().setRow(row);
    }
    QStringList errors() const
    {
        QStringList shown;
        for (const dialogs::Shown& box : m_seam->shown()) {
            if (box.title == QLatin1String("Error"))
                shown << box.prompt;
        }
        return shown;
    }
    QString webGroupOf(qint64 web)
    {
        return m_db->db()
            .scalar(QStringLiteral("SELECT WebGroup FROM Webs WHERE WebID = :i"),
                    {{QStringLiteral(":i"), web}})
            .toString();
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<DocumentsTestDb>();
        m_seam = std::make_unique<dialogs::Seam>();
        m_timer = std::make_unique<HoldToDrag>();
        m_panel = std::make_unique<WebPanel>(nullptr, *m_timer);
        m_panel->setDragStarter([this] { ++m_dragsStarted; });
        m_panel->resize(800, 400);
        m_dragsStarted = 0;
        core::app().gCurrentUserID = kAnn;
    }
    void cleanup()
    {
        m_panel.reset();
        m_timer.reset();
        m_seam.reset();
        m_db.reset();
        core::app().clearUser();
    }

    void emptyUserSeesTheTrailingRowOnly()
    {
        m_db->addWeb(kBob, QStringLiteral("Bob's"), QStringLiteral("http://b.example/"));
        m_panel->SubLoadWebList();
        QCOMPARE(dump(grid()), QStringList{"T"});
        QCOMPARE(grid().row(), 0);
        QVERIFY(web()->navigations().isEmpty());
    }

    void groupsFirstByNameThenUngroupedThenTrailing()
    {
        const qint64 open = m_db->addWebGroup(kAnn, QStringLiteral("news"), 1);
        const qint64 shut = m_db->addWebGroup(kAnn, QStringLiteral("Banks"), 0);
        const qint64 null = m_db->addWebGroup(kAnn, QStringLiteral("Clubs"), QVariant());
        m_db->addWebGroup(kAnn, QStringLiteral("hidden kind"), 1, 1);
        m_db->addWeb(kAnn, QStringLiteral("zeta"), QStringLiteral("http://z.example/"), open);
        m_db->addWeb(kAnn, QStringLiteral("Alpha"), QStringLiteral("http://a.example/"), open);
        m_db->addWeb(kAnn, QStringLiteral("in shut"), QStringLiteral("http://s.example/"), shut);
        m_db->addWeb(kAnn, QStringLiteral("in null"), QStringLiteral("http://n.example/"), null);
        m_db->addWeb(kAnn, QStringLiteral("orphan"), QStringLiteral("http://o.example/"), 9999);
        m_db->addWeb(kAnn, QStringLiteral("loose b"), QStringLiteral("http://lb.example/"));
        m_db->addWeb(kAnn, QStringLiteral("Loose a"), QStringLiteral("http://la.example/"));

        m_panel->SubLoadWebList();
        const QString indent = GroupedList::kIndent;
        QCOMPARE(dump(grid()), (QStringList{"G Banks False", "G Clubs False", "G news True",
                                            "I " + indent + "Alpha", "I " + indent + "zeta",
                                            "I Loose a", "I loose b", "T"}));
        QVERIFY(grid().cellFontBold(0, GroupedList::NameCol));
        QCOMPARE(grid().cellBackColor(0, GroupedList::NameCol), QColor(255, 255, 0));
        QCOMPARE(grid().textMatrix(3, GroupedList::ExtraCol), QStringLiteral("http://a.example/"));
        // No link is remembered: row 0, a group, is selected and opens nothing.
        QCOMPARE(grid().row(), 0);
        QVERIFY(web()->navigations().isEmpty());

        // A Null state stays collapsed when toggled.
        select(QStringLiteral("Clubs"));
        m_panel->FavGrid_DblClick();
        QCOMPARE(dump(grid()).at(1), QStringLiteral("G Clubs False"));
        QCOMPARE(grid().row(), 1);

        select(QStringLiteral("Banks"));
        m_panel->FavGrid_DblClick();
        QCOMPARE(dump(grid()).mid(0, 2), (QStringList{"G Banks True", "I " + indent + "in shut"}));
        QCOMPARE(grid().row(), 0); // the toggled group's row
        m_panel->FavGrid_DblClick();
        QCOMPARE(dump(grid()).mid(0, 2), (QStringList{"G Banks False", "G Clubs False"}));
    }

    void openingALinkMakesAReloadSelectItAgain()
    {
        m_db->addWeb(kAnn, QStringLiteral("a"), QStringLiteral("http://a.example/"));
        const qint64 b =
            m_db->addWeb(kAnn, QStringLiteral("b"), QStringLiteral("http://b.example/"));
        m_panel->SubLoadWebList();
        QCOMPARE(web()->navigations(), QStringList{"http://a.example/"});
        select(QStringLiteral("b"));
        QCOMPARE(m_panel->CurrentWebID(), b);
        web()->clearCalls();
        m_panel->SubLoadWebList();
        QCOMPARE(grid().row(), 1);
        QVERIFY(web()->navigations().isEmpty()); // already shown
    }

    void largeGroupKeysStayWhole()
    {
        m_db->db().exec(QStringLiteral("INSERT INTO \"Web groups\" (WebGroupID, UserLink, "
                                       "WebGroupName) VALUES (70000, 1, 'big')"));
        m_db->addWeb(kAnn, QStringLiteral("l"), QStringLiteral("http://l.example/"), 70000);
        m_panel->SubLoadWebList();
        QCOMPARE(m_panel->WebGroup(), 70000);
        m_panel->SubCollapsURLGroup(false);
        QCOMPARE(dump(grid()).mid(0, 2),
                 (QStringList{"G big True", "I " + GroupedList::kIndent + "l"}));
    }

    void addingALink()
    {
        const qint64 group = m_db->addWebGroup(kAnn, QStringLiteral("shut"), 0);
        m_panel->SubLoadWebList();

        // A blank address stores nothing, but the selected group has opened.
        m_panel->CmbURL()->setEditText(QStringLiteral("   "));
        m_panel->SubAddWeb();
        QCOMPARE(errors(), QStringList{core::errorText(5503, QStringLiteral("Missing URL"),
                                                       QStringLiteral("Can't process the selected "
                                                                      "site because the web "
                                                                      "address is missing!"))});
        QCOMPARE(m_db->count(QStringLiteral("Webs")), 0);
        QCOMPARE(dump(grid()).first(), QStringLiteral("G shut True"));

        // A page without a title is named by its address, in the selected group.
        m_panel->CmbURL()->setEditText(QStringLiteral("http://x.example/p"));
        m_panel->SubAddWeb();
        QCOMPARE(
            m_db->count(QStringLiteral("Webs"),
                        QStringLiteral("Web = 'http://x.example/p' AND WebGroup = %1").arg(group)),
            1);
        QVERIFY(m_panel->TxtWeb()->isVisibleTo(m_panel.get()));
        QCOMPARE(m_panel->TxtWeb()->text(), QStringLiteral("http://x.example/p"));

        // Ungrouped, under the page's title.
        select(QStringLiteral("http://x.example/p"));
        m_panel->FavGrid()->setRow(grid().rows() - 1); // the trailing row
        web()->navigate(QStringLiteral("http://y.example/"));
        web()->complete(QStringLiteral("Why"));
        m_panel->SubAddWeb();
        QCOMPARE(
            m_db->count(QStringLiteral("Webs"), QStringLiteral("Web = 'Why' AND WebGroup = 0")), 1);
        QCOMPARE(grid().textMatrix(grid().row(), GroupedList::NameCol), QStringLiteral("Why"));
    }

    void renamingInPlace()
    {
        const qint64 group = m_db->addWebGroup(kAnn, QStringLiteral("g"), 1);
        const qint64 inGroup =
            m_db->addWeb(kAnn, QStringLiteral("inner"), QStringLiteral("http://i.example/"), group);
        m_db->addWeb(kAnn, QStringLiteral("outer"), QStringLiteral("http://o.example/"));
        m_panel->show();
        m_panel->SubLoadWebList();

        select(QStringLiteral("inner"));
        m_panel->FavGrid_DblClick();
        QLineEdit* box = m_panel->TxtWeb();
        QVERIFY(box->isVisible());
        QCOMPARE(box->selectedText(), QStringLiteral("inner"));
        QTest::keyClicks(box, QString(31, QLatin1Char('x')));
        QCOMPARE(box->text().size(), 30);
        box->setText(QStringLiteral("  Inner page  "));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(m_db->db()
                     .scalar(QStringLiteral("SELECT Web FROM Webs WHERE WebID = :i"),
                             {{QStringLiteral(":i"), inGroup}})
                     .toString(),
                 QStringLiteral("Inner page"));
        QCOMPARE(grid().textMatrix(grid().row(), GroupedList::NameCol),
                 GroupedList::kIndent + QStringLiteral("  Inner page  "));

        // A link removed meanwhile: 5533, nothing stored.
        select(QStringLiteral("outer"));
        m_db->db().exec(QStringLiteral("DELETE FROM Webs WHERE Web = 'outer'"));
        m_panel->SubShowURLEdit();
        box->setText(QStringLiteral("gone"));
        m_panel->TxtWeb_KeyPress(13);
        QCOMPARE(errors(), QStringList{core::errorText(5533, QStringLiteral("Data location error"),
                                                       QStringLiteral("Error locating Web address "
                                                                      "information!"))});
        QCOMPARE(grid().textMatrix(grid().row(), GroupedList::NameCol), QStringLiteral("outer"));

        // A group removed meanwhile: the cell shows the name, nothing else.
        m_seam->clear();
        select(QStringLiteral("g"));
        m_db->db().exec(QStringLiteral("DELETE FROM \"Web groups\""));
        m_panel->SubShowURLEdit();
        box->setText(QStringLiteral(" renamed "));
        m_panel->TxtWeb_KeyPress(13);
        QVERIFY(m_seam->shown().isEmpty());
        QCOMPARE(grid().textMatrix(0, GroupedList::NameCol), QStringLiteral("renamed"));

        // Esc keeps the box open; another control taking the focus closes it
        // without storing.
        m_panel->SubShowURLEdit();
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->isVisible());
        m_panel->TxtWeb_LostFocus(Qt::ActiveWindowFocusReason);
        QVERIFY(box->isVisible());
        m_panel->TxtWeb_LostFocus(Qt::MouseFocusReason);
        QVERIFY(!box->isVisible());
    }

    void deletingLinksAndGroups()
    {
        const qint64 group = m_db->addWebGroup(kAnn, QStringLiteral("g"), 1);
        const qint64 member = m_db->addWeb(kAnn, QStringLiteral("member"),
                                           QStringLiteral("http://m.example/"), group);
        m_db->addWeb(kAnn, QStringLiteral("loose"), QStringLiteral("http://l.example/"));
        m_panel->SubLoadWebList();

        select(QStringLiteral("loose"));
        m_seam->answer(dialogs::vbNo);
        m_panel->SubDeleteWeb();
        QCOMPARE(m_seam->shown().last().prompt, QStringLiteral("Delete loose"));
        QCOMPARE(m_seam->shown().last().style, 292);
        QCOMPARE(m_db->count(QStringLiteral("Webs")), 2);

        // A link another path removed: 5530, nothing else changes.
        m_db->db().exec(QStringLiteral("DELETE FROM Webs WHERE Web = 'loose'"));
        m_seam->answer(dialogs::vbYes);
        m_panel->SubDeleteWeb();
        QCOMPARE(errors(),
                 QStringList{core::errorText(5530, QStringLiteral("Data search error"),
                                             QStringLiteral("Error, could not locate Web data!"))});
        QCOMPARE(m_db->count(QStringLiteral("Webs")), 1);

        // A group whose ungrouping fails stays, with its member in it.
        m_seam->clear();
        m_db->db().execScript(
            QStringLiteral("CREATE TRIGGER no_ungroup BEFORE UPDATE OF WebGroup ON Webs "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        m_panel->SubLoadWebList();
        select(QStringLiteral("g"));
        m_seam->answer(dialogs::vbYes);
        m_panel->SubDeleteWeb();
        QCOMPARE(m_seam->shown().first().prompt,
                 QStringLiteral("Delete g group?\r\n\r\nNote: All Web addresses listed under this "
                                "group will be listed as not grouped!"));
        QCOMPARE(errors().size(), 1);
        QVERIFY(errors().first().startsWith(QStringLiteral("Error deleting Web group!")));
        QCOMPARE(m_db->count(QStringLiteral("Web groups")), 1);
        QCOMPARE(webGroupOf(member), QString::number(group));

        // Without the fault the member is listed ungrouped.
        m_seam->clear();
        m_db->db().execScript(QStringLiteral("DROP TRIGGER no_ungroup;"));
        select(QStringLiteral("g"));
        m_seam->answer(dialogs::vbYes);
        m_panel->SubDeleteWeb();
        QVERIFY(errors().isEmpty());
        QCOMPARE(dump(grid()), (QStringList{"I member", "T"}));
        QCOMPARE(webGroupOf(member), QStringLiteral("0"));
    }

    void holdThenDrag()
    {
        const qint64 target = m_db->addWebGroup(kAnn, QStringLiteral("target"), 0);
        const qint64 a =
            m_db->addWeb(kAnn, QStringLiteral("a"), QStringLiteral("http://a.example/"));
        m_db->addWeb(kAnn, QStringLiteral("b"), QStringLiteral("http://b.example/"));
        m_panel->SubLoadWebList();
        HoldToDrag& timer = m_panel->dragTimer();

        // A press on a group row arms nothing.
        select(QStringLiteral("target"));
        m_panel->FavGrid_MouseDown(Qt::LeftButton);
        QVERIFY(timer.interval() == 0);

        // Released within the second: no drag, the link still opened.
        select(QStringLiteral("a"));
        m_panel->FavGrid_MouseDown(Qt::LeftButton);
        QCOMPARE(timer.interval(), HoldToDrag::kHoldMs);
        QCOMPARE(m_panel->WebDragID(), a);
        m_panel->FavGrid_MouseUp();
        timer.DragTimer_Timer();
        QVERIFY(!timer.dragging());
        QCOMPARE(web()->navigations().last(), QStringLiteral("http://a.example/"));

        // Moving to another row with the button down extends the selection
        // and opens nothing.
        m_panel->FavGrid_MouseDown(Qt::LeftButton);
        web()->clearCalls();
        grid().setRow(rowOf(grid(), QStringLiteral("b")));
        grid().setRowSel(rowOf(grid(), QStringLiteral("a")));
        QVERIFY(web()->navigations().isEmpty());
        timer.DragTimer_Timer();
        QVERIFY(!timer.dragging());
        QVERIFY(!timer.enabled());

        // Held on its row, it drags; over the group nothing opens; the drop
        // files it there.
        select(QStringLiteral("a"));
        m_panel->FavGrid_MouseDown(Qt::LeftButton);
        timer.DragTimer_Timer();
        QVERIFY(timer.dragging());
        QTRY_COMPARE(m_dragsStarted, 1);
        timer.DragTimer_Timer(); // one tick per press
        QCOMPARE(m_dragsStarted, 1);
        web()->clearCalls();
        m_panel->FavGrid_DragOver(rowOf(grid(), QStringLiteral("b")));
        m_panel->FavGrid_DragOver(rowOf(grid(), QStringLiteral("target")));
        QVERIFY(web()->navigations().isEmpty());
        m_panel->FavGrid_DragDrop(rowOf(grid(), QStringLiteral("target")));
        QVERIFY(!timer.dragging());
        QCOMPARE(webGroupOf(a), QString::number(target));
        // Its group is collapsed: row 0 is selected.
        QCOMPARE(dump(grid()), (QStringList{"G target False", "I b", "T"}));
        QCOMPARE(grid().row(), 0);

        // A link removed before its drop: 5522.
        m_panel->FavGrid_DragOver(1);
        m_panel->FavGrid_MouseDown(Qt::LeftButton);
        m_db->db().exec(QStringLiteral("DELETE FROM Webs WHERE Web = 'b'"));
        m_panel->FavGrid_DragDrop(2);
        QCOMPARE(errors(),
                 QStringList{core::errorText(5522, QStringLiteral("Record locating error"),
                                             QStringLiteral("Error can't find Web address "
                                                            "record!"))});
    }

    void printSaveAndProperties()
    {
        dialogs::FileSeam files;
        auto trigger = [this](const char* key) {
            m_panel->WebToolbar()->menuEntry(1, QString::fromLatin1(key))->trigger();
        };
        // Without a page nothing is asked.
        trigger("Print");
        QVERIFY(files.shown().isEmpty());

        web()->navigate(QStringLiteral("https://a.example/x"));
        web()->complete(QStringLiteral("A page"));
        files.answerPrint({{}, QStringLiteral("/tmp/out.pdf")});
        trigger("Print");
        trigger("Print"); // cancelled
        files.answerFile(QStringLiteral("/tmp/a.html"),
                         QStringLiteral("Web page, HTML only (*.htm *.html)"));
        trigger("Save");
        QCOMPARE(files.shown().last().selectedFilter,
                 QStringLiteral("Web page, complete (*.htm *.html)"));
        files.answerFile(QStringLiteral("/tmp/b.html"),
                         QStringLiteral("Web page, complete (*.htm *.html)"));
        trigger("Save");
        files.answerCancel();
        trigger("Save");
        const QStringList calls =
            web()->calls().filter(QRegularExpression(QStringLiteral("^(pdf|print|save)")));
        QCOMPARE(calls, (QStringList{"pdf:/tmp/out.pdf", "save-html:/tmp/a.html",
                                     "save-complete:/tmp/b.html"}));

        trigger("Props");
        QCOMPARE(m_seam->lastPrompt(),
                 QStringLiteral("Title: A page\rAddress: https://a.example/x\r"
                                "Connection: secure"));
    }

    void rowsOfAnotherListAreRefused()
    {
        ListGrid& favGrid = *m_panel->FavGrid();
        int drops = 0;
        connect(&favGrid, &ListGrid::dragDrop, this, [&drops](int) { ++drops; });
        for (const QString& tag : {QStringLiteral("Grid"), QStringLiteral("FavGrid")}) {
            QMimeData data;
            data.setData(QStringLiteral("application/x-zarno-list-row"), tag.toUtf8());
            QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(favGrid.viewport(), &enter);
            QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(favGrid.viewport(), &drop);
        }
        QCOMPARE(drops, 1);
    }
};

QTEST_MAIN(TestLinkList)
#include "tst_LinkList.moc"
