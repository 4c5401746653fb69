#include "documents/PanelParts.h"

namespace zarno::documents {

void DropDownBox::showPopup()
{
    if (aboutToDropDown)
        aboutToDropDown();
    QComboBox::showPopup();
}

} // namespace zarno::documents
