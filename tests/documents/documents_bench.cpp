// What loading the link list costs next to bare SQL of the same rows filling
// a plain table widget: 10,000 links in 200 expanded groups of one user,
// beside links of other users. Not a test; it prints figures.

#include "BenchTiming.h"
#include "DocumentsTestDb.h"

#include "core/ProgramVariables.h"
#include "documents/WebPanel.h"
#include "platform/HoldToDrag.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zarno;
using zarno::bench::medianMs;
using namespace zarno::documents;

namespace {

constexpr int kGroups = 200;
constexpr int kLinksPerGroup = 50;
constexpr int kUsers = 5;

void populate(db::Database& db)
{
    db::Transaction transaction(db);
    db::Statement group = db.prepare(QStringLiteral(
        "INSERT INTO \"Web groups\" (UserLink, WebGroupName, Expanded) VALUES (:u, :n, 1)"));
    db::Statement link = db.prepare(
        QStringLiteral("INSERT INTO Webs (UserLink, Web, URL, WebGroup) VALUES (:u, :n, :a, :g)"));
    for (int user = 1; user <= kUsers; ++user) {
        for (int g = 0; g < kGroups; ++g) {
            group.bind(QStringLiteral(":u"), user)
                .bind(QStringLiteral(":n"),
                      QStringLiteral("Group %1").arg(g, 3, 10, QLatin1Char('0')))
                .execute();
            group.reset();
            const qint64 id = db.lastInsertId();
            for (int l = 0; l < kLinksPerGroup; ++l) {
                link.bind(QStringLiteral(":u"), user)
                    .bind(QStringLiteral(":n"), QStringLiteral("Site %1 %2").arg(g).arg(l))
                    .bind(QStringLiteral(":a"),
                          QStringLiteral("https://s%1.example/%2").arg(g).arg(l))
                    .bind(QStringLiteral(":g"), id)
                    .execute();
                link.reset();
            }
        }
    }
    transaction.commit();
}

// The same rows by one statement, straight into a plain table widget.
void bareLoad(db::Database& db, QTableWidget& table)
{
    table.setRowCount(0);
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT g.WebGroupID, g.WebGroupName, w.WebID, w.Web, w.URL FROM \"Web groups\" g "
        "LEFT JOIN Webs w ON w.WebGroup = g.WebGroupID AND w.UserLink = :u "
        "WHERE g.UserLink = :u AND g.GroupType = 0 ORDER BY g.WebGroupName, w.Web"));
    st.bind(QStringLiteral(":u"), 1);
    qint64 lastGroup = -1;
    while (st.next()) {
        const qint64 group = st.int64(QStringLiteral("WebGroupID"));
        if (group != lastGroup) {
            const int r = table.rowCount();
            table.setRowCount(r + 1);
            table.setItem(r, 1, new QTableWidgetItem(st.text(QStringLiteral("WebGroupName"))));
            table.setItem(r, 2, new QTableWidgetItem(QString::number(group)));
            lastGroup = group;
        }
        const int r = table.rowCount();
        table.setRowCount(r + 1);
        table.setItem(r, 0, new QTableWidgetItem(st.text(QStringLiteral("WebID"))));
        table.setItem(r, 1, new QTableWidgetItem(st.text(QStringLiteral("Web"))));
        table.setItem(r, 5, new QTableWidgetItem(st.text(QStringLiteral("URL"))));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    testing::DocumentsTestDb fixture;
    populate(fixture.db());
    core::app().gCurrentUserID = 1;

    // Both read warm pages: one run of each before any is timed.
    QTableWidget table;
    table.setColumnCount(6);
    bareLoad(fixture.db(), table);
    HoldToDrag timer;
    WebPanel panel(nullptr, timer);
    panel.SubLoadWebList();
    int rows = 0;
    const double listMs = medianMs(5, [&] {
        panel.SubLoadWebList();
        rows = panel.FavGrid()->rows();
    });
    const double bareMs = medianMs(5, [&] { bareLoad(fixture.db(), table); });
    std::printf("link list, %d rows: SubLoadWebList %.1f ms, bare SQL into QTableWidget %.1f ms "
                "(%d rows), ratio %.2f\n",
                rows, listMs, bareMs, table.rowCount(), listMs / bareMs);
    return 0;
}
