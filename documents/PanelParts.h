#pragma once

// Pieces both panels of the main window are built from.

#include "platform/Twips.h"

#include <QComboBox>
#include <QList>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QToolButton;

namespace zarno {
class Toolbar;
}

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

} // namespace zarno::documents
