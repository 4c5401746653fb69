#include "documents/ListGrid.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace zarno::documents {

namespace {
const QString kRowMime = QStringLiteral("application/x-zarno-list-row");
} // namespace

ListGrid::ListGrid(const QString& dragTag, QWidget* parent) : FlexGrid(parent), m_dragTag(dragTag)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::DropOnly);
}

bool ListGrid::ours(const QMimeData* data) const
{
    return data && data->hasFormat(kRowMime) && data->data(kRowMime) == m_dragTag.toUtf8();
}

void ListGrid::beginDrag()
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(kRowMime, m_dragTag.toUtf8());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void ListGrid::mousePressEvent(QMouseEvent* event)
{
    FlexGrid::mousePressEvent(event);
    Q_EMIT mouseDown(event->button());
}

void ListGrid::mouseReleaseEvent(QMouseEvent* event)
{
    FlexGrid::mouseReleaseEvent(event);
    Q_EMIT mouseUp(event->button());
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

void ListGrid::mouseMoveEvent(QMouseEvent* event)
{
    FlexGrid::mouseMoveEvent(event);
    Q_EMIT mouseMoved();
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    FlexGrid::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

void ListGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (ours(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (!ours(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT dragOver(rowAtPoint(event->position().toPoint()));
}

void ListGrid::dropEvent(QDropEvent* event)
{
    if (!ours(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT dragDrop(rowAtPoint(event->position().toPoint()));
}

} // namespace zarno::documents
