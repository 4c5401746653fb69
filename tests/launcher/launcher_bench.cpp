// What filling the launcher's and the vault's lists costs next to a bare
// reference in the same run: the same rows read with bare SQL and put into a
// plain QTableWidget sized once, with no icons. The launcher's user has 5,000
// entries (in 50 groups) pointing at addresses, files of ten types, folders
// and missing files, beside other users' rows; a second user has 10,000
// groups of one entry each; the vault holds 10,000 entries of one user. Not
// a test; it prints figures. Each list is timed from its fill to its painted
// rows.
#include "BenchTiming.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "launcher/Launch.h"
#include "launcher/LaunchStore.h"
#include "launcher/LauncherModule.h"
#include "platform/FlexGrid.h"
#include "vault/Passwords.h"
#include "vault/VaultModule.h"
#include "vault/VaultStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace zarno;
using zarno::bench::medianMs;

namespace {

constexpr int kUsers = 5;
constexpr int kGroups = 50;
constexpr int kPerGroup = 100;
constexpr qint64 kIconUser = 3;
constexpr qint64 kManyGroupsUser = 6;
constexpr int kManyRows = 10000;

const char* const kSuffixes[] = {"txt", "pdf", "png", "odt", "html", "zip", "c", "mp3", "csv", ""};

// The path of entry e: an address, a file, a folder or a file that is gone.
QString entryPath(const QDir& files, int g, int e)
{
    const int n = g * kPerGroup + e;
    switch (n % 4) {
    case 0:
        return QStringLiteral("https://www.site%1.example/").arg(e);
    case 1: {
        const QString suffix = QString::fromLatin1(kSuffixes[(n / 4) % 10]);
        return files.filePath(QStringLiteral("file%1").arg(n) +
                              (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    }
    case 2:
        return files.filePath(QStringLiteral("folder%1").arg(n % 40));
    default:
        return files.filePath(QStringLiteral("gone%1.pdf").arg(n));
    }
}

void makeFiles(const QDir& files)
{
    for (int g = 0; g < kGroups; ++g) {
        for (int e = 0; e < kPerGroup; ++e) {
            const QString path = entryPath(files, g, e);
            if ((g * kPerGroup + e) % 4 == 1) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write("some words\n");
            } else if ((g * kPerGroup + e) % 4 == 2) {
                files.mkpath(path);
            }
        }
    }
}

void populate(db::Database& db, const QDir& files)
{
    db::Transaction transaction(db);
    launcher::LaunchStore store(db);
    for (int user = 1; user <= kUsers; ++user) {
        for (int g = 0; g < kGroups; ++g) {
            const qint64 group = store.addGroup(user, QStringLiteral("Group %1").arg(g));
            for (int e = 0; e < kPerGroup; ++e)
                store.addEntry(user, group, entryPath(files, g, e),
                               QStringLiteral("Site%1").arg(e));
        }
    }
    for (int g = 0; g < kManyRows; ++g) {
        const qint64 group = store.addGroup(kManyGroupsUser, QStringLiteral("Group %1").arg(g));
        store.addEntry(kManyGroupsUser, group, QStringLiteral("www.site%1.example").arg(g),
                       QStringLiteral("Site%1").arg(g));
    }
    vault::VaultStore vault(db);
    for (int i = 0; i < kManyRows; ++i) {
        vault::PasswordFields fields;
        fields.Description = QStringLiteral("Account %1").arg(i);
        if (i % 2 == 0)
            fields.UserName = QStringLiteral("user%1").arg(i);
        if (i % 3 == 0)
            fields.LaunchApp = i % 2 ? QStringLiteral("https://www.site%1.example/").arg(i)
                                     : entryPath(files, (i / kPerGroup) % kGroups, i % kPerGroup);
        vault.insert(kIconUser, fields);
    }
    transaction.commit();
}

// The reference: the rows of a query, read with bare SQL into a plain table
// sized once, as text only, and painted.
double bareFill(db::Database& db, const QString& sql, int columns, int& rows)
{
    QTableWidget table;
    table.show();
    return medianMs(5, [&] {
        std::vector<QStringList> read;
        db::Statement q = db.prepare(sql);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells.append(q.value(c).toString());
            read.push_back(cells);
        }
        table.clear();
        table.setColumnCount(columns);
        table.setRowCount(int(read.size()));
        for (int r = 0; r < int(read.size()); ++r)
            for (int c = 0; c < columns; ++c)
                table.setItem(r, c, new QTableWidgetItem(read[r][c]));
        rows = table.rowCount();
        table.viewport()->repaint();
    });
}

void report(const char* what, double bare, double list, int rows, double goal)
{
    std::printf("%-34s %6d rows  bare %7.2f ms  list %7.2f ms  %5.2fx  (goal <= %.0f ms: %s)\n",
                what, rows, bare, list, list / bare, goal, list <= goal ? "met" : "missed");
}

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen unless told otherwise: file icons come from the desktop's icon
    // theme only on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir files(dir.filePath(QStringLiteral("files")));
    files.mkpath(QStringLiteral("."));
    makeFiles(files);
    launcher::registerSchema();
    vault::registerSchema();
    db::OpenOptions options;
    options.create = true;
    core::setDatabase(db::Database::open(dir.filePath(QStringLiteral("ZARNO.mdb")),
                                         QStringLiteral("bench key"), options));
    db::Database& db = core::database();
    db::runMigrations(db, core::schemaSteps());
    populate(db, files);

    const QString entriesSql =
        QStringLiteral("SELECT LaunchID, FilegroupLink, \"File path\", \"File name\" FROM "
                       "\"Launch favorites\" WHERE UserLink = %1 ORDER BY LaunchID");
    const QString groupsSql = QStringLiteral("SELECT FilegroupID, \"Group name\" FROM \"Launch "
                                             "groups\" WHERE UserLink = %1 ORDER BY FilegroupID");
    const QString vaultSql = QStringLiteral(
        "SELECT PasswordID, Description, UserName, LaunchApp FROM \"Password entries\" "
        "WHERE UserLink = %1 ORDER BY PasswordID");

    int rows = 0;
    core::app().gCurrentUserID = kIconUser;
    {
        const double bare = bareFill(db, entriesSql.arg(kIconUser), 4, rows);
        launcher::Launch window;
        window.show();
        window.SubLoadGroupList();
        const double list = medianMs(5, [&] {
            window.SubLoadFileList();
            window.grid(1)->viewport()->repaint();
        });
        report("launcher entries with icons", bare, list, window.grid(1)->rows(), 60);
    }
    core::app().gCurrentUserID = kManyGroupsUser;
    {
        const double bareGroups = bareFill(db, groupsSql.arg(kManyGroupsUser), 2, rows);
        launcher::Launch window;
        window.show();
        const double groups = medianMs(5, [&] {
            window.SubLoadGroupList();
            window.grid(0)->viewport()->repaint();
        });
        report("launcher groups", bareGroups, groups, window.grid(0)->rows(), 100);
        const double bareEntries = bareFill(db, entriesSql.arg(kManyGroupsUser), 4, rows);
        window.grid(0)->setRow(0);
        const double entries = medianMs(5, [&] {
            window.SubLoadFileList();
            window.grid(1)->viewport()->repaint();
        });
        report("launcher entries (all groups)", bareEntries, entries, window.grid(1)->rows(), 100);
    }
    core::app().gCurrentUserID = kIconUser;
    {
        const double bare = bareFill(db, vaultSql.arg(kIconUser), 4, rows);
        vault::Passwords window;
        window.show();
        const double list = medianMs(5, [&] {
            window.SubLoadList();
            window.grid()->viewport()->repaint();
        });
        report("vault entries", bare, list, window.grid()->rows(), 100);
    }
    core::setDatabase(nullptr);
    return 0;
}
