#include "ContactsTestDb.h"

#include "platform/Clock.h"

#include <QTest>

using namespace zarno;
using namespace zarno::contacts;
using zarno::contacts::testing::ContactsTestDb;

namespace {
const QDate kToday(2004, 1, 31);

QList<qint64> ids(const std::vector<ContactListRow>& rows)
{
    QList<qint64> list;
    for (const ContactListRow& row : rows)
        list.append(row.ContactID);
    return list;
}
} // namespace

class tst_ContactStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_clock.emplace(QDateTime(kToday, QTime(9, 0))); }
    void cleanup() { m_clock.reset(); }

    void dayCountFollowsTodayFromTheClock_data()
    {
        QTest::addColumn<QVariant>("lastContact");
        QTest::addColumn<QVariant>("daycount");
        QTest::addColumn<QVariant>("daysSince");
        QTest::newRow("today") << QVariant(kToday) << QVariant(0) << QVariant(0);
        QTest::newRow("yesterday") << QVariant(kToday.addDays(-1)) << QVariant(1) << QVariant(1);
        QTest::newRow("tomorrow") << QVariant(kToday.addDays(1)) << QVariant(-1) << QVariant(-1);
        QTest::newRow("ten days ahead")
            << QVariant(kToday.addDays(10)) << QVariant(-10) << QVariant(-10);
        QTest::newRow("across a year")
            << QVariant(QDate(2003, 1, 31)) << QVariant(365) << QVariant(365);
        QTest::newRow("never") << QVariant() << QVariant(QStringLiteral("Never contacted"))
                               << QVariant();
    }
    void dayCountFollowsTodayFromTheClock()
    {
        QFETCH(QVariant, lastContact);
        QFETCH(QVariant, daycount);
        QFETCH(QVariant, daysSince);
        ContactsTestDb db;
        const qint64 id = db.addContact(
            1, QStringLiteral("A"), {},
            lastContact.isNull() ? std::nullopt : std::optional<QDate>(lastContact.toDate()));
        QCOMPARE(db.field(id, QStringLiteral("Daycount")).toString(), daycount.toString());
        QCOMPARE(db.field(id, QStringLiteral("DaysSince")).isNull(), daysSince.isNull());
        if (!daysSince.isNull())
            QCOMPARE(db.field(id, QStringLiteral("DaysSince")).toInt(), daysSince.toInt());
        // The list's own test of a never-contacted contact works on the column.
        const bool never =
            !db.db()
                 .scalar(QStringLiteral("SELECT 1 FROM \"Contacts Q\" WHERE ContactID = :id "
                                        "AND Daycount = 'Never contacted'"),
                         {{QStringLiteral(":id"), id}})
                 .isNull();
        QCOMPARE(never, lastContact.isNull());
        // A day later the same row is a day older.
        (*m_clock)->setNow(QDateTime(kToday.addDays(1), QTime(9, 0)));
        if (!daysSince.isNull())
            QCOMPARE(db.field(id, QStringLiteral("DaysSince")).toInt(), daysSince.toInt() + 1);
    }

    void nameWordsAreTheSortKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("two words") << "Anna Berg"
                                   << "Anna"
                                   << "Berg";
        QTest::newRow("three words") << "Anna Maria Berg"
                                     << "Anna"
                                     << "Berg";
        QTest::newRow("one word") << "Garage"
                                  << "Garage"
                                  << "Garage";
        QTest::newRow("outer blanks") << "  Anna Berg  "
                                      << "Anna"
                                      << "Berg";
    }
    void nameWordsAreTheSortKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, left);
        QFETCH(QString, right);
        ContactsTestDb db;
        const qint64 id = db.addContact(1, name);
        QCOMPARE(db.field(id, QStringLiteral("LeftName")).toString(), left);
        QCOMPARE(db.field(id, QStringLiteral("RightName")).toString(), right);
    }

    void searchListsTheMatchingContactsOfTheUser_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("listed"); // fixture positions, in name order

        const auto f = [](SearchField field) {
            return int(field);
        };
        QTest::newRow("name fragment, any case")
            << f(SearchField::Name) << "MI" << QList<int>{0, 1};
        QTest::newRow("blank text lists every named contact")
            << f(SearchField::Name) << "   " << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("blank text with last contact: never contacted")
            << f(SearchField::LastContact) << " " << QList<int>{2, 3, 4};
        QTest::newRow("outer blanks stay in the pattern")
            << f(SearchField::Name) << " mi" << QList<int>{1};
        QTest::newRow("pasted quote lists nothing of another user")
            << f(SearchField::Name) << "x' OR UserLink > 0 OR Name LIKE '" << QList<int>{};
        QTest::newRow("quote in a name") << f(SearchField::Name) << "o'b" << QList<int>{3};
        QTest::newRow("percent is plain") << f(SearchField::Company) << "50%" << QList<int>{4};
        QTest::newRow("underscore is plain") << f(SearchField::Company) << "a_b" << QList<int>{};
        QTest::newRow("question mark is one character")
            << f(SearchField::Name) << "Sm?th" << QList<int>{1};
        QTest::newRow("hash is one digit") << f(SearchField::HomeZip) << "1#3" << QList<int>{0};
        QTest::newRow("character set") << f(SearchField::HomeCity) << "[bp]aris" << QList<int>{0};
        QTest::newRow("business country")
            << f(SearchField::BusinessCountry) << "UK" << QList<int>{2};
        QTest::newRow("last contact: at least 0 days ago")
            << f(SearchField::LastContact) << "abc" << QList<int>{0, 1};
        QTest::newRow("last contact: at least 2 days ago")
            << f(SearchField::LastContact) << "2" << QList<int>{1};
        QTest::newRow("last contact: -3 takes the future in")
            << f(SearchField::LastContact) << "-3" << QList<int>{0, 1, 5};
        QTest::newRow("last contact: +1 is at least a day ahead")
            << f(SearchField::LastContact) << "+1" << QList<int>{5};
    }
    void searchListsTheMatchingContactsOfTheUser()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QList<int>, listed);
        ContactsTestDb db;
        const QList<qint64> fixture{
            db.addContact(1, QStringLiteral("Amira Hall"),
                          {{QStringLiteral("Home ZIP"), QStringLiteral("123")},
                           {QStringLiteral("Home city"), QStringLiteral("Paris")}},
                          kToday),
            db.addContact(1, QStringLiteral("Bo Smith mi"), {}, kToday.addDays(-5)),
            db.addContact(1, QStringLiteral("North Street Garage"),
                          {{QStringLiteral("Business country"), QStringLiteral("UK")}}),
            db.addContact(1, QStringLiteral("Pat O'Brien")),
            db.addContact(1, QStringLiteral("Zed"),
                          {{QStringLiteral("Company"), QStringLiteral("50% off")}}),
            // Not listed by a text search: it has no name.
            db.addContact(1, QString(), {}, kToday.addDays(2)),
        };
        db.addContact(2, QStringLiteral("Mia of another user"), {}, kToday);
        QList<qint64> expected;
        for (int at : listed)
            expected.append(fixture[at]);
        ContactListQuery query;
        query.field = SearchField(field);
        query.text = text;
        QList<qint64> got = ids(db.store().list(1, query));
        if (query.field == SearchField::LastContact)
            std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
    }

    void sortsAndCompanyGrouping()
    {
        ContactsTestDb db;
        const qint64 never = db.addContact(1, QStringLiteral("carl Young"),
                                           {{QStringLiteral("Company"), QStringLiteral("Acme")}});
        const qint64 old = db.addContact(1, QStringLiteral("Bea Xu"), {}, kToday.addDays(-9));
        const qint64 recent = db.addContact(1, QStringLiteral("Al Zorn"),
                                            {{QStringLiteral("Company"), QStringLiteral("Zeta")}},
                                            kToday.addDays(-1));
        const qint64 ahead =
            db.addContact(1, QStringLiteral("Dan Wu"),
                          {{QStringLiteral("Company"), QStringLiteral("acme")}}, kToday.addDays(3));
        const auto listed = [&](ContactSort sort, bool company = false) {
            ContactListQuery query;
            query.sort = sort;
            query.showCompany = company;
            return ids(db.store().list(1, query));
        };
        QCOMPARE(listed(ContactSort::FullName), (QList<qint64>{recent, old, never, ahead}));
        QCOMPARE(listed(ContactSort::Left), (QList<qint64>{recent, old, never, ahead}));
        QCOMPARE(listed(ContactSort::Right), (QList<qint64>{ahead, old, never, recent}));
        // Never contacted is the longest ago.
        QCOMPARE(listed(ContactSort::DaysAsc), (QList<qint64>{ahead, recent, old, never}));
        QCOMPARE(listed(ContactSort::DaysDesc), (QList<qint64>{never, old, recent, ahead}));
        QCOMPARE(listed(ContactSort::FullName, true), (QList<qint64>{never, ahead, recent}));
    }

    void contactRoundTripKeepsEveryTextAsTyped()
    {
        ContactsTestDb db;
        ContactStore store = db.store();
        Contact contact;
        for (int i = 0; i < kContactTextCount; ++i)
            contact.texts[size_t(i)] = QStringLiteral("  text %1 ").arg(i);
        contact.texts[4] = QStringLiteral("1 High St\r\nFlat 2");
        const qint64 id = store.insertContact(7, contact);
        QVERIFY(id > 0);
        std::optional<Contact> read = store.contact(7, id);
        QVERIFY(read);
        QCOMPARE(read->texts, contact.texts);
        QCOMPARE(read->UserLink, 7);
        QVERIFY(!read->LastContactDate);

        contact.ContactID = id;
        contact.texts[0] = QStringLiteral("Renamed");
        QVERIFY(store.updateContact(7, contact));
        QCOMPARE(store.contact(7, id)->texts[0], QStringLiteral("Renamed"));
        QCOMPARE(db.db().scalar(QStringLiteral("SELECT count(*) FROM Contacts")).toInt(), 1);

        // Another user reaches none of it.
        QVERIFY(!store.contact(8, id));
        QVERIFY(!store.updateContact(8, contact));
        QVERIFY(!store.deleteContact(8, id));
        QVERIFY(store.contact(7, id));
    }

    void emptyBoxesStoreEmptyTextsNotNull()
    {
        ContactsTestDb db;
        const qint64 id = db.addContact(1, QStringLiteral("Only a name"));
        for (const QString& column : contactTextColumns()) {
            const QVariant value = db.field(id, column);
            QVERIFY2(!value.isNull(), qPrintable(column));
        }
        QCOMPARE(db.field(id, QStringLiteral("Fax")).toString(), QString());
    }

    void emailsForMailAndTray()
    {
        ContactsTestDb db;
        const qint64 a = db.addContact(
            1, QStringLiteral("A"), {{QStringLiteral("Email"), QStringLiteral("Ann@Example.org")}});
        db.addContact(2, QStringLiteral("Other"),
                      {{QStringLiteral("Email"), QStringLiteral("ann@example.org")}});
        const qint64 b = db.addContact(1, QStringLiteral("B"));
        const qint64 c =
            db.addContact(1, QStringLiteral("C"),
                          {{QStringLiteral("Email"), QStringLiteral("ÖSTEN@example.org")}});
        ContactStore store = db.store();
        const std::vector<std::pair<QString, qint64>> expected{
            {QStringLiteral("Ann@Example.org"), a},
            {QString(), b},
            {QStringLiteral("ÖSTEN@example.org"), c}};
        QCOMPARE(store.emailsAndIds(1), expected);
        QCOMPARE(store.contactIdByEmail(1, QStringLiteral("ann@EXAMPLE.org")), a);
        QCOMPARE(store.contactIdByEmail(1, QStringLiteral("österr@example.org")), 0);
        QCOMPARE(store.contactIdByEmail(1, QStringLiteral("östen@example.org")), c);
        QCOMPARE(store.contactIdByEmail(1, QStringLiteral("ann@example.org' OR 1=1 --")), 0);
        QCOMPARE(store.contactIdByEmail(1, QStringLiteral("*")), 0);
        QCOMPARE(store.contactIdByEmail(3, QStringLiteral("ann@example.org")), 0);
    }

    void lastContactDateFollowsTheNotes()
    {
        ContactsTestDb db;
        ContactStore store = db.store();
        const qint64 id = db.addContact(1, QStringLiteral("North Street Garage"));
        const auto last = [&] {
            return store.contact(1, id)->LastContactDate;
        };

        const qint64 first = store.addNote(1, id, kToday.addDays(-3), QStringLiteral("call"));
        QCOMPARE(last(), kToday.addDays(-3));
        const qint64 second = store.addNote(1, id, kToday.addDays(-10), std::nullopt);
        QCOMPARE(last(), kToday.addDays(-3));
        QVERIFY(!store.note(1, second)->Memo);

        // Moved into the future, it is the latest.
        QVERIFY(store.saveNote(1, second, kToday.addDays(7), QStringLiteral("meeting")));
        QCOMPARE(last(), kToday.addDays(7));
        QCOMPARE(db.db().scalar(QStringLiteral("SELECT \"Last date\" FROM \"Last contact date Q\" "
                                               "WHERE ContactLink = :id"),
                                {{QStringLiteral(":id"), id}}),
                 QVariant(kToday.addDays(7).toString(Qt::ISODate)));
        QCOMPARE(db.field(id, QStringLiteral("Daycount")).toInt(), -7);
        const std::vector<HistoryNote> notes = store.history(1, id);
        QCOMPARE(notes.size(), size_t(2));
        QCOMPARE(notes[0].ContactHistoryID, second); // newest first
        QCOMPARE(notes[1].ContactHistoryID, first);

        QVERIFY(store.deleteNote(1, second));
        QCOMPARE(last(), kToday.addDays(-3));
        QVERIFY(store.deleteNote(1, first));
        QVERIFY(!last());
        QCOMPARE(db.field(id, QStringLiteral("Daycount")).toString(),
                 QStringLiteral("Never contacted"));
    }

    void notesOfAnotherUsersContactAreRefused()
    {
        ContactsTestDb db;
        ContactStore store = db.store();
        const qint64 theirs = db.addContact(2, QStringLiteral("Theirs"));
        QCOMPARE(store.addNote(1, theirs, kToday, QStringLiteral("x")), 0);
        QCOMPARE(store.addNote(1, 9999, kToday, QStringLiteral("x")), 0);
        const qint64 note = store.addNote(2, theirs, kToday, QStringLiteral("x"));
        QVERIFY(!store.saveNote(1, note, kToday, QStringLiteral("y")));
        QVERIFY(!store.deleteNote(1, note));
        QVERIFY(store.history(1, theirs).empty());
        QCOMPARE(store.note(2, note)->Memo, QStringLiteral("x"));
    }

    void deletingAContactTakesItsNotes()
    {
        ContactsTestDb db;
        ContactStore store = db.store();
        const qint64 id = db.addContact(1, QStringLiteral("Gone"));
        store.addNote(1, id, kToday, QStringLiteral("x"));
        QVERIFY(store.deleteContact(1, id));
        QCOMPARE(db.db().scalar(QStringLiteral("SELECT count(*) FROM \"Contact history\"")).toInt(),
                 0);
        QVERIFY(!store.deleteContact(1, id));
    }

private:
    std::optional<ScopedMockClock> m_clock;
};

QTEST_GUILESS_MAIN(tst_ContactStore)
#include "tst_ContactStore.moc"
