// The planner as a user meets it: log on, select rows of the day grid, make
// a weekly event, find it a week on, change its text and delete it, all in
// the real main window.
#include "LoggedOnPlanner.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerCommands.h"
#include "planner/PlannerModule.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/HotKey.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"
#include "tasks/TasksSchema.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zarno;
using namespace zarno::planner;

namespace {
const QDate kMonday(2026, 3, 2);
}

class TestEventScenario : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testing::LoggedOnPlanner> m_app;

    Calendar* calendar() const { return m_app->calendar(); }
    EventProps* editor() const { return m_app->editor(); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        FlexGrid* grid = calendar()->Timegrid();
        grid->scrollToItem(grid->item(row, 0));
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    QStringList labelTexts() const
    {
        QStringList texts;
        for (int i = 1; i <= calendar()->eventCount(); ++i)
            texts << calendar()->LbLEvent(i)->text();
        return texts;
    }

private Q_SLOTS:
    void weeklyEventFromSelectionToDeletion()
    {
        m_app = std::make_unique<testing::LoggedOnPlanner>(QDateTime(kMonday, QTime(7, 0)));
        QVERIFY(m_app->logOn());
        shell::Main* main = &m_app->main();
        dialogs::Seam* seam = &m_app->seam();

        // Logging on opens the planner on today.
        QVERIFY(calendar());
        QTRY_VERIFY(calendar()->isVisible());
        QCOMPARE(calendar()->MonthView()->selectedDate(), kMonday);
        QVERIFY(!core::FormIsLoaded(QStringLiteral("User")));
        QVERIFY(main->toolbar()->isButtonEnabled(2));

        clickRow(96);
        clickRow(114, Qt::ShiftModifier);
        QCOMPARE(core::app().gSelectionStart, QTime(8, 0));
        QCOMPARE(core::app().gSelectionEnd, QTime(9, 30));

        QVERIFY(core::runMenuCommand(QStringLiteral("New event")));
        QVERIFY(editor());
        QVERIFY(editor()->isNewEvent());
        QCOMPARE(editor()->notifyDate(4)->text(), QStringLiteral("08:00 AM"));
        QCOMPARE(editor()->notifyDate(5)->text(), QStringLiteral("09:30 AM"));
        editor()->textInp(0)->setText(QStringLiteral("Team meeting"));
        editor()->combo(1)->setCurrentIndex(1); // every week
        editor()->datePick(1)->setDate(kMonday.addDays(14));
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QVERIFY(!editor()->isNewEvent());
        QCOMPARE(labelTexts(), QStringList{"Team meeting"});

        // A week on, the same time.
        calendar()->MonthView()->setSelectedDate(kMonday.addDays(7));
        calendar()->MonthView_SelChange();
        QCOMPARE(labelTexts(), QStringList{"Team meeting"});
        calendar()->LbLEvent_DblClick(1);
        QVERIFY(editor());
        QCOMPARE(editor()->notifyDate(2)->text(), QStringLiteral("(Mon) Mar-09-2026"));
        editor()->textInp(0)->setText(QStringLiteral("Team review"));
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(labelTexts(), QStringList{"Team review"});

        // The tray's events request: the planner at the day, the row on top.
        main->handleLinkRequest(QStringLiteral("M003/16/2026096"));
        QCOMPARE(calendar()->MonthView()->selectedDate(), kMonday.addDays(14));
        QCOMPARE(calendar()->Timegrid()->topRow(), 96);
        QCOMPARE(labelTexts(), QStringList{"Team review"});

        // Deleting all of it empties every day of the series.
        calendar()->LbLEvent_Click(1);
        seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete event")));
        QCOMPARE(seam->lastPrompt(), QStringLiteral("Delete all of Team review?"));
        QCOMPARE(calendar()->eventCount(), 0);
        QCOMPARE(core::database()
                     .scalar(QStringLiteral("SELECT count(*) FROM \"Planner dates\""))
                     .toInt(),
                 0);
        QVERIFY(!core::FormIsLoaded(QStringLiteral("EventProps")));

        m_app.reset();
    }
};

QTEST_MAIN(TestEventScenario)
#include "tst_EventScenario.moc"
