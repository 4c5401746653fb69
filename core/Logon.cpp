#include "core/Logon.h"

#include "core/ChildWindow.h"
#include "core/ProgramVariables.h"
#include "core/WindowManager.h"

namespace zarno::core {

bool isSecondWindowName(const QString& name)
{
    static const QStringList names{QStringLiteral("Launch"),      QStringLiteral("Tasks"),
                                   QStringLiteral("Contacts"),    QStringLiteral("Mail"),
                                   QStringLiteral("Anniversary"), QStringLiteral("Passwords")};
    return names.contains(name);
}

void SubShowWindow2()
{
    auto& g = app();
    if (g.gLastWindow2.isEmpty())
        g.gLastWindow2 = QStringLiteral("Tasks");
    if (isSecondWindowName(g.gLastWindow2))
        SubShowChildWindow(loadChild(g.gLastWindow2), false, false);
}

} // namespace zarno::core
