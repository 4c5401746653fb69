// The task list and the task window as a user meets them in the real main
// window: a new task with its checklist, due states a few days on, a
// checklist copied between tasks, priorities set in place, a task dropped on
// the day planner and a task deleted with its events.
#include "LoggedOnMain.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/TaskDrag.h"
#include "core/WindowManager.h"
#include "planner/Calendar.h"
#include "planner/EventProps.h"
#include "planner/PlannerModule.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"
#include "tasks/TaskProps.h"
#include "tasks/TaskStore.h"
#include "tasks/Tasks.h"
#include "tasks/TasksModule.h"
#include "tasks/TasksSchema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace zarno;
using namespace zarno::tasks;

namespace {
const QDate kToday(2026, 3, 10);
}

class TestTaskScenarios : public QObject, private zarno::testing::WithMainWindow {
    Q_OBJECT
private:
    Tasks* list() const
    {
        return qobject_cast<Tasks*>(core::findChildWindow(QStringLiteral("Tasks")));
    }
    TaskProps* props() const
    {
        return qobject_cast<TaskProps*>(core::findChildWindow(QStringLiteral("TaskProps")));
    }
    TaskStore store() const { return TaskStore(core::database(), core::app().gCurrentUserID); }
    qint64 addTask(const QString& text, std::optional<QDate> due = std::nullopt)
    {
        TaskRecord t;
        t.Description = text;
        t.assigned = kToday.addDays(-10);
        t.due = due;
        return store().insert(t);
    }
    Tasks* openList(int filter)
    {
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        list()->setFilter(filter);
        return list();
    }
    int rowOf(qint64 id) const
    {
        for (int r = 0; r < list()->Grid()->rows(); ++r)
            if (list()->Grid()->textMatrix(r, Tasks::ColId) == QString::number(id))
                return r;
        return -1;
    }
    void openTask(qint64 id)
    {
        list()->Grid()->setRow(rowOf(id));
        list()->Grid_DblClick();
    }
    QStringList checklistTexts() const
    {
        QStringList texts;
        for (int i = 0; i < props()->Checklist()->count(); ++i)
            texts << props()->Checklist()->item(i)->text();
        return texts;
    }
    bool menuEntryEnabled(int entry)
    {
        props()->Toolbar_ButtonDropDown();
        return props()->toolbar()->isMenuEntryEnabled(2, entry);
    }
    void pressCell(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        FlexGrid* grid = list()->Grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        QTest::mousePress(grid->viewport(), button, {}, cell.center());
        QTest::mouseRelease(grid->viewport(), button, {}, cell.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        tasks::registerSchema();
        planner::registerSchema();
        planner::registerWindows();
        tasks::registerWindows();
    }

    void init()
    {
        startMain(QDateTime(kToday, QTime(9, 0)));
        QVERIFY(!m_app->logOn().isEmpty());
    }

    void cleanup()
    {
        endMain();
        // Each test is a new run of the program.
        core::app().clearUser();
    }

    void newTaskWithChecklistIsCompletedWhenAllIsDone()
    {
        QVERIFY(core::runMenuCommand(QStringLiteral("Add task")));
        QVERIFY(props());
        QVERIFY(props()->isNewTask());
        QCOMPARE(props()->TaskText()->selectedText(), QStringLiteral("New task"));
        QCOMPARE(props()->toolbar()->stateString(), QStringLiteral("1t2f3f"));
        QCOMPARE(props()->DataLabel()->text(), QStringLiteral("Today"));
        QVERIFY(!props()->CompletionCheck()->isChecked());

        props()->TaskText()->setText(QStringLiteral("Call the plumber"));
        props()->DatePick(1)->setDate(kToday.addDays(1));
        QCOMPARE(props()->DataLabel()->text(), QStringLiteral("Due in 1 day"));
        props()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QVERIFY(!props()->isNewTask());
        QCOMPARE(props()->toolbar()->stateString(), QStringLiteral("1t2t3t"));
        const qint64 id = core::app().gCurrentTaskID;
        QVERIFY(id > 0);
        // The list switched to "Not completed" and shows the new task.
        QVERIFY(list());
        QCOMPARE(list()->DropList()->currentIndex(), 4);
        const int row = rowOf(id);
        QVERIFY(row >= 0);
        QCOMPARE(list()->Grid()->textMatrix(row, Tasks::ColDue), QStringLiteral("1 dys"));

        // Two items, the first renamed in place.
        props()->Toolbar_ButtonMenuClick(QStringLiteral("Add"));
        QVERIFY(props()->ChecklistEditText()->isVisible());
        QCOMPARE(props()->ChecklistEditText()->selectedText(),
                 QStringLiteral("New checklist item"));
        QTest::keyClicks(props()->ChecklistEditText(), QStringLiteral("Shut the water off"));
        QTest::keyClick(props()->ChecklistEditText(), Qt::Key_Return);
        QVERIFY(!props()->ChecklistEditText()->isVisible());
        props()->Toolbar_ButtonMenuClick(QStringLiteral("Add"));
        QTest::keyClick(props()->ChecklistEditText(), Qt::Key_Escape);
        QCOMPARE(checklistTexts(), (QStringList{"Shut the water off", "New checklist item"}));
        QCOMPARE(props()->LbLCountOff(1)->text(), QStringLiteral("2"));

        props()->Checklist()->item(0)->setCheckState(Qt::Checked);
        QVERIFY(m_seam->shown().isEmpty());
        QCOMPARE(props()->LbLCountOff(0)->text(), QStringLiteral("1"));
        m_seam->answer(dialogs::vbYes);
        props()->Checklist()->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->lastPrompt(),
                 QStringLiteral("All items on the checklist have been completed.\rDo you want to "
                                "set <<Call the plumber>> as completed with dodays date?"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Completed checklist"));
        QCOMPARE(store().find(id)->completion, std::optional<QDate>(kToday));
        QVERIFY(props()->CompletionCheck()->isChecked());
        QCOMPARE(props()->DataLabel()->text(), QStringLiteral("Completed"));
        QCOMPARE(props()->LbLCountOff(0)->text(), QStringLiteral("2"));
        // Done: the list of open tasks no longer holds it.
        QCOMPARE(rowOf(id), -1);
    }

    void dueStateTurnsRedTwoDaysLater()
    {
        const qint64 id = addTask(QStringLiteral("Call the plumber"), kToday.addDays(1));
        openList(4);
        QCOMPARE(list()->Grid()->textMatrix(rowOf(id), Tasks::ColDue), QStringLiteral("1 dys"));
        openTask(id);
        QCOMPARE(props()->DataLabel()->text(), QStringLiteral("Due in 1 day"));

        (*m_clock)->setNow(QDateTime(kToday.addDays(2), QTime(9, 0)));
        list()->Button_Click();
        const int row = rowOf(id);
        QCOMPARE(list()->Grid()->textMatrix(row, Tasks::ColDue), QStringLiteral("1 dys"));
        QCOMPARE(list()->Grid()->cellBackColor(row, Tasks::ColDue), QColor(255, 0, 0));
        openTask(id);
        QCOMPARE(props()->DataLabel()->text(), QStringLiteral("Overdue by 1 day"));
        // An arrow key in the list closes the task window.
        QTest::keyClick(list()->Grid(), Qt::Key_Up);
        QVERIFY(!props());
    }

    void filterAndSearchOutliveTheWindowUntilASaveResetsThem()
    {
        addTask(QStringLiteral("Call the plumber"), kToday.addDays(-1));
        openList(3);
        list()->SearchText()->setText(QStringLiteral("plu"));
        QVERIFY(WindowRegistry::unload(list()));
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        QCOMPARE(list()->DropList()->currentIndex(), 3);
        QCOMPARE(list()->SearchText()->text(), QStringLiteral("plu"));

        // A save while "Overdue" is remembered: the list shows "Not
        // completed" at once, and with an empty search when it next opens.
        QVERIFY(core::runMenuCommand(QStringLiteral("Add task")));
        props()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QVERIFY(core::app().gTaskFilterReset);
        QCOMPARE(list()->DropList()->currentIndex(), 4);
        QVERIFY(WindowRegistry::unload(list()));
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        QCOMPARE(list()->DropList()->currentIndex(), 4);
        QVERIFY(list()->SearchText()->text().isEmpty());
        QVERIFY(!core::app().gTaskFilterReset);
        QCOMPARE(list()->Grid()->rows(), 2);
    }

    void searchFindsPastedApostrophesAndOnlyOwnTasks()
    {
        const qint64 mine = addTask(QStringLiteral("Today's shopping"));
        addTask(QStringLiteral("Pay 10% deposit"));
        const qint64 theirs =
            TaskStore(core::database(), core::app().gCurrentUserID + 100)
                .insert(TaskRecord{0, QStringLiteral("Today's other shopping"), {}, {}, {}, {}});
        openList(6);
        QCOMPARE(list()->Grid()->rows(), 2);

        // Typed, an apostrophe only beeps; pasted, it is searched for.
        QTest::keyClicks(list()->SearchText(), QStringLiteral("a'b"));
        QCOMPARE(list()->SearchText()->text(), QStringLiteral("ab"));
        QCOMPARE(m_seam->beeps(), 1);
        QCOMPARE(list()->Grid()->rows(), 0); // a change empties the list
        list()->SearchText()->setText(QStringLiteral("today's"));
        list()->Button_Click();
        QCOMPARE(list()->Grid()->rows(), 1);
        QCOMPARE(list()->Grid()->textMatrix(0, Tasks::ColId), QString::number(mine));
        list()->SearchText()->setText(QStringLiteral("%"));
        list()->Button_Click();
        QCOMPARE(list()->Grid()->rows(), 1);
        QCOMPARE(list()->Grid()->textMatrix(0, Tasks::ColDescription),
                 QStringLiteral("Pay 10% deposit"));
        QVERIFY2(m_seam->shown().isEmpty(), qPrintable(m_seam->lastPrompt()));

        // Another user's task opens as a new one of this user.
        core::app().gCurrentTaskID = theirs;
        core::SubShowChildWindow(core::loadChild(QStringLiteral("TaskProps")), false, true);
        QVERIFY(props()->isNewTask());
        QCOMPARE(props()->TaskText()->text(), QStringLiteral("New task"));
    }

    void listFailuresAreReported()
    {
        addTask(QStringLiteral("First"));
        addTask(QStringLiteral("Second"));
        openList(6);
        QCOMPARE(list()->Grid()->rows(), 2);
        // A list whose second row cannot be read keeps the first.
        core::database().execScript(QStringLiteral(
            "DROP VIEW TaskQ; CREATE VIEW TaskQ AS SELECT *, NULL AS DueDays, "
            "NULL AS Performance, CASE WHEN TaskID > 1 THEN vb_dateadd('zz', 1, '2000-01-01') "
            "END AS Unreadable FROM Tasks;"));
        list()->Button_Click();
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error reading ToDo list data!")));
        QCOMPARE(list()->Grid()->rows(), 1);

        core::database().execScript(QStringLiteral("DROP VIEW TaskQ;"));
        list()->Button_Click();
        QCOMPARE(m_seam->shown().size(), 2);
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error loading ToDo list!")));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Error"));
        QCOMPARE(list()->Grid()->rows(), 0);
    }

    void refusedSaveAndDeleteKeepWhatWasThere()
    {
        const qint64 id = addTask(QStringLiteral("Paint the fence"));
        openList(6);
        openTask(id);
        core::database().execScript(
            QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON Tasks "
                           "BEGIN SELECT RAISE(ABORT, 'locked'); END;"
                           "CREATE TRIGGER refuse_delete BEFORE DELETE ON Tasks "
                           "BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
        props()->TaskText()->setText(QStringLiteral("Paint the shed"));
        props()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error saving task record!")));
        QCOMPARE(props()->TaskText()->text(), QStringLiteral("Paint the shed"));
        QCOMPARE(store().find(id)->Description, QStringLiteral("Paint the fence"));

        m_seam->answer(dialogs::vbYes);
        props()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(m_seam->shown().at(1).prompt, QStringLiteral("Delete Paint the fence?"));
        QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error deleting task record!")));
        QVERIFY(store().find(id));
        QVERIFY(props());
    }

    void checklistIsCopiedIntoAnotherTask()
    {
        const qint64 a = addTask(QStringLiteral("Task A"));
        const qint64 b = addTask(QStringLiteral("Task B"));
        store().addCheckItem(a, QStringLiteral("one"));
        store().addCheckItem(a, QStringLiteral("two"));
        store().addCheckItem(b, QStringLiteral("own"));
        openList(6);
        openTask(a);
        QVERIFY(!menuEntryEnabled(7));
        QVERIFY(menuEntryEnabled(6));
        props()->Toolbar_ButtonMenuClick(QStringLiteral("Copy"));
        QVERIFY(menuEntryEnabled(7));

        openTask(b);
        QCOMPARE(checklistTexts(), QStringList{"own"});
        QVERIFY(menuEntryEnabled(7));
        props()->Toolbar_ButtonMenuClick(QStringLiteral("Paste"));
        QCOMPARE(checklistTexts(), (QStringList{"own", "one", "two"}));
        QCOMPARE(props()->LbLCountOff(0)->text(), QStringLiteral("0"));
        QVERIFY(!menuEntryEnabled(7));
        QCOMPARE(store().checklist(a).size(), size_t(2));

        // The held copy is the user's: logging out forgets it.
        props()->Toolbar_ButtonMenuClick(QStringLiteral("Copy"));
        QVERIFY(!core::app().gClipList.isEmpty());
        core::app().clearUser();
        QVERIFY(core::app().gClipList.isEmpty());
    }

    void priorityIsSetAndClearedInPlace()
    {
        const qint64 id = addTask(QStringLiteral("Sort the garage"));
        openList(6);
        const int row = rowOf(id);
        pressCell(row, Tasks::ColPriority);
        QListWidget* priorities = list()->PriorityList();
        QVERIFY(priorities->isVisible());
        QCOMPARE(priorities->currentRow(), 1); // a blank priority preselects "00"
        priorities->setCurrentRow(8);
        list()->PriorityList_DblClick();
        QVERIFY(!priorities->isVisible());
        QCOMPARE(store().find(id)->priority, QStringLiteral("07"));
        QCOMPARE(list()->Grid()->textMatrix(rowOf(id), Tasks::ColPriority), QStringLiteral("07"));

        // The menu's command preselects the stored value plus one.
        list()->Grid()->setRow(rowOf(id));
        QVERIFY(core::runMenuCommand(QStringLiteral("Priority")));
        QVERIFY(priorities->isVisible());
        QCOMPARE(priorities->currentRow(), 8);
        priorities->setCurrentRow(0);
        list()->PriorityList_DblClick();
        QVERIFY(store().find(id)->priority.isEmpty());
        QVERIFY(core::database()
                    .scalar(QStringLiteral("SELECT \"Task priority\" FROM Tasks WHERE TaskID = :i"),
                            {{QStringLiteral(":i"), id}})
                    .isNull());
        QCOMPARE(list()->Grid()->textMatrix(rowOf(id), Tasks::ColPriority), QString());
    }

    void priorityFailuresNameTheirStep_data()
    {
        QTest::addColumn<QString>("breaking");
        QTest::addColumn<QString>("mending");
        QTest::addColumn<QString>("message");
        QTest::newRow("lookup") << "ALTER TABLE Tasks RENAME TO Away"
                                << "ALTER TABLE Away RENAME TO Tasks"
                                << "Error locating task record!";
        QTest::newRow("update") << "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Tasks "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                << "DROP TRIGGER refuse"
                                << "Error updating task priority!";
    }
    void priorityFailuresNameTheirStep()
    {
        QFETCH(QString, breaking);
        QFETCH(QString, mending);
        QFETCH(QString, message);
        const qint64 id = addTask(QStringLiteral("Fix the gate"));
        openList(6);
        pressCell(rowOf(id), Tasks::ColPriority);
        list()->PriorityList()->setCurrentRow(3);
        m_seam->clear();
        core::database().exec(breaking);
        list()->PriorityList_DblClick();
        core::database().exec(mending);
        QCOMPARE(m_seam->shown().size(), 1);
        QVERIFY2(m_seam->shown().at(0).prompt.contains(message),
                 qPrintable(m_seam->shown().at(0).prompt));
        QVERIFY(store().find(id)->priority.isEmpty());
    }

    void droppedTaskOpensALinkedEventAndAFileNothing()
    {
        auto* calendar =
            qobject_cast<planner::Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
        QVERIFY(calendar);
        QWidget* panel = calendar->Timepanel();
        auto drop = [&](QMimeData* data) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(panel, &enter);
            QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(panel, &dropped);
            const bool accepted = enter.isAccepted() && dropped.isAccepted();
            delete data;
            return accepted;
        };

        auto* file = new QMimeData;
        file->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
        file->setText(QStringLiteral("notes"));
        QVERIFY(!drop(file));
        QVERIFY(!core::FormIsLoaded(QStringLiteral("EventProps")));

        // Keys beyond a single-precision number stay exact.
        const qint64 id = 16777217;
        QVERIFY(drop(core::taskMimeData({id, QStringLiteral("Water the plants")})));
        auto* editor =
            qobject_cast<planner::EventProps*>(core::findChildWindow(QStringLiteral("EventProps")));
        QVERIFY(editor);
        QVERIFY(editor->isNewEvent());
        QCOMPARE(editor->textInp(0)->text(), QStringLiteral("Water the plants"));
        QCOMPARE(core::app().gDragTaskID, id);
    }

    void holdOnADescriptionArmsTheDragOnlyInTheTallLayout()
    {
        addTask(QStringLiteral("Water the plants"));
        openList(6);
        QTimer* hold = list()->Timer();
        pressCell(0, Tasks::ColDescription);
        QVERIFY(!hold->isActive());

        core::app().gStretch = true;
        FlexGrid* grid = list()->Grid();
        const QPoint cell =
            grid->visualRect(grid->model()->index(0, Tasks::ColDescription)).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(hold->isActive());
        QCOMPARE(hold->interval(), 1000);
        QVERIFY(hold->isSingleShot());
        QVERIFY(list()->RowMarker()->isVisible());
        // Let go before the second is up: no drag.
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(!hold->isActive());
        const std::optional<core::DraggedTask> carried =
            core::draggedTask(std::unique_ptr<QMimeData>(list()->currentTaskMimeData()).get());
        QVERIFY(carried);
        QCOMPARE(carried->description, QStringLiteral("Water the plants"));
    }

    void goToTaskShowsTheEventsTaskUnderAll()
    {
        addTask(QStringLiteral("First"));
        const qint64 id = addTask(QStringLiteral("Linked"), kToday.addDays(3));
        core::database().exec(
            QStringLiteral("INSERT INTO \"Planner root\" (UserLink, TaskLink) VALUES (:u, :t)"),
            {{QStringLiteral(":u"), core::app().gCurrentUserID}, {QStringLiteral(":t"), id}});
        core::database().exec(
            QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                           "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                           "VALUES (:r, :d, '10:00:00', '11:00:00', 120, 132)"),
            {{QStringLiteral(":r"), core::database().lastInsertId()},
             {QStringLiteral(":d"), kToday.toString(Qt::ISODate)}});
        // The remembered list hides the task: completed ones, with a search.
        core::app().gTaskFilterIndex = 5;
        core::app().gTaskSearchText = QStringLiteral("zzz");
        auto* calendar =
            qobject_cast<planner::Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
        int none = 0;
        calendar->SubLoadPlanner(none);
        calendar->LbLEvent_Click(1);
        QCOMPARE(core::plannerMenuState().selectedTaskLink, id);

        QVERIFY(core::runMenuCommand(QStringLiteral("Go to task")));
        QVERIFY(list());
        QCOMPARE(list()->DropList()->currentIndex(), 6);
        QVERIFY(list()->SearchText()->text().isEmpty());
        QCOMPARE(list()->Grid()->rows(), 2);
        QCOMPARE(list()->Grid()->textMatrix(list()->Grid()->row(), Tasks::ColId),
                 QString::number(id));
    }

    void deleteTaskTakesItsEventsOffThePlanner()
    {
        const qint64 keep = addTask(QStringLiteral("Keep me"));
        const qint64 id = addTask(QStringLiteral("Paint the fence"));
        store().addCheckItem(id, QStringLiteral("primer"));
        core::database().exec(
            QStringLiteral("INSERT INTO \"Planner root\" (UserLink, TaskLink) VALUES (:u, :t)"),
            {{QStringLiteral(":u"), core::app().gCurrentUserID}, {QStringLiteral(":t"), id}});
        const qint64 root = core::database().lastInsertId();
        core::database().exec(
            QStringLiteral("INSERT INTO \"Planner dates\" (PlannerLink, \"Planner date\", "
                           "\"Start time\", \"End time\", \"Start row\", \"End row\") "
                           "VALUES (:r, :d, '10:00:00', '11:00:00', 120, 132)"),
            {{QStringLiteral(":r"), root}, {QStringLiteral(":d"), kToday.toString(Qt::ISODate)}});
        // The tall layout keeps the planner beside the list.
        core::app().gStretch = true;
        openList(6);
        QPointer<planner::Calendar> calendar =
            qobject_cast<planner::Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
        QVERIFY(calendar);
        int none = 0;
        calendar->SubLoadPlanner(none);
        QCOMPARE(calendar->eventCount(), 1);

        list()->Grid()->setRow(rowOf(id));
        // The menu's entries follow the list's current row.
        m_main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list()->frameWidget()));
        m_main->Toolbar_ButtonDropDown(4);
        for (int entry : {2, 4, 6, 8})
            QVERIFY(m_main->toolbar()->isMenuEntryEnabled(4, entry));
        // So do they while the task window is the active one.
        openTask(id);
        m_main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(props()->frameWidget()));
        QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), props());
        m_main->Toolbar_ButtonDropDown(4);
        for (int entry : {2, 4, 6, 8})
            QVERIFY(m_main->toolbar()->isMenuEntryEnabled(4, entry));

        m_seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete task")));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Paint the fence from task list?"));
        QVERIFY(!store().find(id));
        QCOMPARE(core::database().scalar(QStringLiteral("SELECT count(*) FROM Checklist")).toInt(),
                 0);
        QCOMPARE(core::database()
                     .scalar(QStringLiteral("SELECT count(*) FROM \"Planner dates\""))
                     .toInt(),
                 0);
        QCOMPARE(calendar->eventCount(), 0);
        QCOMPARE(list()->Grid()->rows(), 1);
        QCOMPARE(list()->Grid()->row(), 0);
        QCOMPARE(list()->Grid()->textMatrix(0, Tasks::ColId), QString::number(keep));

        // An empty list offers no entry that needs a row.
        m_seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete task")));
        m_main->Toolbar_ButtonDropDown(4);
        QVERIFY(!m_main->toolbar()->isMenuEntryEnabled(4, 2));
        QVERIFY(m_main->toolbar()->isMenuEntryEnabled(4, 1));
    }
};

QTEST_MAIN(TestTaskScenarios)
#include "tst_TaskScenarios.moc"
