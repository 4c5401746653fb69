// The tray's anniversaries line and list, and the texts of its tasks line,
// from a database of its own with the clock held still.
#include "TrayTestDb.h"

#include "tray/DueLines.h"
#include "tray/Popup.h"

#include "platform/Clock.h"
#include "platform/FlexGrid.h"

#include <QLabel>
#include <QTest>

using namespace zarno;
using namespace zarno::tray;
using zarno::tray::testing::at;
using zarno::tray::testing::TrayTestDb;

Q_DECLARE_METATYPE(std::optional<qint64>)

class TestPopupDueLines : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TrayTestDb> m_db;
    std::unique_ptr<ScopedMockClock> m_clock;
    std::unique_ptr<Popup> m_popup;

    QString line(int index) const
    {
        return m_popup->findChild<QLabel*>(QStringLiteral("LbLInfo%1").arg(index))->text();
    }
    FlexGrid* grid(int index) const
    {
        return m_popup->findChild<FlexGrid*>(QStringLiteral("Grid%1").arg(index));
    }
    QStringList anniversaryRows() const
    {
        QStringList rows;
        for (int row = 0; row < grid(3)->rows(); ++row)
            rows << grid(3)->textMatrix(row, 1) + u' ' + grid(3)->textMatrix(row, 2);
        return rows;
    }
    // One anniversary on one date, its notice `leadDays` ahead.
    void addAnniversary(qint64 user, const QString& text, const QDate& date, int leadDays)
    {
        m_db->db().exec(QStringLiteral("INSERT INTO Anniversaries (UserLink, Description, "
                                       "\"Alarm lead value\", \"Alarm lead unit\") "
                                       "VALUES (:u, :t, :l, 'd')"),
                        {{QStringLiteral(":u"), user},
                         {QStringLiteral(":t"), text},
                         {QStringLiteral(":l"), leadDays}});
        m_db->db().exec(QStringLiteral("INSERT INTO \"Anniversary dates\" (AnniversaryLink, "
                                       "\"Anniversary date\") VALUES (:a, :d)"),
                        {{QStringLiteral(":a"), m_db->db().lastInsertId()},
                         {QStringLiteral(":d"), date.toString(Qt::ISODate)}});
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TrayTestDb>();
        m_clock = std::make_unique<ScopedMockClock>(at(8, 9, 30, 20));
        m_popup = std::make_unique<Popup>(PopupSetup{m_db->folder(), QStringLiteral("/nonexistent"),
                                                     [](const QString&, const QStringList&) {
                                                         return true;
                                                     }});
    }
    void cleanup()
    {
        m_popup.reset();
        m_clock.reset();
        m_db.reset();
    }

    void tasksLineTexts_data()
    {
        QTest::addColumn<std::optional<qint64>>("pending");
        QTest::addColumn<std::optional<qint64>>("today");
        QTest::addColumn<std::optional<qint64>>("overdue");
        QTest::addColumn<QString>("text");
        const std::optional<qint64> none;
        QTest::newRow("no rows at all")
            << none << none << none << "0 pending (0 today), 0 overdue, ";
        QTest::newRow("counts keep their blank")
            << std::optional<qint64>(5) << std::optional<qint64>(2) << none
            << " 5 pending ( 2 today), 0 overdue, ";
        QTest::newRow("a zero row is a counted zero")
            << std::optional<qint64>(0) << none << std::optional<qint64>(12)
            << " 0 pending (0 today),  12 overdue, ";
    }
    void tasksLineTexts()
    {
        QFETCH(std::optional<qint64>, pending);
        QFETCH(std::optional<qint64>, today);
        QFETCH(std::optional<qint64>, overdue);
        QFETCH(QString, text);
        QCOMPARE(tasksLine({pending, today, overdue}), text);
    }

    void dueCells()
    {
        const DueCell today = dueCell(0);
        QCOMPARE(today.text, "Today");
        QCOMPARE(today.back, QColor(Qt::yellow));
        QCOMPARE(today.fore, QColor(Qt::blue));
        const DueCell late = dueCell(-3);
        QCOMPARE(late.text, "3 days");
        QCOMPARE(late.back, QColor(Qt::red));
        QCOMPARE(late.fore, QColor(Qt::yellow));
        const DueCell coming = dueCell(2);
        QCOMPARE(coming.text, "2 days");
        QCOMPARE(coming.back, QColor(Qt::green));
        QCOMPARE(coming.fore, QColor(Qt::black));
        QVERIFY(!dueCell(std::nullopt).coloured);
        QCOMPARE(dueCell(std::nullopt).text, QString());
    }

    // Two notices running: the line shows the earliest, the list both, and
    // the notice is raised once; after it was seen, later loads keep quiet.
    void anniversariesRaiseTheNoticeOnce()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        const qint64 bob = m_db->addUser(QStringLiteral("Bob"));
        addAnniversary(ann, QStringLiteral("Mum's birthday"), QDate(2026, 12, 12), 7);
        addAnniversary(ann, QStringLiteral("Wedding day"), QDate(2026, 12, 8), 0);
        addAnniversary(ann, QStringLiteral("Not yet"), QDate(2026, 12, 20), 3);
        addAnniversary(ann, QStringLiteral("Last week"), QDate(2026, 12, 1), 0);
        addAnniversary(bob, QStringLiteral("Bob's"), QDate(2026, 12, 8), 0);

        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(line(3), "Wedding day");
        QCOMPARE(anniversaryRows(),
                 (QStringList{"12/08/26 Wedding day", "12/12/26 Mum's birthday"}));
        QCOMPARE(m_popup->state().notice.gAnniversaryState, 1);

        m_popup->SubGetAnniversary();
        QCOMPARE(m_popup->state().notice.gAnniversaryState, 1);
        m_popup->CmdButton_Click(); // "&View panel"
        QCOMPARE(m_popup->state().notice.gAnniversaryState, 2);
        m_popup->SubGetAnniversary();
        QCOMPARE(m_popup->state().notice.gAnniversaryState, 2);
        QCOMPARE(anniversaryRows().size(), 2);
    }

    // Counts and list from the task views: five open tasks (one due today,
    // one three days late, two ahead, one undated), one done, one of Bob's.
    void tasksLineAndList()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        const qint64 bob = m_db->addUser(QStringLiteral("Bob"));
        const auto addTask = [&](qint64 user, const char* text, const QVariant& due,
                                 const QVariant& done = {}) {
            m_db->db().exec(QStringLiteral("INSERT INTO Tasks (UserLink, Description, "
                                           "\"Task due date\", \"Task completion date\") "
                                           "VALUES (:u, :t, :d, :c)"),
                            {{QStringLiteral(":u"), user},
                             {QStringLiteral(":t"), QString::fromLatin1(text)},
                             {QStringLiteral(":d"), due},
                             {QStringLiteral(":c"), done}});
        };
        addTask(ann, "Later", QStringLiteral("2026-12-10"));
        addTask(ann, "Late", QStringLiteral("2026-12-05"));
        addTask(ann, "Undated", QVariant());
        addTask(ann, "Today", QStringLiteral("2026-12-08"));
        addTask(ann, "Much later", QStringLiteral("2026-12-20"));
        addTask(ann, "Done", QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02"));
        addTask(bob, "Bob's", QStringLiteral("2026-12-08"));

        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(line(1), " 4 pending ( 1 today),  1 overdue, ");
        QStringList rows;
        for (int row = 0; row < grid(1)->rows(); ++row)
            rows << grid(1)->textMatrix(row, 0) + u'|' + grid(1)->textMatrix(row, 1);
        QCOMPARE(rows, (QStringList{"Late|3 days", "Today|Today", "Later|2 days",
                                    "Much later|12 days", "Undated|"}));
        QCOMPARE(grid(1)->cellBackColor(0, 1), QColor(Qt::red));
        QCOMPARE(grid(1)->cellBackColor(1, 1), QColor(Qt::yellow));
        QCOMPARE(grid(1)->cellBackColor(2, 1), QColor(Qt::green));
    }

    void noAnniversaryReadsNone()
    {
        const qint64 ann = m_db->addUser(QStringLiteral("Ann"));
        addAnniversary(ann, QStringLiteral("Not yet"), QDate(2026, 12, 20), 3);
        m_popup->DDELink_Change(QString::number(ann));
        QCOMPARE(line(3), "None");
        QCOMPARE(grid(3)->rows(), 0);
        QCOMPARE(m_popup->state().notice.gAnniversaryState, 0);
    }
};

QTEST_MAIN(TestPopupDueLines)
#include "tst_PopupDueLines.moc"
