#include "platform/FlexGrid.h"

#include "platform/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace zarno {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Narrow columns show what fits of their text rather than an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setMouseTracking(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { takeSelectionFromView(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT scrolled(); });
}

void FlexGrid::setRows(int rows)
{
    const int before = rowCount();
    setRowCount(std::max(0, rows));
    styleFixedCells(before, columnCount());
    if (m_row >= rowCount() || (m_row < 0 && rowCount() > 0)) {
        m_row = rowCount() > 0 ? std::min(m_fixedRows, rowCount() - 1) : -1;
        m_rowSel = m_row;
        applySelection();
    }
}

void FlexGrid::setCols(int cols)
{
    const int before = columnCount();
    setColumnCount(std::max(0, cols));
    styleFixedCells(rowCount(), before);
    if (m_col >= columnCount() || (m_col < 0 && columnCount() > 0)) {
        m_col = columnCount() > 0 ? std::min(m_fixedCols, columnCount() - 1) : -1;
        m_colSel = m_col;
        applySelection();
    }
}

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = std::max(0, rows);
    styleFixedCells();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = std::max(0, cols);
    styleFixedCells();
}

QTableWidgetItem* FlexGrid::cell(int row, int col)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        if (row < m_fixedRows || col < m_fixedCols) {
            it->setBackground(palette().button());
            it->setFlags(Qt::ItemIsEnabled);
        }
        setItem(row, col, it);
    }
    return it;
}

QString FlexGrid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setText(text);
}

void FlexGrid::addItem(const QString& tabbedCells)
{
    const int r = rowCount();
    setRowCount(r + 1);
    const QStringList cells = tabbedCells.split(QLatin1Char('\t'));
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setTextMatrix(r, c, cells[c]);
    styleFixedCells(r, columnCount());
}

void FlexGrid::clearRows()
{
    setRowCount(m_fixedRows);
    m_row = m_rowSel = rowCount() > 0 ? 0 : -1;
    applySelection();
}

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_row = m_rowSel = row;
    if (m_col < 0 && columnCount() > 0)
        m_col = m_colSel = 0;
    m_colSel = m_col;
    applySelection();
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= columnCount())
        return;
    m_col = m_colSel = col;
    m_rowSel = m_row;
    applySelection();
}

void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rowSel = row;
    applySelection();
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= columnCount())
        return;
    m_colSel = col;
    applySelection();
}

void FlexGrid::applySelection()
{
    m_applying = true;
    clearSelection();
    if (m_row >= 0 && m_col >= 0) {
        const QModelIndex current = model()->index(m_row, m_col);
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        const QItemSelection range(
            model()->index(std::min(m_row, m_rowSel), std::min(m_col, m_colSel)),
            model()->index(std::max(m_row, m_rowSel), std::max(m_col, m_colSel)));
        selectionModel()->select(range, QItemSelectionModel::Select);
    }
    m_applying = false;
    Q_EMIT selChange();
}

void FlexGrid::takeSelectionFromView()
{
    if (m_applying)
        return;
    const QModelIndex current = currentIndex();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (!current.isValid())
        return;
    m_row = current.row();
    m_col = current.column();
    m_rowSel = m_row;
    m_colSel = m_col;
    // The far corner is the selected cell farthest from the current one.
    for (const QModelIndex& index : selected) {
        if (std::abs(index.row() - m_row) >= std::abs(m_rowSel - m_row))
            m_rowSel = index.row();
        if (std::abs(index.column() - m_col) >= std::abs(m_colSel - m_col))
            m_colSel = index.column();
    }
    Q_EMIT selChange();
}

int FlexGrid::topRow() const
{
    const int r = rowAt(0);
    return r < 0 ? 0 : r;
}

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    verticalScrollBar()->setValue(row);
}

int FlexGrid::colWidthTwips(int col) const
{
    return twips::fromPixels(columnWidth(col), twips::perPixelX());
}

void FlexGrid::setColWidthTwips(int col, int twipsWidth)
{
    setColumnWidth(col, twips::toPixels(twipsWidth, twips::perPixelX()));
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setBackground(color);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setForeground(color);
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (QTableWidgetItem* it = cell(row, col)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void FlexGrid::setCellFontItalic(int row, int col, bool italic)
{
    if (QTableWidgetItem* it = cell(row, col)) {
        QFont f = it->font();
        f.setItalic(italic);
        it->setFont(f);
    }
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setData(Qt::DecorationRole, picture);
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->background().color() : QColor();
}

bool FlexGrid::cellFontBold(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->font().bold();
}

bool FlexGrid::cellFontItalic(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->font().italic();
}

void FlexGrid::styleFixedCells(int fromRow, int fromCol)
{
    // Only the fixed rows and columns, and of those only the cells that are
    // new since rows or columns were last added: filling a list a row at a
    // time stays linear in its length.
    const int rows = rowCount();
    const int cols = columnCount();
    for (int r = 0; r < std::min(m_fixedRows, rows); ++r) {
        for (int c = r >= fromRow ? 0 : fromCol; c < cols; ++c)
            cell(r, c);
    }
    const int fixedCols = std::min(m_fixedCols, cols);
    // Old rows have new fixed cells only when fixed columns were added.
    const int firstRow = fromCol < fixedCols ? m_fixedRows : std::max(m_fixedRows, fromRow);
    for (int r = firstRow; r < rows; ++r) {
        for (int c = r >= fromRow ? 0 : fromCol; c < fixedCols; ++c)
            cell(r, c);
    }
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (m_keyMovesColumn) {
        QTableWidget::scrollTo(index, hint);
        return;
    }
    QScrollBar* sideways = horizontalScrollBar();
    const int left = sideways->value();
    QTableWidget::scrollTo(index, hint);
    sideways->setValue(left);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_keyMovesColumn = true;
        break;
    default:
        break;
    }
    QTableWidget::keyPressEvent(event);
    m_keyMovesColumn = false;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_mouseRow = rowAt(p.y());
    m_mouseCol = columnAt(p.x());
    QTableWidget::mouseMoveEvent(event);
    // A drag moves the view's current cell after its selection: the grid's
    // own cell and far corner follow it before anyone reads them.
    const QModelIndex current = currentIndex();
    if (current.isValid() && (current.row() != m_row || current.column() != m_col))
        takeSelectionFromView();
    Q_EMIT mouseMoved();
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_mouseRow = rowAt(p.y());
    m_mouseCol = columnAt(p.x());
    QTableWidget::mousePressEvent(event);
    const bool plainLeft =
        event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    m_dragFromRow = plainLeft ? m_mouseRow : -1;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    if (!m_releaseEndsSelection || event->button() != Qt::LeftButton || m_dragFromRow < 0)
        return;
    const int from = m_dragFromRow;
    m_dragFromRow = -1;
    // The view follows the pointer only as far as its moves were seen; a
    // quick drag ends at the row under the pointer all the same.
    const int y = event->position().toPoint().y();
    int to = rowAt(y);
    if (to < 0)
        to = y < 0 ? topRow() : rowAt(viewport()->height() - 1);
    if (to < 0)
        to = rowCount() - 1;
    if (to < 0 || (from == m_row && to == m_rowSel) || (from == m_rowSel && to == m_row))
        return;
    m_row = from;
    m_rowSel = to;
    applySelection();
}

} // namespace zarno
