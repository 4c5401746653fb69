#include "tasks/TaskProps.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowCalls.h"
#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "tasks/TaskLook.h"
#include "tasks/Tasks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace zarno::tasks {

namespace {

int px(int twips)
{
    return twips::toPixels(twips, twips::perPixelX());
}

// Positions in the window's client area are those of its design; the
// toolbar sits above them.
constexpr int kToolbarTwips = 390;

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QLabel* caption(QWidget* parent, const QString& text, int index, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    placeTwips(label, left, top, width, 285);
    return label;
}

QString padded(const QString& caption)
{
    return caption.leftJustified(14, QLatin1Char(' '));
}

} // namespace

TaskProps::TaskProps(QWidget* parent) : ChildWindow(QStringLiteral("TaskProps"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Task"));
    setFont(designFont());
    setMinimumSize(px(4875), px(2730 + 30));
    resize(px(4875), px(2730 + 30));

    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Save"), padded(QStringLiteral("&Save")), 1, false);
    m_toolbar->addButton(QStringLiteral("Checklist"), padded(QStringLiteral("&Checklist")), 2);
    m_toolbar->addButton(QStringLiteral("Delete"), QStringLiteral("&Delete task"), 3, false);
    m_toolbar->addMenuEntry(2, QStringLiteral("&Add checklist item"), QStringLiteral("Add"));
    m_toolbar->addMenuEntry(2, QStringLiteral("&Edit checklist item"), QStringLiteral("Edit"));
    m_toolbar->addMenuEntry(2, QStringLiteral("-"));
    m_toolbar->addMenuEntry(2, QStringLiteral("&Delete"), QStringLiteral("DeleteCheckItem"));
    m_toolbar->addMenuEntry(2, QStringLiteral("-"));
    m_toolbar->addMenuEntry(2, QStringLiteral("&Copy checklist"), QStringLiteral("Copy"));
    m_toolbar->addMenuEntry(2, QStringLiteral("&Paste checklist"), QStringLiteral("Paste"));
    m_toolbar->setGeometry(0, 0, px(4875), px(kToolbarTwips - 30));
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });
    connect(m_toolbar, &Toolbar::buttonDropDown, this, [this] { Toolbar_ButtonDropDown(); });
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });

    caption(this, QStringLiteral("Task"), 0, 30, 390, 700);
    caption(this, QStringLiteral("Check list"), 1, 30, 1440, 740);
    caption(this, QStringLiteral("Due date"), 2, 30, 1110, 740);
    caption(this, QStringLiteral("Due"), 3, 2430, 750, 500);
    caption(this, QStringLiteral("Compl."), 4, 2430, 1110, 520);
    caption(this, QStringLiteral("Assigned"), 5, 30, 750, 740);
    caption(this, QStringLiteral("off"), 6, 330, 2160, 400);

    m_taskText = new QLineEdit(this);
    m_taskText->setObjectName(QStringLiteral("TaskText0"));
    m_taskText->setMaxLength(50);
    placeTwips(m_taskText, 780, 390, 4065, 315);

    for (int i = 0; i < 3; ++i) {
        m_datePick[i] = new QDateEdit(this);
        m_datePick[i]->setObjectName(QStringLiteral("DatePick%1").arg(i));
        m_datePick[i]->setDisplayFormat(QStringLiteral("(ddd) MMM-dd-yy"));
        m_datePick[i]->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
        m_datePick[i]->setCalendarPopup(true);
        connect(m_datePick[i], &QDateEdit::dateChanged, this, [this, i] {
            if (m_settingDates == 0)
                DatePick_Change(i);
        });
    }
    placeTwips(m_datePick[0], 780, 750, 1605, 315);
    placeTwips(m_datePick[1], 780, 1110, 1605, 315);
    m_completionCheck = new QCheckBox(this);
    m_completionCheck->setObjectName(QStringLiteral("DatePick2Check"));
    m_completionCheck->setToolTip(QStringLiteral("Completed"));
    placeTwips(m_completionCheck, 2970, 1080, 270, 315);
    placeTwips(m_datePick[2], 3240, 1080, 1605, 315);
    connect(m_completionCheck, &QCheckBox::toggled, this, [this](bool checked) {
        m_datePick[2]->setEnabled(checked);
        if (m_settingDates == 0)
            DatePick_Change(2);
    });

    m_dataLabel = new QLabel(this);
    m_dataLabel->setObjectName(QStringLiteral("DataLabel"));
    m_dataLabel->setAlignment(Qt::AlignCenter);
    placeTwips(m_dataLabel, 2970, 750, 1875, 285);

    m_checklist = new QListWidget(this);
    m_checklist->setObjectName(QStringLiteral("Checklist"));
    placeTwips(m_checklist, 780, 1440, 4065, 1230);
    connect(m_checklist, &QListWidget::itemChanged, this, &TaskProps::Checklist_ItemCheck);
    connect(m_checklist->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TaskProps::hideEditBox);

    for (int i = 0; i < 2; ++i) {
        m_countOff[i] = new QLabel(QStringLiteral("0"), this);
        m_countOff[i]->setObjectName(QStringLiteral("LbLCountOff%1").arg(i));
        m_countOff[i]->setAlignment(Qt::AlignCenter);
    }
    placeTwips(m_countOff[0], 330, 1920, 400, 285);
    placeTwips(m_countOff[1], 330, 2460, 400, 285);

    m_editText = new QLineEdit(this);
    m_editText->setObjectName(QStringLiteral("ChecklistEditText"));
    m_editText->setMaxLength(50);
    m_editText->setFrame(false);
    m_editText->setStyleSheet(
        QStringLiteral("background-color: #ffffc0; color: #0000c0; font-family: 'Times New Roman';"
                       " font-size: 8pt;"));
    m_editText->hide();
    m_editText->installEventFilter(this);
}

TaskStore TaskProps::store() const
{
    return TaskStore(core::database(), core::app().gCurrentUserID);
}

void TaskProps::Form_Load()
{
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f3f"), 0, 0);
    SubLoadRecord();
}

void TaskProps::setCompletion(const std::optional<QDate>& date)
{
    ++m_settingDates;
    m_completionCheck->setChecked(date.has_value());
    m_datePick[2]->setEnabled(date.has_value());
    m_datePick[2]->setDate(date.value_or(Clock::instance().today()));
    --m_settingDates;
}

std::optional<QDate> TaskProps::completion() const
{
    if (!m_completionCheck->isChecked())
        return std::nullopt;
    return m_datePick[2]->date();
}

void TaskProps::setForm(const TaskRecord& task)
{
    // A date that was never set shows as today.
    const QDate today = Clock::instance().today();
    m_taskText->setText(task.Description);
    ++m_settingDates;
    m_datePick[0]->setDate(task.assigned.value_or(today));
    m_datePick[1]->setDate(task.due.value_or(today));
    --m_settingDates;
    setCompletion(task.completion);
    SubFormatDueByText(m_datePick[1]->date(), task.completion.has_value());
}

TaskRecord TaskProps::recordFromForm() const
{
    TaskRecord task = m_task.value_or(TaskRecord{});
    task.Description = m_taskText->text();
    task.assigned = m_datePick[0]->date();
    task.due = m_datePick[1]->date();
    task.completion = completion();
    return task;
}

void TaskProps::SubLoadRecord()
{
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f3f"), 0, 0);
    hideEditBox();
    std::optional<TaskRecord> task;
    try {
        task = store().find(core::app().gCurrentTaskID);
    } catch (const db::DbError&) {
        return;
    }
    m_task = task;
    if (task) {
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2t3t"), 0, 0);
        setForm(*task);
        SubLoadCheckList();
        return;
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2f3f"), 0, 0);
    m_checklistLoading = true;
    m_checklist->clear();
    m_checklistLoading = false;
    updateCounts();
    TaskRecord fresh;
    fresh.Description = QStringLiteral("New task");
    setForm(fresh);
    m_taskText->selectAll();
    m_taskText->setFocus();
}

void TaskProps::SubFormatDueByText(const QDate& due, bool completed)
{
    const DueByLabel label = dueByLabel(due, completed, Clock::instance().today());
    const QColor fore = label.fore.value_or(palette().color(QPalette::ButtonText));
    m_dataLabel->setText(label.text);
    m_dataLabel->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;").arg(label.back.name(), fore.name()));
}

TaskDates TaskProps::formDates() const
{
    return {m_datePick[0]->date(), m_datePick[1]->date(), completion()};
}

void TaskProps::setDatesQuietly(const TaskDates& dates)
{
    ++m_settingDates;
    m_datePick[1]->setDate(dates.due);
    if (dates.completion)
        m_datePick[2]->setDate(*dates.completion);
    --m_settingDates;
}

void TaskProps::DatePick_Change(int index)
{
    setDatesQuietly(applyDateRule(index, formDates()));
    if (index == 1)
        SubFormatDueByText(m_datePick[1]->date(), false);
}

bool TaskProps::SubSaveTaskRecord()
{
    auto& g = core::app();
    const TaskRecord task = recordFromForm();
    try {
        TaskStore s = store();
        if (!m_task) {
            g.gCurrentTaskID = s.insert(task);
        } else if (!s.update(task)) {
            core::SubShowError(0, QStringLiteral("The task no longer exists."),
                               QStringLiteral("Error saving task record!"));
            return false;
        }
    } catch (const db::DbError& e) {
        // What was typed stays in the window for another try.
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving task record!"));
        return false;
    }
    const int remembered = g.gTaskFilterIndex;
    if (remembered >= 0 && remembered <= 5 && remembered != kNotCompletedFilter)
        g.gTaskFilterReset = true;
    SubLoadRecord();
    if (auto* list = qobject_cast<Tasks*>(core::loadChild(QStringLiteral("Tasks"))))
        list->setFilter(kNotCompletedFilter);
    return true;
}

void TaskProps::Toolbar_ButtonClick(const QString& key)
{
    hideEditBox();
    if (key == QLatin1String("Save"))
        SubSaveTaskRecord();
    else if (key == QLatin1String("Checklist"))
        SubLoadCheckList();
    else if (key == QLatin1String("Delete"))
        deleteTask();
}

void TaskProps::deleteTask()
{
    if (!m_task)
        return;
    if (dialogs::msgBox(QStringLiteral("Delete ") + m_task->Description + QStringLiteral("?"),
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete")) != dialogs::vbYes)
        return;
    try {
        if (!store().remove(m_task->TaskID)) {
            core::SubShowError(0, QStringLiteral("The task no longer exists."),
                               QStringLiteral("Error deleting task record!"));
            return;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting task record!"));
        return;
    }
    m_task.reset();
    core::reloadPlannerDay();
    Tasks* list = qobject_cast<Tasks*>(core::loadChild(QStringLiteral("Tasks")));
    if (list)
        list->SubLoadToDo();
    core::SubShowChildWindow(list, false, false);
}

} // namespace zarno::tasks
