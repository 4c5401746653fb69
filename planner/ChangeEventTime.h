#pragma once

#include "planner/ScopeDialog.h"

#include <QTime>

namespace zarno::planner {

// Gives the selected occurrence, the later or the earlier ones or all of
// them the start, end or time slot chosen in the planner's Move menu.
class ChangeEventTime : public ScopeDialog {
    Q_OBJECT
public:
    ChangeEventTime();

    void Form_Load() override;
    void CmdButton_Click(int index) override;

private:
    void applyChange();

    ChangeMode m_mode = ChangeMode::Start;
    QTime m_selectionStart;
    QTime m_selectionEnd;
    QTime m_occurrenceStart;
    QTime m_occurrenceEnd;
};

} // namespace zarno::planner
