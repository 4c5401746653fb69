#pragma once

#include "core/ChildWindow.h"
#include "tasks/TaskRules.h"
#include "tasks/TaskStore.h"

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace zarno {
class Toolbar;
}

namespace zarno::tasks {

// The property window of one task: its text, its three dates with the
// due-by label, and its checklist.
class TaskProps : public core::ChildWindow {
    Q_OBJECT
public:
    explicit TaskProps(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadRecord();
    void SubFormatDueByText(const QDate& due, bool completed);
    void DatePick_Change(int index);
    // False when the task could not be stored.
    bool SubSaveTaskRecord();
    void Toolbar_ButtonClick(const QString& key);

    // Checklist
    void SubLoadCheckList();
    void SubChecklistEditMode();
    void SubAllChecksDone();
    void Checklist_ItemCheck(QListWidgetItem* item);
    void ChecklistEditText_KeyDown(int key);
    void Toolbar_ButtonDropDown();
    void Toolbar_ButtonMenuClick(const QString& key);

    QLineEdit* TaskText() const { return m_taskText; }
    QDateEdit* DatePick(int index) const { return m_datePick[index]; }
    // The completion picker's check box: unchecked = no completion date.
    QCheckBox* CompletionCheck() const { return m_completionCheck; }
    QLabel* DataLabel() const { return m_dataLabel; }
    Toolbar* toolbar() const { return m_toolbar; }
    QListWidget* Checklist() const { return m_checklist; }
    QLineEdit* ChecklistEditText() const { return m_editText; }
    QLabel* LbLCountOff(int index) const { return m_countOff[index]; }
    bool isNewTask() const { return !m_task.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TaskStore store() const;
    // The window's fields as a record, and a record into the fields.
    TaskRecord recordFromForm() const;
    void setForm(const TaskRecord& task);
    void setCompletion(const std::optional<QDate>& date);
    std::optional<QDate> completion() const;
    TaskDates formDates() const;
    void setDatesQuietly(const TaskDates& dates);
    void hideEditBox();
    void updateCounts();
    void deleteTask();
    QListWidgetItem* selectedItem() const;
    qint64 itemKey(const QListWidgetItem* item) const;
    void selectItemByKey(qint64 key);

    Toolbar* m_toolbar = nullptr;
    QLineEdit* m_taskText = nullptr;
    QDateEdit* m_datePick[3] = {};
    QCheckBox* m_completionCheck = nullptr;
    QLabel* m_dataLabel = nullptr;
    QListWidget* m_checklist = nullptr;
    QLineEdit* m_editText = nullptr;
    QLabel* m_countOff[2] = {};

    // The loaded task; empty while a new task waits for its first Save.
    std::optional<TaskRecord> m_task;
    bool m_checklistLoading = false;
    // The item the in-place edit stores into.
    qint64 m_editItem = 0;
    int m_settingDates = 0;
};

} // namespace zarno::tasks
