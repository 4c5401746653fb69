// What filling the launcher's entry list costs next to bare SQL of the same
// rows: 5,000 entries of one user (in 50 groups) beside other users' rows,
// read through the store and through the real window. Not a test; it
// prints figures.
#include "BenchTiming.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "launcher/Launch.h"
#include "launcher/LaunchStore.h"
#include "launcher/LauncherModule.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zarno;
using zarno::bench::medianMs;
using namespace zarno::launcher;

namespace {

constexpr int kUsers = 5;
constexpr int kGroups = 50;
constexpr int kPerGroup = 100;

void populate(db::Database& db)
{
    db::Transaction transaction(db);
    LaunchStore store(db);
    for (int user = 1; user <= kUsers; ++user) {
        for (int g = 0; g < kGroups; ++g) {
            const qint64 group = store.addGroup(user, QStringLiteral("Group %1").arg(g));
            for (int e = 0; e < kPerGroup; ++e)
                store.addEntry(user, group, QStringLiteral("https://www.site%1.example/").arg(e),
                               QStringLiteral("Site%1").arg(e));
        }
    }
    transaction.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    launcher::registerSchema();
    db::OpenOptions options;
    options.create = true;
    core::setDatabase(db::Database::open(dir.filePath(QStringLiteral("ZARNO.mdb")),
                                         QStringLiteral("bench key"), options));
    db::Database& db = core::database();
    db::runMigrations(db, core::schemaSteps());
    populate(db);
    core::app().gCurrentUserID = 3;

    size_t rows = 0;
    const double bare = medianMs(7, [&] {
        db::Statement q =
            db.prepare(QStringLiteral("SELECT LaunchID, FilegroupLink, \"File path\", \"File "
                                      "name\" FROM \"Launch favorites\" "
                                      "WHERE UserLink = 3 ORDER BY LaunchID"));
        rows = 0;
        while (q.next())
            ++rows;
    });
    const double store = medianMs(7, [&] { rows = LaunchStore(db).entries(3, 0).size(); });
    Launch window;
    window.SubLoadGroupList();
    const double list = medianMs(5, [&] { window.SubLoadFileList(); });
    std::printf("entries of one user: %zu (of %d)\n", rows, kUsers * kGroups * kPerGroup);
    std::printf("bare SQL      %8.2f ms\n", bare);
    std::printf("store         %8.2f ms\n", store);
    std::printf("entry list    %8.2f ms (%d rows with icons)\n", list, window.grid(1)->rows());
    core::setDatabase(nullptr);
    return 0;
}
