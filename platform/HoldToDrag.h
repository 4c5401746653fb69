#pragma once

#include <QObject>
#include <QTimer>

class QMimeData;
class QPixmap;
class QWidget;

#include <functional>
#include <vector>

namespace zarno {

// A row of a list drags only after its button has been held on it for one
// second: a press arms the timer, the timer's one tick starts the drag when
// the selection has stayed on the pressed row, and a release disarms it.
// One helper serves every list of a window; each list is told apart by the
// number it was added under (1, 2, ...).
class HoldToDrag : public QObject {
    Q_OBJECT
public:
    struct List {
        std::function<int()> rowCount;
        // The grid's selection end row is still its current row: moving the
        // pointer to another row with the button down extends the selection.
        std::function<bool()> selectionStayed;
        // Starts the platform's drag of the grid.
        std::function<void()> beginDrag;
    };

    explicit HoldToDrag(QObject* parent = nullptr);

    int addList(List list);

    // A press on an item row of list n.
    void arm(int list);
    // The timer's tick; tests call it in place of waiting the second.
    void DragTimer_Timer();
    // Interval 0 and disabled; the drag state stays as it is.
    void disarm();
    // The button came up: no drag any more.
    void release();

    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging) { m_dragging = dragging; }
    int dragList() const { return m_dragList; }
    void clearDragList() { m_dragList = 0; }
    bool enabled() const { return m_enabled; }
    int interval() const { return m_interval; }
    QTimer& timer() { return m_timer; }

    static constexpr int kHoldMs = 1000;

private:
    std::vector<List> m_lists;
    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 0;
    int m_dragList = 0;
    bool m_dragging = false;
};

// Stands in for the platform's drag loop: it is handed what would be
// dragged.
using DragExec = std::function<void(QMimeData* data)>;

// Drags data from source with picture under the pointer; a set exec is
// handed the data instead of the platform's drag loop.
void startDrag(const DragExec& exec, QWidget* source, QMimeData* data, const QPixmap& picture,
               Qt::DropActions actions, Qt::DropAction defaultAction);

} // namespace zarno
