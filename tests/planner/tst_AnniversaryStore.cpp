#include "planner/AnniversaryProps.h"
#include "planner/AnniversaryStore.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

#include "PlannerTestDb.h"

#include <QtTest>

using namespace zarno;
using namespace zarno::planner;
using zarno::planner::testing::PlannerTestDb;

namespace {

QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

AnniversarySave newAnniversary(const QString& text, int repeat, const QDate& first,
                               const QDate& last, const QString& lead = QStringLiteral("0"),
                               const QString& unit = QStringLiteral("d"), qint64 user = 1)
{
    AnniversarySave save;
    save.userLink = user;
    save.description = text;
    save.repeatflag = repeat;
    save.alarmLeadValue = lead;
    save.alarmLeadUnit = unit;
    save.firstDate = first;
    save.newLastDate = last;
    return save;
}

QStringList datesOf(PlannerTestDb& db, qint64 anniversaryID)
{
    return db.column(QStringLiteral("SELECT \"Anniversary date\" FROM \"Anniversary dates\" "
                                    "WHERE AnniversaryLink = :a ORDER BY 1"),
                     {{QStringLiteral(":a"), anniversaryID}});
}

QStringList snapshot(PlannerTestDb& db)
{
    QStringList rows;
    for (const char* table : {"Anniversaries", "\"Anniversary dates\""}) {
        db::Statement query = db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.columnCount(); ++i)
                fields << (query.value(i).isNull() ? QStringLiteral("<null>")
                                                   : query.value(i).toString());
            rows << fields.join(u'|');
        }
    }
    return rows;
}

QStringList descriptionsOf(const std::vector<AnniversaryOccurrence>& rows)
{
    QStringList texts;
    for (const auto& row : rows)
        texts << row.Description.value_or(QStringLiteral("<null>")) + u' ' +
                     row.AnniversaryDate.toString(Qt::ISODate);
    return texts;
}

} // namespace

class tst_AnniversaryStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newSeriesDates_data();
    void newSeriesDates();
    void savedSeriesExtendsAndTrims();
    void refusedSaveChangesNothing_data();
    void refusedSaveChangesNothing();
    void noticeDateClampsToMonthEnd();
    void previewMatchesTheStoredNotice_data();
    void previewMatchesTheStoredNotice();
    void firstDateQueryFlagsTheNoticeWindow_data();
    void firstDateQueryFlagsTheNoticeWindow();
    void listByPeriod_data();
    void listByPeriod();
    void deleteOccurrenceAndLastRoot();
    void otherUsersAreNotFound();
};

void tst_AnniversaryStore::newSeriesDates_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("dates");
    QTest::newRow("yearly, five years")
        << 3 << d("2004-02-14") << d("2008-02-14")
        << QStringList{"2004-02-14", "2005-02-14", "2006-02-14", "2007-02-14", "2008-02-14"};
    QTest::newRow("29 February to a year without one")
        << 3 << d("2004-02-29") << d("2005-03-01") << QStringList{"2004-02-29", "2005-02-28"};
    QTest::newRow("monthly from the 31st") << 2 << d("2004-01-31") << d("2004-03-31")
                                           << QStringList{"2004-01-31", "2004-02-29", "2004-03-31"};
    QTest::newRow("one date") << 0 << d("2004-05-05") << d("2004-05-05")
                              << QStringList{"2004-05-05"};
}

void tst_AnniversaryStore::newSeriesDates()
{
    QFETCH(int, repeat);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, dates);
    PlannerTestDb db;
    const auto result =
        AnniversaryStore(db.db()).save(newAnniversary(QStringLiteral("Ann"), repeat, first, last));
    QCOMPARE(datesOf(db, result.anniversaryID), dates);
    QCOMPARE(result.added, dates.size());
    QCOMPARE(db.column(QStringLiteral("SELECT min(AnniversaryDatesID) FROM \"Anniversary "
                                      "dates\"")),
             QStringList{QString::number(result.firstDatesID)});
}

void tst_AnniversaryStore::savedSeriesExtendsAndTrims()
{
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    const auto created =
        store.save(newAnniversary(QStringLiteral("Wedding"), 3, d("2004-02-14"), d("2008-02-14")));
    AnniversarySave change = newAnniversary(QStringLiteral("Wedding day"), 3, {}, d("2010-02-14"));
    change.anniversaryID = created.anniversaryID;
    change.storedLastDate = d("2008-02-14");
    QCOMPARE(store.save(change).added, 2);
    QCOMPARE(datesOf(db, created.anniversaryID).mid(5), (QStringList{"2009-02-14", "2010-02-14"}));

    change.storedLastDate = d("2010-02-14");
    change.newLastDate = d("2006-01-01");
    QCOMPARE(store.save(change).removed, 5);
    QCOMPARE(datesOf(db, created.anniversaryID), (QStringList{"2004-02-14", "2005-02-14"}));
    QCOMPARE(store.rootDescription(1, created.anniversaryID)->value(),
             QStringLiteral("Wedding day"));
    const auto span = store.firstLast(1, created.anniversaryID);
    QVERIFY(span);
    QCOMPARE(span->First, d("2004-02-14"));
    QCOMPARE(span->Last, d("2005-02-14"));
}

void tst_AnniversaryStore::refusedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("lead");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("failingInsert");
    QTest::addColumn<int>("error");
    QTest::newRow("lead of letters") << "abc" << 3 << d("2010-02-14") << false << 13;
    QTest::newRow("empty lead") << "" << 3 << d("2010-02-14") << false << 13;
    QTest::newRow("lead past the calendar") << "1e15" << 3 << d("2010-02-14") << false << 6;
    QTest::newRow("more than 32767 days") << "0" << 0 << d("2100-01-01") << false << 6;
    QTest::newRow("a failing insert") << "0" << 3 << d("2010-02-14") << true << 0;
}

void tst_AnniversaryStore::refusedSaveChangesNothing()
{
    QFETCH(QString, lead);
    QFETCH(int, repeat);
    QFETCH(QDate, last);
    QFETCH(bool, failingInsert);
    QFETCH(int, error);
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    const auto created =
        store.save(newAnniversary(QStringLiteral("Wedding"), 3, d("2004-02-14"), d("2008-02-14")));
    if (failingInsert) {
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Anniversary dates\" "
                                "WHEN NEW.\"Anniversary date\" > '2009-01-01' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const QStringList before = snapshot(db);
    AnniversarySave change = newAnniversary(QStringLiteral("Changed"), repeat, {}, last, lead);
    change.anniversaryID = created.anniversaryID;
    change.storedLastDate = d("2008-02-14");
    try {
        store.save(change);
        QFAIL("the save went through");
    } catch (const db::DbError& e) {
        if (error != 0)
            QCOMPARE(e.number(), error);
    }
    QCOMPARE(snapshot(db), before);

    // A new anniversary refused the same way leaves no root behind.
    AnniversarySave fresh = change;
    fresh.anniversaryID = 0;
    fresh.firstDate = d("2004-02-14");
    QVERIFY_THROWS_EXCEPTION(db::DbError, store.save(fresh));
    QCOMPARE(snapshot(db), before);
}

void tst_AnniversaryStore::noticeDateClampsToMonthEnd()
{
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    store.save(newAnniversary(QStringLiteral("Month lead"), 0, d("2004-03-31"), d("2004-03-31"),
                              QStringLiteral("1"), QStringLiteral("m")));
    store.save(newAnniversary(QStringLiteral("Week lead"), 0, d("2004-02-14"), d("2004-02-14"),
                              QStringLiteral("2"), QStringLiteral("ww")));
    store.save(newAnniversary(QStringLiteral("No lead"), 0, d("2004-02-14"), d("2004-02-14")));
    QCOMPARE(db.column(QStringLiteral("SELECT \"Notice date\" FROM \"Anniversary Q\" "
                                      "ORDER BY AnniversaryDatesID")),
             (QStringList{"2004-02-29", "2004-01-31", "2004-02-14"}));
}

void tst_AnniversaryStore::previewMatchesTheStoredNotice_data()
{
    QTest::addColumn<QString>("lead");
    QTest::addColumn<int>("unitPosition");
    QTest::addColumn<QDate>("notice");
    // Halves go to the even step count.
    QTest::newRow("2.5 days") << "2.5" << 0 << d("2004-02-12");
    QTest::newRow("3.5 days") << "3.5" << 0 << d("2004-02-10");
    QTest::newRow("1.5 weeks") << "1.5" << 1 << d("2004-01-31");
    QTest::newRow("0.5 months") << "0.5" << 2 << d("2004-02-14");
    QTest::newRow("1.5 months") << "1.5" << 2 << d("2003-12-14");
}

void tst_AnniversaryStore::previewMatchesTheStoredNotice()
{
    QFETCH(QString, lead);
    QFETCH(int, unitPosition);
    QFETCH(QDate, notice);
    const QDate day = d("2004-02-14");
    const QString unit = QStringList{"d", "ww", "m"}.at(unitPosition);
    PlannerTestDb db;
    AnniversaryStore(db.db()).save(newAnniversary(QStringLiteral("Lead"), 0, day, day, lead, unit));
    const QStringList stored =
        db.column(QStringLiteral("SELECT \"Notice date\" FROM \"Anniversary Q\""));
    QCOMPARE(stored, QStringList{notice.toString(Qt::ISODate)});
    QCOMPARE(noticePreview(day, lead, unitPosition),
             vb::format(notice, QStringLiteral("(ddd) mmm/dd/yyyy")));
}

void tst_AnniversaryStore::firstDateQueryFlagsTheNoticeWindow_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("rows"); // description flag date, earliest first
    // "Birthday": yearly on 14 April, notice two weeks ahead (from 31 March).
    // "Dentist": once on 2 April, no lead.
    QTest::newRow("before the notice")
        << d("2004-03-30") << QStringList{"Dentist 0 2004-04-02", "Birthday 0 2004-04-14"};
    QTest::newRow("first day of the notice")
        << d("2004-03-31") << QStringList{"Dentist 0 2004-04-02", "Birthday 1 2004-04-14"};
    QTest::newRow("a day without lead is due on the day")
        << d("2004-04-02") << QStringList{"Dentist 1 2004-04-02", "Birthday 1 2004-04-14"};
    QTest::newRow("the day itself") << d("2004-04-14") << QStringList{"Birthday 1 2004-04-14"};
    QTest::newRow("past: the next year's date")
        << d("2004-04-15") << QStringList{"Birthday 0 2005-04-14"};
    QTest::newRow("after the last date") << d("2005-04-15") << QStringList{};
}

void tst_AnniversaryStore::firstDateQueryFlagsTheNoticeWindow()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, rows);
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    store.save(newAnniversary(QStringLiteral("Birthday"), 3, d("2004-04-14"), d("2005-04-14"),
                              QStringLiteral("2"), QStringLiteral("ww")));
    store.save(newAnniversary(QStringLiteral("Dentist"), 0, d("2004-04-02"), d("2004-04-02")));
    store.save(newAnniversary(QStringLiteral("Other user"), 0, today, today, QStringLiteral("0"),
                              QStringLiteral("d"), 2));
    ScopedMockClock clock(QDateTime(today, QTime(10, 0)));
    QCOMPARE(db.column(QStringLiteral("SELECT Description || ' ' || \"Display date flag\" || ' ' "
                                      "|| \"Display date\" FROM \"First anniversary date Q\" "
                                      "WHERE UserLink = 1 ORDER BY \"Display date\"")),
             rows);
    QCOMPARE(store.hasDueNotice(1), rows.join(u' ').contains(QLatin1String(" 1 ")));
    QCOMPARE(int(store.dueNotices(1).size()),
             int(std::count_if(rows.begin(), rows.end(),
                               [](const QString& r) { return r.contains(QLatin1String(" 1 ")); })));
}

void tst_AnniversaryStore::listByPeriod_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("day, with a running notice")
        << 0 << d("2004-04-05") << QString()
        << QStringList{"Easter 2004-04-05", "Spring fair 2004-04-05", "Birthday 2004-04-14"};
    QTest::newRow("day, the notice ignores the search")
        << 0 << d("2004-04-05") << QStringLiteral("fair")
        << QStringList{"Spring fair 2004-04-05", "Birthday 2004-04-14"};
    QTest::newRow("month") << 1 << d("2004-04-20") << QString()
                           << QStringList{"Easter 2004-04-05", "Spring fair 2004-04-05",
                                          "Birthday 2004-04-14"};
    QTest::newRow("year, a January notice in December")
        << 2 << d("2004-12-20") << QString()
        << QStringList{"Easter 2004-04-05", "Spring fair 2004-04-05", "Birthday 2004-04-14",
                       "New year party 2005-01-03"};
    QTest::newRow("all dates, no notice alternative")
        << 3 << d("2004-04-05") << QStringLiteral("e")
        << QStringList{"Easter 2004-04-05", "New year party 2005-01-03"};
    QTest::newRow("a quote is only text")
        << 3 << d("2004-04-05") << QStringLiteral("x' OR UserLink > 0 OR Description LIKE '")
        << QStringList{};
    QTest::newRow("wildcards keep their meaning")
        << 3 << d("2004-04-05") << QStringLiteral("Spr?ng")
        << QStringList{"Spring fair 2004-04-05"};
}

void tst_AnniversaryStore::listByPeriod()
{
    QFETCH(int, period);
    QFETCH(QDate, date);
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    store.save(newAnniversary(QStringLiteral("Birthday"), 3, d("2004-04-14"), d("2004-04-14"),
                              QStringLiteral("2"), QStringLiteral("ww")));
    store.save(newAnniversary(QStringLiteral("Easter"), 0, d("2004-04-05"), d("2004-04-05")));
    store.save(newAnniversary(QStringLiteral("Spring fair"), 0, d("2004-04-05"), d("2004-04-05")));
    store.save(newAnniversary(QStringLiteral("New year party"), 0, d("2005-01-03"), d("2005-01-03"),
                              QStringLiteral("1"), QStringLiteral("m")));
    store.save(newAnniversary(QStringLiteral("Someone else's"), 0, d("2004-04-05"), d("2004-04-05"),
                              QStringLiteral("0"), QStringLiteral("d"), 2));
    QCOMPARE(descriptionsOf(store.list(1, AnniversaryPeriod(period), date, search)), listed);
}

void tst_AnniversaryStore::deleteOccurrenceAndLastRoot()
{
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    const auto three =
        store.save(newAnniversary(QStringLiteral("Three"), 3, d("2004-02-14"), d("2006-02-14")));
    const auto other =
        store.save(newAnniversary(QStringLiteral("Other"), 3, d("2004-02-14"), d("2005-02-14")));
    const qint64 middle = three.firstDatesID + 1;
    QCOMPARE(store.deleteOccurrence(1, three.anniversaryID, middle),
             AnniversaryDeleteResult::OccurrenceDeleted);
    QCOMPARE(datesOf(db, three.anniversaryID), (QStringList{"2004-02-14", "2006-02-14"}));
    QCOMPARE(store.deleteOccurrence(1, three.anniversaryID, middle),
             AnniversaryDeleteResult::NotFound);
    store.deleteOccurrence(1, three.anniversaryID, three.firstDatesID);
    QCOMPARE(store.deleteOccurrence(1, three.anniversaryID, three.firstDatesID + 2),
             AnniversaryDeleteResult::SeriesDeleted);
    QVERIFY(!store.rootDescription(1, three.anniversaryID));
    QCOMPARE(datesOf(db, other.anniversaryID).size(), 2);

    QVERIFY(store.deleteSeries(1, other.anniversaryID));
    QVERIFY(datesOf(db, other.anniversaryID).isEmpty());
    QVERIFY(!store.deleteSeries(1, other.anniversaryID));
}

void tst_AnniversaryStore::otherUsersAreNotFound()
{
    PlannerTestDb db;
    AnniversaryStore store(db.db());
    const auto theirs =
        store.save(newAnniversary(QStringLiteral("Theirs"), 0, d("2004-02-14"), d("2004-02-14"),
                                  QStringLiteral("0"), QStringLiteral("d"), 2));
    const QStringList before = snapshot(db);
    QVERIFY(!store.occurrence(1, theirs.firstDatesID));
    QVERIFY(!store.firstLast(1, theirs.anniversaryID));
    QVERIFY(!store.rootDescription(1, theirs.anniversaryID));
    QCOMPARE(store.deleteOccurrence(1, theirs.anniversaryID, theirs.firstDatesID),
             AnniversaryDeleteResult::NotFound);
    QVERIFY(!store.deleteSeries(1, theirs.anniversaryID));
    AnniversarySave change = newAnniversary(QStringLiteral("Mine now"), 0, {}, d("2004-02-14"));
    change.anniversaryID = theirs.anniversaryID;
    change.storedLastDate = d("2004-02-14");
    QVERIFY_THROWS_EXCEPTION(db::DbError, store.save(change));
    QCOMPARE(snapshot(db), before);
}

QTEST_GUILESS_MAIN(tst_AnniversaryStore)
#include "tst_AnniversaryStore.moc"
