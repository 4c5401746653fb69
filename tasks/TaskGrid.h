#pragma once

#include "platform/FlexGrid.h"

#include <QMouseEvent>

#include <functional>

namespace zarno::tasks {

// The task list's grid: reports presses after the pressed cell has become
// the current one, as the list's handlers expect.
class TaskGrid : public FlexGrid {
public:
    using FlexGrid::FlexGrid;

    std::function<void(Qt::MouseButton)> onMouseDown;
    std::function<void(Qt::MouseButtons)> onMouseMove;
    std::function<void()> onMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        FlexGrid::mousePressEvent(event);
        if (onMouseDown)
            onMouseDown(event->button());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The list moves the selection itself while the left button is held.
        QMouseEvent hover(QEvent::MouseMove, event->position(), event->globalPosition(),
                          Qt::NoButton, Qt::NoButton, event->modifiers());
        FlexGrid::mouseMoveEvent(&hover);
        if (onMouseMove)
            onMouseMove(event->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        FlexGrid::mouseReleaseEvent(event);
        if (onMouseUp)
            onMouseUp();
    }
};

} // namespace zarno::tasks
