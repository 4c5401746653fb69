#include "MailTestDb.h"
#include "mail/core/MailStore.h"
#include "platform/Clock.h"

#include <QTemporaryDir>

#include <QTest>

using namespace zarno;
using namespace zarno::mail;
using zarno::mail::testing::MailTestDb;

namespace {

NewMail newMail(const QString& uid, const QDateTime& received = {})
{
    return {uid,
            QStringLiteral("s"),
            QStringLiteral("s2"),
            QStringLiteral("r"),
            QByteArray("Subject: s\r\n\r\n\0binary", 20),
            received};
}

QList<qint64> ids(const std::vector<MailRow>& rows)
{
    QList<qint64> out;
    for (const MailRow& r : rows)
        out.append(r.recId);
    return out;
}

} // namespace

class TestMailStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesOnceWithDefaultsAndExactBody()
    {
        MailTestDb t;
        MailStore store(t.db());
        const QDateTime at(QDate(2026, 12, 26), QTime(10, 30));
        QVERIFY(store.insert(t.user, newMail(QStringLiteral("it's"), at)));
        QVERIFY(!store.insert(t.user, newMail(QStringLiteral("it's"), at)));
        const qint64 other = core::UserStore(t.db()).add(QStringLiteral("Bob"));
        QVERIFY(store.insert(other, newMail(QStringLiteral("it's"), at)));
        QCOMPARE(store.knownIds(t.user), QSet<QString>{QStringLiteral("it's")});
        QCOMPARE(t.column(QStringLiteral("SELECT Read FROM \"Mail messages\"")),
                 QStringList({"0", "0"}));
        QCOMPARE(t.column(QStringLiteral("SELECT \"Receive date\" FROM \"Mail messages\"")).first(),
                 QStringLiteral("2026-12-26 10:30:00"));
        const auto rows = store.view(t.user, {});
        QCOMPARE(store.body(t.user, rows.front().recId), newMail(QString()).body);
        QCOMPARE(store.body(other, rows.front().recId), std::nullopt);
    }

    void viewsNewestFirstByFilter()
    {
        ScopedMockClock clock(QDateTime(QDate(2026, 12, 26), QTime(12, 0)));
        MailTestDb t;
        const qint64 old = t.addMail("a", "old", false, QStringLiteral("2026-12-25 23:59:59"));
        const qint64 read = t.addMail("b", "read", true);
        const qint64 fresh = t.addMail("c", "fresh");
        t.addMail("d", "someone else's", false, QStringLiteral("2026-12-26 10:00:00"),
                  core::UserStore(t.db()).add(QStringLiteral("Bob")));
        MailStore store(t.db());
        QCOMPARE(ids(store.view(t.user, {})), QList<qint64>({fresh, read, old}));
        QCOMPARE(ids(store.view(t.user, {true, {}})), QList<qint64>({fresh, old}));
        QCOMPARE(ids(store.view(t.user, {false, Clock::instance().today()})),
                 QList<qint64>({fresh, read}));
        QCOMPARE(ids(store.view(t.user, {true, Clock::instance().today()})),
                 QList<qint64>({fresh}));
    }

    void readMarksCoverTheRangeEitherWay()
    {
        MailTestDb t;
        const qint64 a = t.addMail("a", "a");
        const qint64 b = t.addMail("b", "b");
        const qint64 c = t.addMail("c", "c");
        const qint64 bob = core::UserStore(t.db()).add(QStringLiteral("Bob"));
        t.addMail("x", "x", false, QStringLiteral("2026-12-26 09:00:00"), bob);
        MailStore store(t.db());
        QCOMPARE(store.markRead(t.user, c, a, true), 3); // the larger key first
        QCOMPARE(store.view(bob, {true, {}}).size(), size_t(1));
        QCOMPARE(store.markRead(t.user, b, b, false), 1);
        QCOMPARE(ids(store.view(t.user, {true, {}})), QList<qint64>({b}));
    }

    void removesExactlyTheGivenRows()
    {
        MailTestDb t;
        const qint64 a = t.addMail("a", "a");
        const qint64 b = t.addMail("b", "b");
        const qint64 c = t.addMail("c", "c");
        MailStore store(t.db());
        QCOMPARE(store.remove(t.user, {c, a}), 2);
        QCOMPARE(ids(store.view(t.user, {})), QList<qint64>({b}));
    }

    // The step that adds the mail table and the servers' ports keeps every
    // user as they were, with the ports' defaults.
    void schemaStepKeepsUsers()
    {
        contacts::registerSchema();
        mail::registerSchema();
        QTemporaryDir dir;
        db::OpenOptions options;
        options.create = true;
        auto database = db::Database::open(dir.filePath(QStringLiteral("old.mdb")),
                                           QStringLiteral("k"), options);
        std::vector<db::Migration> before;
        for (const db::Migration& step : core::schemaSteps()) {
            if (step.version < 7)
                before.push_back(step);
        }
        db::runMigrations(*database, before);
        database->exec(QStringLiteral("INSERT INTO \"User\" (Name, \"Mail server\") VALUES "
                                      "('Old', 'pop.example.org')"));
        QCOMPARE(db::runMigrations(*database, core::schemaSteps()), 7);
        const auto user = core::UserStore(*database).find(1);
        QVERIFY(user);
        QCOMPARE(user->Name, QStringLiteral("Old"));
        QCOMPARE(user->MailServer, QStringLiteral("pop.example.org"));
        QCOMPARE(user->MailPort, 110);
        QCOMPARE(user->SMTPPort, 25);
        QCOMPARE(user->MailSecurity, 0);
    }

    void removingAUserLeavesTheirMail()
    {
        MailTestDb t;
        t.addMail("a", "a");
        QVERIFY(core::UserStore(t.db()).remove(t.user));
        QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM \"Mail messages\"")),
                 QStringList({"1"}));
    }
};

QTEST_GUILESS_MAIN(TestMailStore)
#include "tst_MailStore.moc"
