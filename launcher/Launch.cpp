#include "launcher/Launch.h"

#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "launcher/LaunchGeometry.h"
#include "launcher/LaunchNames.h"
#include "launcher/LaunchStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace zarno::launcher {

namespace {

const QString kAllLaunchNames = QStringLiteral("All launch names");
const QString kGroupHint = QStringLiteral("Drag & drop from list to re-group");
const QString kEntryHint = QStringLiteral("Drag & drop file icons here");
const QString kEditGroup = QStringLiteral("Edit group");
const QString kEditLaunch = QStringLiteral("Edit launch");
const QString kDeleteGroup = QStringLiteral("Delete group");
const QString kDeleteLaunch = QStringLiteral("Delete Launch");

constexpr int kWindowWidth = 4900;
constexpr int kGroupLeft = 30;
constexpr int kGroupWidth = 1875;
constexpr int kEntryLeft = 1950;
constexpr int kEntryWidth = 2895;

Launch::DragExec& dragExec()
{
    static Launch::DragExec exec;
    return exec;
}

int px(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelY());
}

int tw(int pixels)
{
    return twips::fromPixels(pixels, twips::perPixelY());
}

int pxX(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelX());
}

QPixmap themePixmap(const QString& name, const QString& fallback,
                    QStyle::StandardPixmap standard = QStyle::SP_FileIcon)
{
    QIcon icon = QIcon::fromTheme(name, QIcon::fromTheme(fallback));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(standard);
    return icon.pixmap(16, 16);
}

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

void runDrag(QWidget* source, QMimeData* data, const QPixmap& picture)
{
    if (dragExec()) {
        dragExec()(data);
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

qint64 currentUser()
{
    return core::app().gCurrentUserID;
}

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

void Launch::buildToolbar()
{
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->setIconSize(QSize(16, 16));
    QToolButton* add =
        m_toolbar->addButton(QStringLiteral("New"), QStringLiteral("&New group"), 1, false);
    QToolButton* edit = m_toolbar->addButton(
        QStringLiteral("Edit"), QStringLiteral("&Edit") + QString(11, QLatin1Char(' ')), 2);
    QToolButton* remove = m_toolbar->addButton(
        QStringLiteral("Delete"), QStringLiteral("&Delete") + QString(7, QLatin1Char(' ')), 3);
    // Captions only: with pictures the three buttons no longer fit the
    // window's width.
    for (QToolButton* b : {add, edit, remove})
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addMenuEntry(2, QStringLiteral("&Group name"), kEditGroup);
    m_toolbar->addMenuEntry(2, QStringLiteral("&Launch name"), kEditLaunch);
    m_toolbar->addMenuEntry(3, QStringLiteral("&Group name"), kDeleteGroup);
    m_toolbar->addMenuEntry(3, QStringLiteral("&Launch name"), kDeleteLaunch);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int index) { Toolbar_ButtonClick(m_toolbar->buttonKey(index)); });
    connect(m_toolbar, &Toolbar::buttonDropDown, this, [this](int) { Toolbar_ButtonDropDown(); });
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });
}

void Launch::buildPanels()
{
    m_frame[2] = new QFrame(this);
    m_frame[2]->setObjectName(QStringLiteral("Frame2"));
    const QSize sizes[2] = {QSize(2775, 345), QSize(3225, 345)};
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QFrame(m_frame[2]);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i));
        frame->setGeometry(QRect(QPoint(0, 0), twips::toPixels(sizes[i])));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(3);
        auto* icon = new QLabel(frame);
        icon->setPixmap(
            themePixmap(i == 0 ? QStringLiteral("folder-new") : QStringLiteral("document-edit"),
                        QStringLiteral("document-properties")));
        row->addWidget(icon);
        if (i == 1) {
            m_lblEdit = new QLabel(frame);
            m_lblEdit->setObjectName(QStringLiteral("LblEdit"));
            row->addWidget(m_lblEdit);
        }
        auto* text = new QLineEdit(frame);
        text->setObjectName(QStringLiteral("GroupText%1").arg(i));
        text->setMaxLength(20);
        text->installEventFilter(this);
        row->addWidget(text, 1);
        m_groupText[i] = text;
        connect(text, &QLineEdit::textChanged, this, [this, i] { GroupText_Change(i); });
        m_frame[i] = frame;
        frame->hide();
    }
    const int buttonFrame[3] = {0, 1, 1};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(m_frame[buttonFrame[i]]);
        button->setObjectName(QStringLiteral("CButton%1").arg(i));
        button->setIcon(
            QIcon(themePixmap(QStringLiteral("document-save"), QStringLiteral("media-floppy"),
                              QStyle::SP_DialogSaveButton)));
        button->setToolTip(QStringLiteral("Save"));
        button->setFixedSize(twips::toPixels(QSize(315, 285)));
        // A click takes the focus, so that leaving the text box for the
        // save button keeps the panel open until the save has run.
        button->setFocusPolicy(Qt::StrongFocus);
        m_frame[buttonFrame[i]]->layout()->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] { CButton_Click(i); });
        m_cButton[i] = button;
    }
    m_cButton[1]->hide();
    m_cButton[2]->hide();
}

void Launch::setDragExec(DragExec exec)
{
    dragExec() = std::move(exec);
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
        core::SubShowChildWindow(this, false, false);
        setFocus();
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

    try {
        LaunchStore(core::database()).forEachGroup(currentUser(), [grid](const LaunchGroup& group) {
            const int r = grid->rows();
            grid->setRows(r + 1);
            grid->setTextMatrix(r, 0, QString::number(group.FilegroupID));
            grid->setTextMatrix(r, 1, group.GroupName);
            if (QTableWidgetItem* name = grid->item(r, 1))
                name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        });
    } catch (const db::DbError& e) {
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

    bool any = false;
    try {
        LaunchStore(core::database())
            .forEachEntry(currentUser(), selectedGroupKey(), [&](const LaunchEntry& entry) {
                const int r = grid->rows();
                grid->setRows(r + 1);
                if (!entry.FilePath.trimmed().isEmpty()) {
                    core::SubGetFileIcon(this, entry.FilePath);
                    grid->setCellPicture(r, 1, m_iconBuffer->pixmap());
                }
                grid->setTextMatrix(r, 0, QString::number(entry.LaunchID));
                grid->setTextMatrix(r, 2, entry.FileName);
                grid->setTextMatrix(r, 3, entry.FilePath);
                any = true;
            });
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading favorite file list!"));
    }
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

// Launching and adding

void Launch::Grid_DblClick(int index)
{
    if (index != 1)
        return;
    FlexGrid* grid = m_grid[1];
    const int row = grid->row();
    if (row < 0 || row >= grid->rows())
        return;
    m_pressedEntryRow = row;
    core::SubSelectGridRow(*grid, 0, grid->textMatrix(row, 0).toLongLong(), 2, 2, false, false);
    const QString path = grid->textMatrix(row, 3);
    if (path.trimmed().isEmpty())
        return;
    launch::start(launch::plan(path, core::browserPanelShown()), core::browserPanelNavigate);
}

void Launch::selectEntry(qint64 launchID)
{
    SubLoadFileList();
    core::SubSelectGridRow(*m_grid[1], 0, launchID, 2, 2, true, false);
}

bool Launch::Grid_OLEDragDrop(int index, const QMimeData* data)
{
    if (index != 1)
        return false;
    const DropContent content = classifyDrop(data);
    switch (content.kind) {
    case DropContent::Kind::Files:
        addDroppedFiles(content.files);
        return true;
    case DropContent::Kind::Text:
        SubAddNewURL(selectedGroupKey(), content.text);
        return true;
    case DropContent::Kind::Nothing:
        break;
    }
    return false;
}

void Launch::addDroppedFiles(const QStringList& files)
{
    const qint64 group = selectedGroupKey();
    for (const QString& path : files) {
        if (!core::hasDatabase()) {
            core::SubShowError(kErrNoCurrentRecord, QStringLiteral("No database."),
                               QStringLiteral("Error adding new launch name!"));
            return;
        }
        try {
            selectEntry(LaunchStore(core::database())
                            .addEntry(currentUser(), group, path, AppNameFromPath(path)));
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error saving favorite file!"));
        }
    }
}

void Launch::SubAddNewURL(qint64 group, const QString& address)
{
    if (!core::hasDatabase()) {
        core::SubShowError(kErrNoCurrentRecord, QStringLiteral("No database."),
                           QStringLiteral("Error adding new launch name!"));
        return;
    }
    try {
        selectEntry(LaunchStore(core::database())
                        .addEntry(currentUser(), group, address, siteNameFromAddress(address)));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving favorite file!"));
    }
}

// Dragging an entry to another group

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
    runDrag(grid, data, m_dragIcon);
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

// Toolbar and edit panels

void Launch::hidePanels()
{
    m_frame[0]->hide();
    m_frame[1]->hide();
}

void Launch::Toolbar_ButtonClick(const QString& key)
{
    if (key != QLatin1String("New")) {
        hidePanels();
        return;
    }
    m_frame[1]->hide();
    m_frame[0]->show();
    m_groupText[0]->clear();
    GroupText_Change(0);
    m_groupText[0]->setFocus();
    // The group is written on its save; the panel stays open either way.
    try {
        LaunchStore(core::database()).reachGroups();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error adding new group!"));
    }
}

void Launch::Toolbar_ButtonDropDown()
{
    hidePanels();
    const int editButton = m_toolbar->buttonIndex(QStringLiteral("Edit"));
    const int deleteButton = m_toolbar->buttonIndex(QStringLiteral("Delete"));
    const bool group = m_grid[0]->row() > 0 && m_grid[0]->rows() >= 1;
    const bool entry = m_grid[1]->row() >= 0 && m_grid[1]->rows() >= 1;
    m_toolbar->menuEntry(editButton, kEditGroup)->setEnabled(group);
    m_toolbar->menuEntry(deleteButton, kDeleteGroup)->setEnabled(group);
    m_toolbar->menuEntry(editButton, kEditLaunch)->setEnabled(entry);
    m_toolbar->menuEntry(deleteButton, kDeleteLaunch)->setEnabled(entry);
}

void Launch::Toolbar_ButtonMenuClick(const QString& key)
{
    if (key == kEditGroup)
        openRename(true);
    else if (key == kEditLaunch)
        openRename(false);
    else if (key == kDeleteGroup)
        deleteGroup();
    else if (key == kDeleteLaunch)
        deleteEntry();
}

void Launch::openRename(bool group)
{
    FlexGrid* grid = m_grid[group ? 0 : 1];
    if (grid->row() < 0 || grid->row() >= grid->rows())
        return;
    const qint64 key = grid->textMatrix(grid->row(), 0).toLongLong();
    std::optional<QString> name;
    try {
        LaunchStore store(core::database());
        if (group) {
            if (auto found = store.findGroup(currentUser(), key))
                name = found->GroupName;
        } else if (auto found = store.findEntry(currentUser(), key)) {
            name = found->FileName;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading group launch record!"));
        return;
    }
    if (!name) {
        dialogs::msgBox(QStringLiteral("Error binding launch group record!"),
                        dialogs::vbExclamation, QStringLiteral("Data read error"));
        return;
    }
    m_renameKey = key;
    m_frame[0]->hide();
    m_groupText[1]->setText(*name);
    m_lblEdit->setText(group ? QStringLiteral("Group") : QStringLiteral("Launch"));
    m_cButton[group ? 2 : 1]->hide();
    m_cButton[group ? 1 : 2]->show();
    m_frame[1]->show();
    GroupText_Change(1);
    m_groupText[1]->setSelection(0, int(m_groupText[1]->text().size()));
    m_groupText[1]->setFocus();
}

void Launch::GroupText_Change(int index)
{
    m_cButton[index]->setEnabled(!m_groupText[index]->text().trimmed().isEmpty());
}

void Launch::GroupText_KeyDown(int index, int key)
{
    if (key == Qt::Key_Escape)
        m_frame[index]->hide();
}

void Launch::GroupText_LostFocus(int index)
{
    QWidget* now = QApplication::focusWidget();
    for (QToolButton* button : m_cButton) {
        if (now == button)
            return;
    }
    m_frame[index]->hide();
}

void Launch::CButton_Click(int index)
{
    switch (index) {
    case 0:
        saveNewGroup();
        break;
    case 1:
        saveName(true);
        break;
    case 2:
        saveName(false);
        break;
    default:
        break;
    }
}

void Launch::saveNewGroup()
{
    try {
        const qint64 id =
            LaunchStore(core::database()).addGroup(currentUser(), m_groupText[0]->text());
        SubLoadGroupList();
        core::SubSelectGridRow(*m_grid[0], 0, id, 1, 1, true, false);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error saving new group!"));
    }
    m_frame[0]->hide();
}

void Launch::saveName(bool group)
{
    const qint64 key = m_renameKey;
    const qint64 user = currentUser();
    LaunchStore store(core::database());
    // The row is looked up, then written: each step names its own failure.
    bool found = false;
    try {
        found =
            group ? store.findGroup(user, key).has_value() : store.findEntry(user, key).has_value();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           group ? QStringLiteral("Error accessing group record!")
                                 : QStringLiteral("Error accessing launch record!"));
        m_frame[1]->hide();
        return;
    }
    try {
        const QString name = m_groupText[1]->text();
        if (found && group && store.renameGroup(user, key, name)) {
            SubLoadGroupList();
            core::SubSelectGridRow(*m_grid[0], 0, key, 1, 1, true, false);
        } else if (found && !group && store.renameEntry(user, key, name)) {
            SubLoadFileList();
            core::SubSelectGridRow(*m_grid[1], 0, key, 2, 2, true, false);
        } else {
            dialogs::msgBox(group ? QStringLiteral("Error binding group record!")
                                  : QStringLiteral("Error binding launch record!"),
                            dialogs::vbInformation, QStringLiteral("Data read error"));
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           group ? QStringLiteral("Error saving group name!")
                                 : QStringLiteral("Error saving launch name!"));
    }
    m_frame[1]->hide();
}

// Deleting

void Launch::deleteGroup()
{
    FlexGrid* grid = m_grid[0];
    const int row = grid->row();
    if (row <= 0 || row >= grid->rows())
        return;
    const QString question = QStringLiteral("Delete ") + grid->textMatrix(row, 1) +
                             QStringLiteral(" from list?") + QLatin1Char('\r') +
                             QStringLiteral("All launch names for the deleted group ") +
                             QStringLiteral("will be available under << All launch names >>!");
    if (dialogs::msgBox(question,
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete group")) != dialogs::vbYes)
        return;
    const qint64 key = grid->textMatrix(row, 0).toLongLong();
    const qint64 user = currentUser();
    LaunchStore store(core::database());
    bool found = false;
    try {
        found = store.findGroup(user, key).has_value();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating group record!"));
        return;
    }
    try {
        found = found && store.removeGroup(user, key);
    } catch (const GroupDeleteError& e) {
        if (e.step() == GroupDeleteError::Step::Reassign)
            dialogs::msgBox(
                QStringLiteral("An error was encountered during launch name re-assignment!"),
                dialogs::vbInformation, QStringLiteral("Data write error"));
        else
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error deleting group!"));
        return;
    }
    if (!found) {
        dialogs::msgBox(QStringLiteral("Error binding group record!"), dialogs::vbExclamation,
                        QStringLiteral("Data access error"));
        return;
    }
    SubLoadGroupList();
    core::SubSelectGridRow(*grid, 0, 0, 1, 1, false, false);
    SubLoadFileList();
}

void Launch::deleteEntry()
{
    FlexGrid* grid = m_grid[1];
    const int row = grid->row();
    if (row < 0 || row >= grid->rows())
        return;
    if (dialogs::msgBox(QStringLiteral("Delete ") + grid->textMatrix(row, 2) +
                            QStringLiteral(" from list?"),
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete launch record")) != dialogs::vbYes)
        return;
    const qint64 key = grid->textMatrix(row, 0).toLongLong();
    LaunchStore store(core::database());
    bool found = false;
    try {
        found = store.findEntry(currentUser(), key).has_value();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating launch name record!"));
        return;
    }
    try {
        found = found && store.removeEntry(currentUser(), key);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting launch name!"));
        return;
    }
    if (!found) {
        dialogs::msgBox(QStringLiteral("Error binding launch name record!"), dialogs::vbExclamation,
                        QStringLiteral("Data access error"));
        return;
    }
    SubLoadFileList();
    core::SubSelectGridRow(*grid, 0, 0, 2, 2, false, false);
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
