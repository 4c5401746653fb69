// How the user works with the task list's grid: opening a task, the
// priority chosen in place, the hold before a drag to the planner, the row
// marker, the tips and hints and the arrow keys.
#include "tasks/Tasks.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/TaskDrag.h"
#include "core/WindowManager.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "tasks/TaskGrid.h"
#include "tasks/TaskRules.h"
#include "tasks/TaskStore.h"

#include <QDrag>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace zarno::tasks {

namespace {

int px(int twips)
{
    return twips::toPixels(twips, twips::perPixelX());
}

constexpr int kHoldMs = 1000;

QPixmap dragCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 224));
    p.drawRect(7, 7, 22, 16);
    p.drawLine(11, 12, 25, 12);
    p.drawLine(11, 17, 21, 17);
    return pixmap;
}

void showMainHint(const QString& text)
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(text);
}

void openTaskList(QWidget* tasks)
{
    core::SubShowChildWindow(tasks, false, false);
}

} // namespace

bool Tasks::hasCurrentRow() const
{
    return m_grid->rows() > 0 && m_grid->row() >= 0;
}

void Tasks::Grid_DblClick()
{
    if (!hasCurrentRow())
        return;
    core::app().gCurrentTaskID = m_grid->textMatrix(m_grid->row(), ColId).toLongLong();
    core::SubShowChildWindow(core::loadChild(QStringLiteral("TaskProps")), false, true);
}

void Tasks::showPriorityList()
{
    const QString priority = m_grid->textMatrix(m_grid->row(), ColPriority);
    m_priorityList->setGeometry(m_grid->x(), m_grid->y(), m_priorityList->width(),
                                m_grid->height());
    m_priorityList->setCurrentRow(priorityListIndex(priority));
    m_priorityList->show();
    m_priorityList->raise();
    m_priorityList->setFocus();
}

void Tasks::togglePriorityList()
{
    if (m_priorityList->isVisible()) {
        m_priorityList->hide();
        return;
    }
    if (hasCurrentRow())
        showPriorityList();
}

void Tasks::Grid_MouseDown(Qt::MouseButton button)
{
    const auto& g = core::app();
    if (hasCurrentRow()) {
        const int column = m_grid->mouseCol();
        if (column == ColPriority) {
            showPriorityList();
        } else if (column == ColDescription && button == Qt::LeftButton &&
                   (g.gStretch || g.gWindow2)) {
            placeRowMarkerAtCurrentCell();
            m_rowMarker->show();
            m_timer->start(kHoldMs);
        }
    }
    if (button == Qt::RightButton && g.gStretch)
        openTaskList(this);
}

void Tasks::Grid_MouseMove(Qt::MouseButtons buttons)
{
    const auto& g = core::app();
    if (m_grid->rows() > 0) {
        const int underMouse = m_grid->mouseRow();
        if (buttons == Qt::LeftButton && m_mouseRow != 0 && underMouse >= 0) {
            m_mouseRow = underMouse;
            const int top = m_grid->topRow();
            m_grid->setRow(underMouse);
            m_grid->setRowSel(underMouse);
            m_grid->setCol(ColDescription);
            m_grid->setColSel(ColDescription);
            if (m_grid->topRow() != top)
                m_timer->stop();
        }
        m_mouseRow = underMouse;
        if (m_grid->mouseCol() == ColDue && underMouse >= 0) {
            const QString completion = m_grid->textMatrix(underMouse, ColCompletion);
            const QString due = m_grid->textMatrix(underMouse, ColDueDate);
            if (!completion.isEmpty())
                m_grid->setToolTip(QStringLiteral("Compl. ") + completion);
            else if (!due.isEmpty())
                m_grid->setToolTip(QStringLiteral("Due ") + due);
        } else {
            m_grid->setToolTip(QString());
        }
    } else {
        m_grid->setToolTip(QString());
    }
    if (g.gStretch)
        showMainHint(QStringLiteral("Right mouse click to close propery window"));
    if (g.gWindow2)
        showMainHint(QStringLiteral("Drag task to planner to create event"));
}

void Tasks::Grid_MouseUp()
{
    m_timer->stop();
}

QMimeData* Tasks::currentTaskMimeData() const
{
    if (!hasCurrentRow())
        return nullptr;
    const int row = m_grid->row();
    return core::taskMimeData(
        {m_grid->textMatrix(row, ColId).toLongLong(), m_grid->textMatrix(row, ColDescription)});
}

void Tasks::Timer_Timer()
{
    m_timer->stop();
    if (m_grid->rows() < 1 || m_grid->rowSel() != m_grid->row())
        return;
    auto* drag = new QDrag(m_grid);
    drag->setMimeData(currentTaskMimeData());
    drag->setPixmap(dragCursor());
    drag->setHotSpot(QPoint(7, 7));
    drag->exec(Qt::CopyAction);
}

void Tasks::placeRowMarker(int topPx)
{
    m_rowMarker->setGeometry(m_grid->x() + px(600), topPx, m_grid->width() - px(1510), px(70));
    m_rowMarker->raise();
}

void Tasks::placeRowMarkerAtCurrentCell()
{
    const QRect cell = m_grid->visualRect(m_grid->model()->index(m_grid->row(), ColDescription));
    placeRowMarker(m_grid->y() + m_grid->viewport()->y() + cell.top() + m_grid->rowHeight(0) -
                   px(30));
}

void Tasks::Grid_SelChange()
{
    if (m_loading || m_grid->row() < 0 || m_grid->rows() < 1)
        return;
    placeRowMarkerAtCurrentCell();
    m_rowMarker->show();
}

void Tasks::Grid_Scroll()
{
    m_priorityList->hide();
    if (!m_grid->isVisible() || m_grid->rows() < 1)
        return;
    const int row = m_grid->row();
    const int top = m_grid->topRow();
    const int rowHeight = m_grid->rowHeight(0);
    const int visibleRows = rowHeight > 0 ? m_grid->viewport()->height() / rowHeight : 0;
    m_rowMarker->setVisible(row >= top && row < top + visibleRows);
    m_rowMarker->move(m_rowMarker->x(),
                      m_grid->y() + m_grid->viewport()->y() + (row - top + 1) * rowHeight - px(30));
}

void Tasks::PriorityList_DblClick()
{
    if (!hasCurrentRow())
        return;
    const qint64 taskId = m_grid->textMatrix(m_grid->row(), ColId).toLongLong();
    const QVariant priority = priorityOfEntry(m_priorityList->currentRow());
    TaskStore store(core::database(), core::app().gCurrentUserID);
    bool found = false;
    try {
        found = store.ownsTask(taskId);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating task record!"));
        return;
    }
    try {
        if (!found || !store.setPriority(taskId, priority.toString())) {
            dialogs::msgBox(QStringLiteral("Error binding task record!"), dialogs::vbExclamation,
                            QStringLiteral("Data read error"));
            return;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error updating task priority!"));
        return;
    }
    SubLoadToDo();
    core::SubSelectGridRow(*m_grid, ColId, taskId, 0, 0, true, false);
    m_priorityList->hide();
}

void Tasks::PriorityList_LostFocus()
{
    m_priorityList->hide();
}

void Tasks::Form_KeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    m_priorityList->hide();
    // Only a list shown beside an open record window has one to close.
    if (core::findChildWindow(QStringLiteral("TaskProps")))
        openTaskList(this);
    if (key == Qt::Key_Down)
        m_grid->setFocus();
}

} // namespace zarno::tasks
