#pragma once

#include "core/ChildWindow.h"
#include "core/TaskDrag.h"
#include "planner/EventLayout.h"
#include "planner/PlannerStore.h"

#include <QDateTime>
#include <QRectF>
#include <QTimer>

#include <vector>

class QCalendarWidget;
class QFrame;
class QLabel;

namespace zarno {
class FlexGrid;
class Toolbar;
} // namespace zarno

namespace zarno::planner {

class HourlinePanel;

// The day planner: a month calendar to pick the day, a grid of 289
// five-minute rows with the day's events laid over it as labels, the Move
// toolbar, a clock, and the panel of the user's cities. It has a tall layout
// (stretched main window) and a compact one in which the planner and the
// city list take turns in the same place.
class Calendar : public core::ChildWindow {
    Q_OBJECT
public:
    explicit Calendar(QWidget* parent = nullptr);
    ~Calendar() override;

    void Form_Load() override;
    // The request for the compact layout; the two-window layout always
    // clears it.
    void SubFormatSize(bool& compact) override;
    void SubFormatDayPlannerGrid();
    void SubDrawHourlines();
    void SubGoToCurrentTime();
    // The city list.
    void SubLoadMyCities();
    void SubCalcMyCitiesTime();

    // Reloads the labels of the month view's day and reselects the label of
    // that index; when the occurrence that was selected (gSelectedElementID)
    // is still on the day, its label is the one reselected.
    void SubLoadPlanner(int& index);
    void SubFormatEvents();
    // index < 1, or past the last label, clears the selection.
    void SubSetSelectedEvent(int& index);

    void Form_KeyDown(int keyCode);
    void MonthView_SelChange();
    void MonthView_MouseMove();
    void Timegrid_SelChange();
    void Timegrid_RowColChange();
    void Timegrid_Scroll();
    void Timegrid_MouseMove();
    // A task dropped on the time panel: a new event for the selected rows.
    void Timepanel_DragDrop(const core::DraggedTask& task);
    void Timepanel_MouseMove();
    void Timepanel_Click();
    void LbLEvent_Click(int index);
    void LbLEvent_DblClick(int index);
    void LbLEvent_MouseMove(int index);
    void Timer_Timer();
    // The Move button and its menu.
    void Toolbar_ButtonClick(int button);
    void Toolbar_ButtonDropDown(int button);
    void Toolbar_ButtonMenuClick(const QString& key);

    // Controls by their names.
    QCalendarWidget* MonthView() const { return m_monthView; }
    FlexGrid* Timegrid() const { return m_timegrid; }
    FlexGrid* Grid() const { return m_cityGrid; }
    QWidget* Timepanel() const;
    QFrame* Frame(int index) const { return m_frame[index]; }
    QWidget* EventFrame() const { return m_eventFrame; }
    QFrame* EventSelectOutline() const { return m_outline; }
    Toolbar* toolbar() const { return m_toolbar; }
    QLabel* LbLTime(int index) const { return m_lblTime[index]; }
    QTimer& Timer() { return m_timer; }
    // 0 is the hidden template; null past the last label.
    QLabel* LbLEvent(int index) const;

    // Event labels loaded, the template not counted.
    int eventCount() const { return int(m_labels.size()); }
    // The label's Tag; empty for an index without a label.
    QString eventTagOf(int index) const;
    // The label's place in the time panel, in twips.
    QRectF labelTwips(int index) const;
    // The loaded day's occurrences, in label order.
    const std::vector<Occurrence>& dayOccurrences() const { return m_day; }
    // The planner, not the city list, is shown.
    bool plannerShown() const;
    // RowHeightMin, in twips.
    int rowHeightMin() const { return m_rhm; }
    // Hour line k at index k - 1, in twips from the time panel's top.
    const std::vector<double>& hourlineY() const { return m_hourlineY; }
    int timepanelWidthTwips() const { return m_panelWidth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

private:
    struct EventLabel {
        QLabel* label = nullptr;
        QRectF twips; // left, top, width, height
    };

    void buildControls();
    void buildPlannerPanel();
    void installKeyPreview();
    void setRowHeightMin(int twips);
    void setGridTopRow(int row);
    void clearEventLabels();
    void addEventLabel(int index, const Occurrence& occurrence);
    void placeLabel(EventLabel& label);
    int labelOfOccurrence(qint64 elementID) const;
    void setStatusHint(const QString& text) const;
    void applyTemplateFont(int pointSize);
    void buildMoveMenu();

    QCalendarWidget* m_monthView = nullptr;
    QFrame* m_frame[2] = {};
    QWidget* m_eventFrame = nullptr;
    FlexGrid* m_timegrid = nullptr;
    FlexGrid* m_cityGrid = nullptr;
    HourlinePanel* m_timepanel = nullptr;
    QLabel* m_template = nullptr;
    QFrame* m_outline = nullptr;
    Toolbar* m_toolbar = nullptr;
    QLabel* m_lblTime[2] = {};
    QTimer m_timer;

    std::vector<EventLabel> m_labels;
    std::vector<Occurrence> m_day;
    std::vector<double> m_hourlineY;
    int m_rhm = 180;
    int m_panelWidth = 1275;
    bool m_keyPreview = false;
    // Grid changes made here are not the user's selection.
    int m_gridByCode = 0;
    int m_lastGridRow = -1;
    // The minute the city times were last worked out for.
    QDateTime m_citiesMinute;
};

} // namespace zarno::planner
