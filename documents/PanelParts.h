#pragma once

// Pieces both panels of the main window are built from.

#include "platform/Twips.h"

#include <QComboBox>

#include <functional>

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

} // namespace zarno::documents
