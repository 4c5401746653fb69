// Not a test: what filling the program's grid costs beside a bare table
// given the same cells. The lists fill their grid a row at a time or sized
// once; both must stay linear in the number of rows. Run it by hand.

#include "BenchTiming.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QTableWidget>

#include <cstdio>

using namespace zarno;

namespace {

constexpr int kCols = 6;

// The cells' texts, made once: the runs time the filling alone.
QStringList g_texts;

const QString& cellText(int r, int c)
{
    return g_texts[r * kCols + c];
}

void fillGridRowByRow(int rows)
{
    FlexGrid grid;
    grid.setCols(kCols);
    grid.setFixedCols(1);
    grid.setRows(0);
    for (int r = 0; r < rows; ++r) {
        grid.setRows(r + 1);
        for (int c = 0; c < kCols; ++c)
            grid.setTextMatrix(r, c, cellText(r, c));
    }
}

void fillGridSizedOnce(int rows)
{
    FlexGrid grid;
    grid.setCols(kCols);
    grid.setFixedCols(1);
    grid.setRows(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c)
            grid.setTextMatrix(r, c, cellText(r, c));
    }
}

void fillBareTable(int rows)
{
    QTableWidget table;
    table.setColumnCount(kCols);
    table.setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c)
            table.setItem(r, c, new QTableWidgetItem(cellText(r, c)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%8s %14s %14s %12s %10s\n", "rows", "row by row ms", "sized once ms", "bare ms",
                "ratio");
    for (int r = 0; r < 20000; ++r) {
        for (int c = 0; c < kCols; ++c)
            g_texts << QStringLiteral("row %1 cell %2").arg(r).arg(c);
    }
    for (const int rows : {1000, 5000, 20000}) {
        const double byRow = bench::medianMs(5, [rows] { fillGridRowByRow(rows); });
        const double once = bench::medianMs(5, [rows] { fillGridSizedOnce(rows); });
        const double bare = bench::medianMs(5, [rows] { fillBareTable(rows); });
        std::printf("%8d %14.1f %14.1f %12.1f %9.2fx\n", rows, byRow, once, bare, byRow / bare);
    }
    return 0;
}
