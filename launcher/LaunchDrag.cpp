#include "launcher/Launch.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/SharedRoutines.h"
#include "launcher/LaunchNames.h"
#include "launcher/LaunchParts.h"
#include "launcher/LaunchStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QFrame>
#include <QMimeData>

namespace zarno::launcher {

using namespace parts;

namespace {

const QString kGroupHint = QStringLiteral("Drag & drop from list to re-group");
const QString kEntryHint = QStringLiteral("Drag & drop file icons here");

Launch::DragExec& dragExec()
{
    static Launch::DragExec exec;
    return exec;
}

} // namespace

void Launch::setDragExec(DragExec exec)
{
    dragExec() = std::move(exec);
}

void Launch::Grid_MouseDown(int index, Qt::MouseButton button, Qt::MouseButtons buttons, int row)
{
    FlexGrid* grid = m_grid[1];
    if (index != 1 || button != Qt::LeftButton || buttons != Qt::LeftButton || grid->rows() < 1)
        return;
    if (row >= 0 && row < grid->rows()) {
        grid->setRow(row);
        grid->setCol(2);
    }
    const int current = grid->row();
    if (current < 0)
        return;
    const int rowHeight = tw(grid->rowHeight(0));
    placeMarker(1, grid->x(), grid->width() - pxX(240),
                tw(grid->y()) + tw(grid->rowViewportPosition(current)) + rowHeight - 30);
    m_rowMarker[1]->show();
    m_pressedEntryRow = current;
    // The press is where the pointer is: only a move to another row counts.
    m_lastMouseRow = current;
    grid->setRowSel(current);
    m_hold.arm(m_holdList);
}

void Launch::Grid_MouseMove(int index, Qt::MouseButtons buttons, int row)
{
    const bool leftAlone = buttons == Qt::LeftButton;
    if (index == 1 && leftAlone && m_grid[1]->rows() >= 1) {
        if (row >= 0 && row < m_grid[1]->rows() && row != m_grid[1]->row())
            m_grid[1]->setRow(row);
        if (row != m_lastMouseRow) {
            m_hold.disarm();
            m_hold.setDragging(false);
        }
    }
    if (index == 0 && leftAlone && m_grid[0]->rows() >= 1 && row >= 0 && row < m_grid[0]->rows())
        m_grid[0]->setRow(row);
    m_lastMouseRow = index == 1 ? row : m_grid[1]->mouseRow();
    setHint(index == 0 ? kGroupHint : kEntryHint);
}

void Launch::Grid_MouseUp(int /*index*/)
{
    m_hold.release();
}

void Launch::beginRegroupDrag()
{
    FlexGrid* grid = m_grid[1];
    m_dragLaunchID = grid->textMatrix(grid->row(), 0).toLongLong();
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRegroupFormat), QByteArray::number(m_dragLaunchID));
    zarno::startDrag(dragExec(), grid, data, m_dragIcon, Qt::MoveAction, Qt::MoveAction);
    // However the drag ended, on a grid, elsewhere or given up, it is over.
    endDrag();
}

void Launch::endDrag()
{
    m_hold.release();
}

void Launch::Grid_DragOver(int index, int row)
{
    if (index != 0)
        return;
    FlexGrid* grid = m_grid[0];
    if (row >= 0 && row < grid->rows())
        grid->setRow(row);
    if (grid->row() >= 0) {
        const int rowHeight = tw(grid->rowHeight(0));
        placeMarker(0, grid->x() + pxX(50), grid->width() - pxX(320),
                    tw(grid->y()) + tw(grid->rowViewportPosition(grid->row())) + rowHeight - 30);
        m_rowMarker[0]->show();
    }
}

bool Launch::Grid_DragDrop(int index, const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kRegroupFormat)))
        return false;
    const bool ours = dragging();
    m_hold.release();
    if (index != 0 || !ours)
        return index == 1;
    const qint64 user = currentUser();
    FlexGrid* groups = m_grid[0];
    const qint64 target =
        groups->row() >= 0 ? groups->textMatrix(groups->row(), 0).toLongLong() : 0;
    std::optional<LaunchEntry> entry;
    try {
        entry = LaunchStore(core::database()).findEntry(user, m_dragLaunchID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error initializing drag!"));
        return true;
    }
    if (!entry) {
        dialogs::msgBox(QStringLiteral("Error binding link ID!"), dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
        return true;
    }
    try {
        if (!LaunchStore(core::database()).setEntryGroup(user, m_dragLaunchID, target))
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error linking launch group!"));
    }
    SubLoadFileList();
    return true;
}

void Launch::setHint(const QString& text)
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(text);
}

} // namespace zarno::launcher
