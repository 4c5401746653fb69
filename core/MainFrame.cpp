#include "core/MainFrame.h"

namespace zarno::core {

namespace {
MainFrame* g_frame = nullptr;
}

MainFrame* MainFrame::instance()
{
    return g_frame;
}

void MainFrame::setInstance(MainFrame* frame)
{
    g_frame = frame;
}

} // namespace zarno::core
