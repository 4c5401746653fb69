// The user and the coming events as the tray reads them from a database of
// its own, with the clock held still.
#include "TrayTestDb.h"

#include "tray/Popup.h"

#include "platform/Clock.h"
#include "platform/FlexGrid.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zarno;
using namespace zarno::tray;
using zarno::tray::testing::at;
using zarno::tray::testing::TrayTestDb;

namespace {

PopupSetup setupFor(const QString& folder)
{
    return {folder, QStringLiteral("/nonexistent"), [](const QString&, const QStringList&) {
                return true;
            }};
}

} // namespace

class TestPopupEvents : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TrayTestDb> m_db;
    std::unique_ptr<ScopedMockClock> m_clock;
    std::unique_ptr<Popup> m_popup;

    QString line(int index) const
    {
        return m_popup->findChild<QLabel*>(QStringLiteral("LbLInfo%1").arg(index))->text();
    }
    QString heading() const
    {
        return m_popup->findChild<QLabel*>(QStringLiteral("LbLHeadding"))->text();
    }
    FlexGrid* events() const { return m_popup->findChild<FlexGrid*>(QStringLiteral("Grid0")); }
    QStringList eventTexts() const
    {
        QStringList texts;
        for (int row = 0; row < events()->rows(); ++row)
            texts << events()->textMatrix(row, 2);
        return texts;
    }
    QString errorMessage() const
    {
        return m_popup->findChild<QLabel*>(QStringLiteral("ErrorVal2"))->text();
    }
    bool errorShown() const
    {
        return !m_popup->findChild<QWidget*>(QStringLiteral("ErrorPanel"))->isHidden();
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TrayTestDb>();
        m_clock = std::make_unique<ScopedMockClock>(at(8, 9, 30, 20));
        m_popup = std::make_unique<Popup>(setupFor(m_db->folder()));
    }
    void cleanup()
    {
        m_popup.reset();
        m_clock.reset();
        m_db.reset();
    }

    // Coming notices from this minute on, earliest notice first, whatever
    // the order of their start; past ones and another user's never show.
    void comingEvents()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        const qint64 bob = m_db->addUser(QStringLiteral("Bob"));
        m_db->addEvent(ann, QStringLiteral("Yesterday"), at(7, 10, 0));
        m_db->addEvent(ann, QStringLiteral("This morning"), at(8, 8, 0));
        m_db->addEvent(ann, QStringLiteral("Meeting"), at(9, 9, 0));
        m_db->addEvent(ann, QStringLiteral("Dentist"), at(8, 14, 5));
        // Starts after the dentist but is reminded two hours ahead.
        m_db->addEvent(ann, QStringLiteral("Train"), at(8, 15, 0), 30, 120);
        m_db->addEvent(bob, QStringLiteral("Bob's lunch"), at(8, 12, 0));

        m_popup->DDELink_Change(QString::number(ann));

        QCOMPARE(heading(), "NVX info for Ann");
        QCOMPARE(line(0), "(12/08/26 01:00 PM) Train");
        QCOMPARE(eventTexts(), (QStringList{"Train", "Dentist", "Meeting"}));
        QCOMPARE(events()->textMatrix(0, 1), "12/08/26 12:00A");
        QCOMPARE(events()->textMatrix(0, 3), "180");
        QCOMPARE(events()->textMatrix(2, 1), "12/09/26 12:00A");
        QCOMPARE(m_popup->nextEventDate(), "12/08/2026");
        QCOMPARE(m_popup->nextEventRow(), 180);
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 0);
        QVERIFY(!errorShown());
    }

    // A notice due at the start of this minute is still coming.
    void noticeInTheCurrentMinute()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        m_db->addEvent(ann, QStringLiteral("Call"), at(8, 9, 30));
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(line(0), "(12/08/26 09:30 AM) Call");
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 1);
    }

    // Due: the notice has come and the occurrence has not ended. Only the
    // user's own reminders count.
    void dueCount()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        const qint64 bob = m_db->addUser(QStringLiteral("Bob"));
        m_db->addEvent(ann, QStringLiteral("Going on"), at(8, 9, 0), 60);
        m_db->addEvent(ann, QStringLiteral("Reminded early"), at(8, 10, 0), 30, 45);
        m_db->addEvent(ann, QStringLiteral("Over"), at(8, 8, 0), 30);
        m_db->addEvent(ann, QStringLiteral("Not yet"), at(8, 11, 0), 30, 15);
        m_db->addEvent(bob, QStringLiteral("Bob's"), at(8, 9, 0), 60);

        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 2);
        // A reminder already given is no longer coming.
        QCOMPARE(eventTexts(), (QStringList{"Not yet"}));

        m_db->addEvent(ann, QStringLiteral("Third"), at(8, 9, 15), 60);
        m_popup->SubGetEvents();
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 3);
    }

    void nothingComing()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        m_db->addEvent(ann, QStringLiteral("Yesterday"), at(7, 10, 0));
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(line(0), "No events planned!");
        QCOMPARE(events()->rows(), 0);
        QCOMPARE(m_popup->nextEventDate(), "");
    }

    // Only later days: the line says so, the list still shows them, and the
    // request keeps the event named before.
    void laterDaysOnly()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        m_db->addEvent(ann, QStringLiteral("Soon"), at(8, 9, 45));
        m_db->addEvent(ann, QStringLiteral("Next week"), at(15, 9, 0));
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(m_popup->nextEventRow(), 117);

        (*m_clock)->setNow(at(8, 10, 0));
        m_popup->SubGetEvents();
        QCOMPARE(line(0), "No events");
        QCOMPARE(eventTexts(), (QStringList{"Next week"}));
        QCOMPARE(m_popup->nextEventDate(), "12/08/2026");
        QCOMPARE(m_popup->nextEventRow(), 117);
    }

    // Nothing of one user survives the next user's id.
    void userSwitch()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"),
                                         {QStringLiteral("pop.ann.invalid"), QStringLiteral("ann"),
                                          QStringLiteral("s3cret"), 5, true});
        const qint64 bob = m_db->addUser(QStringLiteral("Bob"));
        m_db->addEvent(ann, QStringLiteral("Going on"), at(8, 9, 0), 60);
        m_db->addEvent(ann, QStringLiteral("Also on"), at(8, 9, 15), 60);
        m_db->addEvent(ann, QStringLiteral("Dentist"), at(8, 14, 5));

        m_popup->DDELink_Change(QString::number(ann));
        const TrayState& state = m_popup->state();
        QCOMPARE(state.gCurrentUserID, ann);
        QCOMPARE(state.gMailServer, "pop.ann.invalid");
        QCOMPARE(state.gMailUserName, "ann");
        QCOMPARE(state.gMailPassword, "s3cret");
        QCOMPARE(state.gMailInterval, 5.0);
        QVERIFY(state.gOnlyContactMail);
        QCOMPARE(state.notice.gEventsDueCount, 2);
        QCOMPARE(m_popup->nextEventRow(), 169);

        m_popup->DDELink_Change(QString::number(bob));
        QCOMPARE(state.gCurrentUserID, bob);
        QCOMPARE(heading(), "NVX info for Bob");
        QCOMPARE(line(0), "No events planned!");
        QCOMPARE(events()->rows(), 0);
        QCOMPARE(state.notice, NoticeState{});
        // Bob has no server: his mail check names the gap.
        QCOMPARE(state.gMailServer, "unknown mail server!");
        QCOMPARE(state.gMailUserName, "");
        QCOMPARE(state.gMailPassword, "");
        QCOMPARE(state.gMailInterval, 0.0);
        QVERIFY(!state.gOnlyContactMail);
        QCOMPARE(m_popup->nextEventDate(), "");
        QCOMPARE(m_popup->nextEventRow(), 0);
        // What the later readers show for a user without tasks or
        // anniversaries.
        QCOMPARE(line(1), "0 pending (0 today), 0 overdue, ");
        QCOMPARE(line(3), "None");
    }

    // Without a user nothing is read: not even a missing database is
    // noticed.
    void noUserReadsNothing()
    {
        Popup popup(setupFor(m_db->folder() + QStringLiteral("/missing")));
        QSignalSpy ended(&popup, &Popup::programEnded);
        popup.SubGetUser();
        popup.SubGetEvents();
        popup.DDELink_Change(QStringLiteral("-999"));
        QCOMPARE(ended.size(), 0);
        QVERIFY(popup.findChild<QWidget*>(QStringLiteral("ErrorPanel"))->isHidden());
    }

    void databaseDoesNotOpen_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("no database file") << true;
        QTest::newRow("another key") << false;
    }
    void databaseDoesNotOpen()
    {
        QFETCH(bool, missing);
        QTemporaryDir folder;
        if (!missing) {
            db::OpenOptions options;
            options.create = true;
            db::Database::open(folder.filePath(QStringLiteral("ZARNO.mdb")),
                               QStringLiteral("not the key"), options);
        }
        Popup popup(setupFor(folder.path()));
        QVERIFY(popup.Form_Load());
        QSignalSpy ended(&popup, &Popup::programEnded);
        popup.DDELink_Change(QStringLiteral("1"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 1);
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("ErrorVal2"))->text(),
                 "Invalid password!");
        // The icon stays: this end does not remove it.
        QVERIFY(popup.isTrayIconAdded());
        // The tray never makes the database.
        QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("ZARNO.mdb"))), !missing);
    }

    void userRecordFails()
    {
        m_db->db().exec(QStringLiteral("DROP TABLE \"User\""));
        QVERIFY(m_popup->Form_Load());
        QSignalSpy ended(m_popup.get(), &Popup::programEnded);
        m_popup->DDELink_Change(QStringLiteral("1"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(errorMessage(), "Error loading user information!");
        QVERIFY(!m_popup->isTrayIconAdded());
    }

    // A broken events query leaves the line and list as they were, and the
    // due count still runs.
    void eventsQueryFails()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        m_db->addEvent(ann, QStringLiteral("Dentist"), at(8, 14, 5));
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(line(0), "(12/08/26 02:05 PM) Dentist");

        m_db->db().execScript(QStringLiteral(
            "DROP VIEW \"Event notice Q\"; DROP VIEW \"Planner Q\";"
            "CREATE VIEW \"Event notice Q\" AS SELECT UserLink AS UserID FROM \"Planner root\";"));
        m_popup->SubGetEvents();
        QVERIFY(errorShown());
        QCOMPARE(errorMessage(), "Error checking event data!");
        QCOMPARE(line(0), "(12/08/26 02:05 PM) Dentist");
        QCOMPARE(eventTexts(), (QStringList{"Dentist"}));
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 1);

        m_db->db().execScript(QStringLiteral("DROP VIEW \"Event notice Q\";"));
        m_popup->SubGetEvents();
        QCOMPARE(errorMessage(), "Error checking on planner notice!");
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 0);
    }
};

QTEST_MAIN(TestPopupEvents)
#include "tst_PopupEvents.moc"
