#pragma once

#include "planner/ScopeDialog.h"

namespace zarno::planner {

// Deletes the selected occurrence, the later or the earlier ones or the
// whole event; opened by the event editor's Delete button.
class DeleteEvent : public ScopeDialog {
    Q_OBJECT
public:
    DeleteEvent();

    void Form_Load() override;
    void CmdButton_Click(int index) override;

private:
    void deleteChosen();
};

} // namespace zarno::planner
