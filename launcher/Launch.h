#pragma once

#include "core/ChildWindow.h"
#include "platform/HoldToDrag.h"

#include <QPixmap>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QToolButton;

namespace zarno {
class FlexGrid;
class Toolbar;
} // namespace zarno

namespace zarno::launcher {

// The launcher: the user's launch groups on the left ("All launch names"
// first), the entries of the selected group on the right, each started with
// a double-click or Enter. Files and addresses dropped on the entries become
// new entries; an entry held for a second can be dragged onto a group.
class Launch : public core::ChildWindow {
    Q_OBJECT
public:
    explicit Launch(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadGroupList();
    void SubLoadFileList();
    void SubFormatSize();
    void SubAddNewURL(qint64 group, const QString& address);

    void Form_KeyDown(int key);
    void Form_QueryUnload();
    void Grid_Click(int index);
    void Grid_DblClick(int index);
    void Grid_KeyPress(int index, int key);
    void Grid_SelChange(int index);
    void Grid_Scroll(int index);
    void Grid_MouseDown(int index, Qt::MouseButton button, Qt::MouseButtons buttons, int row);
    void Grid_MouseMove(int index, Qt::MouseButtons buttons, int row);
    void Grid_MouseUp(int index);
    void Grid_DragOver(int index, int row);
    // True when the drop was taken.
    bool Grid_DragDrop(int index, const QMimeData* data);
    bool Grid_OLEDragDrop(int index, const QMimeData* data);

    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonDropDown();
    void Toolbar_ButtonMenuClick(const QString& key);
    void GroupText_Change(int index);
    void GroupText_KeyDown(int index, int key);
    void GroupText_LostFocus(int index);
    void CButton_Click(int index);

    FlexGrid* grid(int index) const { return m_grid[index]; }
    QFrame* rowMarker(int index) const { return m_rowMarker[index]; }
    QFrame* frame(int index) const { return m_frame[index]; }
    QLineEdit* groupText(int index) const { return m_groupText[index]; }
    QToolButton* cButton(int index) const { return m_cButton[index]; }
    QLabel* lblEdit() const { return m_lblEdit; }
    Toolbar* toolbar() const { return m_toolbar; }
    HoldToDrag& holdTimer() { return m_hold; }
    bool dragging() const { return m_hold.dragging(); }
    qint64 dragLaunchID() const { return m_dragLaunchID; }
    int pressedEntryRow() const { return m_pressedEntryRow; }
    bool groupListLoading() const { return m_groupListLoading; }
    bool fileListLoading() const { return m_fileListLoading; }

    // Runs the regroup drag of the data; the desktop's drag unless a test
    // puts its own in place. The data belongs to the call.
    using DragExec = zarno::DragExec;
    static void setDragExec(DragExec exec);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildPanels();
    void beginRegroupDrag();
    void endDrag();
    void addDroppedFiles(const QStringList& files);
    // Adds a file or an address to the group and selects it; false when
    // there is no database to add to.
    bool addEntry(qint64 group, const QString& target, const QString& name);
    void selectEntry(qint64 launchID);
    qint64 selectedGroupKey() const;
    void placeMarker(int index, int leftPx, int widthPx, int topTwips);
    void hidePanels();
    void openRename(bool group);
    void saveNewGroup();
    // Stores the rename panel's text as the group's or the entry's name.
    void saveName(bool group);
    void deleteGroup();
    void deleteEntry();
    bool filterGridEvent(int index, QEvent* event);
    void setHint(const QString& text);
    void layoutGrids();

    Toolbar* m_toolbar = nullptr;
    FlexGrid* m_grid[2] = {};
    QFrame* m_rowMarker[2] = {};
    QFrame* m_frame[3] = {};
    QLineEdit* m_groupText[2] = {};
    QToolButton* m_cButton[3] = {};
    QLabel* m_lblEdit = nullptr;
    QLabel* m_iconBuffer = nullptr;
    QLabel* m_urlPicture = nullptr;
    QPixmap m_dragIcon;
    HoldToDrag m_hold;
    int m_holdList = 0;

    bool m_groupListLoading = false;
    bool m_fileListLoading = false;
    qint64 m_dragLaunchID = 0;
    int m_pressedEntryRow = -1;
    int m_lastMouseRow = 0;
    // The group or entry a rename panel was opened for.
    qint64 m_renameKey = 0;
};

} // namespace zarno::launcher
