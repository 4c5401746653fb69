// The notice panel's rules: the timer's ticks, the acknowledgement, the
// category images and the panel's places, as tables.
#include "tray/EventsLine.h"
#include "tray/NoticeRules.h"

#include "platform/Clock.h"

#include <QTest>

using namespace zarno;
using namespace zarno::tray;

Q_DECLARE_METATYPE(NoticeState)
Q_DECLARE_METATYPE(ImageClickResult::Resize)
Q_DECLARE_METATYPE(ComingEvent)
Q_DECLARE_METATYPE(std::optional<NextEvent>)

namespace {

NoticeState notice(int events, int anniversary, int mail = 0, int contacts = 0, int seen = 0,
                   bool flag = false)
{
    return {events, anniversary, mail, contacts, seen, flag};
}

QDateTime at(int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

} // namespace

class TestNoticeRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void planTick_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("mailSeconds");
        QTest::addColumn<double>("interval");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("checkMail");
        QTest::addColumn<qint64>("after");

        QTest::newRow("second 0 reloads")
            << at(12, 8, 9, 30, 0) << qint64(10) << 5.0 << true << false << qint64(11);
        QTest::newRow("second 59 does not")
            << at(12, 8, 9, 30, 59) << qint64(10) << 5.0 << false << false << qint64(11);
        QTest::newRow("second 1 does not")
            << at(12, 8, 9, 31, 1) << qint64(10) << 5.0 << false << false << qint64(11);
        QTest::newRow("300th second of 5 minutes checks mail")
            << at(12, 8, 9, 30, 7) << qint64(299) << 5.0 << false << true << qint64(0);
        QTest::newRow("one short of it")
            << at(12, 8, 9, 30, 7) << qint64(298) << 5.0 << false << false << qint64(299);
        QTest::newRow("past the interval never matches again")
            << at(12, 8, 9, 30, 7) << qint64(300) << 5.0 << false << false << qint64(301);
        QTest::newRow("interval 0 never checks")
            << at(12, 8, 9, 30, 7) << qint64(0) << 0.0 << false << false << qint64(1);
        QTest::newRow("interval 1 at the 60th")
            << at(12, 8, 9, 30, 0) << qint64(59) << 1.0 << true << true << qint64(0);
    }
    void planTick()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, mailSeconds);
        QFETCH(double, interval);
        QFETCH(bool, reload);
        QFETCH(bool, checkMail);
        QFETCH(qint64, after);
        QCOMPARE(tray::planTick(now, mailSeconds, interval), (TickPlan{reload, checkMail, after}));
    }

    // An hour of ticks on the mock clock: one reload a minute, and with a
    // five-minute interval one mail check every 300 ticks.
    void tickTimeline()
    {
        ScopedMockClock clock(at(12, 8, 7, 59, 30));
        qint64 mailSeconds = 0;
        QList<QTime> reloads;
        QList<QTime> checks;
        for (int tick = 0; tick < 3600; ++tick) {
            clock->advanceSecs(1);
            const TickPlan plan = tray::planTick(Clock::instance().now(), mailSeconds, 5);
            mailSeconds = plan.mailSeconds;
            if (plan.reload)
                reloads << Clock::instance().now().time();
            if (plan.checkMail)
                checks << Clock::instance().now().time();
        }
        QCOMPARE(reloads.size(), 60);
        QCOMPARE(reloads.first(), QTime(8, 0));
        QCOMPARE(reloads.last(), QTime(8, 59));
        QCOMPARE(checks.size(), 12);
        QCOMPARE(checks.first(), QTime(8, 4, 30));
        QCOMPARE(checks.at(1), QTime(8, 9, 30));
    }

    void noticeAfterTick_data()
    {
        QTest::addColumn<NoticeState>("state");
        QTest::addColumn<QString>("mailLine");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("raise");
        QTest::addColumn<QString>("images"); // events, mail, anniversaries

        QTest::newRow("nothing due")
            << notice(0, 0) << "Mail 0 (Contacts = 0)" << false << false << "000";
        QTest::newRow("one event")
            << notice(1, 0) << "Mail 0 (Contacts = 0)" << false << true << "100";
        QTest::newRow("two events: no events picture")
            << notice(2, 0) << "Mail 0 (Contacts = 0)" << false << true << "000";
        QTest::newRow("anniversary not seen")
            << notice(0, 1) << "Mail 0 (Contacts = 0)" << false << true << "001";
        QTest::newRow("anniversary seen raises nothing")
            << notice(0, 2) << "Mail 0 (Contacts = 0)" << false << false << "000";
        QTest::newRow("seen anniversary pictured beside an event")
            << notice(1, 2) << "Mail 0 (Contacts = 0)" << false << true << "101";
        QTest::newRow("new mail") << notice(0, 0, 3, 1, 0) << "Mail 3 (Contacts = 1)" << true
                                  << true << "010";
        QTest::newRow("mail as last seen")
            << notice(0, 0, 3, 1, 3) << "Mail 3 (Contacts = 1)" << false << false << "000";
        QTest::newRow("mail count went down")
            << notice(0, 0, 2, 0, 3) << "Mail 2 (Contacts = 0)" << true << true << "010";
        QTest::newRow("mail count went to 0")
            << notice(0, 0, 0, 0, 3) << "Mail 0 (Contacts = 0)" << false << false << "000";
        QTest::newRow("two-digit counts")
            << notice(0, 0, 12, 10, 12) << "Mail 12 (Contacts = 10)" << false << false << "000";
    }
    void noticeAfterTick()
    {
        QFETCH(NoticeState, state);
        QFETCH(QString, mailLine);
        QFETCH(bool, flag);
        QFETCH(bool, raise);
        QFETCH(QString, images);
        const TickNotice result = tray::noticeAfterTick(state);
        QCOMPARE(result.mailLine, mailLine);
        QCOMPARE(result.newMailFlag, flag);
        QCOMPARE(result.raise, raise);
        const QString shown = QString::number(result.noticeImages[0]) +
                              QString::number(result.noticeImages[1]) +
                              QString::number(result.noticeImages[2]);
        QCOMPARE(shown, images);
    }

    void viewPanel_data()
    {
        QTest::addColumn<NoticeState>("before");
        QTest::addColumn<NoticeState>("after");
        QTest::addColumn<bool>("widen");

        QTest::newRow("two events widen to the list") << notice(2, 0) << notice(0, 0) << true;
        QTest::newRow("one event stays narrow") << notice(1, 0) << notice(0, 0) << false;
        QTest::newRow("anniversary becomes seen") << notice(0, 1) << notice(0, 2) << false;
        QTest::newRow("seen anniversary stays seen") << notice(0, 2) << notice(0, 2) << false;
        QTest::newRow("no anniversary stays none") << notice(0, 0) << notice(0, 0) << false;
        QTest::newRow("mail becomes seen")
            << notice(3, 1, 4, 2, 1, true) << notice(0, 2, 4, 2, 4, false) << true;
    }
    void viewPanel()
    {
        QFETCH(NoticeState, before);
        QFETCH(NoticeState, after);
        QFETCH(bool, widen);
        const ViewPanelResult result = tray::viewPanel(before);
        QCOMPARE(result.state, after);
        QCOMPARE(result.widenToEvents, widen);
        // Seen is seen: the next tick raises nothing for what was there.
        QVERIFY(!tray::noticeAfterTick(result.state).raise);
    }

    void popImageClick_data()
    {
        using Resize = ImageClickResult::Resize;
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<Resize>("resize");
        QTest::addColumn<int>("mailLabel"); // -1 untouched, 0 hidden, 1 shown

        QTest::newRow("narrow: events widen") << 0 << -1 << 4095 << 0 << Resize::Widen << 0;
        QTest::newRow("narrow: mail widens and shows its label")
            << 2 << -1 << 4095 << 2 << Resize::Widen << 1;
        QTest::newRow("narrow: an image remembered from before widens")
            << 1 << 1 << 4095 << 1 << Resize::Widen << 0;
        QTest::newRow("wide: the same image collapses")
            << 1 << 1 << 8595 << 1 << Resize::Collapse << -1;
        QTest::newRow("wide: another image only swaps the list")
            << 2 << 1 << 8595 << 2 << Resize::None << 1;
        QTest::newRow("wide from the view button: no image yet")
            << 0 << -1 << 8680 << 0 << Resize::None << 0;
    }
    void popImageClick()
    {
        QFETCH(int, index);
        QFETCH(int, selected);
        QFETCH(int, width);
        QFETCH(int, selectedAfter);
        QFETCH(ImageClickResult::Resize, resize);
        QFETCH(int, mailLabel);
        const ImageClickResult result = tray::popImageClick(index, selected, width, 4095);
        QCOMPARE(result.selectedImage, selectedAfter);
        QCOMPARE(result.resize, resize);
        QCOMPARE(result.mailDisplayVisible.has_value() ? int(*result.mailDisplayVisible) : -1,
                 mailLabel);
    }

    void placement()
    {
        // 1755 + 500 is no multiple of the slide's step of 10: it stops 5
        // short, on either way.
        QCOMPARE(shownTop(9000, 1755), 9000 - 2250);
        QCOMPARE(slideDownStart(9000, 1755), 9000 - 2255);
        QCOMPARE(hiddenTop(9000, 1755), 9000 - 5);
        QCOMPARE(shownTop(9000, 1500), 9000 - 2000);
        QCOMPARE(rightAlignedLeft(12000, 4095), 12000 - 4195);
        // The widening's last step of 100 not above 8685.
        QCOMPARE(widenedWidth(4095), 8595);
        QCOMPARE(widenedWidth(4185), 8685);
        QCOMPARE(collapsedLeft(3300, 12000, 4095), 7900);
        QCOMPARE(collapsedLeft(8000, 12000, 4095), 8000);
        QCOMPARE(lastStep(10, 0, 10), 10);
        QCOMPARE(lastStep(0, 25, 10), 20);
        QCOMPARE(lastStep(0, -25, -10), -20);
    }

    void eventsLine_data()
    {
        QTest::addColumn<ComingEvent>("first");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<NextEvent>>("next");

        const auto event = [](QDateTime notice, QDate day, QTime start, int row) {
            return ComingEvent{9,   notice, QStringLiteral("Dentist"), QDateTime(day, QTime(0, 0)),
                               row, start};
        };
        const QDate dec8(2026, 12, 8);
        QTest::newRow("later today, afternoon")
            << event(at(12, 8, 14, 5), dec8, QTime(14, 5), 168) << at(12, 8, 9, 30, 20)
            << "(12/08/26 02:05 PM) Dentist" << std::optional(NextEvent{"12/08/2026", 168});
        QTest::newRow("lead before a morning start")
            << event(at(12, 8, 8, 45), dec8, QTime(9, 0), 108) << at(12, 8, 2, 30)
            << "(12/08/26 08:45 AM) Dentist" << std::optional(NextEvent{"12/08/2026", 108});
        QTest::newRow("in the current minute")
            << event(at(12, 8, 9, 30), dec8, QTime(9, 30), 114) << at(12, 8, 9, 30, 59)
            << "(12/08/26 09:30 AM) Dentist" << std::optional(NextEvent{"12/08/2026", 114});
        QTest::newRow("tomorrow") << event(at(12, 9, 9, 0), QDate(2026, 12, 9), QTime(9, 0), 108)
                                  << at(12, 8, 9, 30) << "No events" << std::optional<NextEvent>();
        QTest::newRow("past midnight is another day")
            << event(at(12, 9, 0, 1), QDate(2026, 12, 9), QTime(0, 1), 0) << at(12, 8, 23, 59)
            << "No events" << std::optional<NextEvent>();
        QTest::newRow("the planner day begins this minute")
            << event(at(12, 10, 8, 0), QDate(2026, 12, 9), QTime(9, 0), 108) << at(12, 9, 0, 0, 30)
            << "(Today at 09:00 AM) Dentist" << std::optional(NextEvent{"12/09/2026", 108});
    }
    void eventsLine()
    {
        QFETCH(ComingEvent, first);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(std::optional<NextEvent>, next);
        QCOMPARE(tray::eventsLine(first, now), (EventsLine{text, next}));
    }

    // What the list shows is what a double-click sends back.
    void eventsListRow()
    {
        const ComingEvent event{42,
                                at(12, 8, 7, 45),
                                QStringLiteral("Train"),
                                QDateTime(QDate(2026, 12, 8), QTime(0, 0)),
                                96,
                                QTime(8, 0)};
        const QStringList cells = tray::eventsListRow(event);
        QCOMPARE(cells, (QStringList{"42", "12/08/26 12:00A", "Train", "96", ""}));
        QCOMPARE(nextEventOfRow(cells[1], cells[3]), (NextEvent{"12/08/2026", 96}));
    }
};

QTEST_GUILESS_MAIN(TestNoticeRules)
#include "tst_NoticeRules.moc"
