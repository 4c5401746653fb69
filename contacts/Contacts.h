#pragma once

#include "core/ChildWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zarno {
class FlexGrid;
class Toolbar;
} // namespace zarno

namespace zarno::contacts {

// The address book's list window: the user's contacts with the age of their
// last contact, searched on one field, sorted and grouped by company.
class Contacts : public core::ChildWindow {
    Q_OBJECT
public:
    explicit Contacts(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadList();

    void DropList_Click();
    void Button_Click();
    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonMenuClick(const QString& key);
    void Form_KeyDown(int key);
    void Grid_DblClick();
    void Grid_MouseDown(Qt::MouseButton button);
    void Grid_MouseMove(Qt::MouseButtons buttons, int rowUnderMouse);
    void Grid_SelChange();
    void Grid_Scroll();

    FlexGrid* grid() const { return m_grid; }
    QComboBox* dropList() const { return m_dropList; }
    QLineEdit* searchText() const { return m_searchText; }
    Toolbar* toolbar() const { return m_toolbar; }
    QLabel* rowMarker() const { return m_rowMarker; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillGrid();
    void placeMarker(bool followVisibility);

    QComboBox* m_dropList = nullptr;
    QLineEdit* m_searchText = nullptr;
    QToolButton* m_button = nullptr;
    Toolbar* m_toolbar = nullptr;
    FlexGrid* m_grid = nullptr;
    QLabel* m_rowMarker = nullptr;
};

} // namespace zarno::contacts
