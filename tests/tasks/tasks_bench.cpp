// What loading the task list costs for one user's 10,000 tasks in a database
// of 50,000: the store's query beside the bare statement on the same
// connection, and the whole load beside the bare statement plus filling a
// plain table with the same texts. Not a test; it prints figures.

#include "BenchTiming.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "planner/PlannerModule.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "tasks/TaskRules.h"
#include "tasks/TaskStore.h"
#include "tasks/Tasks.h"
#include "tasks/TasksSchema.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zarno;
using zarno::bench::medianMs;

namespace {

constexpr int kUsers = 5;
constexpr int kTasksPerUser = 10000;

void populate(db::Database& db, const QDate& today)
{
    db::Transaction transaction(db);
    db::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Tasks (UserLink, Description, \"Task assignment date\", \"Task due date\", "
        "\"Task completion date\", \"Task priority\") VALUES (:u, :d, :a, :due, :done, :p)"));
    // Users' tasks interleaved, as they are entered over the years.
    for (int i = 0; i < kTasksPerUser; ++i) {
        for (int user = 1; user <= kUsers; ++user) {
            const QDate due = today.addDays(i % 61 - 30);
            insert.reset();
            insert.bind(QStringLiteral(":u"), user)
                .bind(QStringLiteral(":d"), QStringLiteral("Task %1 of user %2").arg(i).arg(user))
                .bind(QStringLiteral(":a"), due.addDays(-7).toString(Qt::ISODate))
                .bind(QStringLiteral(":due"), due.toString(Qt::ISODate))
                .bind(QStringLiteral(":done"),
                      i % 3 == 0 ? QVariant(due.toString(Qt::ISODate)) : QVariant())
                .bind(QStringLiteral(":p"),
                      i % 4 == 0
                          ? QVariant(QStringLiteral("%1").arg(i % 51, 2, 10, QLatin1Char('0')))
                          : QVariant());
            insert.execute();
        }
    }
    transaction.commit();
}

// The statement the store runs, read column by column into texts.
QList<QStringList> bareRead(db::Database& db, const QString& pattern)
{
    QString sql = QStringLiteral("SELECT * FROM TaskQ WHERE UserLink = :user");
    if (!pattern.isEmpty())
        sql += QStringLiteral(" AND vb_like(Description, :pattern)");
    sql += QStringLiteral(" ORDER BY TaskID");
    db::Statement query = db.prepare(sql);
    query.bind(QStringLiteral(":user"), 1);
    if (!pattern.isEmpty())
        query.bind(QStringLiteral(":pattern"), pattern);
    QList<QStringList> rows;
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < query.columnCount(); ++c)
            row << query.value(c).toString();
        rows << row;
    }
    return rows;
}

void fillBareTable(QTableWidget& table, const QList<QStringList>& rows)
{
    table.clearContents();
    table.setRowCount(0);
    table.setColumnCount(9);
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 9 && c < rows[r].size(); ++c)
            table.setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

void report(const char* what, double store, double bare, double whole, double table)
{
    std::printf("%-22s store %8.1f ms  bare SQL %8.1f ms  (%.2fx)\n", what, store, bare,
                bare > 0 ? store / bare : 0.0);
    std::printf("%-22s SubLoadToDo %8.1f ms  bare SQL + bare table %8.1f ms  (%.2fx)\n", "", whole,
                bare + table, (bare + table) > 0 ? whole / (bare + table) : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDate today(2026, 3, 10);
    ScopedMockClock clock(QDateTime(today, QTime(9, 0)));
    QTemporaryDir dir;
    tasks::registerSchema();
    planner::registerSchema();
    db::OpenOptions options;
    options.create = true;
    auto database = db::Database::open(dir.filePath(QStringLiteral("ZARNO.mdb")),
                                       QStringLiteral("bench key"), options);
    db::runMigrations(*database, core::schemaSteps());
    populate(*database, today);
    core::setDatabase(std::move(database));
    db::Database& db = core::database();
    core::app().gCurrentUserID = 1;

    tasks::Tasks window;
    window.DropList()->setCurrentIndex(tasks::kAllFilter);
    QTableWidget table;
    constexpr int kRuns = 7;

    for (const QString& search : {QString(), QStringLiteral("task 1?? of")}) {
        const QString pattern =
            search.isEmpty() ? QString() : QLatin1Char('*') + search + QLatin1Char('*');
        tasks::TaskStore store(db, 1);
        size_t count = 0;
        const double storeMs = medianMs(kRuns, [&] { count = store.list(6, search).size(); });
        QList<QStringList> rows;
        const double bareMs = medianMs(kRuns, [&] { rows = bareRead(db, pattern); });
        const double tableMs = medianMs(kRuns, [&] { fillBareTable(table, rows); });
        window.SearchText()->setText(search);
        const double wholeMs = medianMs(kRuns, [&] { window.SubLoadToDo(); });
        std::printf("%s: %zu rows (grid %d)\n",
                    search.isEmpty() ? "All"
                                     : qPrintable(QStringLiteral("search \"%1\"").arg(search)),
                    count, window.Grid()->rows());
        report(search.isEmpty() ? "All" : "search", storeMs, bareMs, wholeMs, tableMs);
    }
    core::setDatabase(nullptr);
    return 0;
}
