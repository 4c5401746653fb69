#include "documents/PanelParts.h"

#include "core/ChildWindow.h"
#include "core/MainFrame.h"
#include "core/WindowManager.h"
#include "platform/HoldToDrag.h"
#include "platform/Toolbar.h"

#include <QFrame>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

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

void fillArea(QWidget* panel, QWidget* area)
{
    if (!area)
        return;
    auto* layout = area->layout() ? area->layout() : new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

PanelList buildPanelList(QWidget* panel, const PanelListNames& names, const ListTables& tables,
                         const GroupedListMessages& messages, HoldToDrag& drag,
                         std::function<void()>& startDrag)
{
    PanelList parts;
    parts.grid = new ListGrid(names.grid, panel);
    parts.grid->setObjectName(names.grid);
    parts.nameBox = new QLineEdit(panel);
    parts.nameBox->setObjectName(names.nameBox);
    parts.marker = new QFrame(panel);
    parts.marker->setObjectName(names.marker);
    parts.marker->setFrameShape(QFrame::HLine);
    parts.marker->setStyleSheet(QStringLiteral("background: #3070c0;"));
    parts.marker->resize(1, 3);
    parts.list = new GroupedList(parts.grid, parts.nameBox, parts.marker, tables, messages, panel);

    ListGrid* grid = parts.grid;
    parts.dragList = drag.addList(HoldToDrag::List{[grid] { return grid->rows(); },
                                                   [grid] { return grid->rowSel() == grid->row(); },
                                                   [panel, &drag, &startDrag] {
                                                       // The drag runs its own event loop: start it
                                                       // once the timer's tick has returned.
                                                       QMetaObject::invokeMethod(
                                                           panel,
                                                           [&drag, &startDrag] {
                                                               if (drag.dragging())
                                                                   startDrag();
                                                           },
                                                           Qt::QueuedConnection);
                                                   }});
    startDrag = [grid, &drag] {
        // A drag given up outside the lists ends with no drop and no release
        // reaching the grid.
        grid->beginDrag();
        drag.release();
    };
    return parts;
}

int panelAreaHeightTwips(int leastTwips)
{
    core::MainFrame* frame = core::MainFrame::instance();
    int calendarHeight = core::layout::kPlainListHeight;
    if (core::ChildWindow* calendar = core::findChildWindow(QStringLiteral("Calendar")))
        calendarHeight = calendar->geometryTwips().height();
    return std::max(leastTwips, frame->frameRectTwips().height() - calendarHeight - 740);
}

} // namespace zarno::documents
