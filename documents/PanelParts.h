#pragma once

// Pieces both panels of the main window are built from.

#include "documents/GroupedList.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QList>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QFrame;
class QLineEdit;
class QToolButton;

namespace zarno {
class HoldToDrag;
class Toolbar;
} // namespace zarno

namespace zarno::documents {

// Twips of the panels' layouts on the screen's pixels.
inline int px(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelX());
}
inline int py(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelY());
}
inline int ty(int pixels)
{
    return twips::fromPixels(pixels, twips::perPixelY());
}

// A combo box that reports when its list is about to open, so that the list
// can be filled first.
class DropDownBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> aboutToDropDown;
    void showPopup() override;
};

// One button of a panel's toolbar: its key (also its caption), its tip (none
// when null), its image from the desktop's theme with the style's own where
// the theme has none, and whether it drops a menu.
struct ToolButtonSpec {
    const char* key;
    const char* tip;
    const char* icon;
    QStyle::StandardPixmap fallback;
    bool menu;
};
// Adds the buttons in order, image-only, numbered from 1; returns them.
QList<QToolButton*> addToolButtons(Toolbar& toolbar, const QStyle* style,
                                   std::initializer_list<ToolButtonSpec> buttons);

// Puts a panel into its area of the main window, filling it.
void fillArea(QWidget* panel, QWidget* area);

// The object names of a panel's list pieces.
struct PanelListNames {
    QString grid;
    QString nameBox;
    QString marker;
};

// The list a panel shows beside its view: the grid of groups and entries,
// the box that renames a row in place, the marker under the current row,
// the list that runs them, and the hold that drags an entry onto a group.
struct PanelList {
    ListGrid* grid = nullptr;
    QLineEdit* nameBox = nullptr;
    QFrame* marker = nullptr;
    GroupedList* list = nullptr;
    int dragList = 0; // the list's number with the hold
};

// Builds the list into the panel. Once an entry has been held long enough,
// startDrag runs; it starts the grid's drag until something else is put in
// its place.
PanelList buildPanelList(QWidget* panel, const PanelListNames& names, const ListTables& tables,
                         const GroupedListMessages& messages, HoldToDrag& drag,
                         std::function<void()>& startDrag);

// The height of a panel's area, in twips: what the main window leaves
// below the day planner, and no less than the least.
int panelAreaHeightTwips(int leastTwips);

} // namespace zarno::documents
