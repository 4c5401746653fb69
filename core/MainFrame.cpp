#include "core/MainFrame.h"

#include "platform/Twips.h"

#include <QWidget>

namespace zarno::core {

namespace {
MainFrame* g_frame = nullptr;
}

MainFrame* MainFrame::instance()
{
    return g_frame;
}

QRect MainFrame::workAreaTwips()
{
    QRect area = twips::workArea(widget()->screen());
    area.setHeight(area.height() - decorationHeightTwips());
    return area;
}

QRect MainFrame::instanceWorkAreaTwips()
{
    return g_frame ? g_frame->workAreaTwips() : twips::workArea();
}

void MainFrame::setInstance(MainFrame* frame)
{
    g_frame = frame;
}

} // namespace zarno::core
