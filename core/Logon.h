#pragma once

#include <QString>

namespace zarno::core {

// The list windows that can be the user's second window.
bool isSecondWindowName(const QString& name);

// Reopens the user's second list window (the task list when none is
// remembered).
void SubShowWindow2();

} // namespace zarno::core
