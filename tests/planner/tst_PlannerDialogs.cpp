// The planner's Move menu, the delete and reschedule dialogs, the event
// search, the summary and the city list, on real widgets in the real main
// window.
#include "LoggedOnMain.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "planner/Calendar.h"
#include "planner/ChangeEventTime.h"
#include "planner/DeleteEvent.h"
#include "planner/EventProps.h"
#include "planner/EventSearch.h"
#include "planner/PlannerModule.h"
#include "planner/PlannerSummary.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "tasks/TasksSchema.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace zarno;
using namespace zarno::planner;
using core::app;

namespace {

// A weekly event of four Mondays, 14:00 to 15:00.
const QDate kMonday(2026, 3, 2);

template <typename T> T* window(const char* name)
{
    return qobject_cast<T*>(core::findChildWindow(QString::fromLatin1(name)));
}

Calendar* calendar()
{
    return window<Calendar>("Calendar");
}

} // namespace

class TestPlannerDialogs : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void moveStartForThisAndLater();
    void moveMenuForAGoneOccurrence();
    void editorDeletesFromTheDayOn();
    void dayPickedMeanwhileKeepsTheScope();
    void editorDeleteAfterADayPick_data();
    void editorDeleteAfterADayPick();
    void rescheduleAfterADayPick_data();
    void rescheduleAfterADayPick();
    void searchAndGoToAResult();
    void summaryShowsFreshFigures();
    void cityListShowsTheUsersCities();

private:
    qint64 addWeekly(const QString& text, qint64 user = 1);
    QStringList timesOf(qint64 root);
    void showDay(const QDate& day);
    void clickRow(int row);
    void clickLabel(int index);
    QStringList labelTexts() const;
};

void TestPlannerDialogs::initTestCase()
{
    tasks::registerSchema();
    planner::registerSchema();
    planner::registerWindows();
    startMain(QDateTime(kMonday, QTime(7, 0)));
    QCOMPARE(m_app->logOn({QStringLiteral("Ann"), QStringLiteral("Bob")}).size(), 2);
    QTRY_VERIFY(calendar() && calendar()->isVisible());
    QCOMPARE(app().gCurrentUserID, 1);
}

void TestPlannerDialogs::init()
{
    for (const char* name :
         {"EventProps", "DeleteEvent", "ChangeEventTime", "EventSearch", "PlannerSummary"}) {
        if (QWidget* w = WindowRegistry::instance().find(QString::fromLatin1(name)))
            WindowRegistry::unload(w);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::database().exec(QStringLiteral("DELETE FROM \"Planner root\""));
    app().gStretch = false;
    m_seam->clear();
    showDay(kMonday);
}

void TestPlannerDialogs::cleanupTestCase()
{
    endMain();
}

qint64 TestPlannerDialogs::addWeekly(const QString& text, qint64 user)
{
    db::Database& db = core::database();
    db.exec(QStringLiteral("INSERT INTO \"Planner root\" (UserLink, \"Planner text\", Repeatflag) "
                           "VALUES (:u, :t, 1)"),
            {{QStringLiteral(":u"), user}, {QStringLiteral(":t"), text}});
    const qint64 root = db.lastInsertId();
    for (int week = 0; week < 4; ++week) {
        db.exec(QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                               "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                               "VALUES (:p, :d, '14:00:00', '15:00:00', 168, 180)"),
                {{QStringLiteral(":p"), root},
                 {QStringLiteral(":d"), kMonday.addDays(7 * week).toString(Qt::ISODate)}});
    }
    return root;
}

QStringList TestPlannerDialogs::timesOf(qint64 root)
{
    db::Statement q = core::database().prepare(
        QStringLiteral("SELECT \"Planner date\", \"Start time\", \"End time\" FROM "
                       "\"Planner dates\" WHERE PlannerLink = :p ORDER BY \"Planner date\""));
    q.bind(QStringLiteral(":p"), root);
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString().mid(5) + u' ' + q.value(1).toString().left(5) + u'-' +
                    q.value(2).toString().left(5);
    return rows;
}

void TestPlannerDialogs::showDay(const QDate& day)
{
    calendar()->MonthView()->setSelectedDate(day);
    QCOMPARE(app().gPlannerDate, std::optional<QDate>(day));
}

void TestPlannerDialogs::clickRow(int row)
{
    FlexGrid* grid = calendar()->Timegrid();
    grid->scrollToItem(grid->item(row, 0));
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestPlannerDialogs::clickLabel(int index)
{
    QLabel* label = calendar()->LbLEvent(index);
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, 4));
}

QStringList TestPlannerDialogs::labelTexts() const
{
    QStringList texts;
    for (int i = 1; i <= calendar()->eventCount(); ++i)
        texts << calendar()->LbLEvent(i)->text();
    return texts;
}

void TestPlannerDialogs::moveStartForThisAndLater()
{
    const qint64 root = addWeekly(QStringLiteral("Team meeting"));
    showDay(kMonday.addDays(7));
    clickRow(108); // 09:00
    clickLabel(1);

    Toolbar* toolbar = calendar()->toolbar();
    Q_EMIT toolbar->menu(1)->aboutToShow();
    QCOMPARE(toolbar->menuEntry(1, 1)->text(), QStringLiteral("&Start time to: 09:00AM"));
    QVERIFY(toolbar->menuEntry(1, 1)->isEnabled());
    QCOMPARE(toolbar->menuEntry(1, 2)->text(), QStringLiteral("&End time to: ..."));
    QVERIFY(!toolbar->menuEntry(1, 2)->isEnabled());
    QVERIFY(toolbar->menuEntry(1, 3)->isEnabled());
    toolbar->menuEntry(1, 1)->trigger();

    auto* dialog = window<ChangeEventTime>("ChangeEventTime");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->BtnOption(0)->isChecked());
    QCOMPARE(dialog->BtnOption(1)->text(),
             QStringLiteral("Change start time to 09:00 AM for 03/09/2026 and later?"));
    QVERIFY(dialog->BtnOption(1)->isEnabled());
    QVERIFY(dialog->BtnOption(2)->isEnabled());
    QTest::mouseClick(dialog->BtnOption(1), Qt::LeftButton);
    QTest::mouseClick(dialog->CmdButton(0), Qt::LeftButton);
    QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("ChangeEventTime")));

    QCOMPARE(timesOf(root), (QStringList{"03-02 14:00-15:00", "03-09 09:00-10:00",
                                         "03-16 09:00-10:00", "03-23 09:00-10:00"}));
    QCOMPARE(calendar()->dayOccurrences().at(0).StartTime, QTime(9, 0));
    QVERIFY(m_seam->shown().isEmpty());
}

void TestPlannerDialogs::moveMenuForAGoneOccurrence()
{
    const qint64 root = addWeekly(QStringLiteral("Team meeting"));
    int none = 0;
    calendar()->SubLoadPlanner(none);
    clickRow(108);
    clickLabel(1);
    // Deleted elsewhere since the day was loaded.
    core::database().exec(QStringLiteral("DELETE FROM \"Planner dates\" WHERE PlannerElementID "
                                         "= :e"),
                          {{QStringLiteral(":e"), app().gSelectedElementID}});
    calendar()->SubLoadPlanner(app().gSelectedEventIndex);
    calendar()->Toolbar_ButtonMenuClick(QStringLiteral("Start"));
    QCOMPARE(m_seam->shown().size(), 1);
    QCOMPARE(m_seam->shown()[0].prompt, QStringLiteral("Error binding event record!"));
    QCOMPARE(m_seam->shown()[0].title, QStringLiteral("Data read error"));
    QCOMPARE(m_seam->shown()[0].style, int(dialogs::vbExclamation));
    QVERIFY(!core::FormIsLoaded(QStringLiteral("ChangeEventTime")));
    QCOMPARE(timesOf(root).size(), 3);
}

void TestPlannerDialogs::editorDeletesFromTheDayOn()
{
    const qint64 root = addWeekly(QStringLiteral("Team meeting"));
    showDay(kMonday.addDays(7));
    calendar()->LbLEvent_DblClick(1);
    auto* editor = window<EventProps>("EventProps");
    QVERIFY(editor);
    QVERIFY(editor->toolbar()->isButtonEnabled(2));
    editor->Toolbar_ButtonClick(QStringLiteral("Delete"));

    auto* dialog = window<DeleteEvent>("DeleteEvent");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // Opened beside the editor, not in its place.
    QVERIFY(core::FormIsLoaded(QStringLiteral("EventProps")));
    for (int i = 0; i < 4; ++i)
        QVERIFY(!dialog->BtnOption(i)->isChecked());
    QCOMPARE(dialog->BtnOption(0)->text(), QStringLiteral("Delete occurence of 03/09/2026 only?"));
    QCOMPARE(dialog->BtnOption(1)->text(),
             QStringLiteral("Delete occurence from 03/09/2026 and later?"));
    QTest::mouseClick(dialog->BtnOption(1), Qt::LeftButton);
    QTest::mouseClick(dialog->CmdButton(0), Qt::LeftButton);

    QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("DeleteEvent")));
    QVERIFY(!core::FormIsLoaded(QStringLiteral("EventProps")));
    QCOMPARE(timesOf(root), QStringList{"03-02 14:00-15:00"});
    QCOMPARE(calendar()->eventCount(), 0);
}

void TestPlannerDialogs::dayPickedMeanwhileKeepsTheScope()
{
    const qint64 root = addWeekly(QStringLiteral("Team meeting"));
    app().gStretch = true;
    showDay(kMonday.addDays(7));
    calendar()->LbLEvent_DblClick(1);
    window<EventProps>("EventProps")->Toolbar_ButtonClick(QStringLiteral("Delete"));
    auto* dialog = window<DeleteEvent>("DeleteEvent");
    QVERIFY(dialog);
    QVERIFY(!calendar()->isEnabled());

    // Another day reaches the planner while the dialog is open.
    app().gPlannerDate = kMonday.addDays(14);
    dialog->BtnOption(2)->click(); // prior to 03/09
    dialog->CmdButton(0)->click();
    QVERIFY(calendar()->isEnabled());
    QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("DeleteEvent")));
    QCOMPARE(timesOf(root),
             (QStringList{"03-09 14:00-15:00", "03-16 14:00-15:00", "03-23 14:00-15:00"}));

    // Closed without deleting, the planner takes input again.
    showDay(kMonday.addDays(14));
    calendar()->LbLEvent_DblClick(1);
    window<EventProps>("EventProps")->Toolbar_ButtonClick(QStringLiteral("Delete"));
    QVERIFY(!calendar()->isEnabled());
    WindowRegistry::unload(window<DeleteEvent>("DeleteEvent"));
    QVERIFY(calendar()->isEnabled());
    QCOMPARE(timesOf(root).size(), 3);
}

void TestPlannerDialogs::editorDeleteAfterADayPick_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("only") << 0
                          << QStringList{"03-02 14:00-15:00", "03-16 14:00-15:00",
                                         "03-23 14:00-15:00"};
    QTest::newRow("later") << 1 << QStringList{"03-02 14:00-15:00"};
    QTest::newRow("prior") << 2
                           << QStringList{"03-09 14:00-15:00", "03-16 14:00-15:00",
                                          "03-23 14:00-15:00"};
    QTest::newRow("all") << 3 << QStringList{};
}

void TestPlannerDialogs::editorDeleteAfterADayPick()
{
    QFETCH(int, option);
    QFETCH(QStringList, left);
    const qint64 root = addWeekly(QStringLiteral("Team meeting"));
    showDay(kMonday.addDays(7));
    calendar()->LbLEvent_DblClick(1);
    auto* editor = window<EventProps>("EventProps");
    QVERIFY(editor);
    // Another day of the series is picked; the editor stays on its own.
    showDay(kMonday.addDays(14));
    QVERIFY(core::FormIsLoaded(QStringLiteral("EventProps")));
    editor->Toolbar_ButtonClick(QStringLiteral("Delete"));

    auto* dialog = window<DeleteEvent>("DeleteEvent");
    QVERIFY(dialog);
    QCOMPARE(dialog->BtnOption(0)->text(), QStringLiteral("Delete occurence of 03/09/2026 only?"));
    QCOMPARE(dialog->BtnOption(1)->text(),
             QStringLiteral("Delete occurence from 03/09/2026 and later?"));
    QCOMPARE(dialog->BtnOption(2)->text(),
             QStringLiteral("Delete occurence prior to 03/09/2026 ?"));
    QVERIFY(dialog->BtnOption(option)->isEnabled());
    QTest::mouseClick(dialog->BtnOption(option), Qt::LeftButton);
    QTest::mouseClick(dialog->CmdButton(0), Qt::LeftButton);
    QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("DeleteEvent")));
    QCOMPARE(timesOf(root), left);
    QVERIFY(m_seam->shown().isEmpty());
}

void TestPlannerDialogs::rescheduleAfterADayPick_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("times");
    QTest::newRow("only") << 0
                          << QStringList{"03-02 14:00-15:00", "03-09 14:00-15:00",
                                         "03-16 09:00-10:00", "03-23 14:00-15:00"};
    QTest::newRow("later") << 1
                           << QStringList{"03-02 14:00-15:00", "03-09 14:00-15:00",
                                          "03-16 09:00-10:00", "03-23 09:00-10:00"};
    QTest::newRow("prior") << 2
                           << QStringList{"03-02 09:00-10:00", "03-09 09:00-10:00",
                                          "03-16 09:00-10:00", "03-23 14:00-15:00"};
    QTest::newRow("all") << 3
                         << QStringList{"03-02 09:00-10:00", "03-09 09:00-10:00",
                                        "03-16 09:00-10:00", "03-23 09:00-10:00"};
}

void TestPlannerDialogs::rescheduleAfterADayPick()
{
    QFETCH(int, option);
    QFETCH(QStringList, times);
    const qint64 root = addWeekly(QStringLiteral("Team meeting"));
    showDay(kMonday.addDays(7));
    calendar()->LbLEvent_DblClick(1);
    QVERIFY(core::FormIsLoaded(QStringLiteral("EventProps")));
    // Another day of the series is picked and its occurrence selected there.
    showDay(kMonday.addDays(14));
    clickRow(108); // 09:00
    clickLabel(1);
    calendar()->Toolbar_ButtonMenuClick(QStringLiteral("Start"));
    auto* dialog = window<ChangeEventTime>("ChangeEventTime");
    QVERIFY(dialog);
    QCOMPARE(dialog->BtnOption(0)->text(),
             QStringLiteral("Change start time to 09:00 AM for 03/16/2026 only?"));
    // A day picked while the dialog is open moves nothing either.
    showDay(kMonday.addDays(21));
    QVERIFY(dialog->BtnOption(option)->isEnabled());
    QTest::mouseClick(dialog->BtnOption(option), Qt::LeftButton);
    QTest::mouseClick(dialog->CmdButton(0), Qt::LeftButton);
    QTRY_VERIFY(!core::FormIsLoaded(QStringLiteral("ChangeEventTime")));
    QCOMPARE(timesOf(root), times);
    QVERIFY(m_seam->shown().isEmpty());
}

void TestPlannerDialogs::searchAndGoToAResult()
{
    addWeekly(QStringLiteral("Team meeting"));
    addWeekly(QStringLiteral("Team of Bob"), 2);
    QVERIFY(core::runMenuCommand(QStringLiteral("Event search")));
    auto* search = window<EventSearch>("EventSearch");
    QVERIFY(search);
    QTRY_VERIFY(search->isVisible());

    QTest::keyClicks(search->EventSearchText(), QStringLiteral("Te'am"));
    QCOMPARE(search->EventSearchText()->text(), QStringLiteral("Team"));
    QCOMPARE(m_seam->beeps(), 1);
    QTest::mouseClick(search->CmdButton(0), Qt::LeftButton);
    QCOMPARE(search->Grid()->rows(), 4);
    QCOMPARE(search->Grid()->textMatrix(0, 1), QStringLiteral("03/02/26"));
    QCOMPARE(search->Grid()->textMatrix(0, 2), QStringLiteral("02:00P"));
    QCOMPARE(search->Grid()->textMatrix(0, 4), QStringLiteral("Team meeting"));
    // Today's date cell is red; later ones keep the grid's own colour.
    QCOMPARE(search->Grid()->cellBackColor(0, 1), QColor(255, 0, 0));
    for (int row = 1; row < 4; ++row)
        QCOMPARE(search->Grid()->cellBackColor(row, 1), search->palette().color(QPalette::Button));

    // Dragging down the list takes the selection along.
    FlexGrid* grid = search->Grid();
    const QPoint first = grid->visualRect(grid->model()->index(0, 4)).center();
    const QPoint third = grid->visualRect(grid->model()->index(2, 4)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, first);
    QMouseEvent drag(QEvent::MouseMove, third, grid->viewport()->mapToGlobal(third), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &drag);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(grid->row(), 2);
    QTest::mouseClick(search->CmdButton(1), Qt::LeftButton);
    QCOMPARE(calendar()->MonthView()->selectedDate(), kMonday.addDays(14));
    QCOMPARE(app().gPlannerDate, std::optional<QDate>(kMonday.addDays(14)));
    QCOMPARE(calendar()->Timegrid()->topRow(), 168);
    QCOMPARE(labelTexts(), QStringList{"Team meeting"});
    QVERIFY(!search->LbLCurrentDate()->text().isEmpty());
    QVERIFY(core::FormIsLoaded(QStringLiteral("EventSearch")));

    // A changed text empties the list; going to nothing clears the date.
    QTest::keyClicks(search->EventSearchText(), QStringLiteral("x"));
    QCOMPARE(search->Grid()->rows(), 0);
    search->CmdButton_Click(1);
    QCOMPARE(search->LbLCurrentDate()->text(), QString());
}

void TestPlannerDialogs::summaryShowsFreshFigures()
{
    db::Database& db = core::database();
    db.exec(QStringLiteral(
        "INSERT INTO \"Planner root\" (UserLink, \"Planner text\") VALUES (1, 'A')"));
    const qint64 root = db.lastInsertId();
    auto add = [&](const char* start, const char* end) {
        db.exec(QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                               "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                               "VALUES (:p, '2026-03-02', :s, :e, 0, 0)"),
                {{QStringLiteral(":p"), root},
                 {QStringLiteral(":s"), QString::fromLatin1(start)},
                 {QStringLiteral(":e"), QString::fromLatin1(end)}});
    };
    add("09:00:00", "10:00:00");
    add("13:00:00", "14:30:00");
    QVERIFY(core::runMenuCommand(QStringLiteral("Planner summary")));
    auto* summary = window<PlannerSummary>("PlannerSummary");
    QVERIFY(summary);
    QTRY_VERIFY(summary->isVisible());
    QStringList values;
    for (int i = 0; i < 9; ++i)
        values << summary->LbLData(i)->text();
    QCOMPARE(values, (QStringList{"2", "09:00 AM", "01:00 PM", "02:30 PM", "2:30", "2", "2:30", "2",
                                  "2:30"}));
    QCOMPARE(summary->LbLHeadder(1)->text(), QStringLiteral("Summary for week 10"));
    QCOMPARE(summary->LbLHeadder(2)->text(), QStringLiteral("Summary for March 2026"));

    add("16:00:00", "16:30:00");
    QVERIFY(core::runMenuCommand(QStringLiteral("Planner summary")));
    summary = window<PlannerSummary>("PlannerSummary");
    QCOMPARE(summary->LbLData(0)->text(), QStringLiteral("3"));
    QCOMPARE(summary->LbLData(4)->text(), QStringLiteral("3:00"));

    // An empty day shows "0" everywhere.
    showDay(kMonday.addDays(1));
    QVERIFY(core::runMenuCommand(QStringLiteral("Planner summary")));
    summary = window<PlannerSummary>("PlannerSummary");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(summary->LbLData(i)->text(), QStringLiteral("0"));
}

void TestPlannerDialogs::cityListShowsTheUsersCities()
{
    db::Database& db = core::database();
    auto choose = [&](qint64 user, const char* city) {
        db.exec(QStringLiteral("INSERT INTO \"User cities\" (UserLink, CityLink) "
                               "SELECT :u, CityID FROM Cities WHERE \"City name\" = :c"),
                {{QStringLiteral(":u"), user}, {QStringLiteral(":c"), QString::fromLatin1(city)}});
    };
    choose(1, "Tokyo");
    choose(1, "New Delhi");
    choose(1, "London");
    choose(2, "Sydney");
    choose(2, "Tokyo");
    app().gHomeCityTimeOffset = 0;
    (*m_clock)->setNow(QDateTime(kMonday, QTime(20, 10, 5)));

    Calendar* c = calendar();
    c->SubLoadMyCities();
    FlexGrid* grid = c->Grid();
    QCOMPARE(grid->rows(), 3);
    // In the order cities were listed: London, New Delhi, Tokyo.
    QCOMPARE(grid->textMatrix(0, 0), QStringLiteral("London"));
    QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("New Delhi"));
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("03/03\r01:40A"));
    QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("03/03\r05:10A"));
    QCOMPARE(grid->cellBackColor(1, 1), QColor(0xc0, 0xc0, 0xc0));
    QVERIFY(grid->cellBackColor(0, 1) != QColor(0xc0, 0xc0, 0xc0));
    QCOMPARE(grid->cellBackColor(1, 0), QColor(0x00, 0xc0, 0xc0));
    QVERIFY(grid->cellBackColor(0, 0) != QColor(0x00, 0xc0, 0xc0));

    // A tick that comes late in the next minute still brings the times on.
    (*m_clock)->setNow(QDateTime(kMonday, QTime(20, 11, 2)));
    c->Timer_Timer();
    QCOMPARE(grid->textMatrix(0, 1), QStringLiteral("03/02\r08:11P"));
    db.exec(QStringLiteral("DELETE FROM \"User cities\""));
}

QTEST_MAIN(TestPlannerDialogs)
#include "tst_PlannerDialogs.moc"
