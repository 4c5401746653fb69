#pragma once

#include "core/ChildWindow.h"
#include "platform/HoldToDrag.h"
#include "vault/PasswordRows.h"

#include <QPixmap>

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QMimeData;

namespace zarno {
class FlexGrid;
}

namespace zarno::vault {

// The password list: one row per entry of the current user, with icons to
// drag the user name or the password into another program and to start the
// entry's program or address.
class Passwords : public core::ChildWindow {
    Q_OBJECT
public:
    explicit Passwords(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadList();
    void SubFormatSize();

    void Form_KeyDown(int key);
    void Grid_DblClick();
    void Grid_MouseDown(Qt::MouseButton button, int row, int col);
    void Grid_MouseMove(Qt::MouseButtons buttons, int row, int col);
    void Grid_SelChange();
    void Grid_Scroll();

    FlexGrid* grid() const { return m_grid; }
    QLabel* menuLabel(int index) const { return m_menuLabel[index]; }
    QFrame* rowMarker() const { return m_rowMarker; }
    int dragKind() const { return m_dragKind; }
    bool hasPassword(int row) const;

    // Runs a drag of the data; the desktop's drag unless a test puts its own
    // in place. The data belongs to the call.
    using DragExec = zarno::DragExec;
    static void setDragExec(DragExec exec);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillRows(std::vector<PasswordRow> rows);
    void fillRow(int r, PasswordRow row);
    void startDrag(int kind);
    QString dragText(int kind, int row) const;
    void launchRow(int row);
    bool cellOffered(int row, int col) const;
    void placeMarker(int topTwips);

    FlexGrid* m_grid = nullptr;
    QFrame* m_rowMarker = nullptr;
    QLabel* m_menuLabel[3] = {};
    QLabel* m_iconBuffer = nullptr;
    QLabel* m_urlPicture = nullptr;
    QPixmap m_dragImage[3];
    // What each grid row offers; the grid itself holds no password.
    std::vector<PasswordRow> m_rows;
    int m_dragKind = 0;
    bool m_listLoading = false;
};

} // namespace zarno::vault
