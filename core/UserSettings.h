#pragma once

#include "core/ProgramVariables.h"
#include "core/UserStore.h"

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace zarno::core {

// One change of the main window that loading a user's settings makes, in
// the order it makes them; each is applied to the window as it stands then.
struct FrameStep {
    enum Kind { Top, Left, CentreTop, CentreLeft, Height, Width, Topmost, PlaceCorner } kind;
    qint64 value = 0;
    bool operator==(const FrameStep&) const = default;
};

struct LoadedUserSettings {
    UserVariables variables;
    std::vector<FrameStep> frameSteps;
};

// A user's record read into program variables, starting from the variables
// as they are (a field that is empty keeps some of them). Nothing of this is
// anybody's until the logon accepts it.
LoadedUserSettings loadUserSettings(const UserRecord& record, const UserVariables& current,
                                    const QDate& today, int workAreaHeightTwips);

// Applies the steps to the main window.
void applyFrameSteps(const std::vector<FrameStep>& steps);

} // namespace zarno::core
