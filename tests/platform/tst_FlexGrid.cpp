// The grid adapter's own behaviour, on a real table under the offscreen
// platform.
#include "platform/FlexGrid.h"

#include <QScrollBar>
#include <QTest>

using namespace zarno;

class TestFlexGrid : public QObject {
    Q_OBJECT

private:
    // A list whose icon column comes first and whose name columns are wider
    // than the view, as the launcher's and the group lists are.
    static void fillWide(FlexGrid& grid)
    {
        grid.resize(220, 160);
        grid.setCols(3);
        grid.setRows(40);
        grid.setColumnWidth(0, 30);
        grid.setColumnWidth(1, 260);
        grid.setColumnWidth(2, 260);
        for (int r = 0; r < 40; ++r) {
            grid.setTextMatrix(r, 1, QStringLiteral("All launch names %1").arg(r));
            grid.setTextMatrix(r, 2, QStringLiteral("Work %1").arg(r));
        }
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

private Q_SLOTS:
    void selectionNeverScrollsSideways_data()
    {
        QTest::addColumn<int>("col");
        QTest::newRow("a wide column") << 1;
        QTest::newRow("the last column") << 2;
    }
    void selectionNeverScrollsSideways()
    {
        QFETCH(int, col);
        FlexGrid grid;
        fillWide(grid);
        QScrollBar* sideways = grid.horizontalScrollBar();
        QScrollBar* down = grid.verticalScrollBar();
        QVERIFY(sideways->maximum() > 0);

        // From code: a far row comes into view, the first column stays.
        grid.setCol(col);
        grid.setRow(35);
        QCOMPARE(sideways->value(), 0);
        QVERIFY(down->value() > 0);

        // A click on a name that shows only in part.
        const QRect cell = grid.visualRect(grid.model()->index(grid.rowAt(40), 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(grid.viewport()->width() - 5, cell.center().y()));
        QCOMPARE(sideways->value(), 0);
        QCOMPARE(grid.col(), 1);

        // Down keys move the row only.
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(sideways->value(), 0);
    }

    void keysToAnotherColumnScrollToIt()
    {
        FlexGrid grid;
        fillWide(grid);
        grid.setCol(0);
        grid.setRow(0);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Right);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.col(), 2);
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(TestFlexGrid)
#include "tst_FlexGrid.moc"
