// The day planner window on real widgets with a real database: row
// selection, the labels of a day and their layout, selecting and reloading,
// the month view and the two layouts.
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/Calendar.h"
#include "planner/PlannerModule.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "tasks/TasksSchema.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zarno;
using namespace zarno::planner;
using core::app;

namespace {

const QDate kDay(2004, 1, 31);

class FakeMainFrame : public core::MainFrame {
public:
    FakeMainFrame() { setInstance(this); }
    ~FakeMainFrame() override { setInstance(nullptr); }

    QWidget* widget() override { return &m_window; }
    QRect frameRectTwips() const override { return rect; }
    void setFrameSizeTwips(int width, int height) override { rect.setSize({width, height}); }
    void setFrameTopLeftTwips(int left, int top) override { rect.moveTo(left, top); }
    void setTopmost(bool) override {}
    void hidePanels() override {}
    bool panelsVisible() const override { return false; }
    void setPanelHeightsTwips(int) override {}
    QMdiArea* mdiArea() const override { return nullptr; }
    Toolbar* toolbar() const override { return nullptr; }
    void setStatusBarEnabled(bool) override {}
    void handleLinkRequest(const QString&) override {}
    void disableUnavailable() override {}
    void setStatusMessage(const QString& text) override { status = text; }

    QRect rect{0, 0, 6810, 9000};
    QString status;

private:
    QWidget m_window;
};

// Stands in for the windows of other subsystems.
class StubWindow : public core::ChildWindow {
public:
    StubWindow(const QString& name, Kind kind) : ChildWindow(name, kind) {}
};

struct Added {
    qint64 plannerID;
    qint64 elementID;
};

QString rowTime(int row)
{
    return row >= kLastRow ? QStringLiteral("23:59:00")
                           : QTime(0, 0).addSecs(row * 300).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void selectingRowsStoresTheirTimes_data();
    void selectingRowsStoresTheirTimes();
    void dragHintFollowsTheRowsSelected();
    void overlappingEventsShareTheWidth();
    void labelsFollowTheGrid();
    void clickSelectsAndDoubleClickOpensTheEditor();
    void reloadKeepsTheSelectedOccurrence_data();
    void reloadKeepsTheSelectedOccurrence();
    void pickingADayLoadsIt();
    void compactLayoutWithCityList();
    void compactLayoutWithPlanner();
    void layoutChoice_data();
    void layoutChoice();
    void goToCurrentTime_data();
    void goToCurrentTime();
    void failedLoadReports();
    void arrowKeyLaysTheWindowOutAgain();
    void droppedTaskOpensTheEditor();
    void clockShowsTheTime();

private:
    Calendar* openCalendar();
    Added addEvent(const QDate& day, int startRow, int endRow, const QString& text,
                   qint64 taskLink = 0, double alarmLead = 0);
    qint64 addTask(const QString& description);
    void clickRow(FlexGrid* grid, int row, Qt::KeyboardModifiers modifiers = {});

    QTemporaryDir m_home;
    std::unique_ptr<FakeMainFrame> m_frame;
    std::unique_ptr<ScopedMockClock> m_clock;
    std::unique_ptr<dialogs::Seam> m_seam;
};

void TestCalendar::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("ZARNO_HOME", m_home.path().toLocal8Bit());
    tasks::registerSchema();
    planner::registerSchema();
    planner::registerWindows();
    WindowRegistry::instance().registerFactory(QStringLiteral("EventProps"), [] {
        return new StubWindow(QStringLiteral("EventProps"), core::ChildWindow::Kind::Prop);
    });
    db::OpenOptions options;
    options.create = true;
    auto db = db::Database::open(m_home.filePath(QStringLiteral("ZARNO.mdb")),
                                 QStringLiteral("test key"), options);
    db::runMigrations(*db, core::schemaSteps());
    core::setDatabase(std::move(db));
}

void TestCalendar::init()
{
    m_frame = std::make_unique<FakeMainFrame>();
    m_clock = std::make_unique<ScopedMockClock>(QDateTime(kDay, QTime(8, 0)));
    m_seam = std::make_unique<dialogs::Seam>();
    auto& g = app();
    g.clearUser();
    g.gCurrentUserID = 1;
    g.gStretch = true;
    g.gShowPlanner = true;
    core::database().exec(QStringLiteral("DELETE FROM \"Planner root\""));
    core::database().exec(QStringLiteral("DELETE FROM Tasks"));
}

void TestCalendar::cleanup()
{
    for (QWidget* w : WindowRegistry::instance().windows())
        WindowRegistry::unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_seam.reset();
    m_clock.reset();
    m_frame.reset();
}

Calendar* TestCalendar::openCalendar()
{
    auto* calendar = qobject_cast<Calendar*>(core::loadChild(QStringLiteral("Calendar")));
    if (!calendar)
        return nullptr;
    core::SubShowChildWindow(calendar, false, false);
    if (!QTest::qWaitForWindowExposed(calendar))
        return nullptr;
    return calendar;
}

Added TestCalendar::addEvent(const QDate& day, int startRow, int endRow, const QString& text,
                             qint64 taskLink, double alarmLead)
{
    db::Database& db = core::database();
    db.exec(QStringLiteral("INSERT INTO \"Planner root\" (UserLink, TaskLink, \"Planner text\", "
                           "Repeatflag, \"Alarm lead value\", \"Alarm lead unit\") "
                           "VALUES (1, :task, :text, 0, :lead, 'n')"),
            {{QStringLiteral(":task"), taskLink},
             {QStringLiteral(":text"), text},
             {QStringLiteral(":lead"), alarmLead}});
    const qint64 plannerID = db.lastInsertId();
    db.exec(QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                           "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                           "VALUES (:root, :day, :start, :end, :startRow, :endRow)"),
            {{QStringLiteral(":root"), plannerID},
             {QStringLiteral(":day"), day.toString(Qt::ISODate)},
             {QStringLiteral(":start"), rowTime(startRow)},
             {QStringLiteral(":end"), rowTime(endRow)},
             {QStringLiteral(":startRow"), startRow},
             {QStringLiteral(":endRow"), endRow}});
    return {plannerID, db.lastInsertId()};
}

qint64 TestCalendar::addTask(const QString& description)
{
    core::database().exec(
        QStringLiteral("INSERT INTO Tasks (UserLink, Description) VALUES (1, :text)"),
        {{QStringLiteral(":text"), description}});
    return core::database().lastInsertId();
}

void TestCalendar::clickRow(FlexGrid* grid, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

void TestCalendar::selectingRowsStoresTheirTimes_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QString>("hint");

    QTest::newRow("top down") << 96 << 114 << QTime(8, 0) << QTime(9, 30)
                              << " 1 hours and  35 minutes selected";
    QTest::newRow("bottom up") << 114 << 96 << QTime(8, 0) << QTime(9, 30)
                               << " 1 hours and  35 minutes selected";
    QTest::newRow("last row only")
        << 288 << 288 << QTime(23, 59) << QTime(23, 59) << " 5 minutes selected";
    QTest::newRow("row 287 only") << 287 << 287 << QTime(23, 55) << QTime(23, 55)
                                  << " 5 minutes selected";
}

void TestCalendar::selectingRowsStoresTheirTimes()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QString, hint);

    // At noon the current row is none of the rows clicked.
    (*m_clock)->setNow(QDateTime(kDay, QTime(12, 0)));
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    QVERIFY(core::loadChild(QStringLiteral("EventProps")));
    FlexGrid* grid = calendar->Timegrid();
    grid->setTopRow(std::min(first, second));

    clickRow(grid, first);
    QVERIFY(!core::FormIsLoaded(QStringLiteral("EventProps")));
    if (second != first)
        clickRow(grid, second, Qt::ShiftModifier);
    QCOMPARE(app().gSelectionStart, start);
    QCOMPARE(app().gSelectionEnd, end);
    QCOMPARE(app().gPlannerTopRow, grid->topRow());

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    QCOMPARE(m_frame->status, hint);
}

void TestCalendar::dragHintFollowsTheRowsSelected()
{
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    FlexGrid* grid = calendar->Timegrid();
    grid->setTopRow(96);
    const auto centre = [grid](int row) {
        return grid->visualRect(grid->model()->index(row, 0)).center();
    };
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(96));
    const QString hints[] = {
        QStringLiteral(" 10 minutes selected"), QStringLiteral(" 15 minutes selected"),
        QStringLiteral(" 20 minutes selected"), QStringLiteral(" 25 minutes selected")};
    for (int rows = 2; rows <= 5; ++rows) {
        QMouseEvent move(QEvent::MouseMove, centre(96 + rows - 1),
                         grid->viewport()->mapToGlobal(centre(96 + rows - 1)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
        QCOMPARE(std::abs(grid->rowSel() - grid->row()) + 1, rows);
        QCOMPARE(m_frame->status, hints[rows - 2]);
    }
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(100));
}

void TestCalendar::overlappingEventsShareTheWidth()
{
    const Added a = addEvent(kDay, 108, 132, QStringLiteral("Dentist"));
    const Added b = addEvent(kDay, 120, 144, QStringLiteral("Lunch"));
    const qint64 task = addTask(QStringLiteral("Call the bank"));
    const Added c = addEvent(kDay, 200, 210, QString(), task, 15);
    addEvent(kDay.addDays(1), 100, 110, QStringLiteral("Tomorrow"));

    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    QCOMPARE(calendar->eventCount(), 3);
    // Tall layout: RHM 225, W = 3820 - 200.
    QCOMPARE(calendar->labelTwips(1), QRectF(120, 108 * 225 + 75, 1810, 24 * 225));
    QCOMPARE(calendar->labelTwips(2), QRectF(1930, 120 * 225 + 75, 1810, 24 * 225));
    QCOMPARE(calendar->labelTwips(3), QRectF(120, 200 * 225 + 75, 3620, 10 * 225));
    QLabel* first = calendar->LbLEvent(1);
    QLabel* second = calendar->LbLEvent(2);
    QCOMPARE(first->geometry().right() + 1, second->x());
    QVERIFY(std::abs(first->width() - second->width()) <= 1);

    QCOMPARE(calendar->eventTagOf(1), eventTag({a.plannerID, a.elementID, 108, 132, 0}));
    QCOMPARE(calendar->eventTagOf(2), eventTag({b.plannerID, b.elementID, 120, 144, 0}));
    QCOMPARE(calendar->eventTagOf(3), eventTag({c.plannerID, c.elementID, 200, 210, task}));
    QCOMPARE(first->text(), QStringLiteral("Dentist"));
    QVERIFY(!first->font().bold());
    QCOMPARE(first->palette().color(QPalette::Window), QColor(Qt::white));

    // A task's event with a reminder: blue, white text, bold.
    QLabel* linked = calendar->LbLEvent(3);
    QCOMPARE(linked->text(), QStringLiteral("Call the bank"));
    QCOMPARE(linked->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(linked->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(linked->font().bold());
    QVERIFY(!calendar->EventSelectOutline()->isVisible());

    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(linked, &move);
    QCOMPARE(m_frame->status, QStringLiteral(" 3 events for the day"));
}

void TestCalendar::labelsFollowTheGrid()
{
    addEvent(kDay, 108, 120, QStringLiteral("Meeting"));
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    FlexGrid* grid = calendar->Timegrid();
    QLabel* label = calendar->LbLEvent(1);
    // Opened at 08:00: the grid starts at the current time's row.
    QCOMPARE(grid->topRow(), 96);
    QCOMPARE(calendar->Timepanel()->y(), -15 * 96);

    for (const int top : {100, 0, 105}) {
        grid->setTopRow(top);
        QCOMPARE(grid->topRow(), top);
        QCOMPARE(app().gPlannerTopRow, top);
        // A label starts a third of a row below the top of its first row.
        const int labelTop = label->mapTo(calendar->EventFrame(), QPoint(0, 0)).y();
        QCOMPARE(labelTop, grid->visualRect(grid->model()->index(108, 0)).top() + 5);
    }

    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    core::database().exec(QStringLiteral("DELETE FROM \"Planner root\""));
    int none = 0;
    calendar->SubLoadPlanner(none);
    QCoreApplication::sendEvent(calendar->Timepanel(), &move);
    QCOMPARE(m_frame->status, QStringLiteral(" 0 events for the day"));
}

void TestCalendar::clickSelectsAndDoubleClickOpensTheEditor()
{
    addEvent(kDay, 108, 132, QStringLiteral("Dentist"));
    const Added b = addEvent(kDay, 120, 144, QStringLiteral("Lunch"));
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    QLabel* label = calendar->LbLEvent(2);

    QTest::mouseClick(label, Qt::LeftButton);
    auto& g = app();
    QCOMPARE(g.gSelectedEventIndex, 2);
    QCOMPARE(g.gSelectedPlannerID, b.plannerID);
    QCOMPARE(g.gSelectedElementID, b.elementID);
    QFrame* outline = calendar->EventSelectOutline();
    QVERIFY(outline->isVisible());
    QCOMPARE(outline->geometry(), label->geometry().translated(2, 2));
    QVERIFY(!core::FormIsLoaded(QStringLiteral("EventProps")));

    QTest::mouseDClick(label, Qt::LeftButton);
    QVERIFY(core::FormIsLoaded(QStringLiteral("EventProps")));
    QCOMPARE(g.gSelectedElementID, b.elementID);

    // A new row drops the selected event.
    clickRow(calendar->Timegrid(), calendar->Timegrid()->topRow() + 2);
    QCOMPARE(g.gSelectedEventIndex, 0);
    QCOMPARE(g.gSelectedPlannerID, qint64(0));
    QCOMPARE(g.gSelectedElementID, qint64(0));
    QVERIFY(!outline->isVisible());
}

void TestCalendar::reloadKeepsTheSelectedOccurrence_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("deleted"); // 0-based among A, B, C
    QTest::addColumn<int>("reloadIndex");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("selectedText");

    QTest::newRow("an earlier event went") << 3 << 0 << 3 << 2 << "C";
    QTest::newRow("an earlier event went, old index still valid") << 2 << 0 << 2 << 1 << "B";
    QTest::newRow("the selected event went, index past the end") << 3 << 2 << 3 << 0 << "";
    QTest::newRow("the selected event went, index still valid") << 2 << 1 << 2 << 2 << "C";
    QTest::newRow("index 0 selects nothing") << 2 << 0 << 0 << 0 << "";
}

void TestCalendar::reloadKeepsTheSelectedOccurrence()
{
    QFETCH(int, clicked);
    QFETCH(int, deleted);
    QFETCH(int, reloadIndex);
    QFETCH(int, selected);
    QFETCH(QString, selectedText);

    const Added events[] = {addEvent(kDay, 100, 110, QStringLiteral("A")),
                            addEvent(kDay, 130, 140, QStringLiteral("B")),
                            addEvent(kDay, 150, 160, QStringLiteral("C"))};
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    calendar->LbLEvent_Click(clicked);
    core::database().exec(QStringLiteral("DELETE FROM \"Planner root\" WHERE PlannerID = :id"),
                          {{QStringLiteral(":id"), events[deleted].plannerID}});

    int index = reloadIndex;
    calendar->SubLoadPlanner(index);
    QCOMPARE(calendar->eventCount(), 2);
    QCOMPARE(app().gSelectedEventIndex, selected);
    QCOMPARE(calendar->EventSelectOutline()->isVisibleTo(calendar), selected > 0);
    if (selected > 0) {
        QCOMPARE(calendar->LbLEvent(selected)->text(), selectedText);
        QCOMPARE(calendar->EventSelectOutline()->geometry(),
                 calendar->LbLEvent(selected)->geometry().translated(2, 2));
    }
}

void TestCalendar::pickingADayLoadsIt()
{
    addEvent(kDay, 100, 110, QStringLiteral("Today"));
    addEvent(QDate(2004, 2, 2), 100, 110, QStringLiteral("Monday 1"));
    addEvent(QDate(2004, 2, 2), 140, 150, QStringLiteral("Monday 2"));
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    QCOMPARE(app().gPlannerDate.value_or(QDate()), kDay);
    QCOMPARE(calendar->eventCount(), 1);
    calendar->LbLEvent_Click(1);

    calendar->MonthView()->setSelectedDate(QDate(2004, 2, 2));
    QCOMPARE(app().gPlannerDate.value_or(QDate()), QDate(2004, 2, 2));
    QCOMPARE(calendar->eventCount(), 2);
    QCOMPARE(calendar->LbLEvent(2)->text(), QStringLiteral("Monday 2"));
    QCOMPARE(app().gSelectedEventIndex, 0);
    QVERIFY(!calendar->EventSelectOutline()->isVisibleTo(calendar));
}

void TestCalendar::compactLayoutWithCityList()
{
    addEvent(kDay, 100, 110, QStringLiteral("Today"));
    addEvent(QDate(2004, 2, 2), 100, 110, QStringLiteral("Monday"));
    auto& g = app();
    g.gStretch = false;
    g.gShowPlanner = false;
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);

    QVERIFY(calendar->Frame(0)->isVisible());
    QVERIFY(!calendar->Frame(1)->isVisible());
    QVERIFY(!calendar->plannerShown());
    QVERIFY(!calendar->toolbar()->isButtonEnabled(1));
    QCOMPARE(calendar->eventCount(), 0);

    calendar->MonthView()->setSelectedDate(QDate(2004, 2, 2));
    QCOMPARE(g.gPlannerDate.value_or(QDate()), QDate(2004, 2, 2));
    QCOMPARE(calendar->eventCount(), 0);
}

void TestCalendar::compactLayoutWithPlanner()
{
    addEvent(kDay, 100, 120, QStringLiteral("One"));
    addEvent(kDay, 110, 130, QStringLiteral("Two"));
    app().gStretch = false;
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);

    QVERIFY(!calendar->Frame(0)->isVisible());
    QVERIFY(calendar->Frame(1)->isVisible());
    QVERIFY(calendar->toolbar()->isButtonEnabled(1));
    QCOMPARE(calendar->rowHeightMin(), 180);
    QCOMPARE(calendar->Timegrid()->rowHeight(0), 12);
    // W = 1275 - 200, split in two.
    QCOMPARE(calendar->labelTwips(2), QRectF(120 + 537.5, 110 * 180 + 60, 537.5, 20 * 180));
    QCOMPARE(calendar->hourlineY().at(1), 180 + 60.0);
}

void TestCalendar::layoutChoice_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("window2");
    QTest::addColumn<bool>("request");
    QTest::addColumn<bool>("tall");
    QTest::addColumn<bool>("requestAfter");

    QTest::newRow("stretched, no compact request") << true << false << false << true << false;
    QTest::newRow("stretched, compact requested") << true << false << true << false << true;
    QTest::newRow("two windows override the request") << true << true << true << true << false;
    QTest::newRow("not stretched is compact") << false << true << true << false << false;
}

void TestCalendar::layoutChoice()
{
    QFETCH(bool, stretch);
    QFETCH(bool, window2);
    QFETCH(bool, request);
    QFETCH(bool, tall);
    QFETCH(bool, requestAfter);

    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    auto& g = app();
    g.gStretch = stretch;
    g.gWindow2 = window2;
    bool compact = request;
    calendar->SubFormatSize(compact);
    QCOMPARE(compact, requestAfter);
    QCOMPARE(calendar->rowHeightMin(), tall ? 225 : 180);
    QCOMPARE(calendar->timepanelWidthTwips(), tall ? 3820 : 1275);
    QCOMPARE(calendar->geometryTwips().height(), tall ? m_frame->rect.height() - 750 : 2760);
    QCOMPARE(calendar->Frame(0)->isVisible(), tall);
    QVERIFY(calendar->Frame(1)->isVisible());
}

void TestCalendar::goToCurrentTime_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("row");
    QTest::addColumn<QTime>("selection");

    QTest::newRow("10:03 is on the 10:05 row") << QTime(10, 3, 40) << 121 << QTime(10, 5);
    QTest::newRow("23:58 is the last row") << QTime(23, 58) << 288 << QTime(23, 59);
    QTest::newRow("00:02 is the first row") << QTime(0, 2) << 0 << QTime(0, 0);
}

void TestCalendar::goToCurrentTime()
{
    QFETCH(QTime, now);
    QFETCH(int, row);
    QFETCH(QTime, selection);

    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    (*m_clock)->setNow(QDateTime(kDay, now));
    calendar->SubGoToCurrentTime();
    FlexGrid* grid = calendar->Timegrid();
    QCOMPARE(grid->row(), row);
    QCOMPARE(app().gSelectionStart, selection);
    QCOMPARE(app().gSelectionEnd, selection);
    QCOMPARE(app().gPlannerTopRow, grid->topRow());
    QVERIFY(grid->topRow() <= row);
    QCOMPARE(calendar->Timepanel()->y(), -grid->rowHeight(0) * grid->topRow());
}

void TestCalendar::failedLoadReports()
{
    addEvent(kDay, 100, 110, QStringLiteral("Hidden"));
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    QCOMPARE(calendar->eventCount(), 1);
    m_seam->clear();

    db::Database& db = core::database();
    // The views keep the table's old name, so that they fail to load.
    db.exec(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    db.exec(QStringLiteral("ALTER TABLE \"Planner dates\" RENAME TO \"Planner dates away\""));
    int index = 1;
    calendar->SubLoadPlanner(index);
    db.exec(QStringLiteral("ALTER TABLE \"Planner dates away\" RENAME TO \"Planner dates\""));
    db.exec(QStringLiteral("PRAGMA legacy_alter_table=OFF"));

    QCOMPARE(m_seam->shown().size(), 1);
    QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error loading planner data!")));
    QCOMPARE(m_seam->shown().first().style, int(dialogs::vbCritical));
    QCOMPARE(calendar->eventCount(), 0);
    QVERIFY(!calendar->EventSelectOutline()->isVisibleTo(calendar));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCalendar::arrowKeyLaysTheWindowOutAgain()
{
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    FlexGrid* grid = calendar->Timegrid();
    grid->setTopRow(200);
    QVERIFY(core::loadChild(QStringLiteral("EventProps")));

    // The window sees the key before the grid: it is laid out again, which
    // closes the editor and goes back to the current time (row 96); then the
    // grid takes the key and moves up a row.
    QTest::keyClick(grid, Qt::Key_Up);
    QVERIFY(!core::FormIsLoaded(QStringLiteral("EventProps")));
    QCOMPARE(grid->row(), 95);
    QCOMPARE(app().gSelectionStart, QTime(7, 55));
    QCOMPARE(grid->topRow(), 95);
}

void TestCalendar::droppedTaskOpensTheEditor()
{
    addEvent(kDay, 100, 110, QStringLiteral("A"));
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    calendar->LbLEvent_Click(1);

    calendar->Timepanel_DragDrop({7, QStringLiteral("Call Bob")});
    auto& g = app();
    QCOMPARE(g.gDragTaskID, qint64(7));
    QCOMPARE(g.gDragTaskText, QStringLiteral("Call Bob"));
    QCOMPARE(g.gSelectedPlannerID, qint64(0));
    QCOMPARE(g.gSelectedElementID, qint64(0));
    QCOMPARE(g.gSelectedEventIndex, 0);
    QVERIFY(core::FormIsLoaded(QStringLiteral("EventProps")));
    // No rows were selected: the new event takes the rows of the last
    // go-to-now.
    QCOMPARE(g.gSelectionStart, QTime(8, 0));
    QCOMPARE(g.gSelectionEnd, QTime(8, 0));
}

void TestCalendar::clockShowsTheTime()
{
    Calendar* calendar = openCalendar();
    QVERIFY(calendar);
    QVERIFY(calendar->Timer().isActive());
    QCOMPARE(calendar->Timer().interval(), 1000);
    (*m_clock)->setNow(QDateTime(kDay, QTime(14, 5, 9)));
    calendar->Timer_Timer();
    QVERIFY(calendar->LbLTime(0)->text().startsWith(QStringLiteral("02:05:09 ")));
    QCOMPARE(calendar->LbLTime(1)->text(), calendar->LbLTime(0)->text());
}

QTEST_MAIN(TestCalendar)
#include "tst_Calendar.moc"
