#pragma once

#include "core/ChildWindow.h"

#include <QPixmap>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;

namespace zarno {
class FlexGrid;
}

namespace zarno::planner {

// The anniversary list: the user's occurrences of one day, month, year or
// of all dates, with every coming occurrence whose notice runs on the day,
// filtered by a search text.
class Anniversary : public core::ChildWindow {
    Q_OBJECT
public:
    explicit Anniversary(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadAnniversaries();
    void SubClearGrid();
    // The window's own layout for the user's settings; the window manager
    // places the list, so nothing calls it yet.
    void SubFormatSize(bool& compact) override;

    void DatePick_Change();
    void DatePick_Click();
    void CButton_Click();
    void Listing_Click();
    void SearchText_Change();
    void Form_KeyDown(int keyCode);
    void Grid_DblClick();
    void Grid_MouseDown(Qt::MouseButton button);
    void Grid_MouseMove(Qt::MouseButtons buttons);
    void Grid_SelChange();
    void Grid_Scroll();

    // Controls by their names.
    QDateEdit* DatePick() const { return m_datePick; }
    QComboBox* Listing() const { return m_listing; }
    QLineEdit* SearchText() const { return m_searchText; }
    QPushButton* CButton() const { return m_cButton; }
    FlexGrid* Grid() const { return m_grid; }
    QFrame* RowMarker() const { return m_rowMarker; }
    const QPixmap& Pic() const { return m_pic; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPeriods(const QDate& date);
    void placeMarker();

    QDateEdit* m_datePick = nullptr;
    QComboBox* m_listing = nullptr;
    QLineEdit* m_searchText = nullptr;
    QPushButton* m_cButton = nullptr;
    FlexGrid* m_grid = nullptr;
    QFrame* m_rowMarker = nullptr;
    QPixmap m_pic;
    bool m_loading = false;
};

// The alarm picture of the lists: a small bell.
QPixmap alarmPicture();

} // namespace zarno::planner
