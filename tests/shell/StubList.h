#pragma once

#include "core/ChildWindow.h"

#include <QStringList>

namespace zarno::core::testing {

// A list window of a subsystem the test leaves out, recording that it was
// opened.
class StubList : public ChildWindow {
public:
    StubList(const QString& name, QStringList* opened) : ChildWindow(name, Kind::List)
    {
        opened->append(name);
    }
};

} // namespace zarno::core::testing
