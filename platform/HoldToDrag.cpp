#include "platform/HoldToDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace zarno {

HoldToDrag::HoldToDrag(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HoldToDrag::DragTimer_Timer);
}

int HoldToDrag::addList(List list)
{
    m_lists.push_back(std::move(list));
    return int(m_lists.size());
}

void HoldToDrag::arm(int list)
{
    m_enabled = true;
    m_interval = kHoldMs;
    m_dragList = list;
    m_timer.start(kHoldMs);
}

void HoldToDrag::disarm()
{
    m_interval = 0;
    m_enabled = false;
    m_timer.stop();
}

void HoldToDrag::release()
{
    m_dragging = false;
    disarm();
}

void HoldToDrag::DragTimer_Timer()
{
    if (!m_enabled || m_interval <= 0)
        return;
    // One tick per press.
    m_interval = 0;
    m_timer.stop();
    if (m_dragList < 1 || m_dragList > int(m_lists.size()))
        return;
    const List& list = m_lists[size_t(m_dragList - 1)];
    if (list.rowCount() == 0 || !list.selectionStayed()) {
        m_dragging = false;
        m_enabled = false;
        return;
    }
    m_dragging = true;
    list.beginDrag();
}

void startDrag(const DragExec& exec, QWidget* source, QMimeData* data, const QPixmap& picture,
               Qt::DropActions actions, Qt::DropAction defaultAction)
{
    if (exec) {
        exec(data);
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->exec(actions, defaultAction);
}

} // namespace zarno
