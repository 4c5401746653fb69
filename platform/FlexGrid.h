#pragma once

#include <QColor>
#include <QTableWidget>

namespace zarno {

// A grid with the programs' model of one: a block of rows and columns of
// text, the first FixedRows and FixedCols of them fixed, a current cell
// (Row, Col) and the far corner of the selection (RowSel, ColSel), a top row,
// column widths in twips and per-cell colours, boldness and pictures.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Appends a row from tab-separated cells, as the grid's AddItem does.
    void addItem(const QString& tabbedCells);
    void clearRows(); // keeps the fixed rows

    // Setting the current row or column collapses the selection onto it.
    int row() const { return m_row; }
    int col() const { return m_col; }
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    void setRow(int row);
    void setCol(int col);
    void setRowSel(int row);
    void setColSel(int col);

    int topRow() const;
    void setTopRow(int row);

    int colWidthTwips(int col) const;
    void setColWidthTwips(int col, int twips);

    void setCellBackColor(int row, int col, const QColor& color);
    void setCellForeColor(int row, int col, const QColor& color);
    void setCellFontBold(int row, int col, bool bold);
    void setCellFontItalic(int row, int col, bool italic);
    void setCellPicture(int row, int col, const QPixmap& picture);
    QColor cellBackColor(int row, int col) const;
    bool cellFontBold(int row, int col) const;
    bool cellFontItalic(int row, int col) const;

    // The cell under the mouse at its last move or press; -1 outside.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // A drag with the left button selects from the pressed row to the row
    // under the pointer at the release, however quickly the pointer moved.
    // Off by default: grids whose windows move the current row themselves
    // while the button is held keep what they set.
    void setReleaseEndsSelection(bool on) { m_releaseEndsSelection = on; }

    // The view scrolls to a cell up and down only: a selection, from code or
    // from a click, never scrolls the grid sideways. Only the arrow keys and
    // the like that move to another column do.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void selChange();
    void scrolled();
    // A mouse move over the cells, once the grid has followed it (a drag
    // has moved the selection).
    void mouseMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col);
    void applySelection();
    void styleFixedCells(int fromRow = 0, int fromCol = 0);
    void takeSelectionFromView();

    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = -1;
    int m_col = -1;
    int m_rowSel = -1;
    int m_colSel = -1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_applying = false;
    int m_dragFromRow = -1; // the row a plain left press went down on
    bool m_releaseEndsSelection = false;
    bool m_keyMovesColumn = false; // while a key that changes the column is handled
};

} // namespace zarno
