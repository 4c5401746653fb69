#pragma once

#include "platform/FlexGrid.h"

namespace zarno::documents {

// A grouped list's grid: the grid model plus the mouse and drag events its
// handlers need. A row dragged from one list is taken only by a list with
// the same tag, so rows never cross between lists.
class ListGrid : public FlexGrid {
    Q_OBJECT
public:
    ListGrid(const QString& dragTag, QWidget* parent = nullptr);

    QString dragTag() const { return m_dragTag; }
    // The platform's drag of the grid; returns when it is dropped or given up.
    void beginDrag();
    // The row under a point of the grid's viewport, -1 outside the rows.
    int rowAtPoint(const QPoint& pos) const { return rowAt(pos.y()); }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void mouseMoved();
    void doubleClicked();
    void clicked();
    void dragOver(int row);
    void dragDrop(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool ours(const QMimeData* data) const;
    QString m_dragTag;
};

} // namespace zarno::documents
