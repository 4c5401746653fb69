#pragma once

#include "core/ChildWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QTimer;
class QToolButton;

namespace zarno {
class FlexGrid;
}

namespace zarno::tasks {

class TaskGrid;

// The to-do list: the user's tasks under a filter and a search text, with
// done mark, priority, description and a coloured due column.
class Tasks : public core::ChildWindow {
    Q_OBJECT
public:
    enum Column {
        ColId,
        ColDone,
        ColPriority,
        ColDescription,
        ColDue,
        ColPerformance,
        ColCompletion,
        ColDueDate,
        ColAssigned,
        kColumns
    };

    explicit Tasks(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadToDo();

    void Button_Click();
    void DropList_Click();
    void DropList_Change();
    void SearchText_Change();

    void Grid_DblClick();
    void Grid_MouseDown(Qt::MouseButton button);
    void Grid_MouseMove(Qt::MouseButtons buttons);
    void Grid_MouseUp();
    void Timer_Timer();
    void Grid_Scroll();
    void Grid_SelChange();
    void PriorityList_DblClick();
    void PriorityList_LostFocus();

    // The main menu's priority command: shows the list as a press on the
    // priority column does, or hides it when it is shown.
    void togglePriorityList();
    // Sets the filter from code, reloading as the user's choice does.
    void setFilter(int index);

    QComboBox* DropList() const { return m_dropList; }
    QLineEdit* SearchText() const { return m_searchText; }
    FlexGrid* Grid() const;
    QListWidget* PriorityList() const { return m_priorityList; }
    QLabel* RowMarker() const { return m_rowMarker; }
    QTimer* Timer() const { return m_timer; }
    bool isLoading() const { return m_loading; }

    // What a drag of the current row carries; null without one.
    QMimeData* currentTaskMimeData() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void emptyGrid();
    void fillRow(int row, const struct TaskListRow& task);
    void placeRowMarker(int topPx);
    void placeRowMarkerAtCurrentCell();
    bool hasCurrentRow() const;
    void showPriorityList();
    void Form_KeyDown(int key);

    QLabel* m_label1 = nullptr;
    QComboBox* m_dropList = nullptr;
    QLineEdit* m_searchText = nullptr;
    QToolButton* m_button = nullptr;
    TaskGrid* m_grid = nullptr;
    QListWidget* m_priorityList = nullptr;
    QLabel* m_rowMarker = nullptr;
    QLabel* m_pic = nullptr;
    QTimer* m_timer = nullptr;

    bool m_loading = false;
    int m_mouseRow = 0;
};

} // namespace zarno::tasks
