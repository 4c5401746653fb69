// The planner window: its two layouts, the day grid and the handlers of
// the window and the grid.
#include "planner/Calendar.h"

#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/CalendarParts.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "platform/WindowRegistry.h"

#include <QCalendarWidget>

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

namespace zarno::planner {

using namespace design;
using core::app;

void Calendar::setRowHeightMin(int twipsHeight)
{
    m_rhm = twipsHeight;
    QHeaderView* rows = m_timegrid->verticalHeader();
    const int px = std::max(1, twips::toPixels(twipsHeight, twips::perPixelY()));
    rows->setMinimumSectionSize(std::min(px, rows->minimumSectionSize()));
    rows->setDefaultSectionSize(px);
    rows->setMinimumSectionSize(px);
}

void Calendar::setGridTopRow(int row)
{
    // The window is laid out before it is first shown: the grid's scroll
    // range must be there before it can take a top row.
    m_timegrid->doItemsLayout();
    m_timegrid->setTopRow(row);
}

bool Calendar::plannerShown() const
{
    return !m_frame[1]->isHidden();
}

void Calendar::setStatusHint(const QString& text) const
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(text);
}

void Calendar::Form_Load()
{
    auto& g = app();
    m_keyPreview = true;
    SubFormatDayPlannerGrid();
    bool compact = false;
    SubFormatSize(compact);
    QCoreApplication::processEvents();
    {
        const QSignalBlocker quiet(m_monthView);
        m_monthView->setSelectedDate(g.gPlannerDate.value_or(Clock::instance().today()));
    }
    m_timer.setInterval(1000);
    m_timer.start();
    QCoreApplication::processEvents();
    g.gPlannerDate = m_monthView->selectedDate();
    SubLoadMyCities();
    if (g.gShowPlanner || g.gStretch) {
        int index = 0;
        SubLoadPlanner(index);
    }
}

void Calendar::SubFormatDayPlannerGrid()
{
    ++m_gridByCode;
    QFont font = m_timegrid->font();
    font.setFamily(QStringLiteral("Arial"));
    m_timegrid->setFont(font);
    m_timegrid->setRows(kGridRows);
    m_timegrid->setCols(2);
    setRowHeightMin(kCompact.rowHeightMin);
    m_timegrid->setCol(0);
    for (int i = 0; i < kGridRows; ++i)
        m_timegrid->setTextMatrix(i, 0, rowCaption(i));
    m_hourlineY.assign(kGridRows, 0.0);
    --m_gridByCode;
}

void Calendar::SubFormatSize(bool& compact)
{
    auto& g = app();
    setLeftTwips(10);
    setTopTwips(10);
    if (g.gWindow2)
        compact = false;
    const bool tall = !compact && g.gStretch;
    const LayoutSizes& s = tall ? kTall : kCompact;
    const bool planner = tall || g.gShowPlanner;

    ++m_gridByCode;
    int eventFrameHeight = 2320;
    if (tall) {
        const core::MainFrame* frame = core::MainFrame::instance();
        const int mainHeight =
            frame ? frame->frameRectTwips().height() : twips::workArea().height();
        const int windowHeight = mainHeight - kTallHeightGap;
        setHeightTwips(windowHeight);
        const int plannerHeight = windowHeight - kTallPlannerTop;
        setGeometryTwips(m_frame[1], 0, kTallPlannerTop, kFrameWidth, plannerHeight);
        eventFrameHeight = plannerHeight - 50;
    } else {
        setHeightTwips(kCompactWindowHeight);
        setGeometryTwips(m_frame[0], kPanelsLeft, kCompactTop, std::min(2895, kPanelsRoom),
                         kCompactFrameHeight);
        setGeometryTwips(m_frame[1], kPanelsLeft, kCompactTop, kFrameWidth, kCompactFrameHeight);
    }
    setGeometryTwips(m_eventFrame, kEventFrameLeft, 0, s.eventFrameWidth, eventFrameHeight);
    setGeometryTwips(m_timegrid, 0, 0, s.gridWidth, eventFrameHeight);
    setRowHeightMin(s.rowHeightMin);
    QFont font = m_timegrid->font();
    font.setPointSize(s.gridFontSize);
    m_timegrid->setFont(font);
    m_timegrid->setColWidthTwips(0, s.timeColumnWidth);
    m_timegrid->setColWidthTwips(1, s.gridWidth - s.timeColumnWidth);
    applyTemplateFont(s.labelFontSize);
    if (planner) {
        m_panelWidth = s.panelWidth;
        setGeometryTwips(m_timepanel, s.panelLeft, m_timepanel->y() * twips::perPixelY(),
                         s.panelWidth, double(m_rhm) * kGridRows);
    }
    --m_gridByCode;

    int index = 0;
    if (tall) {
        SubDrawHourlines();
        SubLoadPlanner(index);
        m_frame[0]->show();
        m_frame[1]->show();
        m_toolbar->setButtonEnabled(1, true);
    } else if (planner) {
        m_frame[0]->hide();
        SubDrawHourlines();
        SubLoadPlanner(index);
        Timegrid_Scroll();
        m_frame[1]->show();
        m_toolbar->setButtonEnabled(1, true);
    } else {
        m_frame[0]->show();
        m_frame[1]->hide();
        m_toolbar->setButtonEnabled(1, false);
    }
    SubGoToCurrentTime();
    Timegrid_Scroll();
}

void Calendar::SubDrawHourlines()
{
    m_hourlineY.resize(kGridRows);
    for (int i = 0; i < kGridRows; ++i)
        m_hourlineY[i] = i * m_rhm + m_rhm / 3.0;
    m_timepanel->update();
}

void Calendar::SubGoToCurrentTime()
{
    auto& g = app();
    const QTime now = Clock::instance().now().time();
    const int row = nearestRow(QTime(now.hour(), now.minute()));
    ++m_gridByCode;
    m_timegrid->setRow(row);
    setGridTopRow(m_timegrid->row());
    --m_gridByCode;
    g.gSelectionStart = captionTime(m_timegrid->textMatrix(m_timegrid->row(), 0));
    g.gSelectionEnd = g.gSelectionStart;
    g.gPlannerTopRow = m_timegrid->topRow();
}

// ---- Handlers ----

void Calendar::Form_KeyDown(int keyCode)
{
    if (keyCode == kKeyUp) {
        core::SubShowChildWindow(this, false, false);
    } else if (keyCode == kKeyDown) {
        core::SubShowChildWindow(this, false, false);
        if (!m_frame[0]->isHidden())
            m_cityGrid->setFocus();
    }
}

void Calendar::MonthView_SelChange()
{
    app().gPlannerDate = m_monthView->selectedDate();
    if (!plannerShown())
        return;
    int index = 0;
    SubSetSelectedEvent(index);
    SubLoadPlanner(index);
}

void Calendar::MonthView_MouseMove()
{
    setStatusHint(QStringLiteral("Click on bottom of calendar for current date"));
}

void Calendar::Timegrid_SelChange()
{
    auto& g = app();
    if (QWidget* editor = WindowRegistry::instance().find(QStringLiteral("EventProps")))
        WindowRegistry::unload(editor);
    int none = 0;
    SubSetSelectedEvent(none);
    g.gPlannerTopRow = m_timegrid->topRow();
    const int a = m_timegrid->row();
    const int b = m_timegrid->rowSel();
    g.gSelectionStart = captionTime(m_timegrid->textMatrix(std::min(a, b), 0));
    g.gSelectionEnd = captionTime(m_timegrid->textMatrix(std::max(a, b), 0));
}

void Calendar::Timegrid_RowColChange()
{
    auto& g = app();
    g.gSelectedPlannerID = 0;
    g.gSelectedElementID = 0;
    int none = 0;
    SubSetSelectedEvent(none);
}

void Calendar::Timegrid_Scroll()
{
    const int topRow = m_timegrid->topRow();
    const int rowTwips = twips::fromPixels(m_timegrid->rowHeight(0), twips::perPixelY());
    m_timepanel->move(m_timepanel->x(), pixelsY(-(rowTwips * topRow)));
    app().gPlannerTopRow = topRow;
}

void Calendar::Timegrid_MouseMove()
{
    setStatusHint(selectionHint(std::abs(m_timegrid->rowSel() - m_timegrid->row()) + 1));
}

void Calendar::Timepanel_DragDrop(const core::DraggedTask& task)
{
    auto& g = app();
    g.gSelectedPlannerID = 0;
    g.gSelectedElementID = 0;
    int none = 0;
    SubSetSelectedEvent(none);
    g.gDragTaskID = task.taskId;
    g.gDragTaskText = task.description;
    if (core::ChildWindow* editor = core::loadChild(QStringLiteral("EventProps")))
        core::SubShowChildWindow(editor, false, false);
}

void Calendar::Timepanel_MouseMove()
{
    setStatusHint(eventCountHint(eventCount()));
}

void Calendar::Timepanel_Click() {}

void Calendar::LbLEvent_MouseMove(int)
{
    setStatusHint(eventCountHint(eventCount()));
}

void Calendar::Timer_Timer()
{
    const QDateTime now = Clock::instance().now();
    const QString text = vb::format(now, QStringLiteral("hh:mm:ss Am/Pm"));
    m_lblTime[0]->setText(text);
    m_lblTime[1]->setText(text);
    // Once in every minute, also when a late tick has missed its second 0.
    if (QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())) != m_citiesMinute)
        SubCalcMyCitiesTime();
}

} // namespace zarno::planner
