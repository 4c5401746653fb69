#include "shell/core/Logon.h"

#include "shell/core/ChildWindow.h"
#include "shell/core/ProgramVariables.h"

namespace zarno::shell {

void SubStartUser() {}

void SubShowWindow2()
{
    auto& g = app();
    if (g.gLastWindow2.isEmpty())
        g.gLastWindow2 = QStringLiteral("Tasks");
}

} // namespace zarno::shell
