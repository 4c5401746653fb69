// A task's checklist: items ticked off one by one, edited in place, copied
// from one task to another, and the offer to complete the task when every
// item is done.
#include "tasks/TaskProps.h"

#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace zarno::tasks {

namespace {

const QString kNewItemText = QStringLiteral("New checklist item");

void showDbError(const db::DbError& e, const QString& message)
{
    core::SubShowError(e.number(), e.description(), message);
}

int checkedCount(const QListWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

} // namespace

qint64 TaskProps::itemKey(const QListWidgetItem* item) const
{
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

QListWidgetItem* TaskProps::selectedItem() const
{
    QListWidgetItem* item = m_checklist->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TaskProps::selectItemByKey(qint64 key)
{
    for (int i = 0; i < m_checklist->count(); ++i) {
        if (itemKey(m_checklist->item(i)) == key) {
            m_checklist->setCurrentRow(i);
            return;
        }
    }
}

void TaskProps::updateCounts()
{
    m_countOff[0]->setText(QString::number(checkedCount(m_checklist)));
    m_countOff[1]->setText(QString::number(m_checklist->count()));
}

void TaskProps::SubLoadCheckList()
{
    m_checklistLoading = true;
    m_checklist->clear();
    m_countOff[0]->setText(QStringLiteral("0"));
    m_countOff[1]->setText(QStringLiteral("0"));
    try {
        for (const CheckItem& c : store().checklist(core::app().gCurrentTaskID)) {
            auto* item = new QListWidgetItem(c.Checktext, m_checklist);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setData(Qt::UserRole, c.CheckListID);
            item->setCheckState(c.Status ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error loading checklist!"));
    }
    if (m_checklist->count() > 0) {
        m_checklist->setCurrentRow(0);
        updateCounts();
    }
    m_checklistLoading = false;
}

void TaskProps::Checklist_ItemCheck(QListWidgetItem* item)
{
    if (m_checklistLoading || m_checklist->count() == 0 || !item)
        return;
    m_checklist->setCurrentItem(item);
    const bool checked = item->checkState() == Qt::Checked;
    try {
        TaskStore s = store();
        if (!s.findCheckItem(itemKey(item))) {
            dialogs::msgBox(QStringLiteral("Error binding checklist!"), dialogs::vbExclamation,
                            QStringLiteral("Data read error"));
        } else {
            try {
                s.setCheckStatus(itemKey(item), checked);
                updateCounts();
                SubAllChecksDone();
            } catch (const db::DbError& e) {
                showDbError(e, QStringLiteral("Error saving checklist!"));
            }
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error updating checkitem status!"));
    }
    m_countOff[0]->setText(QString::number(checkedCount(m_checklist)));
}

void TaskProps::SubChecklistEditMode()
{
    QListWidgetItem* item = selectedItem();
    if (!item)
        return;
    std::optional<CheckItem> row;
    try {
        row = store().findCheckItem(itemKey(item));
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error reading checklist record!"));
        return;
    }
    if (!row) {
        dialogs::msgBox(QStringLiteral("Error binding checklist item!"), dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
        return;
    }
    m_editItem = row->CheckListID;
    m_editText->setText(row->Checktext);
    // Over the item's own row, clear of its check box.
    m_checklist->scrollToItem(item);
    const QRect rect = m_checklist->visualItemRect(item);
    const QPoint topLeft = m_checklist->viewport()->mapTo(this, rect.topLeft());
    const int left = m_checklist->x() + twips::toPixels(240, twips::perPixelX());
    m_editText->setGeometry(left, topLeft.y(), twips::toPixels(3555, twips::perPixelX()),
                            rect.height());
    m_editText->show();
    m_editText->raise();
    m_editText->selectAll();
    m_editText->setFocus();
}

void TaskProps::hideEditBox()
{
    m_editText->hide();
}

void TaskProps::ChecklistEditText_KeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        hideEditBox();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString text = m_editText->text();
    bool stored = false;
    try {
        stored = store().setCheckText(m_editItem, text);
    } catch (const db::DbError& e) {
        hideEditBox();
        showDbError(e, QStringLiteral("Error saving checklist text!"));
        return;
    }
    hideEditBox();
    if (!stored)
        return;
    if (QListWidgetItem* item = selectedItem()) {
        m_checklistLoading = true;
        item->setText(text);
        m_checklistLoading = false;
    }
}

bool TaskProps::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editText) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                ChecklistEditText_KeyDown(key);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            hideEditBox();
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void TaskProps::mousePressEvent(QMouseEvent* event)
{
    hideEditBox();
    ChildWindow::mousePressEvent(event);
}

void TaskProps::SubAllChecksDone()
{
    const int count = m_checklist->count();
    if (count < 1 || checkedCount(m_checklist) != count)
        return;
    const QString question =
        QStringLiteral("All items on the checklist have been completed.\rDo you want to set <<") +
        m_taskText->text() + QStringLiteral(">> as completed with dodays date?");
    if (dialogs::msgBox(question, dialogs::vbYesNo + dialogs::vbQuestion,
                        QStringLiteral("Completed checklist")) != dialogs::vbYes)
        return;
    setCompletion(Clock::instance().today());
    SubSaveTaskRecord();
    SubLoadRecord();
}

void TaskProps::Toolbar_ButtonDropDown()
{
    hideEditBox();
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2f4f6f7f"), 2, 0);
    if (!core::app().gClipList.isEmpty())
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("7t"), 2, 0);
    if (m_checklist->count() > 0) {
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("6t"), 2, 0);
        if (selectedItem())
            core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2t4t"), 2, 0);
    }
}

void TaskProps::Toolbar_ButtonMenuClick(const QString& key)
{
    hideEditBox();
    if (!m_task)
        return;
    auto& clip = core::app().gClipList;
    if (key == QLatin1String("Add")) {
        qint64 added = 0;
        try {
            added = store().addCheckItem(m_task->TaskID, kNewItemText);
        } catch (const db::DbError& e) {
            showDbError(e, QStringLiteral("Error adding checklist item!"));
            return;
        }
        SubLoadCheckList();
        selectItemByKey(added);
        SubChecklistEditMode();
    } else if (key == QLatin1String("Edit")) {
        SubChecklistEditMode();
    } else if (key == QLatin1String("DeleteCheckItem")) {
        QListWidgetItem* item = selectedItem();
        if (!item)
            return;
        if (dialogs::msgBox(QStringLiteral("Delete checklist item?"),
                            dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                            QStringLiteral("Delete")) != dialogs::vbYes)
            return;
        try {
            if (!store().removeCheckItem(itemKey(item))) {
                dialogs::msgBox(QStringLiteral("Error binding checklist item!"),
                                dialogs::vbExclamation, QStringLiteral("Data read error"));
                return;
            }
        } catch (const db::DbError& e) {
            showDbError(e, QStringLiteral("Error deleting checklist item!"));
            return;
        }
        SubLoadCheckList();
        SubAllChecksDone();
    } else if (key == QLatin1String("Copy")) {
        clip.clear();
        for (int i = 0; i < m_checklist->count(); ++i)
            clip << m_checklist->item(i)->text();
    } else if (key == QLatin1String("Paste")) {
        try {
            store().pasteCheckItems(m_task->TaskID, clip);
        } catch (const db::DbError& e) {
            // Nothing was added; the held copy stays for another try.
            showDbError(e, QStringLiteral("Error copying checklist!"));
            return;
        }
        clip.clear();
        SubLoadCheckList();
        if (m_checklist->count() > 0)
            m_checklist->setCurrentRow(0);
    }
}

} // namespace zarno::tasks
