// The planner's windows inside the real main window: what the event editor
// saves when the planner's selection moves, and whether every control a
// user needs shows inside the main window in each layout.
#include "LoggedOnPlanner.h"
#include "TabWalk.h"
#include "WidgetShown.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "core/WindowManager.h"
#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerModule.h"
#include "planner/PlannerStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/HotKey.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"
#include "tasks/TasksSchema.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zarno;
using zarno::checks::shownRect;
using zarno::checks::wholeShown;
using namespace zarno::planner;

namespace {

const QDate kMonday(2026, 3, 2);

// The task list stands for the second list window.
class TasksStub : public core::ChildWindow {
public:
    TasksStub() : ChildWindow(QStringLiteral("Tasks"), Kind::List) {}
};

struct Event {
    qint64 plannerID;
    qint64 elementID;
};

// The rows of image that hold ink (pixels darker than mid-grey), the
// outermost rows left out.
std::pair<int, int> inkRows(const QImage& image, int edge)
{
    int top = -1;
    int bottom = -1;
    for (int y = edge; y < image.height() - edge; ++y) {
        for (int x = edge; x < image.width() - edge; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

// How many rows of ink a line of text takes in font, drawn with room to
// spare.
int inkHeight(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 8, fm.height() * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, fm.height() + fm.ascent(), text);
    painter.end();
    const auto [top, bottom] = inkRows(image, 0);
    return bottom - top + 1;
}

} // namespace

class TestPlannerWindows : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testing::LoggedOnPlanner> m_app;
    shell::Main* m_main = nullptr;
    dialogs::Seam* m_seam = nullptr;

    Calendar* calendar() const { return m_app->calendar(); }
    EventProps* editor() const { return m_app->editor(); }
    QWidget* clientArea() const { return m_main->findChild<QMdiArea*>()->viewport(); }

    // A daily event from kMonday to last, 10:00 to 11:00.
    Event addEvent(const QString& text, const QDate& last)
    {
        EventSave save;
        save.userLink = core::app().gCurrentUserID;
        save.text = text;
        save.alarmLeadValue = QStringLiteral("0");
        save.alarmLeadUnit = QStringLiteral("n");
        save.firstDate = kMonday;
        save.newLastDate = last;
        save.startTime = QTime(10, 0);
        save.endTime = QTime(11, 0);
        const EventSaveResult r = PlannerStore(core::database()).saveEvent(save);
        return {r.plannerID, r.firstElementID};
    }
    // Every text and date of the event's records.
    QStringList recordsOf(qint64 plannerID) const
    {
        QStringList rows;
        db::Statement q = core::database().prepare(QStringLiteral(
            "SELECT r.\"Planner text\", d.\"Planner date\", d.\"Start time\", d.\"End time\" "
            "FROM \"Planner root\" r JOIN \"Planner dates\" d ON d.PlannerLink = r.PlannerID "
            "WHERE r.PlannerID = :id ORDER BY d.\"Planner date\""));
        q.bind(QStringLiteral(":id"), plannerID);
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString()}
                        .join(u'|');
        return rows;
    }
    int labelOf(const QString& text) const
    {
        for (int i = 1; i <= calendar()->eventCount(); ++i) {
            if (calendar()->LbLEvent(i)->text() == text)
                return i;
        }
        return 0;
    }
    void clickLabel(int index)
    {
        QLabel* label = calendar()->LbLEvent(index);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }
    void setLayout(bool stretch, bool window2)
    {
        core::app().gStretch = stretch;
        core::app().gWindow2 = window2;
        core::SubShowChildWindow(calendar(), false, false);
    }
    void waitForSlide(QWidget* w)
    {
        QTRY_COMPARE(w->parentWidget()->y(), twips::toPixels(10, twips::perPixelY()));
    }
    void shoot(const QString& name)
    {
        const QByteArray dir = qgetenv("ZARNO_SHOT_DIR");
        if (!dir.isEmpty())
            m_main->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowRegistry::instance().registerFactory(QStringLiteral("Tasks"),
                                                   [] { return new TasksStub; });
        m_app = std::make_unique<testing::LoggedOnPlanner>(QDateTime(kMonday, QTime(9, 0)));
        m_main = &m_app->main();
        m_seam = &m_app->seam();
        QVERIFY(m_app->logOn());
        QTRY_VERIFY(calendar()->isVisible());
    }

    void cleanupTestCase() { m_app.reset(); }

    void editorSavesTheEventItLoaded()
    {
        setLayout(true, false);
        const Event a = addEvent(QStringLiteral("Alpha"), kMonday.addDays(4));
        const Event b = addEvent(QStringLiteral("Beta"), kMonday.addDays(4));
        int none = 0;
        calendar()->SubLoadPlanner(none);
        const QStringList bBefore = recordsOf(b.plannerID);
        QCOMPARE(bBefore.size(), 5);

        // A click on another label closes the editor that was open.
        calendar()->LbLEvent_DblClick(labelOf(QStringLiteral("Alpha")));
        QPointer<EventProps> opened = editor();
        QVERIFY(opened);
        QCOMPARE(opened->loadedElementID(), a.elementID);
        clickLabel(labelOf(QStringLiteral("Beta")));
        QTRY_VERIFY(!opened);
        QCOMPARE(core::app().gSelectedElementID, b.elementID);

        // The selection moving on while the editor is open does not move
        // what the editor saves.
        calendar()->LbLEvent_DblClick(labelOf(QStringLiteral("Alpha")));
        QVERIFY(editor());
        core::app().gSelectedPlannerID = b.plannerID;
        core::app().gSelectedElementID = b.elementID;
        editor()->textInp(0)->setText(QStringLiteral("Alpha moved"));
        editor()->datePick(1)->setDate(kMonday.addDays(1));
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(m_seam->shown().size(), 0);
        QCOMPARE(recordsOf(a.plannerID), (QStringList{"Alpha moved|2026-03-02|10:00:00|11:00:00",
                                                      "Alpha moved|2026-03-03|10:00:00|11:00:00"}));
        QCOMPARE(recordsOf(b.plannerID), bBefore);
        QCOMPARE(editor()->loadedPlannerID(), a.plannerID);
        QCOMPARE(editor()->textInp(0)->text(), QStringLiteral("Alpha moved"));
    }

    // Row by row, left then right: a new event with its pickers, and a
    // stored one, whose first date and repeat are only shown.
    void editorTabFollowsTheRows()
    {
        setLayout(false, false);
        QVERIFY(core::runMenuCommand(QStringLiteral("New event")));
        QVERIFY(editor());
        QTRY_VERIFY(editor()->isVisible());
        QCOMPARE(tabWalk(editor()->textInp(0), editor()),
                 (QStringList{"TextInp0", "DatePick0", "Combo1", "DatePick1", "TextInp1", "Combo0",
                              "Save"}));
        core::SubShowChildWindow(editor(), true, false);

        addEvent(QStringLiteral("Alpha"), kMonday.addDays(4));
        int none = 0;
        calendar()->SubLoadPlanner(none);
        calendar()->LbLEvent_DblClick(labelOf(QStringLiteral("Alpha")));
        QVERIFY(editor());
        QTRY_VERIFY(editor()->isVisible());
        QCOMPARE(tabWalk(editor()->textInp(0), editor()),
                 (QStringList{"TextInp0", "DatePick1", "TextInp1", "Combo0", "Save", "Delete"}));
    }

    void failedSaveKeepsTheWindow()
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("New event")));
        QVERIFY(editor());
        editor()->textInp(0)->setText(QStringLiteral("Typed"));
        editor()->textInp(1)->setText(QStringLiteral("1e15"));
        core::app().gDragTaskID = 7;
        m_seam->clear();
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(m_seam->shown().size(), 2);
        QVERIFY(m_seam->shown().at(0).prompt.startsWith(
            QStringLiteral("Error extending event range!")));
        QVERIFY(editor()->isNewEvent());
        QCOMPARE(editor()->textInp(0)->text(), QStringLiteral("Typed"));
        QCOMPARE(editor()->textInp(1)->text(), QStringLiteral("1e15"));
        QCOMPARE(core::app().gDragTaskID, 7);
        core::app().gDragTaskID = 0;
        core::SubShowChildWindow(editor(), true, false);
    }

    void statusBarClicksToggleOnceAndKeepTheFrameOnScreen()
    {
        setLayout(false, false);
        QStatusBar* bar = m_main->statusBar();
        const QRect screen = m_main->screen()->availableGeometry();
        const auto onScreen = [&] {
            return screen.contains(m_main->frameGeometry());
        };

        QTest::mouseClick(m_main->statusPanel(QStringLiteral("Msg")), Qt::LeftButton);
        QVERIFY(core::app().gStretch);
        QTRY_COMPARE(m_main->frameGeometry().height(), screen.height());
        QVERIFY(onScreen());
        // The second window is reopened below the planner, which stays.
        QTRY_VERIFY(core::FormIsLoaded(QStringLiteral("Tasks")));
        QVERIFY(calendar()->isVisible());

        QPoint free;
        for (int x = bar->width() - 1; x >= 0 && free.isNull(); --x) {
            if (!bar->childAt(x, bar->height() / 2))
                free = QPoint(x, bar->height() / 2);
        }
        QLabel* time = m_main->statusPanel(QStringLiteral("Time"));
        QTest::mouseClick(time, Qt::RightButton);
        QVERIFY(core::app().gWindow2);
        QVERIFY(core::app().gStretch);
        QTRY_COMPARE(m_main->frameGeometry().width(), twips::toPixels(11700, 15));
        QVERIFY(onScreen());
        if (!free.isNull()) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, free);
            QVERIFY(!core::app().gStretch);
            QTRY_COMPARE(m_main->frameRectTwips().height(), 3495);
            QVERIFY(onScreen());
        }
        setLayout(false, false);
    }

    void twoWindowUserComesBackWhereTheyWere()
    {
        setLayout(false, true);
        m_main->setFrameTopLeftTwips(1500, 1200);
        const QPoint moved = m_main->pos();
        QVERIFY(m_main->toolbar()->button(1)->isEnabled());
        QTest::mouseClick(m_main->toolbar()->button(1), Qt::LeftButton, {}, QPoint(4, 4));
        auto* logon = qobject_cast<shell::User*>(core::findChildWindow(QStringLiteral("User")));
        QVERIFY(logon);
        QCOMPARE(core::app().gMain2ndTop, 0);
        logon->selectIndex(0);
        shell::SubStartUser();
        QTRY_VERIFY(calendar() && calendar()->isVisible());
        QCOMPARE(m_main->pos(), moved);
        setLayout(false, false);
    }

    // However few of its moves the grid saw, a drag selects from the row
    // it began on to the row it ended on, as a click and a Shift+click do.
    void dragSelectsFromPressToRelease()
    {
        setLayout(true, false);
        FlexGrid* grid = calendar()->Timegrid();
        grid->setTopRow(90);
        QWidget* viewport = grid->viewport();
        const auto at = [&](int row) {
            return grid->visualRect(grid->model()->index(row, 0)).center();
        };
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(96));
        QMouseEvent move(QEvent::MouseMove, at(103), viewport->mapToGlobal(at(103)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(114));
        QCOMPARE(core::app().gSelectionStart, QTime(8, 0));
        QCOMPARE(core::app().gSelectionEnd, QTime(9, 30));
        QCOMPARE(std::abs(grid->rowSel() - grid->row()) + 1, 19);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("message");
        QTest::newRow("lookup fails")
            << "ALTER TABLE \"Planner root\" RENAME TO \"Planner root away\""
            << "ALTER TABLE \"Planner root away\" RENAME TO \"Planner root\""
            << "Error locating event record!";
        QTest::newRow("record gone")
            << "DELETE FROM main.\"Planner root\"" << QString() << "Error binding event record!";
        QTest::newRow("delete refused")
            << "CREATE TEMP TRIGGER refuse BEFORE DELETE ON \"Planner root\" "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END"
            << "DROP TRIGGER temp.refuse"
            << "Error deleting event!";
    }
    void deleteFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, undo);
        QFETCH(QString, message);
        setLayout(false, false);
        core::database().exec(QStringLiteral("DELETE FROM \"Planner root\""));
        addEvent(QStringLiteral("Gamma"), kMonday);
        int none = 0;
        calendar()->SubLoadPlanner(none);
        calendar()->LbLEvent_Click(labelOf(QStringLiteral("Gamma")));
        core::database().exec(fault);
        m_seam->clear();
        m_seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete event")));
        if (!undo.isEmpty())
            core::database().exec(undo);
        QCOMPARE(m_seam->shown().size(), 2);
        QVERIFY2(m_seam->shown().at(1).prompt.startsWith(message),
                 qPrintable(m_seam->shown().at(1).prompt));
    }

    // A five-minute event takes one row; its label shows that line whole,
    // its descenders too.
    void oneRowLabelShowsItsWholeLine_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("compact") << false;
        QTest::newRow("tall") << true;
    }
    void oneRowLabelShowsItsWholeLine()
    {
        QFETCH(bool, stretch);
        EventSave save;
        save.userLink = core::app().gCurrentUserID;
        save.text = QStringLiteral("Gym, jogging");
        save.alarmLeadValue = QStringLiteral("0");
        save.alarmLeadUnit = QStringLiteral("n");
        save.firstDate = kMonday;
        save.newLastDate = kMonday;
        save.startTime = QTime(7, 0);
        save.endTime = QTime(7, 5);
        const EventSaveResult saved = PlannerStore(core::database()).saveEvent(save);
        const auto cleanup = qScopeGuard([&] {
            for (const char* table : {"DELETE FROM \"Planner dates\" WHERE PlannerLink = :id",
                                      "DELETE FROM \"Planner root\" WHERE PlannerID = :id"}) {
                db::Statement q = core::database().prepare(QString::fromLatin1(table));
                q.bind(QStringLiteral(":id"), saved.plannerID);
                q.execute();
            }
        });
        core::app().gShowPlanner = true;
        setLayout(stretch, false);
        QVERIFY(calendar()->plannerShown());
        int index = 0;
        calendar()->SubLoadPlanner(index);
        const int label = labelOf(save.text);
        QVERIFY(label > 0);
        QLabel* shown = calendar()->LbLEvent(label);
        const auto [top, bottom] = inkRows(shown->grab().toImage(), shown->frameWidth());
        QVERIFY(top >= 0);
        QCOMPARE(bottom - top + 1, inkHeight(save.text, shown->font()));
    }

    void everyControlShows_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("window2");
        QTest::newRow("plain") << false << false;
        QTest::newRow("two windows") << false << true;
        QTest::newRow("stretched") << true << false;
        QTest::newRow("stretched, two windows") << true << true;
    }

    void everyControlShows()
    {
        QFETCH(bool, stretch);
        QFETCH(bool, window2);
        setLayout(stretch, window2);
        QWidget* client = clientArea();
        QCalendarWidget* month = calendar()->MonthView();
        auto* today = calendar()->findChild<QToolButton*>(QStringLiteral("MonthViewToday"));
        QVERIFY(today);
        shoot(QStringLiteral("calendar-%1-%2").arg(stretch).arg(window2));
        QVERIFY(wholeShown(month, client));
        QVERIFY(wholeShown(today, client));
        // Today lies below the month's last week row, not over it, and the
        // sixth row shows whole.
        QVERIFY(!month->geometry().intersects(today->geometry()));
        auto* days = month->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        const QRect lastWeek = days->visualRect(days->model()->index(6, 0));
        QVERIFY(days->viewport()->rect().contains(lastWeek));
        QVERIFY(wholeShown(days->viewport(), client));

        QVERIFY(core::runMenuCommand(QStringLiteral("New event")));
        EventProps* e = editor();
        QVERIFY(e);
        waitForSlide(e);
        shoot(QStringLiteral("editor-%1-%2").arg(stretch).arg(window2));
        for (QWidget* input :
             std::initializer_list<QWidget*>{e->textInp(0), e->textInp(1), e->combo(0), e->combo(1),
                                             e->datePick(0), e->datePick(1), e->notifyDate(0),
                                             e->notifyDate(4), e->notifyDate(5), e->notifyDate(1)})
            QVERIFY2(wholeShown(input, client), qPrintable(input->objectName()));
        core::SubShowChildWindow(e, true, false);
    }
};

QTEST_MAIN(TestPlannerWindows)
#include "tst_PlannerWindows.moc"
