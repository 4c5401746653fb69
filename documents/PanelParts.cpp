#include "documents/PanelParts.h"

#include "platform/Toolbar.h"

#include <QIcon>
#include <QToolButton>

namespace zarno::documents {

void DropDownBox::showPopup()
{
    if (aboutToDropDown)
        aboutToDropDown();
    QComboBox::showPopup();
}

QList<QToolButton*> addToolButtons(Toolbar& toolbar, const QStyle* style,
                                   std::initializer_list<ToolButtonSpec> buttons)
{
    QList<QToolButton*> added;
    int image = 1;
    for (const ToolButtonSpec& b : buttons) {
        QToolButton* button = toolbar.addButton(QString::fromLatin1(b.key),
                                                QString::fromLatin1(b.key), image++, b.menu);
        button->setIcon(
            QIcon::fromTheme(QString::fromLatin1(b.icon), style->standardIcon(b.fallback)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (b.tip)
            button->setToolTip(QString::fromLatin1(b.tip));
        added.append(button);
    }
    return added;
}

} // namespace zarno::documents
