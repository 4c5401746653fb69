#include "vault/Passwords.h"

#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"
#include "platform/SecretData.h"
#include "platform/Twips.h"
#include "vault/VaultImages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

namespace zarno::vault {

namespace {

constexpr int kColumns = 8;
constexpr int kWindowWidth = 4860;
constexpr int kColumnWidths[kColumns] = {0, 3910, 240, 240, 240, 0, 0, 0};
const QColor kHoverColour(0xFF, 0xFF, 0x80); // &H0080FFFF
const QString kStretchHint = QStringLiteral("Right mouse click to close propery window");

Passwords::DragExec& dragExec()
{
    static Passwords::DragExec exec;
    return exec;
}

int twipsY(int pixels)
{
    return twips::fromPixels(pixels, twips::perPixelY());
}

int pixelsY(int value)
{
    return twips::toPixels(value, twips::perPixelY());
}

} // namespace

Passwords::Passwords(QWidget* parent) : ChildWindow(QStringLiteral("Passwords"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Passwords"));
    // Room for the description and the three icon columns.
    resize(twips::toPixels(QSize(kWindowWidth, 2750)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* labels = new QHBoxLayout;
    const QString captions[3] = {QStringLiteral("Launch"),
                                 QStringLiteral("Drag me to user name, PIN etc..."),
                                 QStringLiteral("Drag me to password...")};
    for (int i = 0; i < 3; ++i) {
        m_menuLabel[i] = new QLabel(captions[i], this);
        m_menuLabel[i]->setObjectName(QStringLiteral("MenuLabel%1").arg(i));
        m_menuLabel[i]->setAutoFillBackground(true);
        m_menuLabel[i]->setFrameShape(QFrame::Panel);
        labels->addWidget(m_menuLabel[i]);
    }
    labels->addStretch();
    layout->addLayout(labels);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setCols(kColumns);
    m_grid->setFixedRows(0);
    m_grid->setMouseTracking(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setDragEnabled(false);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &FlexGrid::selChange, this, &Passwords::Grid_SelChange);
    connect(m_grid, &FlexGrid::scrolled, this, &Passwords::Grid_Scroll);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &Passwords::Grid_Scroll);

    m_rowMarker = new QFrame(this);
    m_rowMarker->setObjectName(QStringLiteral("RowMarker"));
    m_rowMarker->setFrameShape(QFrame::HLine);
    m_rowMarker->setStyleSheet(QStringLiteral("background-color: #000080;"));
    m_rowMarker->setFixedHeight(2);
    m_rowMarker->hide();

    m_iconBuffer = new QLabel(this);
    m_iconBuffer->setObjectName(QStringLiteral("IconBuffer"));
    m_iconBuffer->hide();
    m_urlPicture = new QLabel(this);
    m_urlPicture->setObjectName(QStringLiteral("URLPicture"));
    m_urlPicture->setPixmap(vaultImage(VaultImage::WebAddress));
    m_urlPicture->hide();
    m_dragImage[0] = vaultImage(VaultImage::UserName);
    m_dragImage[1] = vaultImage(VaultImage::Password);
    m_dragImage[2] = vaultImage(VaultImage::Pointer);
}

void Passwords::setDragExec(DragExec exec)
{
    dragExec() = std::move(exec);
}

void Passwords::Form_Load()
{
    SubLoadList();
}

void Passwords::SubLoadList()
{
    m_listLoading = true;
    m_grid->clearRows();
    m_grid->setRows(0);
    m_rows.clear();
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColWidthTwips(c, kColumnWidths[c]);
    m_rowMarker->hide();

    // The rows are read first and the grid sized once for all of them.
    std::vector<PasswordRow> read;
    try {
        VaultStore(core::database())
            .forEach(core::app().gCurrentUserID,
                     [&read](const PasswordEntry& entry) { read.push_back(buildRow(entry)); });
        fillRows(std::move(read));
    } catch (const EntryReadError& e) {
        // Rows read before a failing one stay in the list.
        fillRows(std::move(read));
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading password data!"));
    } catch (const db::DbError& e) {
        fillRows(std::move(read));
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing password list!"));
    }
    if (!m_rows.empty()) {
        m_listLoading = false;
        core::SubSelectGridRow(*m_grid, 0, core::app().gCurrentPasswordID, 1, 1, false, false);
    }
    m_listLoading = false;
    Grid_SelChange();
}

void Passwords::fillRows(std::vector<PasswordRow> rows)
{
    const int first = m_grid->rows();
    m_grid->setRows(first + int(rows.size()));
    m_rows.reserve(m_rows.size() + rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        fillRow(first + int(i), std::move(rows[i]));
}

void Passwords::fillRow(int r, PasswordRow row)
{
    m_grid->setTextMatrix(r, 0, row.key);
    m_grid->setTextMatrix(r, 1, row.description);
    if (row.userNameIcon) {
        m_grid->setCellPicture(r, 3, m_dragImage[0]);
        m_grid->setTextMatrix(r, 5, row.userName);
    }
    if (row.passwordIcon)
        m_grid->setCellPicture(r, 4, m_dragImage[1]);
    if (!row.launchApp.isEmpty()) {
        m_grid->setTextMatrix(r, 7, row.launchApp);
        if (row.launchIcon) {
            core::SubGetFileIcon(this, row.launchApp);
            m_grid->setCellPicture(r, 2, m_iconBuffer->pixmap());
        }
    }
    m_rows.push_back(std::move(row));
}

void Passwords::SubFormatSize()
{
    const auto& g = core::app();
    core::MainFrame* frame = core::MainFrame::instance();
    const int mainHeight = frame ? frame->frameRectTwips().height() : 0;
    const ListGeometry geometry = listGeometry(g.gStretch, g.gWindow2, mainHeight);
    if (geometry.formatCalendar) {
        if (core::ChildWindow* calendar = core::findChildWindow(QStringLiteral("Calendar"))) {
            bool compact = false;
            calendar->SubFormatSize(compact);
        }
    }
    setLeftTwips(geometry.left);
    setTopTwips(geometry.top);
    // The grid follows the window's height, as its resize handler has it.
    setHeightTwips(geometry.height);
}

bool Passwords::hasPassword(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[row].passwordIcon;
}

void Passwords::Form_KeyDown(int key)
{
    if (key == Qt::Key_Up) {
        core::SubShowChildWindow(this, false, false);
    } else if (key == Qt::Key_Down) {
        core::SubShowChildWindow(this, false, false);
        m_grid->setFocus();
    }
}

void Passwords::Grid_DblClick()
{
    if (m_grid->rows() < 1 || m_grid->row() < 0)
        return;
    core::app().gCurrentPasswordID = m_grid->textMatrix(m_grid->row(), 0).toLongLong();
    core::SubShowChildWindow(core::loadChild(QStringLiteral("PasswordProps")), false, true);
}

bool Passwords::cellOffered(int row, int col) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    const PasswordRow& r = m_rows[row];
    switch (col) {
    case 2:
        return !r.launchApp.trimmed().isEmpty();
    case 3:
        return r.userNameIcon;
    case 4:
        return r.passwordIcon;
    default:
        return false;
    }
}

void Passwords::Grid_MouseDown(Qt::MouseButton button, int row, int col)
{
    // The press carries the row under the pointer, not the one selected
    // before.
    if (row >= 0 && row < m_grid->rows()) {
        m_grid->setRow(row);
        m_grid->setCol(1);
    }
    const int current = m_grid->row();
    if (col == 3 && cellOffered(current, 3)) {
        startDrag(1);
    } else if (col == 4 && cellOffered(current, 4)) {
        startDrag(2);
    } else if (col == 2) {
        if (cellOffered(current, 2))
            launchRow(current);
    } else {
        m_dragKind = 0;
    }
    if (core::app().gStretch && button == Qt::RightButton)
        core::SubShowChildWindow(this, false, false);
}

void Passwords::startDrag(int kind)
{
    m_dragKind = kind;
    const int row = m_grid->row();
    // The text is made only when the target asks for it, from the row the
    // drag began on.
    auto* data = new secret::SecretMimeData([this, kind, row] { return dragText(kind, row); });
    zarno::startDrag(dragExec(), m_grid, data, m_dragImage[kind - 1],
                     Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

QString Passwords::dragText(int kind, int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    if (kind == 1)
        return m_rows[row].userName;
    if (kind == 2)
        return plainPassword(m_rows[row].scrambled).value_or(QString());
    return {};
}

void Passwords::launchRow(int row)
{
    const QString text = m_rows[row].launchApp;
    launch::start(launch::plan(text, core::browserPanelShown()), core::browserPanelNavigate);
}

void Passwords::Grid_MouseMove(Qt::MouseButtons buttons, int row, int col)
{
    if (core::app().gStretch) {
        if (core::MainFrame* frame = core::MainFrame::instance())
            frame->setStatusMessage(kStretchHint);
    }
    for (QLabel* label : m_menuLabel)
        label->setPalette(palette());
    if (m_grid->rows() < 1)
        return;
    if ((buttons & Qt::LeftButton) && row >= 0 && row < m_grid->rows()) {
        m_grid->setRow(row);
        m_grid->setCol(1);
        m_grid->setRowSel(row);
        m_grid->setColSel(1);
    }
    if (col >= 2 && col <= 4 && cellOffered(m_grid->row(), col)) {
        QPalette hover = m_menuLabel[col - 2]->palette();
        hover.setColor(QPalette::Window, kHoverColour);
        m_menuLabel[col - 2]->setPalette(hover);
        m_grid->viewport()->setCursor(QCursor(m_dragImage[2]));
    } else {
        m_grid->viewport()->unsetCursor();
    }
}

void Passwords::placeMarker(int topTwips)
{
    const int top = pixelsY(topTwips);
    m_rowMarker->setGeometry(m_grid->x(), top, qMax(0, m_grid->width() - 64),
                             m_rowMarker->height());
    m_rowMarker->raise();
}

void Passwords::Grid_SelChange()
{
    if (m_listLoading || m_grid->row() < 0 || m_grid->rows() < 1)
        return;
    const int rowHeight = twipsY(m_grid->rowHeight(0));
    const int cellTop = twipsY(m_grid->rowViewportPosition(m_grid->row()));
    placeMarker(twipsY(m_grid->y()) + cellTop + rowHeight - 30);
    m_rowMarker->show();
}

void Passwords::Grid_Scroll()
{
    if (!m_grid->isVisible() || m_grid->rows() < 1 || m_grid->row() < 0)
        return;
    const int y = m_grid->rowViewportPosition(m_grid->row());
    const bool visible =
        y >= 0 && y + m_grid->rowHeight(m_grid->row()) <= m_grid->viewport()->height();
    m_rowMarker->setVisible(visible);
    const int rowHeight = twipsY(m_grid->rowHeight(0));
    placeMarker(twipsY(m_grid->y()) + (m_grid->row() - m_grid->topRow() + 1) * rowHeight - 30);
}

void Passwords::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    Grid_SelChange();
}

bool Passwords::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // The window sees the keys before the grid does.
        Form_KeyDown(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    if (watched != m_grid->viewport())
        return ChildWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        const int row = m_grid->rowAt(p.y());
        const int col = m_grid->columnAt(p.x());
        Grid_MouseDown(mouse->button(), row, col);
        // A drag or a launch owns the press; elsewhere the grid selects.
        return col >= 2 && col <= 4 && cellOffered(m_grid->row(), col);
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        Grid_MouseMove(mouse->buttons(), m_grid->rowAt(p.y()), m_grid->columnAt(p.x()));
        return false;
    }
    case QEvent::MouseButtonDblClick:
        Grid_DblClick();
        return true;
    default:
        return false;
    }
}

} // namespace zarno::vault
