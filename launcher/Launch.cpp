#include "launcher/Launch.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "launcher/LaunchGeometry.h"
#include "launcher/LaunchNames.h"
#include "launcher/LaunchParts.h"
#include "launcher/LaunchStore.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <vector>

namespace zarno::launcher {

using namespace parts;

namespace {

const QString kAllLaunchNames = QStringLiteral("All launch names");

constexpr int kWindowWidth = 4900;
constexpr int kGroupLeft = 30;
constexpr int kGroupWidth = 1875;
constexpr int kEntryLeft = 1950;
constexpr int kEntryWidth = 2895;

// Draws a cell's picture in the middle of the cell, with no text beside it.
class CentredPictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        initStyleOption(&plain, index);
        plain.icon = QIcon();
        plain.features &= ~QStyleOptionViewItem::HasDecoration;
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, QModelIndex());
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (picture.isNull())
            return;
        QRect target(QPoint(), picture.deviceIndependentSize().toSize());
        target.moveCenter(option.rect.center());
        painter->drawPixmap(target, picture);
    }
};

} // namespace

Launch::Launch(QWidget* parent) : ChildWindow(QStringLiteral("Launch"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Launcher"));
    resize(twips::toPixels(QSize(kWindowWidth, 2750)));
    setMinimumWidth(pxX(kWindowWidth));

    buildToolbar();
    buildPanels();

    const int lefts[2] = {kGroupLeft, kEntryLeft};
    const int widths[2] = {kGroupWidth, kEntryWidth};
    for (int i = 0; i < 2; ++i) {
        auto* grid = new FlexGrid(this);
        grid->setObjectName(QStringLiteral("Grid%1").arg(i));
        grid->setFixedRows(0);
        grid->setFixedCols(0);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setDragEnabled(false);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setMouseTracking(true);
        grid->setAcceptDrops(true);
        grid->viewport()->setAcceptDrops(true);
        grid->setGeometry(pxX(lefts[i]), 0, pxX(widths[i]), px(2150));
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        m_grid[i] = grid;
        connect(grid, &FlexGrid::selChange, this, [this, i] { Grid_SelChange(i); });
        connect(grid, &FlexGrid::scrolled, this, [this, i] { Grid_Scroll(i); });
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, i] { Grid_Scroll(i); });

        auto* marker = new QFrame(this);
        marker->setObjectName(QStringLiteral("RowMarker%1").arg(i));
        marker->setFrameShape(QFrame::NoFrame);
        marker->setStyleSheet(QStringLiteral("background-color: #000080;"));
        marker->setFixedHeight(2);
        marker->hide();
        m_rowMarker[i] = marker;
    }
    m_grid[1]->setItemDelegateForColumn(1, new CentredPictureDelegate(m_grid[1]));

    m_iconBuffer = new QLabel(this);
    m_iconBuffer->setObjectName(QStringLiteral("IconBuffer"));
    m_iconBuffer->hide();
    m_urlPicture = new QLabel(this);
    m_urlPicture->setObjectName(QStringLiteral("URLPicture"));
    m_urlPicture->setPixmap(themePixmap(QStringLiteral("applications-internet"),
                                        QStringLiteral("text-html"), QStyle::SP_DriveNetIcon));
    m_urlPicture->hide();
    m_dragIcon = QIcon::fromTheme(QStringLiteral("document-send"),
                                  QIcon::fromTheme(QStringLiteral("go-jump")))
                     .pixmap(32, 32);

    m_holdList = m_hold.addList({[this] { return m_grid[1]->rows(); },
                                 [this] { return m_grid[1]->rowSel() == m_grid[1]->row(); },
                                 [this] {
                                     beginRegroupDrag();
                                 }});
    layoutGrids();
}

void Launch::layoutGrids()
{
    const int bandTop = m_toolbar->sizeHint().height();
    m_toolbar->setGeometry(0, 0, width(), bandTop);
    const int frameHeight = px(345) + 2;
    m_frame[2]->setGeometry(pxX(kGroupLeft), bandTop, width() - pxX(kGroupLeft), frameHeight);
    const int gridTop = bandTop + frameHeight + 2;
    const int gridHeight = px(gridHeightFor(tw(height()), tw(gridTop)));
    for (FlexGrid* grid : m_grid)
        grid->setGeometry(grid->x(), gridTop, grid->width(), gridHeight);
}

// Window load, unload and layout

void Launch::Form_Load()
{
    SubLoadGroupList();
    SubLoadFileList();
}

void Launch::Form_QueryUnload()
{
    core::app().gLaunchGroupRow = 0;
}

void Launch::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    m_hold.release();
    ChildWindow::closeEvent(event);
}

void Launch::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    layoutGrids();
}

void Launch::SubFormatSize()
{
    const auto& g = core::app();
    core::MainFrame* frame = core::MainFrame::instance();
    const int mainHeight = frame ? frame->frameRectTwips().height() : 0;
    const LaunchGeometry geometry = launchGeometry(g.gStretch, g.gWindow2, mainHeight);
    if (geometry.formatCalendar) {
        if (core::ChildWindow* calendar = core::findChildWindow(QStringLiteral("Calendar"))) {
            bool compact = false;
            calendar->SubFormatSize(compact);
        }
    }
    setLeftTwips(geometry.left);
    setTopTwips(geometry.top);
    setHeightTwips(std::max(0, geometry.height));
    // The grids keep to the window, whatever the height asked for.
    const int fits = gridHeightFor(tw(height()), tw(m_grid[0]->y()));
    for (FlexGrid* grid : m_grid)
        grid->resize(grid->width(), px(std::min(std::max(0, geometry.gridHeight), fits)));
}

void Launch::Form_KeyDown(int key)
{
    if (key == Qt::Key_Up) {
        core::SubShowChildWindow(this, false, false);
    } else if (key == Qt::Key_Down) {
        // The window takes the focus as a whole: it goes back to the control
        // that had it, a grid when none had.
        QWidget* had = focusWidget();
        core::SubShowChildWindow(this, false, false);
        if (had && had != this && isAncestorOf(had))
            had->setFocus();
        else
            m_grid[0]->setFocus();
    }
}

// The two lists

void Launch::SubLoadGroupList()
{
    m_groupListLoading = true;
    const qint64 previous = core::app().gLaunchGroupRow;
    FlexGrid* grid = m_grid[0];
    grid->clearRows();
    grid->setRows(1);
    grid->setCols(2);
    grid->setColWidthTwips(0, 0);
    grid->setColWidthTwips(1, 2000);
    grid->verticalHeader()->setMinimumSectionSize(px(270));
    grid->verticalHeader()->setDefaultSectionSize(px(270));
    grid->setTextMatrix(0, 0, QStringLiteral("0"));
    grid->setTextMatrix(0, 1, kAllLaunchNames);
    grid->setCellBackColor(0, 1, QColor(0xFF, 0xFF, 0xFF));
    grid->setCellForeColor(0, 1, QColor(0x00, 0x00, 0xFF));
    grid->setCellFontBold(0, 1, true);
    if (QTableWidgetItem* name = grid->item(0, 1))
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The groups are read first and the grid sized once for all of them;
    // those read before a failure stay in the list.
    std::vector<LaunchGroup> groups;
    const auto fill = [grid, &groups] {
        const int first = grid->rows();
        grid->setRows(first + int(groups.size()));
        for (size_t i = 0; i < groups.size(); ++i) {
            const int r = first + int(i);
            grid->setTextMatrix(r, 0, QString::number(groups[i].FilegroupID));
            grid->setTextMatrix(r, 1, groups[i].GroupName);
            if (QTableWidgetItem* name = grid->item(r, 1))
                name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    };
    try {
        LaunchStore(core::database())
            .forEachGroup(currentUser(),
                          [&groups](const LaunchGroup& group) { groups.push_back(group); });
        fill();
    } catch (const db::DbError& e) {
        fill();
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading Launch group list!"));
    }
    m_groupListLoading = false;
    core::SubSelectGridRow(*grid, 0, previous, 0, 1, true, false);
    Grid_SelChange(0);
}

qint64 Launch::selectedGroupKey() const
{
    const FlexGrid* grid = m_grid[0];
    if (grid->row() <= 0 || grid->row() >= grid->rows())
        return 0;
    return grid->textMatrix(grid->row(), 0).toLongLong();
}

void Launch::SubLoadFileList()
{
    m_fileListLoading = true;
    FlexGrid* grid = m_grid[1];
    grid->clearRows();
    grid->setRows(0);
    grid->setCols(4);
    const int widths[4] = {0, 350, 4520, 0};
    for (int c = 0; c < 4; ++c)
        grid->setColWidthTwips(c, widths[c]);
    grid->verticalHeader()->setMinimumSectionSize(px(310));
    grid->verticalHeader()->setDefaultSectionSize(px(310));
    m_rowMarker[1]->hide();

    // As with the groups: read first, size once, keep what was read.
    std::vector<LaunchEntry> entries;
    const auto fill = [this, grid, &entries] {
        grid->setRows(int(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const LaunchEntry& entry = entries[i];
            const int r = int(i);
            if (!entry.FilePath.trimmed().isEmpty()) {
                core::SubGetFileIcon(this, entry.FilePath);
                grid->setCellPicture(r, 1, m_iconBuffer->pixmap());
            }
            grid->setTextMatrix(r, 0, QString::number(entry.LaunchID));
            grid->setTextMatrix(r, 2, entry.FileName);
            grid->setTextMatrix(r, 3, entry.FilePath);
        }
    };
    try {
        LaunchStore(core::database())
            .forEachEntry(currentUser(), selectedGroupKey(),
                          [&entries](const LaunchEntry& entry) { entries.push_back(entry); });
        fill();
    } catch (const db::DbError& e) {
        fill();
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading favorite file list!"));
    }
    const bool any = !entries.empty();
    if (any) {
        m_fileListLoading = false;
        core::SubSelectGridRow(*grid, 0, 0, 2, 2, false, false);
    }
    m_fileListLoading = false;
    Grid_SelChange(1);
}

void Launch::placeMarker(int index, int leftPx, int widthPx, int topTwips)
{
    QFrame* marker = m_rowMarker[index];
    marker->setGeometry(leftPx, px(topTwips), std::max(0, widthPx), marker->height());
    marker->raise();
}

void Launch::Grid_SelChange(int index)
{
    FlexGrid* grid = m_grid[index];
    const int row = grid->row();
    if (!m_fileListLoading && row >= 0 && row < grid->rows()) {
        const int rowHeight = tw(grid->rowHeight(0));
        const int cellTop = tw(grid->rowViewportPosition(row));
        placeMarker(index, grid->x(), grid->width() - pxX(240),
                    tw(grid->y()) + cellTop + rowHeight - 30);
        m_rowMarker[index]->show();
    }
    if (row < 0 || row >= grid->rows())
        return;
    if (index == 0) {
        core::app().gLaunchGroupRow = grid->textMatrix(row, 0).toLongLong();
        core::app().gLaunchGroupName = grid->textMatrix(row, 1);
    } else {
        m_pressedEntryRow = row;
        // The name column is wider than the list: selecting it must not
        // scroll the icons out of view.
        grid->horizontalScrollBar()->setValue(0);
    }
    if (grid->rowSel() != row)
        grid->setRowSel(row);
}

void Launch::Grid_Scroll(int index)
{
    FlexGrid* grid = m_grid[index];
    if (grid->rows() < 1 || grid->row() < 0)
        return;
    const int y = grid->rowViewportPosition(grid->row());
    const bool visible = y >= 0 && y + grid->rowHeight(grid->row()) <= grid->viewport()->height();
    m_rowMarker[index]->setVisible(visible);
    const int rowHeight = tw(grid->rowHeight(0));
    placeMarker(index, m_rowMarker[index]->x(), m_rowMarker[index]->width(),
                tw(grid->y()) + (grid->row() - grid->topRow() + 1) * rowHeight - 30);
}

void Launch::Grid_Click(int index)
{
    if (index == 1) {
        m_pressedEntryRow = m_grid[1]->row();
        return;
    }
    if (dragging() || m_groupListLoading || m_fileListLoading)
        return;
    FlexGrid* grid = m_grid[0];
    if (grid->rows() >= 1 && grid->row() >= 0) {
        core::app().gLaunchGroupRow = grid->textMatrix(grid->row(), 0).toLongLong();
        core::app().gLaunchGroupName = grid->textMatrix(grid->row(), 1);
    }
    SubLoadFileList();
}

void Launch::Grid_KeyPress(int index, int key)
{
    if (key != 13)
        return;
    if (index == 0)
        Grid_Click(0);
    else
        Grid_DblClick(1);
}

// Events of the grids and the text boxes

bool Launch::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched == m_groupText[i]) {
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                GroupText_KeyDown(i, key);
                // Esc closes the panel, not the window.
                return key == Qt::Key_Escape;
            }
            if (event->type() == QEvent::FocusOut) {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    GroupText_LostFocus(i);
            }
            return false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == m_grid[i] && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                Form_KeyDown(key);
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Grid_KeyPress(i, 13);
                return true;
            }
            return false;
        }
        if (watched == m_grid[i]->viewport())
            return filterGridEvent(i, event);
    }
    return ChildWindow::eventFilter(watched, event);
}

bool Launch::filterGridEvent(int index, QEvent* event)
{
    FlexGrid* grid = m_grid[index];
    const QString regroup = QString::fromLatin1(kRegroupFormat);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        Grid_MouseDown(index, mouse->button(), mouse->buttons(),
                       grid->rowAt(mouse->position().toPoint().y()));
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        Grid_MouseMove(index, mouse->buttons(), grid->rowAt(mouse->position().toPoint().y()));
        return false;
    }
    case QEvent::MouseButtonRelease:
        Grid_MouseUp(index);
        Grid_Click(index);
        return false;
    case QEvent::MouseButtonDblClick:
        Grid_DblClick(index);
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QMimeData* data = drag->mimeData();
        bool accept = false;
        if (data && data->hasFormat(regroup)) {
            accept = dragging();
            if (accept && index == 0)
                Grid_DragOver(0, grid->rowAt(drag->position().toPoint().y()));
        } else if (index == 1) {
            accept = classifyDrop(data).kind != DropContent::Kind::Nothing;
        }
        if (accept)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        bool taken = false;
        if (data && data->hasFormat(regroup)) {
            if (index == 0)
                Grid_DragOver(0, grid->rowAt(drop->position().toPoint().y()));
            taken = Grid_DragDrop(index, data);
        } else {
            taken = Grid_OLEDragDrop(index, data);
        }
        if (taken)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

} // namespace zarno::launcher
