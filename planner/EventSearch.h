#pragma once

#include "core/ChildWindow.h"
#include "planner/OccurrenceStore.h"

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zarno {
class FlexGrid;
}

namespace zarno::planner {

// Finds the user's occurrences whose text holds a fragment and moves the
// planner to one of them.
class EventSearch : public core::ChildWindow {
    Q_OBJECT
public:
    EventSearch();

    void Form_Load() override;
    void EventSearchText_Change();
    // False when the key is swallowed.
    bool EventSearchText_KeyPress(int keyAscii);
    void CmdButton_Click(int index);
    void Grid_DblClick();
    void Grid_SelChange();
    // While the left button is held the selection follows the row under
    // the mouse.
    void Grid_MouseMove(Qt::MouseButtons buttons, const QPoint& pos);
    void SubLoadEvents();

    QLineEdit* EventSearchText() const { return m_text; }
    QToolButton* CmdButton(int index) const { return m_button[index]; }
    FlexGrid* Grid() const { return m_grid; }
    QLabel* LbLCurrentDate() const { return m_currentDate; }
    // The date of a result row; invalid for a row that is none.
    QDate rowDate(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

private:
    void goToSelected();
    void fitColumns();

    QLineEdit* m_text = nullptr;
    QToolButton* m_button[2] = {};
    FlexGrid* m_grid = nullptr;
    QLabel* m_currentDate = nullptr;
    std::vector<SearchHit> m_hits;
    bool m_selecting = false;
};

} // namespace zarno::planner
