// What loading the contact list costs on one user's 10,000 contacts in a
// database of 50,000 with 100,000 notes: the store's query next to bare SQL
// reading the same rows on the same connection, and the whole list load next
// to that SQL plus filling a bare table widget with the same texts.
// Not a test; it prints figures.

#include "BenchTiming.h"
#include "ContactsTestDb.h"

#include "contacts/ContactRules.h"
#include "contacts/Contacts.h"
#include "core/ProgramVariables.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zarno;
using zarno::bench::medianMs;
using namespace zarno::contacts;

namespace {

constexpr int kContacts = 50000;
constexpr int kUsers = 5; // user 1 owns every fifth contact
constexpr int kNotes = 100000;
const QDate kToday(2026, 3, 2);

const QStringList kFirst{"Anna", "Bo", "Carl", "Dana", "Eve", "Finn", "Gus", "Hana"};
const QStringList kLast{"Berg", "Holm", "Lind", "Nord", "Sand", "Strom", "Wall", "Young"};

void populate(db::Database& db)
{
    QRandomGenerator random(20260302);
    db::Transaction transaction(db);
    db::Statement contact = db.prepare(QStringLiteral(
        "INSERT INTO Contacts (UserLink, Name, Company, Email) VALUES (:u, :n, :c, :e)"));
    for (int i = 0; i < kContacts; ++i) {
        const QString name = kFirst[int(random.bounded(8))] + u' ' + kLast[int(random.bounded(8))] +
                             u' ' + QString::number(i);
        contact.bind(QStringLiteral(":u"), i % kUsers + 1)
            .bind(QStringLiteral(":n"), name)
            .bind(QStringLiteral(":c"),
                  random.bounded(3) == 0 ? QString() : QStringLiteral("Firm %1").arg(i % 700))
            .bind(QStringLiteral(":e"), QStringLiteral("c%1@example.org").arg(i))
            .execute();
        contact.reset();
    }
    db::Statement note = db.prepare(QStringLiteral("INSERT INTO \"Contact history\" (ContactLink, "
                                                   "\"Contact date\", Memo) VALUES (:c, :d, 'x')"));
    for (int i = 0; i < kNotes; ++i) {
        note.bind(QStringLiteral(":c"), qint64(random.bounded(kContacts)) + 1)
            .bind(QStringLiteral(":d"),
                  kToday.addDays(-qint64(random.bounded(2000))).toString(Qt::ISODate))
            .execute();
        note.reset();
    }
    db.exec(QStringLiteral(
        "UPDATE Contacts SET \"Last contact date\" = (SELECT max(\"Contact date\") FROM "
        "\"Contact history\" h WHERE h.ContactLink = Contacts.ContactID)"));
    transaction.commit();
}

struct Texts {
    QString id, name, day;
};

std::vector<Texts> bareRows(db::Database& db)
{
    db::Statement select = db.prepare(QStringLiteral(
        "SELECT ContactID, Name, Company, \"Last contact date\" FROM Contacts WHERE UserLink = 1"));
    std::vector<Texts> rows;
    while (select.next())
        rows.push_back(
            {select.value(0).toString(), select.value(1).toString(), select.value(3).toString()});
    return rows;
}

void fillBareTable(QTableWidget& table, const std::vector<Texts>& rows)
{
    table.clearContents();
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        table.setItem(r, 0, new QTableWidgetItem(rows[size_t(r)].id));
        table.setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].name));
        table.setItem(r, 2, new QTableWidgetItem(rows[size_t(r)].day));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedMockClock clock(QDateTime(kToday, QTime(9, 0)));
    testing::ContactsTestDb fixture(96 * 1024);
    populate(fixture.db());
    core::app().gCurrentUserID = 1;
    ContactStore store(fixture.db());

    const double bare = medianMs(9, [&] { bareRows(fixture.db()); });
    QTableWidget table(0, 3);
    const std::vector<Texts> rows = bareRows(fixture.db());
    const double fill = medianMs(9, [&] { fillBareTable(table, rows); });
    std::printf("%zu contacts of user 1; bare SQL %.1f ms, bare table fill %.1f ms\n", rows.size(),
                bare, fill);

    Contacts list;
    struct Case {
        const char* name;
        ContactSort sort;
        bool company;
        const char* clause;
    };
    for (const Case& c : {Case{"sorted left", ContactSort::Left, false, "LeftName"},
                          Case{"by days", ContactSort::DaysAsc, false, "DaysSince ASC"},
                          Case{"with company names", ContactSort::FullName, true, "Name"}}) {
        ContactListQuery query;
        query.sort = c.sort;
        query.showCompany = c.company;
        size_t count = 0;
        const double storeMs = medianMs(9, [&] { count = store.list(1, query).size(); });
        core::app().gContactSortOrder = QString::fromLatin1(c.clause);
        core::app().gShowCompany = c.company;
        const double loadMs = medianMs(9, [&] { list.SubLoadList(); });
        std::printf("%-20s %6zu rows: store query %.1f ms (%.2fx bare SQL), SubLoadList %.1f ms "
                    "(%.2fx SQL + table)\n",
                    c.name, count, storeMs, storeMs / bare, loadMs, loadMs / (bare + fill));
    }
    return 0;
}
