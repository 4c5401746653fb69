// The key reference of the start-up benchmark: opens a data folder's
// database with the programs' own engine, key and connection settings, reads
// one row and ends.
#include "platform/Database.h"
#include "platform/Settings.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_key database\n");
        return 2;
    }
    auto db = zarno::db::Database::open(QString::fromLocal8Bit(argv[1]),
                                        zarno::settings::databasePassword());
    db->scalar(QStringLiteral("SELECT Name FROM \"User\" LIMIT 1"));
    return 0;
}
