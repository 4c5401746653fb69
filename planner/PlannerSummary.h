#pragma once

#include "core/ChildWindow.h"

class QLabel;

namespace zarno::planner {

// The number of events and the time they take on the planner's day, in its
// week and in its month.
class PlannerSummary : public core::ChildWindow {
    Q_OBJECT
public:
    PlannerSummary();

    void Form_Load() override;
    void SubLoadData();

    QLabel* LbLHeadder(int index) const { return m_heading[index]; }
    QLabel* LbLData(int index) const { return m_data[index]; }

protected:
    QSize sizeHint() const override;

private:
    QLabel* m_heading[3] = {};
    QLabel* m_data[9] = {};
};

} // namespace zarno::planner
