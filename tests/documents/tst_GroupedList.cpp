// The grouped list component on the document tables: the same loader, row
// kinds and marker serve the document list.
#include "DocumentsTestDb.h"

#include "core/SharedRoutines.h"
#include "documents/GroupedList.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QLineEdit>
#include <QTest>

using namespace zarno;
using namespace zarno::documents;
using zarno::documents::testing::DocumentsTestDb;

namespace {

qint64 addGroup(DocumentsTestDb& db, qint64 user, const QString& name, const QVariant& expanded)
{
    db.db().exec(QStringLiteral("INSERT INTO \"Document groups\" (UserLink, DocGroupName, "
                                "Expanded) VALUES (:u, :n, :e)"),
                 {{QStringLiteral(":u"), user},
                  {QStringLiteral(":n"), name},
                  {QStringLiteral(":e"), expanded}});
    return db.db().lastInsertId();
}

void addDocument(DocumentsTestDb& db, qint64 user, const QString& subject, qint64 group)
{
    db.db().exec(QStringLiteral("INSERT INTO Documents (UserLink, Subject, DocumentGroup) "
                                "VALUES (:u, :s, :g)"),
                 {{QStringLiteral(":u"), user},
                  {QStringLiteral(":s"), subject},
                  {QStringLiteral(":g"), group}});
}

} // namespace

class TestGroupedList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentListLoadsLikeTheLinkList()
    {
        DocumentsTestDb db;
        dialogs::Seam seam;
        QWidget window;
        auto* grid = new ListGrid(QStringLiteral("Grid"), &window);
        auto* box = new QLineEdit(&window);
        auto* marker = new QFrame(&window);
        GroupedList list(grid, box, marker, documentTables(), GroupedListMessages{});
        grid->setGeometry(0, 0, 220, 120);
        window.resize(240, 140);
        window.show();

        const qint64 notes = addGroup(db, 1, QStringLiteral("Notes"), 1);
        addGroup(db, 1, QStringLiteral("Archive"), QVariant());
        addDocument(db, 1, QStringLiteral("b memo"), notes);
        addDocument(db, 1, QStringLiteral("A memo"), notes);
        addDocument(db, 1, QStringLiteral("loose"), 0);
        addDocument(db, 1, QStringLiteral("lost"), 4242);
        for (int i = 0; i < 20; ++i)
            addDocument(db, 1, QStringLiteral("z%1").arg(i, 2, 10, QLatin1Char('0')), 0);
        addDocument(db, 2, QStringLiteral("someone else's"), 0);

        int noKey = 0;
        list.load(1, 0, [&noKey] { ++noKey; });
        QCOMPARE(noKey, 1);
        QCOMPARE(grid->cols(), 5);
        QStringList names;
        for (int r = 0; r < 6; ++r)
            names << grid->textMatrix(r, GroupedList::NameCol);
        QCOMPARE(names, (QStringList{"Archive", "Notes", GroupedList::kIndent + "A memo",
                                     GroupedList::kIndent + "b memo", "loose", "z00"}));
        QCOMPARE(grid->rows(), 6 + 19 + 1);
        QCOMPARE(grid->textMatrix(grid->rows() - 1, GroupedList::KeyCol), QStringLiteral("-1"));
        QCOMPARE(list.rowKind(0), GroupedList::RowKind::Group);
        QCOMPARE(list.rowKind(2), GroupedList::RowKind::Item);
        QCOMPARE(list.rowKind(grid->rows() - 1), GroupedList::RowKind::Trailing);
        grid->setRow(3);
        QCOMPARE(list.selectedGroup(), notes);
        grid->setRow(4);
        QCOMPARE(list.selectedGroup(), 0);

        // Forcing a Null group open stores it open.
        grid->setRow(0);
        QVERIFY(list.collapseExpand(true, [&] { list.load(1, 0, {}); }));
        QCOMPARE(grid->textMatrix(0, GroupedList::ExpandedCol), QStringLiteral("True"));
        QCOMPARE(grid->row(), 0);

        // The marker follows the selected row out of view and back.
        grid->setRow(1);
        list.placeMarker();
        QVERIFY(marker->isVisible());
        grid->setTopRow(grid->rows() - 2);
        list.scrolled();
        QVERIFY(!marker->isVisible());
        grid->setTopRow(0);
        list.scrolled();
        QVERIFY(marker->isVisible());
        QVERIFY(seam.shown().isEmpty());

        // A group gone when it is toggled: 5513, no reload.
        db.db().exec(QStringLiteral("DELETE FROM \"Document groups\""));
        grid->setRow(0);
        QVERIFY(!list.collapseExpand(false, [] { QFAIL("reloaded"); }));
        QCOMPARE(seam.shown().size(), 1);
        QVERIFY(seam.lastPrompt().contains(QStringLiteral("5513")));
    }
};

QTEST_MAIN(TestGroupedList)
#include "tst_GroupedList.moc"
